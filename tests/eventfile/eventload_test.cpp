// Reading event files back: Open with its dispatch on the type, the loaders
// of every kind and the Data menu's load commands.
#include "eventfile_support.h"

#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <filesystem>

using eventfile::EventKind;
using eventfile::Section;
using namespace eftest;

namespace {

// The cell text carries its own place, so a column that is shifted, dropped or swapped shows up in
// a failed comparison. namedRow(1, 3) gives r1c0, r1c1, r1c2.
std::vector<std::string> namedRow(int row, int columns)
{
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c)
        cells.push_back("r" + std::to_string(row) + "c" + std::to_string(c));
    return cells;
}

// The values stand in the order of the header keys that follow Typ. The first ten make up the
// 11-key header together with Typ, and the other eight bring it to 19 keys. A field added or moved
// here must keep that order, because base() and promotion() split the list by position.
struct HeaderFields {
    std::vector<std::string> values;
    explicit HeaderFields(const CGleitorViewData& v)
        : values{v.m_Veranstaltungsart,  v.m_Datum,           v.m_BeginnZeit,        v.m_Veranstaltungsort,
                 v.m_VeranstaltungsVerein, v.m_Bahnanlage,    v.m_Wettbewerbsleiter, v.m_Spielleiter,
                 v.m_Wettkampfauswertung, v.m_Startgeld,      v.m_Aufsteiger_Platz,  v.m_Aufsteiger_Platz_2,
                 v.m_Aufsteiger_Symbol,   v.m_Aufsteiger_Eingabe, v.m_Absteiger_Platz, v.m_Absteiger_Platz_2,
                 v.m_Absteiger_Symbol,    v.m_Absteiger_Eingabe}
    {
    }
    // Ten fields from the event kind to the starting fee. In a header made by header(), values[0]
    // is key 2, so the date in values[1] comes from key 3.
    std::vector<std::string> base() const { return {values.begin(), values.begin() + 10}; }
    std::vector<std::string> promotion() const { return {values.begin() + 10, values.end()}; }
};

// Besides files saved by a view, these tests need files no save would produce, such as headers of
// an odd size or unknown types. The helpers below build those section by section, with the type in
// the first entry of the first section.
class EventLoad : public EventFileTest {
protected:
    // Writes plain sections enciphered, as the writers do: each row (a
    // section of row()) named with its number by the pattern of its type.
    void writeEvent(const std::string& rel, std::vector<Section> sections)
    {
        // A list without sections, or a first section without entries, gives an empty type. Like
        // any type that is not one of the two target types, it falls back to the team row names.
        const std::string type = sections.empty() || sections[0].entries.empty() ? "" : sections[0].entries[0].second;
        const std::string pattern = type == "Zielschiessen_1_Gang"     ? "Zielschiessen_1_Gang_"
                                    : type == "Zielschiessen_2_Gaenge" ? "Zielschiessen_2_Gaenge_"
                                                                       : "Mannschaft_";
        // Section 0 is the header, so the loop starts at 1 and the index doubles as the row
        // number: the first row of a team event becomes Mannschaft_1. Sections with a name other
        // than the placeholder from row() keep it.
        for (size_t i = 1; i < sections.size(); ++i)
            if (sections[i].name == "Mannschaft_x")
                sections[i].name = pattern + std::to_string(i);
        const CStringCipher cipher;
        ASSERT_TRUE(eventfile::writeEventFile(path(rel), cipher, sections, false).ok);
    }
    // The count includes Typ, so the loop starts at 2 and the number in a value tells which key it
    // came from. header(t, 12) ends with h12. Loaded into a view, h3 is the date and h12 the first
    // promotion field.
    static Section header(const std::string& type, int keys)
    {
        Section s{"Veranstaltungstyp", {{"Typ", type}}};
        for (int i = 2; i <= keys; ++i)
            s.entries.emplace_back("K" + std::to_string(i), "h" + std::to_string(i));
        return s;
    }
    // The entries share one key name, so the cells the tests expect can come out right only if a
    // row is read by the position of its values and not by key.
    static Section row(std::vector<std::string> values)
    {
        Section s{"Mannschaft_x", {}};
        for (auto& v : values)
            s.entries.emplace_back("k", std::move(v));
        return s;
    }
    // A row with as many keys as the widest layout: a file ending in it is whole.
    static Section wholeRow(std::vector<std::string> values)
    {
        // 17 is the column count of the two-heat target event. Missing values are filled up with
        // empty strings. The last row of a hand-made file matters most, since a file whose last
        // row has too few keys is taken for one cut short.
        values.resize(17);
        return row(std::move(values));
    }
    // A view showing some other event, to see what a load replaces or keeps.
    static void showOtherEvent(CGleitorViewData& v)
    {
        // The state differs from what the tests load: target mode instead of team mode, four rows,
        // and "alt" in fields a load may leave alone. The path is there to be compared; the tests
        // that use this view do not save it.
        v.m_languageName = "deutsch";
        v.m_modeTarget1 = v.m_modeTarget = true;
        v.m_target1ColumnsShown = true;
        v.m_targetColumnCount = 10;
        fillList(v, 10, {namedRow(0, 10), namedRow(1, 10), namedRow(2, 10), namedRow(3, 10)});
        v.m_Veranstaltungsart = "Alt";
        v.m_Aufsteiger_Platz = "alt";
        v.m_eventFilePath = "/alt/alt.dat";
    }
};

} // namespace

// Saves an event in each listed mode, loads it into a view that shows something else, and compares
// mode, header, cells and column counts. A second load into a fresh view then has to give the same
// list.
TEST_F(EventLoad, EveryModeComesBackAsItWasSaved)
{
    struct Case {
        EventKind kind;
        int columns;
        std::vector<int> unstored; // list columns the file does not hold
        bool promotion;            // header with the promotion keys
        int teamColumns;
        int targetColumns;
        const char* firstCaption;
    };
    // The pairs final appears twice because its column count is not fixed: it can be saved with 11
    // or 10 columns and must come back with the same number. For the target events, columns 3 and
    // 9 are the heat columns that the file leaves out.
    const std::vector<Case> cases = {
        {EventKind::Team, 11, {}, true, 11, 0, "Rang"},
        {EventKind::SpecialSchedule, 11, {}, true, 11, 0, "Rang"},
        {EventKind::FinalsGroups3, 11, {}, false, 11, 0, "Spiel um Platz"},
        {EventKind::FinalsGroups4, 11, {}, false, 11, 0, "Spiel um Platz"},
        {EventKind::FinalsPairs, 11, {}, false, 11, 0, "Spiel um Platz"},
        {EventKind::FinalsPairs, 10, {}, false, 10, 0, "Spiel um Platz"},
        {EventKind::Target1, 10, {3}, true, 0, 10, "Rang"},
        {EventKind::Target2, 17, {3, 9}, true, 0, 17, "Rang"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eventfile::typeText(c.kind, CGleitorViewData()) + " " + std::to_string(c.columns));
        CGleitorViewData saved;
        fillHeader(saved);
        setMode(saved, c.kind);
        saved.m_eventFilePath = path("ev.dat");
        fillList(saved, c.columns, {namedRow(0, c.columns), namedRow(1, c.columns), namedRow(2, c.columns)});
        // The gap lies in the middle of the middle row, so a loader that skipped empty values
        // would move r1c3 and the cells after it one column to the left.
        saved.m_list.SetItemText(1, 2, ""); // an empty cell
        ASSERT_TRUE(eventfile::OnFileSave(saved));
        // The saving view is still needed for the comparisons below and so stays alive. Without
        // the release its hold on ev.dat would make the next open fail.
        saved.m_eventLock.ReleaseAll(); // closed, as by a copy that ended

        CGleitorViewData loaded;
        // This view has four rows against three in the file, so a row left over from the earlier
        // event would show in the list and in the row count.
        showOtherEvent(loaded);
        ASSERT_TRUE(eventfile::OpenEventFile(loaded, path("ev.dat")));

        EXPECT_EQ(eventfile::saveKindOf(loaded), c.kind);
        EXPECT_EQ(HeaderFields(loaded).base(), HeaderFields(saved).base());
        if (c.promotion) {
            EXPECT_EQ(HeaderFields(loaded).promotion(), HeaderFields(saved).promotion());
        } else {
            // The group and pairs finals have no promotion keys in their header, so the load must
            // leave the value that the view had before.
            EXPECT_EQ(loaded.m_Aufsteiger_Platz, "alt");
        }

        Cells expected = listCells(saved);
        // The expected cells are the saved ones with the unstored columns blanked. For the
        // two-heat target event r0c3 and r0c9 become empty, while r0c4 stays as it was.
        for (auto& cells : expected)
            for (int col : c.unstored)
                cells[static_cast<size_t>(col)].clear();
        EXPECT_EQ(listCells(loaded), expected);
        EXPECT_EQ(loaded.m_rowCount, 3);
        EXPECT_EQ(loaded.m_teamColumnCount, c.teamColumns);
        EXPECT_EQ(loaded.m_targetColumnCount, c.targetColumns);
        EXPECT_EQ(loaded.m_specialColumnCount, 0);
        EXPECT_EQ(loaded.m_list.GetColumnCaption(0), c.firstCaption);
        if (c.kind == EventKind::SpecialSchedule) {
            // The file's type text is the full mode name, and the schedule name is the part after
            // its underscore.
            EXPECT_EQ(loaded.m_specialScheduleMode, "besgerade0Pausen_8-7-4-0");
            EXPECT_EQ(loaded.m_specialScheduleName, "8-7-4-0");
        }

        // Loading leaves the file as it was.
        const std::string bytes = readFile("ev.dat");
        // As above, the first view has to let go of the file before another view can open it.
        loaded.m_eventLock.ReleaseAll();
        // This view has shown nothing before. An equal list therefore means that the result does
        // not depend on the event that was shown earlier.
        CGleitorViewData again;
        ASSERT_TRUE(eventfile::OpenEventFile(again, path("ev.dat")));
        EXPECT_EQ(listCells(again), listCells(loaded));
        EXPECT_EQ(readFile("ev.dat"), bytes);
    }
}

// Compares the columns that the loaders set up: width, caption and alignment, taken from the list
// after an open. The events are saved without rows, which also shows that a header alone is enough
// to open a file.
TEST_F(EventLoad, ColumnLayoutsOfTheLoaders)
{
    struct Case {
        EventKind kind;
        int columns;
        std::vector<int> widths;
        std::vector<std::string> captions;
        std::string aligns; // L or C per column
    };
    // The Quotient column has width 0 in the team layouts but keeps its place, so the columns
    // after it keep their indexes. The vectors are compared whole, so a missing or extra column
    // fails as well.
    const std::vector<Case> cases = {
        {EventKind::Team, 11, {50, 80, 250, 80, 80, 80, 100, 0, 100, 100, 80},
         {"Rang", "Startnr.", "Verein", "Land", "Punkte", "Verloren", "Stockpunkte", "Quotient", "Differenz",
          "Status", "Strafpunkte"},
         "LCLCCCCCCCC"},
        {EventKind::Target1, 10, {50, 80, 220, 90, 50, 50, 50, 50, 120, 100},
         {"Rang", "Startnr.", "Name", "1. Durchgang", "Bahn 1", "2", "3", "4", "Summe", "Status"},
         "LCLCCCCCCC"},
        {EventKind::Target2, 17, {50, 80, 220, 80, 40, 40, 40, 40, 60, 80, 40, 40, 40, 40, 60, 120, 100},
         {"Rang", "Startnr.", "Name", "1. Durchgang", "1", "2", "3", "4", "Summe", "2. Durchgang", "1", "2", "3",
          "4", "Summe", "Gesamtsumme", "Status"},
         "LCLCCCCCCCCCCCCCC"},
        {EventKind::FinalsPairs, 11, {100, 80, 250, 80, 80, 80, 100, 0, 100, 100, 80},
         {"Spiel um Platz", "Startnr.", "Verein", "Land", "1. Spiel", "2. Spiel", "Gesamtpunkte", "Quotient",
          "Differenz", "Status", "Strafpunkte"},
         "CCLCCCCCCCC"},
        {EventKind::FinalsGroups3, 11, {100, 80, 250, 80, 80, 80, 100, 0, 100, 100, 80},
         {"Spiel um Platz", "Startnr.", "Verein", "Land", "Punkte", "Verloren", "Stockpunkte", "Quotient",
          "Differenz", "Status", "Strafpunkte"},
         "LCLCCCCCCCC"},
    };
    // The loader of a 1-heat target event takes its lane captions from its
    // own section, where the mode command has fixed ones.
    std::string language = readFile("Sprachen/deutsch.dll");
    // The search for the lane starts at the section's heading, since the same line may stand in
    // other sections. If the heading is not found, the second search starts at npos and fails too,
    // so the one assertion covers both.
    const size_t section = language.find("[Open_INI_1_Gang]");
    const size_t lane = language.find("Spalte4=1\r\n", section);
    ASSERT_NE(lane, std::string::npos);
    // The nine characters are "Spalte4=1"; the line end stays in place. Columns count from 0, so
    // this is the fifth caption, which the one-heat case expects as "Bahn 1". The line end in the
    // search text keeps longer values that begin with 1 from matching.
    language.replace(lane, 9, "Spalte4=Bahn 1");
    writeFile("Sprachen/deutsch.dll", language);

    for (const Case& c : cases) {
        SCOPED_TRACE(eventfile::typeText(c.kind, CGleitorViewData()));
        CGleitorViewData saved;
        setMode(saved, c.kind);
        saved.m_eventFilePath = path("ev.dat");
        fillList(saved, c.columns, {});
        ASSERT_TRUE(eventfile::OnFileSave(saved));
        saved.m_eventLock.ReleaseAll(); // closed, as by a copy that ended
        CGleitorViewData loaded;
        ASSERT_TRUE(eventfile::OpenEventFile(loaded, path("ev.dat")));
        std::vector<int> widths;
        std::vector<std::string> captions;
        std::string aligns;
        for (int i = 0; i < loaded.m_list.GetColumnCount(); ++i) {
            widths.push_back(loaded.m_list.GetColumnWidth(i));
            captions.push_back(loaded.m_list.GetColumnCaption(i));
            // An alignment other than centred is noted as L.
            aligns += loaded.m_list.GetColumn(i).align == plat::Align::Center ? 'C' : 'L';
        }
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(aligns, c.aligns);
    }
}

// A pairs final has nine fixed columns plus as many result columns as the twelfth header key says.
TEST_F(EventLoad, FinalsPairsTakeTheirResultColumnsFromTheHeader)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> extra; // after the 11 header keys
        int columns;
        std::string datum; // read only from a 12-key header
    };
    // A count of 2 gives 9 + 2 = 11 columns and a count of 1 gives 10. Text that is not a number
    // counts as 0, but the header is still read then, because its size is right. With 11 keys the
    // size is wrong and the date stays "alt".
    const std::vector<Case> cases = {
        {{{"Spaltenanzahl", "2"}}, 11, "h3"},
        {{{"Spaltenanzahl", "1"}}, 10, "h3"},
        {{{"Spaltenanzahl", "0"}}, 9, "h3"},
        {{{"Spaltenanzahl", "zwei"}}, 9, "h3"},
        {{}, 9, "alt"}, // 11 keys: neither the count nor the header is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        Section head = header("Mannschaftsschiessen_FINALE", 11);
        for (const auto& e : c.extra)
            head.entries.push_back(e);
        // Twelve values are one more than the widest of these layouts takes. With nine columns the
        // last cell must be r0c8, and r0c9 to r0c11 are dropped.
        writeEvent("f.dat", {head, row(namedRow(0, 12))});
        CGleitorViewData v;
        v.m_Datum = "alt";
        ASSERT_TRUE(eventfile::OpenEventFile(v, path("f.dat")));
        EXPECT_EQ(v.m_list.GetColumnCount(), c.columns);
        EXPECT_EQ(v.m_teamColumnCount, c.columns);
        EXPECT_EQ(v.m_Datum, c.datum);
        // Extra values are dropped, the row keeps its first columns.
        EXPECT_EQ(v.m_list.GetItemText(0, c.columns - 1), "r0c" + std::to_string(c.columns - 1));
    }
}

// Whether the header fields are read depends on the number of header keys for the type. A header
// that does not fit is passed over without a message, and the rows are loaded all the same.
TEST_F(EventLoad, HeaderOfAnotherSizeIsSkippedAndRowsStillRead)
{
    struct Case {
        std::string type;
        int headerKeys;
        bool baseRead;
        bool promotionRead;
    };
    // A team event takes its fields from 19 keys and skips a header of 11. The one-heat target
    // case accepts 11 keys, without promotion fields. The two-heat one reads both groups from 19
    // keys but nothing from 12. The group finals read 11 keys and skip 19.
    const std::vector<Case> cases = {
        {"Mannschaftsschiessen", 11, false, false},
        {"Mannschaftsschiessen", 19, true, true},
        {"besondererSpielplan_8-7-4-0", 11, false, false},
        {"Zielschiessen_1_Gang", 11, true, false},
        {"Zielschiessen_2_Gaenge", 19, true, true},
        {"Zielschiessen_2_Gaenge", 12, false, false},
        {"Mannschaftsschiessen_FINALE_3_Gruppen", 19, false, false},
        {"Mannschaftsschiessen_FINALE_4_Gruppen", 11, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + std::to_string(c.headerKeys));
        // Fewer keys than columns leave cells empty.
        writeEvent("h.dat", {header(c.type, c.headerKeys), row({"a", "b"}), wholeRow({"c"})});
        CGleitorViewData v;
        v.m_Datum = "alt";
        v.m_Aufsteiger_Platz = "alt";
        ASSERT_TRUE(eventfile::OpenEventFile(v, path("h.dat")));
        // h3 and h12 are the values of the third and twelfth header key. "alt" shows that the
        // loader left the field untouched.
        EXPECT_EQ(v.m_Datum, c.baseRead ? "h3" : "alt");
        EXPECT_EQ(v.m_Aufsteiger_Platz, c.promotionRead ? "h12" : "alt");
        ASSERT_EQ(v.m_list.GetItemCount(), 2);
        EXPECT_EQ(v.m_list.GetItemText(0, 0), "a");
        EXPECT_EQ(v.m_list.GetItemText(0, 1), "b");
        // The first row has just two values. Its third cell must be empty and must not be taken
        // from the row that follows.
        EXPECT_EQ(v.m_list.GetItemText(0, 2), "");
        EXPECT_EQ(v.m_list.GetItemText(1, 0), "c");
    }
}

TEST_F(EventLoad, SectionWithoutKeysIsSkipped)
{
    writeEvent("s.dat", {header("Mannschaftsschiessen", 19), row({"1", "eins"}), wholeRow({"2", "zwei"})});
    // A stray section line without keys between the rows (one at the end is
    // what a file cut after a section line looks like).
    std::string text = readFile("s.dat");
    // The search starts at 1 to pass the header's own bracket at position 0, so this text begins
    // with the first row's section.
    std::string rows = text.substr(text.find('[', 1));
    const size_t second = rows.find('[', 1);
    // The file is put together again as header, first row, the stray section line, second row. The
    // right side is worked out in full before it is assigned, so both searches still see the old
    // text.
    text = text.substr(0, text.find('[', 1)) + rows.substr(0, second) + "[LEER]\r\n" + rows.substr(second);
    writeFile("s.dat", text);

    CGleitorViewData v;
    ASSERT_TRUE(eventfile::OpenEventFile(v, path("s.dat")));
    // The stray section must neither add an empty row nor end the reading before the second one.
    ASSERT_EQ(v.m_list.GetItemCount(), 2);
    EXPECT_EQ(v.m_list.GetItemText(0, 1), "eins");
    EXPECT_EQ(v.m_list.GetItemText(1, 1), "zwei");
    EXPECT_EQ(v.m_Datum, "h3");
}

// The type text decides which loader runs. Plain types must match letter for letter, so one letter
// in the wrong case makes the file unknown. Special schedules are recognised by "bes" inside the
// text, which need not stand at its start.
TEST_F(EventLoad, OpenDispatchesOnTheExactType)
{
    struct Case {
        std::string type;
        bool known;
        bool special;
        bool finals3;
        bool finals4;
        std::string scheduleName;
    };
    // The schedule name is what follows the first underscore, with later underscores taken out:
    // "besgerade2Pausen_1_2-3" gives "12-3". A type without an underscore is still a special
    // schedule but leaves the name that was there.
    const std::vector<Case> cases = {
        {"besondererSpielplan_8-7-4-0", true, true, false, false, "8-7-4-0"},
        {"besgerade2Pausen_1_2-3", true, true, false, false, "12-3"},
        {"xbesx", true, true, false, false, "vorher"}, // no "_": the name stays
        {"Mannschaftsschiessen_FINALE_3_Gruppen", true, false, true, false, "vorher"},
        {"Mannschaftsschiessen_FINALE_4_Gruppen", true, false, false, true, "vorher"},
        {"mannschaftsschiessen", false, false, false, false, "vorher"},
        {"Zielschiessen_1_gang", false, false, false, false, "vorher"},
        {"", false, false, false, false, "vorher"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ui().reset();
        writeEvent("t.dat", {header(c.type, 11), wholeRow({"1"})});
        CGleitorViewData v;
        showOtherEvent(v);
        v.m_specialScheduleName = "vorher";
        // Both flags start out set, so a load has to clear the ones that do not belong to its
        // kind. A three-group final must end with m_finals4 false.
        v.m_finals3 = v.m_finals4 = true;
        EXPECT_EQ(eventfile::OpenEventFile(v, path("t.dat")), c.known);
        EXPECT_EQ(v.m_specialScheduleName, c.scheduleName);
        if (c.known) {
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_EQ(v.m_modeSpecialSchedule, c.special);
            EXPECT_EQ(v.m_finals3, c.finals3);
            EXPECT_EQ(v.m_finals4, c.finals4);
            if (c.special) {
                EXPECT_EQ(v.m_specialScheduleMode, c.type);
            }
        } else {
            // A refused type leads to one message and leaves the view alone: the four rows, the
            // target mode and the schedule name stay.
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_NE(ui().messages[0].text.find("keine Veranstaltung"), std::string::npos);
            EXPECT_EQ(v.m_list.GetItemCount(), 4); // the event shown stays
            EXPECT_TRUE(v.m_modeTarget1);
        }
    }
}

// Four ways for an open to fail: a missing file, a folder with a file's name, a file that is not
// enciphered and an empty file. The open goes through the menu command, so the dialog's answer and
// the recent file list are covered too.
TEST_F(EventLoad, OpenThatFailsKeepsTheEventShownAndCreatesNothing)
{
    writeEvent("gut.dat", {header("Mannschaftsschiessen", 19), wholeRow({"1"})});
    plat::createFolders(path("ordner.dat"));
    writeFile("fremd.dat", "[x]\r\nTyp=Mannschaftsschiessen\r\n"); // not enciphered

    for (const char* rel : {"fehlt.dat", "ordner.dat", "fremd.dat", "leer.dat"}) {
        SCOPED_TRACE(rel);
        if (std::string(rel) == "leer.dat")
            writeFile(rel, "");
        ui().reset();
        // The frame belongs to the fixture and outlives the view of one pass, so its list must be
        // emptied before the next case.
        frame.recentFiles.clear();
        CGleitorViewData v;
        showOtherEvent(v);
        const Cells before = listCells(v);
        ui().fileAnswers = {path(rel)};
        eventfile::OnOpenEvent(v);

        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].caption, "Fehler");
        EXPECT_NE(ui().messages[0].text.find(path(rel)), std::string::npos);
        EXPECT_EQ(v.m_eventFilePath, "/alt/alt.dat");
        EXPECT_EQ(listCells(v), before);
        // The columns are checked besides the cells because a loader that sets up its layout
        // before it has checked the file would already have replaced them.
        EXPECT_EQ(v.m_list.GetColumnCount(), 10);
        EXPECT_TRUE(v.m_modeTarget1);
        EXPECT_FALSE(v.m_modeTeam);
        EXPECT_TRUE(frame.recentFiles.empty());
    }
    // Trying to open a file must not create it, and an empty file must not be given any content.
    EXPECT_FALSE(exists("fehlt.dat"));
    EXPECT_EQ(readFile("leer.dat"), "");

    // A read-only file opens: it is only read.
    testsupport::setMode(path("gut.dat"), 0400);
    ui().reset();
    CGleitorViewData v;
    ui().fileAnswers = {path("gut.dat")};
    eventfile::OnOpenEvent(v);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(v.m_eventFilePath, path("gut.dat"));
    EXPECT_EQ(v.m_list.GetItemCount(), 1);
    // The list was cleared before each failing case and stayed empty, so the one entry comes from
    // this open.
    EXPECT_EQ(frame.recentFiles, std::vector<std::string>{path("gut.dat")});
}

// A file that ends early must be refused as a whole, since loading the rows that are left would
// lose teams without a word.
TEST_F(EventLoad, AFileCutShortIsRefusedAndTheEventShownStays)
{
    // A saved event of six teams, as the organiser has it on disk.
    CGleitorViewData saved;
    fillHeader(saved);
    setMode(saved, EventKind::Team);
    saved.m_eventFilePath = path("sechs.dat");
    Cells teams;
    for (int r = 0; r < 6; ++r)
        teams.push_back(namedRow(r, 11));
    fillList(saved, 11, teams);
    ASSERT_TRUE(eventfile::OnFileSave(saved));
    saved.m_eventLock.ReleaseAll(); // closed, as by a copy that ended
    const std::string whole = readFile("sechs.dat");
    // Makes sure that the cut at 8,000 bytes really removes something.
    ASSERT_GT(whole.size(), 8000u);

    // Where a cut can fall: inside a line, at the end of a key line inside a
    // row, right after a section line, inside the header.
    const size_t lastRow = whole.rfind("\r\n[") + 2;
    // From the last section line, the inner search finds the end of that line and the outer one
    // the end of the first key line. The cut thus falls at the start of the second key line, and
    // the last row keeps one complete key.
    const size_t inLastRow = whole.find("\r\n", whole.find("\r\n", lastRow) + 2) + 2;
    struct Cut {
        const char* name;
        size_t size;
    };
    // The second and third cuts end exactly at a line end, so no broken line gives them away and
    // the loss shows only in the keys the last section lacks. The fourth counts back 300 bytes
    // from the end of the header section.
    for (const Cut cut : {Cut{"the first 8,000 bytes", 8000}, Cut{"a row cut after a key line", inLastRow},
                          Cut{"after a section line", whole.find("\r\n", lastRow) + 2},
                          Cut{"in the header", whole.find("\r\n[", 1) - 300}}) {
        SCOPED_TRACE(cut.name);
        writeFile("kurz.dat", whole.substr(0, cut.size));
        ui().reset();
        frame.recentFiles.clear();
        CGleitorViewData v;
        showOtherEvent(v);
        const Cells before = listCells(v);
        ui().fileAnswers = {path("kurz.dat")};
        eventfile::OnOpenEvent(v);

        ASSERT_EQ(ui().messages.size(), 1u);
        // The message must say that the file is incomplete. The text is compared byte by byte,
        // with the umlaut as the single byte E4.
        EXPECT_NE(ui().messages[0].text.find("unvollst\xE4ndig"), std::string::npos);
        EXPECT_NE(ui().messages[0].text.find(path("kurz.dat")), std::string::npos);
        EXPECT_EQ(listCells(v), before);
        EXPECT_TRUE(v.m_modeTarget1);
        EXPECT_EQ(v.m_eventFilePath, "/alt/alt.dat");
        EXPECT_TRUE(frame.recentFiles.empty());
    }

    // The whole file opens with its six teams.
    ui().reset();
    CGleitorViewData v;
    ui().fileAnswers = {path("sechs.dat")};
    eventfile::OnOpenEvent(v);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(v.m_list.GetItemCount(), 6);
}

// Opens a team file and then a target file in the same view, and checks which flags each loader
// sets, clears or leaves. The order matters, because the second part relies on the state the team
// load left behind.
TEST_F(EventLoad, OpenSetsThePathAndTheLoadersTheirFlags)
{
    CGleitorViewData saved;
    fillHeader(saved);
    setMode(saved, EventKind::Team);
    saved.m_eventFilePath = path("team.dat");
    fillList(saved, 11, {namedRow(0, 11)});
    ASSERT_TRUE(eventfile::OnFileSave(saved));
    // The same view is saved a second time as another kind under another path, which gives two
    // files with the same header fields.
    setMode(saved, EventKind::Target1);
    saved.m_eventFilePath = path("ziel.dat");
    fillList(saved, 10, {namedRow(0, 10)});
    ASSERT_TRUE(eventfile::OnFileSave(saved));
    saved.m_eventLock.ReleaseAll(); // closed, as by a copy that ended

    CGleitorViewData v;
    // These values are the opposite of what the team load should leave, so a flag the loader does
    // not touch is noticed.
    v.m_groupAFilePath = "a";
    v.m_groupBFilePath = "b";
    v.m_noModeYet = true;
    v.m_target1Loaded = v.m_target2Loaded = true;
    v.m_target2SetUp = true;
    ui().fileAnswers = {path("team.dat")};
    eventfile::OnOpenEvent(v);
    EXPECT_EQ(v.m_eventFilePath, path("team.dat"));
    EXPECT_EQ(v.m_groupAFilePath, "");
    EXPECT_EQ(v.m_groupBFilePath, "");
    EXPECT_EQ(frame.recentFiles, std::vector<std::string>{path("team.dat")});
    EXPECT_GT(frame.timerKills, 0);
    ASSERT_FALSE(frame.titles.empty());
    EXPECT_EQ(frame.titles.back(), "Velmora - Eisstock-Turnierverwaltung");
    // Team loader: its flags, and m_openByPath cleared at its end.
    EXPECT_TRUE(v.m_modeTeam && v.m_modeTeamLayout && v.m_teamLoaded && v.m_teamColumnsShown);
    EXPECT_FALSE(v.m_noModeYet || v.m_target1Loaded || v.m_target2Loaded || v.m_modeTarget);
    EXPECT_FALSE(v.m_openByPath);
    EXPECT_EQ(v.m_languageName, "deutsch");

    // Target loader: keeps m_openByPath and the loaded flags, clears the other set-up flag.
    ui().fileAnswers = {path("ziel.dat")};
    eventfile::OnOpenEvent(v);
    EXPECT_TRUE(v.m_modeTarget1 && v.m_modeTarget && v.m_target1ColumnsShown);
    EXPECT_FALSE(v.m_modeTeam || v.m_modeTeamLayout || v.m_teamColumnsShown);
    EXPECT_TRUE(v.m_openByPath);
    EXPECT_FALSE(v.m_target2SetUp);
    // The two column counts exclude each other: the target load sets its own to 10 and puts the
    // team count back to 0.
    EXPECT_EQ(v.m_teamColumnCount, 0);
    EXPECT_EQ(v.m_targetColumnCount, 10);

    // Cancelled dialog: nothing but the group paths changes.
    v.m_groupAFilePath = "a";
    // The scripted answers are used up, so the dialog comes back without a file. The group paths
    // are cleared even so, which means that this happens without regard to the answer.
    eventfile::OnOpenEvent(v);
    EXPECT_EQ(v.m_groupAFilePath, "");
    EXPECT_EQ(v.m_eventFilePath, path("ziel.dat"));
}

TEST_F(EventLoad, SpecialScheduleTitleNamesTheSchedule)
{
    writeEvent("b.dat", {header("besgerade2Pausen_8-7-4-2", 19)});
    CGleitorViewData v;
    ASSERT_TRUE(eventfile::OpenEventFile(v, path("b.dat")));
    ASSERT_FALSE(frame.titles.empty());
    // The four numbers after the underscore become teams, heats, lanes and pauses, in that order:
    // 8-7-4-2.
    EXPECT_EQ(frame.titles.back(),
              "Velmora - Eisstock-Turnierverwaltung   8 Mannschaften - 7 Durchg\xE4nge - 4 Bahnen - 2 Pause");
    // A special schedule counts as a team mode but has a columns flag of its own, so the flag for
    // the ordinary team columns must be off although the column count is the same 11.
    EXPECT_TRUE(v.m_modeSpecialSchedule && v.m_modeTeam && v.m_specialColumnsShown);
    EXPECT_FALSE(v.m_teamColumnsShown);
    EXPECT_EQ(v.m_teamColumnCount, 11);
    EXPECT_EQ(v.m_list.GetItemCount(), 0);
}

// The Data menu loads without a dialog: the file name follows from the kind and the date, and the
// folder is the program's.
TEST_F(EventLoad, DataLoadReadsTheDefaultFileFromTheProgramFolder)
{
    CGleitorViewData saved;
    fillHeader(saved);
    setMode(saved, EventKind::Team);
    saved.m_Datum = "12. 05. 2006";
    // The spaces in the date are left out of the file name, so "12. 05. 2006" leads to
    // mannschaft-12.05.2006.dat.
    saved.m_eventFilePath = path("mannschaft-12.05.2006.dat");
    fillList(saved, 11, {namedRow(0, 11), namedRow(1, 11)});
    ASSERT_TRUE(eventfile::OnFileSave(saved));

    // Whatever the current directory and m_openByPath say.
    const auto cwd = std::filesystem::current_path();
    plat::createFolders(path("anderswo"));
    // The current directory belongs to the whole process. It is put back right after the load,
    // before the checks, so that later steps and tests do not run in the wrong folder.
    std::filesystem::current_path(plat::fsPath(path("anderswo")));
    CGleitorViewData v;
    v.m_Datum = "12. 05. 2006";
    v.m_openByPath = true;
    eventfile::OnDatenLoadMannschaft(v);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(listCells(v), listCells(saved));
    // Open sets the path of the file it read; this command leaves it empty.
    EXPECT_EQ(v.m_eventFilePath, "");
    EXPECT_FALSE(v.m_openByPath);

    // A missing default file: the kind's columns, no rows, the header as it was, no file made.
    CGleitorViewData t;
    // With an empty date the default name has no date part, hence zielschiessen_2_Gaenge.dat in
    // the check below.
    t.m_Datum = "";
    t.m_Veranstaltungsart = "bleibt";
    eventfile::OnDatenLoadZielbewerb2Gaenge(t);
    EXPECT_EQ(t.m_list.GetColumnCount(), 17);
    EXPECT_EQ(t.m_list.GetItemCount(), 0);
    EXPECT_EQ(t.m_Veranstaltungsart, "bleibt");
    EXPECT_TRUE(t.m_target2Loaded);
    EXPECT_FALSE(t.m_target1Loaded);
    EXPECT_FALSE(exists("zielschiessen_2_Gaenge.dat"));

    // A date that is no file name is refused.
    ui().reset();
    // Used in a file name, this date would lead out of the program folder. It is refused before
    // the one-heat loader changes anything, so the view stays in the two-heat mode of the previous
    // load.
    t.m_Datum = "../x";
    eventfile::OnDatenLoadZielbewerb1Gang(t);
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(t.m_modeTarget2);
}

// The header bar shows either a fixed text for the kind of file or the event kind from its header,
// depending on how the file came to be opened.
TEST_F(EventLoad, BannerAndHeaderBarShowTheLoadedKind)
{
    struct Case {
        std::string type;
        bool recent;
        bool groupSwitch;
        std::string banner;
        std::string header;
    };
    const std::string team = "Mannschaftsbewerb";
    // A recent file shows "Meisterschaft" from its header, for team, group final and target files
    // alike. A group switch does the same for the team and special schedule files, while the pairs
    // final and the one-heat target event keep their fixed texts.
    const std::vector<Case> cases = {
        {"Mannschaftsschiessen", false, false, team, "Mannschaftsbewerb aus einer Datei"},
        {"Mannschaftsschiessen", true, false, team, "Meisterschaft"},
        {"Mannschaftsschiessen", false, true, team, "Meisterschaft"},
        {"besgerade0Pausen_8-7-4-0", false, false, team, "Mannschaftsbewerb nach besonderem Spielplan"},
        {"besgerade0Pausen_8-7-4-0", false, true, team, "Meisterschaft"},
        {"Mannschaftsschiessen_FINALE", false, true, team, "Finale"},
        {"Mannschaftsschiessen_FINALE_3_Gruppen", true, false, team, "Meisterschaft"},
        {"Zielschiessen_1_Gang", false, true, "Zielbewerb", "Zielbewerb mit 1 Durchgang"},
        {"Zielschiessen_2_Gaenge", true, false, "Zielbewerb", "Meisterschaft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + (c.recent ? " recent" : "") + (c.groupSwitch ? " group switch" : ""));
        // Each kind's own header size, so that the event kind is read.
        int keys = 19;
        // The pairs final needs its twelfth key, the column count, and the group finals have 11.
        // With another size the header would be skipped and the event kind would stay empty.
        if (c.type.find("FINALE") != std::string::npos)
            keys = c.type == "Mannschaftsschiessen_FINALE" ? 12 : 11;
        Section head = header(c.type, keys);
        head.entries[1].second = "Meisterschaft";
        writeEvent("b.dat", {head});
        // The bars start with another text, alignment and font than expected, so each of these
        // must be set by the load itself. The frame is shared by the cases, so the kill counter
        // has to go back to zero as well.
        frame.headerBar.SetText("vorher");
        frame.headerBar.SetTextFormat(CGradientBar::Centred);
        frame.bannerBar.SetFontName("Arial");
        frame.timerKills = 0;

        CGleitorViewData v;
        v.m_openingRecentFile = c.recent;
        v.m_groupSwitchLoad = c.groupSwitch;
        ASSERT_TRUE(eventfile::OpenEventFile(v, path("b.dat")));
        EXPECT_EQ(frame.timerKills, 1);
        EXPECT_EQ(frame.bannerBar.GetFontName(), "Charlesworth");
        EXPECT_EQ(frame.bannerBar.GetText(), c.banner);
        EXPECT_EQ(frame.headerBar.GetTextFormat(), CGradientBar::Left);
        EXPECT_EQ(frame.headerBar.GetText(), c.header);
    }
}

TEST_F(EventLoad, TeamKindsReadTheRoundStateBesideTheirFile)
{
    // The folder's name is made of the event kind and the date. The kind is set in the header
    // below, and h3 is what header() puts in the date's place.
    plat::createFolders(path("ev/Durchg\xE4nge_Meisterschaft_h3"));
    writeEvent("ev/Durchg\xE4nge_Meisterschaft_h3/Durchgang_Runde.dat",
               {{"Durchgang_Runde", {{"Durchgang", "5"}, {"Runde", "2"}}}});
    for (const char* type : {"Mannschaftsschiessen", "besondererSpielplan_8-7-4-0", "Zielschiessen_1_Gang"}) {
        SCOPED_TRACE(type);
        Section head = header(type, 19);
        // Entry 1 is the event kind. It must match the folder made above, or the round state would
        // not be found.
        head.entries[1].second = "Meisterschaft";
        writeEvent("ev/e.dat", {head});
        CGleitorViewData v;
        // 9 occurs in neither value of the state file, so a 9 that is left over means that nothing
        // was read or reset.
        v.m_currentHeat = v.m_currentRound = 9;
        ui().fileAnswers = {path("ev/e.dat")};
        eventfile::OnOpenEvent(v);
        const bool team = std::string(type) != "Zielschiessen_1_Gang";
        // Open reads it too, after any loader.
        EXPECT_EQ(v.m_currentHeat, 5);
        EXPECT_EQ(v.m_currentRound, 2);
        // A target loader alone reads none: the event it loads has reached
        // no heat, whatever the event shown before had.
        v.m_currentHeat = v.m_currentRound = 9;
        // The view already holds this file from the open above, and opening it again in the same
        // view is not refused.
        ASSERT_TRUE(eventfile::OpenEventFile(v, path("ev/e.dat")));
        // A target event must end at 0 here: neither the 9 of the earlier event nor the 5 from the
        // state file, although that file lies in the matching folder.
        EXPECT_EQ(v.m_currentHeat, team ? 5 : 0);
        EXPECT_EQ(v.m_currentRound, team ? 2 : 0);
    }
}
