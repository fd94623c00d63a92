#pragma once
// What the result list of the lane-card entry shows, without a widget: one
// row per lane of the heat (per pair in a final played in pairs) with both
// teams' start numbers and clubs and the result stored so far in the heat
// file. The winner's club is red, both clubs of a draw blue, and green when
// one of the two teams carries a status, which then stands beside its club.

#include "results/pairing.h"
#include "results/standings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CGleitorViewData;
class CIniTextFile;
class CStringCipher;

namespace plat {
class ReportList;
}

namespace resultlist {

enum class Colour { None, Red, Blue, Green };

struct Row {
    std::array<std::string, 6> cells;
    std::array<Colour, 6> colours{};
};

// One section of the heat file: whether it is there with a name, and the
// deciphered values of its 24th key from the end (the starting team's net
// points, A) and of its last key (the opponent's, B).
struct StoredGame {
    bool named = false;
    std::string a;
    std::string b;
};
// The heat file's sections in file order; section k (from 1) is lane or pair k.
using StoredGames = std::vector<StoredGame>;

StoredGames ReadStoredGames(const CIniTextFile& file, const CStringCipher& cipher);

struct Texts {
    std::string noGame;   // shown upper-cased
    std::string noResult; // shown as stored
    // Which status cells carry a status, in whatever language it was set.
    standings::StatusTexts status = {};
};

// The lanes 1..laneCount of a group, a special schedule or a final in groups
// of 3 or 4, paired by `pairing`; clubs and statuses from the view's list
// (columns 1, 2 and 9).
std::vector<Row> FillGroupResults(const plat::ReportList& list, const PairingTable& pairing, int laneCount,
                                  const StoredGames& games, const Texts& texts);
// The final in pairs: rows 2p - 2 and 2p - 1 of the list are pair p. The
// listing ends at the first pair without a stored result.
std::vector<Row> FillFinalPairResults(const plat::ReportList& list, const StoredGames& games, const Texts& texts);

// The heat file of `heat` in the view's current round, beside the event file
// (heatfile::PathBesideEvent); nothing when event kind and date make no file
// name.
std::optional<std::string> HeatFilePath(const CGleitorViewData& view, int heat);

} // namespace resultlist
