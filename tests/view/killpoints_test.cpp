// The program ended for real (SIGKILL: no destructor, nothing put back) at
// each point where a command changes a file or folder of the event
// (plat::killPoint), the event then opened in another process: the rows are
// those before the command or those after it, as the heat files give them,
// each with the players its file finds, and no stored card is lost.
//
// One table of commands. For each row the parent makes the event, runs the
// command once whole in a child (this program again, test KillPoints.Child)
// to learn the rows after it and its number of points, then for each point
// runs it in a child on a fresh copy ended at that point, and opens what is
// left itself.
#include "heatfilestandings_fixture.h"

#include "entry/teamentrylogic.h"
#include "entry/wettkampfdatenlogic.h"
#include "event/heatfolder.h"
#include "eventfile/eventfiles.h"
#include "eventfile/teamplayerfile.h"
#include "platform/filewriter.h"
#include "platform/killpoint.h"
#include "platform/paths.h"
#include "results/deletedteams.h"
#include "results/heatfiles.h"
#include "results/statusnote.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest-spi.h>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using heatfilestandings::HeatFileStandings;
using heatfilestandings::kHeatFolder;

constexpr int kTeams = 5;
// Children ended at their points at the same time.
constexpr int kChildrenAtOnce = 4;

class KillPoints : public HeatFileStandings {
public:
    struct Row {
        const char* name;
        // In the child, on the copy below `root`: makes what the command
        // needs in the process (held from counting), calls countFromHere()
        // where the command begins, and runs it.
        std::function<void(KillPoints&)> run;
        // In the parent, after heats 1 to 3 were keyed: more of the
        // starting state on disk.
        std::function<void(KillPoints&)> prepare = {};
        // The folders of the events to open after each point, below the
        // point's folder.
        std::vector<std::string> events = {"ev"};
        // The team the command deletes.
        std::string deletedTeam = {};
        // Fails on today's code by a fault whose mend is under way.
        bool mendPending = false;
    };
    static const std::vector<Row>& table();

    void runChild(const Row& row);
    void sweep(const Row& row);

protected:
    // Where the event lies: the program folder in the parent, the point's
    // copy in a child.
    std::string root;
    Nets nets = netsFor(kTeams);

    std::string at(const std::string& rel) const { return root + "/" + rel; }
    void countFromHere() { plat::holdKillPointsForTesting(false); }
    void openIn(const std::string& eventFile)
    {
        view.reset();
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        view->m_languageName = "deutsch";
        ui().fileAnswers.push_back(eventFile);
        eventfile::OnOpenEvent(*view);
    }
    void openEvent() { openIn(at("ev/liga.dat")); }
    // The team window on the team of `number`: stored under `club` with
    // the captain `captain`, OK.
    void storeTeam(const std::string& number, const std::string& club, const std::string& captain)
    {
        // As the row's activation opens it.
        view->m_saveOnDialogClose = true;
        view->m_activatedRow = rowOf(number);
        CTeamEntryLogic window(*view);
        ASSERT_EQ(window.Fill(), CTeamEntryLogic::Result::Stay);
        window.m_strVereinsname = club;
        window.m_strSpieler[0] = captain;
        ASSERT_EQ(window.OnOK(), CTeamEntryLogic::Result::Close);
    }
    void openAndCount()
    {
        openEvent();
        countFromHere();
    }
    // Open is the command.
    void openInCounted()
    {
        countFromHere();
        openEvent();
    }

    // What one event shows and holds.
    struct State {
        bool present = false;
        // By start number: team, points, lost points, stock points, status,
        // the captain its player file names.
        std::map<std::string, std::string> rows;
        // Every lane record of the heat files: file name, then its values.
        std::set<std::string> lanes;
        std::string told; // what the Open said
        std::string notBuilt; // rows that differ from a rebuild from the heat files
    };
    static std::set<std::string> lanesIn(const std::string& heatFolder);
    // The event of `eventFolder` opened here (copied to where the
    // fixture's checks look).
    State openedState(const std::string& eventFolder, const std::string& deletedTeam);
    Deleted m_deletion;
};

std::set<std::string> KillPoints::lanesIn(const std::string& heatFolder)
{
    std::set<std::string> lanes;
    for (const std::string& name : testsupport::namesInFolder(heatFolder)) {
        if (!name.starts_with("Durchgang_") || !name.ends_with(".dat"))
            continue;
        for (const std::vector<std::string>& values : testsupport::decipherValues(heatFolder + "/" + name)) {
            std::string lane = name;
            for (const std::string& v : values)
                lane += "|" + v;
            lanes.insert(lane);
        }
    }
    return lanes;
}

KillPoints::State KillPoints::openedState(const std::string& eventFolder, const std::string& deletedTeam)
{
    State s;
    view.reset();
    std::error_code ec;
    fs::remove_all(plat::fsPath(path("ev")), ec);
    if (!plat::fileExists(eventFolder + "/liga.dat"))
        return s;
    s.present = true;
    fs::copy(plat::fsPath(eventFolder), plat::fsPath(path("ev")), fs::copy_options::recursive, ec);
    EXPECT_FALSE(ec) << ec.message();
    ui().reset();
    openIn(path("ev/liga.dat"));
    // A Save As put back by this Open leaves no event there, as before it.
    s.present = plat::fileExists(path("ev/liga.dat"));
    for (const auto& m : ui().messages)
        s.told += (s.told.empty() ? "" : " / ") + m.text;
    for (size_t at; (at = s.told.find(folder())) != std::string::npos;)
        s.told.erase(at, folder().size());
    ui().reset();
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        s.rows[cell(r, 1)] = cell(r, 2) + "|" + cell(r, 4) + "|" + cell(r, 5) + "|" + cell(r, 6) + "|" + cell(r, 9)
                             + "|" + TeamPlayerFile::Read(*view, cell(r, 2), cell(r, 1))[0];
    // The heat folder the event names now (its date or kind may have changed).
    heatFolder = "ev/"
                 + heatfile::HeatFolderName(view->m_Veranstaltungsart, view->m_Datum, view->m_modeFinals)
                       .value_or(plat::fileNameOf(kHeatFolder));
    s.lanes = lanesIn(path(heatFolder));
    deleted.clear();
    if (!deletedTeam.empty() && rowOf(deletedTeam) < 0 && !m_deletion.games.empty())
        deleted.push_back(m_deletion);
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        expectBuiltFromHeatFiles(*view, "opened");
    }
    // The first line of each difference, and the row it is in.
    for (int i = 0; i < failures.size(); ++i) {
        std::string message = failures.GetTestPartResult(i).message();
        std::replace(message.begin(), message.end(), '\n', ' ');
        s.notBuilt += "\n    " + message.substr(0, message.find(" Google Test trace:")) + " ("
                      + message.substr(message.rfind("the row of") == std::string::npos ? message.size()
                                                                                        : message.rfind("the row of"))
                      + ")";
    }
    return s;
}

// The command's child: this program again, with the row and the place in
// its environment, its output into `out`.
pid_t startChild(const std::vector<std::pair<std::string, std::string>>& setting, const std::string& out)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(setting.begin(), setting.end(), [&](const auto& kv) {
            return entry.starts_with(kv.first + "=");
        });
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& [key, value] : setting)
        env.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = QCoreApplication::applicationFilePath().toStdString();
    std::string filter = "--gtest_filter=KillPoints.Child";
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Every file below `folder` with its bytes, but the locks (their holders
// differ from run to run); a temporary file by its size alone.
std::string contentOf(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(folder), ec)) {
        const std::string name = plat::fromFsPath(entry.path()).substr(folder.size());
        if (name.ends_with(".lock"))
            continue;
        const std::string shown = plat::fileNameOf(name).starts_with(".velmora-") ? plat::folderOf(name) + "/.velmora-"
                                                                                 : name;
        files[shown] += entry.is_regular_file(ec) ? plat::readFile(plat::fromFsPath(entry.path())).value_or("?")
                                                  : std::string("folder");
    }
    std::string key;
    for (const auto& [name, bytes] : files)
        key += name + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
    return key;
}

std::string readText(const std::string& file)
{
    return plat::readFile(file).value_or("");
}

std::string describe(const std::map<std::string, std::string>& rows)
{
    std::string out;
    for (const auto& [number, row] : rows)
        out += "\n    " + number + ": " + row;
    return out;
}

void KillPoints::runChild(const Row& row)
{
    root = std::getenv("VELMORA_KILL_ROOT");
    plat::holdKillPointsForTesting(true);
    row.run(*this);
    plat::holdKillPointsForTesting(false);
}

void KillPoints::sweep(const Row& row)
{
    root = folder();
    keyHeats(newEvent(kTeams), 1, 3);
    // The deleted team's games, as the fixture's rebuild leaves them out.
    if (!row.deletedTeam.empty())
        m_deletion = deletionOf(row.deletedTeam);
    if (row.prepare)
        row.prepare(*this);
    // The files as the program left them, before the view goes.
    const std::string work = path("kp");
    const std::string start = work + "/start";
    ASSERT_TRUE(plat::createFolders(start));
    std::error_code ec;
    // Every event the row opens that stands before the command.
    for (const std::string& e : row.events)
        if (fs::exists(plat::fsPath(path(e)))) {
            fs::copy(plat::fsPath(path(e)), plat::fsPath(start + "/" + e), fs::copy_options::recursive, ec);
            ASSERT_FALSE(ec) << ec.message();
        }

    // Each child works on its own copy of the starting state.
    auto copyStart = [&](const std::string& to) {
        std::error_code e;
        fs::create_directories(plat::fsPath(to), e);
        fs::copy(plat::fsPath(start), plat::fsPath(to), fs::copy_options::recursive, e);
        fs::create_directories(plat::fsPath(to + ".tmp"), e);
        return !e;
    };
    auto settingFor = [&](const std::string& place, const std::string& killAt) {
        std::vector<std::pair<std::string, std::string>> s = {
            {"VELMORA_KILL_ROW", row.name},
            {"VELMORA_KILL_ROOT", place},
            {"VELMORA_KILL_FOLDER", place},
            {"VELMORA_KILL_COUNT", place + ".count"},
            {"VELMORA_KILL_AT", killAt},
            // The child's own temporary folders (home, program folder) lie
            // in this test's, also where it is ended.
            {"TMPDIR", place + ".tmp"},
        };
        return s;
    };

    std::map<std::string, State> before, after;

    // The command once whole: the rows after it, and its points.
    const std::string whole = work + "/whole";
    ASSERT_TRUE(copyStart(whole));
    const pid_t wholeChild = startChild(settingFor(whole, ""), whole + ".out");
    ASSERT_GT(wholeChild, 0);
    int status = 0;
    ASSERT_EQ(waitpid(wholeChild, &status, 0), wholeChild);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readText(whole + ".out");
    const int points = std::atoi(readText(whole + ".count").c_str());
    ASSERT_GT(points, 0) << "the command changed nothing in the event's folder";
    for (const std::string& e : row.events)
        after[e] = openedState(whole + "/" + e, row.deletedTeam);

    // Every point, children ended there, kChildrenAtOnce at a time.
    std::vector<std::string> places(static_cast<size_t>(points) + 1);
    for (int first = 1; first <= points; first += kChildrenAtOnce) {
        std::vector<std::pair<pid_t, int>> running;
        for (int n = first; n < first + kChildrenAtOnce && n <= points; ++n) {
            const std::string place = work + "/p" + std::to_string(n);
            places[static_cast<size_t>(n)] = place;
            ASSERT_TRUE(copyStart(place));
            const pid_t child = startChild(settingFor(place, std::to_string(n)), place + ".out");
            ASSERT_GT(child, 0);
            running.emplace_back(child, n);
        }
        for (const auto& [child, n] : running) {
            int st = 0;
            ASSERT_EQ(waitpid(child, &st, 0), child);
            EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL)
                << "point " << n << " of " << points << ": the child was not ended there\n"
                << readText(places[static_cast<size_t>(n)] + ".out");
        }
    }

    // Before: the files as they stand at the first point, where the
    // command has changed nothing yet (what the child made first, a change
    // left waiting, is on disk), opened; the lanes as the files hold them.
    for (const std::string& e : row.events) {
        before[e] = openedState(places[1] + "/" + e, {});
        before[e].lanes = lanesIn(places[1] + "/" + e + "/" + plat::fileNameOf(kHeatFolder));
    }

    // Each point opened here; the command run whole first.
    std::vector<std::string> found;
    for (const auto& [e, state] : after)
        if (!state.notBuilt.empty())
            found.push_back("run whole, " + e + ": rows not as the heat files give them: " + state.notBuilt);
    std::map<std::string, std::pair<std::string, std::string>> judged; // what was wrong, what Open told
    for (int n = 1; n <= points; ++n) {
        const std::string& place = places[static_cast<size_t>(n)];
        std::string where = readText(place + ".out");
        where = where.substr(where.rfind("kill point ") == std::string::npos ? 0 : where.rfind("kill point "));
        where = where.substr(0, where.find('\n'));
        if (const size_t own = where.find(place); own != std::string::npos)
            where.replace(own, place.size(), "");
        std::string wrong;
        std::string told;
        for (const std::string& e : row.events) {
            // A point that leaves the files as an earlier one did opens as it.
            const std::string key = e + contentOf(place + "/" + e);
            if (const auto seen = judged.find(key); seen != judged.end()) {
                wrong += seen->second.first;
                told += seen->second.second;
                continue;
            }
            const State now = openedState(place + "/" + e, row.deletedTeam);
            const size_t from = wrong.size();
            auto same = [&now](const State& s) { return now.present == s.present && now.rows == s.rows; };
            if (!same(before[e]) && !same(after[e]))
                wrong += now.present ? "\n  rows neither before nor after:" + describe(now.rows)
                                     : "\n  the event file is missing";
            if (!now.notBuilt.empty())
                wrong += "\n  rows not as the heat files give them: " + now.notBuilt;
            for (const std::string& lane : before[e].lanes)
                if (!now.lanes.count(lane) && after[e].lanes.count(lane))
                    wrong += "\n  a stored card lost: " + lane.substr(0, lane.find('|'));
            // Nothing hidden stays behind once opened: no staging folder,
            // no temporary file.
            for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(path("ev")), ec))
                if (entry.path().filename().string().starts_with(".velmora-"))
                    wrong += "\n  left behind: " + e + plat::fromFsPath(entry.path()).substr(path("ev").size());
            const std::string opened = "\n  Open of " + e + " told: " + now.told;
            judged[key] = {wrong.substr(from), opened};
            told += opened;
        }
        if (!wrong.empty())
            found.push_back("point " + std::to_string(n) + " of " + std::to_string(points) + " (" + where + "):"
                            + wrong + told);
    }
    std::printf("%s: %d points, %zu wrong\n", row.name, points, found.size());
    if (found.empty())
        return;
    std::string report = std::to_string(found.size()) + " of " + std::to_string(points) + " points:";
    if (!before.empty())
        report += "\n before:" + describe(before.begin()->second.rows) + "\n after:" + describe(after.begin()->second.rows);
    for (const std::string& f : found)
        report += "\n" + f;
    if (row.mendPending)
        GTEST_SKIP() << "known fault, mend pending: " << row.name << "\n" << report;
    ADD_FAILURE() << row.name << ": " << report;
}

const std::vector<KillPoints::Row>& KillPoints::table()
{
    using K = KillPoints;
    // Heat 2 keyed anew with every game's result turned round.
    auto turned = [](const Nets& nets) {
        Nets out = nets;
        for (auto& [pair, net] : out)
            net = {net.second, net.first};
        return out;
    };
    // A disqualification left waiting: the renames stop after the note,
    // heat 1's copy and heat 1's file.
    auto waitingChange = [](K& t) {
        plat::setRenameStopForTesting(4);
        t.onTeam(Command::Disqualify, "3");
        plat::setRenameStopForTesting(0);
        ASSERT_TRUE(t.view->m_waiting.statusChangeFilesLeft);
    };
    auto afterWaitingChange = [waitingChange](std::function<void(K&)> then) {
        return [waitingChange, then](K& t) {
            t.openEvent();
            waitingChange(t);
            t.countFromHere();
            then(t);
        };
    };
    // The lane-card window on heat 4, the next one to key.
    auto inHeat4 = [](std::function<void(K&, CBahnkartenLogic&)> then) {
        return [then](K& t) {
            t.openEvent();
            CBahnkartenLogic logic(*t.view);
            ASSERT_TRUE(logic.OnInitDialog());
            then(t, logic);
        };
    };
    static const std::vector<Row> rows = {
        {"LaneCardOk", inHeat4([](K& t, CBahnkartenLogic& logic) {
             t.storeLanes(logic, t.nets);
             t.countFromHere();
             t.typeLane(logic, t.nets);
             logic.OnButtonOk();
             ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Accepted);
         })},
        {"WeiterOnAFirstEntry", inHeat4([](K& t, CBahnkartenLogic& logic) {
             t.typeLane(logic, t.nets);
             t.countFromHere();
             logic.OnWeiter();
         })},
        {"KeyedAgainThenOk",
         [turned](K& t) {
             t.openAndCount();
             t.keyHeats(turned(t.nets), 2, 2, true);
         },
         {}, {"ev"}, {}},
        {"ChosenAgainThenAbbrechen",
         [](K& t) {
             t.openAndCount();
             CBahnkartenLogic logic(*t.view);
             ASSERT_TRUE(logic.OnInitDialog());
             t.ui().answers.push_back(plat::IDOK); // entered again
             logic.OnSelchangeDurchgang(1);
             logic.OnButtonCancel();
             ASSERT_EQ(logic.m_end, CBahnkartenLogic::End::Cancelled);
         },
         {}, {"ev"}, {}},
        {"NichtAngetreten", [](K& t) {
             t.openAndCount();
             t.onTeam(Command::NotPresent, "2");
         }},
        {"Disqualified", [](K& t) {
             t.openAndCount();
             t.onTeam(Command::Disqualify, "2");
         }},
        {"Excused", [](K& t) {
             t.openAndCount();
             t.onTeam(Command::Excuse, "3");
         }},
        {"Readmitted",
         [](K& t) {
             t.openAndCount();
             t.onTeam(Command::Readmit, "5");
         },
         [](K& t) { t.onTeam(Command::NotPresent, "5"); }},
        {"RowDeleted",
         [](K& t) {
             t.openAndCount();
             t.select(t.rowOf("2"));
             t.ui().answers.push_back(plat::IDOK);
             t.view->OnRowDelete();
         },
         {}, {"ev"}, "2"},
        {"TournamentAbort",
         [](K& t) {
             t.openAndCount();
             t.ui().answers.push_back(plat::IDOK);
             tournament::OnTournamentAbort(*t.view);
             ASSERT_TRUE(tournament::IsTournamentAborted(*t.view));
         },
         {}, {"ev"}, {}},
        {"SaveAsAfterAWaitingReadmission",
         [](K& t) {
             t.openEvent();
             plat::setFileRefusedForTesting("liga.dat", EROFS, true);
             t.onTeam(Command::Readmit, "2");
             plat::setFileRefusedForTesting("");
             ASSERT_TRUE(eventfile::IsEventModified(*t.view));
             ASSERT_TRUE(plat::createFolders(t.at("other")));
             t.countFromHere();
             t.ui().fileAnswers = {t.at("other/liga.dat")};
             ASSERT_TRUE(eventfile::SaveEventAs(*t.view));
         },
         [](K& t) { t.onTeam(Command::NotPresent, "2"); }, {"ev", "other"}},
        // Team 2's deletion taken back after its save was refused, its
        // record not removable: Save As elsewhere while that holds.
        {"SaveAsAfterADeletionTakenBack",
         [](K& t) {
             t.openEvent();
             const std::string record = kHeatFolder.substr(3) + "/" + deletedteams::kFileName;
             plat::setRemoveRefusedForTesting(record);
             plat::setFileRefusedForTesting("liga.dat", EPERM, false);
             t.select(t.rowOf("2"));
             t.ui().answers.push_back(plat::IDOK);
             t.view->OnRowDelete();
             plat::setFileRefusedForTesting("");
             ASSERT_GE(t.rowOf("2"), 0);
             ASSERT_TRUE(plat::createFolders(t.at("other")));
             t.countFromHere();
             t.ui().fileAnswers = {t.at("other/liga.dat")};
             ASSERT_TRUE(eventfile::SaveEventAs(*t.view));
             plat::setRemoveRefusedForTesting("");
         },
         {}, {"ev", "other"}},
        // Save As over another event whose heat folder it replaces.
        {"SaveAsOverAnotherEvent",
         [](K& t) {
             t.openEvent();
             t.countFromHere();
             t.ui().answers = {plat::IDYES};
             t.ui().fileAnswers = {t.at("other/liga.dat")};
             ASSERT_TRUE(eventfile::SaveEventAs(*t.view));
         },
         [](K& t) {
             fs::copy(plat::fsPath(t.at("ev")), plat::fsPath(t.at("other")), fs::copy_options::recursive);
             t.onTeam(Command::NotPresent, "2");
         },
         {"ev", "other"}},
        {"Save",
         [](K& t) {
             t.openEvent();
             t.select(t.rowOf("4"));
             t.view->OnRowSmallPenalty();
             t.countFromHere();
             ASSERT_TRUE(eventfile::OnFileSave(*t.view));
         }},
        {"WaitingChangeThenOk", afterWaitingChange([](K& t) { t.keyHeats(t.nets, 4, 4); })},
        {"WaitingChangeThenSave", afterWaitingChange([](K& t) { ASSERT_TRUE(eventfile::OnFileSave(*t.view)); })},
        {"WaitingChangeThenAnotherChange", afterWaitingChange([](K& t) { t.onTeam(Command::Excuse, "4"); })},
        {"WaitingChangeThenDeletion", afterWaitingChange([](K& t) {
             t.select(t.rowOf("2"));
             t.ui().answers.push_back(plat::IDOK);
             t.view->OnRowDelete();
         }),
         {}, {"ev"}, "2"},
        // Team 5's deletion stopped after its record by an earlier build,
        // could not read the deductions record left it for a later Open;
        // then a heat keyed and saved.
        {"DeletionLeftForOpenThenHeatKeyed",
         [](K& t) {
             heatfile::setRecordUnreadableForTesting("Abzug_Nicht_Angetreten.dat", EACCES);
             t.openEvent();
             heatfile::setRecordUnreadableForTesting("");
             ASSERT_GE(t.rowOf("5"), 0);
             t.countFromHere();
             t.keyHeats(t.nets, 4, 4);
         },
         [](K& t) {
             t.onTeam(Command::NotPresent, "4");
             t.leaveEarlierBuildsDeletion("5");
         },
         {"ev"}, "5"},
        // The date changed in the event's properties: its heat folder renamed.
        {"DateChanged",
         [](K& t) {
             t.openEvent();
             CWettkampfdatenLogic contestData(*t.view);
             contestData.Fill({1, 1, 2024}, {9, 0, 0});
             contestData.m_eventDate = {13, 10, 2024};
             t.countFromHere();
             ASSERT_EQ(contestData.OnOk(), CWettkampfdatenLogic::Result::Close);
         }},
        // Team 1, whose captain the saved file finds, stored under another
        // club name with another captain, then saved.
        {"TeamRenamedThenSave",
         [](K& t) {
             t.openAndCount();
             t.storeTeam("1", "ESV Neu", "Berta Gruber");
             ASSERT_TRUE(eventfile::OnFileSave(*t.view));
         },
         [](K& t) {
             t.storeTeam("1", t.cell(t.rowOf("1"), 2), "Anna Huber");
             ASSERT_TRUE(eventfile::OnFileSave(*t.view));
         }},
        {"OpenFinishesAStatusNote", [](K& t) { t.openInCounted(); }, waitingChange},
        {"OpenFinishesADeletionNote", [](K& t) { t.openInCounted(); },
         [](K& t) {
             ASSERT_TRUE(statusnote::Write(t.path(kHeatFolder + "/Loeschung.ini"),
                                           {"liga.dat", "2", "Loeschen",
                                            statusnote::EventFileDigest(t.path("ev/liga.dat"))}));
         }},
        {"OpenFinishesAnEntryNote", [](K& t) { t.openInCounted(); },
         [](K& t) { t.storeLanesOfNextHeat(t.nets, -1); }},
    };
    return rows;
}

class KillPointRow : public KillPoints, public testing::WithParamInterface<size_t> {};

TEST_P(KillPointRow, OpensAsBeforeOrAfterAtEveryPoint)
{
    sweep(table().at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Commands, KillPointRow, testing::Range<size_t>(0, KillPoints::table().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(KillPoints::table().at(info.param).name);
                         });

// The child of a row: skipped unless the sweep names the row.
TEST_F(KillPoints, Child)
{
    const char* name = std::getenv("VELMORA_KILL_ROW");
    if (!name || !*name)
        GTEST_SKIP() << "run by the kill-point sweep only";
    for (const Row& row : table())
        if (row.name == std::string(name))
            return runChild(row);
    FAIL() << "no row " << name;
}

} // namespace
