// Every command that finds a team by its start number or tells a status by
// its text decides alike whether team 5 is stored as "5" or as "05" (the
// heat files say "5"), and whether the statuses were set with the language
// chosen now or with the other one: the same rows, the same record of the
// games taken off, the same heat files, the same messages, the same lane
// cards.
#include "view_fixture.h"

#include "entry/bahnkartenlogic.h"
#include "entry/teamentrylogic.h"
#include "event/startnumber.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/statusnote.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using viewtest::ViewTest;

namespace {

namespace fs = std::filesystem;

// How team 5's row holds its number, and the language chosen while a status
// is set (German is chosen otherwise).
struct Spelling {
    const char* five;
    const char* statuses;
};
const Spelling kPlain{"5", "deutsch"};
const Spelling kOther{"05", "englisch"};

// The status texts of both languages, by the status they name.
const std::map<std::string, std::string> kStatusKey = {
    {"Disqualifiziert", "D"}, {"Disqualified", "D"}, {"Nicht angetreten", "N"},
    {"Not present", "N"},     {"Entschuldigt", "E"}, {"Excused", "E"},
};

std::string statusKey(const std::string& text)
{
    const auto found = kStatusKey.find(text);
    return found == kStatusKey.end() ? text : found->second;
}

// Nets by pair, the lower start number's first: team 1 loses every game,
// team 5 beats only team 1, team 6 (marked not present before the first
// heat, then played) wins its games; teams 2 and 4 draw (in heat 4).
const std::map<std::pair<int, int>, std::pair<int, int>> kNets = {
    {{1, 2}, {3, 9}},  {{1, 3}, {2, 7}}, {{1, 4}, {4, 10}}, {{1, 5}, {2, 8}}, {{1, 6}, {5, 11}},
    {{2, 3}, {9, 5}},  {{2, 4}, {7, 7}}, {{2, 5}, {10, 4}}, {{2, 6}, {3, 6}}, {{3, 4}, {7, 3}},
    {{3, 5}, {8, 1}},  {{3, 6}, {4, 9}}, {{4, 5}, {11, 2}}, {{4, 6}, {2, 5}}, {{5, 6}, {3, 7}},
};

// What a command left: every row by its team (the start number plain, the
// status by what it names), the record of the games taken off (numbers
// plain), the heat files' values, and the messages shown.
struct Outcome {
    std::map<int, std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> deductions;
    // The games the tournament abort took back (numbers plain).
    std::vector<std::vector<std::string>> takenBack;
    std::vector<std::vector<std::vector<std::string>>> heats;
    std::vector<std::string> told;
    // The lane cards' headers where a step looked at them.
    std::vector<std::string> headers;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    for (const auto& [team, cells] : o.rows) {
        out << "\n" << team << ":";
        for (const std::string& c : cells)
            out << " [" << c << "]";
    }
    out << "\nrecord:";
    for (const auto& section : o.deductions)
        for (const std::string& v : section)
            out << " " << v;
    out << "\ntaken back:";
    for (const auto& section : o.takenBack)
        for (const std::string& v : section)
            out << " " << v;
    for (const std::string& m : o.told)
        out << "\ntold: " << m;
    for (const std::string& h : o.headers)
        out << "\nheader: " << h;
    return out;
}

class TeamOwners : public ViewTest {
protected:
    using Step = std::function<void()>;

    // Six teams, team 5 as `s` spells it; team 6 marked not present before
    // the first heat, heats 1 to 4 keyed.
    void prepare(const Spelling& s)
    {
        spelling = s;
        std::error_code ec;
        fs::remove_all(plat::fsPath(path("ev")), ec);
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        ligaEvent(6);
        view->m_list.SetItemText(row(5), 1, s.five);
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        underStatusLanguage([&] { command(6, &CGleitorView::OnRowNotPresent); });
        keyHeats(kNets, 1, 4);
        ui().reset();
    }

    // The row of team `team`, however its number is written.
    int row(int team) const
    {
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            if (startnumber::Names(cell(r, 1), team))
                return r;
        return -1;
    }

    // `step` with the language chosen that the statuses are set with, as the
    // language menu sets it.
    void underStatusLanguage(const Step& step)
    {
        const std::string chosen = view->m_languageName;
        view->m_languageName = spelling.statuses;
        step();
        view->m_languageName = chosen;
    }

    // A row-menu command on team `team`, its questions answered with OK.
    void command(int team, void (CGleitorView::*what)())
    {
        select(row(team));
        (view.get()->*what)();
    }

    std::string heatFolder() const { return "ev/Durchg\xE4nge_Liga_12.10.2024"; }

    Outcome outcome()
    {
        Outcome o;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r) {
            std::vector<std::string> cells = view->m_list.GetRow(r).cells;
            cells[1] = startnumber::Plain(cells[1]);
            cells[9] = statusKey(cells[9]);
            o.rows[startnumber::TeamOf(cells[1])] = cells;
        }
        for (auto section : testsupport::decipherValues(path(heatFolder() + "/Abzug_Nicht_Angetreten.dat"))) {
            for (std::string& value : section)
                value = startnumber::Plain(value);
            o.deductions.push_back(section);
        }
        for (auto section : testsupport::decipherValues(path(heatFolder() + "/" + tournament::kTakenBackFileName))) {
            // The heat the abort counted up to, then one section a team.
            if (section.size() == 2)
                continue;
            if (!section.empty())
                section[0] = startnumber::Plain(section[0]);
            o.takenBack.push_back(section);
        }
        for (int heat = 1; heat <= 5; ++heat)
            o.heats.push_back(testsupport::decipherValues(
                path(heatFolder() + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat")));
        for (const auto& m : ui().messages)
            o.told.push_back(keysOf(m.text));
        o.headers = headers;
        return o;
    }

    // Each step of `steps` run on the event as `s` spells it, and what each left.
    std::vector<Outcome> run(const Spelling& s, const std::vector<Step>& steps)
    {
        prepare(s);
        headers.clear();
        std::vector<Outcome> out;
        for (const Step& step : steps) {
            ui().reset();
            step();
            out.push_back(outcome());
        }
        return out;
    }

    // The header of the lane card shown: each side's club or, where it
    // shows one, the status it names; whether it is red; the nets preset.
    void rememberHeader(const CBahnkartenLogic& logic)
    {
        auto side = [](const std::string& text) {
            const size_t begin = text.find_first_not_of('\n');
            return begin == std::string::npos ? std::string() : statusKey(text.substr(begin));
        };
        const auto& banner = logic.m_banner;
        headers.push_back(side(banner.description[3]) + " / " + side(banner.description[4]) +
                          (banner.red ? " red" : "") + " " + logic.Cell(CBahnkartenLogic::kStarterNet) + ":" +
                          logic.Cell(CBahnkartenLogic::kOpponentNet));
    }

    // A message line by line, each text of a language file as its key (a
    // message comes in the language chosen when it is shown), team 5's
    // number plain.
    std::string keysOf(const std::string& message)
    {
        if (languageKeys.empty()) {
            for (const char* language : {"deutsch", "englisch"}) {
                CIniTextFile file(4);
                EXPECT_TRUE(file.Load(std::string("Sprachen\\") + language + ".dll", false, false, false, false));
                std::vector<std::string> sections;
                file.GetSectionNames(sections);
                for (const std::string& section : sections) {
                    std::vector<std::string> keys;
                    file.GetKeys(section, keys);
                    for (const std::string& key : keys)
                        if (const std::string value = file.GetValue(section, key, ""); !value.empty())
                            languageKeys.emplace(value, "[" + section + "/" + key + "]");
                }
            }
            // A text with a place for a name ("%1") stands around it.
            for (const auto& [value, key] : languageKeys) {
                const size_t gap = value.find("%1");
                for (const std::string& part : {value.substr(0, gap), gap == std::string::npos
                                                                          ? std::string()
                                                                          : value.substr(gap + 2)})
                    if (part.size() >= 12)
                        longTexts.emplace_back(part, key);
            }
            std::sort(longTexts.begin(), longTexts.end(),
                      [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        }
        std::string out;
        size_t from = 0;
        for (bool more = true; more; from = from + 1) {
            const size_t end = message.find('\n', from);
            more = end != std::string::npos;
            std::string line = message.substr(from, more ? end - from : std::string::npos);
            if (const auto key = languageKeys.find(line); key != languageKeys.end())
                line = key->second;
            // A text within a line (a write failure's words beside its path).
            for (const auto& [value, key] : longTexts)
                for (size_t at; (at = line.find(value)) != std::string::npos;)
                    line.replace(at, value.size(), key);
            for (size_t at; (at = line.find("05")) != std::string::npos;)
                line.replace(at, 2, "5");
            out += (from ? "\n" : "") + line;
            if (more)
                from = end;
        }
        return out;
    }

    static bool told(const std::vector<std::string>& messages, const std::string& section, const std::string& key)
    {
        for (const std::string& m : messages)
            if (m.find("[" + section + "/" + key + "]") != std::string::npos)
                return true;
        return false;
    }

    Spelling spelling = kPlain;
    std::vector<std::string> headers;
    std::string record; // a copy of the record of the games taken off
    std::map<std::string, std::string> languageKeys; // a text of either language file, and its key
    std::vector<std::pair<std::string, std::string>> longTexts; // the longer ones, longest first
};

TEST_F(TeamOwners, EveryCommandFindsTheTeamByValueAndTheStatusInAnyLanguage)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // What the steps do with team 5 as "5" and the statuses in German.
        std::function<void(const std::vector<Outcome>&)> check;
    };
    auto notPresent = [this](int team) { return [this, team] { command(team, &CGleitorView::OnRowNotPresent); }; };
    auto statusStep = [this](int team, void (CGleitorView::*what)()) {
        return [this, team, what] { underStatusLanguage([&] { command(team, what); }); };
    };
    // The same left waiting: the renames stop after the note and the first
    // heat file.
    auto leftWaiting = [this](int team, void (CGleitorView::*what)()) {
        return [this, team, what] {
            plat::setRenameStopForTesting(4);
            underStatusLanguage([&] { command(team, what); });
            plat::setRenameStopForTesting(0);
            EXPECT_TRUE(view->m_waiting.statusChangeFilesLeft);
        };
    };
    // The record's section of an absent team: its number, then each opponent
    // with the points taken off.
    auto section = [](const Outcome& o, const std::string& absent) {
        for (const auto& s : o.deductions)
            if (!s.empty() && s[0] == absent)
                return s;
        return std::vector<std::string>{};
    };
    // A team's standings: points to difference.
    auto standing = [](const Outcome& o, int team) {
        const std::vector<std::string>& cells = o.rows.at(team);
        return std::vector<std::string>(cells.begin() + 4, cells.begin() + 9);
    };
    const std::vector<Case> cases = {
        {"team 1 not present: team 5 and team 6 beat it, team 6 not present itself",
         {notPresent(1)},
         [&](const std::vector<Outcome>& o) {
             EXPECT_EQ(section(o[0], "1"), (std::vector<std::string>{"1", "4", "2", "2", "2", "5", "2"}));
         }},
        {"team 5 not present: teams 2 and 4 beat it, team 6 not present itself",
         {notPresent(5)},
         [&](const std::vector<Outcome>& o) {
             EXPECT_EQ(section(o[0], "5"), (std::vector<std::string>{"5", "2", "2", "4", "2"}));
         }},
        {"team 5 not present, its row deleted, the team entered anew, not present again, disqualified, the "
         "record put back as it was before, team 3 disqualified",
         {notPresent(5), [this] { command(5, &CGleitorView::OnRowDelete); },
          [this] {
              // Typed as the event held it; stored as its plain digits.
              view->m_saveOnDialogClose = false;
              CTeamEntryLogic window(*view);
              window.Fill();
              window.m_strVereinsname = "Verein 5";
              window.m_strStartnummer = spelling.five;
              window.OnUpdateStartnummer();
              EXPECT_EQ(window.OnOK(), CTeamEntryLogic::Result::Close);
              EXPECT_EQ(cell(row(5), 1), "5");
          },
          notPresent(5),
          [this] {
              record = readFile(heatFolder() + "/Abzug_Nicht_Angetreten.dat");
              underStatusLanguage([&] { command(5, &CGleitorView::OnRowDisqualify); });
          },
          // A copy of the heat folder from before, say: the record names
          // team 5 (as "05" where the row said so) while it is disqualified.
          [this] { writeFile(heatFolder() + "/Abzug_Nicht_Angetreten.dat", record); },
          [this] { command(3, &CGleitorView::OnRowDisqualify); }},
         [&](const std::vector<Outcome>& o) {
             // Entered anew without a mark, the team is asked about as the
             // first time. It is a team of its own: it played none of the
             // deleted team's games, so nothing more is taken off, and what
             // was taken off for the deleted team stays, also once the new
             // team is disqualified.
             EXPECT_TRUE(told(o[3].told, "KONTEXT", "Spielpunkte_Abzug"));
             EXPECT_FALSE(told(o[3].told, "KONTEXT", "Abzug_schon_gemacht"));
             auto ofFive = [](const Outcome& out) {
                 std::vector<std::vector<std::string>> five;
                 for (const auto& s : out.deductions)
                     if (!s.empty() && s[0] == "5")
                         five.push_back(s);
                 return five;
             };
             EXPECT_EQ(ofFive(o[3]), (std::vector<std::vector<std::string>>{section(o[0], "5"), {"5"}}));
             EXPECT_EQ(ofFive(o[4]), (std::vector<std::vector<std::string>>{section(o[0], "5")}));
             EXPECT_EQ(section(o[5], "5"), section(o[0], "5"));
         }},
        {"team 6 readmitted, team 5 not present: team 6 beat it in heat 2, team 5 on the opponent's side",
         {statusStep(6, &CGleitorView::OnRowReadmit), notPresent(5)},
         [&](const std::vector<Outcome>& o) {
             EXPECT_EQ(section(o[1], "5"), (std::vector<std::string>{"5", "2", "2", "6", "2", "4", "2"}));
         }},
        {"team 3 not present, team 1, which it never met, disqualified with German chosen",
         {statusStep(3, &CGleitorView::OnRowNotPresent), [this] { command(1, &CGleitorView::OnRowDisqualify); }},
         [&](const std::vector<Outcome>& o) {
             // Its row keeps its mark and its sort key.
             EXPECT_EQ(standing(o[1], 3), (std::vector<std::string>{"0", "0", "0 : 0", "0", "-10000"}));
         }},
        {"team 1 not present, team 4 not present, team 2 disqualified",
         {notPresent(1), statusStep(4, &CGleitorView::OnRowNotPresent),
          [this] { command(2, &CGleitorView::OnRowDisqualify); }},
         [&](const std::vector<Outcome>& o) {
             EXPECT_EQ(o[1].rows.at(4)[9], "N");
             EXPECT_EQ(o[2].rows.at(2)[9], "D");
         }},
        {"team 5 disqualified, the tournament aborted",
         {statusStep(5, &CGleitorView::OnRowDisqualify), [this] { tournament::OnTournamentAbort(*view); }},
         [&](const std::vector<Outcome>& o) {
             // Every team without a status counts three games without team 5's.
             EXPECT_TRUE(tournament::IsTournamentAborted(*view));
             for (const int team : {1, 2, 3, 4})
                 EXPECT_EQ(standing(o[1], team), standing(o[0], team)) << team;
         }},
        {"team 4 not present, the tournament aborted",
         {statusStep(4, &CGleitorView::OnRowNotPresent), [this] { tournament::OnTournamentAbort(*view); }},
         [&](const std::vector<Outcome>& o) {
             // Team 3 paused in heat 4. Teams 1 and 5 give back their game
             // of heat 4; team 2 keeps its draw against team 4 there and
             // gives back its game against team 1 of heat 3.
             EXPECT_TRUE(tournament::IsTournamentAborted(*view));
             EXPECT_EQ(o[1].takenBack.size(), 3u);
             EXPECT_NE(standing(o[1], 1), standing(o[0], 1));
             EXPECT_NE(standing(o[1], 2), standing(o[0], 2));
             EXPECT_EQ(standing(o[1], 3), standing(o[0], 3));
         }},
        {"team 5 disqualified and saved, a second disqualification's note left, the event opened",
         {statusStep(5, &CGleitorView::OnRowDisqualify),
          [this] {
              // Begun on the event as saved, stopped before the save.
              const std::string event = path("ev/liga.dat");
              ASSERT_TRUE(statusnote::Write(path(heatFolder() + "/" + statusnote::kFileName),
                                            {"liga.dat", cell(row(5), 1), "Disqualifizieren",
                                             statusnote::EventFileDigest(event)}));
              view = std::make_unique<CGleitorView>();
              view->OnInitialUpdate();
              ui().fileAnswers.push_back(event);
              eventfile::OnOpenEvent(*view);
          }},
         [&](const std::vector<Outcome>& o) {
             ASSERT_EQ(o[1].told.size(), 1u);
             EXPECT_TRUE(told(o[1].told, "Auswertung", "Statusaenderung_nur_Notiz"));
             EXPECT_EQ(o[1].rows, o[0].rows);
         }},
        {"team 5 excused, left waiting; German chosen; saved while a heat file still cannot be written; saved",
         {leftWaiting(5, &CGleitorView::OnRowExcused),
          [this] {
              plat::setRenameStopForTesting(2);
              eventfile::OnFileSave(*view);
              plat::setRenameStopForTesting(0);
              ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft);
          },
          [this] { EXPECT_TRUE(eventfile::OnFileSave(*view)); }},
         [&](const std::vector<Outcome>& o) {
             // The change waits as the row names it, and its note stays as it was written.
             EXPECT_FALSE(told(o[2].told, "Auswertung", "Statusaenderung_Notiz_neu"));
             EXPECT_EQ(o[2].rows.at(5)[9], "E");
             EXPECT_FALSE(view->m_waiting.statusChangeFilesLeft);
         }},
        {"team 5 disqualified, left waiting; its row gone; saved",
         {leftWaiting(5, &CGleitorView::OnRowDisqualify),
          // Nothing the program does takes the row while the change waits;
          // the change is finished without it all the same.
          [this] { view->m_list.DeleteItem(row(5)); },
          [this] { EXPECT_TRUE(eventfile::OnFileSave(*view)); }},
         [&](const std::vector<Outcome>& o) {
             EXPECT_FALSE(view->m_waiting.statusChangeFilesLeft);
             EXPECT_NE(o[2].heats, o[0].heats);
         }},
        {"team 3 excused, the lane cards of heat 5",
         {statusStep(3, &CGleitorView::OnRowExcused),
          [this] {
              CBahnkartenLogic logic(*view);
              ASSERT_TRUE(logic.OnInitDialog());
              ASSERT_EQ(logic.m_nDurchgang, 5);
              for (int lane = 1; lane <= 3; ++lane) {
                  ASSERT_EQ(logic.m_nBahn, lane);
                  rememberHeader(logic);
                  if (lane < 3)
                      logic.OnWeiter();
              }
          }},
         [&](const std::vector<Outcome>& o) {
             // Heat 5: no game on lane 1, team 1 against 3 and team 4 against 6.
             ASSERT_EQ(o[1].headers.size(), 3u);
             EXPECT_EQ(o[1].headers[1], "Verein 1 / E red 0:0");
             EXPECT_EQ(o[1].headers[2], "Verein 4 / N red 6:0");
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Outcome> plain = run(kPlain, c.steps);
        c.check(plain);
        const std::vector<Outcome> other = run(kOther, c.steps);
        ASSERT_EQ(other.size(), plain.size());
        for (size_t step = 0; step < plain.size(); ++step)
            EXPECT_EQ(other[step], plain[step]) << "after step " << step + 1;
    }
}

// A waiting change finds its team by value, whatever spelling its record
// holds. No command records another spelling than the row's own today; a
// record of "5" beside a row of "05" still finishes at that row, and the
// note written anew names the team with its club.
TEST_F(TeamOwners, AWaitingChangeFindsItsTeamByTheValueOfItsRecord)
{
    prepare(kOther);
    plat::setRenameStopForTesting(4);
    underStatusLanguage([&] { command(5, &CGleitorView::OnRowDisqualify); });
    plat::setRenameStopForTesting(0);
    ASSERT_TRUE(view->m_waiting.statusChangeFilesLeft);
    EXPECT_EQ(view->m_waiting.statusChangeFilesLeft->startNumber, "05");
    view->m_waiting.statusChangeFilesLeft->startNumber = "5";
    std::error_code ec;
    fs::remove(plat::fsPath(path(heatFolder() + "/" + statusnote::kFileName)), ec);
    ui().reset();
    EXPECT_TRUE(eventfile::OnFileSave(*view));
    EXPECT_FALSE(view->m_waiting.statusChangeFilesLeft);
    std::vector<std::string> told;
    for (const auto& m : ui().messages)
        told.push_back(keysOf(m.text));
    const auto rewritten = std::find_if(told.begin(), told.end(), [](const std::string& m) {
        return m.find("[Auswertung/Statusaenderung_Notiz_neu]") != std::string::npos;
    });
    ASSERT_NE(rewritten, told.end());
    EXPECT_NE(rewritten->find("\n5 Verein 5\n"), std::string::npos) << *rewritten;
}

// An event written before may hold a team without a number, or with 0: no
// team, which the tournament abort neither counts nor changes.
TEST_F(TeamOwners, TheAbortLeavesARowWithoutATeamNumberAsItIs)
{
    // The lane cards show the free side of the row's lanes as 0.
    const Nets nets = {{{0, 2}, {6, 4}}, {{0, 3}, {5, 9}}, {{0, 4}, {7, 3}}, {{0, 5}, {8, 2}},
                       {{2, 3}, {9, 5}}, {{2, 4}, {4, 8}}, {{3, 5}, {6, 6}}, {{4, 5}, {10, 3}}};
    for (const char* none : {"", "0"}) {
        SCOPED_TRACE(std::string("the first row's number: \"") + none + "\"");
        std::error_code ec;
        fs::remove_all(plat::fsPath(path("ev")), ec);
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        ligaEvent(5);
        view->m_list.SetItemText(0, 1, none);
        ASSERT_TRUE(eventfile::OnFileSave(*view));
        // Heats 1 to 4: the row's lane (team 1's, the free side) never pauses.
        keyHeats(nets, 1, 4);
        const int noTeam = rowOf(none);
        ASSERT_GE(noTeam, 0);
        const std::vector<std::string> before = view->m_list.GetRow(noTeam).cells;
        ui().reset();
        tournament::OnTournamentAbort(*view);
        EXPECT_TRUE(tournament::IsTournamentAborted(*view));
        EXPECT_EQ(view->m_list.GetRow(rowOf(none)).cells, before);
    }
}

} // namespace
