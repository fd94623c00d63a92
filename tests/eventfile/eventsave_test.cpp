// Writing event files: the layout of every mode, the default names, Save As
// and the Data menu's save commands.
#include "eventfile_support.h"

#include "eventfile/eventfiles.h"
#include "eventfile/eventhold.h"
#include "eventfile/lanecardwriters.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <mutex>
#include <sys/mount.h>

using eventfile::EventKind;
using namespace eftest;

namespace {

const std::vector<std::string> kHeader19 = {
    "Typ",
    "Veranstaltungsart",
    "Datum",
    "BeginnZeit",
    "Veranstaltungsort",
    "VeranstaltungsVerein",
    "Bahnanlage",
    "Wettbewerbsleiter",
    "Spielleiter",
    "Wettkampfauswertung",
    "Startgeld",
    "Aufsteiger_Platz",
    "Aufsteiger_Platz_2",
    "Aufsteiger_Symbol",
    "Aufsteiger_Eingabe",
    "Absteiger_Platz",
    "Absteiger_Platz_2",
    "Absteiger_Symbol",
    "Absteiger_Eingabe",
};
const std::vector<std::string> kHeader11(kHeader19.begin(), kHeader19.begin() + 11);

// One row whose cells name their column: "r<row>c<column>".
std::vector<std::string> namedRow(int row, int columns)
{
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c)
        cells.push_back("r" + std::to_string(row) + "c" + std::to_string(c));
    return cells;
}

class EventSave : public EventFileTest {
protected:
    void SetUp() override
    {
        EventFileTest::SetUp();
        fillHeader(view);
        view.m_eventFilePath = path("ev.dat");
    }
    std::vector<PlainSection> saved() { return decipherFile(path("ev.dat")); }

    CGleitorViewData view;
};

} // namespace

TEST_F(EventSave, LayoutOfEveryMode)
{
    struct Case {
        EventKind kind;
        int columns;
        std::string type;
        std::vector<std::string> header;
        std::string rowSection;
        std::vector<std::string> rowKeys;
        std::vector<int> rowColumns;
    };
    const std::vector<std::string> team = {"Rang",    "Startnummer", "Verein",    "Land",   "Punkte",     "Verl.Punkte",
                                           "Stockpunkte", "Quotient", "Differenz", "Status", "Strafpunkte"};
    std::vector<std::string> groups = team;
    groups[0] = "Spiel um Platz";
    std::vector<std::string> pairs12 = kHeader11;
    pairs12.push_back("Spaltenanzahl");
    const std::vector<int> all11 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<Case> cases = {
        {EventKind::Team, 11, "Mannschaftsschiessen", kHeader19, "Mannschaft_", team, all11},
        {EventKind::SpecialSchedule, 11, "besgerade0Pausen_8-7-4-0", kHeader19, "Mannschaft_", team, all11},
        {EventKind::FinalsGroups3, 11, "Mannschaftsschiessen_FINALE_3_Gruppen", kHeader11, "Mannschaft_", groups,
         all11},
        {EventKind::FinalsGroups4, 11, "Mannschaftsschiessen_FINALE_4_Gruppen", kHeader11, "Mannschaft_", groups,
         all11},
        {EventKind::FinalsPairs, 11, "Mannschaftsschiessen_FINALE", pairs12, "Mannschaft_",
         {"Rang", "Startnummer", "Verein", "Land", "Ergebnis_1_Gang", "Ergebnis_2_Gang", "Punkte", "Quotient",
          "Differenz", "Status", "Strafpunkte"},
         all11},
        {EventKind::FinalsPairs, 10, "Mannschaftsschiessen_FINALE", pairs12, "Mannschaft_",
         {"Rang", "Startnummer", "Verein", "Land", "Ergebnis_1_Gang", "Punkte", "Quotient", "Differenz", "Status",
          "Strafpunkte"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {EventKind::Target1, 10, "Zielschiessen_1_Gang", kHeader19, "Zielschiessen_1_Gang_",
         {"Rang", "Startnummer", "Name", "Bahn_1", "Bahn_2", "Bahn_3", "Bahn_4", "Summe", "Status"},
         {0, 1, 2, 4, 5, 6, 7, 8, 9}},
        {EventKind::Target2, 17, "Zielschiessen_2_Gaenge", kHeader19, "Zielschiessen_2_Gaenge_",
         {"Rang", "Startnummer", "Name", "Bahn_1_Gang_1", "Bahn_2_Gang_1", "Bahn_3_Gang_1", "Bahn_4_Gang_1",
          "Summe_1_Gang", "Bahn_1_Gang_2", "Bahn_2_Gang_2", "Bahn_3_Gang_2", "Bahn_4_Gang_2", "Summe_2_Gang",
          "Gesamtsumme", "Status"},
         {0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " with " + std::to_string(c.columns) + " columns");
        CGleitorViewData v;
        fillHeader(v);
        setMode(v, c.kind);
        v.m_eventFilePath = path("ev.dat");
        fillList(v, c.columns, {namedRow(0, c.columns), namedRow(1, c.columns), namedRow(2, c.columns)});
        v.m_rowCount = 0; // Save counts the rows itself
        ASSERT_TRUE(eventfile::OnFileSave(v));
        EXPECT_EQ(v.m_rowCount, 3);

        const auto file = saved();
        ASSERT_EQ(file.size(), 4u);
        EXPECT_EQ(file[0].name, "Veranstaltungstyp");
        EXPECT_EQ(file[0].keys(), c.header);
        EXPECT_EQ(file[0].entries[0].second, c.type);
        EXPECT_EQ(file[0].entries[2].second, "12.10.2024");
        if (c.header.size() == 19) {
            EXPECT_EQ(file[0].entries[18].second, "nein");
        }
        if (c.kind == EventKind::FinalsPairs) {
            EXPECT_EQ(file[0].entries[11].second, c.columns == 11 ? "2" : "1");
        }
        for (int r = 0; r < 3; ++r) {
            const PlainSection& row = file[r + 1];
            EXPECT_EQ(row.name, c.rowSection + std::to_string(r + 1));
            ASSERT_EQ(row.keys(), c.rowKeys);
            for (size_t k = 0; k < c.rowColumns.size(); ++k)
                EXPECT_EQ(row.entries[k].second, namedRow(r, c.columns)[c.rowColumns[k]]);
        }
    }
}

TEST_F(EventSave, ASaveEnciphersOnlyWhatChangedAndReplacesTheWholeFile)
{
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11), namedRow(1, 11), {"", "", ""}});
    ASSERT_TRUE(eventfile::SaveEvent(view));
    const std::string first = readFile("ev.dat");
    const auto firstPlain = saved();
    // Nothing changed: every text keeps its enciphered form.
    ASSERT_TRUE(eventfile::SaveEvent(view));
    EXPECT_EQ(readFile("ev.dat"), first);
    // One cell changed: its value alone is enciphered afresh.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(text.substr(at, end - at));
        return out;
    };
    view.m_list.SetItemText(1, 4, "7");
    ASSERT_TRUE(eventfile::SaveEvent(view));
    const std::vector<std::string> before = lines(first), after = lines(readFile("ev.dat"));
    ASSERT_EQ(after.size(), before.size());
    std::vector<size_t> differing;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            differing.push_back(i);
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(after[differing[0]].substr(0, after[differing[0]].find('=')),
              before[differing[0]].substr(0, before[differing[0]].find('=')));
    EXPECT_EQ(saved()[2].entries[4].second, "7");
    view.m_list.SetItemText(1, 4, "r1c4");
    // A file the program does not know as it stands (changed behind its
    // back, or never read) lends nothing: every text is enciphered afresh.
    CIniTextFile::ForgetKnownFiles();
    ASSERT_TRUE(eventfile::SaveEvent(view));
    const std::vector<std::string> fresh = lines(readFile("ev.dat"));
    ASSERT_EQ(fresh.size(), before.size());
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_NE(fresh[i], before[i]) << i;
    const auto again = saved();
    ASSERT_EQ(again.size(), firstPlain.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].name, firstPlain[i].name);
        EXPECT_EQ(again[i].entries, firstPlain[i].entries);
    }
    // No plain or empty text anywhere in the file, empty cells included.
    EXPECT_EQ(first.find("Mannschaft"), std::string::npos);
    EXPECT_EQ(first.find("=\r\n"), std::string::npos);
    EXPECT_EQ(again[3].entries[5].second, "");

    // Fewer rows and another mode: nothing of the former file survives.
    setMode(view, EventKind::Target1);
    fillList(view, 10, {namedRow(0, 10)});
    ASSERT_TRUE(eventfile::OnFileSave(view));
    const auto target = saved();
    ASSERT_EQ(target.size(), 2u);
    EXPECT_EQ(target[0].entries[0].second, "Zielschiessen_1_Gang");
    EXPECT_EQ(target[1].name, "Zielschiessen_1_Gang_1");

    // An empty list leaves the header alone.
    fillList(view, 10, {});
    ASSERT_TRUE(eventfile::OnFileSave(view));
    EXPECT_EQ(saved().size(), 1u);
}

// An event never marked saved compares with a fresh one: the header typed
// into it is a change, and typed back it is none.
TEST_F(EventSave, AFreshEventHoldsNoChangesUntilItsHeaderIsTyped)
{
    CGleitorViewData fresh;
    EXPECT_FALSE(eventfile::IsEventModified(fresh));
    fresh.m_Datum = "12.03.2026";
    EXPECT_TRUE(eventfile::IsEventModified(fresh));
    fresh.m_Datum.clear();
    EXPECT_FALSE(eventfile::IsEventModified(fresh));
    fresh.m_Bahnanlage = "Eisbahn";
    eventfile::MarkEventSaved(fresh);
    EXPECT_FALSE(eventfile::IsEventModified(fresh));
    fresh.m_Bahnanlage = CGleitorViewData().m_Bahnanlage;
    EXPECT_TRUE(eventfile::IsEventModified(fresh));
}

TEST_F(EventSave, NoModeWritesNothing)
{
    fillList(view, 11, {namedRow(0, 11)});
    EXPECT_FALSE(eventfile::OnFileSave(view));
    view.m_eventFilePath.clear();
    EXPECT_EQ(eventfile::BuildEventFileName(view), "");
    EXPECT_FALSE(eventfile::OnFileSave(view));
    EXPECT_FALSE(exists("ev.dat"));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EventSave, FailedWriteIsReportedAndKeepsTheOldFile)
{
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    ASSERT_TRUE(eventfile::OnFileSave(view));
    const std::string before = readFile("ev.dat");

    fillList(view, 11, {namedRow(0, 11), namedRow(1, 11)});
    plat::setWriteFaultForTesting(plat::WriteStep::Write);
    EXPECT_FALSE(eventfile::OnFileSave(view));
    plat::setWriteFaultForTesting(plat::WriteStep::None);

    EXPECT_EQ(readFile("ev.dat"), before);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("konnte nicht gespeichert werden"), std::string::npos);
    EXPECT_NE(ui().messages[0].text.find(path("ev.dat")), std::string::npos);
    EXPECT_EQ(ui().messages[0].caption, "Fehler");

    // A file that did not exist is not left behind empty.
    view.m_eventFilePath = path("neu.dat");
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_FALSE(eventfile::OnFileSave(view));
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_FALSE(exists("neu.dat"));

    // A folder that does not exist.
    view.m_eventFilePath = path("fehlt/ev.dat");
    EXPECT_FALSE(eventfile::OnFileSave(view));
    EXPECT_EQ(ui().messages.size(), 3u);
}

TEST_F(EventSave, DefaultNamesFollowModeAndDate)
{
    struct Case {
        EventKind kind;
        std::string date;
        std::string shown; // in the confirmation
        std::string file;
    };
    const std::vector<Case> cases = {
        {EventKind::Team, "12. 10. 2024", "mannschaft-12. 10. 2024.dat", "mannschaft-12.10.2024.dat"},
        {EventKind::Team, "", "mannschaft.dat", "mannschaft.dat"},
        {EventKind::FinalsPairs, "1.5.2024", "mannschaft_finale-1.5.2024.dat", "mannschaft_finale-1.5.2024.dat"},
        {EventKind::FinalsGroups4, "", "mannschaft_finale.dat", "mannschaft_finale.dat"},
        {EventKind::SpecialSchedule, "3.3.2024", "besSpielplan-3.3.2024.dat", "besSpielplan-3.3.2024.dat"},
        {EventKind::Target1, "", "zielschiessen_1_Gang.dat", "zielschiessen_1_Gang.dat"},
        {EventKind::Target2, "2.2.2024", "zielschiessen_2_Gaenge-2.2.2024.dat", "zielschiessen_2_Gaenge-2.2.2024.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ui().reset();
        CGleitorViewData v;
        setMode(v, c.kind);
        v.m_Datum = c.date;
        fillList(v, 11, {namedRow(0, 11)});
        ASSERT_TRUE(eventfile::OnFileSave(v));
        ASSERT_EQ(ui().messages.size(), 1u);
        const auto& box = ui().messages[0];
        EXPECT_EQ(box.text, "Die Veranstaltung wird gespeichert als " + c.shown
                                + " (mit \x84" "Abbrechen\x93 w\xE4hlen Sie selbst einen Namen).");
        EXPECT_EQ(box.caption, "Information");
        EXPECT_EQ(box.flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
        // The file lies in the program folder; the name is not kept.
        EXPECT_TRUE(exists(c.file));
        EXPECT_EQ(v.m_eventFilePath, "");
        std::filesystem::remove(plat::fsPath(path(c.file)));
    }
}

TEST_F(EventSave, DefaultNameIsResolvedAgainstTheProgramFolderOnly)
{
    // Whatever the current directory, the default name lands in the program folder.
    const auto cwd = std::filesystem::current_path();
    const std::string elsewhere = path("anderswo");
    plat::createFolders(elsewhere);
    std::filesystem::current_path(plat::fsPath(elsewhere));
    view.m_eventFilePath.clear();
    view.m_Datum.clear();
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    eventfile::OnDatenSaveMannschaft(view);
    const bool saved = eventfile::OnFileSave(view);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(exists("mannschaft.dat"));
    EXPECT_FALSE(exists("anderswo/mannschaft.dat"));
}

TEST_F(EventSave, DateThatIsNoFileNameIsRefused)
{
    view.m_eventFilePath.clear();
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    const auto listFolder = [this] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(plat::fsPath(folder())))
            names.push_back(e.path().string());
        return names;
    };
    const auto before = listFolder();
    for (const char* date : {"12/10/2024", "1\\2", "a\tb"}) {
        SCOPED_TRACE(date);
        ui().reset();
        view.m_Datum = date;
        EXPECT_EQ(eventfile::BuildEventFileName(view), "");
        EXPECT_FALSE(eventfile::OnFileSave(view));
        // Refused with a message, no confirmation.
        ASSERT_EQ(ui().messages.size(), 2u);
        EXPECT_NE(ui().messages[0].text.find("kein g\xFCltiger Datei- oder Ordnername"), std::string::npos);
    }
    EXPECT_EQ(listFolder(), before);
}

TEST_F(EventSave, CancelledConfirmationRunsSaveAs)
{
    view.m_eventFilePath.clear();
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});

    // Cancel, then cancel Save As too: nothing written.
    ui().answers = {plat::IDCANCEL};
    EXPECT_FALSE(eventfile::OnFileSave(view));
    EXPECT_EQ(ui().fileRequests.size(), 1u);
    EXPECT_FALSE(exists("mannschaft-12.10.2024.dat"));

    // Cancel, then a name: the event is written there and keeps that file.
    ui().reset();
    ui().answers = {plat::IDCANCEL};
    ui().fileAnswers = {path("eigen")};
    EXPECT_TRUE(eventfile::OnFileSave(view));
    EXPECT_EQ(view.m_eventFilePath, path("eigen.dat"));
    EXPECT_EQ(decipherFile(path("eigen.dat")).size(), 2u);
    // The next save asks nothing.
    ui().reset();
    EXPECT_TRUE(eventfile::OnFileSave(view));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EventSave, AnotherEventsFileUnderTheDefaultNameIsReplacedOnlyWhenTheBoxSaidSo)
{
    const std::string name = "mannschaft-14.02.2026.dat";
    const std::string plain = "Die Veranstaltung wird gespeichert als mannschaft-14.02.2026.dat"
                              " (mit \x84" "Abbrechen\x93 w\xE4hlen Sie selbst einen Namen).";
    auto event = [](int teams) {
        auto v = std::make_unique<CGleitorViewData>();
        setMode(*v, EventKind::Team);
        v->m_Datum = "14.02.2026";
        Cells rows;
        for (int r = 0; r < teams; ++r)
            rows.push_back(namedRow(r, 11));
        fillList(*v, 11, rows);
        return v;
    };

    // Group A, 8 teams: no file of that name yet, the plain box.
    auto groupA = event(8);
    ASSERT_TRUE(eventfile::OnFileSave(*groupA));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, plain);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
    const std::string groupAFile = readFile(name);
    groupA.reset(); // closed: another event of the same kind and date may come

    // A new event of the same mode and date: the box names the file it
    // would replace, and Cancel (Save As) is its default button.
    auto other = event(1);
    const std::string replacing = plain + "\n\nEine Datei dieses Namens gibt es schon. Sie wird durch diese "
                                          "Veranstaltung ersetzt:\n" + path(name);
    ui().reset();
    ui().answers = {plat::IDCANCEL};
    EXPECT_FALSE(eventfile::OnFileSave(*other));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, replacing);
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2);
    EXPECT_EQ(ui().fileRequests.size(), 1u);
    EXPECT_EQ(readFile(name), groupAFile);

    // Cancel and a name of its own: group A's file stays as it was.
    ui().reset();
    ui().answers = {plat::IDCANCEL};
    ui().fileAnswers = {path("gruppe-b")};
    EXPECT_TRUE(eventfile::OnFileSave(*other));
    EXPECT_EQ(readFile(name), groupAFile);
    EXPECT_EQ(decipherFile(path("gruppe-b.dat")).size(), 2u);
    other.reset();

    // OK after that box replaces it: the user was told.
    auto third = event(1);
    ui().reset();
    EXPECT_TRUE(eventfile::OnFileSave(*third));
    EXPECT_EQ(ui().messages[0].text, replacing);
    EXPECT_EQ(decipherFile(path(name)).size(), 2u);
}

TEST_F(EventSave, SaveAsNamesTheFileAsTyped)
{
    struct Case {
        std::string typed;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"Ev", "Ev.dat"},
        {"Ev.DAT", "Ev.DAT.dat"}, // the search for ".dat" heeds letter case
        {"Ev.dat", "Ev.dat"},
        {"Ev.dat.alt", "Ev.dat.alt"},
    };
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11), namedRow(1, 11)});
    view.m_list.DeleteItem(0); // the count follows the list
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        view.m_openByPath = true;
        ui().fileAnswers = {path(c.typed)};
        EXPECT_TRUE(eventfile::SaveEventAs(view));
        EXPECT_EQ(view.m_eventFilePath, path(c.written));
        EXPECT_FALSE(view.m_openByPath);
        EXPECT_EQ(view.m_rowCount, 1);
        const auto file = decipherFile(path(c.written));
        ASSERT_EQ(file.size(), 2u);
        EXPECT_EQ(file[1].name, "Mannschaft_1");
        EXPECT_EQ(file[1].entries[0].second, "r1c0");
    }
    const auto& request = ui().fileRequests.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, "DAT Files (*.dat)|*.dat||");
    EXPECT_TRUE(ui().messages.empty());

    // Cancel changes nothing.
    EXPECT_FALSE(eventfile::SaveEventAs(view));
    EXPECT_EQ(view.m_eventFilePath, path("Ev.dat.alt"));

    // Without a mode nothing is written, yet the file becomes the event's.
    CGleitorViewData none;
    ui().fileAnswers = {path("ohne")};
    EXPECT_FALSE(eventfile::SaveEventAs(none));
    EXPECT_EQ(none.m_eventFilePath, path("ohne.dat"));
    EXPECT_FALSE(exists("ohne.dat"));
}

TEST_F(EventSave, SaveAsAsksBeforeReplacingTheFileItsDatNameLeadsTo)
{
    // The dialog asked about the name as typed; ".dat" appended names another file.
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    writeFile("Turnier.dat", "anderes Turnier");

    ui().fileAnswers = {path("Turnier")};
    ui().answers = {plat::IDNO};
    EXPECT_FALSE(eventfile::SaveEventAs(view));
    EXPECT_EQ(readFile("Turnier.dat"), "anderes Turnier");
    EXPECT_EQ(view.m_eventFilePath, path("ev.dat"));
    ASSERT_EQ(ui().messages.size(), 1u);
    const auto& question = ui().messages[0];
    EXPECT_NE(question.text.find(path("Turnier.dat")), std::string::npos);
    EXPECT_NE(question.text.find("ersetzt"), std::string::npos);
    EXPECT_EQ(question.caption, "Frage");
    EXPECT_EQ(question.flags & 0xF, plat::MB_YESNO);

    ui().reset();
    ui().fileAnswers = {path("Turnier")};
    ui().answers = {plat::IDYES};
    EXPECT_TRUE(eventfile::SaveEventAs(view));
    EXPECT_EQ(view.m_eventFilePath, path("Turnier.dat"));
    EXPECT_EQ(decipherFile(path("Turnier.dat")).size(), 2u);

    // A name chosen with ".dat" was the dialog's own question; a new file needs none.
    ui().reset();
    ui().fileAnswers = {path("Turnier.dat"), path("Neu")};
    EXPECT_TRUE(eventfile::SaveEventAs(view));
    EXPECT_TRUE(eventfile::SaveEventAs(view));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EventSave, SaveAsThatFailsKeepsTheEventsFile)
{
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    view.m_openByPath = true;

    ui().fileAnswers = {path("fehlt/neu.dat")};
    EXPECT_FALSE(eventfile::SaveEventAs(view));
    plat::createFolders(path("da"));
    ui().fileAnswers = {path("da/neu.dat")};
    plat::setWriteFaultForTesting(plat::WriteStep::Flush);
    EXPECT_FALSE(eventfile::SaveEventAs(view));
    plat::setWriteFaultForTesting(plat::WriteStep::None);

    EXPECT_EQ(view.m_eventFilePath, path("ev.dat"));
    EXPECT_TRUE(view.m_openByPath);
    EXPECT_FALSE(exists("da/neu.dat"));
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_NE(ui().messages[1].text.find(path("da/neu.dat")), std::string::npos);
}

namespace {

// Everything below a folder of the program folder: relative path -> content
// ("<folder>" for folders, "-> target" for links).
std::map<std::string, std::string> tree(const std::string& root)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    std::error_code ec;
    const fs::path base = plat::fsPath(root);
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = plat::fromFsPath(it->path().lexically_relative(base));
        if (it->is_symlink(ec))
            out[rel] = "-> " + fs::read_symlink(it->path(), ec).string();
        else if (it->is_directory(ec))
            out[rel] = "<folder>";
        else
            out[rel] = plat::readFile(plat::fromFsPath(it->path())).value_or("?");
    }
    return out;
}

class SaveAsFolders : public EventSave {
protected:
    void SetUp() override
    {
        EventSave::SetUp();
        setMode(view, EventKind::Team);
        fillList(view, 11, {namedRow(0, 11)});
        view.m_Veranstaltungsart = "Meisterschaft";
        view.m_Datum = "1.2.2024";
        view.m_eventFilePath = path("alt/ev.dat");
        for (int heat = 1; heat <= 4; ++heat)
            writeFile(kHeats + "/Durchgang_Meisterschaft_" + std::to_string(heat) + "_1.dat", "heat " + std::to_string(heat));
        writeFile(kHeats + "/Durchgang_Runde.dat", "round");
        writeFile("alt/Spieler_Meisterschaft_1.2.2024/ESV_1.dat", "players");
        // The save dialog offers folders that are there.
        plat::createFolders(path("neu"));
    }

    bool saveAs(const std::string& rel, std::deque<int> answers = {})
    {
        ui().fileAnswers = {path(rel)};
        ui().answers = std::move(answers);
        return eventfile::SaveEventAs(view);
    }

    const std::string kHeats = "alt/Durchg\xE4nge_Meisterschaft_1.2.2024";
    const std::string kHeatName = "Durchg\xE4nge_Meisterschaft_1.2.2024";
    const std::string kPlayerName = "Spieler_Meisterschaft_1.2.2024";
};

} // namespace

TEST_F(SaveAsFolders, AChangeLeftAtTheNewPlaceThatCannotBePutBackStopsTheSaveAndSaysWhy)
{
    // A note at the new place names a copy of its event file that is gone:
    // that file cannot be put back. The Save As there stops, says which file
    // and that the note stays, and writes nothing.
    writeFile("neu/ev.dat", "what stands there");
    writeFile("neu/ev.dat.Aenderung",
              "[Aenderung]\r\nBefehl=Speichern_unter\r\nZeilen=0\r\nDateien=1\r\nDatei1=ev.dat\r\n"
              "Kopie1=ev.dat.Aenderung.1\r\n");
    const auto before = tree(path("neu"));
    EXPECT_FALSE(saveAs("neu/ev.dat"));
    EXPECT_EQ(tree(path("neu")), before);
    EXPECT_EQ(view.m_eventFilePath, path("alt/ev.dat"));
    CIniTextFile words(4);
    ASSERT_TRUE(words.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false));
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string& told = ui().messages.front().text;
    EXPECT_EQ(told.rfind(words.GetValue("Aenderung", "Speichern_unter", "") + "\n"
                             + words.GetValue("Aenderung", "Speichern_unter_nicht_zurueckgesetzt", "") + "\n"
                             + path("neu/ev.dat.Aenderung.1") + "\n",
                         0),
              0u)
        << told;
}

TEST_F(SaveAsFolders, TheEventsFoldersComeAlongAndTheFormerOnesStay)
{
    ASSERT_TRUE(saveAs("neu/ev.dat"));
    EXPECT_EQ(view.m_eventFilePath, path("neu/ev.dat"));
    EXPECT_EQ(tree(path("neu/" + kHeatName)), tree(path(kHeats)));
    EXPECT_EQ(readFile("neu/" + kPlayerName + "/ESV_1.dat"), "players");
    EXPECT_EQ(readFile(kHeats + "/Durchgang_Runde.dat"), "round");
    EXPECT_TRUE(ui().messages.empty());

    // In the same folder nothing is copied or asked.
    ui().reset();
    ASSERT_TRUE(saveAs("neu/anders.dat"));
    EXPECT_TRUE(ui().messages.empty());

    // An event without a file keeps its folders in the program folder.
    writeFile(kPlayerName + "/ESV_2.dat", "p2");
    view.m_eventFilePath.clear();
    ui().reset();
    plat::createFolders(path("neu3"));
    ASSERT_TRUE(saveAs("neu3/ev"));
    EXPECT_EQ(readFile("neu3/" + kPlayerName + "/ESV_2.dat"), "p2");
}

TEST_F(SaveAsFolders, AFolderAtTheNewPlaceIsReplacedOnlyWithConsent)
{
    writeFile("neu/" + kPlayerName + "/ESV_1.dat", "other players");
    writeFile("neu/" + kPlayerName + "/stale.dat", "stale");
    // The user's own folders beside it, named like the staging folders of
    // before, are none of Save As's business.
    writeFile("neu/" + kPlayerName + ".kopie/mine.txt", "mine");
    writeFile("neu/" + kPlayerName + ".alt/mine.txt", "mine too");
    const auto before = tree(path("neu"));

    // No: the event would find another event's folder beside it, so nothing is saved.
    EXPECT_FALSE(saveAs("neu/ev.dat", {plat::IDNO}));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].flags & 0xF, plat::MB_YESNO);
    EXPECT_NE(ui().messages[0].text.find(path("neu/" + kPlayerName)), std::string::npos);
    EXPECT_EQ(view.m_eventFilePath, path("alt/ev.dat"));
    EXPECT_EQ(tree(path("neu")), before);

    // Yes replaces that folder whole, and only that one.
    ui().reset();
    ASSERT_TRUE(saveAs("neu/ev.dat", {plat::IDYES}));
    EXPECT_EQ(readFile("neu/" + kPlayerName + "/ESV_1.dat"), "players");
    EXPECT_FALSE(exists("neu/" + kPlayerName + "/stale.dat"));
    EXPECT_EQ(readFile("neu/" + kPlayerName + ".kopie/mine.txt"), "mine");
    EXPECT_EQ(readFile("neu/" + kPlayerName + ".alt/mine.txt"), "mine too");
    // Nothing of the staging is left.
    for (const auto& [rel, content] : tree(path("neu")))
        EXPECT_EQ(rel.find(".velmora"), std::string::npos) << rel;
}

TEST_F(SaveAsFolders, ACopyThatFailsLeavesTheEventWhereItWas)
{
    // The user's folder named like the former staging folder survives too.
    writeFile("neu/" + kHeatName + ".kopie/mine.txt", "mine");
    const auto before = tree(path("neu"));

    // The disk fills after the first heat file.
    plat::setCopyFaultForTesting(2);
    EXPECT_FALSE(saveAs("neu/ev.dat"));
    plat::setCopyFaultForTesting(0);
    EXPECT_EQ(view.m_eventFilePath, path("alt/ev.dat"));
    EXPECT_EQ(tree(path("neu")), before);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("Der Ordner der Veranstaltung konnte nicht dorthin kopiert werden"),
              std::string::npos);
    EXPECT_NE(ui().messages[0].text.find(path("neu/" + kHeatName)), std::string::npos);
    EXPECT_NE(ui().messages[0].text.find("bleibt an ihrem bisherigen Ort"), std::string::npos);

    // The folders are copied, but the event file cannot be written: they go again.
    ui().reset();
    plat::setWriteFaultForTesting(plat::WriteStep::Flush);
    EXPECT_FALSE(saveAs("neu/ev.dat"));
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(view.m_eventFilePath, path("alt/ev.dat"));
    EXPECT_EQ(tree(path("neu")), before);

    // A folder that was to be replaced is back in its place as well.
    writeFile("neu/" + kPlayerName + "/ESV_1.dat", "other players");
    const auto withPlayers = tree(path("neu"));
    ui().reset();
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_FALSE(saveAs("neu/ev.dat", {plat::IDYES}));
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(tree(path("neu")), withPlayers);
}

TEST_F(SaveAsFolders, AFullDiskLeavesTheEventWhereItWas)
{
    // A real disk that fills: 64 KB, where four heat files of 24 KB do not fit.
    plat::createFolders(path("klein"));
    if (::mount("tmpfs", plat::fsPath(path("klein")).c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{plat::fsPath(path("klein")).string()};

    for (int heat = 1; heat <= 4; ++heat)
        writeFile(kHeats + "/Durchgang_Meisterschaft_" + std::to_string(heat) + "_1.dat", std::string(24 * 1024, 'x'));
    EXPECT_FALSE(saveAs("klein/ev.dat"));
    EXPECT_EQ(view.m_eventFilePath, path("alt/ev.dat"));
    EXPECT_TRUE(tree(path("klein")).empty());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find(plat::systemErrorText(ENOSPC)), std::string::npos) << ui().messages[0].text;
}

TEST_F(SaveAsFolders, LinksAreNeverFollowed)
{
    writeFile("outside/secret.txt", "secret");
    namespace fs = std::filesystem;
    fs::create_directory_symlink(plat::fsPath(path("outside")), plat::fsPath(path(kHeats + "/weg")));
    fs::create_symlink(plat::fsPath("/"), plat::fsPath(path(kHeats + "/wurzel")));

    ASSERT_TRUE(saveAs("neu/ev.dat"));
    EXPECT_EQ(readFile("neu/" + kHeatName + "/Durchgang_Meisterschaft_4_1.dat"), "heat 4");
    EXPECT_FALSE(plat::nameTaken(path("neu/" + kHeatName + "/weg")));
    EXPECT_FALSE(plat::nameTaken(path("neu/" + kHeatName + "/wurzel")));
    // The user learns what was left out.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find(path(kHeats + "/weg")), std::string::npos);
    EXPECT_NE(ui().messages[0].text.find(path(kHeats + "/wurzel")), std::string::npos);
}

TEST_F(SaveAsFolders, CopiedFilesAreOnDiskBeforeTheyTakeTheirNames)
{
    std::vector<std::string> log;
    plat::setDurabilityLogForTesting(&log);
    ASSERT_TRUE(saveAs("neu/ev.dat"));
    plat::setDurabilityLogForTesting(nullptr);

    auto at = [&log](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    auto firstWith = [&log](const std::string& part) {
        return std::find_if(log.begin(), log.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; }) -
               log.begin();
    };
    const auto renamed = at("rename " + path("neu/" + kHeatName));
    ASSERT_LT(renamed, static_cast<long>(log.size()));
    const auto copied = firstWith("Durchgang_Meisterschaft_4_1.dat");
    EXPECT_LT(copied, renamed);
    EXPECT_EQ(log[static_cast<size_t>(copied)].rfind("flush ", 0), 0u);
    // The folder that holds the new names is synced after them.
    const auto synced = std::find(log.begin() + renamed, log.end(), "sync " + path("neu"));
    EXPECT_NE(synced, log.end());
}

namespace {

using Tree = std::map<std::string, std::string>;

// The tree without the lock files, whose text names the process holding
// them, and with the event file's content marked only: each save enciphers
// anew.
Tree settled(Tree t)
{
    std::erase_if(t, [](const auto& entry) { return entry.first.ends_with(".lock"); });
    if (const auto file = t.find("ev.dat"); file != t.end() && !file->second.empty())
        file->second = "<event>";
    return t;
}

// Lays `t` (as tree() gives it) at `root` in place of what is there.
void lay(const std::string& root, const Tree& t)
{
    namespace fs = std::filesystem;
    fs::remove_all(plat::fsPath(root));
    plat::createFolders(root);
    for (const auto& [rel, content] : t) {
        const std::string at = plat::joinPath(root, rel);
        if (content == "<folder>")
            plat::createFolders(at);
        else
            std::ofstream(plat::fsPath(at), std::ios::binary) << content;
    }
}

} // namespace

TEST_F(SaveAsFolders, AStopAtAnyStepLeavesTheFormerEventOrTheNewOneAndNothingHidden)
{
    // The disk as a program stopped right after each step of Save As into a
    // new folder leaves it: the former event stands as before; the new place
    // holds no event file or the whole one, and the next Open or Save As
    // there leaves nothing hidden. Stopped before its note went, the next
    // Open or Save As there puts the new place back as it was: empty.
    ASSERT_TRUE(eventfile::OnFileSave(view));
    const Tree formerBefore = settled(tree(path("alt")));
    const std::string formerFile = readFile("alt/ev.dat");
    const Cells rows = listCells(view);

    struct Stop {
        std::string step;
        Tree former, chosen;
    };
    std::vector<Stop> stops;
    std::mutex taking;
    plat::setDurableStepWatchForTesting([&](std::string_view step, std::string_view at) {
        const std::lock_guard lock(taking);
        stops.push_back({std::string(step) + " " + std::string(at), tree(path("alt")), tree(path("neu"))});
    });
    const bool saved = saveAs("neu/ev.dat");
    plat::setDurableStepWatchForTesting({});
    ASSERT_TRUE(saved);
    view.m_eventLock.ReleaseAll();
    const std::string whole = readFile("neu/ev.dat");
    const Tree after = settled(tree(path("neu")));
    ASSERT_FALSE(whole.empty());
    // As after the command: the folders, and the event file with the rows.
    auto standsAsAfter = [&] {
        EXPECT_EQ(settled(tree(path("neu"))), after);
        CGleitorViewData there;
        ASSERT_TRUE(eventfile::OpenEventFile(there, path("neu/ev.dat")));
        EXPECT_EQ(listCells(there), rows);
    };

    auto hidden = [this] {
        std::vector<std::string> names;
        for (const auto& [rel, content] : tree(path("neu")))
            if (rel.starts_with("."))
                names.push_back(rel);
        return names;
    };
    int staged = 0, foldersOnly = 0, placed = 0, putBack = 0;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.step);
        lay(path("alt"), stop.former);
        lay(path("neu"), stop.chosen);
        EXPECT_EQ(settled(tree(path("alt"))), formerBefore);
        const auto file = stop.chosen.find("ev.dat");
        const bool stagedThen = std::any_of(stop.chosen.begin(), stop.chosen.end(),
                                            [](const auto& e) { return e.first.starts_with(".velmora-"); });
        const bool noted = stop.chosen.count("ev.dat.Aenderung") > 0;
        if (file != stop.chosen.end()) {
            // Only ever the whole file: an empty one says "no event" at Open.
            EXPECT_EQ(file->second, whole);
            ++placed;
            ui().reset();
            if (!noted) {
                standsAsAfter();
                continue;
            }
            // Its Open puts the place back and says so, once: no event there
            // now, the former one unchanged at its place.
            CGleitorViewData there;
            there.m_languageName = "deutsch";
            EXPECT_FALSE(eventfile::OpenEventFile(there, path("neu/ev.dat")));
            there.m_eventLock.ReleaseAll();
            EXPECT_TRUE(settled(tree(path("neu"))).empty());
            CIniTextFile words(4);
            ASSERT_TRUE(words.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false));
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages.front().text, words.GetValue("Aenderung", "Speichern_unter", "") + "\n"
                                                      + path("neu/ev.dat") + "\n"
                                                      + words.GetValue("Aenderung", "Speichern_unter_zurueckgesetzt", ""));
            ++putBack;
            lay(path("neu"), stop.chosen);
        } else {
            ++(stagedThen ? staged : foldersOnly);
        }

        // The former event opens as before; an Open of another event there
        // takes away what the stopped copy left.
        ui().reset();
        CGleitorViewData former;
        ASSERT_TRUE(eventfile::OpenEventFile(former, path("alt/ev.dat")));
        EXPECT_EQ(listCells(former), rows);
        {
            writeFile("neu/anderes.dat", formerFile);
            CGleitorViewData other;
            ASSERT_TRUE(eventfile::OpenEventFile(other, path("neu/anderes.dat")));
            EXPECT_EQ(hidden(), std::vector<std::string>());
            other.m_eventLock.ReleaseAll();
            std::filesystem::remove(plat::fsPath(path("neu/anderes.dat")));
        }
        // Saved there again, it stands as after a Save As that was not stopped.
        lay(path("neu"), stop.chosen);
        ui().reset();
        ui().fileAnswers = {path("neu/ev.dat")};
        ASSERT_TRUE(eventfile::SaveEventAs(former));
        former.m_eventLock.ReleaseAll();
        standsAsAfter();
        EXPECT_EQ(settled(tree(path("alt"))), formerBefore);
    }
    // Stops while the folders were copied, once they were in place, and
    // once the event file was.
    EXPECT_GT(staged, 0);
    EXPECT_GT(foldersOnly, 0);
    EXPECT_GT(placed, 0);
    EXPECT_GT(putBack, 0);
}

TEST_F(EventSave, SaveAsRefusesFoldersFromAnUnsafeKindOrDate)
{
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    view.m_Veranstaltungsart = "..";
    view.m_Datum = "/../x";
    view.m_eventFilePath = path("alt/ev.dat");
    // The folder names would climb out: "Spieler_.._/../x" is "x" beside the event.
    plat::createFolders(path("alt/Spieler_.._"));
    writeFile("alt/x/a.dat", "p");
    plat::createFolders(path("neu/Spieler_.._"));

    ui().fileAnswers = {path("neu/ev.dat")};
    ASSERT_TRUE(eventfile::SaveEventAs(view)); // the event file itself is written
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("kein g\xFCltiger Datei- oder Ordnername"), std::string::npos);
    EXPECT_FALSE(exists("neu/x"));
}

TEST_F(EventSave, DataSaveCommandsReportWhyTheyRefuse)
{
    fillList(view, 11, {namedRow(0, 11)});

    // Wrong mode: finals without the group flags.
    setMode(view, EventKind::FinalsPairs);
    eventfile::OnDatenSaveMannschaft(view);
    eventfile::SaveTarget1EventReport(view);
    eventfile::SaveTarget2EventReport(view);
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_EQ(ui().messages[0].text,
              "Diese Daten lassen sich nur in einem Mannschaftsbewerb speichern.\nEs wurde nichts gespeichert.");
    EXPECT_EQ(ui().messages[0].caption, "Fehler");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
    EXPECT_NE(ui().messages[1].text.find("1 Durchgang"), std::string::npos);
    EXPECT_NE(ui().messages[2].text.find("2 Durchg\xE4ngen"), std::string::npos);
    EXPECT_FALSE(exists("ev.dat"));

    // The first row's rank is empty, other rows filled.
    ui().reset();
    setMode(view, EventKind::Team);
    fillList(view, 11, {{"", "1"}, namedRow(1, 11)});
    eventfile::OnDatenSaveMannschaft(view);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Es sind noch keine Mannschaften eingetragen.\nEs wurde nichts gespeichert.");
    EXPECT_EQ(ui().messages[0].caption, "Information");
    EXPECT_FALSE(exists("ev.dat"));
}

TEST_F(EventSave, DataSaveCommandsWriteTheirLayouts)
{
    // Team command: a group-A team event, every save after a numbered copy.
    view.m_groupA = true;
    setMode(view, EventKind::SpecialSchedule);
    fillList(view, 11, {namedRow(0, 11), namedRow(1, 11)});
    view.m_rowCount = 7; // not asked
    eventfile::OnDatenSaveMannschaft(view);
    auto file = saved();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].keys(), kHeader19);
    EXPECT_EQ(file[0].entries[0].second, "besgerade0Pausen_8-7-4-0");
    EXPECT_EQ(file[2].entries[10].second, "r1c10");
    EXPECT_FALSE(exists("ev.dat.001"));
    const std::string first = readFile("ev.dat");
    eventfile::OnDatenSaveMannschaft(view);
    EXPECT_EQ(readFile("ev.dat.001"), first);
    EXPECT_EQ(view.m_rowCount, 7);
    EXPECT_TRUE(ui().messages.empty());

    // Target commands: an 11-key header and no copy; the 2-heat rows hold 14
    // keys, cells 3, 9 and the status left out.
    setMode(view, EventKind::Target2);
    fillList(view, 17, {namedRow(0, 17)});
    eventfile::SaveTarget2EventReport(view);
    file = saved();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].keys(), kHeader11);
    EXPECT_EQ(file[0].entries[0].second, "Zielschiessen_2_Gaenge");
    EXPECT_EQ(file[1].keys(),
              (std::vector<std::string>{"Rang", "Startnummer", "Name", "Bahn_1_Gang_1", "Bahn_2_Gang_1",
                                        "Bahn_3_Gang_1", "Bahn_4_Gang_1", "Summe_1_Gang", "Bahn_1_Gang_2",
                                        "Bahn_2_Gang_2", "Bahn_3_Gang_2", "Bahn_4_Gang_2", "Summe_2_Gang",
                                        "Gesamtsumme"}));
    EXPECT_EQ(file[1].entries.back(), (std::pair<std::string, std::string>{"Gesamtsumme", "r0c15"}));
    // Save keeps writing the status of the same event.
    eventfile::OnFileSave(view);
    EXPECT_EQ(saved()[1].entries.back(), (std::pair<std::string, std::string>{"Status", "r0c16"}));

    setMode(view, EventKind::Target1);
    fillList(view, 10, {namedRow(0, 10)});
    eventfile::SaveTarget1EventReport(view);
    file = saved();
    EXPECT_EQ(file[0].keys(), kHeader11);
    EXPECT_EQ(file[1].name, "Zielschiessen_1_Gang_1");
    EXPECT_EQ(file[1].entries.size(), 9u);
    EXPECT_FALSE(exists("ev.dat.003"));
}

TEST_F(EventSave, AnEventFileThatIsALinkIsSavedThroughItAndItsCopyHoldsTheContent)
{
    // The event file lies elsewhere and is named here by a link: the file
    // it names gets the save, the link stays, the numbered copy beside the
    // link is a file of its own with the content saved before.
    namespace fs = std::filesystem;
    ASSERT_TRUE(plat::createFolders(path("aussen")));
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    view.m_eventFilePath = path("aussen/ev.dat");
    ASSERT_TRUE(eventfile::OnFileSave(view));
    const std::string first = readFile("aussen/ev.dat");
    fs::create_symlink("aussen/ev.dat", plat::fsPath(path("ev.dat")));
    view.m_eventFilePath = path("ev.dat");

    view.m_list.SetItemText(0, 4, "7");
    eventfile::OnDatenSaveMannschaft(view);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(fs::is_symlink(plat::fsPath(path("ev.dat"))));
    EXPECT_EQ(decipherFile(path("aussen/ev.dat"))[1].entries[4].second, "7");
    EXPECT_FALSE(fs::is_symlink(plat::fsPath(path("ev.dat.001"))));
    EXPECT_EQ(readFile("ev.dat.001"), first);

    view.m_list.SetItemText(0, 4, "8");
    ASSERT_TRUE(eventfile::OnFileSave(view));
    EXPECT_TRUE(fs::is_symlink(plat::fsPath(path("ev.dat"))));
    EXPECT_EQ(decipherFile(path("ev.dat"))[1].entries[4].second, "8");
    EXPECT_EQ(readFile("ev.dat.001"), first);
}

TEST_F(EventSave, AFailedSaveThroughALinkToNoFileLeavesTheLinkAndMakesNothing)
{
    // The link names a file not there yet, beside it or in a folder that is
    // missing: a save that fails at any step of the write leaves the link
    // as it was, no empty file where it points and no temporary file, and
    // names the path and the reason.
    namespace fs = std::filesystem;
    ASSERT_TRUE(plat::createFolders(path("aussen")));
    ASSERT_TRUE(plat::createFolders(path("hier")));
    const std::string link = path("hier/ev.dat");
    view.m_eventFilePath = link;
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    // Beside the link: the link, and the lock of the event's folders; beside
    // the file it names: the lock of the event's file. The view holds them.
    const auto locks = eventfile::eventLockPaths(link, view.m_Veranstaltungsart, view.m_Datum);
    ASSERT_EQ(locks.size(), 2u);
    std::vector<std::string> beside = {"ev.dat", plat::fileNameOf(locks[1])};
    std::sort(beside.begin(), beside.end());
    const std::vector<std::string> besideTarget = {"ev.dat.lock"};
    // The system's reason, in the desktop's language.
    struct Case {
        const char* target;
        plat::WriteStep fault;
        int reason;
    };
    const std::vector<Case> cases = {
        {"../aussen/ev.dat", plat::WriteStep::CreateTemp, EIO}, {"../aussen/ev.dat", plat::WriteStep::Write, EIO},
        {"../aussen/ev.dat", plat::WriteStep::Flush, EIO},      {"../aussen/ev.dat", plat::WriteStep::Rename, EIO},
        {"../fehlt/ev.dat", plat::WriteStep::None, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + std::string(" ") + std::to_string(static_cast<int>(c.fault)));
        fs::remove(plat::fsPath(link));
        fs::create_symlink(c.target, plat::fsPath(link));
        ui().reset();
        plat::setWriteFaultForTesting(c.fault);
        EXPECT_FALSE(eventfile::OnFileSave(view));
        plat::setWriteFaultForTesting(plat::WriteStep::None);

        ASSERT_TRUE(fs::is_symlink(plat::fsPath(link)));
        EXPECT_EQ(fs::read_symlink(plat::fsPath(link)).string(), c.target);
        EXPECT_EQ(testsupport::namesInFolder(path("aussen")), besideTarget);
        EXPECT_EQ(testsupport::namesInFolder(path("hier")), beside);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_NE(ui().messages[0].text.find(link + "\n"), std::string::npos) << ui().messages[0].text;
        EXPECT_NE(ui().messages[0].text.find(plat::systemErrorText(c.reason)), std::string::npos)
            << ui().messages[0].text;
    }

    // A link to a file not there yet saves once the write goes through.
    fs::remove(plat::fsPath(link));
    fs::create_symlink("../aussen/ev.dat", plat::fsPath(link));
    ui().reset();
    EXPECT_TRUE(eventfile::OnFileSave(view));
    EXPECT_TRUE(fs::is_symlink(plat::fsPath(link)));
    EXPECT_EQ(fs::read_symlink(plat::fsPath(link)).string(), "../aussen/ev.dat");
    EXPECT_EQ(decipherFile(path("aussen/ev.dat"))[1].entries[0].second, "r0c0");
}

TEST_F(EventSave, AFailedSaveSaysWhyInTheLanguageChosen)
{
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11)});
    ASSERT_TRUE(eventfile::OnFileSave(view));
    const std::string before = readFile("ev.dat");
    fillList(view, 11, {namedRow(0, 11), namedRow(1, 11)});

    const struct {
        plat::WriteStep step;
        const char* key; // of section "Schreibfehler"
    } steps[] = {
        {plat::WriteStep::CreateTemp, "Temporaere_Datei"},
        {plat::WriteStep::Write, "Schreiben"},
        {plat::WriteStep::Flush, "Sichern"},
        {plat::WriteStep::Rename, "Ersetzen"},
    };
    for (const std::string language : {"deutsch", "englisch"}) {
        view.m_languageName = language;
        CIniTextFile words(4);
        ASSERT_TRUE(words.LoadPathReadOnly(path("Sprachen/" + language + ".dll"), false));
        for (const auto& s : steps) {
            SCOPED_TRACE(language + " " + s.key);
            ui().reset();
            plat::setWriteFaultForTesting(s.step);
            EXPECT_FALSE(eventfile::OnFileSave(view));
            plat::setWriteFaultForTesting(plat::WriteStep::None);

            EXPECT_EQ(readFile("ev.dat"), before);
            std::string why = words.GetValue("Schreibfehler", s.key, "");
            why.replace(why.find("%1"), 2, path("ev.dat"));
            ASSERT_EQ(ui().messages.size(), 1u);
            const std::string& text = ui().messages[0].text;
            EXPECT_EQ(text, words.GetValue("Veranstaltungsdatei", "Speichern_fehlgeschlagen", "") + "\n" + path("ev.dat")
                                + "\n" + why + ": " + plat::systemErrorText(EIO) + "\n"
                                + words.GetValue("Veranstaltungsdatei", "Speichern_unveraendert", ""));
            if (language == "deutsch") {
                EXPECT_EQ(testsupport::writerEnglishIn(text), "") << text;
            }
        }
    }
}

TEST_F(EventSave, LaneCardWritersTakeTheRowsFromTheList)
{
    setMode(view, EventKind::Team);
    fillList(view, 11, {namedRow(0, 11), namedRow(1, 11), namedRow(2, 11)});
    view.m_list.DeleteItem(1); // m_rowCount stays 3
    ASSERT_TRUE(eventfile::SaveTeamEventForLaneCard(view));
    auto file = saved();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[2].name, "Mannschaft_2");
    EXPECT_EQ(file[2].entries[0].second, "r2c0");
    EXPECT_EQ(view.m_rowCount, 3); // the view is not changed

    // A row added without counting is written too.
    view.m_rowCount = 1;
    view.m_list.InsertItem(2, "neu");
    ASSERT_TRUE(eventfile::SaveTeamEventForLaneCard(view));
    EXPECT_EQ(saved().size(), 4u);

    // The team writer writes a special schedule with its type, whatever else is set.
    setMode(view, EventKind::SpecialSchedule);
    view.m_modeFinals = true;
    ASSERT_TRUE(eventfile::SaveTeamEventForLaneCard(view));
    file = saved();
    EXPECT_EQ(file[0].entries[0].second, "besgerade0Pausen_8-7-4-0");
    EXPECT_EQ(file[0].entries.size(), 19u);

    // The finals writer takes the result columns from the view's count, not the list's.
    setMode(view, EventKind::FinalsPairs);
    fillList(view, 10, {namedRow(0, 11)});
    view.m_teamColumnCount = 11;
    ASSERT_TRUE(eventfile::SaveFinalsEventForLaneCard(view));
    file = saved();
    EXPECT_EQ(file[0].entries.back(), (std::pair<std::string, std::string>{"Spaltenanzahl", "2"}));
    EXPECT_EQ(file[1].entries.size(), 11u);
    view.m_finals4 = true;
    ASSERT_TRUE(eventfile::SaveFinalsEventForLaneCard(view));
    EXPECT_EQ(saved()[0].entries[0].second, "Mannschaftsschiessen_FINALE_4_Gruppen");
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EventSave, LaneCardWritersSkipAnEmptyFirstCell)
{
    view.m_eventFilePath.clear();
    setMode(view, EventKind::Team);
    for (const Cells& rows : {Cells{}, Cells{{"", "1"}, namedRow(1, 11)}}) {
        fillList(view, 11, rows);
        EXPECT_FALSE(eventfile::SaveTeamEventForLaneCard(view));
        EXPECT_FALSE(eventfile::SaveFinalsEventForLaneCard(view));
    }
    // Not even the name question.
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(ui().fileRequests.empty());
}
