// The shipped schedules under "Spielplan", read through the program's own XML
// reader as the schedule readers walk them: every file a mode list names
// exists and the other way round, names match contents, and every schedule
// is a proper round robin that the readers can step through lane by lane.
#include "core/dataxmlfile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/schedulename.h"

#include "support/fixtures.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ties a folder of schedules to the list that has to name its files. Both paths are relative to
// the folder that shipped() returns.
struct Kind {
    const char* folder;
    const char* modeList;
};
// The mode list test and the special schedule test both loop over this table, so a folder without
// a row here is checked by neither.
constexpr Kind kKinds[] = {
    {"besgerade0Pausen", "Modus_gerade_ohne_pause.xml"},
    {"besgerade2Pausen", "Modus_gerade_2_pausen.xml"},
    {"besondererSpielplan", "Modus_besonderer_Spielplan.xml"},
};

std::string shipped(std::string_view rel = {})
{
    const std::string folder = plat::joinPath(testsupport::shippedFolder(), "Spielplan");
    return rel.empty() ? folder : plat::joinPath(folder, rel);
}

// Names of the ".xml" files of a folder, without the extension.
std::set<std::string> xmlStems(const std::string& folder)
{
    // Only the folder itself is searched, not its subfolders. The stem of "8-7-4-0.xml" is
    // "8-7-4-0", the form nameOf builds, so the two can be compared directly.
    std::set<std::string> stems;
    for (const auto& e : std::filesystem::directory_iterator(plat::fsPath(folder)))
        if (e.is_regular_file() && e.path().extension() == ".xml")
            stems.insert(plat::fromFsPath(e.path().stem()));
    return stems;
}

// Every file below a folder, by relative path, with its bytes.
std::map<std::string, std::string> tree(const std::string& folder)
{
    // Keys are relative to the given root, so the same file under two different roots gets the
    // same key. A file that cannot be read is still entered, with empty content.
    std::map<std::string, std::string> files;
    const auto root = plat::fsPath(folder);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[plat::fromFsPath(std::filesystem::relative(e.path(), root))] =
                plat::readFile(plat::fromFsPath(e.path())).value_or("");
    return files;
}

// Teams count from 1; starter and opponent both 0 mean a lane without a game. pause is the PAUSE_1
// value of the BAHN element itself, which the finals use for the third team of a group.
struct Lane {
    int lane, starter, opponent, pause;
};
struct Heat {
    int number = 0;
    std::vector<Lane> lanes;
    std::vector<int> pauses; // PAUSE_1 .. PAUSE_n of the heat's PAUSE elements
};
// heatsDeclared is the number the file states, while heats holds the DURCHGANG elements found, so
// the two can be checked against each other.
struct Variant {
    int teams = 0, heatsDeclared = 0, lanes = 0, pauses = 0;
    std::vector<Heat> heats;
};

// The file's ART elements, read with the calls the schedule readers make.
std::vector<Variant> readSchedule(const std::string& path, bool& loaded)
{
    std::vector<Variant> variants;
    DataXmlFile file("SPIELPLAN", "");
    // The result goes out through loaded because an empty vector alone is ambiguous: a file that
    // loads but has no ART element gives one too.
    loaded = file.Load(path, true);
    if (!loaded)
        return variants;
    for (const XmlItem* art = file.m_root.GetItemConst("ART"); art; art = art->GetNextSibling()) {
        Variant v;
        v.teams = art->GetItemInt("MANNSCHAFTEN");
        v.heatsDeclared = art->GetItemInt("DURCHGAENGE");
        v.lanes = art->GetItemInt("BAHNEN");
        v.pauses = art->GetItemInt("PAUSE");
        for (const XmlItem* d = art->GetItemConst("DURCHGANG"); d; d = d->GetNextSibling()) {
            Heat h;
            h.number = d->GetItemInt("DURCHGANG");
            for (const XmlItem* b = d->GetItemConst("BAHN"); b; b = b->GetNextSibling())
                h.lanes.push_back({b->GetItemInt("BAHN"), b->GetItemInt("ANSPIELER"), b->GetItemInt("GEGNER"),
                                   b->GetItemInt("PAUSE_1")});
            // The number of children decides how many values are read: an element with 2 children
            // yields PAUSE_1 and PAUSE_2. Further PAUSE elements of the same heat append to the
            // same list.
            for (const XmlItem* p = d->GetItemConst("PAUSE"); p; p = p->GetNextSibling())
                for (int l = 1; l <= p->GetChildCount(); ++l)
                    h.pauses.push_back(p->GetItemInt("PAUSE_" + std::to_string(l)));
            v.heats.push_back(h);
        }
        variants.push_back(v);
    }
    return variants;
}

// The order is teams, heats, lanes, pauses: 8 teams in 7 heats on 4 lanes without pauses give
// "8-7-4-0". List entries and file contents both go through here, so a change of order affects
// both tests.
std::string nameOf(int teams, int heats, int lanes, int pauses)
{
    return std::to_string(teams) + "-" + std::to_string(heats) + "-" + std::to_string(lanes) + "-" +
        std::to_string(pauses);
}

// What is wrong with one special schedule, "" when nothing.
std::string scheduleProblems(const std::string& name, const std::vector<Variant>& variants)
{
    std::ostringstream out;
    // Returns at once, since front() below needs an element. Later problems are collected instead,
    // so that one run shows them all.
    if (variants.size() != 1)
        return "holds " + std::to_string(variants.size()) + " ART elements, not one";
    const Variant& v = variants.front();
    // The name is built from the heats actually present, and the declared number is compared
    // separately. A file "4-2-2-0" with one heat thus fails even if its DURCHGAENGE says 2.
    if (nameOf(v.teams, static_cast<int>(v.heats.size()), v.lanes, v.pauses) != name ||
        v.heatsDeclared != static_cast<int>(v.heats.size()))
        out << "content is " << nameOf(v.teams, static_cast<int>(v.heats.size()), v.lanes, v.pauses)
            << " with DURCHGAENGE " << v.heatsDeclared << "\n";

    std::set<std::pair<int, int>> met;
    // One slot more than there are teams, so that a team number is its own index; slot 0 stays
    // unused.
    std::vector<int> games(static_cast<size_t>(v.teams + 1), 0);
    for (size_t i = 0; i < v.heats.size(); ++i) {
        const Heat& h = v.heats[i];
        const std::string at = "heat " + std::to_string(h.number) + ": ";
        if (h.number != static_cast<int>(i + 1))
            out << at << "heats are not numbered 1, 2, ... in order\n";
        // The readers find lane L's game at pair L - 1, so every lane stands in order.
        if (static_cast<int>(h.lanes.size()) != v.lanes)
            out << at << h.lanes.size() << " lanes\n";
        std::set<int> playing;
        for (size_t l = 0; l < h.lanes.size(); ++l) {
            const Lane& g = h.lanes[l];
            if (g.lane != static_cast<int>(l + 1))
                out << at << "lane " << g.lane << " stands at position " << l + 1 << "\n";
            // The lane's position has already been checked, so an empty lane must still stand in
            // its place. If just one side is 0, the lane does not count as empty and team 0 is
            // reported as out of range.
            if (g.starter == 0 && g.opponent == 0)
                continue; // a lane without a game
            for (int t : {g.starter, g.opponent}) {
                if (t < 1 || t > v.teams)
                    out << at << "team " << t << " out of range\n";
                else if (!playing.insert(t).second)
                    out << at << "team " << t << " plays twice\n";
            }
            // A team set against itself has been reported by the loop above, either as playing
            // twice or as out of range. Going on would enter a pair of equal numbers and count two
            // games for one team.
            if (g.starter == g.opponent)
                continue;
            // minmax puts the smaller number first, so 1-2 and 2-1 are the same pair. The set
            // lives across all heats, unlike playing, which starts empty in each.
            if (!met.insert(std::minmax(g.starter, g.opponent)).second)
                out << at << g.starter << " meets " << g.opponent << " again\n";
            // Numbers out of range were reported but not skipped, so this test keeps them from
            // indexing outside games.
            if (g.starter >= 1 && g.starter <= v.teams && g.opponent >= 1 && g.opponent <= v.teams) {
                ++games[static_cast<size_t>(g.starter)];
                ++games[static_cast<size_t>(g.opponent)];
            }
        }
        // Teams that no lane named must be exactly those listed as pausing. With 4 teams and only
        // 1-2 playing, idle is {3, 4}, and a list of just 3 is a problem.
        std::set<int> idle;
        for (int t = 1; t <= v.teams; ++t)
            if (!playing.count(t))
                idle.insert(t);
        const std::set<int> listed(h.pauses.begin(), h.pauses.end());
        if (listed != idle || static_cast<int>(h.pauses.size()) != v.pauses)
            out << at << "pauses listed do not match the " << idle.size() << " teams that do not play\n";
    }
    // The search starts at 1 to leave out the unused slot, whose 0 would otherwise be the minimum.
    // With no teams both iterators are the end, so v.teams must be tested before they are read.
    const auto [least, most] = std::minmax_element(games.begin() + 1, games.end());
    if (v.teams > 0 && *least != *most)
        out << "teams play between " << *least << " and " << *most << " games\n";
    return out.str();
}

} // namespace

TEST(ShippedSchedules, ModeListsNameExactlyTheFilesOfTheirKind)
{
    // Collected over all the lists, so a team count is covered when any one of them offers it.
    std::set<int> teamCounts;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.modeList);
        DataXmlFile list("SPIELPLAN", "");
        ASSERT_TRUE(list.Load(shipped(kind.modeList), true));
        std::vector<std::string> names;
        // The schedule dialog reads the four values in this order and names the schedule from them.
        for (const XmlItem* art = list.m_root.GetItemConst("ART"); art; art = art->GetNextSibling()) {
            const int teams = art->GetItemInt("MANNSCHAFTEN"), heats = art->GetItemInt("DURCHGAENGE");
            const int pauses = art->GetItemInt("PAUSE"), lanes = art->GetItemInt("BAHNEN");
            names.push_back(nameOf(teams, heats, lanes, pauses));
            teamCounts.insert(teams);
        }
        // names keeps repeats and the set drops them, so a difference in size reveals a schedule
        // listed twice.
        const std::set<std::string> unique(names.begin(), names.end());
        EXPECT_EQ(unique.size(), names.size()) << "a schedule listed twice";
        for (const auto& n : names)
            EXPECT_TRUE(IsValidScheduleName(n)) << n;
        // Without this, an empty list and an empty folder would agree in the next comparison.
        EXPECT_FALSE(names.empty());
        EXPECT_EQ(unique, xmlStems(shipped(kind.folder)));
    }
    for (int teams = 4; teams <= 30; ++teams)
        EXPECT_TRUE(teamCounts.count(teams)) << "no schedule for " << teams << " teams";
}

TEST(ShippedSchedules, EverySpecialScheduleIsAProperRoundRobinMatchingItsName)
{
    int files = 0;
    for (const Kind& kind : kKinds) {
        for (const std::string& name : xmlStems(shipped(kind.folder))) {
            SCOPED_TRACE(std::string(kind.folder) + "/" + name);
            ++files;
            ASSERT_TRUE(IsValidScheduleName(name));
            bool loaded = false;
            const auto variants = readSchedule(shipped(std::string(kind.folder) + "/" + name + ".xml"), loaded);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(scheduleProblems(name, variants), "");
        }
    }
    // Folders without files would let the loops above pass without checking anything.
    EXPECT_GT(files, 0);
}

TEST(ShippedSchedules, TheCheckFindsFaultySchedules)
{
    // A sound 4-team heat to spoil: 1-2 on lane 1, 3-4 on lane 2.
    auto sound = [] {
        Variant v;
        v.teams = 4;
        v.heatsDeclared = 1;
        v.lanes = 2;
        v.heats.push_back({1, {{1, 1, 2, 0}, {2, 3, 4, 0}}, {}});
        return std::vector<Variant>{v};
    };
    // The unspoiled schedule has to pass first; otherwise a report in the cases below would prove
    // nothing about what was spoiled.
    ASSERT_EQ(scheduleProblems("4-1-2-0", sound()), "");

    // name is what the spoiled schedule is checked against. Where a case changes the number of
    // heats or pauses, the name changes with it, so that the name itself still fits.
    struct Case {
        const char* what;
        void (*spoil)(Variant&);
        const char* name;
    };
    const Case cases[] = {
        {"name differs", [](Variant&) {}, "4-1-2-2"},
        {"team twice in a heat", [](Variant& v) { v.heats[0].lanes[1].starter = 2; }, "4-1-2-0"},
        {"team beyond the count", [](Variant& v) { v.heats[0].lanes[1].opponent = 5; }, "4-1-2-0"},
        {"lanes out of order", [](Variant& v) { std::swap(v.heats[0].lanes[0], v.heats[0].lanes[1]); }, "4-1-2-0"},
        {"pair met twice",
         [](Variant& v) {
             // The same pairs with sides swapped, 2-1 and 4-3, which also shows that the order
             // within a pair does not matter.
             v.heats.push_back({2, {{1, 2, 1, 0}, {2, 4, 3, 0}}, {}});
             v.heatsDeclared = 2;
         },
         "4-2-2-0"},
        {"pausing team not listed",
         [](Variant& v) {
             v.heats[0].lanes[1] = {2, 0, 0, 0};
             v.pauses = 2;
             v.heats[0].pauses = {3};
         },
         "4-1-2-2"},
        {"playing team listed as pausing", [](Variant& v) { v.heats[0].pauses = {1}; }, "4-1-2-0"},
    };
    // Each case spoils a fresh copy, so no change carries over. Any report counts as found; its
    // wording is not compared.
    for (const Case& c : cases) {
        auto variants = sound();
        c.spoil(variants.front());
        EXPECT_NE(scheduleProblems(c.name, variants), "") << c.what;
    }
}

TEST(ShippedSchedules, FinalsPlayEveryGroupOnItsOwnLanes)
{
    for (const int size : {3, 4}) {
        const std::string file = "Finale/" + std::to_string(size) + "_Mannschaften_Finale.xml";
        SCOPED_TRACE(file);
        bool loaded = false;
        const auto variants = readSchedule(shipped(file), loaded);
        ASSERT_TRUE(loaded);
        // Every ART of a finals file is read, so one must hold it all.
        ASSERT_EQ(variants.size(), 1u);
        const Variant& v = variants.front();
        // Three heats suit both sizes: a group of 3 has 3 pairs and plays one at a time, a group
        // of 4 has 6 pairs and plays two at a time.
        ASSERT_EQ(v.heats.size(), 3u);

        const int lanesPerGroup = size == 3 ? 1 : 2;
        // The first heat sets the number of groups: 32 lanes make 16 groups of 4. The division
        // drops a remainder, but the lane check in the loop then fails, as 33 lanes are not 16 *
        // 2.
        const int groups = static_cast<int>(v.heats.front().lanes.size()) / lanesPerGroup;
        EXPECT_GE(groups, 16);
        // Repeats are refused and teams must stay in their group, so the final count shows whether
        // every pair met: 16 groups of 4 need 16 * 4 * 3 / 2 = 96.
        std::set<std::pair<int, int>> met;
        for (size_t i = 0; i < v.heats.size(); ++i) {
            const Heat& h = v.heats[i];
            EXPECT_EQ(h.number, static_cast<int>(i + 1));
            EXPECT_TRUE(h.pauses.empty());
            ASSERT_EQ(static_cast<int>(h.lanes.size()), groups * lanesPerGroup);
            std::set<int> seen;
            for (size_t l = 0; l < h.lanes.size(); ++l) {
                const Lane& g = h.lanes[l];
                // In lane order, so that the readers' lane count (rows / 3 or / 2) takes whole groups.
                EXPECT_EQ(g.lane, static_cast<int>(l + 1));
                // Groups take consecutive lanes and consecutive team numbers. For size 4, index 5
                // (lane 6) belongs to group 2 with teams 9 to 12; for size 3 it is group 5 with
                // teams 16 to 18.
                const int group = static_cast<int>(l) / lanesPerGroup;
                const int first = group * size + 1, last = first + size - 1;
                std::vector<int> teams = {g.starter, g.opponent};
                if (size == 3)
                    teams.push_back(g.pause); // the group's third team pauses beside its game
                else
                    EXPECT_EQ(g.pause, 0) << "heat " << h.number << " lane " << g.lane;
                for (int t : teams) {
                    EXPECT_TRUE(t >= first && t <= last) << "heat " << h.number << " lane " << g.lane;
                    EXPECT_TRUE(seen.insert(t).second) << "team " << t << " twice in heat " << h.number;
                }
                EXPECT_TRUE(met.insert(std::minmax(g.starter, g.opponent)).second)
                    << g.starter << " meets " << g.opponent << " again";
            }
            // As no team may appear twice, this count means that every team appears in every heat,
            // playing or, in groups of 3, pausing.
            EXPECT_EQ(static_cast<int>(seen.size()), groups * size);
        }
        // Within every group each pair meets once.
        EXPECT_EQ(static_cast<int>(met.size()), groups * size * (size - 1) / 2);
    }
}

TEST(ShippedSchedules, AreWhatTheGeneratorWrites)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess gen;
    gen.start(QStringLiteral(VELMORA_SCHEDULEGEN), {out.path()});
    // False after 60 seconds and also when the program could not be started. The exit status comes
    // before the exit code because the code is meaningful only after a normal exit.
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

    const auto fresh = tree(plat::fromFsPath(std::filesystem::path(out.path().toStdString())));
    const auto ours = tree(shipped());
    ASSERT_FALSE(fresh.empty());
    for (const auto& [rel, bytes] : fresh) {
        // The bytes are compared inside EXPECT_TRUE, which keeps whole files out of the failure
        // message.
        const auto it = ours.find(rel);
        if (it == ours.end())
            ADD_FAILURE() << rel << " is not shipped (run the build target update_schedules)";
        else
            EXPECT_TRUE(it->second == bytes) << rel << " differs from a fresh run (run update_schedules)";
    }
    // The other direction: a file anywhere below the shipped folder that the generator does not
    // write fails here, including one added by hand.
    for (const auto& entry : ours)
        EXPECT_TRUE(fresh.count(entry.first)) << entry.first << " is shipped but no longer generated";
}
