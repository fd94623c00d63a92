// The round position file ("Durchgang_Runde.dat") through everything that
// reads it: opening an event, the tournament abort's menu state, the abort
// itself with its evaluation, taking a heat out of the standings, and the
// lane-card dialog, which opens at the position and records one on OK. The
// heat and round it holds steer loops over heat files, so a position far
// beyond the heats played must still end quickly.
//
// Byte 0: bit 0 whether the rest is the file as on disk (0) or a plain
// key-file text to encipher (1); bit 1 finals in groups of 3; bits 2-3 the
// reader after the event's open: 0 the tournament abort, 1 taking a heat out
// of the standings, 2 the lane-card dialog (3 as 0).
#include "core/stringcipher.h"
#include "entry/bahnkartenlogic.h"
#include "fuzz_support.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "results/tournamentabort.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char* const kKind = "Liga";
const char* const kDate = "1.1.2024";
constexpr int kTeams = 4;

void setUpView(CGleitorViewData& view, bool finals3)
{
    view.m_languageName = "deutsch";
    view.m_Veranstaltungsart = kKind;
    view.m_Datum = kDate;
    view.m_eventFilePath = fuzzsupport::path("ev/x.dat");
    for (int c = 0; c < 11; ++c)
        view.m_list.InsertColumn(c, "c" + std::to_string(c));
    for (int r = 0; r < kTeams; ++r) {
        view.m_list.InsertItem(r, std::to_string(r + 1));
        view.m_list.SetItemText(r, 1, std::to_string(r + 1));
    }
    view.m_rowCount = kTeams;
    view.m_teamColumnCount = 11;
    if (finals3) {
        view.m_modeFinals = true;
        view.m_finals3 = true;
    } else {
        view.m_modeTeam = true;
    }
}

// A heat file with one game of teams 1 and 2 (net values 5 and 3).
std::string oneGame()
{
    const CStringCipher cipher;
    std::string text = "[" + cipher.Encrypt("Bahn_1") + "]\r\n";
    for (int i = 0; i < heatfile::kRecordSize; ++i) {
        std::string value;
        if (i == heatfile::kStarterNumber)
            value = "1";
        else if (i == heatfile::kOpponentNumber)
            value = "2";
        else if (i == heatfile::kStarterNet)
            value = "5";
        else if (i == heatfile::kOpponentNet)
            value = "3";
        text += cipher.Encrypt(heatfile::kRecordKeys[static_cast<size_t>(i)]) + "=" + cipher.Encrypt(value) + "\r\n";
    }
    return text;
}

// The names in the folder `dir` (an open descriptor) as the file system
// has them, without "." and "..", each with whether it is a folder.
std::vector<std::pair<std::string, bool>> namesIn(int dir)
{
    std::vector<std::pair<std::string, bool>> names;
    alignas(8) char buffer[4096];
    long n;
    while ((n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0) {
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                names.emplace_back(name, entry->d_type == DT_DIR);
        }
    }
    return names;
}

// The event folder between inputs. The three heat files of one game each
// stay where the program left them the same file, unchanged (it replaces
// a heat file it writes); everything else in the folder goes after each
// input, and a heat file that went or changed is written anew.
class EventFolder {
public:
    EventFolder()
    {
        m_group = *heatfile::HeatFolderName(kKind, kDate, false);
        m_eventPath = plat::nativePath(fuzzsupport::path("ev"));
        m_groupName = plat::nativePath(m_group);
        m_groupPath = m_eventPath + "/" + m_groupName;
        for (size_t i = 0; i < kHeats; ++i) {
            m_files[i].name = std::string("Durchgang_") + kKind + "_" + kHeatNames[i] + ".dat";
            m_files[i].path = m_groupPath + "/" + m_files[i].name;
        }
    }

    // After the round position file was written (which makes the folders).
    void put(const std::string& game)
    {
        for (File& f : m_files) {
            if (!f.kept)
                fuzzsupport::writeFile("ev/" + m_group + "/" + f.name, game);
            f.known = ::stat(f.path.c_str(), &f.st) == 0;
        }
    }

    // After the input.
    void clear()
    {
        for (File& f : m_files) {
            struct stat now {};
            f.kept = f.known && ::stat(f.path.c_str(), &now) == 0 && same(now, f.st);
        }
        const int ev = openFolder(m_eventPath);
        if (ev < 0) {
            fuzzsupport::removeAll("ev");
            for (File& f : m_files)
                f.kept = false;
            return;
        }
        for (const auto& [name, folder] : namesIn(ev)) {
            if (folder && name == m_groupName)
                clearGroup();
            else
                remove(ev, "ev", name, folder);
        }
        ::close(ev);
    }

private:
    static constexpr size_t kHeats = 3;
    static constexpr const char* kHeatNames[kHeats] = {"1_1", "2_1", "1_2"};
    struct File {
        std::string name, path; // the file system's
        struct stat st {};
        bool known = false, kept = false;
    };

    static int openFolder(const std::string& path)
    {
        return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }

    // `name` in the folder `dir`, which is `folderRel` below the program folder.
    static void remove(int dir, const std::string& folderRel, const std::string& name, bool folder)
    {
        if (folder || ::unlinkat(dir, name.c_str(), 0) != 0)
            fuzzsupport::removeAll(folderRel + "/" + plat::fromFsPath(std::filesystem::path(name)));
    }

    void clearGroup()
    {
        const std::string rel = "ev/" + m_group;
        const int dir = openFolder(m_groupPath);
        if (dir < 0) {
            fuzzsupport::removeAll(rel);
            return;
        }
        for (const auto& entry : namesIn(dir)) {
            const std::string& name = entry.first;
            const bool kept = std::any_of(std::begin(m_files), std::end(m_files),
                                          [&name](const File& f) { return f.kept && f.name == name; });
            if (entry.second || !kept)
                remove(dir, rel, name, entry.second);
        }
        ::close(dir);
    }

    static bool same(const struct stat& a, const struct stat& b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
               a.st_nlink == b.st_nlink && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
               a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
               a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
    }

    std::string m_group;                           // as the program names it
    std::string m_eventPath, m_groupName, m_groupPath; // the file system's
    File m_files[kHeats];
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size == 0)
        return 0;
    const bool enciphered = data[0] & 1;
    const bool finals3 = data[0] & 2;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = enciphered ? fuzzsupport::encipherKeyFile(rest) : rest;

    static const std::string game = oneGame();
    static const std::string group = *heatfile::HeatFolderName(kKind, kDate, false);
    static const std::string finals = *heatfile::HeatFolderName(kKind, kDate, true);
    static EventFolder folder;
    fuzzsupport::writeFile("ev/" + (finals3 ? finals : group) + "/Durchgang_Runde.dat", bytes);
    folder.put(game);

    const int reader = (data[0] >> 2) & 3;
    CGleitorViewData view;
    setUpView(view, finals3);
    view.ReadRoundState(view.m_eventFilePath);
    (void)tournament::TournamentAbortEnabled(view);
    if (reader == 1) {
        CIniTextFile iniFile(4);
        CLaneCardResults cards(view, iniFile);
        cards.m_nDurchgang = 1;
        cards.RemoveHeatFromStandings();
    } else if (reader == 2) {
        // The lane-card dialog opens at the position read, and OK records one.
        CBahnkartenLogic dialog(view);
        if (dialog.OnInitDialog()) {
            dialog.OnCellUpdate(CBahnkartenLogic::kStarterNet, "5");
            dialog.OnCellUpdate(CBahnkartenLogic::kOpponentNet, "3");
            dialog.OnWeiter();
            dialog.OnCellUpdate(CBahnkartenLogic::kStarterNet, "2");
            dialog.OnCellUpdate(CBahnkartenLogic::kOpponentNet, "2");
            dialog.OnButtonOk();
        }
    } else if (!finals3) {
        fuzzsupport::ui().answers.push_back(plat::IDOK); // yes, break the tournament off
        tournament::OnTournamentAbort(view);
    }

    folder.clear();
    return 0;
}
