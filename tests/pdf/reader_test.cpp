// The documents folder, the external reader, its path dialog and the blank
// forms.
#include "pdf_fixture.h"

#include "core/inifile.h"
#include "core/language.h"
#include "pdf/acrobatreader.h"
#include "pdf/pdfreader.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/text.h"
#include "support/refusedplace.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <optional>

using pdftest::PdfTest;

namespace {

// Expected texts come from the German language file itself, so the tests keep holding when its
// wording changes. A key that is not there gives an empty string.
std::string languageText(const char* section, const char* key)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    return texts.GetValue(section, key, "");
}

std::string msg(int number)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    return lang::messageText(texts, number);
}

// The box of a reader path that could not be stored: the file, the general
// message and why, as the rename that a refused file meets fails.
std::string readerNotStored(const std::string& programFolder)
{
    const std::string file = plat::joinPath(programFolder, "Sonstiges/acrobat_reader.ini");
    std::string line = languageText("Schreibfehler", "Ersetzen");
    // The text must hold "%1": without it find() gives npos and replace() throws.
    line.replace(line.find("%1"), 2, file);
    return msg(24) + "\nSonstiges/acrobat_reader.ini\n" + msg(37) + "\n" + line + ": " + plat::systemErrorText(EPERM);
}

// The scripted boxes and dialogs, with programs started for real.
class RealStart : public testsupport::ScriptedUi {
public:
    RealStart()
    {
        // The order matters. With no handler set, uiHandler() gives the platform's own one, which
        // is kept for starting programs; asked for earlier, it would be the scripted one. Only
        // then does this object take its place.
        plat::setUiHandler(nullptr);
        m_qt = &plat::uiHandler();
        plat::setUiHandler(this);
    }
    // Puts the shared scripted handler back, so ui() records again once the object's scope ends.
    // While it lives, boxes are found in its own `messages` and not in ui().
    ~RealStart() override { plat::setUiHandler(&testsupport::scriptedUi()); }
    bool startProcess(const plat::ProcessRequest& request) override { return m_qt->startProcess(request); }

private:
    plat::UiHandler* m_qt = nullptr;
};

} // namespace

class DocumentsFolder : public PdfTest {
protected:
    void SetUp() override
    {
        // The base fixture makes "Dokumente" for the other tests. It is taken away again here so
        // that each test begins without it.
        PdfTest::SetUp();
        std::filesystem::remove(plat::fsPath(path("Dokumente")));
    }
};

TEST_F(DocumentsFolder, MadeOnceWithABoxThenFoundSilently)
{
    // The result is the program folder, not "Dokumente" inside it, although that is the folder
    // being made.
    EXPECT_EQ(pdf::GetDocumentsFolder(view), folder());
    EXPECT_TRUE(plat::folderExists(path("Dokumente")));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(30) + "\n" + path("Dokumente") + "\n" + msg(31));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONINFORMATION);

    ui().reset();
    EXPECT_EQ(pdf::GetDocumentsFolder(view), folder());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DocumentsFolder, AFileOfThatNameCountsAsThere)
{
    // Only the name being taken counts: with a plain file there, no folder is made and no box
    // appears.
    writeFile("Dokumente", "kein Ordner");
    EXPECT_EQ(pdf::GetDocumentsFolder(view), folder());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DocumentsFolder, FailuresAreReportedByCauseAndGiveNothing)
{
    // Two causes share message 33, since a write-protected file system and missing rights are told
    // alike. A missing parent folder has 34, and the I/O error stands for the remaining causes
    // with 35.
    const std::pair<std::errc, int> causes[] = {{std::errc::permission_denied, 33},
                                                {std::errc::read_only_file_system, 33},
                                                {std::errc::no_such_file_or_directory, 34},
                                                {std::errc::io_error, 35}};
    for (const auto& [cause, reason] : causes) {
        ui().reset();
        // The fault stays set until it is replaced or TearDown() clears it, so each round sets its
        // own before the call.
        plat::setCreateFolderFaultForTesting(std::make_error_code(cause));
        EXPECT_EQ(pdf::GetDocumentsFolder(view), "") << reason;
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  msg(30) + "\n" + path("Dokumente") + "\n" + msg(32) + "\n" + msg(reason));
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
    }
}

class Reader : public PdfTest {
protected:
    // Replaces the whole settings file, so a reader stored earlier in the test is gone.
    void storeReader(const std::string& reader)
    {
        writeFile("Sonstiges/acrobat_reader.ini", "[Acrobat_Reader]\r\nPfad=" + reader + "\r\n");
    }
    // Reads the file from disk again, so a check sees what was really stored and not what the view
    // still holds.
    std::string storedReader()
    {
        CIniTextFile file(4);
        file.LoadPathReadOnly(path("Sonstiges/acrobat_reader.ini"), true);
        return file.GetValue("Acrobat_Reader", "Pfad", "");
    }
};

TEST_F(Reader, TheStoredReaderOrTheDesktopsOpenerGetsTheFileAlone)
{
    const std::string opener = putOnPath("xdg-open");
    pdf::OpenPdfInReader(view, "/tmp/a b.pdf");
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].program, opener);
    // The blank in the name must not split it, and no quotes may be added: the list holds one
    // argument, exactly the path.
    EXPECT_EQ(ui().processes[0].arguments, std::vector<std::string>{"/tmp/a b.pdf"});
    EXPECT_TRUE(ui().messages.empty());
    // The settings file is made empty on the way.
    EXPECT_TRUE(exists("Sonstiges/acrobat_reader.ini"));

    // The contents and the missing execute bit do not matter here, because the scripted handler
    // only records the start. The file just has to exist to count as a reader.
    writeFile("leser/mein leser", "x");
    storeReader(path("leser/mein leser"));
    pdf::OpenPdfInReader(view, "/tmp/b.pdf");
    ASSERT_EQ(ui().processes.size(), 2u);
    EXPECT_EQ(ui().processes[1].program, path("leser/mein leser"));
    EXPECT_EQ(view.m_externalProgramPath, path("leser/mein leser"));

    // A stored reader that is gone counts as none.
    storeReader(path("leser/weg"));
    // The path above was never written as a file, so the start falls back on the opener instead of
    // failing.
    pdf::OpenPdfInReader(view, "/tmp/c.pdf");
    ASSERT_EQ(ui().processes.size(), 3u);
    EXPECT_EQ(ui().processes[2].program, opener);
}

TEST_F(Reader, WithoutAnyReaderTheUserIsAskedForOne)
{
    // Without an opener on PATH and without a stored reader, asking is the only way left.
    emptyPath();
    const std::string information = languageText("MESSAGE_BOX", "Titel_Information");

    // Cancel at the first question: the delivery note, nothing started.
    ui().answers = {plat::IDCANCEL};
    // The one scripted answer goes to the question. The note that follows is the second box and
    // only informs.
    pdf::OpenPdfInReader(view, "/tmp/a.pdf");
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, languageText("Acrobat_Reader", "msg"));
    EXPECT_EQ(ui().messages[0].caption, information);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION);
    EXPECT_EQ(ui().messages[1].text, languageText("Acrobat_Reader", "msg_auslieferung"));
    EXPECT_TRUE(ui().processes.empty());

    // Cancel at the second: nothing more.
    ui().reset();
    ui().answers = {plat::IDOK, plat::IDCANCEL};
    pdf::OpenPdfInReader(view, "/tmp/a.pdf");
    ASSERT_EQ(ui().messages.size(), 2u);
    // The second question is put together from three texts, with the one about the path in the
    // middle.
    EXPECT_EQ(ui().messages[1].text, languageText("Acrobat_Reader", "zeile1") + "\n" +
                                         languageText("Acrobat_Reader", "pfad") + "\n" +
                                         languageText("Acrobat_Reader", "zeile2"));
    // The file dialog comes only after both questions have been answered with OK.
    EXPECT_TRUE(ui().fileRequests.empty());

    // OK, OK and a program: stored and started.
    ui().reset();
    writeFile("leser/evince", "x");
    ui().answers = {plat::IDOK, plat::IDOK};
    ui().fileAnswers = {path("leser/evince")};
    pdf::OpenPdfInReader(view, "/tmp/a.pdf");
    ASSERT_EQ(ui().fileRequests.size(), 1u);
    // Programs have no ".exe" ending here, so a filter for it would hide them all.
    EXPECT_EQ(ui().fileRequests[0].filter.find(".exe"), std::string::npos);
    EXPECT_EQ(storedReader(), path("leser/evince"));
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].program, path("leser/evince"));

    // Next time the stored one is used without a question.
    ui().reset();
    // PATH is still empty, so this start can only come from the path stored a step earlier.
    pdf::OpenPdfInReader(view, "/tmp/b.pdf");
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().processes.size(), 1u);
}

TEST_F(Reader, PrintingGoesToTheSystemsPrintCommandOnceAndFailedStartsNameTheFile)
{
    putOnPath("xdg-open");
    // An order for one call: it sends the file to "lp" although an opener is on PATH, and it is
    // cleared even though the start fails, so the next document is shown and not printed.
    view.m_pdfPrintOnly = true;
    ui().processResult = false;
    pdf::OpenPdfInReader(view, "/tmp/a.pdf");
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].program, "lp");
    // The "--" ends the options, so a file name beginning with a hyphen is still taken as a file.
    EXPECT_EQ(ui().processes[0].arguments, (std::vector<std::string>{"--", "/tmp/a.pdf"}));
    EXPECT_FALSE(view.m_pdfPrintOnly);
    const std::string notShown = languageText("Acrobat_Reader", "msg_nicht_gestartet") + "\n/tmp/a.pdf";
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, notShown);
    EXPECT_EQ(ui().messages[0].caption, languageText("MESSAGE_BOX", "Titel_Fehler"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);

    // A reader of the user's own that does not start: the same.
    ui().reset();
    ui().processResult = false;
    writeFile("leser/kaputt", "x");
    storeReader(path("leser/kaputt"));
    // The print order has been used up by now, so this call goes to the stored reader.
    pdf::OpenPdfInReader(view, "/tmp/b.pdf");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, languageText("Acrobat_Reader", "msg_nicht_gestartet") + "\n/tmp/b.pdf");
}

TEST_F(Reader, WhenTheDesktopsOpenerFindsNoReaderTheFileIsNamed)
{
    // The opener starts but finds nothing to show a PDF with, as on a
    // desktop without a PDF viewer.
    const std::string opener = putOnPath("xdg-open");
    // putOnPath() has made the script executable; only its contents are replaced, by one that
    // starts well and then ends with an error.
    writeFile("bin/xdg-open", "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
    const std::string file = path("Dokumente/Zielbewerb.pdf");
    RealStart handler;
    pdf::OpenPdfInReader(view, file);
    // The start itself succeeds, so the failure is known only once the script has ended.
    // qWaitFor() keeps the event loop running until the box is there, and the handler has to live
    // that long to receive it.
    EXPECT_TRUE(QTest::qWaitFor([&handler] { return !handler.messages.empty(); }, 60000));
    ASSERT_EQ(handler.messages.size(), 1u);
    EXPECT_EQ(handler.messages[0].text, languageText("Acrobat_Reader", "msg_nicht_gestartet") + "\n" + file);
    EXPECT_EQ(handler.messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
}

TEST_F(Reader, TheDesktopsOpenerFallsBackOnNoTextModeBrowserSoItsFailureIsSeen)
{
    // The opener without a desktop of its own tries the browsers of BROWSER,
    // else the ones it knows with a text-mode one last, which writes the PDF
    // out and ends well: nothing shows it, and the opener says success.
    const std::optional<QByteArray> userBrowser =
        qEnvironmentVariableIsSet("BROWSER") ? std::optional(qgetenv("BROWSER")) : std::nullopt;
    // Runs on each way out, a failed ASSERT included. The optional keeps a BROWSER that was unset
    // apart from one set to an empty value.
    const auto restore = qScopeGuard([&userBrowser] {
        if (userBrowser)
            qputenv("BROWSER", *userBrowser);
        else
            qunsetenv("BROWSER");
    });
    qunsetenv("BROWSER");
    putOnPath("www-browser");
    putOnPath("xdg-open");
    // Takes the names in BROWSER one by one, or the two built-in ones if it is unset or empty.
    // Left like that, it would reach "www-browser", end with 0 and no box would come. The box
    // waited for below therefore shows that the start gave the opener a BROWSER that does not lead
    // there.
    writeFile("bin/xdg-open", "#!/bin/sh\nIFS=:\nfor b in ${BROWSER:-x-www-browser:www-browser}; do\n"
                              "    command -v \"$b\" >/dev/null && \"$b\" \"$1\" && exit 0\ndone\n"
                              "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    const std::string file = path("Dokumente/Urkunde.pdf");
    {
        RealStart handler;
        pdf::OpenPdfInReader(view, file);
        EXPECT_TRUE(QTest::qWaitFor([&handler] { return !handler.messages.empty(); }, 20000));
        ASSERT_EQ(handler.messages.size(), 1u);
        EXPECT_EQ(handler.messages[0].text, languageText("Acrobat_Reader", "msg_nicht_gestartet") + "\n" + file);
    }

    // Browsers the user named are the user's choice.
    qputenv("BROWSER", "mein-browser");
    // RealStart is gone, so this start is only recorded by ui(). An empty environment in the
    // request means that the user's own BROWSER is passed on untouched.
    pdf::OpenPdfInReader(view, file);
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_TRUE(ui().processes[0].environment.empty());
}

TEST_F(Reader, TheRealStartHandsAnAwkwardPathOverAsOneArgument)
{
    // The reader is a script that writes down what it got.
    const std::string record = path("got.txt");
    const std::string reader = path("leser $x/mein \"leser\"");
    // Writes the number of arguments and then each argument, all followed by "|". The text goes
    // into a temporary file that is renamed when complete, so the wait below cannot find a
    // half-written "got.txt".
    writeFile("leser $x/mein \"leser\"", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" '" +
                                             record + "'\n");
    testsupport::setMode(reader, 0700);
    storeReader(reader);

    // Blanks, a variable and both kinds of quotes would each come out changed if a shell took the
    // path apart. The file itself is not made, as only its name is handed over.
    const std::string file = path("a $HOME 'b' \"c\".pdf");
    {
        RealStart handler;
        pdf::OpenPdfInReader(view, file);
    }
    // The reader runs on its own; wait until it has written.
    for (int i = 0; i < 2000 && !exists("got.txt"); ++i)
        QTest::qWait(10);
    // The leading 1 is the number of arguments. Split at its blanks, the path would arrive as four
    // or more, and "$HOME" would be replaced if expanded.
    EXPECT_EQ(readFile("got.txt"), "1|" + file + "|");
}

class BlankSheets : public PdfTest {};

TEST_F(BlankSheets, EachKeyOpensItsShippedFormAndMissingOnesOpenNothing)
{
    putOnPath("xdg-open");
    // The flag tells whether the program folder comes with a form for the key. "Urkunde" has none
    // and must end in message 26.
    const std::pair<const char*, bool> keys[] = {{"Zielbewerb", true},   {"Spielbericht", true},
                                                 {"Spielerpass", true},  {"Turniere", true},
                                                 {"Mannschaftskarte_Vorderseite", true},
                                                 {"Mannschaftskarte_Rueckseite", true},
                                                 {"Urkunde", false}};
    for (const auto& [key, shipped] : keys) {
        ui().reset();
        // A print order left over must not touch a form. If it did, "lp" would be started with
        // "--" as its first argument, and the check of argument 0 below would fail. It has to be
        // cleared for the missing form too.
        view.m_pdfPrintOnly = true;
        pdf::OpenBlankSheet(view, key);
        EXPECT_FALSE(view.m_pdfPrintOnly) << key;
        if (shipped) {
            ASSERT_EQ(ui().processes.size(), 1u) << key;
            const std::string form = ui().processes[0].arguments.at(0);
            EXPECT_EQ(plat::folderOf(form), path("Startkarten"));
            EXPECT_EQ(pdftest::info(form, "Pages"), "1") << key;
            EXPECT_TRUE(ui().messages.empty());
        } else {
            EXPECT_TRUE(ui().processes.empty()) << key;
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, msg(26));
        }
    }
}

TEST_F(BlankSheets, NamesOutsideTheFolderOrAMissingListOpenNothing)
{
    putOnPath("xdg-open");
    // The file does exist, so the names leading to it are turned down for where they point and not
    // because nothing is there.
    writeFile("geheim.pdf", "%PDF");
    // In turn: up and out of the folder, an absolute path, out by way of a sub-folder, a file that
    // does not exist and an empty name. All end in the same message.
    for (const std::string& name : {std::string("../geheim.pdf"), path("geheim.pdf"), std::string("Unter/../../geheim.pdf"),
                                    std::string("fehlt.pdf"), std::string("")}) {
        ui().reset();
        writeFile("Startkarten/einstellung.ini", "[Dateien]\r\nTurniere=" + name + "\r\n");
        pdf::OpenBlankSheet(view, "Turniere");
        EXPECT_TRUE(ui().processes.empty()) << name;
        ASSERT_EQ(ui().messages.size(), 1u) << name;
        EXPECT_EQ(ui().messages[0].text, msg(26));
    }
    // Sub-folders inside are fine; the key's letter case must match.
    writeFile("Startkarten/Formulare/t.pdf", "%PDF");
    writeFile("Startkarten/einstellung.ini", "[Dateien]\r\nTurniere=Formulare/t.pdf\r\n");
    ui().reset();
    pdf::OpenBlankSheet(view, "Turniere");
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].arguments.at(0), path("Startkarten/Formulare/t.pdf"));
    ui().reset();
    pdf::OpenBlankSheet(view, "turniere");
    EXPECT_TRUE(ui().processes.empty());

    // Without the list no key leads to a form, and the answer is the same box as for an unknown
    // one.
    std::filesystem::remove(plat::fsPath(path("Startkarten/einstellung.ini")));
    ui().reset();
    pdf::OpenBlankSheet(view, "Turniere");
    EXPECT_TRUE(ui().processes.empty());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, msg(26));
}

// A shipped form is only opened, never written: where it is not shown, the
// box tells that of the form, with its path, and of no saved document.
TEST_F(BlankSheets, AFormNotShownIsToldAsAFormWithItsPath)
{
    const std::string form = path("Startkarten/Formulare/t.pdf");
    writeFile("Startkarten/Formulare/t.pdf", "%PDF");
    writeFile("Startkarten/einstellung.ini", "[Dateien]\r\nTurniere=Formulare/t.pdf\r\n");

    // No reader at all, and the user chooses none.
    emptyPath();
    ui().answers = {plat::IDCANCEL};
    pdf::OpenBlankSheet(view, "Turniere");
    EXPECT_TRUE(ui().processes.empty());
    // The first box is the question for a reader, which is cancelled. The second is the note, here
    // in the wording for forms.
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text, languageText("Acrobat_Reader", "msg_formular_nicht_angezeigt") + "\n" + form);
    EXPECT_EQ(ui().messages[1].flags, plat::MB_OK | plat::MB_ICONINFORMATION);

    // A reader that does not start.
    ui().reset();
    // Brings an opener back after emptyPath(), so no question is asked and the failed start is the
    // only box. It carries the stop sign, where the cancelled question above led to a mere
    // information.
    putOnPath("xdg-open");
    ui().processResult = false;
    pdf::OpenBlankSheet(view, "Turniere");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, languageText("Acrobat_Reader", "msg_formular_nicht_gestartet") + "\n" + form);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
    EXPECT_EQ(ui().messages[0].text.find("gespeichert"), std::string::npos);
}

class ReaderDialog : public PdfTest {};

TEST_F(ReaderDialog, ShowsTheStoredPathAndOkStoresWhatIsTyped)
{
    // Section and key are in lower case on purpose: they are found regardless of case, unlike the
    // keys of the blank forms.
    writeFile("Sonstiges/acrobat_reader.ini", "[acrobat_reader]\r\npfad=/usr/bin/evince\r\n");
    {
        CAcrobatReader dialog(view);
        // The dialog is never run as a window, so the test calls the steps itself: fill the
        // fields, browse, then OK.
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_editPath->text(), QStringLiteral("/usr/bin/evince"));
        EXPECT_EQ(plat::fromQString(dialog.windowTitle()), languageText("Acrobat_Reader", "DlgText"));
        EXPECT_EQ(plat::fromQString(dialog.m_btnCancel->text()), languageText("Acrobat_Reader", "Abbrechen"));

        ui().fileAnswers = {std::string("/opt/mein leser/bin/leser")};
        dialog.OnBrowse();
        EXPECT_EQ(dialog.m_editPath->text(), QStringLiteral("/opt/mein leser/bin/leser"));
        ASSERT_EQ(ui().fileRequests.size(), 1u);
        EXPECT_EQ(ui().fileRequests[0].filter.find(".exe"), std::string::npos);
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Read from disk after the dialog is gone, under the usual spelling of section and key, which
    // must now lead to the new path and not the old one.
    CIniTextFile file(4);
    file.LoadPathReadOnly(path("Sonstiges/acrobat_reader.ini"), true);
    EXPECT_EQ(file.GetValue("Acrobat_Reader", "Pfad", ""), "/opt/mein leser/bin/leser");
}

TEST_F(ReaderDialog, APathThatCannotBeStoredIsToldAndStaysInTheDialog)
{
    writeFile("Sonstiges/acrobat_reader.ini", "[Acrobat_Reader]\r\nPfad=/usr/bin/evince\r\n");
    const std::string before = readFile("Sonstiges/acrobat_reader.ini");
    CAcrobatReader dialog(view);
    dialog.OnInitDialog();
    dialog.m_editPath->setText(QStringLiteral("/opt/leser"));
    // Neither Accepted nor Rejected, so finding -1 afterwards shows that OnOK() did not close the
    // dialog at all.
    dialog.setResult(-1);
    plat::setFileRefusedForTesting("acrobat_reader.ini");
    // Lifts the refusal even if an ASSERT ends the test early; otherwise later tests could not
    // store the file either.
    const auto reset = qScopeGuard([] { plat::setFileRefusedForTesting({}); });
    dialog.OnOK();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, readerNotStored(folder()));
    EXPECT_EQ(ui().messages[0].caption, languageText("MESSAGE_BOX", "Titel_Fehler"));
    EXPECT_EQ(dialog.result(), -1) << "not closed: Cancel leaves it";
    EXPECT_EQ(dialog.m_editPath->text(), QStringLiteral("/opt/leser"));
    EXPECT_EQ(readFile("Sonstiges/acrobat_reader.ini"), before);
}

// A user who cannot write "Sonstiges" keeps the reader's path in a copy of
// the user's own, which the program folder's file starts it from; where
// that copy cannot be made either, the box names the copy's whole path and
// its folder's reason, and nothing speaks of the folder beside the program.
TEST_F(ReaderDialog, APathKeptInTheUsersOwnFolderIsStoredThereOrToldWithThatFolder)
{
    writeFile("Sonstiges/acrobat_reader.ini", "[Acrobat_Reader]\r\nPfad=/usr/bin/evince\r\n");
    const std::string before = readFile("Sonstiges/acrobat_reader.ini");
    const std::string user = plat::settingsFolder();
    plat::createFolders(user);
    // Stays in place for both rounds, so the program folder's own file cannot be written in
    // either.
    testsupport::RefusedPlace sonstiges(path("Sonstiges"));
    const std::string copy = plat::joinPath(user, "Sonstiges/acrobat_reader.ini");
    // The locked round has to come first. The writable one leaves a copy with "/opt/leser", after
    // which the dialog would no longer show "/usr/bin/evince" and the user's folder would already
    // hold "Sonstiges".
    for (const bool ownFolderWritable : {false, true}) {
        SCOPED_TRACE(ownFolderWritable ? "the user's folder writable" : "the user's folder locked");
        ui().reset();
        // Lives for one round only, so the user's folder is open again before the next one.
        std::optional<testsupport::RefusedPlace> own;
        if (!ownFolderWritable)
            own.emplace(user);
        CAcrobatReader dialog(view);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_editPath->text(), QStringLiteral("/usr/bin/evince"));
        dialog.m_editPath->setText(QStringLiteral("/opt/leser"));
        dialog.setResult(-1);
        dialog.OnOK();
        if (ownFolderWritable) {
            EXPECT_TRUE(ui().messages.empty());
            // If there is no copy, the empty string makes this check fail without throwing.
            EXPECT_NE(plat::readFile(copy).value_or("").find("Pfad=/opt/leser"), std::string::npos);
        } else {
            std::string line = languageText("Schreibfehler", "Anlegen");
            // The reason names the folder that could not be made, while the box's second line
            // names the file that was to go into it.
            line.replace(line.find("%1"), 2, plat::joinPath(user, "Sonstiges"));
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, msg(24) + "\n" + copy + "\n"
                                                 + languageText("Meldung_Fehler_Veranstaltung",
                                                                "msgFehler37_eigener_Ordner")
                                                 + "\n" + line + ": " + plat::systemErrorText(EPERM));
            EXPECT_EQ(ui().messages[0].text.find("neben dem Programm"), std::string::npos);
            EXPECT_FALSE(plat::folderExists(plat::joinPath(user, "Sonstiges")));
        }
        // Holds in both rounds: the path goes into the user's copy or nowhere, and the shared file
        // keeps the old reader.
        EXPECT_EQ(readFile("Sonstiges/acrobat_reader.ini"), before);
    }
}

TEST_F(Reader, AReaderChosenThatCannotBeStoredIsStartedAndTold)
{
    emptyPath();
    writeFile("leser/evince", "x");
    // An empty settings file stores no reader, so both questions and the file dialog come up.
    writeFile("Sonstiges/acrobat_reader.ini", "");
    ui().answers = {plat::IDOK, plat::IDOK};
    ui().fileAnswers = {path("leser/evince")};
    plat::setFileRefusedForTesting("acrobat_reader.ini");
    const auto reset = qScopeGuard([] { plat::setFileRefusedForTesting({}); });
    pdf::OpenPdfInReader(view, "/tmp/a.pdf");
    // Failing to store the choice does not hold up the document: the chosen reader is started all
    // the same.
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].program, path("leser/evince"));
    // Two questions and then the failure, which is why the third box is the one compared.
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_EQ(ui().messages[2].text, readerNotStored(folder()));
    EXPECT_EQ(readFile("Sonstiges/acrobat_reader.ini"), "");
}

TEST_F(ReaderDialog, AReaderWhosePathHoldsASemicolonIsStartedByItsWholePath)
{
    // Typed into the dialog, and chosen when the document opens.
    const std::string typed = path("leser;neu/leser;2");
    // One semicolon is in the folder's name and one in the program's. Cut at either, the stored
    // value would name a path that does not exist, and the start would go elsewhere.
    writeFile("leser;neu/leser;2", "x");
    {
        CAcrobatReader dialog(view);
        dialog.OnInitDialog();
        dialog.m_editPath->setText(plat::toQString(typed));
        dialog.OnOK();
    }
    pdf::OpenPdfInReader(view, "/tmp/a.pdf");
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].program, typed);
    {
        // A new dialog reads the stored value, so the path must also come back whole into the
        // field and not only reach the start.
        CAcrobatReader dialog(view);
        dialog.OnInitDialog();
        EXPECT_EQ(plat::fromQString(dialog.m_editPath->text()), typed);
    }

    // Now the other way in: with no settings file and no opener, the path is chosen in the file
    // dialog while a document is opened.
    emptyPath();
    std::filesystem::remove(plat::fsPath(path("Sonstiges/acrobat_reader.ini")));
    ui().reset();
    ui().answers = {plat::IDOK, plat::IDOK};
    ui().fileAnswers = {typed};
    pdf::OpenPdfInReader(view, "/tmp/b.pdf");
    ui().reset();
    // This second document must find the path stored by the first. There are no answers left, and
    // a box would mean that the stored path was not recognised.
    pdf::OpenPdfInReader(view, "/tmp/c.pdf");
    EXPECT_TRUE(ui().messages.empty());
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].program, typed);
}
