/*
 * Turns the view's list and the stored games of a heat into the rows of the result list.
 * ReadStoredGames deciphers the heat file into a vector ordered by section; one of the two fill
 * functions then joins those games with the start numbers and clubs of the list. FillGroupResults
 * finds the teams of a lane by start number through the pairing table, while FillFinalPairResults
 * takes neighbouring list rows as a pair. Both read entry k - 1 as lane or pair k, so the position
 * of a section is what links a result to its teams.
 */
#include "entry/ergebnislistelogic.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"
#include "platform/reportlist.h"
#include "platform/text.h"
#include "results/heatfiles.h"

namespace resultlist {

namespace {

// These are columns of the view's list, counted from 0. The cells of a Row have their own order:
// lane, starter's number and club, opponent's number and club, result.
constexpr int kStartNumberColumn = 1;
constexpr int kClubColumn = 2;
constexpr int kStatusColumn = 9;

int startNumberOf(const plat::ReportList& list, int row)
{
    return startnumber::TeamOf(list.GetItemText(row, kStartNumberColumn));
}

// Positions count from 1. A game counts as stored only with a named section and both values
// present, so a half-filled section is shown as having no result.
bool hasResult(const StoredGames& games, size_t position)
{
    if (games.size() < position)
        return false;
    const StoredGame& game = games[position - 1];
    return game.named && !game.a.empty() && !game.b.empty();
}

} // namespace

StoredGames ReadStoredGames(const CIniTextFile& file, const CStringCipher& cipher)
{
    StoredGames games;
    const int count = file.GetSectionCount();
    for (int position = 1; position <= count; ++position) {
        StoredGame game;
        std::string section;
        std::vector<std::string> keys;
        if (ini::SectionKeys(file, position, section, keys)) {
            game.named = true;
            // The 24th key from the end has index size - 24: of 30 keys it is keys[6], of exactly
            // 24 it is keys[0]. With fewer keys, A stays empty and hasResult refuses the game.
            if (keys.size() >= 24)
                game.a = cipher.Decrypt(file.GetValue(section, keys[keys.size() - 24], ""));
            if (!keys.empty())
                game.b = cipher.Decrypt(file.GetValue(section, keys.back(), ""));
        }
        // A section that could not be read is entered too, as an unnamed game. Skipping it would
        // move the games after it to the wrong lane.
        games.push_back(game);
    }
    return games;
}

std::vector<Row> FillGroupResults(const plat::ReportList& list, const PairingTable& pairing, int laneCount,
                                  const StoredGames& games, const Texts& texts)
{
    const std::string noGame = plat::toUpperCp1252(texts.noGame);
    std::vector<Row> rows;
    const int listRows = list.GetItemCount();
    for (int lane = 1; lane <= laneCount; ++lane) {
        Row out;
        out.cells[0] = std::to_string(lane);
        const int starter = PairingStarter(pairing, lane);
        const int opponent = PairingOpponent(pairing, lane);
        // Equal numbers on both sides mark a lane without a game; its number, club and result
        // cells then get the upper-cased text for no game.
        const bool game = starter != opponent;
        const auto position = static_cast<size_t>(lane);
        const bool sectionThere = games.size() >= position;
        int a = 0;
        int b = 0;
        // Set only once both points of this lane have been read; until then a and b are
        // placeholders.
        bool resultRead = false;
        bool statusSeen = false;

        // The club of one side, and what its result makes of the clubs'
        // colours: `own` the side's club column, `other` the other side's.
        auto colourDraw = [&](int row, int own, int other) {
            const std::string status = list.GetItemText(row, kStatusColumn);
            if (texts.status.IsAny(status)) {
                out.cells[static_cast<size_t>(own)] = list.GetItemText(row, kClubColumn) + " ( " + status + " )";
                statusSeen = true;
            }
            // statusSeen belongs to the lane, not to one side. A status found on the starter keeps
            // the draw green when the opponent's turn comes, and one found only on the opponent
            // turns the starter's blue to green through `other`.
            const bool green = statusSeen;
            out.colours[static_cast<size_t>(own)] = green ? Colour::Green : Colour::Blue;
            if (green)
                out.colours[static_cast<size_t>(other)] = Colour::Green;
        };

        out.cells[1] = game ? std::to_string(starter) : noGame;
        for (int row = 0; row < listRows; ++row) {
            if (!game) {
                out.cells[2] = noGame;
                out.cells[5] = noGame;
                break;
            }
            // There is no break after a match with a result, so if a start number stood in several
            // rows, the last of them would decide the club shown.
            if (startNumberOf(list, row) != starter)
                continue;
            out.cells[2] = list.GetItemText(row, kClubColumn);
            if (!hasResult(games, position)) {
                out.cells[5] = texts.noResult;
                break;
            }
            const StoredGame& stored = games[position - 1];
            out.cells[5] = stored.a + " : " + stored.b;
            a = TeamPlayerFile::TextNumber(stored.a);
            b = TeamPlayerFile::TextNumber(stored.b);
            resultRead = true;
            if (a > b)
                out.colours[2] = Colour::Red;
            else if (a == b)
                colourDraw(row, 2, 4);
        }

        out.cells[3] = game ? std::to_string(opponent) : noGame;
        for (int row = 0; row < listRows; ++row) {
            if (!game) {
                out.cells[4] = noGame;
                out.cells[5] = noGame;
                break;
            }
            if (startNumberOf(list, row) != opponent)
                continue;
            out.cells[4] = list.GetItemText(row, kClubColumn);
            // The first pass sets this text only when it finds the starter in the list. Setting it
            // here covers a lane whose opponent alone is listed.
            if (!sectionThere) {
                out.cells[5] = texts.noResult;
                break;
            }
            // Without this, a and b would both still be 0 and a lane without a result would be
            // coloured as a draw.
            if (!resultRead)
                continue;
            if (a < b)
                out.colours[4] = Colour::Red;
            else if (a == b)
                colourDraw(row, 4, 2);
        }
        rows.push_back(out);
    }
    return rows;
}

std::vector<Row> FillFinalPairResults(const plat::ReportList& list, const StoredGames& games, const Texts& texts)
{
    std::vector<Row> rows;
    const int listRows = list.GetItemCount();
    for (int i = 0; i < listRows; i += 2) {
        // Rows 0 and 1 are pair 1, rows 2 and 3 pair 2. The first cell shows i + 1 instead, which
        // gives 1, 3, 5 and so on.
        const auto pair = static_cast<size_t>(i / 2 + 1);
        Row out;
        out.cells[0] = std::to_string(i + 1);
        out.cells[1] = list.GetItemText(i, kStartNumberColumn);
        out.cells[2] = list.GetItemText(i, kClubColumn);
        out.cells[3] = list.GetItemText(i + 1, kStartNumberColumn);
        out.cells[4] = list.GetItemText(i + 1, kClubColumn);
        // The first pair without a result is still listed with its clubs; the pairs after it are
        // left out.
        if (!hasResult(games, pair)) {
            out.cells[5] = texts.noResult;
            rows.push_back(out);
            break;
        }
        const StoredGame& stored = games[pair - 1];
        out.cells[5] = stored.a + " : " + stored.b;
        const int a = TeamPlayerFile::TextNumber(stored.a);
        const int b = TeamPlayerFile::TextNumber(stored.b);
        if (a > b) {
            out.colours[2] = Colour::Red;
        } else if (a < b) {
            out.colours[4] = Colour::Red;
        } else {
            // Unlike in FillGroupResults, a draw is blue here whatever status the teams carry.
            out.colours[2] = Colour::Blue;
            out.colours[4] = Colour::Blue;
        }
        rows.push_back(out);
    }
    return rows;
}

std::optional<std::string> HeatFilePath(const CGleitorViewData& view, int heat)
{
    const auto rel =
        heatfile::HeatFileName(view.m_Veranstaltungsart, view.m_Datum, view.m_modeFinals, heat, view.m_currentRound);
    if (!rel)
        return std::nullopt;
    return heatfile::PathBesideEvent(view.m_eventFilePath, *rel);
}

} // namespace resultlist
