/*
 * Gives the event file tests their common ground: a prepared program folder with a main frame, and
 * views filled with known modes, headers and rows. A test typically fills a view, has it saved or
 * opened by the code under test, and compares the cells or the deciphered sections it gets back.
 */
#include "eventfile_support.h"

#include "core/inifile.h"
#include "core/stringcipher.h"

namespace eftest {


// A file that cannot be loaded is recorded as a failure, but the test runs on with whatever
// sections came back.
std::vector<PlainSection> decipherFile(const std::string& path)
{
    bool loaded = false;
    auto sections = testsupport::decipherFile(path, &loaded);
    EXPECT_TRUE(loaded) << path;
    return sections;
}

void EventFileTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
    SetMainFrameAccess(&frame);
}

// Undoes SetUp in reverse: the frame is withdrawn before the base class takes down its part.
void EventFileTest::TearDown()
{
    SetMainFrameAccess(nullptr);
    ProgramFolderTest::TearDown();
}

// Kinds overlap: a special schedule is also a team event, and groups of three or four are also
// finals. Every flag is assigned, so a view can be reused, but the schedule names are set only for
// a special schedule and otherwise keep their values.
void EventFileTest::setMode(CGleitorViewData& view, eventfile::EventKind kind)
{
    using eventfile::EventKind;
    view.m_languageName = "deutsch";
    view.m_modeTeam = kind == EventKind::Team || kind == EventKind::SpecialSchedule;
    view.m_modeSpecialSchedule = kind == EventKind::SpecialSchedule;
    view.m_modeFinals =
        kind == EventKind::FinalsPairs || kind == EventKind::FinalsGroups3 || kind == EventKind::FinalsGroups4;
    view.m_finals3 = kind == EventKind::FinalsGroups3;
    view.m_finals4 = kind == EventKind::FinalsGroups4;
    view.m_modeTarget1 = kind == EventKind::Target1;
    view.m_modeTarget2 = kind == EventKind::Target2;
    view.m_modeTarget = view.m_modeTarget1 || view.m_modeTarget2;
    if (kind == EventKind::SpecialSchedule) {
        view.m_specialScheduleMode = "besgerade0Pausen_8-7-4-0";
        view.m_specialScheduleName = "8-7-4-0";
    }
}

void EventFileTest::fillList(CGleitorViewData& view, int columns, const Cells& rows)
{
    // Deleting column 0 moves the others down, so the loop ends when none is left.
    while (view.m_list.GetColumnCount() > 0)
        view.m_list.DeleteColumn(0);
    view.m_list.DeleteAllItems();
    for (int c = 0; c < columns; ++c)
        view.m_list.InsertColumn(c, "C" + std::to_string(c));
    for (const auto& row : rows) {
        const int r = view.m_list.InsertItem(view.m_list.GetItemCount(), row.empty() ? "" : row[0]);
        for (size_t c = 1; c < row.size(); ++c)
            view.m_list.SetItemText(r, static_cast<int>(c), row[c]);
    }
    // The view keeps its own row count, which has to agree with the list.
    view.m_rowCount = view.m_list.GetItemCount();
}

// The values include awkward ones on purpose: a ";" inside the venue, bytes above 7F, two blanks
// in a row and an empty field.
void EventFileTest::fillHeader(CGleitorViewData& view)
{
    view.m_Veranstaltungsart = "Vereinsmeisterschaft";
    view.m_Datum = "12.10.2024";
    view.m_BeginnZeit = "09:30";
    view.m_Veranstaltungsort = "M\xFCnchen; Halle 2";
    view.m_VeranstaltungsVerein = "ESV";
    view.m_Bahnanlage = "Asphaltbahn";
    view.m_Wettbewerbsleiter = "";
    view.m_Spielleiter = "Huber";
    view.m_Wettkampfauswertung = "Maier";
    view.m_Startgeld = "20,00  \x80";
    view.m_Aufsteiger_Platz = "1";
    view.m_Aufsteiger_Platz_2 = "2";
    view.m_Aufsteiger_Symbol = "+";
    view.m_Aufsteiger_Eingabe = "ja";
    view.m_Absteiger_Platz = "7";
    view.m_Absteiger_Platz_2 = "8";
    view.m_Absteiger_Symbol = "-";
    view.m_Absteiger_Eingabe = "nein";
}

Cells EventFileTest::listCells(const CGleitorViewData& view)
{
    Cells out;
    for (int r = 0; r < view.m_list.GetItemCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < view.m_list.GetColumnCount(); ++c)
            row.push_back(view.m_list.GetItemText(r, c));
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace eftest
