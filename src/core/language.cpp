#include "core/language.h"

#include "platform/filelimits.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace lang {

namespace {

// The language chosen in this run (the chooser at start-up, the language
// menu later); what a name that no chooser could have listed falls back to.
std::string& chosenLanguage()
{
    static std::string name;
    return name;
}

// The language chosen in this run could not be recorded: what
// "languageSys.dat" says is not the language of this run.
bool& choiceNotRecorded()
{
    static bool notRecorded = false;
    return notRecorded;
}

} // namespace

void setChosenLanguage(std::string_view name)
{
    chosenLanguage() = std::string(name);
    choiceNotRecorded() = false;
}

bool isListedLanguage(std::string_view name)
{
    if (name.empty())
        return false;
    // Nearly always the name of a file "<name>.dll" right in "Sprachen": one
    // look at that file instead of a listing of the folder (every window
    // checks the name it reads).
    static constexpr char kNotInAFileName[] = {'/', '\\', '\0'};
    if (name.find_first_of(std::string_view(kNotInAFileName, 3)) == std::string_view::npos) {
        const std::string file = plat::joinPath(plat::joinPath(plat::programFolder(), "Sprachen"), name) + ".dll";
        std::error_code ec;
        if (std::filesystem::is_regular_file(plat::fsPath(file), ec))
            return true;
    }
    // The listed names are file names in "Sprachen": none climbs out of it.
    const std::vector<std::string> listed = listLanguages(false);
    return !name.empty() && std::find(listed.begin(), listed.end(), name) != listed.end();
}

std::string readLanguageName(CIniTextFile& file, SysFileMode mode)
{
    bool read = false;
    switch (mode) {
    case SysFileMode::CreateAndKeep:
        // Where nothing can be kept, the choice recorded is still read.
        read = file.Load(kLanguageSysFile, true, true, true, false)
               || file.LoadPathReadOnly(CIniTextFile::PathForName(kLanguageSysFile), true);
        break;
    case SysFileMode::ReadOnly:
    case SysFileMode::ReadOnlyNoCase:
        // Read only: a file this user may not write is read all the same.
        read = file.LoadPathReadOnly(CIniTextFile::PathForName(kLanguageSysFile),
                                     mode == SysFileMode::ReadOnlyNoCase);
        break;
    }
    // The language chosen holds for the run, recorded or not, and where the
    // record cannot be read.
    if (choiceNotRecorded() || !read)
        return chosenLanguage();
    // The name becomes part of a path: one that names no language file of
    // "Sprachen" ("../../outside/evil") is not used.
    const std::string name = file.GetValue(kChosenSection, kLanguageKey, "");
    if (name.empty() || isListedLanguage(name))
        return name;
    return chosenLanguage();
}

std::string readLanguageName(SysFileMode mode)
{
    CIniTextFile file(4);
    return readLanguageName(file, mode);
}

namespace {

// writeLanguageName, telling what failed.
plat::WriteFailure recordLanguageName(CIniTextFile& file, std::string_view name)
{
    setChosenLanguage(name);
    errno = 0;
    plat::WriteFailure failure;
    if (!file.Load(kLanguageSysFile, true, true, true, false)) {
        const int err = errno;
        failure = ini::LoadFailure(file, err);
    } else {
        file.SetValue(kChosenSection, kLanguageKey, name);
        file.Save(false);
        failure = file.LastSaveFailure();
    }
    choiceNotRecorded() = failure.failed();
    return failure;
}

} // namespace

bool writeLanguageName(CIniTextFile& file, std::string_view name)
{
    return !recordLanguageName(file, name).failed();
}

bool writeLanguageNameOrReport(CIniTextFile& file, std::string_view name, QWidget* owner)
{
    // The texts first: the key file is about to hold "languageSys.dat".
    CIniTextFile language(4);
    loadLanguageFile(language, name);
    const plat::WriteFailure failure = recordLanguageName(file, name);
    if (!failure.failed())
        return true;
    plat::messageBox(language.GetValue("Sprachauswahl", "Speichern_fehlgeschlagen", "") + "\n"
                         + writeFailureText(language, failure),
                     captionText(language, Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, owner);
    return false;
}

std::string languageFileName(std::string_view name)
{
    return "Sprachen\\" + std::string(name) + ".dll";
}

std::string languageFilePath(std::string_view name)
{
    return CIniTextFile::PathForName(languageFileName(name));
}

namespace {

// The language file as it lies on disk: the name as written, the extension in
// any letter case, as the listing takes it ("Polski.DLL" is listed as Polski).
std::string languageFileOnDisk(std::string_view name)
{
    const std::string path = languageFilePath(name);
    if (plat::fileExists(path))
        return path;
    const std::string folder = plat::folderOf(path);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(folder), ec)) {
        const std::string file = plat::fromFsPath(entry.path().filename());
        if (file.size() == name.size() + 4 && std::string_view(file).substr(0, name.size()) == name
            && plat::equalsNoCase(std::string_view(file).substr(name.size()), ".dll"))
            return plat::joinPath(folder, file);
    }
    return path;
}

} // namespace

bool loadLanguageFile(CIniTextFile& file, std::string_view name, bool caseInsensitive)
{
    // Only read, so that texts show where the program is installed read-only;
    // every window and message loads the file anew, so it is read once and shared.
    // Nearly always it lies under the name as written.
    const std::string path = languageFilePath(name);
    if (file.LoadPathShared(path, caseInsensitive))
        return true;
    const std::string onDisk = languageFileOnDisk(name);
    return onDisk != path && file.LoadPathShared(onDisk, caseInsensitive);
}

bool loadLanguageFileOrReport(CIniTextFile& file, std::string_view name, bool caseInsensitive, QWidget* owner)
{
    if (loadLanguageFile(file, name, caseInsensitive))
        return true;
    // The file that was tried last: one under another letter case of its
    // ".dll" where that is the one there.
    showMissingLanguageFile(languageFileOnDisk(name), owner);
    return false;
}

std::string missingLanguageFileText(std::string_view path)
{
    return "File\n" + std::string(path) + "\ndoesn't exist! This file is important!";
}

void showMissingLanguageFile(std::string_view path, QWidget* owner)
{
    plat::messageBox(missingLanguageFileText(path), "Error", plat::MB_OK | plat::MB_ICONSTOP, owner);
}

bool reportRefusedFiles(QWidget* owner, std::optional<std::string_view> path)
{
    const std::vector<plat::RefusedFile> refused = plat::takeRefusedFiles(path);
    if (refused.empty())
        return false;
    CIniTextFile language(4);
    loadLanguageFile(language, readLanguageName(SysFileMode::ReadOnly));
    auto text = [&](const char* key) { return language.GetValue("Datei_abgelehnt", key, ""); };
    std::string tooLarge, notRegular;
    for (const plat::RefusedFile& r : refused) {
        if (r.reason == plat::RefusedFile::Reason::NotRegular) {
            notRegular += "\n" + r.path;
            continue;
        }
        std::string size = fillIn(text("Groesse"), {std::to_string(r.size), std::to_string(r.limit)});
        if (size.empty())
            size = std::to_string(r.size) + " / " + std::to_string(r.limit);
        tooLarge += "\n" + r.path + "\n" + size;
    }
    std::string message;
    if (!tooLarge.empty())
        message = text("Zu_gross") + tooLarge;
    if (!notRegular.empty())
        message += (message.empty() ? "" : "\n\n") + text("Einstellungsspeicher") + notRegular;
    plat::messageBox(message, captionText(language, Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR, owner);
    return true;
}

std::string fillIn(std::string text, std::initializer_list<std::string_view> values)
{
    char mark[] = "%1";
    for (const std::string_view value : values) {
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, 2, value);
        ++mark[1];
    }
    return text;
}

namespace {

const char* writeFailureKey(plat::WriteFailure::Kind kind)
{
    using Kind = plat::WriteFailure::Kind;
    switch (kind) {
    case Kind::None:
        break;
    case Kind::NoName:
        return "Kein_Name";
    case Kind::TemporaryFile:
        return "Temporaere_Datei";
    case Kind::Create:
        return "Anlegen";
    case Kind::Open:
        return "Oeffnen";
    case Kind::Write:
        return "Schreiben";
    case Kind::Flush:
        return "Sichern";
    case Kind::Replace:
        return "Ersetzen";
    case Kind::NotRegular:
        return "Keine_Datei";
    case Kind::ReadBack:
        return "Nicht_zuruecklesbar";
    case Kind::ReadSource:
        return "Nicht_lesbar";
    case Kind::ReadOnly:
        return "Nur_lesen";
    case Kind::HeldBack:
        return "Zurueckgehalten";
    case Kind::Remove:
        return "Loeschen";
    case Kind::Rename:
        return "Umbenennen";
    case Kind::NotReadWhole:
        return "Nicht_ganz_gelesen";
    }
    return nullptr;
}

} // namespace

std::string writeFailureText(const CIniTextFile& file, const plat::WriteFailure& failure)
{
    const char* key = writeFailureKey(failure.kind);
    std::string text = key ? file.GetValue(kWriteFailureSection, key, "") : std::string();
    text = text.empty() ? failure.path : fillIn(std::move(text), {failure.path});
    if (failure.error == 0)
        return text;
    const std::string reason = plat::systemErrorText(failure.error);
    return text.empty() ? reason : text + ": " + reason;
}

bool languageFileHasSections(std::string_view name)
{
    CIniTextFile file(4);
    return loadLanguageFile(file, name) && file.GetSectionCount() > 0;
}

std::vector<std::string> listLanguages(bool leaveOutCountrySys)
{
    // Always the program folder's "Sprachen", the folder the files are loaded
    // from, so every listed language can be loaded.
    const std::string folder = plat::joinPath(plat::programFolder(), "Sprachen");
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(folder), ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        const std::string file = plat::fromFsPath(entry.path().filename());
        if (file.size() < 4 || !plat::equalsNoCase(std::string_view(file).substr(file.size() - 4), ".dll"))
            continue;
        std::string name = file.substr(0, file.size() - 4);
        if (leaveOutCountrySys && plat::equalsNoCase(name, "CountrySys"))
            continue;
        names.push_back(std::move(name));
    }
    // The file system's order means nothing; a fixed one keeps the menu's
    // item numbers and the chooser's rows the same from start to start.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = plat::toLowerCp1252(a);
        const std::string lb = plat::toLowerCp1252(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::string menuText(std::string_view stored)
{
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '/' && i + 1 < stored.size() && stored[i + 1] == 't') {
            out += '\t';
            ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

const char* captionKey(Caption kind)
{
    switch (kind) {
    case Caption::Fehler:
        return "Titel_Fehler";
    case Caption::Information:
        return "Titel_Information";
    case Caption::Warnung:
        return "Titel_Warnung";
    case Caption::Frage:
        return "Titel_Frage";
    case Caption::Gruppe:
        return "Titel_Gruppe";
    }
    return "Titel_Fehler";
}

std::string captionText(const CIniTextFile& file, Caption kind)
{
    return file.GetValue(kCaptionSection, captionKey(kind), "");
}

std::string messageText(const CIniTextFile& file, int number)
{
    return file.GetValue(kMessageSection, "msgFehler" + std::to_string(number), "");
}

int showMessage(const CIniTextFile& file, int number, Caption kind, unsigned flags, QWidget* owner)
{
    return plat::messageBox(messageText(file, number), captionText(file, kind), flags, owner);
}

} // namespace lang
