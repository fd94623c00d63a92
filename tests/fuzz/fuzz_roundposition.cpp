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
#include "platform/paths.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "view/viewdata.h"

#include <string>

#include <sys/stat.h>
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

// The three heat files of one game each. The program replaces a heat file it
// writes, so one that is the same file, unchanged, after an input is put
// aside and back instead of written anew; every other file of the event
// folder goes after each input as before.
class HeatFiles {
public:
    HeatFiles()
    {
        const std::string group = *heatfile::HeatFolderName(kKind, kDate, false);
        m_event = plat::fsPath(fuzzsupport::path("ev")).native();
        m_folder = plat::fsPath(fuzzsupport::path("ev/" + group)).native();
        // Beside the program folder, where the program never looks.
        const std::string aside = plat::fsPath(fuzzsupport::programFolder()).parent_path().native() + "/aside";
        ::mkdir(aside.c_str(), 0777);
        for (size_t i = 0; i < kHeats; ++i) {
            m_files[i].rel = "ev/" + group + "/Durchgang_" + kKind + "_" + kHeatNames[i] + ".dat";
            m_files[i].path = plat::fsPath(fuzzsupport::path(m_files[i].rel)).native();
            m_files[i].aside = aside + "/" + kHeatNames[i];
        }
    }

    // After the round position file was written (which makes the folders it needs).
    void put(const std::string& game)
    {
        ::mkdir(m_event.c_str(), 0777);
        ::mkdir(m_folder.c_str(), 0777);
        for (File& f : m_files) {
            if (!f.isAside || ::rename(f.aside.c_str(), f.path.c_str()) != 0)
                fuzzsupport::writeFile(f.rel, game);
            f.isAside = false;
            f.known = ::stat(f.path.c_str(), &f.st) == 0;
        }
    }

    // Before the event folder is removed.
    void putAside()
    {
        for (File& f : m_files) {
            struct stat now {};
            f.isAside = f.known && ::stat(f.path.c_str(), &now) == 0 && same(now, f.st) &&
                        ::rename(f.path.c_str(), f.aside.c_str()) == 0;
        }
    }

private:
    static constexpr size_t kHeats = 3;
    static constexpr const char* kHeatNames[kHeats] = {"1_1", "2_1", "1_2"};
    struct File {
        std::string rel, path, aside;
        struct stat st {};
        bool known = false, isAside = false;
    };

    static bool same(const struct stat& a, const struct stat& b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
               a.st_nlink == b.st_nlink && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
               a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
               a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
    }

    std::string m_event, m_folder;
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
    static HeatFiles heats;
    fuzzsupport::writeFile("ev/" + (finals3 ? finals : group) + "/Durchgang_Runde.dat", bytes);
    heats.put(game);

    const int reader = (data[0] >> 2) & 3;
    CGleitorViewData view;
    setUpView(view, finals3);
    view.ReadRoundState(view.m_eventFilePath);
    (void)view.TournamentAbortEnabled();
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
        view.OnTournamentAbort();
    }

    heats.putAside();
    fuzzsupport::removeAll("ev");
    return 0;
}
