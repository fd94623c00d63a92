// schedulegen FOLDER: writes the schedule files the program ships under
// "Spielplan" into FOLDER, through the program's own XML writer.
//
//   Modus_gerade_ohne_pause.xml, Modus_gerade_2_pausen.xml,
//   Modus_besonderer_Spielplan.xml      the lists the schedule dialog offers
//   besgerade0Pausen/T-H-L-P.xml        even team counts, all teams play every heat
//   besgerade2Pausen/T-H-L-P.xml        even team counts, two teams pause every heat
//   besondererSpielplan/T-H-L-P.xml     odd team counts, and fewer lanes than a full heat needs
//   Finale/3_Mannschaften_Finale.xml,
//   Finale/4_Mannschaften_Finale.xml    finals in groups of 3 and 4
//
// T-H-L-P: teams, heats, lanes, and teams that pause in each heat. Every
// schedule lists each lane of each heat in lane order, so the readers find
// lane L's game in pair 2(L-1); the teams that pause are listed under the
// heat's PAUSE element. The output depends on nothing but this program, so
// the files are the same on every run (a test compares them with a fresh run).
//
// The build target update_schedules rewrites resources/Spielplan.

#include "core/xmlfile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMinTeams = 4;
constexpr int kMaxTeams = 30;
// Longer schedules do not fit the printed schedule's page, nor a tournament day or two.
constexpr int kMaxHeats = 30;
// Finals: enough groups for any count the finals set-up takes from groups of kMaxTeams.
constexpr int kFinalsGroups = kMaxTeams;

struct Game {
    int starter;
    int opponent;
};
using Heat = std::vector<Game>; // lane L is entry L - 1

struct Schedule {
    int teams = 0;
    int lanes = 0;
    int pauses = 0;
    std::vector<Heat> heats;

    std::string name() const
    {
        return std::to_string(teams) + "-" + std::to_string(heats.size()) + "-" + std::to_string(lanes) + "-" +
            std::to_string(pauses);
    }
};

// The rounds of a single round robin by the circle method, floor(n/2) games
// each: n - 1 rounds for an even count (team n fixed in the middle), n rounds
// for an odd one (team r + 1 sits out in round r). The starting team
// alternates with the distance on the circle, so every team starts about
// half of its games.
std::vector<Heat> roundRobinRounds(int n)
{
    const bool odd = n % 2 == 1;
    const int m = odd ? n : n - 1;
    std::vector<Heat> rounds;
    for (int r = 0; r < m; ++r) {
        Heat round;
        if (!odd) {
            Game g{n, r + 1};
            if (r % 2 == 1)
                std::swap(g.starter, g.opponent);
            round.push_back(g);
        }
        for (int i = 1; i <= (m - 1) / 2; ++i) {
            Game g{(r + i) % m + 1, (r - i + m) % m + 1};
            if (i % 2 == 0)
                std::swap(g.starter, g.opponent);
            round.push_back(g);
        }
        rounds.push_back(round);
    }
    return rounds;
}

// Puts the games of each heat on the lanes so that a team plays on as many
// different lanes as it can: each game, in turn, takes the free lane its two
// teams have played on least so far (the lowest such lane on a tie).
void spreadLanes(std::vector<Heat>& heats, int teams)
{
    std::vector<std::vector<int>> used; // used[team][lane]: games so far
    for (Heat& heat : heats) {
        const std::size_t lanes = heat.size();
        used.resize(static_cast<std::size_t>(teams + 1), std::vector<int>(lanes, 0));
        Heat placed(lanes);
        std::vector<bool> taken(lanes, false);
        for (const Game& g : heat) {
            auto& a = used[static_cast<std::size_t>(g.starter)];
            auto& b = used[static_cast<std::size_t>(g.opponent)];
            std::size_t best = lanes;
            for (std::size_t l = 0; l < lanes; ++l)
                if (!taken[l] && (best == lanes || a[l] + b[l] < a[best] + b[best]))
                    best = l;
            taken[best] = true;
            placed[best] = g;
            ++a[best];
            ++b[best];
        }
        heat = placed;
    }
}

// Every round of the round robin, cut into heats of `lanes` games.
Schedule splitRoundRobin(int teams, int lanes)
{
    Schedule s;
    s.teams = teams;
    s.lanes = lanes;
    s.pauses = teams - 2 * lanes;
    for (const Heat& round : roundRobinRounds(teams))
        for (std::size_t first = 0; first < round.size(); first += static_cast<std::size_t>(lanes))
            s.heats.emplace_back(round.begin() + static_cast<std::ptrdiff_t>(first),
                                 round.begin() + static_cast<std::ptrdiff_t>(first + static_cast<std::size_t>(lanes)));
    spreadLanes(s.heats, s.teams);
    return s;
}

// Places pairs {a, a + d} (mod n) for the distances d down to 1, disjoint
// from each other and from the positions already taken. Gives up when the
// budget of tries runs out: some gaps have no solution, and proving that
// takes long. The budget is counted, not timed, so every run gives the same.
bool placeDistances(int n, int d, std::vector<int>& start, std::vector<bool>& taken, long& budget)
{
    if (d == 0)
        return true;
    for (int a = 0; a < n; ++a) {
        if (--budget < 0)
            return false;
        const int b = (a + d) % n;
        if (taken[static_cast<std::size_t>(a)] || taken[static_cast<std::size_t>(b)])
            continue;
        taken[static_cast<std::size_t>(a)] = taken[static_cast<std::size_t>(b)] = true;
        start[static_cast<std::size_t>(d)] = a;
        if (placeDistances(n, d - 1, start, taken, budget))
            return true;
        taken[static_cast<std::size_t>(a)] = taken[static_cast<std::size_t>(b)] = false;
    }
    return false;
}

// Even n, two teams pausing in every heat: n heats of n/2 - 1 games. Heat i
// is a base heat moved on by i places around the circle of teams; the base
// heat uses every distance 1 .. n/2 - 1 once, so every pair at a distance
// below n/2 meets exactly once. Each team thus meets all but its opposite
// team (distance n/2), plays n - 2 games, starts half of them and pauses
// twice, the two pauses as far apart as the circle allows.
Schedule evenWithTwoPauses(int n)
{
    const int half = n / 2;
    std::vector<int> start(static_cast<std::size_t>(half), 0);
    int gap = half;
    for (; gap >= 1; --gap) {
        std::vector<bool> taken(static_cast<std::size_t>(n), false);
        taken[0] = taken[static_cast<std::size_t>(gap)] = true; // the base heat's pausing teams
        long budget = 1'000'000;
        if (placeDistances(n, half - 1, start, taken, budget))
            break;
    }
    if (gap < 1)
        return {};

    Schedule s;
    s.teams = n;
    s.lanes = half - 1;
    s.pauses = 2;
    for (int i = 0; i < n; ++i) {
        Heat heat;
        for (int d = half - 1; d >= 1; --d) {
            const int a = start[static_cast<std::size_t>(d)];
            heat.push_back({(a + i) % n + 1, (a + d + i) % n + 1});
        }
        s.heats.push_back(heat);
    }
    spreadLanes(s.heats, s.teams);
    return s;
}

// Finals: group k (from 0) is the teams k*size + 1 .. k*size + size, the
// k-th teams of the groups' own events (the finals list is ordered so). In
// groups of 3 the group plays on lane k + 1 and its third team pauses; in
// groups of 4 on lanes 2k + 1 and 2k + 2. Lanes run in order, so a reader
// that takes the lanes up to the finals' lane count gets the first groups.
struct FinalsGame {
    int lane;
    Game game;
    int pause; // 0: nobody pauses beside this game
};

std::vector<std::vector<FinalsGame>> finals(int size, int groups)
{
    // Positions within a group, per heat: (starter, opponent) pairs.
    using Pairs = std::vector<std::pair<int, int>>;
    const std::vector<Pairs> ofThree = {{{0, 1}}, {{2, 0}}, {{1, 2}}};
    const std::vector<Pairs> ofFour = {{{0, 1}, {2, 3}}, {{2, 0}, {3, 1}}, {{0, 3}, {1, 2}}};
    const std::vector<Pairs>& plan = size == 3 ? ofThree : ofFour;
    std::vector<std::vector<FinalsGame>> heats;
    for (const Pairs& pairs : plan) {
        std::vector<FinalsGame> heat;
        for (int k = 0; k < groups; ++k) {
            int lane = k * static_cast<int>(pairs.size());
            for (const auto& [a, b] : pairs) {
                FinalsGame g{++lane, {k * size + a + 1, k * size + b + 1}, 0};
                if (size == 3)
                    g.pause = k * size + (3 - a - b) + 1;
                heat.push_back(g);
            }
        }
        heats.push_back(heat);
    }
    return heats;
}

void addHead(XmlItem& art, int teams, int heats, int lanes, int pauses)
{
    art.AddItem("MANNSCHAFTEN", teams);
    art.AddItem("DURCHGAENGE", heats);
    art.AddItem("BAHNEN", lanes);
    art.AddItem("PAUSE", pauses);
}

bool save(CXmlFile& file, const std::string& path)
{
    if (file.Save(path, CXmlFile::kAttributeLimit))
        return true;
    const int err = file.GetLastWriteResult().failure.error;
    std::fprintf(stderr, "schedulegen: %s: not written%s%s\n", path.c_str(), err ? ": " : "",
                 err ? plat::systemErrorText(err).c_str() : "");
    return false;
}

bool writeSchedule(const Schedule& s, const std::string& path)
{
    CXmlFile file("SPIELPLAN");
    XmlItem* art = file.AddItem("ART");
    addHead(*art, s.teams, static_cast<int>(s.heats.size()), s.lanes, s.pauses);
    for (std::size_t h = 0; h < s.heats.size(); ++h) {
        XmlItem* heat = art->AddItem("DURCHGANG");
        heat->AddItem("DURCHGANG", static_cast<int>(h + 1));
        std::vector<bool> plays(static_cast<std::size_t>(s.teams + 1), false);
        for (std::size_t l = 0; l < s.heats[h].size(); ++l) {
            const Game& g = s.heats[h][l];
            XmlItem* lane = heat->AddItem("BAHN");
            lane->AddItem("BAHN", static_cast<int>(l + 1));
            lane->AddItem("ANSPIELER", g.starter);
            lane->AddItem("GEGNER", g.opponent);
            plays[static_cast<std::size_t>(g.starter)] = plays[static_cast<std::size_t>(g.opponent)] = true;
        }
        if (s.pauses > 0) {
            XmlItem* pause = heat->AddItem("PAUSE");
            int n = 0;
            for (int t = 1; t <= s.teams; ++t)
                if (!plays[static_cast<std::size_t>(t)])
                    pause->AddItem("PAUSE_" + std::to_string(++n), t);
        }
    }
    return save(file, path);
}

bool writeFinals(int size, const std::string& path)
{
    const auto heats = finals(size, kFinalsGroups);
    CXmlFile file("SPIELPLAN");
    XmlItem* art = file.AddItem("ART");
    // The readers take teams and lanes from the finals list; these describe the whole file.
    addHead(*art, size * kFinalsGroups, static_cast<int>(heats.size()), static_cast<int>(heats.front().size()),
            size == 3 ? kFinalsGroups : 0);
    for (std::size_t h = 0; h < heats.size(); ++h) {
        XmlItem* heat = art->AddItem("DURCHGANG");
        heat->AddItem("DURCHGANG", static_cast<int>(h + 1));
        for (const FinalsGame& g : heats[h]) {
            XmlItem* lane = heat->AddItem("BAHN");
            lane->AddItem("BAHN", g.lane);
            lane->AddItem("ANSPIELER", g.game.starter);
            lane->AddItem("GEGNER", g.game.opponent);
            if (g.pause > 0)
                lane->AddItem("PAUSE_1", g.pause);
        }
    }
    return save(file, path);
}

struct Kind {
    const char* folder;
    const char* modeList;
    std::vector<Schedule> schedules;
};

std::vector<Kind> kinds()
{
    Kind even0{"besgerade0Pausen", "Modus_gerade_ohne_pause.xml", {}};
    Kind even2{"besgerade2Pausen", "Modus_gerade_2_pausen.xml", {}};
    Kind special{"besondererSpielplan", "Modus_besonderer_Spielplan.xml", {}};
    for (int n = kMinTeams; n <= kMaxTeams; ++n) {
        const int full = n / 2; // games of a round
        if (n % 2 == 0) {
            even0.schedules.push_back(splitRoundRobin(n, full));
            even2.schedules.push_back(evenWithTwoPauses(n));
        } else {
            special.schedules.push_back(splitRoundRobin(n, full));
        }
        // Fewer lanes: each round cut into equal heats, within a sensible length.
        for (int lanes = full - 1; lanes >= 1; --lanes) {
            const int rounds = n % 2 == 0 ? n - 1 : n;
            if (full % lanes == 0 && rounds * (full / lanes) <= kMaxHeats)
                special.schedules.push_back(splitRoundRobin(n, lanes));
        }
    }
    return {even0, even2, special};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: schedulegen FOLDER\n");
        return 2;
    }
    const std::string folder = plat::fromFsPath(std::filesystem::path(argv[1]));
    bool ok = true;

    for (const Kind& kind : kinds()) {
        const std::string kindFolder = plat::joinPath(folder, kind.folder);
        // Files of schedules no longer made must not linger beside the list.
        std::error_code ec;
        if (std::filesystem::is_directory(plat::fsPath(kindFolder), ec))
            for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(kindFolder)))
                if (entry.is_regular_file() && entry.path().extension() == ".xml")
                    std::filesystem::remove(entry.path());
        if (!plat::createFolders(kindFolder)) {
            std::fprintf(stderr, "schedulegen: cannot create %s\n", kindFolder.c_str());
            return 1;
        }

        CXmlFile list("SPIELPLAN");
        for (const Schedule& s : kind.schedules) {
            if (s.heats.empty()) {
                std::fprintf(stderr, "schedulegen: no schedule for %d teams in %s\n", s.teams, kind.folder);
                ok = false;
                continue;
            }
            ok = writeSchedule(s, plat::joinPath(kindFolder, s.name() + ".xml")) && ok;
            addHead(*list.AddItem("ART"), s.teams, static_cast<int>(s.heats.size()), s.lanes, s.pauses);
        }
        ok = save(list, plat::joinPath(folder, kind.modeList)) && ok;
    }

    const std::string finalsFolder = plat::joinPath(folder, "Finale");
    if (!plat::createFolders(finalsFolder)) {
        std::fprintf(stderr, "schedulegen: cannot create %s\n", finalsFolder.c_str());
        return 1;
    }
    ok = writeFinals(3, plat::joinPath(finalsFolder, "3_Mannschaften_Finale.xml")) && ok;
    ok = writeFinals(4, plat::joinPath(finalsFolder, "4_Mannschaften_Finale.xml")) && ok;
    return ok ? 0 : 1;
}
