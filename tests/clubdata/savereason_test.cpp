// A save of the manager's lists that fails names the file and why, in the
// language chosen: what the writer could not do in the language's words,
// then the system's reason; the file stays, and so do the changes.
#include "clubdata_fixture.h"

#include "clubdata/beitraegelogic.h"
#include "core/xmlfile.h"
#include "platform/filewriter.h"

#include <QDate>
#include <cerrno>
#include <functional>

using namespace clubtest;

namespace {

const char* kMembers = "RURuvovUzudava_Mitglieder.xml";
const char* kClubs = "RURuvovUzudava_Vereine.xml";
const char* kFees = "RURuvovUzudava_Beitraege.xml";

// How a save is made to fail: a step of the writer, or the refusal of a
// content that would not read back.
struct Fault {
    const char* name;
    plat::WriteStep step;
    bool readBack;
    const char* key; // of section "Schreibfehler"
    int error;
};
const Fault kFaults[] = {
    {"temporary file", plat::WriteStep::CreateTemp, false, "Temporaere_Datei", EIO},
    {"write", plat::WriteStep::Write, false, "Schreiben", EIO},
    {"rename", plat::WriteStep::Rename, false, "Ersetzen", EIO},
    {"read back", plat::WriteStep::None, true, "Nicht_zuruecklesbar", 0},
};

void setFault(const Fault& fault)
{
    plat::setWriteFaultForTesting(fault.step);
    CXmlFile::SetReadBackRefusalForTesting(fault.readBack);
}

void clearFault()
{
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    CXmlFile::SetReadBackRefusalForTesting(false);
}

class SaveReason : public ClubDataTest {
protected:
    void TearDown() override
    {
        clearFault();
        ClubDataTest::TearDown();
    }

    // A text of the language file `language` in the program folder.
    std::string words(const std::string& language, const std::string& section, const std::string& key) const
    {
        CIniTextFile file(4);
        file.LoadPathReadOnly(path("Sprachen/" + language + ".dll"), false);
        return file.GetValue(section, key, "");
    }
    // The line that tells what failed for `file`: the words with the path, and the reason.
    std::string why(const std::string& language, const Fault& fault, const std::string& file) const
    {
        std::string line = words(language, "Schreibfehler", fault.key);
        line.replace(line.find("%1"), 2, file);
        return fault.error ? line + ": " + plat::systemErrorText(fault.error) : line;
    }
};

} // namespace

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
    };
    // The fee dialog of the manager; the fee range is the shipped one, 2020 to 2030.
    std::unique_ptr<CMitgliedsBeitraegeLogic> feeDialog;
    auto fee2025 = [&] {
        for (int c = 0; c < feeDialog->m_grid.GetColumnCount(); ++c)
            if (feeDialog->m_grid.GetColumnCaption(c) == "2025")
                return feeDialog->m_grid.GetItemText(0, c);
        return std::string("no column 2025");
    };
    const List lists[] = {
        {"members", kMembers, "ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen",
         [&](CDatenManagerLogic& dlg) {
             showMembers(dlg);
             dlg.m_list.SetItemText(0, 2, "Hofer");
             dlg.MarkUnsaved();
         },
         [](CDatenManagerLogic& dlg) { dlg.OnSaveList(); },
         [](CDatenManagerLogic& dlg) { return dlg.m_list.GetItemText(0, 2) == "Hofer" && dlg.IsTitleMarked(); }},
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
             feeDialog = std::make_unique<CMitgliedsBeitraegeLogic>(dlg, [] { return QDate(2025, 6, 1); });
             feeDialog->OnInitDialog();
             feeDialog->m_grid.SetSelected(0, true);
             feeDialog->m_grid.SetSelectionMark(0);
             feeDialog->m_yearText = "2025";
             feeDialog->m_amountText = "12";
             feeDialog->OnApply();
         },
         [&](CDatenManagerLogic&) { EXPECT_FALSE(feeDialog->SaveFees()); },
         [&](CDatenManagerLogic&) { return fee2025() == "\x80  12.-" && feeDialog->IsTitleMarked(); }},
        {"fees brought into line with the members", kFees, "BEITRAG", "Abgleich_Speichern_fehlgeschlagen",
         [&](CDatenManagerLogic& dlg) {
             showMembers(dlg);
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
                ui().reset();

                setFault(fault);
                list.save(*dlg);
                clearFault();

                EXPECT_EQ(readFile(std::string("Sonstiges/") + list.file), before);
                EXPECT_TRUE(list.changeKept(*dlg));
                ASSERT_EQ(ui().messages.size(), 1u);
                const std::string& text = ui().messages[0].text;
                EXPECT_EQ(text, words(language, list.section, list.key) + "\n" + sonstiges(list.file) + "\n"
                                    + why(language, fault, sonstiges(list.file)));
                EXPECT_EQ(ui().messages[0].caption, words(language, "MESSAGE_BOX", "Titel_Fehler"));
                if (std::string(language) == "deutsch") {
                    EXPECT_EQ(testsupport::writerEnglishIn(text), "") << text;
                }
                feeDialog.reset();
            }
        }
    }
}

TEST_F(SaveReason, ALanguageFileWithoutTheWordsStillNamesThePathAndTheReason)
{
    for (const char* key : {"Kein_Name", "Temporaere_Datei", "Anlegen", "Oeffnen", "Schreiben", "Sichern", "Ersetzen",
                            "Keine_Datei", "Nicht_zuruecklesbar", "Nicht_lesbar", "Nur_lesen", "Zurueckgehalten",
                            "Loeschen"})
        removeText("Schreibfehler", key);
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
    EXPECT_EQ(ui().messages[0].text, text("ZT_DATEN_MANAGER", "Speichern_fehlgeschlagen") + "\n" + file + "\n" + file
                                         + ": " + plat::systemErrorText(EIO));
    EXPECT_EQ(readFile(std::string("Sonstiges/") + kMembers), before);
    EXPECT_TRUE(dlg->IsTitleMarked());
}
