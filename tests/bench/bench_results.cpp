// How long the commands and printouts of a team event take through the
// program's own command paths, against the floor: every value of every heat
// file of the event deciphered once, on one core. Events of 8, 16, 32 and 64
// teams, each with all of its heats stored (an even team count plays as many
// heats as it has teams; no lane is left without a card).
//
//   build/bench/bench_results [team count ...]
//   BENCH_ONLY=<part of a row's name> build/bench/bench_results 64
//   BENCH_KEEP_EVENT=<folder> build/bench/bench_results 64   (writes the events there, measures nothing)
//
// Every command runs three times, each time on the event as it was stored
// a while ago and opened; the table gives the shortest run in seconds and as
// a ratio to the floor of the same event (a run longer than two seconds is
// not repeated). Twice: once as in the middle of a session (the program has
// read the event's heat files ahead while it waited for the user), once for
// a command given right after the program started and opened the event
// (nothing of the files known yet). A printout is one print job of every
// page the print dispatch lays out for it, each page drawn as the preview
// draws it, as a picture (no printer). The machine's load is printed with
// it: other work on the machine lengthens every figure.

#include "core/inifile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "entry/bahnkartenlogic.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "controls/controlid.h"
#include "platform/ui.h"
#include "printing/printdialogs.h"
#include "printing/printjob.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "results/pairing.h"
#include "results/ranking.h"
#include "results/standings.h"
#include "results/statuswalk.h"
#include "view/gleitorview.h"

#include "benchsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::Clock;
using bench::loadAverage;
using bench::secondsSince;

// Answers every box as the organiser would (OK, Yes) and the Open dialog
// with the event file; reports any box that was not expected.
class BenchUi : public bench::AnsweringUi {
public:
    int expected = 0; // boxes the next command asks

protected:
    void OnBox(const std::string& text) override
    {
        if (expected > 0)
            --expected;
        else
            std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
    }
};

BenchUi ui;

const char* const kKind = "Liga";
const char* const kDate = "1.1.2025";

// The values of one lane card as the dialog stores them: the six ends of
// both sides typed, row sums and net values computed.
heatfile::LaneCardRecord card(int starter, int opponent, int seed)
{
    heatfile::LaneCardRecord r;
    r[heatfile::kStarterNumber] = std::to_string(starter);
    r[heatfile::kOpponentNumber] = std::to_string(opponent);
    if (starter == 0)
        return r; // a lane without a game: nothing but the start numbers
    int plus[2] = {0, 0}, minus[2] = {0, 0};
    for (int end = 0; end < 6; ++end) {
        const int a = (seed + end * 7) % 5, b = (seed * 3 + end) % 4;
        r[static_cast<size_t>(1 + end)] = std::to_string(a);
        r[static_cast<size_t>(7 + end)] = std::to_string(b);
        r[static_cast<size_t>(24 + end)] = std::to_string(b);
        r[static_cast<size_t>(30 + end)] = std::to_string(a);
        plus[0] += a;
        minus[0] += b;
        plus[1] += b;
        minus[1] += a;
    }
    for (int side = 0; side < 2; ++side) {
        const size_t base = side == 0 ? 19 : 42;
        r[base] = std::to_string(plus[side]);
        r[base + 1] = std::to_string(minus[side]);
        r[base + 2] = "";
        r[base + 3] = std::to_string(plus[side] - minus[side]);
    }
    return r;
}

struct Lane {
    int starter = 0;
    int opponent = 0;
};

// The pairing of a heat; a lane whose two entries are alike has no game.
std::vector<Lane> lanesOf(int teams, int heat)
{
    PairingTable table{};
    if (heat == 1)
        ComputeFirstRoundLanes(table, teams);
    else
        ComputeRoundPairing(table, teams, heat);
    std::vector<Lane> lanes;
    for (int lane = 1; lane <= teams / 2; ++lane) {
        const int a = PairingStarter(table, lane), b = PairingOpponent(table, lane);
        lanes.push_back(a == b ? Lane{} : Lane{a, b});
    }
    return lanes;
}

class Bench {
public:
    explicit Bench(int teams)
        : m_teams(teams)
    {
        m_folder = plat::fromFsPath(fs::path(m_dir.path().toStdString()));
        m_event = m_folder + "/ev/liga.dat";
        m_heatFolder = m_folder + "/ev/" + *heatfile::HeatFolderName(kKind, kDate, false);
    }

    void Build();
    // Copies of the event, with all heats stored ("all") and with the last
    // one still to be entered ("all_but_last"), for use in the program.
    void CopyEventTo(const std::string& folder) const;
    double MeasureFloor();
    // The shortest of three runs of `timed`, each after `prepare`.
    double Measure(const std::function<void()>& prepare, const std::function<void()>& timed);

    // The event as stored: all heats (`whole`) or all but the last, whose
    // file is missing; then opened as Open opens it.
    void Restore(bool whole);
    void Open();

    std::unique_ptr<CGleitorView> view;
    int m_teams;
    std::string m_event;
    // Nothing of the event's files known when a command comes (the program
    // has just started and opened the event).
    bool m_cold = false;

    std::string HeatPath(int heat) const
    {
        return m_heatFolder + "/Durchgang_" + kKind + "_" + std::to_string(heat) + "_1.dat";
    }
    // Types the lane's card into the dialog as the organiser would.
    static void TypeCard(CBahnkartenLogic& logic, int seed);

private:
    void WriteHeat(int heat);
    void SaveState(const std::string& copy, int heatsInStandings);

    QTemporaryDir m_dir;
    std::string m_folder;
    std::string m_heatFolder;
};

void Bench::WriteHeat(int heat)
{
    const CStringCipher cipher;
    CIniTextFile file(4);
    file.LoadPath(HeatPath(heat), false, true, true, false);
    int lane = 0;
    for (const Lane& l : lanesOf(m_teams, heat)) {
        ++lane;
        const std::string section = cipher.Encrypt("Bahn_" + std::to_string(lane));
        const auto record = card(l.starter, l.opponent, heat * 31 + lane);
        for (int i = 0; i < heatfile::kRecordSize; ++i)
            file.SetValue(section, cipher.Encrypt(heatfile::kRecordKeys[static_cast<size_t>(i)]),
                          cipher.Encrypt(record[static_cast<size_t>(i)]));
    }
    file.Save(false);
}

void Bench::SaveState(const std::string& copy, int heatsInStandings)
{
    // The standings as the lane cards' OK left them, ranked, the event saved,
    // and the round position of the last OK.
    CGleitorView& v = *view;
    for (int r = 0; r < m_teams; ++r)
        for (auto [c, text] : {std::pair{4, "0"}, {5, "0"}, {6, "0 : 0"}, {7, "0.000"}, {8, "0"}})
            v.m_list.SetItemText(r, c, text);
    const standings::StatusTexts none;
    for (int heat = 1; heat <= heatsInStandings; ++heat) {
        CIniTextFile file(4);
        file.LoadPathReadOnly(HeatPath(heat), true);
        standings::AddGames(v.m_list, heatfile::ReadGames(file, v.m_cipher), none, standings::Points{},
                            standings::RowMatch::Every, standings::QuotientStyle::Rounded);
    }
    ranking::RankList(v);
    eventfile::OnFileSave(v);
    CIniTextFile unused(4);
    CLaneCardResults position(v, unused);
    position.m_strStartDurchgang = std::to_string(heatsInStandings);
    position.m_strStartRunde = "1";
    position.WriteRoundPosition(std::to_string(heatsInStandings), "1");
    fs::remove_all(plat::fsPath(copy));
    fs::copy(plat::fsPath(m_folder + "/ev"), plat::fsPath(copy), fs::copy_options::recursive);
}

void Bench::Build()
{
    plat::setProgramFolder(m_folder);
    plat::setSettingsFolder(plat::joinPath(m_folder, ".settings"));
    // The program folder's data, as the build puts it beside the program.
    for (const char* data : {"Sprachen", "Sonstiges", "Spielplan", "Startkarten"})
        fs::copy(fs::path(VELMORA_SHIPPED_DIR) / data, plat::fsPath(m_folder + "/" + data), fs::copy_options::recursive);
    std::ofstream(plat::fsPath(m_folder + "/languageSys.dat")) << "[choosen]\r\nlanguage=deutsch\r\n";
    lang::setChosenLanguage("deutsch");

    view = std::make_unique<CGleitorView>();
    view->OnInitialUpdate();
    CGleitorView& v = *view;
    v.SetupTeamGroupA();
    v.m_list.DeleteAllItems();
    v.m_Veranstaltungsart = kKind;
    v.m_Datum = kDate;
    v.m_eventFilePath = m_event;
    for (int r = 0; r < m_teams; ++r) {
        const int row = v.m_list.InsertItem(r, std::to_string(r + 1));
        v.m_list.SetItemText(row, 1, std::to_string(r + 1));
        v.m_list.SetItemText(row, 2, "Verein " + std::to_string(r + 1));
        v.m_list.SetItemText(row, 3, "AT");
    }
    v.m_rowCount = m_teams;
    v.m_currentRound = 1;
    plat::createFolders(m_heatFolder);

    std::fprintf(stderr, "%d teams: writing %d heat files of %d lanes...\n", m_teams, m_teams, m_teams / 2);
    for (int heat = 1; heat < m_teams; ++heat)
        WriteHeat(heat);
    SaveState(m_folder + "/all_but_last", m_teams - 1);
    WriteHeat(m_teams);
    SaveState(m_folder + "/all", m_teams);
}

void Bench::CopyEventTo(const std::string& folder) const
{
    for (const char* state : {"all", "all_but_last"}) {
        const std::string to = plat::joinPath(folder, state);
        fs::create_directories(plat::fsPath(to));
        fs::copy(plat::fsPath(m_folder + "/" + state), plat::fsPath(to),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::fprintf(stderr, "%d teams: the event is %s\n", m_teams, plat::joinPath(to, "liga.dat").c_str());
    }
}

double Bench::MeasureFloor()
{
    const CStringCipher cipher;
    std::size_t values = 0;
    const double best = bench::floorOf(
        [&](std::size_t& count) {
            for (int heat = 1; heat <= m_teams; ++heat) {
                CIniTextFile file(4);
                file.LoadPathReadOnly(HeatPath(heat), true);
                for (int s = 1; s <= file.GetSectionCount(); ++s) {
                    const std::string_view name = file.SectionNameAt(s);
                    for (int k = 0; k < file.GetKeyCount(name); ++k) {
                        if (cipher.Decrypt(file.GetValueOfKeyAt(name, k)).size() > 1000)
                            std::fprintf(stderr, "?");
                        ++count;
                    }
                }
            }
        },
        values);
    std::fprintf(stderr, "%d teams: floor %zu values deciphered in %.3f s\n", m_teams, values, best);
    return best;
}

void Bench::Restore(bool whole)
{
    fs::remove_all(plat::fsPath(m_folder + "/ev"));
    fs::copy(plat::fsPath(m_folder + (whole ? "/all" : "/all_but_last")), plat::fsPath(m_folder + "/ev"),
             fs::copy_options::recursive);
    // Stored a while ago, as an organiser's files are when a command comes.
    const auto before = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(m_folder + "/ev")))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), before);
    if (m_cold) {
        CIniTextFile::ForgetKnownFiles();
        statuswalk::ForgetZerosMadeAhead();
    }
    Open();
    if (m_cold)
        return;
    // In the middle of a session the program has read the heat files ahead
    // while it waited for the user.
    if (!view->FinishReadAhead())
        std::fprintf(stderr, "nothing was read ahead after the event was opened\n");
}

void Bench::Open()
{
    ui.openPath = m_event;
    eventfile::OnOpenEvent(*view);
}

double Bench::Measure(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    return bench::shortestRun(prepare, timed, [] {
        if (ui.expected != 0)
            std::fprintf(stderr, "%d expected messages were not shown\n", ui.expected);
        ui.expected = 0;
    });
}

void Bench::TypeCard(CBahnkartenLogic& logic, int seed)
{
    if (logic.m_nStartNrAnspieler == 0)
        return; // a lane without a game takes no card
    for (int end = 1; end <= 6; ++end) {
        const int a = (seed + end * 7) % 5, b = (seed * 3 + end) % 4;
        logic.OnCellUpdate(CBahnkartenLogic::EndCell(0, 0, end), std::to_string(a));
        logic.OnCellUpdate(CBahnkartenLogic::EndCell(0, 1, end), std::to_string(b));
        logic.OnCellUpdate(CBahnkartenLogic::EndCell(1, 0, end), std::to_string(b));
        logic.OnCellUpdate(CBahnkartenLogic::EndCell(1, 1, end), std::to_string(a));
    }
}

// One print job of the view as a direct print runs it: the pages counted,
// then each drawn, here as a picture of 24 dots per inch (as the preview
// draws its pages). Returns the pages drawn; -1 when the job was refused.
int PrintJob(CGleitorView& v)
{
    QPrinter& printer = v.JobPrinter();
    CPrintInfo info;
    info.m_bDirect = true;
    info.m_pPrinter = &printer;
    v.m_printing = true;
    if (!v.OnPreparePrinting(info))
        return -1;
    int pages = 0;
    for (int page = info.GetFromPage(); page <= info.GetToPage(); ++page, ++pages) {
        info.m_nCurPage = page;
        DrawPreviewPage(v, info, printer, 24);
    }
    return pages;
}

// The printouts of a team event: what the print dispatch lays out with no
// print window open, and with each print window and each of its choices.
struct Printout {
    const char* name;
    // Opens its print window (after the event was opened) and makes its choices.
    std::function<void(CGleitorView&, int teams)> open;
};

template <typename W> W* control(QWidget* dialog, int id)
{
    return qobject_cast<W*>(FindDlgItem(dialog, id));
}

// The lane-card print window opened by `command`, with one box of cards
// (stripes, sheets) per page checked: 1067, 1068 or 1071.
std::function<void(CGleitorView&, int)> laneCardWindow(void (CGleitorView::*command)(), int perPage,
                                                       bool blank = false)
{
    return [command, perPage, blank](CGleitorView& v, int) {
        (v.*command)();
        QWidget* dialog = v.m_pLaneCardPrintDlg;
        if (auto* box = control<QCheckBox>(dialog, perPage))
            box->click();
        if (blank)
            control<QComboBox>(dialog, 1057)->setCurrentText(QStringLiteral("30"));
    };
}

const std::vector<Printout> kPrintouts = {
    {"team standings (the list, with the results of the current heat)", [](CGleitorView&, int) {}},
    {"participant list",
     [](CGleitorView& v, int) {
         v.OnPrintParticipantList();
         v.ParticipantListPrintDialog()->ParticipantListPrintState().m_chk1ListPerPage = true;
     }},
    {"schedule",
     [](CGleitorView& v, int) {
         v.OnPrintSchedule();
         v.ParticipantListPrintDialog()->ParticipantListPrintState().m_chk1ListPerPage = true;
     }},
    {"payment confirmations, 1 a page",
     [](CGleitorView& v, int) {
         v.OnPrintPaymentConfirmation();
         v.PaymentPrintDialog()->PaymentPrintState().m_chkNamesPerPage[3] = true;
     }},
    {"payment confirmations, 3 a page",
     [](CGleitorView& v, int) {
         v.OnPrintPaymentConfirmation();
         v.PaymentPrintDialog()->PaymentPrintState().m_chkNamesPerPage[5] = true;
     }},
    {"lane cards of every heat, 1 a page", laneCardWindow(&CGleitorView::OnPrintLaneCards, 1067)},
    {"lane cards of every heat, 2 a page", laneCardWindow(&CGleitorView::OnPrintLaneCards, 1068)},
    {"lane cards of every heat, 4 a page", laneCardWindow(&CGleitorView::OnPrintLaneCards, 1071)},
    {"team stripes, 1 a page", laneCardWindow(&CGleitorView::OnPrintTeamStripes, 1067)},
    {"team stripes, 2 a page", laneCardWindow(&CGleitorView::OnPrintTeamStripes, 1068)},
    {"team stripes without names (30 teams), 1 a page",
     laneCardWindow(&CGleitorView::OnPrintBlankTeamStripes, 1067, true)},
    {"team stripes without names (30 teams), 2 a page",
     laneCardWindow(&CGleitorView::OnPrintBlankTeamStripes, 1068, true)},
    {"game-result sheets of every team, 1 a page", laneCardWindow(&CGleitorView::OnPrintGameResults, 1067)},
    {"game-result sheets of every team, 2 a page", laneCardWindow(&CGleitorView::OnPrintGameResults, 1068)},
};

struct Row {
    std::string name;
    std::map<int, double> seconds;
    std::map<int, int> pages; // printouts
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::prepareEnvironment(home);
    QApplication app(argc, argv);
    // The figures below are printed with a full stop on any desktop; the
    // program's own number texts do not depend on this.
    std::setlocale(LC_NUMERIC, "C");
    plat::setUiHandler(&ui);

    const std::vector<int> counts = bench::sizesFrom(argc, argv, {8, 16, 32, 64});
    const auto wanted = bench::wantedRows();

    const std::string loadBefore = loadAverage();
    std::map<int, double> floors;
    std::vector<Row> commands = {
        {"Open", {}, {}},
        {"Save", {}, {}},
        {"Sort", {}, {}},
        {"status change of one row (disqualify): the row marked", {}, {}},
        {"the status change's steps while the program waits (every step)", {}, {}},
        {"the longest of the status change's steps", {}, {}},
        {"the same after 49 status changes of other teams that day, every step", {}, {}},
        {"the longest of those steps (late in the day)", {}, {}},
        {"a day of 50 status changes of different teams, each whole: the median of the first ten", {}, {}},
        {"the same: the median of the last ten", {}, {}},
        {"lane-card dialog opened on a stored heat, re-entered", {}, {}},
        {"the heat entered again taken out while the dialog waits (every step)", {}, {}},
        {"the longest of those steps", {}, {}},
        {"Cancel after the heat was re-entered", {}, {}},
        {"next lane (a card stored)", {}, {}},
        {"OK on the last lane card", {}, {}},
    };
    for (const Printout& p : kPrintouts)
        commands.push_back({std::string("printout: ") + p.name, {}, {}});
    std::vector<Row> rows = commands;
    std::vector<Row> coldRows = commands;

    for (const int teams : counts) {
        Bench bench(teams);
        bench.Build();
        if (const QString keep = qEnvironmentVariable("BENCH_KEEP_EVENT"); !keep.isEmpty()) {
            bench.CopyEventTo(keep.toStdString() + "/" + std::to_string(teams));
            continue;
        }
        floors[teams] = bench.MeasureFloor();
        for (const bool cold : {false, true}) {
            bench.m_cold = cold;
            CGleitorView& v = *bench.view;
            auto row = [&](const std::string& name) -> Row& {
                for (Row& r : cold ? coldRows : rows)
                    if (r.name == name)
                        return r;
                return rows.front();
            };
            // The command's figure, when it is wanted.
            auto measure = [&](const std::string& name, const std::function<void()>& prepare,
                               const std::function<void()>& timed) {
                if (wanted(name))
                    row(name).seconds[teams] = bench.Measure(prepare, timed);
            };

            measure(
                "Open",
                [&] {
                    bench.Restore(true);
                    if (cold)
                        CIniTextFile::ForgetKnownFiles();
                },
                [&] { bench.Open(); });
            measure("Save", [&] { bench.Restore(true); }, [&] { eventfile::OnFileSave(v); });
            measure("Sort", [&] { bench.Restore(true); }, [&] { ranking::RankList(v); });

            // A status change as the program's window gives it: the row
            // marked at once, the heat files walked in steps while the
            // program waits; the steps together and the longest of them,
            // which a key pressed meanwhile waits at most.
            int team = 0;
            // Round and round: a small event has fewer teams than runs.
            auto markNextTeam = [&] {
                team = team % teams + 1;
                for (int r = 0; r < v.m_list.GetItemCount(); ++r) {
                    const bool marked = v.m_list.GetItemText(r, 1) == std::to_string(team);
                    v.m_list.SetSelected(r, marked);
                    if (marked)
                        v.m_list.SetSelectionMark(r);
                }
            };
            v.SetStatusChangeInSteps(true);
            // The longest step of a run, the shortest of those of the runs.
            double longestStatusStep = 1e9;
            auto statusSteps = [&] {
                double longest = 0;
                for (bool more = true; more;) {
                    const auto start = Clock::now();
                    more = v.StepStatusChange();
                    longest = std::max(longest, secondsSince(start));
                }
                longestStatusStep = std::min(longestStatusStep, longest);
            };
            measure(
                "status change of one row (disqualify): the row marked",
                [&] {
                    v.FinishStatusChange();
                    bench.Restore(true);
                    markNextTeam();
                },
                [&] { v.OnRowDisqualify(); });
            const std::string steps = "the status change's steps while the program waits (every step)";
            longestStatusStep = 1e9;
            measure(
                steps,
                [&] {
                    v.FinishStatusChange();
                    bench.Restore(true);
                    markNextTeam();
                    v.OnRowDisqualify();
                },
                statusSteps);
            if (wanted(steps)) {
                row("the longest of the status change's steps").seconds[teams] = longestStatusStep;
                if (!plat::fileExists(bench.HeatPath(1) + ".001"))
                    std::fprintf(stderr, "the status change made no backup of heat 1\n");
            }

            // A status change as the program makes it, from the command to
            // its last step (the event saved).
            auto wholeStatusChange = [&] {
                markNextTeam();
                v.OnRowDisqualify();
                while (v.StepStatusChange()) {
                }
            };
            // Late in the day: the status changes of other teams made before,
            // as the program makes them, each with its numbered copies of the
            // heat files and of the event.
            const std::string late = "the same after 49 status changes of other teams that day, every step";
            longestStatusStep = 1e9;
            measure(
                late,
                [&] {
                    v.FinishStatusChange();
                    bench.Restore(true);
                    for (int change = 1; change < 50; ++change)
                        wholeStatusChange();
                    markNextTeam();
                    v.OnRowDisqualify();
                },
                statusSteps);
            if (wanted(late)) {
                row("the longest of those steps (late in the day)").seconds[teams] = longestStatusStep;
                if (teams >= 50 && !plat::fileExists(bench.HeatPath(1) + ".002"))
                    std::fprintf(stderr, "the day's status changes made no backups of heat 1\n");
            }

            // A day of status changes: does the fiftieth cost what the first does?
            const std::string day = "a day of 50 status changes of different teams, each whole: the median of the first ten";
            if (wanted(day)) {
                v.FinishStatusChange();
                bench.Restore(true);
                std::vector<double> each;
                for (int change = 1; change <= 50; ++change) {
                    const auto start = Clock::now();
                    wholeStatusChange();
                    each.push_back(secondsSince(start));
                }
                auto median = [](std::vector<double> times) {
                    std::sort(times.begin(), times.end());
                    return (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
                };
                row(day).seconds[teams] = median({each.begin(), each.begin() + 10});
                row("the same: the median of the last ten").seconds[teams] = median({each.end() - 10, each.end()});
                if (qEnvironmentVariableIsSet("BENCH_DAY_EACH")) {
                    std::fprintf(stderr, "%d teams, %s: each status change of the day (ms):", teams,
                                 cold ? "right after the start" : "in the middle of a session");
                    for (const double t : each)
                        std::fprintf(stderr, " %.0f", t * 1000);
                    std::fprintf(stderr, "\n");
                }
            }
            v.FinishStatusChange();
            v.SetStatusChangeInSteps(false);

            // Every heat holds its cards: the dialog offers the last one again,
            // and it is entered again.
            std::unique_ptr<CBahnkartenLogic> logic;
            // The dialog opened on the event as stored; as the dialog does, a
            // heat entered again is taken out in steps while it waits.
            auto openDialog = [&] {
                logic = std::make_unique<CBahnkartenLogic>(v);
                logic->SetRemovalInSteps(true);
                logic->OnInitDialog();
            };
            measure(
                "lane-card dialog opened on a stored heat, re-entered",
                [&] {
                    logic.reset();
                    bench.Restore(true);
                    ui.expected = 2;
                },
                openDialog);
            // What the dialog does while it waits for the first card, and
            // the longest of its steps: what a key pressed meanwhile waits.
            double longestStep = 0;
            measure(
                "the heat entered again taken out while the dialog waits (every step)",
                [&] {
                    logic.reset();
                    bench.Restore(true);
                    ui.expected = 2;
                    openDialog();
                    longestStep = 0;
                },
                [&] {
                    for (bool more = true; more;) {
                        const auto start = Clock::now();
                        more = logic->StepRemoval();
                        longestStep = std::max(longestStep, secondsSince(start));
                    }
                });
            if (wanted("the heat entered again taken out while the dialog waits (every step)"))
                row("the longest of those steps").seconds[teams] = longestStep;
            if (logic) {
                while (logic->StepRemoval()) {
                }
                CIniTextFile emptied(4);
                if (logic->m_nDurchgang != teams || !emptied.LoadPathReadOnly(bench.HeatPath(teams), true)
                    || emptied.GetSectionCount() != 0)
                    std::fprintf(stderr, "the last heat was not entered again\n");
            }
            measure(
                "Cancel after the heat was re-entered",
                [&] {
                    logic.reset();
                    bench.Restore(true);
                    ui.expected = 2;
                    openDialog();
                    while (logic->StepRemoval()) {
                    }
                    ui.expected = 1;
                },
                [&] { logic->OnButtonCancel(); });

            // The last heat typed lane by lane.
            const int lanes = teams / 2;
            logic.reset();
            measure(
                "next lane (a card stored)",
                [&] {
                    logic.reset();
                    bench.Restore(false);
                    logic = std::make_unique<CBahnkartenLogic>(v);
                    logic->OnInitDialog();
                    for (int lane = 1; lane < lanes / 2; ++lane) {
                        Bench::TypeCard(*logic, lane);
                        logic->OnWeiter();
                    }
                    Bench::TypeCard(*logic, lanes / 2);
                },
                [&] { logic->OnWeiter(); });
            if (logic && logic->m_nBahn != lanes / 2 + 1)
                std::fprintf(stderr, "the next lane was not reached\n");
            logic.reset();
            measure(
                "OK on the last lane card",
                [&] {
                    logic.reset();
                    bench.Restore(false);
                    logic = std::make_unique<CBahnkartenLogic>(v);
                    logic->OnInitDialog();
                    for (int lane = 1; lane < lanes; ++lane) {
                        Bench::TypeCard(*logic, lane);
                        logic->OnWeiter();
                    }
                    Bench::TypeCard(*logic, lanes);
                },
                [&] { logic->OnButtonOk(); });
            if (logic && logic->m_end != CBahnkartenLogic::End::Accepted)
                std::fprintf(stderr, "the last lane card was not accepted\n");
            logic.reset();

            for (const Printout& printout : kPrintouts) {
                const std::string name = std::string("printout: ") + printout.name;
                int pages = 0;
                measure(
                    name,
                    [&] {
                        bench.Restore(true);
                        printout.open(v, teams);
                    },
                    [&] { pages = PrintJob(v); });
                if (wanted(name)) {
                    row(name).pages[teams] = pages;
                    if (pages <= 0)
                        std::fprintf(stderr, "%s: no page printed\n", printout.name);
                }
            }
            // What the last printout left open closes with the next Open.
            bench.Restore(true);
        }
        bench.view.reset();
        plat::setProgramFolder({});
        plat::setSettingsFolder({});
    }

    if (!qEnvironmentVariableIsEmpty("BENCH_KEEP_EVENT"))
        return 0;
    std::printf("\nload average before: %s, after: %s\n", loadBefore.c_str(), loadAverage().c_str());
    auto table = [&](const char* title, const std::vector<Row>& shown) {
        std::printf("\n%s\n\n| command |", title);
        for (const int teams : counts)
            std::printf(" %d teams |", teams);
        std::printf("\n|---|");
        for (size_t i = 0; i < counts.size(); ++i)
            std::printf("---|");
        std::printf("\n| floor: every value of every heat file deciphered once, one core |");
        for (const int teams : counts)
            std::printf(" %.3f s |", floors[teams]);
        std::printf("\n");
        for (const Row& r : shown) {
            if (r.seconds.empty())
                continue;
            std::printf("| %s |", r.name.c_str());
            for (const int teams : counts) {
                const auto it = r.seconds.find(teams);
                const auto pages = r.pages.find(teams);
                if (it == r.seconds.end())
                    std::printf(" - |");
                else if (pages != r.pages.end())
                    std::printf(" %.3f s (%.3f), %d p. |", it->second, it->second / floors[teams], pages->second);
                else
                    std::printf(" %.3f s (%.3f) |", it->second, it->second / floors[teams]);
            }
            std::printf("\n");
        }
    };
    table("In the middle of a session (the heat files read ahead after the event was opened):", rows);
    table("Right after the start (a command given before anything was read ahead):", coldRows);
    std::printf("\nEach figure: the shortest of three runs (one when it took over two seconds); in brackets its "
                "ratio to the floor; for a printout, its pages.\n");
    plat::setUiHandler(nullptr);
    return 0;
}
