/*
 * Checks on disk what storing a lane card leaves in the heat file, and how the records kept beside
 * the heat files are read and saved. The lane tests share one card, one dialog file and one view:
 * they set the round, heat and mode there, run the open, append or rewrite, and save steps, then
 * decipher the file they expect. The record tests write deductions, deleted teams or games taken
 * back, load them again and compare what was read, whether the record counts as damaged, and
 * whether a save goes through. Files that need damage or unusual keys are written past the record
 * classes. Simulated write failures are set through hooks in plat, which have to be cleared again
 * after the save.
 */
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/lanecardresults.h"
#include "results/statuswalk.h"
#include "results/takenback.h"
#include "results_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "support/enciphered.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

using resultstest::kFinalsFolder;
using resultstest::kGroupFolder;

namespace {

// Stands in for the dialog: the card gets its round and mode from the view and its text from
// dialogFile, so a test changes those members before it calls store.
class HeatFileTest : public resultstest::ResultsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the round and heat chosen here are the ones that
        // stay. The heat comes before the round in the file name: heat 2 of round 1 is
        // "Durchgang_Liga_2_1.dat", the file heat2 names.
        ResultsTest::SetUp();
        view.m_currentRound = 1;
        card.m_nDurchgang = 2;
    }

    // What the dialog's lane commands do: open the heat file, append the
    // lane's section when it has none, else rewrite it; then write the file.
    void store(int lane, const heatfile::LaneCardRecord& values)
    {
        card.m_nBahn = lane;
        card.m_card = values;
        // std::stoi throws on an empty or non-numeric cell, so a record given to store needs a
        // number in both start number cells, "0" for a lane without a game.
        card.m_nStartnummerAnspieler = std::stoi(values[heatfile::kStarterNumber]);
        card.m_nStartnummerGegner = std::stoi(values[heatfile::kOpponentNumber]);
        card.OpenHeatFile(view.m_modeFinals);
        // A section belongs to a lane by its position, so the count decides: with three sections,
        // lane 2 is rewritten (3 < 2 is false) and lane 4 would be appended. Lanes must therefore
        // be stored in rising order from 1; lane 3 stored into an empty file would become its
        // first section.
        if (card.SectionCount() < lane)
            card.AppendCardSection();
        else
            card.RewriteCardSection();
        // The results of the append and the rewrite are not looked at, so a refused store does not
        // end the test by itself. What was refused has to be checked in the file or in the
        // messages shown.
        dialogFile.Save(false);
    }

    std::vector<std::string> values(const heatfile::LaneCardRecord& r)
    {
        // The record is copied into a vector because decipher gives each section's values as one,
        // and the two can then be compared whole.
        return std::vector<std::string>(r.begin(), r.end());
    }

    // Must stay declared before card: members are made in the order of their declaration, and
    // card's initialiser is given this one.
    CIniTextFile dialogFile{4};
    CLaneCardResults card{view, dialogFile};
    const std::string heat2 = kGroupFolder + "/Durchgang_Liga_2_1.dat";
};

} // namespace

TEST_F(HeatFileTest, ALaneIsOneSectionOfTheFortySixKeysInRecordOrder)
{
    const auto lane1 = record(1, 6, "13", "5");
    store(1, lane1);

    const auto keys = decipherKeys(heat2);
    ASSERT_EQ(keys.size(), 1u);
    // Comparing the whole vectors catches a missing key, an extra one and two that changed places.
    EXPECT_EQ(keys[0], std::vector<std::string>(heatfile::kRecordKeys.begin(), heatfile::kRecordKeys.end()));
    EXPECT_EQ(decipher(heat2)[0], values(lane1));

    // Every name and value is hex; an empty cell is stored as a non-empty cipher text.
    const std::string raw = readFile(heat2);
    EXPECT_EQ(raw.find("Kehre"), std::string::npos);
    EXPECT_EQ(raw.find("=\r\n"), std::string::npos);
}

TEST_F(HeatFileTest, StoringALaneAgainRewritesItsSectionOnly)
{
    store(1, record(1, 6, "13", "5"));
    store(2, record(5, 2, "7", "7"));
    store(3, record(3, 4, "9", "2"));
    const auto again = record(5, 2, "8", "6");
    // The file has three sections by now, so store takes the rewrite branch for lane 2. Its
    // neighbours on both sides are compared below, which would show a rewrite that shifted or
    // overwrote them.
    store(2, again);

    const auto sections = decipher(heat2);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0], values(record(1, 6, "13", "5")));
    EXPECT_EQ(sections[1], values(again));
    EXPECT_EQ(sections[2], values(record(3, 4, "9", "2")));

    // No section for lane 5 yet: a rewrite writes nothing.
    card.OpenHeatFile(false);
    // Lane 5 lies past the three sections. The rewrite has to say so by returning false, and must
    // not mark the text as changed.
    card.m_nBahn = 5;
    EXPECT_FALSE(card.RewriteCardSection());
    EXPECT_FALSE(dialogFile.IsChanged());
}

// The append does not look whether the lane is already there. Choosing between append and rewrite
// is up to the caller, as store does it; called directly for lane 1 of a file with one section, it
// leaves two.
TEST_F(HeatFileTest, AppendingForALaneThatHasItsSectionAddsAnother)
{
    store(1, record(1, 6, "13", "5"));
    card.OpenHeatFile(false);
    card.m_nBahn = 1;
    card.AppendCardSection();
    dialogFile.Save(false);
    EXPECT_EQ(decipher(heat2).size(), 2u);
}

TEST_F(HeatFileTest, ALaneWithoutAGameStoresZeroStartNumbers)
{
    // All cells start out empty. The two start numbers are set to "0" because store turns them
    // into integers; the other cells have to come back from the file as empty strings.
    auto empty = heatfile::LaneCardRecord{};
    empty[heatfile::kStarterNumber] = "0";
    empty[heatfile::kOpponentNumber] = "0";
    store(1, empty);
    EXPECT_EQ(decipher(heat2)[0], values(empty));
}

TEST_F(HeatFileTest, FinalsHeatsGoToTheFinalsFolder)
{
    view.m_modeFinals = true;
    view.m_finals4 = true;
    card.m_nDurchgang = 1;
    // store hands m_modeFinals on to OpenHeatFile, which picks the folder by it. The file name is
    // built alike for both folders, so the group folder is checked too: a heat put there by
    // mistake would bear the same name.
    store(1, record(1, 2, "3", "4"));
    EXPECT_TRUE(exists(kFinalsFolder + "/Durchgang_Liga_1_1.dat"));
    EXPECT_FALSE(exists(kGroupFolder + "/Durchgang_Liga_1_1.dat"));
}

TEST_F(HeatFileTest, AViewedHeatIsNeverWritten)
{
    store(1, record(1, 6, "13", "5"));
    const std::string before = readFile(heat2);
    // Set only after lane 1 is in the file. With that one section there, the next two calls cover
    // both branches of store: lane 1 is a rewrite, lane 2 an append.
    card.m_bNurAnzeige = true;
    store(1, record(1, 6, "1", "1"));
    store(2, record(5, 2, "1", "1"));
    EXPECT_EQ(readFile(heat2), before);
}

TEST_F(HeatFileTest, AMissingHeatFolderIsReportedWithThePathAndItsLength)
{
    // The heat file is not there yet: it cannot be made, and the folder or
    // the length of the path may be why.
    std::filesystem::remove_all(plat::fsPath(path(kGroupFolder)));
    // The append is called without OpenHeatFile before it, so it meets the missing folder itself.
    // It must return false, and the dialog file must not keep the path of a file that was never
    // made.
    card.m_nBahn = 1;
    EXPECT_FALSE(card.AppendCardSection());
    EXPECT_EQ(dialogFile.FilePath(), "");
    EXPECT_FALSE(exists(heat2));

    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string shown = path(heat2);
    // The literals are split after some escapes because a hex escape takes in each hex digit that
    // follows: "\xF6" joined to "ffnen" would be read as one longer number. "\xE4sst" needs no
    // split, as "s" is no hex digit. The path appears twice, first with its length and then with
    // the system's reason, ENOENT for the removed folder.
    EXPECT_EQ(ui().messages[0].text, "Die Datei konnte nicht gespeichert werden!\n"
                                     "Sie l\xE4sst sich weder \xF6" "ffnen noch anlegen.\n" +
                                         shown + " (" + std::to_string(shown.size()) + " Zeichen)\n"
                                         "Bitte pr\xFC" "fen Sie, ob ihr Ordner vorhanden ist und der Pfad "
                                         "h\xF6" "chstens 260 Zeichen lang ist.\n" + shown
                                         + " l\xE4sst sich nicht anlegen: " + plat::systemErrorText(ENOENT));
    EXPECT_EQ(ui().messages[0].caption, "Fehler");
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONERROR);
}

TEST_F(HeatFileTest, EventKindAndDateMustMakeOneFolderName)
{
    // Taken as it stands, this kind would put the heat file at
    // "<program folder>/out_2_1.dat", outside the event folder.
    plat::createFolders(path("ev/Durchg\xE4nge_a"));
    // Both folders are needed for the check to mean something. The kind turns the heat folder into
    // "ev/Durchgänge_a/../../out_12.10.2024", and the file in it into
    // "Durchgang_a/../../out_2_1.dat". The system resolves ".." only through folders that exist,
    // so without these two the write would fail for a missing folder, whether or not the name is
    // refused.
    plat::createFolders(path("out_12.10.2024/Durchgang_a"));
    view.m_Veranstaltungsart = "a/../../out";
    store(1, record(1, 6, "13", "5"));
    EXPECT_FALSE(exists("out_2_1.dat"));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("kein g\xFCltiger Datei- oder Ordnername"), std::string::npos);
    // The message has to name the kind and the date joined, since together they make the folder
    // name that is refused.
    EXPECT_NE(ui().messages[0].text.find("a/../../out_12.10.2024"), std::string::npos);
}

TEST_F(HeatFileTest, ARecordBesideTheHeatFilesNotReadWholeIsNeverWrittenAnew)
{
    // Each record kept beside the heat files, written whole, then cut short
    // (inside its last value, by its last line, down to its last section's
    // header) or changed by hand (a line before its first section, its first
    // section repeated under the same stored name). Read so, it is damaged,
    // named as Open names it, and counts as far as it goes; a save refuses
    // to write it anew from that (what was recorded beyond would be lost),
    // and the file stays.
    view.m_modeTeam = true;
    writeFile(kGroupFolder + "/Turnierabbruch.ini", ""); // the take-back record counts while aborted
    // What the loop below needs of a record, as closures, so that three classes with different
    // Save and Load signatures go through the same checks. An ASSERT that fails inside write
    // leaves only that closure, not the test.
    struct Record {
        const char* name;
        std::function<void()> write;
        std::function<bool()> damaged;
        std::function<plat::WriteResult()> saveAgain;
    };
    const std::vector<Record> records = {
        {deductions::kFileName,
         [&] {
             deductions::Record r;
             r.Add({"5", {{"1", 2}, {"3", 2}}});
             r.Add({"4", {{"2", 2}}});
             ASSERT_TRUE(r.Save(view, false));
         },
         [&] { return deductions::Record::Load(view, false).Damaged(); },
         [&] {
             // The loaded record is changed before it is saved, so the save has something new to
             // write and must still refuse because of how the record was read.
             deductions::Record r = deductions::Record::Load(view, false);
             r.Forget("5");
             return r.Save(view, false);
         }},
        {deletedteams::kFileName,
         [&] {
             deletedteams::Record r;
             r.Add({"3", "Disqualifizieren", false, {{1, 1, 2}, {1, 2, 1}}});
             r.Add({"6", "", false, {{1, 3, 2}}});
             ASSERT_TRUE(r.Save(view, false));
         },
         [&] { return deletedteams::Record::Load(view, false).Damaged(); },
         [&] {
             deletedteams::Record r = deletedteams::Record::Load(view, false);
             r.Add({"4", "Entschuldigt", false, {{1, 1, 1}}});
             return r.Save(view, false);
         }},
        {tournament::kTakenBackFileName,
         [&] {
             tournament::TakenBack r;
             r.SetAbortedAt(1, 3);
             r.Add("2", {1, 3, 1});
             r.Add("2", {1, 2, 2});
             ASSERT_TRUE(r.Save(view));
         },
         [&] { return tournament::TakenBack::Load(view).Damaged(); },
         [&] { return tournament::TakenBack::Load(view).Save(view); }},
    };
    for (const Record& record : records) {
        const std::string rel = kGroupFolder + "/" + record.name;
        record.write();
        // The result is dereferenced unchecked, which relies on write having just made the file.
        const std::string whole = *plat::readFile(path(rel));
        EXPECT_FALSE(record.damaged()) << record.name;
        EXPECT_TRUE(statuswalk::DamagedRecords(view).empty()) << record.name;
        const size_t firstLine = whole.find("\r\n") + 2;
        // Points at the "[" of the second section, so the text before it is the first section
        // whole. This needs at least two sections in each record: with none found, npos + 2 would
        // wrap round to 1.
        const size_t secondSection = whole.find("\r\n[") + 2;
        // The offsets rely on the file ending in a line break. Cutting 5 characters takes that
        // break and three characters of the last value. The search from size - 3 skips the final
        // break: in a file of 100 characters it stands at 98, so the search from 97 finds the one
        // before it, and the last line goes whole. The third cut looks for the last section's
        // header and keeps up to the end of that line. The fourth puts the first entry, the line
        // after the first header, in front of everything.
        const std::vector<std::pair<const char*, std::string>> changed = {
            {"cut inside its last value", whole.substr(0, whole.size() - 5)},
            {"cut by its last line", whole.substr(0, whole.rfind("\r\n", whole.size() - 3) + 2)},
            {"cut down to its last section's header",
             whole.substr(0, whole.find("\r\n", whole.rfind("\r\n[") + 2) + 2)},
            {"a line before its first section",
             whole.substr(firstLine, whole.find("\r\n", firstLine) + 2 - firstLine) + whole},
            {"its first section repeated", whole + whole.substr(0, secondSection)},
        };
        for (const auto& [how, cut] : changed) {
            SCOPED_TRACE(std::string(record.name) + ", " + how);
            ASSERT_TRUE(plat::writeFileAtomic(path(rel), cut));
            EXPECT_TRUE(record.damaged());
            // Only this one path may be named: the other records are not in the folder, and this
            // one must not appear twice.
            EXPECT_EQ(statuswalk::DamagedRecords(view), std::vector<std::string>{path(rel)});
            const plat::WriteResult saved = record.saveAgain();
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.failure.kind, plat::WriteFailure::Kind::NotReadWhole);
            EXPECT_EQ(saved.failure.path, path(rel));
            EXPECT_TRUE(plat::readFile(path(rel)) == cut) << "written anew";
        }
        // The damaged file has to go before the next record's turn, which starts by expecting that
        // no damaged record is named.
        std::filesystem::remove(plat::fsPath(path(rel)));
    }
}

TEST_F(HeatFileTest, ARecordIsReadByTheKeysItWritesInTheirOrder)
{
    // Each record as its Save writes it, or as an earlier build wrote it,
    // reads whole and is written again alike. A section whose keys are not
    // those it writes (another record's, in another order, a game cut short,
    // a team without the game it is recorded for, the heat the abort counted
    // up to anywhere but first) leaves it not read whole: named as Open names
    // it, read as far as its keys go, and never written anew from that.
    view.m_modeTeam = true;
    writeFile(kGroupFolder + "/Turnierabbruch.ini", "");
    using Entries = std::vector<heatfile::RecordEntry>;
    // The sections to write, whether they count as whole, and in readAs what the record's reader
    // makes of them, in the notation that the read closure below builds.
    struct Case {
        const char* what;
        const char* file;
        Entries entries;
        bool whole;
        const char* readAs;
    };
    // The section for the heat the abort counted up to has no "Startnummer", which sets it apart
    // from a team's section such as team2.
    const heatfile::RecordEntry at13{{"Runde", "1"}, {"Durchgang", "3"}};
    const heatfile::RecordEntry team2{{"Startnummer", "2"}, {"Runde", "1"}, {"Durchgang", "3"}, {"Bahn", "1"}};
    const char* const absent = deductions::kFileName;
    const char* const deleted = deletedteams::kFileName;
    const char* const taken = tournament::kTakenBackFileName;
    // Where a section goes wrong, reading keeps what came before. With "Punkte" ahead of "Gegner"
    // no pair is complete, so only "5:" is left. An "Abzug" of "2" reads as 0 and the games after
    // it still count, yet the record is not whole. A team without a game is whole among the
    // deductions but not in the other two records.
    const std::vector<Case> cases = {
        {"deductions as written, a team without a game too", absent,
         {{{"Startnummer", "5"}, {"Gegner", "1"}, {"Punkte", "2"}, {"Gegner", "3"}, {"Punkte", "2"}},
          {{"Startnummer", "4"}}},
         true, "5: 1/2 3/2; 4:"},
        {"deductions with a section of take-back keys", absent,
         {{{"Startnummer", "5"}, {"Gegner", "1"}, {"Punkte", "2"}},
          {{"Startnummer", "6"}, {"Runde", "1"}, {"Durchgang", "2"}}},
         false, "5: 1/2; 6:"},
        {"deductions with a game's keys in another order", absent,
         {{{"Startnummer", "5"}, {"Punkte", "2"}, {"Gegner", "1"}}}, false, "5:"},
        {"deleted teams as written", deleted,
         {{{"Startnummer", "3"}, {"Status", "Disqualifizieren"}, {"Abzug", "0"}, {"Runde", "1"}, {"Durchgang", "1"},
           {"Bahn", "2"}, {"Runde", "1"}, {"Durchgang", "2"}, {"Bahn", "1"}},
          {{"Startnummer", "6"}, {"Status", ""}, {"Abzug", "1"}, {"Runde", "1"}, {"Durchgang", "3"}, {"Bahn", "2"}}},
         true, "3 Disqualifizieren 0: 1/1/2 1/2/1; 6 - 1: 1/3/2"},
        {"a deleted team without a game", deleted,
         {{{"Startnummer", "3"}, {"Status", "Disqualifizieren"}, {"Abzug", "0"}}}, false, "3 Disqualifizieren 0:"},
        {"a deleted team whose \"Abzug\" is neither 0 nor 1", deleted,
         {{{"Startnummer", "3"}, {"Status", "Entschuldigt"}, {"Abzug", "2"}, {"Runde", "1"}, {"Durchgang", "1"},
           {"Bahn", "2"}}},
         false, "3 Entschuldigt 0: 1/1/2"},
        {"keys after a deleted team's last whole game", deleted,
         {{{"Startnummer", "3"}, {"Status", "Disqualifizieren"}, {"Abzug", "0"}, {"Runde", "1"}, {"Durchgang", "1"},
           {"Bahn", "2"}, {"Gegner", "1"}, {"Punkte", "2"}, {"Runde", "1"}}},
         false, "3 Disqualifizieren 0: 1/1/2"},
        {"deleted teams with a section of deduction keys", deleted,
         {{{"Startnummer", "3"}, {"Status", "Entschuldigt"}, {"Abzug", "0"}, {"Runde", "1"}, {"Durchgang", "1"},
           {"Bahn", "2"}},
          {{"Startnummer", "6"}, {"Gegner", "1"}, {"Punkte", "0"}}},
         false, "3 Entschuldigt 0: 1/1/2"},
        {"games taken back as written", taken,
         {at13, team2, {{"Startnummer", "1"}, {"Runde", "1"}, {"Durchgang", "3"}, {"Bahn", "2"}}}, true,
         "at 1/3; 2: 1/3/1; 1: 1/3/2"},
        {"games taken back as an earlier build wrote them, without the heat counted up to", taken, {team2}, true,
         "at -; 2: 1/3/1"},
        {"the heat counted up to after a team", taken, {team2, at13}, false, "at -; 2: 1/3/1"},
        {"the last team's game cut to its round", taken, {at13, team2, {{"Startnummer", "1"}, {"Runde", "1"}}},
         false, "at 1/3; 2: 1/3/1; 1:"},
        {"a team that gave back no game", taken, {at13, {{"Startnummer", "2"}}}, false, "at 1/3; 2:"},
        {"games taken back with a deleted team's keys", taken,
         {at13, {{"Startnummer", "2"}, {"Status", ""}, {"Abzug", "0"}, {"Runde", "1"}}}, false, "at 1/3; 2:"},
    };
    const std::map<std::string, const char*> sectionOf = {
        {absent, "Nicht_angetreten"}, {deleted, "Geloescht"}, {taken, "Zurueckgenommen"}};
    // Puts a space before each game, so a team without one ends in the bare colon: "4:" against
    // "5: 1/2 3/2".
    auto games = [](const auto& list, auto text) {
        std::string out = ":";
        for (const auto& game : list)
            out += " " + text(game);
        return out;
    };
    // Round, heat and lane in this order: "1/3/2" is round 1, heat 3, lane 2.
    auto place = [](const heatfile::GamePlace& g) {
        return std::to_string(g.round) + "/" + std::to_string(g.heat) + "/" + std::to_string(g.lane);
    };
    // What the record's own reader makes of it, and a save of that.
    auto read = [&](const std::string& file) {
        std::vector<std::string> teams;
        // Both records are loaded whatever the file is; only the one asked for is turned into
        // text. The names are compared as strings, as file is a std::string.
        const deductions::Record deductions = deductions::Record::Load(view, false);
        const deletedteams::Record deletions = deletedteams::Record::Load(view, false);
        if (file == absent)
            for (const deductions::AbsentTeam& t : deductions.Teams())
                teams.push_back(t.number + games(t.games, [](const deductions::Deduction& d) {
                                    return d.opponent + "/" + std::to_string(d.points);
                                }));
        if (file == deleted)
            for (const deletedteams::DeletedTeam& t : deletions.Teams())
                teams.push_back(t.number + " " + (t.statusKey.empty() ? "-" : t.statusKey) + " "
                                + (t.deducted ? "1" : "0") + games(t.games, place));
        if (file == taken) {
            const tournament::TakenBack r = tournament::TakenBack::Load(view);
            // This entry is put in even when no heat was recorded, as "at -", so that a lost abort
            // point shows in the comparison.
            teams.push_back(r.HasAbortPoint() ? "at " + std::to_string(r.Round()) + "/" + std::to_string(r.Heat())
                                              : "at -");
            for (const tournament::TakenBack::Team& t : r.Teams())
                teams.push_back(t.number + games(t.games, place));
        }
        std::string out;
        for (const std::string& team : teams)
            out += (out.empty() ? "" : "; ") + team;
        return out;
    };
    // Loads and saves without a change in between, so a record read whole has to come out with the
    // sections it went in with.
    auto saveAgain = [&](const std::string& file) {
        if (file == absent)
            return deductions::Record::Load(view, false).Save(view, false);
        if (file == deleted)
            return deletedteams::Record::Load(view, false).Save(view, false);
        return tournament::TakenBack::Load(view).Save(view);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rel = kGroupFolder + "/" + c.file;
        // Written through RecordFile with the entries as they are, not through the record's own
        // Save, which is how keys in a wrong order or from another record get into the file.
        ASSERT_TRUE(heatfile::RecordFile(view, false, c.file).Write(cipher, sectionOf.at(c.file), c.entries, false));
        const std::string written = readFile(rel);
        EXPECT_EQ(read(c.file), c.readAs);
        const std::vector<std::string> named = statuswalk::DamagedRecords(view);
        EXPECT_EQ(named, c.whole ? std::vector<std::string>{} : std::vector<std::string>{path(rel)});
        const plat::WriteResult saved = saveAgain(c.file);
        EXPECT_EQ(saved.ok, c.whole);
        if (c.whole) {
            // The deciphered entries are compared, names and values in their order, rather than
            // the bytes of the file.
            Entries again;
            for (const testsupport::PlainSection& section : testsupport::decipherFile(path(rel)))
                again.push_back(section.entries);
            EXPECT_EQ(again, c.entries);
        } else {
            EXPECT_EQ(saved.failure.kind, plat::WriteFailure::Kind::NotReadWhole);
            EXPECT_TRUE(readFile(rel) == written) << "written anew";
        }
        std::filesystem::remove(plat::fsPath(path(rel)));
    }
}

TEST_F(HeatFileTest, WhatARecordForgetsGoesFromItsFileAndNothingElse)
{
    // A deleted team's row: what was taken off it for its wins goes from
    // every section, also from that of a team deleted while not present. A
    // heat keyed anew: the deleted teams' games there go, and a team left
    // without a game goes with them.
    struct Case {
        const char* what;
        std::function<void()> forget;
        const char* file;
        std::vector<std::vector<std::string>> left;
    };
    // Each list in left holds one section's values without the key names. Forgetting opponent "2"
    // takes the pair "2", "2" from three sections: the first keeps "5", "1", "2", the second only
    // its number "5", and the third "4", "3", "2". A deduction section stays without games, while
    // a deleted team goes with its last one, which agrees with what reads as whole in the test
    // above.
    const std::vector<Case> cases = {
        {"team 2 deleted",
         [&] {
             // Saved before the deductions are loaded, so that team 5 is on record as deleted by
             // then. The check after Load makes sure its entry is marked so; otherwise the case
             // would not show that such a team's section is reached too.
             deletedteams::Record gone;
             gone.Add({"5", "Nicht_Angetreten", true, {{1, 1, 1}}});
             ASSERT_TRUE(gone.Save(view, false));
             deductions::Record r;
             r.Add({"5", {{"2", 2}, {"1", 2}}});
             r.Add({"5", {{"2", 2}}});
             r.Add({"4", {{"2", 2}, {"3", 2}}});
             ASSERT_TRUE(r.Save(view, false));
             r = deductions::Record::Load(view, false);
             ASSERT_TRUE(r.Teams()[0].deleted);
             EXPECT_TRUE(r.ForgetOpponent("2"));
             ASSERT_TRUE(r.Save(view, false));
         },
         deductions::kFileName, {{"5", "1", "2"}, {"5"}, {"4", "3", "2"}}},
        {"heat 2 of round 1 keyed anew",
         [&] {
             // Starts from a new record, so the save replaces the deleted teams left by the case
             // before. Games are given as round, heat, lane: team 3 has only heat 2 and goes,
             // while team 6 loses {1, 2, 2} and keeps {1, 3, 1}.
             deletedteams::Record r;
             r.Add({"3", "Disqualifizieren", false, {{1, 2, 1}}});
             r.Add({"6", "", false, {{1, 2, 2}, {1, 3, 1}}});
             ASSERT_TRUE(r.Save(view, false));
             r = deletedteams::Record::Load(view, false);
             EXPECT_TRUE(r.ForgetHeat(1, 2));
             ASSERT_TRUE(r.Save(view, false));
         },
         deletedteams::kFileName, {{"6", "", "0", "1", "3", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.forget();
        EXPECT_EQ(decipher(kGroupFolder + "/" + c.file), c.left);
    }
}

TEST_F(HeatFileTest, ARecordWriteThatFailsLeavesNoFileWhereThereWasNoneAndSaysWhy)
{
    // A record not there that cannot be made (its heat folder immutable, its
    // making refused, a stop at its rename) fails as one that cannot be
    // made, and leaves no file; one that stands and may not be written (read
    // only) as one that will not open for writing, and one refused at its
    // replace as such: each stays as it was, with the system's reason.
    using Kind = plat::WriteFailure::Kind;
    const std::string rel = kGroupFolder + "/" + deductions::kFileName;
    // stands says whether the record is there before the failing save. The kind expected depends
    // on it: a stopped rename counts as Create when there was no file.
    struct Case {
        const char* what;
        bool stands;
        std::function<void()> refuse;
        Kind kind;
        int error;
    };
    // For a record that stands, the last argument of the refusal tells the two cases apart: with
    // true the save fails as Open, with false as Replace. The first case refuses by the heat
    // folder's name instead of the record's.
    const std::vector<Case> cases = {
        {"the heat folder immutable", false,
         [] { plat::setFileRefusedForTesting("Durchg\xE4nge_Liga_12.10.2024", EPERM, true); }, Kind::Create, EPERM},
        {"its making refused", false, [] { plat::setFileRefusedForTesting(deductions::kFileName, EACCES, true); },
         Kind::Create, EACCES},
        {"stopped at its rename", false, [] { plat::setRenameStopForTesting(1); }, Kind::Create, EIO},
        {"read only", true, [] { plat::setFileRefusedForTesting(deductions::kFileName, EACCES, true); }, Kind::Open,
         EACCES},
        {"immutable, refused at its replace", true,
         [] { plat::setFileRefusedForTesting(deductions::kFileName, EPERM, false); }, Kind::Replace, EPERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::createFolders(path(kGroupFolder));
        // Clears what the case before left behind. Removing a file that is not there is no error.
        std::filesystem::remove(plat::fsPath(path(rel)));
        if (c.stands) {
            deductions::Record before;
            before.Add({"4", {{"2", 2}}});
            ASSERT_TRUE(before.Save(view, false));
        }
        // Empty when there is no file, so the one comparison after the save covers both outcomes:
        // still no file, or the same bytes as before.
        const std::optional<std::string> bytes = plat::readFile(path(rel));
        // The folder's names are kept as well, because a failed write could leave a temporary file
        // beside the record that a look at the record alone would miss.
        const auto names = testsupport::namesInFolder(path(kGroupFolder));
        deductions::Record record;
        record.Add({"5", {{"1", 2}}});
        // Set only now, since the save that puts the standing record in place must still succeed.
        c.refuse();
        const plat::WriteResult saved = record.Save(view, false);
        // Both hooks outlast the save, so they are reset at once, before the expectations and the
        // next case's set-up touch the same files.
        plat::setFileRefusedForTesting("");
        plat::setRenameStopForTesting(0);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.failure.kind, c.kind);
        EXPECT_EQ(saved.failure.path, path(rel));
        // The system's error number must come through unchanged, as it is the reason given to the
        // user.
        EXPECT_EQ(saved.failure.error, c.error);
        EXPECT_TRUE(plat::readFile(path(rel)) == bytes);
        EXPECT_EQ(testsupport::namesInFolder(path(kGroupFolder)), names);
    }
}
