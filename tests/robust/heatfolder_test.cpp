// The heat folder as the status change, the tournament reset, Open and every
// other command that reads or writes there meet it: heat files that cannot
// be written or are no files at all, a heat folder that is a link, a heat
// file that is a device or a named pipe, and a status change stopped at any
// rename before the event was saved.
#include "robust_fixture.h"

#include "controls/controlid.h"
#include "entry/bahnkartenlogic.h"
#include "entry/teamentrylogic.h"
#include "entry/wettkampfdatenlogic.h"
#include "eventfile/eventfiles.h"
#include "platform/commands.h"
#include "platform/filelimits.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "printing/lanecardprint.h"
#include "printing/mypreviewview.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/standings/printouts.h"
#include "results/lanecardresults.h"
#include "results/ranking.h"
#include "results/statusnote.h"
#include "results/statuswalk.h"
#include "results/tournamentabort.h"
#include "support/recordingsurface.h"
#include "view/gleitorview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <tuple>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace robusttest;
namespace fs = std::filesystem;

namespace {

constexpr int kTeams = 6;
constexpr int kHeats = 5;
constexpr int kMarked = 3; // the team disqualified

std::string heatRel(int heat)
{
    return kGroupFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat";
}

class HeatFolder : public RobustTest {
protected:
    void SetUp() override
    {
        RobustTest::SetUp();
        prepareEvent();
    }

    // Six teams, the first `heats` heats of a round robin stored, and the
    // event saved with the standings those games give.
    void prepareEvent(int heats = kHeats)
    {
        std::error_code ec;
        fs::remove_all(plat::fsPath(prog("ev")), ec);
        plat::createFolders(prog(kGroupFolder));
        writeProg(kEventFile, teamEventFile(kKind, kDate, kTeams));
        // The circle method: team 6 stays, the others turn.
        std::vector<int> ring = {1, 2, 3, 4, 5};
        for (int heat = 1; heat <= heats; ++heat) {
            std::vector<heatfile::LaneCardRecord> cards;
            const int a0 = ring[0];
            cards.push_back(card(a0, 6, (a0 * 7 + heat) % 15, (a0 * 5 + 11 * heat) % 13));
            for (int i = 1; i <= 2; ++i) {
                const int a = ring[static_cast<size_t>(i)], b = ring[static_cast<size_t>(5 - i)];
                cards.push_back(card(a, b, (a * 7 + b * 3 + heat) % 15, (a * 5 + b * 11 + heat) % 13));
            }
            writeProg(heatRel(heat), heatFile(cards));
            std::rotate(ring.begin(), ring.begin() + 1, ring.end());
        }
        writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile(std::to_string(heats), "1"));

        CGleitorView view;
        open(view);
        for (int r = 0; r < kTeams; ++r)
            for (auto [c, text] : {std::pair{4, "0"}, {5, "0"}, {6, "0 : 0"}, {7, "0"}, {8, "0"}})
                view.m_list.SetItemText(r, c, text);
        for (int heat = 1; heat <= heats; ++heat) {
            ASSERT_TRUE(view.m_languageFile.LoadPathReadOnly(prog(heatRel(heat)), true));
            statuswalk::RecomputeStandings(view);
        }
        ASSERT_TRUE(eventfile::OnFileSave(view)) << (ui().messages.empty() ? "" : ui().messages.back().text);
        ui().reset();
    }

    // Finals in groups: each heat's games by the finals schedule (starter,
    // opponent).
    struct FinalsGroups {
        int size;
        int teams;
        std::vector<std::vector<std::pair<int, int>>> heats;
    };
    // Two groups of 3 and two groups of 4, each a round robin.
    inline static const FinalsGroups kGroupsOf3{3, 6, {{{1, 2}, {4, 5}}, {{3, 1}, {6, 4}}, {{2, 3}, {5, 6}}}};
    inline static const FinalsGroups kGroupsOf4{
        4, 8, {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}, {{3, 1}, {4, 2}, {7, 5}, {8, 6}}, {{1, 4}, {2, 3}, {5, 8}, {6, 7}}}};
    static std::string finalsHeatRel(int heat)
    {
        return kFinalsFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat";
    }

    // The finals event with the first `heats` heats keyed (every heat when
    // none is given), ranked and saved.
    void prepareFinals(const FinalsGroups& groups, int heats = -1)
    {
        if (heats < 0)
            heats = static_cast<int>(groups.heats.size());
        std::error_code ec;
        fs::remove_all(plat::fsPath(prog("ev")), ec);
        plat::createFolders(prog(kFinalsFolder));
        for (int h = 0; h < heats; ++h) {
            std::vector<heatfile::LaneCardRecord> cards;
            for (const auto& [a, b] : groups.heats[static_cast<size_t>(h)])
                cards.push_back(card(a, b, (a * 7 + b * 3 + h) % 15, (a * 5 + b) % 13));
            writeProg(finalsHeatRel(h + 1), heatFile(cards));
        }
        writeProg(kFinalsFolder + "/Durchgang_Runde.dat", positionFile(std::to_string(heats), "1"));
        CGleitorView view;
        makeTeamEvent(view, groups.teams);
        view.m_modeTeam = view.m_groupA = false;
        view.m_modeFinals = true;
        view.m_finals3 = groups.size == 3;
        view.m_finals4 = groups.size == 4;
        for (int r = 0; r < groups.teams; ++r)
            for (auto [c, text] : {std::pair{4, "0"}, {5, "0"}, {6, "0 : 0"}, {7, "0"}, {8, "0"}})
                view.m_list.SetItemText(r, c, text);
        for (int heat = 1; heat <= heats; ++heat) {
            ASSERT_TRUE(view.m_languageFile.LoadPathReadOnly(prog(finalsHeatRel(heat)), true));
            statuswalk::RecomputeStandings(view);
        }
        ASSERT_TRUE(eventfile::OnFileSave(view));
        ui().reset();
    }

    // Opens prog/ev/x.dat as the Open command does.
    void open(CGleitorView& view, const std::string& eventRel = kEventFile)
    {
        view.m_languageName = "deutsch";
        ui().fileAnswers.push_back(prog(eventRel));
        eventfile::OnOpenEvent(view);
    }

    // The status command on team kMarked, as the row menu runs it.
    void disqualify(CGleitorView& view)
    {
        view.m_list.SetSelectionMark(rowOf(view, kMarked));
        view.OnRowDisqualify();
    }

    // The same with the renames stopping after the note, the first heat
    // file's copy and the file: whether the change is kept to finish.
    bool disqualifyLeavingItWaiting(CGleitorView& view)
    {
        plat::setRenameStopForTesting(4);
        disqualify(view);
        plat::setRenameStopForTesting(0);
        return view.m_waiting.statusChangeFilesLeft.has_value();
    }

    // The same with every heat file written and the event's file not (told):
    // the note waits for the next save.
    void disqualifyLeavingTheEventUnsaved(CGleitorView& view)
    {
        // The note, the five heat files and their copies take their names,
        // the event's copy not.
        plat::setRenameStopForTesting(12);
        disqualify(view);
        plat::setRenameStopForTesting(0);
    }

    static int rowOf(const CGleitorViewData& view, int team)
    {
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            if (view.m_list.GetItemText(r, 1) == std::to_string(team))
                return r;
        return -1;
    }

    // Every row's cells, by start number (ranks and order aside, unless
    // `withRanks`).
    static std::map<std::string, std::vector<std::string>> rows(const CGleitorViewData& view, bool withRanks = false)
    {
        std::map<std::string, std::vector<std::string>> out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r) {
            std::vector<std::string> cells = view.m_list.GetRow(r).cells;
            if (!withRanks)
                cells[0].clear();
            out[cells[1]] = cells;
        }
        return out;
    }

    std::vector<std::vector<std::vector<std::string>>> heats() const
    {
        std::vector<std::vector<std::vector<std::string>>> out;
        for (int heat = 1; heat <= kHeats; ++heat)
            out.push_back(decipher(heatRel(heat)));
        return out;
    }

    // Names in the folder below the program folder that match `part`.
    std::vector<std::string> namesWith(const std::string& rel, const std::string& part) const
    {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(plat::fsPath(prog(rel)), ec)) {
            const std::string name = plat::fromFsPath(entry.path().filename());
            if (name.find(part) != std::string::npos)
                found.push_back(name);
        }
        return found;
    }

    // Every message shown, for a failed assertion: none may have come.
    static std::string toldTexts()
    {
        const auto& messages = testsupport::scriptedUi().messages;
        std::string all = std::to_string(messages.size()) + " message(s)";
        for (const auto& m : messages)
            all += "\n--\n" + m.text;
        return all;
    }

    bool told(const std::string& key, const std::string& path) const
    {
        const std::string text = languageText("Auswertung", key);
        if (text.empty())
            return false;
        for (const auto& m : testsupport::scriptedUi().messages)
            if (m.text.find(text) != std::string::npos && m.text.find(path) != std::string::npos)
                return true;
        return false;
    }

    std::string languageText(const std::string& section, const std::string& key) const
    {
        CIniTextFile language(4);
        language.LoadPathReadOnly(prog("Sprachen/deutsch.dll"), false);
        return language.GetValue(section, key, "");
    }

    // A disqualification left waiting on the event with `heats` heats keyed,
    // then `command` with every rename from some point on failing: the
    // first point at which the command's finishing of the change writes
    // every heat file and the event's file is not saved. `check` sees the
    // view then. False when no such point was met.
    bool whenOnlyTheEventCannotBeSaved(int heats, const std::function<void(CGleitorView&)>& command,
                                       const std::function<void(CGleitorView&)>& check)
    {
        for (int stop = 1; stop < 30; ++stop) {
            prepareEvent(heats);
            std::error_code ec;
            fs::remove_all(plat::fsPath(prog("ev2")), ec);
            plat::createFolders(prog("ev2"));
            const std::string event = readProg(kEventFile);
            CGleitorView view;
            open(view);
            EXPECT_TRUE(disqualifyLeavingItWaiting(view));
            ui().reset();
            plat::setRenameStopForTesting(stop);
            command(view);
            plat::setRenameStopForTesting(0);
            if (view.m_waiting.statusChangeFilesLeft || readProg(kEventFile) != event) {
                ui().answers.clear();
                ui().fileAnswers.clear();
                continue;
            }
            check(view);
            return true;
        }
        return false;
    }

    // The rows and heat files after the command on the intact event.
    void reference()
    {
        CGleitorView view;
        open(view);
        heatsBefore = heats();
        rowsBefore = rows(view);
        disqualify(view);
        rowsAfter = rows(view);
        heatsAfter = heats();
        ASSERT_NE(heatsAfter, heatsBefore);
        prepareEvent();
    }

    std::vector<std::vector<std::vector<std::string>>> heatsBefore, heatsAfter;
    std::map<std::string, std::vector<std::string>> rowsBefore, rowsAfter;
};

// Everything the kernel sees done in the folders watched (the folders and
// what is in them): each open, read, change, creation and removal, by name.
class FolderWatch {
public:
    explicit FolderWatch(const std::vector<std::string>& folders)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const std::string& folder : folders)
            EXPECT_GE(::inotify_add_watch(m_fd, plat::nativePath(folder).c_str(), IN_ALL_EVENTS), 0) << folder;
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // What was done since the watch began or the last call ("." the folder itself).
    std::vector<std::string> Seen()
    {
        std::vector<std::string> seen;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                seen.push_back(event->len ? std::string(event->name) : std::string("."));
                at += sizeof(inotify_event) + event->len;
            }
        }
        return seen;
    }

private:
    int m_fd;
};

// Counts the preview windows that come up on the screen, however briefly.
class PreviewWindowsShown : public QObject {
public:
    PreviewWindowsShown() { QCoreApplication::instance()->installEventFilter(this); }
    ~PreviewWindowsShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<CMyPreviewView*>(watched))
            ++count;
        return false;
    }
};

} // namespace

TEST_F(HeatFolder, AHeatFileThatCannotBeReadWholeOrWrittenRefusesTheChangeWhole)
{
    // Heat 2 stands there but cannot be read whole (no regular file, too
    // large, a card cut short) or may not be written: the games of the team
    // it may hold would keep counting, so nothing changes. The message names
    // heat 2 and why; every heat file, row and the event stay as they were,
    // and no note is left.
    reference();
    const std::string heat2 = prog(heatRel(2));
    const std::string outsideHeat = path("outside/Durchgang_Liga_2_1.dat");
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool needsModes;
        const char* told;          // Auswertung's key
        std::string reason = {};   // the system's reason, where it is told
    };
    const Case cases[] = {
        {"a folder in its place",
         [&] {
             fs::remove(plat::fsPath(heat2));
             fs::create_directory(plat::fsPath(heat2));
         },
         false, "Status_Dateien_nicht_ganz"},
        {"a link to a heat file outside",
         [&] {
             fs::copy_file(plat::fsPath(heat2), plat::fsPath(outsideHeat), fs::copy_options::overwrite_existing);
             fs::remove(plat::fsPath(heat2));
             fs::create_symlink(plat::fsPath(outsideHeat), plat::fsPath(heat2));
         },
         false, "Status_Dateien_nicht_ganz"},
        {"larger than any heat file",
         [&] {
             fs::resize_file(plat::fsPath(heat2),
                             static_cast<std::uintmax_t>(plat::maxFileSize(plat::FileKind::HeatFile) + 1));
         },
         false, "Status_Dateien_nicht_ganz"},
        // Its last lane ends halfway: that card may be the team's.
        {"cut in the middle of its last lane",
         [&] {
             const std::string bytes = readProg(heatRel(2));
             const size_t lastLane = bytes.rfind("\n[", bytes.size() - 2);
             ASSERT_NE(lastLane, std::string::npos);
             writeProg(heatRel(2), bytes.substr(0, bytes.find('\n', lastLane + (bytes.size() - lastLane) / 2) + 1));
         },
         false, "Status_Dateien_nicht_ganz"},
        {"read-only", [&] { testsupport::setMode(heat2, 0444); }, true, "Status_nicht_geaendert"},
        // Told with the reason its opening for writing gave (mended: it came
        // from a later look at the file, which said nothing as root).
        {"refused at its opening for writing", [&] { plat::setFileRefusedForTesting(plat::fileNameOf(heat2), EROFS, true); },
         false, "Status_nicht_geaendert", plat::systemErrorText(EROFS)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FileModesEnforced modes;
        if (c.needsModes && !modes.active())
            continue;
        prepareEvent();
        CGleitorView view;
        open(view);
        view.FinishReadAhead();
        c.damage();
        const std::string stored = plat::entryKind(heat2) == plat::EntryKind::File ? readProg(heatRel(2)) : "";
        const std::string event = readProg(kEventFile);
        ui().reset();
        disqualify(view);
        plat::setFileRefusedForTesting("");
        EXPECT_TRUE(told(c.told, heat2)) << toldTexts();
        if (!c.reason.empty()) {
            EXPECT_TRUE(told(c.told, c.reason)) << toldTexts();
        }
        EXPECT_EQ(rows(view), rowsBefore);
        for (int heat : {1, 3, 4, 5})
            EXPECT_EQ(decipher(heatRel(heat)), heatsBefore[static_cast<size_t>(heat - 1)]) << heat;
        if (!stored.empty()) {
            EXPECT_EQ(readProg(heatRel(2)), stored);
        }
        EXPECT_EQ(readProg(kEventFile), event);
        EXPECT_TRUE(namesWith(kGroupFolder, statusnote::kFileName).empty());
        if (c.needsModes)
            testsupport::setMode(heat2, 0644);
        std::error_code ec;
        fs::remove(plat::fsPath(outsideHeat), ec);
        plat::takeRefusedFiles();
    }
}

TEST_F(HeatFolder, NothingIsReadWrittenOrDeletedThroughALinkedHeatFolder)
{
    // The heat folder moved outside and a link left in its place: the
    // status change, the reset and Open name it and leave the target alone.
    fs::rename(plat::fsPath(prog(kGroupFolder)), plat::fsPath(path("outside/heats")));
    fs::create_directory_symlink(plat::fsPath(path("outside/heats")), plat::fsPath(prog(kGroupFolder)));
    const auto before = outside();
    const std::string link = prog(kGroupFolder);

    CGleitorView view;
    open(view);
    EXPECT_TRUE(told("Keine_eigene_Datei", link));
    view.FinishReadAhead();
    const auto standings = rows(view);

    ui().reset();
    disqualify(view);
    EXPECT_TRUE(told("Keine_eigene_Datei", link));
    auto kept = rows(view);
    kept[std::to_string(kMarked)] = standings.at(std::to_string(kMarked));
    EXPECT_EQ(kept, standings);

    // Nor does a lane card stored in heat 1 go through it.
    {
        CIniTextFile heatFile(4);
        CLaneCardResults cards(view, heatFile);
        cards.m_nDurchgang = 1;
        cards.m_nBahn = 1;
        EXPECT_FALSE(cards.AppendCardSection());
    }

    ui().reset();
    ui().answers.push_back(plat::IDYES);
    view.OnResetTournament();
    EXPECT_TRUE(told("Keine_eigene_Datei", link));
    EXPECT_EQ(outside(), before);
    EXPECT_EQ(plat::entryKind(link), plat::EntryKind::Other);
}

TEST_F(HeatFolder, AHeatFileThatIsADeviceOrAPipeIsRefusedAtOnce)
{
    const std::string heat2 = prog(heatRel(2));
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", plat::fsPath(heat2)); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(plat::nativePath(heat2).c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareEvent();
        fs::remove(plat::fsPath(heat2));
        c.make();
        const auto started = std::chrono::steady_clock::now();
        CGleitorView view;
        open(view);
        EXPECT_TRUE(told("Keine_eigene_Datei", heat2));
        view.FinishReadAhead();
        ui().reset();
        disqualify(view);
        EXPECT_TRUE(told("Status_Dateien_nicht_ganz", heat2));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_NE(plat::entryKind(heat2), plat::EntryKind::File);
    }
}

TEST_F(HeatFolder, AStatusChangeStoppedAtAnyRenameIsFinishedOrUndoneAtTheNextOpen)
{
    // Stopped at the n-th rename (the note, the heat files and their copies,
    // the event file), then opened again: every heat file as before or every
    // one as after, the event's rows with them, and nothing of the program's
    // own left behind (a temporary file of an earlier stop included). A heat
    // file that stood finished already is not copied again: the one numbered
    // copy of each is the file before the change. Open tells what it found.
    reference();
    bool sawBefore = false, sawAfter = false;
    std::set<std::string> toldAtOpen;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("stopped at rename " + std::to_string(n));
        prepareEvent();
        bool stopped = false;
        {
            CGleitorView view;
            open(view);
            plat::setRenameStopForTesting(n);
            disqualify(view);
            plat::setRenameStopForTesting(0);
            stopped = !ui().messages.empty();
        }
        std::ofstream(plat::fsPath(prog(kGroupFolder + "/.velmora-Zz09aB"))) << "left by a stopped write";
        std::ofstream(plat::fsPath(prog("ev/.velmora-Zz09aC"))) << "left by a stopped write";
        ui().reset();
        CGleitorView view;
        open(view);
        const bool after = heats() == heatsAfter;
        EXPECT_TRUE(after || heats() == heatsBefore);
        EXPECT_EQ(rows(view), after ? rowsAfter : rowsBefore);
        sawBefore = sawBefore || !after;
        sawAfter = sawAfter || after;
        EXPECT_TRUE(namesWith(kGroupFolder, ".velmora-").empty());
        EXPECT_TRUE(namesWith("ev", ".velmora-").empty());
        EXPECT_TRUE(namesWith(kGroupFolder, statusnote::kFileName).empty());
        // Finished at this Open: the user hears of it.
        const bool finished = !ui().messages.empty();
        EXPECT_EQ(finished, stopped && after);
        for (int heat = 1; heat <= kHeats && after; ++heat) {
            EXPECT_EQ(namesWith(kGroupFolder, plat::fileNameOf(heatRel(heat)) + ".").size(), 1u) << heat;
            EXPECT_EQ(decipher(heatRel(heat) + ".001"), heatsBefore[static_cast<size_t>(heat - 1)]) << heat;
        }
        for (const char* key : {"Statusaenderung_beendet", "Statusaenderung_Dateien_beendet"})
            if (told(key, std::to_string(kMarked)))
                toldAtOpen.insert(key);
        if (!stopped)
            break;
        ASSERT_LT(n, 40);
    }
    EXPECT_TRUE(sawBefore);
    EXPECT_TRUE(sawAfter);
    // Stopped among the heat files, and between them and the event's save.
    EXPECT_EQ(toldAtOpen, (std::set<std::string>{"Statusaenderung_beendet", "Statusaenderung_Dateien_beendet"}));
}

TEST_F(HeatFolder, AChangeSavedWhoseNoteWasLeftOnlyLosesItsNoteAtTheNextOpen)
{
    // Stopped after the event's save, before its note went: Open finds the
    // event and every heat file holding the change, writes nothing and says so.
    {
        CGleitorView view;
        open(view);
        disqualify(view);
    }
    const auto heatsDone = heats();
    const std::string event = readProg(kEventFile);
    const std::string folder = prog(kGroupFolder);
    ASSERT_TRUE(statusnote::Write(folder + "/" + statusnote::kFileName,
                                  {"x.dat", std::to_string(kMarked), "Disqualifizieren"})
                    .ok);
    const auto names = namesWith(kGroupFolder, "");
    ui().reset();
    CGleitorView view;
    open(view);
    EXPECT_TRUE(told("Statusaenderung_nur_Notiz", std::to_string(kMarked)));
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(heats(), heatsDone);
    EXPECT_EQ(readProg(kEventFile), event);
    auto left = names;
    std::erase(left, std::string(statusnote::kFileName));
    EXPECT_EQ(namesWith(kGroupFolder, ""), left);
    auto copies = namesWith("ev", "x.dat.");
    std::erase(copies, std::string("x.dat.lock")); // the open view's hold
    EXPECT_TRUE(copies.size() == 1u) << "no numbered copy of the event beyond the change's own";
}

TEST_F(HeatFolder, ANoteLeftThatCannotBeRemovedIsNotToldAsRemoved)
{
    // The same, on a file system that cannot be written: the note stays,
    // and Open says so with the system's reason, not that it was removed.
    {
        CGleitorView view;
        open(view);
        disqualify(view);
    }
    const std::string event = readProg(kEventFile);
    const std::string noteRel = kGroupFolder + "/" + statusnote::kFileName;
    ASSERT_TRUE(statusnote::Write(prog(noteRel), {"x.dat", std::to_string(kMarked), "Disqualifizieren"}).ok);
    ui().reset();
    plat::setFileRefusedForTesting(statusnote::kFileName, EROFS, true);
    {
        CGleitorView view;
        open(view);
    }
    plat::setFileRefusedForTesting("");
    EXPECT_TRUE(existsProg(noteRel));
    EXPECT_FALSE(told("Statusaenderung_nur_Notiz", std::to_string(kMarked))) << toldTexts();
    EXPECT_TRUE(told("Statusaenderung_Notiz_bleibt", std::to_string(kMarked))) << toldTexts();
    EXPECT_TRUE(told("Statusaenderung_Notiz_bleibt", plat::systemErrorText(EROFS))) << toldTexts();
    EXPECT_EQ(readProg(kEventFile), event);
}

TEST_F(HeatFolder, AStatusChangeThatCannotWriteAFileIsUndoneOrFinishedLater)
{
    // At each write of the change that can fail (a file or copy written
    // aside, made durable or renamed, the note, the event's save): where no
    // heat file took its name, the change is undone, and said so with the
    // path and why; where some did, or the event was not saved, the note
    // stays, the user hears that the change is finished later, and the event
    // is saved only once its heat files hold the change. The event's status,
    // its standings and its heat files never disagree on disk.
    reference();
    const std::string noteRel = kGroupFolder + "/" + statusnote::kFileName;
    struct Case {
        std::string name;
        std::function<void()> fault;
        const char* told; // Auswertung's key, or none: nothing went wrong
    };
    std::vector<Case> cases = {
        {"a file cannot be made aside", [] { plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp); },
         "Status_nicht_geaendert"},
        {"a file cannot be written", [] { plat::setWriteFaultForTesting(plat::WriteStep::Write); },
         "Status_nicht_geaendert"},
        {"a file cannot be flushed", [] { plat::setWriteFaultForTesting(plat::WriteStep::Flush); },
         "Status_nicht_geaendert"},
        {"no rename succeeds", [] { plat::setWriteFaultForTesting(plat::WriteStep::Rename); },
         "Status_nicht_geaendert"},
    };
    // The note (1), then each heat file's copy and the file (2 to 11), then
    // the event's copy and the event (12, 13).
    for (int n = 1; n <= 14; ++n)
        cases.push_back({"stopped at rename " + std::to_string(n), [n] { plat::setRenameStopForTesting(n); },
                         n <= 3    ? "Status_nicht_geaendert"
                         : n <= 11 ? "Status_nicht_abgeschlossen"
                         : n <= 13 ? "Status_Veranstaltung_nicht_gespeichert"
                                   : nullptr});
    auto lift = [] {
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setRenameStopForTesting(0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareEvent();
        const std::string event = readProg(kEventFile);
        CGleitorView view;
        open(view);
        ui().reset();
        c.fault();
        disqualify(view);
        const bool undone = c.told && std::string(c.told) == "Status_nicht_geaendert";
        if (!c.told) {
            lift();
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_EQ(heats(), heatsAfter);
            continue;
        }
        // Told once, with the path of what failed and the system's reason
        // (an event that cannot be saved in the same message as the change
        // that waits for it).
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& text = ui().messages.back().text;
        ASSERT_FALSE(languageText("Auswertung", c.told).empty());
        EXPECT_NE(text.find(languageText("Auswertung", c.told)), std::string::npos) << text;
        // Where no rename succeeds, the first to fail is that of the copy
        // of the event file the change keeps before any heat file changes.
        if (c.told != std::string("Status_Veranstaltung_nicht_gespeichert")) {
            EXPECT_TRUE(text.find(prog(kGroupFolder)) != std::string::npos
                        || text.find(prog(kEventFile) + ".Aenderung") != std::string::npos)
                << text;
        }
        if (undone) {
            lift();
            EXPECT_EQ(rows(view), rowsBefore);
            EXPECT_EQ(heats(), heatsBefore);
            EXPECT_FALSE(existsProg(noteRel));
            EXPECT_EQ(readProg(kEventFile), event);
            continue;
        }
        // The note stays, the status in the list; the event on disk is as it
        // was, and a save while the files still cannot be written keeps it so.
        EXPECT_TRUE(existsProg(noteRel));
        EXPECT_EQ(rows(view), rowsAfter);
        EXPECT_EQ(readProg(kEventFile), event);
        ui().reset();
        eventfile::OnFileSave(view);
        EXPECT_EQ(readProg(kEventFile), event);
        EXPECT_FALSE(ui().messages.empty());
        // Nor is another change begun before this one is finished.
        const int other = rowOf(view, 1);
        view.m_list.SetSelectionMark(other);
        view.OnRowDisqualify();
        EXPECT_EQ(view.m_list.GetItemText(other, 9), "");
        // The next save that succeeds finishes the change.
        lift();
        ui().reset();
        EXPECT_TRUE(eventfile::OnFileSave(view));
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(heats(), heatsAfter);
        EXPECT_FALSE(existsProg(noteRel));
        EXPECT_EQ(rows(view), rowsAfter);
        view.m_eventLock.ReleaseAll(); // closed, as by a copy that ended
        CGleitorView reopened;
        open(reopened);
        EXPECT_EQ(rows(reopened), rowsAfter);
        EXPECT_TRUE(ui().messages.empty());
        for (int heat = 1; heat <= kHeats; ++heat)
            EXPECT_EQ(decipher(heatRel(heat) + ".001"), heatsBefore[static_cast<size_t>(heat - 1)]) << heat;
    }
    lift();
}

TEST_F(HeatFolder, AChangeLeftUnfinishedIsFinishedBeforeTheSaveWhateverBecameOfItsNote)
{
    // Heat 1 holds the change, the others not, and the note is lost then.
    // The view knows the change it made: the event is saved only once every
    // heat file holds it, and the user hears that the note was lost. Where
    // the note can be written again it is, so that a program that stops
    // before the save still finishes the change at the next Open; where a
    // folder took its place, the change waits until it is gone.
    reference();
    const std::string noteRel = kGroupFolder + "/" + statusnote::kFileName;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> lose;
        bool writable;
    } losses[] = {
        {"deleted", [](const fs::path& note) { fs::remove(note); }, true},
        {"other bytes", [](const fs::path& note) { std::ofstream(note, std::ios::binary) << "\x01\xFE[x]\r\n=;"; },
         true},
        {"a folder in its place",
         [](const fs::path& note) {
             fs::remove(note);
             fs::create_directory(note);
         },
         false},
    };
    auto lift = [] { plat::setRenameStopForTesting(0); };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.name);
        prepareEvent();
        const std::string event = readProg(kEventFile);
        auto view = std::make_unique<CGleitorView>();
        open(*view);
        // The note, heat 1's copy and heat 1 take their names.
        plat::setRenameStopForTesting(4);
        disqualify(*view);
        lift();
        ASSERT_TRUE(told("Status_nicht_abgeschlossen", prog(kGroupFolder)));
        ASSERT_EQ(decipher(heatRel(1)), heatsAfter[0]);
        ASSERT_EQ(decipher(heatRel(2)), heatsBefore[1]);
        loss.lose(plat::fsPath(prog(noteRel)));

        // A save while the heat files cannot take their names yet (the
        // note's own rename comes first): the event stays as it was.
        ui().reset();
        plat::setRenameStopForTesting(2);
        EXPECT_FALSE(eventfile::OnFileSave(*view));
        lift();
        EXPECT_EQ(readProg(kEventFile), event);
        EXPECT_NE(heats(), heatsAfter);
        EXPECT_TRUE(told(loss.writable ? "Statusaenderung_Notiz_neu" : "Statusaenderung_Notiz_verloren", prog(noteRel)))
            << (ui().messages.empty() ? std::string("no message") : ui().messages.front().text);
        if (!loss.writable) {
            EXPECT_TRUE(told("Keine_eigene_Datei", prog(noteRel)));
        }

        ui().reset();
        if (loss.writable) {
            // Written again: the program stopped now finishes the change at
            // the next Open.
            const auto note = statusnote::Read(prog(noteRel));
            ASSERT_TRUE(note.has_value());
            EXPECT_EQ(note->startNumber, std::to_string(kMarked));
            EXPECT_EQ(note->statusKey, "Disqualifizieren");
            view.reset();
            CGleitorView reopened;
            open(reopened);
            EXPECT_TRUE(told("Statusaenderung_Dateien_beendet", std::to_string(kMarked)));
            EXPECT_EQ(rows(reopened), rowsAfter);
        } else {
            // Nothing is written through what stands there, the change is
            // not finished, nor the event saved, until it is gone.
            EXPECT_FALSE(eventfile::OnFileSave(*view));
            EXPECT_EQ(readProg(kEventFile), event);
            fs::remove(plat::fsPath(prog(noteRel)));
            ui().reset();
            EXPECT_TRUE(eventfile::OnFileSave(*view));
            EXPECT_TRUE(told("Statusaenderung_Notiz_neu", prog(noteRel)));
            EXPECT_EQ(rows(*view), rowsAfter);
            view.reset();
            CGleitorView reopened;
            open(reopened);
            EXPECT_EQ(rows(reopened), rowsAfter);
        }
        EXPECT_EQ(heats(), heatsAfter);
        for (int heat = 1; heat <= kHeats; ++heat)
            EXPECT_EQ(decipher(heatRel(heat) + ".001"), heatsBefore[static_cast<size_t>(heat - 1)]) << heat;
    }
    lift();
}

TEST_F(HeatFolder, AFinalsChangeThatCannotFinishIsWalkedOnceToldOnceAndSavedByTheNextSave)
{
    // Finals in groups save the event whenever they rank, the walk of a
    // status change included. A change whose heat files stop part-way is
    // walked once per command or save, the user hears of it once, and the
    // event on disk stays as it was until a save finds the files writable.
    // At Open the same: the change left is walked once and told once.
    const FinalsGroups cases[] = {kGroupsOf3, kGroupsOf4};
    auto finalsHeat = [](int heat) { return finalsHeatRel(heat); };
    const std::string noteRel = kFinalsFolder + "/" + statusnote::kFileName;
    auto lift = [] { plat::setRenameStopForTesting(0); };
    for (const FinalsGroups& groups : cases) {
        SCOPED_TRACE("groups of " + std::to_string(groups.size));
        auto finalsHeats = [&] {
            std::vector<std::vector<std::vector<std::string>>> out;
            for (size_t heat = 1; heat <= groups.heats.size(); ++heat)
                out.push_back(decipher(finalsHeat(static_cast<int>(heat))));
            return out;
        };
        // The finals event with every heat keyed, ranked and saved.
        auto prepare = [&] { prepareFinals(groups); };
        auto toldTimes = [&](const char* key) {
            const std::string text = languageText("Auswertung", key);
            EXPECT_FALSE(text.empty()) << key;
            return std::count_if(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
                return m.text.find(text) != std::string::npos;
            });
        };

        prepare();
        const auto before = finalsHeats();
        std::map<std::string, std::vector<std::string>> marked;
        std::vector<std::vector<std::vector<std::string>>> after;
        {
            CGleitorView view;
            open(view);
            ASSERT_TRUE(groups.size == 3 ? view.m_finals3 : view.m_finals4);
            disqualify(view);
            ASSERT_TRUE(ui().messages.empty());
            after = finalsHeats();
            ASSERT_NE(after, before);
            marked = rows(view);
        }

        // The command walks at once, or in steps as the program waits.
        std::string event;
        std::unique_ptr<CGleitorView> view;
        for (const bool inSteps : {true, false}) {
            SCOPED_TRACE(inSteps ? "in steps" : "at once");
            lift();
            prepare();
            event = readProg(kEventFile);
            view = std::make_unique<CGleitorView>();
            view->SetStatusChangeInSteps(inSteps);
            open(*view);
            // The note, the first heat file's copy and the file take their
            // names, then none.
            plat::setRenameStopForTesting(4);
            disqualify(*view);
            EXPECT_EQ(view->StatusChangePending(), inSteps);
            while (view->StepStatusChange()) {
            }
            EXPECT_FALSE(view->StatusChangePending());
            EXPECT_EQ(toldTimes("Status_nicht_abgeschlossen"), 1);
            EXPECT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(readProg(kEventFile), event);
            EXPECT_TRUE(existsProg(noteRel));
            EXPECT_EQ(rows(*view), marked);
            EXPECT_NE(finalsHeats(), before);
            EXPECT_NE(finalsHeats(), after);
        }

        // A save while the files still cannot take their names: walked once,
        // told once, the event as it was.
        ui().reset();
        plat::setRenameStopForTesting(1);
        EXPECT_FALSE(eventfile::OnFileSave(*view));
        EXPECT_EQ(toldTimes("Status_nicht_abgeschlossen"), 1);
        EXPECT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(readProg(kEventFile), event);

        // Opened again as they still cannot: the same.
        view.reset();
        ui().reset();
        plat::setRenameStopForTesting(1);
        view = std::make_unique<CGleitorView>();
        open(*view);
        EXPECT_EQ(toldTimes("Status_nicht_abgeschlossen"), 1);
        EXPECT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(readProg(kEventFile), event);
        EXPECT_EQ(rows(*view), marked);

        // The next save that can write finishes the change and saves.
        lift();
        ui().reset();
        EXPECT_TRUE(eventfile::OnFileSave(*view));
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        EXPECT_EQ(finalsHeats(), after);
        EXPECT_FALSE(existsProg(noteRel));
        view.reset();
        CGleitorView reopened;
        open(reopened);
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(rows(reopened), marked);
    }
    lift();
}

TEST_F(HeatFolder, ACardNotKeptIsToldByTheEventWhoseHeatFolderHoldsIt)
{
    // The finals and the group event of a day lie side by side, each with
    // its own heat folder. A card the program stopped writing in one of
    // them is told, once, when that event opens; the other event says
    // nothing of it and leaves its note for its own Open.
    struct Case {
        const char* name;
        std::string noteFolder;
        std::string otherEvent, ownEvent;
    };
    const Case cases[] = {
        {"a finals card, the group event opened first", kFinalsFolder, "ev/liga.dat", kEventFile},
        {"a group card, the finals opened first", kGroupFolder, kEventFile, "ev/liga.dat"},
    };
    const std::string noteName = "Bahnkarte_2_1_1_0badc0de.offen";
    const std::string told = languageText("Auswertung", "Karte_nicht_behalten") + "\nDurchgang 2, Runde 1, Bahn 1";
    ASSERT_FALSE(languageText("Auswertung", "Karte_nicht_behalten").empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareFinals(kGroupsOf3);
        writeProg("ev/liga.dat", teamEventFile(kKind, kDate, kTeams));
        plat::createFolders(prog(kGroupFolder));
        writeProg(c.noteFolder + "/" + noteName, "");
        {
            CGleitorView other;
            open(other, c.otherEvent);
            EXPECT_TRUE(ui().messages.empty()) << toldTexts();
        }
        EXPECT_TRUE(existsProg(c.noteFolder + "/" + noteName));
        ui().reset();
        {
            CGleitorView own;
            open(own, c.ownEvent);
            ASSERT_EQ(ui().messages.size(), 1u) << toldTexts();
            EXPECT_EQ(ui().messages.front().text, told);
        }
        EXPECT_FALSE(existsProg(c.noteFolder + "/" + noteName));
        ui().reset();
    }
}

TEST_F(HeatFolder, ACommandAfterAStatusChangeLeftUnfinishedFinishesItFirstOrChangesNothing)
{
    // A disqualification whose heat files stop part-way is kept to finish.
    // Every command that builds on the event finishes it first: once the
    // fault is gone, the command ends as after a change that finished at
    // once; while it lasts, the command changes nothing and the user hears
    // once that the change is not finished.
    struct Mode {
        const char* name;
        bool finals;
        int heats;  // the heats of the event
        int lanes;  // games a heat
        int marked; // the team disqualified: it plays in the first two heats
    };
    const Mode modes[] = {{"team competition", false, kHeats, 3, kMarked}, {"finals in groups of 3", true, 3, 2, 1}};
    const FinalsGroups& groupsOf3 = kGroupsOf3;
    const std::string otherEvent = "ev2/y.dat";

    struct Command {
        const char* name;
        bool inFinals; // finals in groups have it too
        int heatsLeft; // heats not keyed when it runs
        std::function<void(CGleitorView&, const Mode&)> run;
    };
    auto select = [](CGleitorView& view, int team) { view.m_list.SetSelectionMark(rowOf(view, team)); };
    const Command commands[] = {
        {"Save As into another folder", true, 0,
         [&](CGleitorView& view, const Mode&) {
             ui().fileAnswers.push_back(prog(otherEvent));
             view.GetCommandMap().Run(cmd::FileSaveAs);
         }},
        // After heat 4 one team has not met the disqualified team yet: it
        // has a game more than every other and gives it back.
        {"the tournament abort", false, 1,
         [&](CGleitorView& view, const Mode&) {
             ui().answers.push_back(plat::IDOK);
             view.GetCommandMap().Run(cmd::TournamentAbort);
         }},
        {"readmission", true, 0,
         [&](CGleitorView& view, const Mode& mode) {
             select(view, mode.marked);
             view.GetCommandMap().Run(cmd::RowReadmit);
         }},
        {"not present", true, 0,
         [&](CGleitorView& view, const Mode&) {
             select(view, 5);
             ui().answers.push_back(plat::IDOK);
             view.GetCommandMap().Run(cmd::RowNotPresent);
         }},
        {"a small penalty", true, 0,
         [&](CGleitorView& view, const Mode&) {
             select(view, 5);
             view.GetCommandMap().Run(cmd::RowSmallPenalty);
         }},
        {"a row deleted", true, 0,
         [&](CGleitorView& view, const Mode&) {
             select(view, 5);
             ui().answers.push_back(plat::IDOK);
             view.GetCommandMap().Run(cmd::RowDelete);
         }},
        {"a heat's lane cards entered", true, 1,
         [](CGleitorView& view, const Mode& mode) {
             view.SetModalRunner([&view, &mode](CGleitorView::ViewDialog kind) {
                 if (kind != CGleitorView::ViewDialog::LaneCards)
                     return plat::IDCANCEL;
                 CBahnkartenLogic dialog(view);
                 if (!dialog.OnInitDialog())
                     return plat::IDCANCEL;
                 for (int lane = 1; lane <= mode.lanes; ++lane) {
                     dialog.OnCellUpdate(CBahnkartenLogic::kStarterNet, std::to_string(4 + lane));
                     dialog.OnCellUpdate(CBahnkartenLogic::kOpponentNet, std::to_string(lane));
                     if (lane < mode.lanes)
                         dialog.OnWeiter();
                 }
                 dialog.OnButtonOk();
                 return dialog.m_end == CBahnkartenLogic::End::Accepted ? plat::IDOK : plat::IDCANCEL;
             });
             view.GetCommandMap().Run(cmd::InputLaneCards);
         }},
    };

    // Everything below the event's folders: path -> content.
    auto files = [&] {
        std::map<std::string, std::string> seen;
        for (const char* folder : {"ev", "ev2"}) {
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(plat::fsPath(prog(folder)), ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec))
                seen[plat::fromFsPath(it->path())] = it->is_directory() ? "<folder>" : *plat::readFile(
                                                                                        plat::fromFsPath(it->path()));
        }
        return seen;
    };
    // The event as the command leaves it and a save after it: its rows
    // reopened, its heat files, and whether a note is left in either folder.
    struct Outcome {
        std::string event;
        std::map<std::string, std::vector<std::string>> rows;
        std::vector<std::vector<std::vector<std::string>>> heats;
        bool notes = false;
        bool operator==(const Outcome&) const = default;
    };
    auto heatFolderName = [](const Mode& mode) { return (mode.finals ? kFinalsFolder : kGroupFolder).substr(3); };
    auto eventRel = [&](const CGleitorView& view) { return view.m_eventFilePath.substr(prog("x").size() - 1); };
    auto eventHeats = [&](const CGleitorView& view, const Mode& mode) {
        std::vector<std::vector<std::vector<std::string>>> heats;
        const std::string heatFolder = plat::folderOf(eventRel(view)) + "/" + heatFolderName(mode);
        for (int heat = 1; heat <= mode.heats; ++heat)
            heats.push_back(decipher(heatFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat"));
        return heats;
    };
    auto outcome = [&](CGleitorView& view, const Mode& mode) {
        view.GetCommandMap().Run(cmd::FileSave);
        Outcome out;
        out.event = eventRel(view);
        out.heats = eventHeats(view, mode);
        const std::string folder = heatFolderName(mode);
        for (const char* event : {"ev", "ev2"})
            out.notes = out.notes || existsProg(std::string(event) + "/" + folder + "/" + statusnote::kFileName);
        // Let go of as closing it would: the event opens again.
        view.m_eventLock.ReleaseAll();
        ui().reset();
        CGleitorView reopened;
        open(reopened, out.event);
        out.rows = rows(reopened);
        EXPECT_EQ(out.rows.size(), static_cast<size_t>(reopened.m_list.GetItemCount()));
        EXPECT_FALSE(out.rows.empty()) << toldTexts();
        return out;
    };
    auto prepare = [&](const Mode& mode, const Command& command) {
        std::error_code ec;
        fs::remove_all(plat::fsPath(prog("ev2")), ec);
        if (mode.finals)
            prepareFinals(groupsOf3, mode.heats - command.heatsLeft);
        else
            prepareEvent(mode.heats - command.heatsLeft);
        plat::createFolders(prog("ev2"));
    };
    auto disqualifyTeam = [&](CGleitorView& view, const Mode& mode) {
        select(view, mode.marked);
        view.GetCommandMap().Run(cmd::RowDisqualify);
    };
    auto lift = [] { plat::setRenameStopForTesting(0); };
    const std::string unfinished = languageText("Auswertung", "Status_nicht_abgeschlossen");
    ASSERT_FALSE(unfinished.empty());

    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        for (const Command& command : commands) {
            if (mode.finals && !command.inFinals)
                continue;
            SCOPED_TRACE(command.name);

            // The change finished at once, then the command.
            prepare(mode, command);
            Outcome reference;
            {
                CGleitorView view;
                open(view);
                disqualifyTeam(view, mode);
                ASSERT_FALSE(view.m_waiting.statusChangeFilesLeft);
                // The rows, the event's place or its heat files.
                auto state = [&] { return std::tuple(rows(view), view.m_eventFilePath, eventHeats(view, mode)); };
                const auto before = state();
                command.run(view, mode);
                EXPECT_NE(state(), before);
                reference = outcome(view, mode);
            }
            EXPECT_FALSE(reference.notes);

            // Kept to finish: the note, the first heat file's copy and the
            // file take their names, then none.
            for (const bool faultGone : {true, false}) {
                SCOPED_TRACE(faultGone ? "the fault gone" : "the fault still on");
                prepare(mode, command);
                CGleitorView view;
                open(view);
                plat::setRenameStopForTesting(4);
                disqualifyTeam(view, mode);
                ASSERT_TRUE(view.m_waiting.statusChangeFilesLeft);
                plat::setRenameStopForTesting(faultGone ? 0 : 1);
                const auto filesBefore = files();
                const auto rowsBefore = rows(view);
                const std::string eventBefore = view.m_eventFilePath;
                ui().reset();
                command.run(view, mode);
                if (faultGone) {
                    EXPECT_EQ(std::count_if(ui().messages.begin(), ui().messages.end(),
                                            [&](const auto& m) { return m.text.find(unfinished) != std::string::npos; }),
                              0);
                    EXPECT_EQ(outcome(view, mode), reference);
                } else {
                    lift();
                    ASSERT_EQ(ui().messages.size(), 1u) << toldTexts();
                    EXPECT_NE(ui().messages.front().text.find(unfinished), std::string::npos)
                        << ui().messages.front().text;
                    EXPECT_EQ(files(), filesBefore);
                    EXPECT_EQ(rows(view), rowsBefore);
                    EXPECT_EQ(view.m_eventFilePath, eventBefore);
                    EXPECT_TRUE(view.m_waiting.statusChangeFilesLeft);
                    // What the command would have asked is left unasked.
                    ui().reset();
                }
                lift();
            }
        }
    }
}

TEST_F(HeatFolder, AStatusChangeWhoseEventCannotBeSavedIsToldOnce)
{
    // Every heat file takes the change, the event file does not. Finals in
    // groups save whenever they rank (in the walk, after it) and after the
    // change: one message says that the event could not be saved and that
    // the change waits for the next save, whether the change runs at once or
    // in steps.
    const FinalsGroups& groupsOf3 = kGroupsOf3;
    const std::string saveFailed = languageText("Veranstaltungsdatei", "Speichern_fehlgeschlagen");
    const std::string waits = languageText("Auswertung", "Status_Veranstaltung_nicht_gespeichert");
    ASSERT_FALSE(saveFailed.empty());
    ASSERT_FALSE(waits.empty());
    for (const bool finals : {false, true}) {
        for (const bool inSteps : {false, true}) {
            SCOPED_TRACE(std::string(finals ? "finals in groups" : "team competition")
                         + (inSteps ? ", in steps" : ", at once"));
            // The first rename that fails after the last heat file's.
            bool seen = false;
            for (int stop = 1; stop < 40 && !seen; ++stop) {
                if (finals)
                    prepareFinals(groupsOf3);
                else
                    prepareEvent();
                const std::string event = readProg(kEventFile);
                CGleitorView view;
                view.SetStatusChangeInSteps(inSteps);
                open(view);
                ui().reset();
                plat::setRenameStopForTesting(stop);
                view.m_list.SetSelectionMark(rowOf(view, 1));
                view.GetCommandMap().Run(cmd::RowDisqualify);
                while (view.StepStatusChange()) {
                }
                plat::setRenameStopForTesting(0);
                if (view.m_waiting.statusChangeFilesLeft || view.m_waiting.statusChangeNote.empty())
                    continue;
                seen = true;
                EXPECT_EQ(readProg(kEventFile), event);
                ASSERT_EQ(ui().messages.size(), 1u) << stop;
                const std::string& told = ui().messages.front().text;
                EXPECT_NE(told.find(saveFailed), std::string::npos) << told;
                EXPECT_NE(told.find(waits), std::string::npos) << told;
            }
            EXPECT_TRUE(seen);
        }
    }
}

TEST_F(HeatFolder, ALaneCardTypedWhileAChangeCannotBeFinishedStaysInItsDialog)
{
    // The dialog open, its last card typed: OK finishes the change left
    // first; while that cannot be, the card stays in the dialog and the
    // event as it was, and OK once the fault is gone takes the heat.
    prepareEvent(kHeats - 1);
    CGleitorView view;
    open(view);
    ASSERT_TRUE(disqualifyLeavingItWaiting(view));
    CBahnkartenLogic dialog(view);
    ASSERT_TRUE(dialog.OnInitDialog());
    for (int lane = 1; lane <= 3; ++lane) {
        dialog.OnCellUpdate(CBahnkartenLogic::kStarterNet, std::to_string(4 + lane));
        dialog.OnCellUpdate(CBahnkartenLogic::kOpponentNet, std::to_string(lane));
        if (lane < 3)
            dialog.OnWeiter();
    }
    const std::string event = readProg(kEventFile);
    const auto rowsBefore = rows(view);
    ui().reset();
    plat::setRenameStopForTesting(1);
    dialog.OnButtonOk();
    plat::setRenameStopForTesting(0);
    EXPECT_EQ(dialog.m_end, CBahnkartenLogic::End::None);
    EXPECT_EQ(dialog.Cell(CBahnkartenLogic::kStarterNet), "7");
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(told("Status_nicht_abgeschlossen", prog(kGroupFolder)));
    EXPECT_EQ(readProg(kEventFile), event);
    EXPECT_EQ(rows(view), rowsBefore);

    ui().reset();
    dialog.OnButtonOk();
    EXPECT_EQ(dialog.m_end, CBahnkartenLogic::End::Accepted);
    EXPECT_FALSE(view.m_waiting.statusChangeFilesLeft);
    EXPECT_EQ(decipher(heatRel(kHeats)).size(), 3u);
}

TEST_F(HeatFolder, SaveAsTellsTheFormerFileAndTheNewOneWhenBothCannotBeSaved)
{
    // Save As finishes a change left first, which saves the event at its
    // place. Where that save fails and the new file's does too, each file is
    // named once: one failure of one file is told once, another file's not
    // swallowed by it.
    const std::string saveFailed = languageText("Veranstaltungsdatei", "Speichern_fehlgeschlagen");
    EXPECT_TRUE(whenOnlyTheEventCannotBeSaved(
        kHeats,
        [this](CGleitorView& view) {
            ui().fileAnswers.push_back(prog("ev2/y.dat"));
            view.GetCommandMap().Run(cmd::FileSaveAs);
        },
        [&](CGleitorView& view) {
            std::vector<std::string> failed;
            for (const auto& m : ui().messages)
                if (m.text.find(saveFailed) != std::string::npos)
                    failed.push_back(m.text);
            ASSERT_EQ(failed.size(), 2u) << toldTexts();
            EXPECT_NE(failed[0].find(prog(kEventFile)), std::string::npos) << failed[0];
            EXPECT_NE(failed[1].find(prog("ev2/y.dat")), std::string::npos) << failed[1];
            EXPECT_EQ(view.m_eventFilePath, prog(kEventFile));
        }));
}

TEST_F(HeatFolder, SaveAsAfterAStatusChangeWhoseEventWasNotSavedTakesNoNoteAlong)
{
    // Every heat file holds the change, the event's file could not take it.
    // Save As into another folder writes the new event with the change and
    // leaves no note there; the note at the former place stays with the file
    // it names, whose next Open finishes the change.
    reference();
    const std::string noteName = std::string("/") + statusnote::kFileName;
    const std::string movedFolder = "ev2/" + kGroupFolder.substr(3);
    {
        CGleitorView view;
        open(view);
        disqualifyLeavingTheEventUnsaved(view);
        ASSERT_FALSE(view.m_waiting.statusChangeFilesLeft);
        ASSERT_FALSE(view.m_waiting.statusChangeNote.empty());
        plat::createFolders(prog("ev2"));
        ui().reset();
        ui().fileAnswers.push_back(prog("ev2/y.dat"));
        ASSERT_TRUE(view.GetCommandMap().Run(cmd::FileSaveAs));
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        EXPECT_EQ(view.m_eventFilePath, prog("ev2/y.dat"));
    }
    EXPECT_FALSE(existsProg(movedFolder + noteName));
    EXPECT_TRUE(existsProg(kGroupFolder + noteName));
    for (int heat = 1; heat <= kHeats; ++heat)
        EXPECT_EQ(decipher(movedFolder + "/Durchgang_Liga_" + std::to_string(heat) + "_1.dat"),
                  heatsAfter[static_cast<size_t>(heat - 1)]);
    {
        CGleitorView moved;
        open(moved, "ev2/y.dat");
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
        EXPECT_EQ(rows(moved), rowsAfter);
    }
    CGleitorView former;
    open(former);
    EXPECT_TRUE(told("Statusaenderung_beendet", std::to_string(kMarked)));
    EXPECT_EQ(rows(former), rowsAfter);
    EXPECT_FALSE(existsProg(kGroupFolder + noteName));
}

TEST_F(HeatFolder, AWindowBesideTheListFinishesAStatusChangeLeftFirstOrChangesNothing)
{
    // The team entry and the contest data stay open beside the list while a
    // disqualification's heat files stop part-way. Each of their actions
    // that changes the event finishes the change first: once the fault is
    // gone, it ends as the change finished at once and then the action;
    // while the fault lasts, it changes nothing, keeps what was typed and
    // tells once that the change is not finished.
    std::unique_ptr<CTeamEntryLogic> teamEntry;
    std::unique_ptr<CWettkampfdatenLogic> contestData;
    // The team entry as a press on a row (a team) or F6 (0) opens it.
    auto openTeamEntry = [&](CGleitorView& view, int team) {
        view.m_saveOnDialogClose = team > 0;
        view.m_activatedRow = team > 0 ? rowOf(view, team) : 0;
        teamEntry = std::make_unique<CTeamEntryLogic>(view);
        ASSERT_EQ(teamEntry->Fill(), CTeamEntryLogic::Result::Stay);
    };
    auto typedTeam = [&] { return teamEntry->m_strStartnummer + "|" + teamEntry->m_strVereinsname; };
    struct Window {
        const char* name;
        // Opened before the status change, and typed into.
        std::function<void(CGleitorView&)> open;
        // The action; whether the window stays open after it.
        std::function<bool()> act;
        std::function<std::string()> typed;
    };
    const Window windows[] = {
        {"team entry: the disqualified team deleted", [&](CGleitorView& view) { openTeamEntry(view, kMarked); },
         [&] {
             ui().answers.push_back(plat::IDOK);
             teamEntry->OnLoeschen();
             return true;
         },
         typedTeam},
        {"team entry: the disqualified team given another start number (OK)",
         [&](CGleitorView& view) {
             openTeamEntry(view, kMarked);
             teamEntry->m_strStartnummer = "9";
         },
         [&] { return teamEntry->OnOK() == CTeamEntryLogic::Result::Stay; }, typedTeam},
        {"team entry: another team renamed (Weiter)",
         [&](CGleitorView& view) {
             openTeamEntry(view, 5);
             teamEntry->m_strVereinsname = "Umbenannt";
         },
         [&] { return teamEntry->OnWeiter() == CTeamEntryLogic::Result::Stay; }, typedTeam},
        {"team entry: a new team (OK)",
         [&](CGleitorView& view) {
             openTeamEntry(view, 0);
             teamEntry->m_strVereinsname = "Neu";
         },
         [&] { return teamEntry->OnOK() == CTeamEntryLogic::Result::Stay; }, typedTeam},
        {"contest data: OK with a new date",
         [&](CGleitorView& view) {
             contestData = std::make_unique<CWettkampfdatenLogic>(view);
             contestData->Fill({1, 1, 2024}, {9, 0, 0});
             contestData->m_eventDate = {2, 2, 2024};
         },
         [&] { return contestData->OnOk() == CWettkampfdatenLogic::Result::Stay; },
         [&] { return contestData->NewDatum(); }},
    };

    // The event as the action and a save after it leave it: its heat files
    // (wherever its header names their folder), its rows reopened, and
    // whether a note is left anywhere below the event's folder.
    struct Outcome {
        std::map<std::string, std::vector<std::string>> rows;
        std::vector<std::vector<std::vector<std::string>>> heats;
        bool notes = false;
        bool operator==(const Outcome&) const = default;
    };
    auto outcome = [&](CGleitorView& view) {
        view.GetCommandMap().Run(cmd::FileSave);
        Outcome out;
        const std::string folder = "ev/Durchg\xE4nge_" + view.m_Veranstaltungsart + "_" + view.m_Datum;
        for (int heat = 1; heat <= kHeats; ++heat)
            out.heats.push_back(decipher(folder + "/Durchgang_" + view.m_Veranstaltungsart + "_"
                                         + std::to_string(heat) + "_1.dat"));
        for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(prog("ev"))))
            out.notes = out.notes || plat::fromFsPath(entry.path().filename()) == statusnote::kFileName;
        // Let go of as closing it would: the event opens again.
        view.m_eventLock.ReleaseAll();
        ui().reset();
        CGleitorView reopened;
        open(reopened);
        out.rows = rows(reopened);
        EXPECT_FALSE(out.rows.empty()) << toldTexts();
        return out;
    };
    auto files = [&] {
        std::map<std::string, std::string> seen;
        for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(prog("ev"))))
            seen[plat::fromFsPath(entry.path())] =
                entry.is_directory() ? "<folder>" : *plat::readFile(plat::fromFsPath(entry.path()));
        return seen;
    };
    auto lift = [] { plat::setRenameStopForTesting(0); };
    const std::string unfinished = languageText("Auswertung", "Status_nicht_abgeschlossen");
    ASSERT_FALSE(unfinished.empty());

    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        // The change finished at once, then the action.
        prepareEvent();
        Outcome reference;
        {
            CGleitorView view;
            open(view);
            window.open(view);
            disqualify(view);
            ASSERT_FALSE(view.m_waiting.statusChangeFilesLeft);
            window.act();
            reference = outcome(view);
            teamEntry.reset();
            contestData.reset();
        }
        EXPECT_FALSE(reference.notes);

        // Kept to finish: the note, the first heat file's copy and the file
        // take their names, then none.
        for (const bool faultGone : {true, false}) {
            SCOPED_TRACE(faultGone ? "the fault gone" : "the fault still on");
            prepareEvent();
            CGleitorView view;
            open(view);
            window.open(view);
            ASSERT_TRUE(disqualifyLeavingItWaiting(view));
            plat::setRenameStopForTesting(faultGone ? 0 : 1);
            const auto filesBefore = files();
            const auto rowsBefore = rows(view);
            const std::string typed = window.typed();
            ui().reset();
            const bool stays = window.act();
            lift();
            if (faultGone) {
                EXPECT_EQ(std::count_if(ui().messages.begin(), ui().messages.end(),
                                        [&](const auto& m) { return m.text.find(unfinished) != std::string::npos; }),
                          0)
                    << toldTexts();
                EXPECT_EQ(outcome(view), reference);
            } else {
                ASSERT_EQ(ui().messages.size(), 1u) << toldTexts();
                EXPECT_NE(ui().messages.front().text.find(unfinished), std::string::npos) << toldTexts();
                EXPECT_TRUE(stays);
                EXPECT_EQ(window.typed(), typed);
                EXPECT_EQ(files(), filesBefore);
                EXPECT_EQ(rows(view), rowsBefore);
                EXPECT_TRUE(view.m_waiting.statusChangeFilesLeft);
            }
            teamEntry.reset();
            contestData.reset();
        }
    }
}

TEST_F(HeatFolder, AChangeWhoseTeamsRowIsGoneWhenTheSaveComesIsFinishedByItsStartNumber)
{
    // The list changed behind a change left waiting, without the command
    // that would have finished it first. The save finishes the heat files
    // by the start number the change recorded, as the change at once would
    // have, and the other teams' standings leave that team's games out.
    reference();
    const std::string marked = std::to_string(kMarked);
    const struct {
        const char* name;
        std::function<void(CGleitorViewData&)> change;
        std::set<std::string> teamsTouched;
    } cases[] = {
        {"the row deleted", [](CGleitorViewData& view) { view.m_list.DeleteItem(rowOf(view, kMarked)); }, {marked}},
        {"another start number",
         [](CGleitorViewData& view) { view.m_list.SetItemText(rowOf(view, kMarked), 1, "9"); }, {marked, "9"}},
        {"the status emptied",
         [](CGleitorViewData& view) { view.m_list.SetItemText(rowOf(view, kMarked), 9, ""); }, {marked}},
        // Four rows left for five heats: the last heat is still visited.
        {"the row and another deleted",
         [](CGleitorViewData& view) {
             view.m_list.DeleteItem(rowOf(view, kMarked));
             view.m_list.DeleteItem(rowOf(view, 5));
         },
         {marked, "5"}},
    };
    auto others = [](std::map<std::string, std::vector<std::string>> rows, const std::set<std::string>& touched) {
        for (const std::string& team : touched)
            rows.erase(team);
        return rows;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareEvent();
        CGleitorView view;
        open(view);
        ASSERT_TRUE(disqualifyLeavingItWaiting(view));
        c.change(view);
        ui().reset();
        EXPECT_TRUE(eventfile::OnFileSave(view));
        EXPECT_TRUE(ui().messages.empty()) << toldTexts();
        EXPECT_EQ(heats(), heatsAfter);
        EXPECT_FALSE(view.m_waiting.statusChangeFilesLeft);
        EXPECT_FALSE(existsProg(kGroupFolder + "/" + statusnote::kFileName));
        EXPECT_EQ(others(rows(view), c.teamsTouched), others(rowsAfter, c.teamsTouched));
        view.m_eventLock.ReleaseAll();
        CGleitorView reopened;
        open(reopened);
        EXPECT_TRUE(ui().messages.empty()) << toldTexts();
        EXPECT_EQ(others(rows(reopened), c.teamsTouched), others(rowsAfter, c.teamsTouched));
    }
}

TEST_F(HeatFolder, ASaveThatFailedIsToldAgainAfterAQuestionAnswered)
{
    // A command finishes the change left waiting: every heat file takes it,
    // the event's file does not (told). The command then asks (Save As for a
    // file); what the answer asks for saves once more, and that failure is
    // told as well. The abort and the absent team's deduction write their
    // record before the event, so the failure to record is told in place of
    // the second.
    const std::string saveFailed = languageText("Veranstaltungsdatei", "Speichern_fehlgeschlagen");
    ASSERT_FALSE(saveFailed.empty());
    const std::string abortNotRecorded = languageText("Auswertung", "Abbruch_Markierung_fehlt");
    const std::string deductionNotRecorded = languageText("KONTEXT", "Abzug_nicht_vermerkt");
    ASSERT_FALSE(abortNotRecorded.empty() || deductionNotRecorded.empty());
    const struct {
        const char* name;
        int heatsLeft;
        std::function<void(CGleitorView&)> run;
        std::string notRecorded = {}; // the record is written first: the message of its failure
    } commands[] = {
        {"finals set-up, Yes to saving first", 0,
         [this](CGleitorView& view) {
             ui().answers.push_back(plat::IDYES);
             view.GetCommandMap().Run(cmd::Finals);
         }},
        {"not present, OK to the deduction", 0,
         [this](CGleitorView& view) {
             view.m_list.SetSelectionMark(rowOf(view, 5));
             ui().answers.push_back(plat::IDOK);
             view.GetCommandMap().Run(cmd::RowNotPresent);
         },
         deductionNotRecorded},
        {"the tournament abort, OK", 1,
         [this](CGleitorView& view) {
             ui().answers.push_back(plat::IDOK);
             view.GetCommandMap().Run(cmd::TournamentAbort);
         },
         abortNotRecorded},
        {"Save As, the event's own file chosen", 0,
         [this](CGleitorView& view) {
             ui().fileAnswers.push_back(prog(kEventFile));
             view.GetCommandMap().Run(cmd::FileSaveAs);
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_TRUE(whenOnlyTheEventCannotBeSaved(kHeats - command.heatsLeft, command.run, [&](CGleitorView&) {
            const auto failures = std::count_if(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
                return m.text.find(saveFailed) != std::string::npos && m.text.find(prog(kEventFile)) != std::string::npos;
            });
            EXPECT_EQ(failures, command.notRecorded.empty() ? 2 : 1) << toldTexts();
            if (!command.notRecorded.empty()) {
                EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(),
                                        [&](const auto& m) { return m.text.rfind(command.notRecorded, 0) == 0; }))
                    << toldTexts();
            }
            EXPECT_TRUE(ui().answers.empty());
        }));
    }
}

TEST_F(HeatFolder, TheTeamEntryWindowActsOnTheTeamItShowsWhateverARankingMovedMeanwhile)
{
    // The window is opened on a team by a press on its row. Then another
    // team is disqualified, which ranks the list anew (group play sorts it,
    // finals in groups exchange rows cell by cell) and gives the team shown
    // another row and rank. OK, Weiter and Löschen reach that team and no
    // other; its rank is stored as the ranking gave it unless one was typed.
    const struct {
        const char* name;
        std::function<void()> prepare;
    } plays[] = {
        {"group play", [this] { prepareEvent(); }},
        {"finals in groups of 3", [this] { prepareFinals(kGroupsOf3); }},
        {"finals in groups of 4", [this] { prepareFinals(kGroupsOf4); }},
    };
    enum class Act { OK, Weiter, Loeschen };
    const struct {
        const char* name;
        Act act;
        std::string typedRank; // empty: the rank is left as shown
    } actions[] = {
        {"OK", Act::OK, ""},
        {"OK with a rank typed", Act::OK, "9"},
        {"Weiter", Act::Weiter, ""},
        {"Weiter with a rank typed", Act::Weiter, "9"},
        {"L\xF6schen", Act::Loeschen, ""},
    };
    for (const auto& play : plays) {
        SCOPED_TRACE(play.name);
        // The disqualification with no window open: the rows it leaves, and
        // a team it gives another row.
        play.prepare();
        std::map<std::string, std::vector<std::string>> ranked;
        int team = 0;
        {
            CGleitorView view;
            open(view);
            const int teams = view.m_list.GetItemCount();
            std::vector<int> before;
            for (int t = 1; t <= teams; ++t)
                before.push_back(rowOf(view, t));
            disqualify(view);
            ranked = rows(view, true);
            for (int t = 1; t <= teams && team == 0; ++t)
                if (t != kMarked && rowOf(view, t) != before[static_cast<size_t>(t - 1)])
                    team = t;
        }
        ASSERT_NE(team, 0);
        const std::string number = std::to_string(team);

        for (const auto& action : actions) {
            SCOPED_TRACE(action.name);
            play.prepare();
            CGleitorView view;
            open(view);
            view.m_saveOnDialogClose = true;
            view.m_activatedRow = rowOf(view, team);
            CTeamEntryLogic entry(view);
            ASSERT_EQ(entry.Fill(), CTeamEntryLogic::Result::Stay);
            ui().reset(); // the player folder made
            entry.m_strVereinsname = "Korrigiert";
            if (!action.typedRank.empty())
                entry.OnChangeRang(action.typedRank);
            disqualify(view);
            ASSERT_TRUE(ui().messages.empty()) << toldTexts();

            auto expected = ranked;
            switch (action.act) {
            case Act::OK:
                EXPECT_EQ(entry.OnOK(), CTeamEntryLogic::Result::Close);
                break;
            case Act::Weiter:
                EXPECT_EQ(entry.OnWeiter(), CTeamEntryLogic::Result::Stay);
                break;
            case Act::Loeschen:
                ui().answers.push_back(plat::IDOK);
                entry.OnLoeschen();
                break;
            }
            if (action.act == Act::Loeschen) {
                expected.erase(number);
            } else {
                expected[number][2] = "Korrigiert";
                if (!action.typedRank.empty())
                    expected[number][0] = action.typedRank;
            }
            EXPECT_EQ(rows(view, true), expected);
            if (action.act == Act::Weiter) {
                // On to the row below the team, wherever it stands now.
                const int below = rowOf(view, team) + 1;
                ASSERT_LT(below, view.m_list.GetItemCount());
                EXPECT_EQ(entry.ShownRow(), below);
                EXPECT_EQ(entry.m_strStartnummer, view.m_list.GetItemText(below, 1));
                EXPECT_EQ(entry.m_strRang, view.m_list.GetItemText(below, 0));
            }
        }
    }
}

TEST_F(HeatFolder, ANoteMovedWithTheHeatFoldersIsRemovedByTheSaveThatHoldsItsChange)
{
    // The disqualification's heat files are all written, the event's file
    // could not take it (told), and its note waits for the next save. The
    // contest data then give the event a new date: the folders move with the
    // note inside, and the contest data's save removes it there. The team is
    // readmitted and the event saved: no note is left in either place, and
    // Open shows the rows as saved.
    const std::string noteName = std::string("/") + statusnote::kFileName;
    const std::string movedFolder = "ev/Durchg\xE4nge_Liga_02.02.2024";
    std::map<std::string, std::vector<std::string>> saved;
    {
        CGleitorView view;
        open(view);
        disqualifyLeavingTheEventUnsaved(view);
        ASSERT_FALSE(view.m_waiting.statusChangeFilesLeft);
        ASSERT_TRUE(existsProg(kGroupFolder + noteName));

        CWettkampfdatenLogic contestData(view);
        contestData.Fill({1, 1, 2024}, {9, 0, 0});
        contestData.m_eventDate = {2, 2, 2024};
        ui().reset();
        // Its save holds the change: the note goes, in its new place.
        ASSERT_EQ(contestData.OnOk(), CWettkampfdatenLogic::Result::Close) << toldTexts();
        ASSERT_TRUE(existsProg(movedFolder));
        EXPECT_FALSE(existsProg(movedFolder + noteName));
        EXPECT_FALSE(existsProg(kGroupFolder));

        view.m_list.SetSelectionMark(rowOf(view, kMarked));
        view.OnRowReadmit();
        EXPECT_TRUE(eventfile::OnFileSave(view));
        EXPECT_TRUE(ui().messages.empty()) << toldTexts();
        EXPECT_FALSE(existsProg(movedFolder + noteName));
        saved = rows(view);
        ASSERT_EQ(saved[std::to_string(kMarked)][9], "");
    }
    CGleitorView reopened;
    open(reopened);
    EXPECT_TRUE(ui().messages.empty()) << toldTexts();
    EXPECT_EQ(rows(reopened), saved);
}

TEST_F(HeatFolder, ANoteWhoseFoldersWentBackWithAFailedSaveIsRemovedByTheNextSave)
{
    // The disqualification's event save failed and its note waits. The
    // contest data's new date moves the folders, its own save fails too,
    // and the folders go back, the note with them. The next save removes
    // the note where it lies: Open then finds none and says nothing.
    const std::string noteRel = kGroupFolder + "/" + statusnote::kFileName;
    std::map<std::string, std::vector<std::string>> saved;
    {
        CGleitorView view;
        open(view);
        disqualifyLeavingTheEventUnsaved(view);
        ASSERT_TRUE(existsProg(noteRel));
        CWettkampfdatenLogic contestData(view);
        contestData.Fill({1, 1, 2024}, {9, 0, 0});
        contestData.m_eventDate = {2, 2, 2024};
        plat::setWriteFaultForTesting(plat::WriteStep::Write);
        const CWettkampfdatenLogic::Result result = contestData.OnOk();
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        ASSERT_EQ(result, CWettkampfdatenLogic::Result::Stay) << toldTexts();
        ASSERT_TRUE(existsProg(noteRel));
        ASSERT_FALSE(existsProg("ev/Durchg\xE4nge_Liga_02.02.2024"));
        ui().reset();
        EXPECT_TRUE(eventfile::OnFileSave(view)) << toldTexts();
        EXPECT_FALSE(existsProg(noteRel));
        saved = rows(view);
        ASSERT_EQ(saved[std::to_string(kMarked)][9], languageText("KONTEXT", "Disqualifizieren"));
    }
    ui().reset();
    CGleitorView reopened;
    open(reopened);
    EXPECT_TRUE(ui().messages.empty()) << toldTexts();
    EXPECT_EQ(rows(reopened), saved);
}

TEST_F(HeatFolder, ANoteTheEventWasSavedPastMarksNoTeamAtOpen)
{
    // A note of the earlier program, which recorded no content, left behind
    // where a save did not find it (as the folders' move left it before):
    // the event file, written since, holds what became of the change. Its
    // file times are all there is to go by: Open removes the note, says so
    // once and marks no team. The same note newer than the event file is
    // one no save held: Open finishes its change, as that program did.
    reference();
    const std::string note = kGroupFolder + "/" + statusnote::kFileName;
    const auto eventTime = fs::last_write_time(plat::fsPath(prog(kEventFile)));
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "note newer" : "note older");
        ASSERT_TRUE(statusnote::Write(prog(note), {"x.dat", std::to_string(kMarked), "Disqualifizieren"}));
        fs::last_write_time(plat::fsPath(prog(note)), newer ? eventTime + std::chrono::hours(1)
                                                            : eventTime - std::chrono::seconds(1));
        ui().reset();
        CGleitorView view;
        open(view);
        EXPECT_EQ(rows(view), newer ? rowsAfter : rowsBefore);
        EXPECT_EQ(heats(), newer ? heatsAfter : heatsBefore);
        EXPECT_FALSE(existsProg(note));
        ASSERT_EQ(ui().messages.size(), 1u) << toldTexts();
        const char* message = newer ? "Statusaenderung_Dateien_beendet" : "Statusaenderung_nur_Notiz";
        EXPECT_TRUE(told(message, std::to_string(kMarked))) << toldTexts();
    }
}

TEST_F(HeatFolder, OpenMatchesAStatusNoteToItsEventByWhatItRecordsNotByFileTimes)
{
    // The program stopped with a disqualification waiting, in its heat files
    // (its note perhaps written anew) or for the event's save; the folder
    // then copied by a tool that keeps no file times, or touched, so that
    // the event file is newer than the note.
    // Open finishes the change: rows and heat files as the change finished
    // at once, and the note gone.
    reference();
    const std::string noteRel = kGroupFolder + "/" + statusnote::kFileName;
    auto setTimes = [&](const std::string& older, const std::string& newer) {
        const auto time = fs::last_write_time(plat::fsPath(prog(older)));
        fs::last_write_time(plat::fsPath(prog(newer)), time + std::chrono::hours(1));
    };
    const struct {
        const char* name;
        std::function<void(CGleitorView&)> leave;
    } stops[] = {
        {"waiting in the heat files", [&](CGleitorView& view) { ASSERT_TRUE(disqualifyLeavingItWaiting(view)); }},
        {"waiting for the event's save", [&](CGleitorView& view) { disqualifyLeavingTheEventUnsaved(view); }},
        {"its note lost and written again by a save that could not finish",
         [&](CGleitorView& view) {
             ASSERT_TRUE(disqualifyLeavingItWaiting(view));
             fs::remove(plat::fsPath(prog(noteRel)));
             plat::setRenameStopForTesting(2);
             eventfile::OnFileSave(view);
             plat::setRenameStopForTesting(0);
             ASSERT_TRUE(view.m_waiting.statusChangeFilesLeft);
         }},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        prepareEvent();
        {
            CGleitorView view;
            open(view);
            stop.leave(view);
        }
        ASSERT_TRUE(existsProg(noteRel));
        setTimes(noteRel, kEventFile);
        ui().reset();
        CGleitorView view;
        open(view);
        EXPECT_EQ(rows(view), rowsAfter);
        EXPECT_EQ(heats(), heatsAfter);
        EXPECT_FALSE(existsProg(noteRel));
        EXPECT_TRUE(told("Statusaenderung_beendet", std::to_string(kMarked))
                    || told("Statusaenderung_Dateien_beendet", std::to_string(kMarked)))
            << toldTexts();
    }

    // A note that a save held: the change's event save failed, the team was
    // readmitted and the event saved, and the note was left (its removal
    // lost), newer than the event file, as after a clock set back. Open
    // marks nobody, changes no heat file and removes the note with the
    // message it gives a note left alone.
    prepareEvent();
    std::map<std::string, std::vector<std::string>> saved;
    {
        CGleitorView view;
        open(view);
        disqualifyLeavingTheEventUnsaved(view);
        const std::string note = readProg(noteRel);
        view.m_list.SetSelectionMark(rowOf(view, kMarked));
        view.OnRowReadmit();
        ASSERT_TRUE(eventfile::OnFileSave(view)) << toldTexts();
        ASSERT_FALSE(existsProg(noteRel));
        writeProg(noteRel, note);
        saved = rows(view);
        ASSERT_EQ(saved[std::to_string(kMarked)][9], "");
    }
    setTimes(kEventFile, noteRel);
    const auto stored = heats();
    ui().reset();
    CGleitorView view;
    open(view);
    EXPECT_EQ(rows(view), saved);
    EXPECT_EQ(heats(), stored);
    EXPECT_FALSE(existsProg(noteRel));
    ASSERT_EQ(ui().messages.size(), 1u) << toldTexts();
    EXPECT_TRUE(told("Statusaenderung_nur_Notiz", std::to_string(kMarked)));
}

// A note that does not read whole tells neither whether a save held its
// change nor which change it was: Open takes it for neither, names it in
// one message and leaves it, the heat files and the event as they are.
TEST_F(HeatFolder, ANoteThatDoesNotReadWholeIsNamedAndChangesNothingAtOpen)
{
    const std::string noteRel = kGroupFolder + "/" + statusnote::kFileName;
    auto withDigest = [](const std::string& digest) {
        return [digest](const std::string& note) {
            return std::regex_replace(note, std::regex("Pruefsumme_Veranstaltung=[^\r]*"),
                                      "Pruefsumme_Veranstaltung=" + digest);
        };
    };
    auto without = [](const std::string& key) {
        return [key](const std::string& note) {
            return std::regex_replace(note, std::regex(key + "=[^\r]*\r\n"), "");
        };
    };
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    } damages[] = {
        {"an empty digest", withDigest(";")},
        {"a digest cut short", withDigest("0123456789abcdef;")},
        {"a digest cut without its end", withDigest("0123456789abcdef")},
        {"a digest that is no hex", withDigest(std::string(64, 'z') + ";")},
        {"no start number", without("Startnummer")},
        {"no status", without("Status")},
        {"a status of none of the two", [](const std::string& note) {
             return std::regex_replace(note, std::regex("Status=[^\r]*"), "Status=Disqualif;");
         }},
        {"no section", [](const std::string& note) { return note.substr(note.find('\n') + 1); }},
        {"a note too large to be read", nullptr},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        prepareEvent();
        std::map<std::string, std::vector<std::string>> saved;
        {
            CGleitorView view;
            open(view);
            saved = rows(view);
            ASSERT_TRUE(disqualifyLeavingItWaiting(view));
        }
        const std::string note = readProg(noteRel);
        ASSERT_NE(note.find("Pruefsumme_Veranstaltung="), std::string::npos);
        if (d.damage) {
            writeProg(noteRel, d.damage(note));
        } else {
            // Sparse: nothing of it is written to the disk.
            fs::resize_file(plat::fsPath(prog(noteRel)), 65 * 1024 * 1024);
        }
        const std::string damaged = readProg(noteRel);
        ASSERT_NE(damaged, note);
        const auto stored = heats();
        const std::string event = readProg(kEventFile);

        ui().reset();
        CGleitorView view;
        open(view);
        QCoreApplication::processEvents();
        EXPECT_EQ(rows(view), saved);
        EXPECT_EQ(heats(), stored);
        EXPECT_EQ(readProg(kEventFile), event);
        EXPECT_EQ(readProg(noteRel), damaged);
        EXPECT_TRUE(view.m_waiting.statusChangeNote.empty());
        EXPECT_FALSE(told("Statusaenderung_nur_Notiz", std::to_string(kMarked))) << toldTexts();
        EXPECT_TRUE(told("Statusaenderung_Notiz_beschaedigt", prog(noteRel))) << toldTexts();
        size_t aboutNote = 0;
        for (const auto& m : ui().messages)
            aboutNote += m.text.find(statusnote::kFileName) != std::string::npos ? 1 : 0;
        EXPECT_EQ(aboutNote, 1u) << toldTexts();
    }
}

TEST_F(HeatFolder, APrintoutOfTheHeatFilesGamesFinishesAWaitingStatusChangeFirst)
{
    // A disqualification kept to finish, then a printout that shows games
    // read from the heat files, as a preview and as a print. While the heat
    // files still cannot be written nothing is printed and the user hears
    // once that the change is not finished; once they can, the printout is
    // the one after the change finished at once.
    const struct {
        const char* name;
        std::function<void(CGleitorView&)> choose;
    } printouts[] = {
        {"the standings with the heat's games", [](CGleitorView& view) { view.m_showGameResults = true; }},
        {"the game-result sheets",
         [](CGleitorView& view) {
             view.OnPrintGameResults();
             ASSERT_NE(view.m_pLaneCardPrintDlg, nullptr);
             qobject_cast<QCheckBox*>(GetDlgItem(view.m_pLaneCardPrintDlg, 1067))->click();
         }},
    };
    auto setUp = [](CGleitorView& view) {
        view.m_printClock = [] { return CGleitorViewData::PrintTime{9, 5, 7}; };
    };
    // The pages of a preview, closed again.
    auto preview = [](CGleitorView& view) {
        std::vector<QImage> pages;
        view.PreviewList();
        if (CMyPreviewView* shown = view.Preview()) {
            for (int page = 1; page <= view.m_pageCount; ++page)
                pages.push_back(shown->PageImage(page));
            view.OnEndPrintPreview();
        }
        return pages;
    };
    const std::string unfinished = languageText("Auswertung", "Status_nicht_abgeschlossen");
    ASSERT_FALSE(unfinished.empty());
    const std::string pdf = path("job.pdf");

    for (const auto& printout : printouts) {
        SCOPED_TRACE(printout.name);
        prepareEvent();
        std::vector<QImage> reference;
        {
            CGleitorView view;
            setUp(view);
            open(view);
            disqualify(view);
            printout.choose(view);
            reference = preview(view);
        }
        ASSERT_FALSE(reference.empty());

        prepareEvent();
        CGleitorView view;
        setUp(view);
        open(view);
        ASSERT_TRUE(disqualifyLeavingItWaiting(view));
        printout.choose(view);
        const auto heatsLeft = heats();
        plat::setRenameStopForTesting(1);
        for (const bool print : {false, true}) {
            SCOPED_TRACE(print ? "print" : "preview");
            ui().reset();
            if (print) {
                ui().printAnswers.push_back(testsupport::PrintAnswer{pdf});
                view.OnFilePrint();
                EXPECT_TRUE(ui().printRequests.empty());
                EXPECT_FALSE(fs::exists(plat::fsPath(pdf)));
            } else {
                // Told before any preview window comes up, not after an
                // empty one did.
                const PreviewWindowsShown shown;
                EXPECT_TRUE(preview(view).empty());
                EXPECT_EQ(view.Preview(), nullptr);
                EXPECT_EQ(shown.count, 0);
            }
            EXPECT_EQ(ui().messages.size(), 1u) << toldTexts();
            EXPECT_TRUE(std::any_of(ui().messages.begin(), ui().messages.end(), [&](const auto& m) {
                return m.text.find(unfinished) != std::string::npos;
            }));
            EXPECT_EQ(heats(), heatsLeft);
        }
        plat::setRenameStopForTesting(0);
        ui().reset();
        const std::vector<QImage> finished = preview(view);
        EXPECT_TRUE(ui().messages.empty()) << toldTexts();
        EXPECT_FALSE(view.m_waiting.statusChangeFilesLeft);
        ASSERT_EQ(finished.size(), reference.size());
        for (size_t page = 0; page < finished.size(); ++page)
            EXPECT_TRUE(finished[page] == reference[page]) << "page " << page + 1;
    }
}

TEST_F(HeatFolder, NoCommandReadsOrWritesThroughALinkedHeatFolder)
{
    // The group and finals heat folders moved outside, links left in their
    // place. Open names the group folder; every command then reads nothing
    // there and changes nothing: a reader finds what it finds where the heat
    // folder is missing, and a command that would write names the folder
    // and leaves every row but its own team's as it was.
    const std::string link = prog(kGroupFolder);
    const std::string target = path("outside/heats"), finalsTarget = path("outside/finals");
    enum class Folders { Linked, Missing };
    auto prepare = [&](Folders folders) {
        prepareEvent();
        // Finals pair 1 (1 against 2, 9:3) beside them.
        writeProg(kFinalsFolder + "/Durchgang_Liga_1_1.dat", heatFile({card(1, 2, 9, 3)}));
        std::error_code ec;
        for (const std::string& outside : {target, finalsTarget})
            fs::remove_all(plat::fsPath(outside), ec);
        if (folders == Folders::Missing) {
            fs::remove_all(plat::fsPath(prog(kGroupFolder)));
            fs::remove_all(plat::fsPath(prog(kFinalsFolder)));
            return;
        }
        fs::rename(plat::fsPath(prog(kGroupFolder)), plat::fsPath(target));
        fs::rename(plat::fsPath(prog(kFinalsFolder)), plat::fsPath(finalsTarget));
        fs::create_directory_symlink(plat::fsPath(target), plat::fsPath(prog(kGroupFolder)));
        fs::create_directory_symlink(plat::fsPath(finalsTarget), plat::fsPath(prog(kFinalsFolder)));
    };
    // What a printout shows, but the time it was printed.
    auto texts = [](const testsupport::RecordingSurface& surface) {
        static const std::regex clock(R"(\d+:\d\d:\d\d)");
        std::string all;
        for (const auto& t : surface.texts())
            all += std::regex_replace(t.text, clock, "") + "|";
        return all;
    };
    auto rowsText = [](const CGleitorViewData& view) {
        std::string all;
        for (const auto& [number, cells] : rows(view))
            for (const std::string& cell : cells)
                all += cell + "|";
        return all;
    };
    // The lane-card dialog's results on lane 1 of heat 1, round 1.
    auto laneCard = [](std::function<std::string(CLaneCardResults&, CGleitorView&)> act) {
        return [act](CGleitorView& view) {
            CIniTextFile heatFile(4);
            CLaneCardResults cards(view, heatFile);
            cards.m_nDurchgang = 1;
            cards.m_nBahn = 1;
            view.m_currentRound = 1;
            return act(cards, view);
        };
    };
    enum class Kind { Reader, Writer };
    struct Case {
        const char* name;
        Kind kind;
        bool told; // names the heat folder
        std::function<std::string(CGleitorView&)> run;
    };
    const Case cases[] = {
        {"the game result sheets", Kind::Reader, false,
         [&](CGleitorView& view) {
             view.m_printing = true;
             view.m_printGameResults = true;
             CLaneCardPrint print(view);
             print.m_cbRunde = "1";
             std::string all;
             for (int team = 1; team <= kTeams; ++team) {
                 testsupport::RecordingSurface surface;
                 {
                     CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
                     print.PrintGameResults1PerPage(PrintContext(view), page, team);
                 }
                 all += texts(surface);
             }
             return all;
         }},
        {"the standings printout with the heat's games", Kind::Reader, false,
         [&](CGleitorView& view) {
             view.m_showGameResults = true;
             testsupport::RecordingSurface surface;
             {
                 CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
                 standings::PrintTeamStandings(view, PrintContext(view), page, 1);
             }
             return texts(surface);
         }},
        {"a lane card shown by its lane", Kind::Reader, false,
         laneCard([](CLaneCardResults& cards, CGleitorView&) {
             const auto shown = cards.LoadCard();
             return std::to_string(shown.found) + cards.m_card[heatfile::kStarterNet];
         })},
        {"the standings built again from the heat files", Kind::Reader, false,
         laneCard([&](CLaneCardResults& cards, CGleitorView& view) {
             std::set<int> teams;
             for (int team = 1; team <= kTeams; ++team)
                 teams.insert(team);
             cards.RebuildStandings(teams, std::string());
             return rowsText(view);
         })},
        {"the finals ranking", Kind::Reader, false,
         [&](CGleitorView& view) {
             const int winner = ranking::DecideFinalsPair(view, 1, 1);
             const auto swapped = ranking::SwapPairInHeatFile(view, 1, 1);
             return std::to_string(winner) + "/" + std::to_string(static_cast<int>(swapped));
         }},
        {"the absent team's deduction", Kind::Writer, true,
         [&](CGleitorView& view) {
             view.m_list.SetSelectionMark(rowOf(view, kMarked));
             ui().answers.push_back(plat::IDOK);
             view.OnRowNotPresent();
             return std::string();
         }},
        {"the tournament abort", Kind::Writer, true,
         [&](CGleitorView& view) {
             ui().answers.push_back(plat::IDOK);
             tournament::OnTournamentAbort(view);
             return std::string();
         }},
        {"the lane-card entry", Kind::Writer, true,
         [&](CGleitorView& view) {
             CBahnkartenLogic logic(view);
             EXPECT_FALSE(logic.OnInitDialog());
             return std::string();
         }},
        {"a lane card stored", Kind::Writer, true,
         laneCard([](CLaneCardResults& cards, CGleitorView&) {
             EXPECT_FALSE(cards.AppendCardSection());
             return std::string();
         })},
        {"the round position recorded", Kind::Writer, false,
         laneCard([](CLaneCardResults& cards, CGleitorView&) {
             cards.m_strStartDurchgang = "1";
             cards.m_strStartRunde = "1";
             cards.WriteRoundPosition("2", "1");
             return std::string();
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string missing;
        if (c.kind == Kind::Reader) {
            prepare(Folders::Missing);
            CGleitorView view;
            open(view);
            ui().reset();
            missing = c.run(view);
        }

        prepare(Folders::Linked);
        const auto before = outside();
        FolderWatch watch({target, finalsTarget});
        CGleitorView view;
        open(view);
        EXPECT_TRUE(told("Keine_eigene_Datei", link));
        view.FinishReadAhead();
        EXPECT_EQ(watch.Seen(), std::vector<std::string>()) << "at Open";
        auto rowsBefore = rows(view);
        ui().reset();
        const std::string seen = c.run(view);
        EXPECT_EQ(watch.Seen(), std::vector<std::string>());
        EXPECT_EQ(outside(), before);
        EXPECT_EQ(told("Keine_eigene_Datei", link), c.told);
        if (c.kind == Kind::Reader) {
            EXPECT_EQ(seen, missing);
        } else {
            auto rowsAfter = rows(view);
            rowsBefore.erase(std::to_string(kMarked));
            rowsAfter.erase(std::to_string(kMarked));
            EXPECT_EQ(rowsAfter, rowsBefore);
        }
    }
}

TEST_F(HeatFolder, AStatusChangeWhoseNoteWouldGoThroughALinkIsRefused)
{
    // The note of the change is the first thing written: a link in its
    // place is named, and no heat file changes.
    const std::string note = prog(kGroupFolder + "/" + statusnote::kFileName);
    fs::create_symlink(plat::fsPath(path("outside/bait.txt")), plat::fsPath(note));
    const auto before = outside();
    CGleitorView view;
    open(view);
    const auto stored = heats();
    ui().reset();
    disqualify(view);
    EXPECT_TRUE(told("Keine_eigene_Datei", note));
    EXPECT_EQ(heats(), stored);
    EXPECT_EQ(outside(), before);
}
