#include "pdf/pdfreader.h"

#include "core/folderbox.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "settings/cipheredsettings.h"

#include <QStandardPaths>
#include <algorithm>

namespace {

constexpr const char* kReaderFile = "Sonstiges\\acrobat_reader.ini";
constexpr const char* kReaderSection = "Acrobat_Reader";
constexpr const char* kFormList = "Startkarten\\einstellung.ini";

// The desktop's opener shows a PDF in the reader the user chose there.
std::string desktopOpener()
{
    return plat::fromQString(QStandardPaths::findExecutable(QStringLiteral("xdg-open")));
}

// Without a desktop of its own the opener falls back on the browsers of
// BROWSER, else on those it knows, text-mode ones last: such a browser ends
// without an error or waits on a terminal, while nothing shows the PDF and
// the opener's exit status can no longer tell. Unless the user named the
// browsers, it is offered the graphical ones alone, and ends with "no
// method available" (3) where none is there.
std::vector<std::pair<std::string, std::string>> openerEnvironment()
{
    if (qEnvironmentVariableIsSet("BROWSER"))
        return {};
    return {{"BROWSER", "x-www-browser:firefox:iceweasel:seamonkey:mozilla:epiphany:konqueror:chromium:"
                        "chromium-browser:google-chrome"}};
}

// A form's name from the list stays inside "Startkarten": relative, without
// ".." and naming a file.
bool isFormName(const std::string& name)
{
    const std::string normal = plat::normalizeSeparators(name);
    if (normal.empty() || normal.front() == '/' || (normal.size() > 1 && normal[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= normal.size()) {
        const size_t end = std::min(normal.find('/', start), normal.size());
        if (normal.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// What the boxes say when the file is not shown: of a document the program
// wrote, or of a shipped form, which is only opened.
struct NotShownTexts {
    const char* declined;   // no reader chosen
    const char* notStarted; // followed by the file's path
    bool declinedNamesFile;
};
constexpr NotShownTexts kWrittenDocument{"msg_auslieferung", "msg_nicht_gestartet", false};
constexpr NotShownTexts kShippedForm{"msg_formular_nicht_angezeigt", "msg_formular_nicht_gestartet", true};

} // namespace

std::string pdf::GetDocumentsFolder(const CGleitorViewData& view)
{
    // Beside the program, or in the user's own folder where the program
    // writes there.
    const std::string base = plat::writeFolder();
    const std::string folder = plat::joinPath(base, "Dokumente");
    if (!lang::makeFolderOrReport(view.m_languageName, folder, folder))
        return {};
    return base;
}

namespace {

void openInReader(CGleitorViewData& view, const std::string& file, const NotShownTexts& words)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, view.m_languageName);
    const std::string information = lang::captionText(texts, lang::Caption::Information);
    // The file stands all the same (written, or shipped): when nothing shows
    // or prints it, the user learns where it is. (Also later, when the
    // program that was to hand it on ends without success.)
    const auto notShown = [languageName = view.m_languageName, file, key = words.notStarted] {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, languageName);
        plat::messageBox(language.GetValue(kReaderSection, key, "") + "\n" + file,
                         lang::captionText(language, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP);
    };

    // Readers know no print switch: the system's print command prints it.
    if (view.m_pdfPrintOnly) {
        view.m_pdfPrintOnly = false;
        if (!plat::startProcess({"lp", {"--", file}, "", [notShown](int) { notShown(); }}))
            notShown();
        return;
    }

    CIniTextFile readerFile(4);
    bool existed = false;
    plat::WriteFailure notOpened;
    const bool opened = settings::OpenForWriting(readerFile, kReaderFile, existed, &notOpened);
    std::string reader = readerFile.GetValue(kReaderSection, "Pfad", "");
    if (!reader.empty() && !plat::fileExists(reader))
        reader.clear();
    bool opener = false;
    if (reader.empty()) {
        reader = desktopOpener();
        opener = !reader.empty();
    }
    if (reader.empty()) {
        auto text = [&texts](const char* key) { return texts.GetValue(kReaderSection, key, ""); };
        if (plat::messageBox(text("msg"), information, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION)
            == plat::IDCANCEL) {
            plat::messageBox(text(words.declined) + (words.declinedNamesFile ? "\n" + file : std::string()),
                             information, plat::MB_OK | plat::MB_ICONINFORMATION);
            return;
        }
        if (plat::messageBox(text("zeile1") + "\n" + text("pfad") + "\n" + text("zeile2"), information,
                             plat::MB_OKCANCEL | plat::MB_ICONINFORMATION)
            == plat::IDCANCEL)
            return;
        plat::FileDialogRequest request;
        request.filter = "All Files (*)|*||";
        const auto chosen = plat::fileDialog(request);
        if (!chosen || chosen->empty())
            return;
        reader = *chosen;
        readerFile.SetValue(kReaderSection, "Pfad", reader);
        // Started all the same; only the next PDF asks again.
        plat::WriteFailure failure = notOpened;
        if (!opened || settings::SaveWritten(readerFile, existed, &failure) != settings::WriteOutcome::Written)
            settings::ReportWriteFailure(view.m_languageName, kReaderFile, 37, false, failure);
    }
    view.m_externalProgramPath = reader;
    // The desktop's opener ends without success when it finds no reader; a
    // reader of the user's own reports its troubles itself.
    plat::ProcessRequest request{reader, {file}, "", {}};
    if (opener) {
        request.onFailure = [notShown](int) { notShown(); };
        request.environment = openerEnvironment();
    }
    if (!plat::startProcess(request))
        notShown();
}

} // namespace

void pdf::OpenPdfInReader(CGleitorViewData& view, const std::string& file)
{
    openInReader(view, file, kWrittenDocument);
}

void pdf::OpenBlankSheet(CGleitorViewData& view, const char* key)
{
    view.m_pdfPrintOnly = false;
    CIniTextFile list(4);
    std::string name;
    if (list.LoadPathReadOnly(CIniTextFile::PathForName(kFormList), false))
        name = list.GetValue("Dateien", key, "");
    const std::string forms = plat::joinPath(plat::programFolder(), "Startkarten");
    const std::string path = plat::joinPath(forms, name);
    // A missing list, key or form, or a name outside the folder, opens nothing.
    if (!isFormName(name) || !plat::fileExists(path)) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, view.m_languageName);
        lang::showMessage(texts, 26, lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
        return;
    }
    openInReader(view, path, kShippedForm);
}
