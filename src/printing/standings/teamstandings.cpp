// The printed standings of a team round robin: letterhead, event title, how
// far the competition has come, the table with the top places in their own
// fonts, promotion and relegation at the end, the players of the leading
// teams, the games of the heat just played and the officials. A table that
// does not fit goes on to further pages, each with the head and the column
// headings.
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"
#include "platform/text.h"
#include "printing/pageflow.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/standings/heatresults.h"
#include "printing/standings/printouts.h"
#include "printing/standings/pageframe.h"
#include "printing/standings/standingsprint.h"

#include <algorithm>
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

// How one row of the table looks: its font (a place range's or the plain
// one) and, at the final standings, its promotion or relegation mark.
struct RowLook {
    std::string face = "Arial";
    int size = 14;
    plat::Colour colour = plat::kBlack;
    int style = 0;
    bool marked = false;
    std::string mark;
};

int LayOutTeamStandings(const CGleitorViewData& v, const PrintContext& context, CPrintLayout& page, int pageToDraw);

} // namespace

void standings::PrintTeamStandings(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                   int number)
{
    LayOutTeamStandings(event, context, page, number);
}

int standings::TeamStandingsPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper)
{
    return LayOutTeamStandings(event, context, paper, 0);
}

namespace {

int LayOutTeamStandings(const CGleitorViewData& v, const PrintContext& context, CPrintLayout& page, int pageToDraw)
{
    if (!v.m_modeTeam)
        return 1;
    // A round robin has as many heats as teams; a special schedule its own.
    const int rows = v.m_list.GetItemCount();
    const int heats = v.m_modeSpecialSchedule ? context.scheduleHeats : rows;

    standingsprint::DrawTextsTransparent(page);
    auto text = [&context](const char* section, const char* key) { return context.Text(section, key); };
    const std::string playersLabel = text("Mannschaft eingeben", "Text6");
    const std::string passLabel = text("Mannschaft eingeben", "Text8");
    auto blank = [](CPrintLayout& on, double row) { return on.Print(row, 0.0, " "); };

    // How far the competition has come.
    const int heat = context.heat;
    const int round = context.round;
    const bool aborted = context.aborted;
    const bool final = heat == heats && heat != 0;
    const std::string heatWord = text(kHeaderSection, "zeile1");
    const std::string roundWord = text(kHeaderSection, "zeile2");
    const std::string finalWord = text(kHeaderSection, "zeile4");
    const std::string abortedWord = text(kHeaderSection, "zeile5");

    // Every page: letterhead, event title and how far the competition has come.
    auto head = [&](CPrintLayout& on, double) {
        double y = standings::PrintHeaderPicture(context, on) + context.topMargin;
        y = blank(on, y);
        y = standings::PrintEventTitleBlock(v, on, y, 14);
        auto heading = [&on, &y](int flags, int pointSize, const std::string& value) {
            on.PrintInCell(y, 0.0, 8.0, flags, pointSize, value);
        };
        if (aborted) {
            heading(PT_BOLD | PT_CENTER, 14, finalWord);
            y = blank(on, blank(on, y));
            heading(PT_CENTER, 12, "(" + abortedWord + " " + std::to_string(heat) + ")");
        } else if (heat != 0 && heat != heats && round < 2) {
            heading(PT_CENTER, 14, heatWord + "  " + std::to_string(heat));
        } else if (heat != 0 && heat != heats) {
            heading(PT_CENTER, 14,
                    heatWord + "  " + std::to_string(heat) + " " + roundWord + "  " + std::to_string(round));
        } else if (final) {
            heading(PT_BOLD | PT_CENTER, 16, finalWord);
        }
        if (aborted || heat != 0) {
            for (int i = 0; i < 3; ++i)
                y = blank(on, y);
        }
        return y;
    };

    std::vector<Column> columns = {kPlace, kClub, kStartNumber, kCountry, kPoints, kLostPoints};
    if (v.m_showQuotient) {
        columns.push_back(kStockPoints);
        columns.push_back(kDifference);
    }
    std::vector<std::string> columnHeadings;
    for (const Column& column : columns)
        columnHeadings.push_back(text(kColumnSection, column.headingKey));
    // A heading too long for its column is set smaller before it is cut.
    auto columnHeads = [&](CPrintLayout& on, double row) {
        for (size_t c = 0; c < columns.size(); ++c)
            on.PrintInCell(row, columns[c].left, columns[c].right, columns[c].headingFlags, 14, columnHeadings[c]);
        return row;
    };

    // The look of every row, in list order: each running lower bound moves
    // on as its places are met, so that every place of a range is found.
    std::array<int, 3> rangeFrom{}, rangeTo{};
    for (size_t k = 0; k < 3; ++k) {
        rangeFrom[k] = ReadCellInteger(context.placeRange[2 * k]);
        rangeTo[k] = ReadCellInteger(context.placeRange[2 * k + 1]);
    }
    int promotionFrom = ReadCellInteger(v.m_Aufsteiger_Platz);
    const int promotionTo = ReadCellInteger(v.m_Aufsteiger_Platz_2);
    int relegationFrom = ReadCellInteger(v.m_Absteiger_Platz);
    const int relegationTo = ReadCellInteger(v.m_Absteiger_Platz_2);
    std::vector<RowLook> looks(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        RowLook& look = looks[static_cast<size_t>(i)];
        const int p = ReadCellInteger(v.m_list.GetItemText(i, 0));
        int range = -1;
        if (context.placeFontsInPrint) {
            for (int k = 0; k < 3 && range < 0; ++k) {
                if (p == rangeFrom[static_cast<size_t>(k)] || p == rangeTo[static_cast<size_t>(k)])
                    range = k;
            }
        }
        // A range whose font could not be read prints as the other rows.
        if (range >= 0 && context.rangeFont[static_cast<size_t>(range)]) {
            const PrintContext::PlaceFont& font = *context.rangeFont[static_cast<size_t>(range)];
            look.face = font.face;
            look.size = font.size;
            look.colour = plat::rgb(font.red & 0xFF, font.green & 0xFF, font.blue & 0xFF);
            look.style = (font.bold ? PT_BOLD : 0) | (font.italic ? PT_ITALIC : 0) |
                         (font.underline ? PT_UNDERLINE : 0) | (font.strikeOut ? PT_STRIKEOUT : 0);
        }
        if (context.placeFontsInPrint) {
            for (size_t k = 0; k < 3; ++k) {
                if (rangeTo[k] - rangeFrom[k] > 1 && rangeFrom[k] == p)
                    ++rangeFrom[k];
            }
        }
        // The promotion or relegation mark once the standings are final.
        const bool promoted = p == promotionFrom || p == promotionTo;
        const bool relegated = !promoted && (p == relegationFrom || p == relegationTo);
        look.marked = final && (promoted || relegated);
        if (look.marked)
            look.mark = promoted ? v.m_Aufsteiger_Symbol : v.m_Absteiger_Symbol;
        if (promotionTo - promotionFrom > 1 && promotionFrom == p)
            ++promotionFrom;
        if (relegationTo - relegationFrom > 1 && relegationFrom == p)
            ++relegationFrom;
    }
    const int rowSize = rows > 0 ? looks.back().size : 0;

    const bool withPlayerOptions = context.printOptionsFile;
    const int playerRows = withPlayerOptions ? context.printOptionCount : 0;
    const bool sideBySide = context.PlayersSideBySide();
    const bool german = plat::toLowerAscii(context.languageName) == "deutsch";

    // One row of the table with its players.
    auto teamRow = [&](int i) {
        return [&, i](CPrintLayout& on, double row, bool firstOnPage) {
            const RowLook& look = looks[static_cast<size_t>(i)];
            auto cell = [&v, i](int column) { return v.m_list.GetItemText(i, column); };
            // One line down in the font of the row above.
            double y = blank(on, firstOnPage ? row + 0.08 : row);
            on.SetFontFace(look.face.c_str());
            on.SetFontSize(look.size);
            on.SetTextColor(look.colour);
            const int style = look.style;
            const int size = look.size;

            const std::string place = cell(0);
            if (look.marked) {
                on.PrintInCell(y, 0.1, 0.3, PT_RIGHT | PT_BOLD, size, look.mark);
                on.PrintInCell(y, 0.3, 0.5, style | PT_PLAIN | PT_BOLD, size, place, kPrintValue);
            } else {
                on.PrintInCell(y, 0.1, 0.4, style | PT_RIGHT | PT_BOLD, size, place, kPrintValue);
            }
            on.PrintInCell(y, kClub.left, kClub.right, style | PT_PLAIN, size, cell(2));
            on.PrintInCell(y, kStartNumber.left, kStartNumber.right, style | PT_CENTER, size, cell(1), kPrintValue);
            on.PrintInCell(y, kCountry.left, kCountry.right, style | PT_CENTER, size, cell(3));
            const std::string status = cell(9);
            if (status.empty()) {
                on.PrintInCell(y, kPoints.left, kPoints.right, style | PT_CENTER | PT_BOLD, size, cell(4), kPrintValue);
                on.PrintInCell(y, kLostPoints.left, kLostPoints.right, style | PT_CENTER, size, cell(5), kPrintValue);
                if (v.m_showQuotient) {
                    on.PrintInCell(y, kStockPoints.left, kStockPoints.right, style | PT_CENTER, size, cell(6),
                                   kPrintValue);
                    on.PrintInCell(y, kDifference.left, kDifference.right, style | PT_PLAIN, size, cell(8),
                                   kPrintValue);
                }
            } else {
                on.PrintInCell(y, kPoints.left, kStockPoints.right, style | PT_CENTER | PT_BOLD, size, status);
            }
            on.SetTextColor(plat::kBlack);

            // The players of the leading teams, once the standings are final
            // or the competition was broken off.
            if (!withPlayerOptions || i >= playerRows || !(final || aborted))
                return y;
            const TeamPlayerFile::Players players = TeamPlayerFile::Read(v, cell(2), cell(1));
            return standings::PrintPlayers(on, y, -0.03, PlayerColumn(german, size), size - 4, -0.06, sideBySide,
                                           players, playersLabel, passLabel);
        };
    };

    CPageFlow flow(page, pageToDraw, standings::FooterPictureTop(context, page), head);
    flow.SetHeading(columnHeads);
    for (int i = 0; i < rows; ++i)
        flow.Place(CPageFlow::BlockPart(teamRow(i)));
    flow.SetHeading({});

    // Promotion and relegation notes at the final standings.
    flow.Place([&](CPrintLayout& on, double y) {
        on.SetFontFace("Arial");
        if (final) {
            const int noteSize = rowSize - 2;
            if (!v.m_Aufsteiger_Eingabe.empty()) {
                y = blank(on, y);
                y = on.PrintEx(y, 0.1, PT_PLAIN, noteSize, "%s", v.m_Aufsteiger_Eingabe.c_str());
            }
            if (!v.m_Absteiger_Eingabe.empty()) {
                if (v.m_Aufsteiger_Eingabe.empty())
                    y = blank(on, y);
                y = on.PrintEx(y, 0.1, PT_PLAIN, noteSize, "%s", v.m_Absteiger_Eingabe.c_str());
            }
        }
        return blank(on, blank(on, y) + 0.1);
    });

    // The games of the heat, with their own headings on every page they reach.
    CHeatResultsBlock games(v, context);
    if (v.m_showGameResults && games.Open()) {
        if (games.Lanes() == 0) {
            flow.Place([&](CPrintLayout& on, double y) { return blank(on, games.DrawHeading(on, y) + 0.1); });
        } else {
            flow.SetHeading([&](CPrintLayout& on, double y) { return games.DrawHeading(on, y); });
            for (int lane = 1; lane <= games.Lanes(); ++lane) {
                flow.Place([&games, &blank, lane](CPrintLayout& on, double y) {
                    games.DrawLane(on, y, lane);
                    return blank(on, y);
                });
            }
            flow.SetHeading({});
            flow.Place([](CPrintLayout&, double y) { return y + 0.1; });
        }
    }

    flow.Place([&](CPrintLayout& on, double y) {
        return standings::PrintOfficialsBlock(v, context, on, y, rows > 0 ? rowSize - 2 : 0);
    });
    if (flow.Drawn())
        standings::PrintFooterPicture(context, page);
    return flow.Pages();
}

} // namespace
