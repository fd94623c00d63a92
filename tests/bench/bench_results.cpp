// How long the standings take to rebuild from the heat files, measured
// against the floor: deciphering every value of every heat file once.
// An event of 64 teams with all 63 heats of its round robin stored.
//
//   build/bench/bench_results [--benchmark_filter=...]

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "results/pairing.h"
#include "results/standings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int kTeams = 64;
constexpr int kHeats = kTeams - 1;
constexpr int kLanes = kTeams / 2;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct Event {
    QTemporaryDir dir;
    std::string folder;
    std::string heatFolder;
    std::string pristine; // a copy of the heat folder as it was entered
    CGleitorViewData view;
    std::vector<plat::ReportRow> rows;
    double floorSeconds = 0;
};

std::unique_ptr<Event> event;

std::string heatPath(int heat)
{
    return event->heatFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat";
}

// A lane card as the dialog writes it: six ends per side, totals and net values.
heatfile::LaneCardRecord card(int starter, int opponent, int seed)
{
    heatfile::LaneCardRecord r;
    int plus[2] = {0, 0}, minus[2] = {0, 0};
    for (int end = 0; end < 6; ++end) {
        const int a = (seed + end * 7) % 5, b = (seed * 3 + end) % 4;
        r[static_cast<size_t>(1 + end)] = std::to_string(a);
        r[static_cast<size_t>(7 + end)] = std::to_string(b);
        r[static_cast<size_t>(13 + end)] = "";
        r[static_cast<size_t>(24 + end)] = std::to_string(b);
        r[static_cast<size_t>(30 + end)] = std::to_string(a);
        r[static_cast<size_t>(36 + end)] = "";
        plus[0] += a;
        minus[0] += b;
        plus[1] += b;
        minus[1] += a;
    }
    r[heatfile::kStarterNumber] = std::to_string(starter);
    r[heatfile::kOpponentNumber] = std::to_string(opponent);
    for (int side = 0; side < 2; ++side) {
        const size_t base = side == 0 ? 19 : 42;
        r[base] = std::to_string(plus[side]);
        r[base + 1] = std::to_string(minus[side]);
        r[base + 2] = "0";
        r[base + 3] = std::to_string(plus[side] - minus[side] + 20);
    }
    return r;
}

void writeHeat(int heat, int lanes)
{
    PairingTable table{};
    if (heat == 1)
        ComputeFirstRoundLanes(table, kTeams);
    else
        ComputeRoundPairing(table, kTeams, heat);
    const CStringCipher& cipher = event->view.m_cipher;
    CIniTextFile file(4);
    file.LoadPath(heatPath(heat), false, true, true, false);
    for (int lane = 1; lane <= lanes; ++lane) {
        const std::string section = cipher.Encrypt("Bahn_" + std::to_string(lane));
        const auto record = card(PairingStarter(table, lane), PairingOpponent(table, lane), heat * 31 + lane);
        for (int i = 0; i < heatfile::kRecordSize; ++i)
            file.SetValue(section, cipher.Encrypt(heatfile::kRecordKeys[static_cast<size_t>(i)]),
                          cipher.Encrypt(record[static_cast<size_t>(i)]));
    }
    file.Save(false);
}

void restoreHeatFolder()
{
    fs::remove_all(plat::fsPath(event->heatFolder));
    fs::copy(plat::fsPath(event->pristine), plat::fsPath(event->heatFolder), fs::copy_options::recursive);
}

void restoreList()
{
    plat::ReportList& list = event->view.m_list;
    for (size_t r = 0; r < event->rows.size(); ++r)
        for (size_t c = 0; c < event->rows[r].cells.size(); ++c)
            list.SetItemText(static_cast<int>(r), static_cast<int>(c), event->rows[r].cells[c]);
}

void setUp()
{
    event = std::make_unique<Event>();
    event->folder = plat::fromFsPath(fs::path(event->dir.path().toStdString()));
    plat::setProgramFolder(event->folder);
    plat::setSettingsFolder(plat::joinPath(event->folder, ".settings"));
    fs::copy(fs::path(VELMORA_BUILT_PROGRAM_DIR) / "Sprachen", plat::fsPath(event->folder + "/Sprachen"),
             fs::copy_options::recursive);

    CGleitorViewData& view = event->view;
    view.m_languageName = "deutsch";
    view.m_Veranstaltungsart = "Liga";
    view.m_Datum = "1.1.2025";
    view.m_eventFilePath = event->folder + "/ev/liga.dat";
    view.m_modeTeam = true;
    view.m_teamColumnCount = 11;
    view.m_currentRound = 1;
    view.m_currentHeat = kHeats;
    for (int c = 0; c < 11; ++c)
        view.m_list.InsertColumn(c, "");
    for (int r = 0; r < kTeams; ++r) {
        view.m_list.InsertItem(r, "");
        view.m_list.SetItemText(r, 1, std::to_string(r + 1));
        view.m_list.SetItemText(r, 2, "Verein " + std::to_string(r + 1));
    }
    event->heatFolder = event->folder + "/ev/" + *heatfile::HeatFolderName("Liga", "1.1.2025", false);
    plat::createFolders(event->heatFolder);

    std::fprintf(stderr, "Writing %d heat files of %d lanes...\n", kHeats, kLanes);
    for (int heat = 1; heat <= kHeats; ++heat)
        writeHeat(heat, kLanes);
    event->pristine = event->folder + "/pristine";
    fs::copy(plat::fsPath(event->heatFolder), plat::fsPath(event->pristine), fs::copy_options::recursive);

    // The standings of all heats, as the lane cards' OK left them.
    const standings::StatusTexts none;
    for (int heat = 1; heat <= kHeats; ++heat) {
        CIniTextFile file(4);
        file.LoadPathReadOnly(heatPath(heat), true);
        standings::AddGames(view.m_list, heatfile::ReadGames(file, view.m_cipher), none, standings::Points{},
                            standings::RowMatch::Every, standings::QuotientStyle::Rounded);
    }
    view.RankList();
    view.OnFileSave();
    for (int r = 0; r < kTeams; ++r)
        event->rows.push_back(view.m_list.GetRow(r));

    // The floor: every value of every heat file deciphered once, on this one thread.
    double best = 0;
    size_t values = 0;
    for (int run = 0; run < 2; ++run) {
        values = 0;
        const auto start = Clock::now();
        for (int heat = 1; heat <= kHeats; ++heat) {
            CIniTextFile file(4);
            file.LoadPathReadOnly(heatPath(heat), true);
            std::vector<std::string> names;
            file.GetSectionNames(names);
            for (size_t s = 1; s < names.size(); ++s) {
                std::vector<std::string> keys;
                file.GetKeys(names[s], keys);
                for (const auto& key : keys) {
                    benchmark::DoNotOptimize(view.m_cipher.Decrypt(file.GetValue(names[s], key, "")));
                    ++values;
                }
            }
        }
        const double took = seconds(Clock::now() - start);
        best = run == 0 ? took : std::min(best, took);
    }
    event->floorSeconds = best;
    std::fprintf(stderr, "Floor: %zu values deciphered in %.3f s\n", values, best);
}

std::map<std::string, double> results;

// Runs `timed` once per iteration after `prepare`, and reports the mean time
// and its ratio to the floor.
template <typename Prepare, typename Timed>
void measure(benchmark::State& state, const char* name, Prepare prepare, Timed timed)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        timed();
        total += seconds(Clock::now() - start);
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["seconds"] = mean;
    state.counters["ratio_to_floor"] = mean / event->floorSeconds;
    results[name] = mean;
}

// A team disqualified: its games zeroed in every heat file, the standings
// rebuilt file by file.
void StatusRebuild(benchmark::State& state)
{
    CGleitorViewData& view = event->view;
    measure(
        state, "status rebuild",
        [&view] {
            restoreHeatFolder();
            restoreList();
            for (int r = 0; r < kTeams; ++r) {
                if (view.m_list.GetItemText(r, 1) == "1") {
                    view.m_list.SetItemText(r, 9, "Disqualifiziert");
                    view.m_list.SetItemText(r, 8, "-11000");
                    view.m_list.SetSelectionMark(r);
                } else {
                    for (auto [c, text] : {std::pair{4, "0"}, {5, "0"}, {6, "0 : 0"}, {7, "0"}, {8, "0"}})
                        view.m_list.SetItemText(r, c, text);
                    view.m_list.SetItemText(r, 9, "");
                }
            }
        },
        [&view] { view.ApplyStatusToHeatFiles(); });
}

// OK on the last lane of the last heat: the card stored, the heat's games
// added, the list ranked, the event saved.
void AddOneHeat(benchmark::State& state)
{
    CGleitorViewData& view = event->view;
    CIniTextFile dialogFile(4);
    CLaneCardResults lanes(view, dialogFile);
    PairingTable table{};
    ComputeRoundPairing(table, kTeams, kHeats);
    measure(
        state, "adding one heat",
        [&] {
            dialogFile.Clear();
            restoreHeatFolder();
            writeHeat(kHeats, kLanes - 1);
            restoreList();
            for (int r = 0; r < kTeams; ++r)
                view.m_list.SetItemText(r, 9, "");
            lanes.m_nDurchgang = kHeats;
            lanes.m_nBahn = kLanes;
            lanes.m_nStartnummerAnspieler = PairingStarter(table, kLanes);
            lanes.m_nStartnummerGegner = PairingOpponent(table, kLanes);
            lanes.m_card = card(lanes.m_nStartnummerAnspieler, lanes.m_nStartnummerGegner, 5);
        },
        [&] { benchmark::DoNotOptimize(lanes.AddHeatToStandings("Bahn").close); });
}

// A heat chosen again: taken out of the standings by rebuilding them from the others.
void RemoveOneHeat(benchmark::State& state)
{
    CGleitorViewData& view = event->view;
    CIniTextFile dialogFile(4);
    CLaneCardResults lanes(view, dialogFile);
    measure(
        state, "taking a heat out",
        [&] {
            restoreHeatFolder();
            restoreList();
            for (int r = 0; r < kTeams; ++r)
                view.m_list.SetItemText(r, 9, "");
            lanes.m_nDurchgang = 10;
            lanes.OpenHeatFile(false);
        },
        [&] { lanes.RemoveHeatFromStandings(); });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setUp();
    benchmark::RegisterBenchmark("StatusRebuild", StatusRebuild)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AddOneHeat", AddOneHeat)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RemoveOneHeat", RemoveOneHeat)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nfloor (every value of %d heat files deciphered once): %.3f s\n", kHeats, event->floorSeconds);
    for (const auto& [name, mean] : results)
        std::printf("%-18s %.3f s  = %.2f x floor\n", name.c_str(), mean, mean / event->floorSeconds);
    event.reset();
    plat::setProgramFolder({});
    plat::setSettingsFolder({});
    return 0;
}
