// A write of the club-data manager or of the language choice that fails
// names the file once and why, in the language chosen: what the writer
// could not do in the language's words, then the system's reason; the file
// stays, and so do the changes.
#include "clubdata_fixture.h"
#include "httpserver.h"

#include "clubdata/auswahllistelogic.h"
#include "clubdata/beitraegelogic.h"
#include "clubdata/credentials.h"
#include "clubdata/feefiles.h"
#include "clubdata/httprequestdlg.h"
#include "clubdata/pwddialogs.h"
#include "core/language.h"
#include "core/xmlfile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "support/refusedplace.h"

#include <QDate>
#include <QLineEdit>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

using namespace clubtest;

namespace {

// Makes one write at a time fail and compares the single error box with a text put together from
// the language file and the system's error text. The first test crosses the lists with the faults
// of a table, the second takes the writer's words out of the language file, and the third runs a
// table of other writes that each arrange their own failure. In each of them a fault is armed only
// after the set-up has written its files, and it is cleared before the results are read. Content
// on disk is compared with a copy taken just before the failing call.
const char* kMembers = "RURuvovUzudava_Mitglieder.xml";
const char* kClubs = "RURuvovUzudava_Vereine.xml";
const char* kFees = "RURuvovUzudava_Beitraege.xml";
const char* kWork = "RURuvovUzudava_Beitraege_new.xml";

// How a save is made to fail: a step of the writer, the refusal of a
// content that would not read back, or a program folder the user may only
// read while the user's own folder refuses the copy's folder.
struct Fault {
    const char* name;
    plat::WriteStep step;
    // Separate from the step because CXmlFile makes this refusal, not the file writer; such a
    // fault leaves the step at None.
    bool readBack;
    const char* key; // of section "Schreibfehler"
    // 0 means that there is no system reason, and why() then ends the line after the words.
    int error;
    bool ownFolderRefused = false;
};
// A fault with a step or a read-back refusal is armed through setFault(). The last one has
// neither: its failure comes from the refused folders which the test sets up around the save, so
// setFault() arms nothing for it.
const Fault kFaults[] = {
    {"temporary file", plat::WriteStep::CreateTemp, false, "Temporaere_Datei", EIO},
    {"write", plat::WriteStep::Write, false, "Schreiben", EIO},
    {"rename", plat::WriteStep::Rename, false, "Ersetzen", EIO},
    {"read back", plat::WriteStep::None, true, "Nicht_zuruecklesbar", 0},
    {"the user's own folder refused", plat::WriteStep::None, false, "Anlegen", EPERM, true},
};

// Sets both switches each time, so that a fault of the one kind also turns off the other.
void setFault(const Fault& fault)
{
    plat::setWriteFaultForTesting(fault.step);
    CXmlFile::SetReadBackRefusalForTesting(fault.readBack);
}

// The switches stay on until they are reset, so a fault left armed would also hit the files that
// the next round writes for itself.
void clearFault()
{
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    CXmlFile::SetReadBackRefusalForTesting(false);
}

class SaveReason : public ClubDataTest {
protected:
    // A failed ASSERT leaves the test body before its own clean-up. TearDown still runs then, so
    // faults are cleared here too, and before the fixture's own TearDown.
    void TearDown() override
    {
        clearFault();
        clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);
        ClubDataTest::TearDown();
    }

    // A text of the language file `language` in the program folder.
    std::string words(const std::string& language, const std::string& section, const std::string& key) const
    {
        // Reads the named language file directly and not through the language in use. The expected
        // text therefore does not depend on the choice under test. A missing key gives "".
        CIniTextFile file(4);
        file.LoadPathReadOnly(path("Sprachen/" + language + ".dll"), false);
        return file.GetValue(section, key, "");
    }
    // The line that tells what failed for `file`: the words with the path, and the reason.
    std::string why(const std::string& language, const char* key, const std::string& file, int error) const
    {
        std::string line = words(language, "Schreibfehler", key);
        // The words must contain "%1". Without it find() returns npos and replace() throws
        // std::out_of_range, so a missing key breaks the test instead of passing unseen.
        line.replace(line.find("%1"), 2, file);
        return error ? line + ": " + plat::systemErrorText(error) : line;
    }
    std::string why(const std::string& language, const Fault& fault, const std::string& file) const
    {
        return why(language, fault.key, file, fault.error);
    }
    // What stands at `rel`: a file with its content, a folder with its names, or nothing.
    std::string snapshot(const std::string& rel) const
    {
        // The prefixes keep the cases apart: an empty file gives "file: ", an empty folder
        // "folder:" and a free place "nothing". A write that swaps one for another is noticed even
        // when there is no content to compare.
        if (plat::folderExists(path(rel))) {
            std::string names = "folder:";
            for (const std::string& name : testsupport::namesInFolder(path(rel)))
                names += " " + name;
            return names;
        }
        return exists(rel) ? "file: " + readFile(rel) : "nothing";
    }
};

} // namespace

// Each round goes through the same steps: write the files, open a manager, make the change, let
// the save fail, then check file, change and box. The change has to survive in the open dialog,
// because the user may want to try the save again.
TEST_F(SaveReason, AFailedSaveOfEveryListSaysWhyInTheLanguageChosenAndKeepsFileAndChanges)
{
    // Each list: its files set up, a change made, the save that fails, and
    // what must still show the change afterwards.
    struct List {
        const char* name;
        const char* file;
        const char* section;
        const char* key;
        std::function<void(CDatenManagerLogic&)> change;
        std::function<void(CDatenManagerLogic&)> save;
        std::function<bool(CDatenManagerLogic&)> changeKept;
        // The file the save writes first, where not `file`: a rename's note
        // goes before the member file, once that reads back.
        const char* firstWritten = nullptr;
    };
    // The fee dialog of the manager; the fee range is the shipped one, 2020 to 2030.
    std::unique_ptr<CMitgliedsBeitraegeLogic> feeDialog;
    // Looks the column up by its caption, so the check does not rest on the position of the year.
    // The fallback text cannot equal the expected amount and shows in the comparison as a failure.
    auto fee2025 = [&] {
        for (int c = 0; c < feeDialog->m_grid.GetColumnCount(); ++c)
            if (feeDialog->m_grid.GetColumnCaption(c) == "2025")
                return feeDialog->m_grid.GetItemText(0, c);
        return std::string("no column 2025");
    };
    // The lambdas of the fee dialog capture by reference, because feeDialog is still empty when
    // this table is built and gets a new dialog in each round.
    const List lists[] = {
        {"members", kMembers, "ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen",
         [&](CDatenManagerLogic& dlg) {
             showMembers(dlg);
             dlg.m_list.SetItemText(0, 2, "Hofer");
             // Setting a cell's text is followed by the mark here, and IsTitleMarked() must still
             // find that mark after the failed save.
             dlg.MarkUnsaved();
         },
         [](CDatenManagerLogic& dlg) { dlg.OnSaveList(); },
         [](CDatenManagerLogic& dlg) { return dlg.m_list.GetItemText(0, 2) == "Hofer" && dlg.IsTitleMarked(); },
         "RURuvovUzudava_Mitglieder.xml.Abgleich"},
        {"clubs", kClubs, "ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen",
         [&](CDatenManagerLogic& dlg) {
             showClubs(dlg);
             dlg.m_list.SetItemText(0, 0, "ESV Neu");
             dlg.MarkUnsaved();
         },
         [](CDatenManagerLogic& dlg) { dlg.OnSaveList(); },
         [](CDatenManagerLogic& dlg) { return dlg.m_list.GetItemText(0, 0) == "ESV Neu" && dlg.IsTitleMarked(); }},
        {"fees of the fee dialog", kFees, "ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen",
         [&](CDatenManagerLogic& dlg) {
             showMembers(dlg);
             // The dialog gets a fixed day in 2025, inside the fee range, so the result does not
             // change with the day of the run.
             feeDialog = std::make_unique<CMitgliedsBeitraegeLogic>(dlg, [] { return QDate(2025, 6, 1); });
             feeDialog->OnInitDialog();
             feeDialog->m_grid.SetSelected(0, true);
             feeDialog->m_grid.SetSelectionMark(0);
             feeDialog->m_yearText = "2025";
             feeDialog->m_amountText = "12";
             // Takes year and amount over into the selected row: "12" then stands in column 2025
             // as "\x80  12.-", where 0x80 is the euro sign in Windows-1252.
             feeDialog->OnApply();
         },
         [&](CDatenManagerLogic&) { EXPECT_FALSE(feeDialog->SaveFees()); },
         [&](CDatenManagerLogic&) { return fee2025() == "\x80  12.-" && feeDialog->IsTitleMarked(); }},
        {"fees brought into line with the members", kFees, "BEITRAG", "Abgleich_Speichern_fehlgeschlagen",
         [&](CDatenManagerLogic& dlg) {
             showMembers(dlg);
             // The name in the list now differs from "Huber" in the fee file, which gives the sync
             // something to rewrite. No mark is set, as this entry calls the sync directly and
             // checks only the cell.
             dlg.m_list.SetItemText(0, 2, "Hofer");
         },
         [](CDatenManagerLogic& dlg) { EXPECT_FALSE(dlg.SyncFeesFile()); },
         [](CDatenManagerLogic& dlg) { return dlg.m_list.GetItemText(0, 2) == "Hofer"; }},
    };

    for (const char* language : {"deutsch", "englisch"}) {
        chooseLanguage(language);
        for (const List& list : lists) {
            for (const Fault& fault : kFaults) {
                SCOPED_TRACE(std::string(language) + ", " + list.name + ", " + fault.name);
                writeRecords(kMembers, {member("Huber", "Anna", "")});
                writeRecords(kClubs, {{{"Vereinsname", "ESV Alt"}}});
                writeRecords(kFees, {{{"Nachname", "Huber"}, {"Vorname", "Anna"}, {"Geb.Datum", ""}}});
                const std::string before = readFile(std::string("Sonstiges/") + list.file);
                auto dlg = open();
                list.change(*dlg);
                // Boxes from opening, loading and changing are dropped here, so the count below is
                // that of the save alone.
                ui().reset();

                {
                    // Held in a block of their own, so that the refusals end before the folders
                    // are read again below. Inside the block the name sonstiges hides the
                    // fixture's function, which the expected text calls after the block.
                    std::optional<testsupport::RefusedPlace> own, sonstiges, program;
                    if (fault.ownFolderRefused) {
                        // The user's folder must exist to be refused. Only its subfolder Sonstiges
                        // is missing, and the box is expected to name that one as the folder that
                        // could not be made.
                        std::filesystem::create_directory(plat::fsPath(path(".settings")));
                        own.emplace(path(".settings"));
                        sonstiges.emplace(path("Sonstiges"));
                        program.emplace(folder());
                    }
                    setFault(fault);
                    list.save(*dlg);
                    clearFault();
                }

                EXPECT_EQ(readFile(std::string("Sonstiges/") + list.file), before);
                // No half-made copy folder may be left in the user's folder, whichever fault was
                // used.
                EXPECT_FALSE(exists(".settings/Sonstiges"));
                EXPECT_TRUE(list.changeKept(*dlg));
                ASSERT_EQ(ui().messages.size(), 1u);
                const std::string& text = ui().messages[0].text;
                // The path depends on how far the save gets. For the members, the fault "write"
                // names RURuvovUzudava_Mitglieder.xml.Abgleich, while "read back" names
                // RURuvovUzudava_Mitglieder.xml. Lists without firstWritten name their own file in
                // both cases, and the refused folder replaces either.
                EXPECT_EQ(text, words(language, list.section, list.key) + "\n"
                                    + why(language, fault,
                                          fault.ownFolderRefused ? path(".settings/Sonstiges")
                                                                 : sonstiges(list.firstWritten && !fault.readBack
                                                                                     ? list.firstWritten
                                                                                     : list.file)));
                EXPECT_EQ(ui().messages[0].caption, words(language, "MESSAGE_BOX", "Titel_Fehler"));
                // Asked of German only, where English wording of the writer would be out of place.
                if (std::string(language) == "deutsch") {
                    EXPECT_EQ(testsupport::writerEnglishIn(text), "") << text;
                }
                // The dialog was built on this round's manager, which is destroyed at the end of
                // the round, so the dialog has to go first.
                feeDialog.reset();
            }
        }
    }
}

TEST_F(SaveReason, ALanguageFileWithoutTheWordsStillNamesThePathAndTheReason)
{
    // With these keys gone the line falls back to the bare path, a colon and the system's reason.
    // The sentence above it comes from another section and stays.
    for (const char* key : {"Kein_Name", "Temporaere_Datei", "Anlegen", "Oeffnen", "Schreiben", "Sichern", "Ersetzen",
                            "Keine_Datei", "Nicht_zuruecklesbar", "Nicht_lesbar", "Nur_lesen", "Zurueckgehalten",
                            "Loeschen", "Umbenennen"})
        removeText("Schreibfehler", key);
    // This test writes no fee file. The same rename as in the test above is therefore checked here
    // with the member file itself as the one named, not the note beside it.
    writeRecords(kMembers, {member("Huber", "Anna", "")});
    const std::string before = readFile(std::string("Sonstiges/") + kMembers);
    auto dlg = open();
    showMembers(*dlg);
    dlg->m_list.SetItemText(0, 2, "Hofer");
    dlg->MarkUnsaved();
    ui().reset();

    plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp);
    dlg->OnSaveList();
    clearFault();

    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string file = sonstiges(kMembers);
    // Put together by hand, since why() needs the "%1" of the words that were just removed.
    EXPECT_EQ(ui().messages[0].text, text("ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen") + "\n" + file + ": "
                                         + plat::systemErrorText(EIO));
    EXPECT_EQ(readFile(std::string("Sonstiges/") + kMembers), before);
    EXPECT_TRUE(dlg->IsTitleMarked());
}

TEST_F(SaveReason, TheOtherWritesOfTheManagerAndTheLanguageChoiceSayWhyInTheLanguageChosen)
{
    const std::string settingsFolder = ".settings"; // the fixture's settings store
    const std::string download = "Sonstiges/Internetdateien/liste.csv";
    const std::string printSettings = "Sonstiges/ZT_Daten_Manager_Schrift.ini";
    const std::string listFont = "Sonstiges/Schrift_Vereinsdaten.ini";
    const std::string fees = std::string("Sonstiges/") + kFees;
    const std::string work = std::string("Sonstiges/") + kWork;

    // Shared by arrange and act, and so declared outside the table. The manager comes first
    // because locals are destroyed in reverse order: the set-up and the download window, both
    // built on it, are gone before it is.
    std::unique_ptr<CDatenManagerLogic> dlg;
    std::unique_ptr<CAuswahlListeZTLogic> setup;
    std::unique_ptr<CHttpRequestDlg> window;
    std::unique_ptr<CSetPwd> firstUse;
    std::unique_ptr<CChangePwd> change;
    clubtest::NoProxy noProxy;
    // Plays the remote side on this machine, so the download really arrives and only the writing
    // of the file fails.
    clubtest::ScriptedHttpServer server;

    // A member renamed since the fee file was written: the sync rewrites it.
    auto renamedMember = [&] {
        dlg = open();
        showMembers(*dlg);
        dlg->m_list.SetItemText(0, 2, "Hofer");
    };
    auto printSetup = [&] {
        dlg = open();
        setup = std::make_unique<CAuswahlListeZTLogic>(*dlg, dlg->m_list, dlg->m_printColumns);
        setup->OnInitDialog();
        // This first save must succeed: it creates the file whose content has to survive. The font
        // and the lines are changed afterwards, so the failing save has something new to write. A
        // failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(setup->SavePrintFontSettings());
        setup->m_font.m_strFaceName = "Times New Roman";
        setup->m_linesText = "30";
    };
    auto fillIn = [](QLineEdit* edit, const char* text) { edit->setText(QString::fromLatin1(text)); };

    // Each write: how it is made to fail, what runs it, where the former
    // content was and where it must still stand, the words above the reason
    // line (section and key, or the text itself), and what the reason line
    // names: its words of "Schreibfehler", the file or folder and the error.
    struct Write {
        const char* name;
        std::function<void()> arrange;
        std::function<void(const std::string& language)> act;
        std::string keptFrom, keptAt;
        std::function<std::string(const std::string& language)> head;
        const char* key;
        std::string path;
        int error;
        bool choosesLanguage = false;
    };
    // Returns a function and not a text, because the table is built once while each entry runs in
    // both languages; the words are looked up when the round's language is known.
    auto said = [&](const char* section, const char* key) {
        return [this, section, key](const std::string& language) { return words(language, section, key); };
    };
    const Write writes[] = {
        {"fee sync: the fee file renamed to the work file",
         [&] {
             renamedMember();
             clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameToWork);
         },
         [&](const std::string&) { EXPECT_FALSE(dlg->SyncFeesFile()); }, fees, fees,
         said("BEITRAG", "Abgleich_Umbenennen_fehlgeschlagen"), "Umbenennen", fees, EIO},
        {"fee sync: the work file renamed back",
         [&] {
             // Puts the disk in the state between the two renames: the fee content stands under
             // the work name and the fee file is missing. The sync then begins by renaming it
             // back, and that is the step that fails.
             std::filesystem::rename(plat::fsPath(path(fees)), plat::fsPath(path(work)));
             dlg = open();
             clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::RenameBack);
         },
         [&](const std::string&) { EXPECT_FALSE(dlg->SyncFeesFile()); }, work, work,
         said("BEITRAG", "Abgleich_Zurueck_fehlgeschlagen"), "Umbenennen", work, EIO},
        {"fee sync: the work file deleted",
         [&] {
             // Here the sync itself succeeds and only its last step fails. The former fee content
             // is therefore read from the fee file before the call and expected in the work file
             // after it.
             renamedMember();
             clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::DeleteWork);
         },
         [&](const std::string&) { EXPECT_TRUE(dlg->SyncFeesFile()); }, fees, work,
         said("BEITRAG", "Abgleich_Loeschen_fehlgeschlagen"), "Loeschen", work, EIO},
        {"the downloaded address list",
         [&] {
             writeFile(download, "alt");
             dlg = open();
             window = std::make_unique<CHttpRequestDlg>(*dlg);
             window->OnInitDialog();
             fillIn(window->m_address, "127.0.0.1");
             window->m_port->setText(QString::number(server.port()));
             fillIn(window->m_directory, "/");
             fillIn(window->m_fileName, "liste.csv");
             server.answer({clubtest::ScriptedHttpServer::response("200 OK", "", "VERBAND Test\r\n")});
             // Armed last, after the old file "alt" is in place, so the fault meets only the write
             // of the downloaded list.
             plat::setWriteFaultForTesting(plat::WriteStep::Rename);
         },
         [&](const std::string&) { window->OnDownload(); }, download, download,
         [&](const std::string& language) {
             // The folder stands between two texts. It is only the beginning of the file's path,
             // so the count of the full path below still comes to one.
             return words(language, "Meldung_Fehler_Veranstaltung", "msgFehler98") + " "
                    + path("Sonstiges/Internetdateien") + " "
                    + words(language, "Meldung_Fehler_Veranstaltung", "msgFehler99");
         },
         "Ersetzen", download, EIO},
        {"print set-up: the font",
         [&] {
             printSetup();
             plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp);
         },
         [&](const std::string&) { EXPECT_FALSE(setup->SavePrintFontSettings()); }, printSettings, printSettings,
         said("AUSWAHL_LISTE_DIALOG", "Einstellungen_nicht_gespeichert"), "Temporaere_Datei", printSettings, EIO},
        {"print set-up: the lines per page",
         [&] {
             printSetup();
             plat::setWriteFaultForTesting(plat::WriteStep::Rename);
         },
         [&](const std::string&) { setup->SaveLinesPerPage(); }, printSettings, printSettings,
         said("AUSWAHL_LISTE_DIALOG", "Einstellungen_nicht_gespeichert"), "Ersetzen", printSettings, EIO},
        {"the list font, a folder in the file's place",
         [&] {
             // No fault is armed: the folder bearing the file's name is the obstacle, and EISDIR
             // the reason. Its snapshot is a list of names, which also shows a temporary file left
             // inside it.
             ASSERT_TRUE(plat::createFolders(path(listFont)));
             dlg = open();
             dlg->m_listFont.m_strFaceName = "Times New Roman";
         },
         [&](const std::string&) { EXPECT_FALSE(dlg->SaveListFontSettings()); }, listFont, listFont,
         said("ZT_DATEN_MANAGER", "Schrift_nicht_gespeichert"), "Keine_Datei", listFont, EISDIR},
        {"log-in data of the first use, a file in the settings folder's place",
         [&] {
             // A plain file takes the name that the settings folder needs, so creating the folder
             // fails with ENOTDIR. The file's text must still be there afterwards.
             writeFile(settingsFolder, "kein Ordner");
             firstUse = std::make_unique<CSetPwd>();
             firstUse->OnInitDialog();
             fillIn(firstUse->m_userEdit, "admin");
             fillIn(firstUse->m_passwordEdit, "geheim");
             fillIn(firstUse->m_repeatEdit, "geheim");
         },
         [&](const std::string&) { firstUse->OnSave(); }, settingsFolder, settingsFolder,
         said("ANMELDEDATEN", "Speichern_fehlgeschlagen"), "Anlegen", settingsFolder, ENOTDIR},
        {"log-in data of the password change, a folder in the store's place",
         [&] {
             // The order matters: log-in data is stored, the dialog is opened and filled, and only
             // then does a folder take the store's place. The file has to be removed first, as a
             // folder cannot be created under a name that a file holds.
             ASSERT_TRUE(clubdata::CCredentialStore().Store("admin", "geheim"));
             change = std::make_unique<CChangePwd>();
             change->OnInitDialog();
             fillIn(change->m_oldPasswordEdit, "geheim");
             fillIn(change->m_newPasswordEdit, "neu");
             fillIn(change->m_repeatEdit, "neu");
             const std::string store = settingsFolder + "/HKEY_CLASSES_ROOT.ini";
             std::filesystem::remove(plat::fsPath(path(store)));
             ASSERT_TRUE(plat::createFolders(path(store)));
         },
         [&](const std::string&) { change->OnConfirm(); }, settingsFolder + "/HKEY_CLASSES_ROOT.ini",
         settingsFolder + "/HKEY_CLASSES_ROOT.ini", said("ANMELDEDATEN", "Speichern_fehlgeschlagen"), "Keine_Datei",
         settingsFolder + "/HKEY_CLASSES_ROOT.ini", EISDIR},
        {"the language choice",
         [] { plat::setWriteFaultForTesting(plat::WriteStep::Rename); },
         [](const std::string& language) {
             CIniTextFile sys(4);
             EXPECT_FALSE(lang::writeLanguageNameOrReport(sys, language));
         },
         "languageSys.dat", "languageSys.dat", said("Sprachauswahl", "Speichern_fehlgeschlagen"), "Ersetzen",
         "languageSys.dat", EIO, true},
    };

    for (const char* language : {"deutsch", "englisch"}) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(language) + ", " + write.name);
            // Earlier entries leave a file where a folder belongs, or the reverse. remove_all()
            // clears both kinds and accepts a path where nothing stands.
            for (const std::string& rel : {settingsFolder, work, listFont, printSettings, download})
                std::filesystem::remove_all(plat::fsPath(path(rel)));
            // The language choice is told in the language chosen, not in the one it replaces.
            const std::string other = std::string(language) == "deutsch" ? "englisch" : "deutsch";
            // For the language choice in the "deutsch" round, "englisch" is in force beforehand
            // and the box must still be in German. The other entries start in the language they
            // are checked in.
            chooseLanguage(write.choosesLanguage ? other : language);
            writeRecords(kMembers, {member("Huber", "Anna", "")});
            writeRecords(kFees, {{{"Nachname", "Huber"}, {"Vorname", "Anna"}, {"Geb.Datum", ""}}});
            write.arrange();
            // Taken after arrange(), because several entries move or replace files there; an
            // earlier snapshot would show a state the write never met.
            const std::string before = snapshot(write.keptFrom);
            ui().reset();

            write.act(language);
            // Both kinds of fault are cleared whichever was armed, before the checks and before
            // the next round writes its files.
            clearFault();
            clubdata::setFeeFileFaultForTesting(clubdata::FeeFileStep::None);

            EXPECT_EQ(snapshot(write.keptAt), before);
            ASSERT_EQ(ui().messages.size(), 1u);
            const std::string& text = ui().messages[0].text;
            const std::string file = path(write.path);
            EXPECT_EQ(text, write.head(language) + "\n" + why(language, write.key, file, write.error));
            // Counts how often the path occurs in the whole text, heading included, so a path that
            // both the heading and the reason line name would give 2.
            std::size_t named = 0;
            for (std::size_t at = text.find(file); at != std::string::npos; at = text.find(file, at + 1))
                ++named;
            EXPECT_EQ(named, 1u) << text;
            EXPECT_EQ(ui().messages[0].caption, words(language, "MESSAGE_BOX", "Titel_Fehler"));
            if (std::string(language) == "deutsch") {
                EXPECT_EQ(testsupport::writerEnglishIn(text), "") << text;
            }
            // Windows and set-up go before the manager they were built on, and the next entry
            // starts with none of them.
            setup.reset();
            window.reset();
            firstUse.reset();
            change.reset();
            dlg.reset();
        }
    }
}
