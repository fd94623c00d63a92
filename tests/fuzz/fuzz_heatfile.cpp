// A heat file through the lane-card operations that read it: showing the
// stored cards, taking the heat out of the standings, OK with a card stored
// into it (group heats and finals in pairs), the ranking of finals pairs that
// rewrites it, the status walk that zeroes a team's games in it, and the
// evaluation of an aborted tournament.
//
// Bytes 0 to 3 choose: bit 0 of byte 0 whether the rest is the file as on
// disk (0) or a plain key-file text to encipher (1), bit 1 finals in pairs,
// bits 2 to 4 the one operation an input runs (0 OK with a card, 1 the heat
// taken out, 2 the status walk, 3 the abort, 4, 6 and 7 the lane-card
// dialog, 5 the stored cards shown lane by lane; finals pairs rank at 2 and
// 3); byte 1 the number of teams, byte 2 the lane shown, byte 3 the team that
// is disqualified.
#include "core/inifile.h"
#include "entry/bahnkartenlogic.h"
#include "fuzz_support.h"
#include "event/viewdata.h"
#include "platform/paths.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "results/ranking.h"
#include "results/statuswalk.h"
#include "results/tournamentabort.h"

#include <string>

namespace {

const char* const kKind = "Liga";
const char* const kDate = "1.1.2024";

void makeList(CGleitorViewData& view, int teams, bool pairs)
{
    // Team columns, or finals pairs with two result columns: 11 either way.
    const int columns = 11;
    for (int c = 0; c < columns; ++c)
        view.m_list.InsertColumn(c, "c" + std::to_string(c));
    for (int r = 0; r < teams; ++r) {
        view.m_list.InsertItem(r, std::to_string(r + 1));
        view.m_list.SetItemText(r, 1, std::to_string(r + 1));
        view.m_list.SetItemText(r, 2, "Verein " + std::to_string(r + 1));
    }
    view.m_rowCount = teams;
    view.m_teamColumnCount = columns;
    if (pairs)
        view.m_modeFinals = true;
    else
        view.m_modeTeam = true;
}

void setUpView(CGleitorViewData& view, int teams, bool pairs)
{
    view.m_languageName = "deutsch";
    view.m_Veranstaltungsart = kKind;
    view.m_Datum = kDate;
    view.m_eventFilePath = fuzzsupport::path("ev/x.dat");
    view.m_currentRound = 1;
    makeList(view, teams, pairs);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size < 4)
        return 0;
    const bool enciphered = data[0] & 1;
    const bool pairs = data[0] & 2;
    // A few teams are enough to reach every rule; each more costs a row in
    // every event file written.
    const int teams = 2 + data[1] % 8;
    const int lane = 1 + data[2] % 5;
    const int marked = data[3] % teams;
    const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::string bytes = enciphered ? fuzzsupport::encipherKeyFile(rest) : rest;

    const std::string folder = *heatfile::HeatFolderName(kKind, kDate, pairs);
    const std::string group = *heatfile::HeatFolderName(kKind, kDate, false);
    const std::string file = "ev/" + folder + "/Durchgang_" + kKind + "_1_1.dat";
    fuzzsupport::writeFile(file, bytes);
    fuzzsupport::writeFile("ev/" + folder + "/Durchgang_" + kKind + "_2_1.dat", bytes);
    plat::createFolders(fuzzsupport::path("ev/" + group));

    const int operation = (data[0] >> 2) & 7;
    CGleitorViewData view;
    setUpView(view, teams, pairs);
    if (operation == 4 || operation >= 6) {
        // The lane-card dialog itself: set up on the stored heat, lanes
        // walked, the heat chosen again (viewed: the question is answered
        // No), its results, Cancel.
        CBahnkartenLogic dialog(view);
        if (dialog.OnInitDialog()) {
            for (int l = 1; l < lane && dialog.m_end == CBahnkartenLogic::End::None; ++l)
                dialog.OnWeiter();
            dialog.OnZurueck();
            dialog.OnSelchangeDurchgang(0);
            dialog.OnErgebnisse();
            dialog.OnCellUpdate(CBahnkartenLogic::EndCell(0, 0, 1), "3");
            dialog.OnButtonCancel();
        }
        fuzzsupport::removeAll("ev");
        return 0;
    }
    CIniTextFile iniFile(4);
    CLaneCardResults cards(view, iniFile);
    cards.m_nDurchgang = 1;
    cards.m_strStartDurchgang = "1";
    cards.m_strStartRunde = "1";
    if (operation == 5) {
        // The stored cards shown, lane by lane.
        for (int l = 1; l <= lane; ++l) {
            cards.m_nBahn = l;
            if (pairs)
                cards.LoadFinalCard();
            else
                cards.LoadCard();
        }
    } else if (operation == 0) {
        // OK on a lane with a card, which stores it, adds the heat and ranks.
        cards.m_nBahn = lane;
        cards.m_nStartnummerAnspieler = 1;
        cards.m_nStartnummerGegner = 2;
        cards.m_card[heatfile::kStarterNet] = rest.substr(0, 3);
        cards.m_card[heatfile::kOpponentNet] = "7";
        if (pairs)
            cards.AddFinalHeatToStandings("Spiel");
        else
            cards.AddHeatToStandings("Spiel");
        cards.WriteRoundPosition("2", "1");
    } else if (operation == 1) {
        // The heat entered again: first taken out of the standings.
        if (pairs) {
            cards.OpenHeatFile(true);
            cards.RemoveFinalHeatFromStandings();
        } else {
            cards.RemoveHeatFromStandings();
        }
    } else if (pairs) {
        // Finals pairs ranked: their sides exchanged in the heat files.
        ranking::RankList(view);
    } else if (operation == 2) {
        // A team disqualified: its games are zeroed in every heat file.
        view.m_list.SetItemText(marked, 9, "Disqualifiziert");
        view.m_list.SetSelectionMark(marked);
        statuswalk::ApplyStatusToHeatFiles(view);
    } else {
        // The tournament broken off after heat 2.
        cards.WriteRoundPosition("2", "1");
        tournament::EvaluateAbortedTournament(view);
    }

    fuzzsupport::removeAll("ev");
    return 0;
}
