// The printed standings of a team round robin, one page: letterhead, event
// title, how far the competition has come, the table with the top places in
// their own fonts, promotion and relegation at the end, the players of the
// leading teams, the games of the heat just played and the officials.
#include "controls/columnsorter.h"
#include "entry/teamplayerfile.h"
#include "platform/text.h"
#include "printing/printlayout.h"
#include "printing/standings/standingsprint.h"
#include "results/schedulexml.h"
#include "view/viewdata.h"

#include <array>

namespace {

constexpr const char* kHeaderSection = "Mannschaft_Durchgang_Header";
constexpr const char* kColumnSection = "ID_VER_MANNSCHAFTEN1";

// The table's columns: left and right edge, the heading's key and flags.
struct Column {
    double left;
    double right;
    const char* headingKey;
    int headingFlags;
};
constexpr Column kPlace{0.0, 0.5, "Spalte0", PT_CENTER};
constexpr Column kClub{0.7, 2.9, "Spalte2", PT_PLAIN};
constexpr Column kStartNumber{2.9, 3.6, "Spalte1", PT_CENTER};
constexpr Column kCountry{3.6, 4.3, "Spalte3", PT_CENTER};
constexpr Column kPoints{4.3, 5.0, "Spalte4", PT_CENTER};
constexpr Column kLostPoints{5.0, 5.8, "Spalte5", PT_CENTER};
constexpr Column kStockPoints{5.8, 6.9, "Spalte6", PT_CENTER};
constexpr Column kDifference{7.0, 7.8, "Spalte8", PT_PLAIN};

// Where the players' names begin: the German labels are longer.
double PlayerColumn(bool german, int rowSize)
{
    if (rowSize == 16)
        return german ? 2.5 : 1.7;
    if (rowSize > 16)
        return german ? 3.0 : 2.2;
    return german ? 2.2 : 1.4;
}

} // namespace

void CGleitorViewData::PrintTeamStandings(CPrintLayout& page, int /*pageCount*/)
{
    if (!m_modeTeam)
        return;
    // A round robin has as many heats as teams; a special schedule its own.
    const int rows = m_list.GetItemCount();
    int heats = rows;
    if (m_modeSpecialSchedule) {
        if (m_scheduleHeatCount == 0)
            schedule::LoadIntoView(*this);
        heats = m_scheduleHeatCount;
    }

    LoadPrintLanguage();
    standingsprint::DrawTextsTransparent(page);
    auto text = [this](const char* section, const char* key) { return m_languageFile.GetValue(section, key, ""); };
    const std::string playersLabel = text("Mannschaft eingeben", "Text6");
    const std::string passLabel = text("Mannschaft eingeben", "Text8");
    auto blank = [&page](double row) { return page.Print(row, 0.0, " "); };
    auto box = [&page](double row, double left, double right, int flags, int pointSize, const std::string& value) {
        page.PrintInRect(row, left, row + 0.5, right, flags, pointSize, value);
    };

    double y = PrintHeaderPicture(page) + m_topMargin;
    y = blank(y);
    y = PrintEventTitleBlock(page, y, 14);

    // How far the competition has come.
    ReadRoundState(m_eventFilePath);
    const int heat = m_currentHeat;
    const int round = m_currentRound;
    const bool aborted = IsTournamentAborted();
    const bool final = heat == heats && heat != 0;
    auto heading = [&page, &y](int flags, int pointSize, const std::string& value) {
        page.PrintInRect(y, 0.0, y + 0.4, 8.0, flags, pointSize, value);
    };
    const std::string heatWord = text(kHeaderSection, "zeile1");
    if (aborted) {
        heading(PT_BOLD | PT_CENTER, 14, text(kHeaderSection, "zeile4"));
        y = blank(blank(y));
        heading(PT_CENTER, 12, "(" + text(kHeaderSection, "zeile5") + " " + std::to_string(heat) + ")");
    } else if (heat != 0 && heat != heats && round < 2) {
        heading(PT_CENTER, 14, heatWord + "  " + std::to_string(heat));
    } else if (heat != 0 && heat != heats) {
        heading(PT_CENTER, 14,
                heatWord + "  " + std::to_string(heat) + " " + text(kHeaderSection, "zeile2") + "  " +
                    std::to_string(round));
    } else if (final) {
        heading(PT_BOLD | PT_CENTER, 16, text(kHeaderSection, "zeile4"));
    }
    if (aborted || heat != 0) {
        for (int i = 0; i < 3; ++i)
            y = blank(y);
    }

    std::vector<Column> columns = {kPlace, kClub, kStartNumber, kCountry, kPoints, kLostPoints};
    if (m_showQuotient) {
        columns.push_back(kStockPoints);
        columns.push_back(kDifference);
    }
    for (const Column& column : columns)
        box(y, column.left, column.right, column.headingFlags, 14, text(kColumnSection, column.headingKey));

    // Running lower bounds: each moves on as its places are met in order,
    // so that every place of a range is found.
    std::array<int, 3> rangeFrom{}, rangeTo{};
    for (size_t k = 0; k < 3; ++k) {
        rangeFrom[k] = ReadCellInteger(m_placeRange[2 * k]);
        rangeTo[k] = ReadCellInteger(m_placeRange[2 * k + 1]);
    }
    std::array<bool, 3> rangeFontLoaded{};
    int promotionFrom = ReadCellInteger(m_Aufsteiger_Platz);
    const int promotionTo = ReadCellInteger(m_Aufsteiger_Platz_2);
    int relegationFrom = ReadCellInteger(m_Absteiger_Platz);
    const int relegationTo = ReadCellInteger(m_Absteiger_Platz_2);

    const bool withPlayerOptions = HasPrintOptionsFile();
    const int playerRows = withPlayerOptions ? ReadPrintOptionCount() : 0;
    const bool sideBySide = ReadPrintOptionOneBelowOther() != 1 && ReadPrintOptionSideBySide() == 1;
    const bool german = plat::toLowerAscii(m_languageName) == "deutsch";

    int rowSize = 0;
    for (int i = 0; i < rows; ++i) {
        auto cell = [this, i](int column) { return m_list.GetItemText(i, column); };
        const std::string place = cell(0);
        const int p = ReadCellInteger(place);
        y = blank(i == 0 ? y + 0.08 : y);

        int range = -1;
        if (m_placeFontsInPrint) {
            for (int k = 0; k < 3 && range < 0; ++k) {
                if (p == rangeFrom[static_cast<size_t>(k)] || p == rangeTo[static_cast<size_t>(k)])
                    range = k;
            }
        }
        int style = 0;
        if (range >= 0) {
            if (!rangeFontLoaded[static_cast<size_t>(range)]) {
                LoadPlaceRangeFont(0, range + 2);
                rangeFontLoaded[static_cast<size_t>(range)] = true;
            }
            page.SetFontFace(m_placeFont.face.c_str());
            page.SetFontSize(m_placeFont.size);
            page.SetTextColor(plat::rgb(m_placeFont.red & 0xFF, m_placeFont.green & 0xFF, m_placeFont.blue & 0xFF));
            style = (m_placeFont.bold ? PT_BOLD : 0) | (m_placeFont.italic ? PT_ITALIC : 0) |
                    (m_placeFont.underline ? PT_UNDERLINE : 0) | (m_placeFont.strikeOut ? PT_STRIKEOUT : 0);
        } else {
            page.SetFontFace("Arial");
            page.SetFontSize(14);
            page.SetTextColor(plat::kBlack);
            m_placeFont.size = 14;
        }
        rowSize = m_placeFont.size;
        if (m_placeFontsInPrint) {
            for (size_t k = 0; k < 3; ++k) {
                if (rangeTo[k] - rangeFrom[k] > 1 && rangeFrom[k] == p)
                    ++rangeFrom[k];
            }
        }

        // The place, with the promotion or relegation mark once the
        // standings are final.
        const bool promoted = p == promotionFrom || p == promotionTo;
        const bool relegated = !promoted && (p == relegationFrom || p == relegationTo);
        if (final && (promoted || relegated)) {
            box(y, 0.1, 0.3, PT_RIGHT | PT_BOLD, rowSize, promoted ? m_Aufsteiger_Symbol : m_Absteiger_Symbol);
            box(y, 0.3, 0.5, style | PT_PLAIN | PT_BOLD, rowSize, place);
        } else {
            box(y, 0.1, 0.4, style | PT_RIGHT | PT_BOLD, rowSize, place);
        }
        if (promotionTo - promotionFrom > 1 && promotionFrom == p)
            ++promotionFrom;
        if (relegationTo - relegationFrom > 1 && relegationFrom == p)
            ++relegationFrom;

        box(y, kClub.left, kClub.right, style | PT_PLAIN, rowSize, cell(2));
        box(y, kStartNumber.left, kStartNumber.right, style | PT_CENTER, rowSize, cell(1));
        box(y, kCountry.left, kCountry.right, style | PT_CENTER, rowSize, cell(3));
        const std::string status = cell(9);
        if (status.empty()) {
            box(y, kPoints.left, kPoints.right, style | PT_CENTER | PT_BOLD, rowSize, cell(4));
            box(y, kLostPoints.left, kLostPoints.right, style | PT_CENTER, rowSize, cell(5));
            if (m_showQuotient) {
                box(y, kStockPoints.left, kStockPoints.right, style | PT_CENTER, rowSize, cell(6));
                box(y, kDifference.left, kDifference.right, style | PT_PLAIN, rowSize, cell(8));
            }
        } else {
            box(y, kPoints.left, kStockPoints.right, style | PT_CENTER | PT_BOLD, rowSize, status);
        }
        page.SetTextColor(plat::kBlack);

        // The players of the leading teams, once the standings are final or
        // the competition was broken off.
        if (!withPlayerOptions || i >= playerRows || !(final || aborted))
            continue;
        const TeamPlayerFile::Players players = TeamPlayerFile::Read(*this, cell(2), cell(1));
        bool anyName = false;
        for (int n = 0; n < 5; ++n)
            anyName = anyName || !players[static_cast<size_t>(n)].empty();
        if (!anyName)
            continue;
        const double nameColumn = PlayerColumn(german, rowSize);
        const int playerSize = rowSize - 4;
        auto name = [&players](int n) { return players[static_cast<size_t>(n)]; };
        auto pass = [&players](int n) { return players[static_cast<size_t>(n) + 5]; };
        y = blank(y - 0.03);
        box(y, 0.7, nameColumn, PT_PLAIN, playerSize, playersLabel);
        if (sideBySide) {
            std::string line;
            for (int n = 0; n < 5; ++n) {
                if (n > 0 && name(n).empty())
                    continue;
                if (n > 0)
                    line += ", ";
                line += name(n);
                if (!pass(n).empty())
                    line += " (" + pass(n) + ")";
            }
            box(y, nameColumn, 7.0, PT_PLAIN, playerSize, line);
            // A long line wraps within its box.
            if (line.size() > 80)
                y = blank(y);
            continue;
        }
        auto withPass = [&](int n) {
            return pass(n).empty() ? name(n) : name(n) + "     " + passLabel + "   " + pass(n);
        };
        box(y, nameColumn, 7.0, PT_PLAIN, playerSize, withPass(0));
        for (int n = 1; n < 5; ++n) {
            if (name(n).empty())
                continue;
            y = blank(y - 0.06);
            box(y, nameColumn, 7.0, PT_PLAIN, playerSize, withPass(n));
        }
    }

    page.SetFontFace("Arial");
    if (final) {
        const int noteSize = rowSize - 2;
        if (!m_Aufsteiger_Eingabe.empty()) {
            y = blank(y);
            y = page.PrintEx(y, 0.1, PT_PLAIN, noteSize, "%s", m_Aufsteiger_Eingabe.c_str());
        }
        if (!m_Absteiger_Eingabe.empty()) {
            if (m_Aufsteiger_Eingabe.empty())
                y = blank(y);
            y = page.PrintEx(y, 0.1, PT_PLAIN, noteSize, "%s", m_Absteiger_Eingabe.c_str());
        }
    }
    y = blank(y);

    y = blank(y + 0.1);
    if (m_showGameResults && m_pairing[0] != -1) {
        y = PrintHeatResults(page, y);
        y = blank(y + 0.1);
    }

    PrintOfficialsBlock(page, y, rows > 0 ? rowSize - 2 : 0);
    PrintFooterPicture(page);
}
