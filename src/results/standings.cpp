#include "results/standings.h"

#include "controls/columnsorter.h"
#include "core/inifile.h"
#include "platform/reportlist.h"
#include "view/viewdata.h"

#include <cstdio>

namespace standings {

namespace {

std::string number(int value)
{
    return std::to_string(value);
}

// Three decimals when one to three characters stand before the point.
std::string keepThreeDecimals(std::string text)
{
    const auto point = text.find('.');
    if (point != std::string::npos && point >= 1 && point <= 3)
        text.resize(point + 4);
    return text;
}

std::string sixDecimals(double x)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", x);
    return buffer;
}

// "plus : minus" split at the first colon; without one the whole text is minus.
void splitPair(const std::string& text, int& plus, int& minus)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        plus = 0;
        minus = ReadCellInteger(text);
    } else {
        plus = ReadCellInteger(std::string_view(text).substr(0, colon));
        minus = ReadCellInteger(std::string_view(text).substr(colon + 1));
    }
}

std::string pairText(int a, int b)
{
    return number(a) + " : " + number(b);
}

int outcomePoints(int own, int opp, const Points& points)
{
    return own > opp ? points.win : (own < opp ? points.loss : points.draw);
}

} // namespace

long double RoundQuotient(double x, int digits)
{
    long double p = 1;
    for (int i = 0; i < digits; ++i)
        p *= 10;
    const long double v = x;
    return v >= 0 ? (v * p + 0.5L) / p : (v * p - 0.5L) / p;
}

std::string FormatQuotient(double x)
{
    return keepThreeDecimals(sixDecimals(static_cast<double>(RoundQuotient(x, 3))));
}

std::string FormatQuotientCut(double x)
{
    return keepThreeDecimals(sixDecimals(x));
}

double QuotientOf(double plus, double minus)
{
    if (minus == 0)
        return plus == 0 ? 0.0 : 100.0;
    return plus / minus;
}

Points PointsOf(const CGleitorViewData& view)
{
    return Points{view.m_pointsWin, view.m_pointsDraw, view.m_pointsLoss};
}

bool StatusTexts::IsAny(std::string_view cell) const
{
    return !cell.empty() && (cell == disqualified || cell == absent || cell == excused);
}

bool StatusTexts::IsAbsent(std::string_view cell) const
{
    return !cell.empty() && cell == absent;
}

bool StatusTexts::LeavesGameOut(std::string_view cell) const
{
    return !cell.empty() && (cell == disqualified || cell == excused);
}

StatusTexts ReadStatusTexts(const CIniTextFile& language)
{
    return StatusTexts{language.GetValue("KONTEXT", "Disqualifizieren", ""),
                       language.GetValue("KONTEXT", "Nicht_Angetreten", ""),
                       language.GetValue("KONTEXT", "Entschuldigt", "")};
}

void ApplyGame(plat::ReportList& list, int row, int own, int opp, bool selfAbsent, bool otherAbsent, int sign,
               const Points& points)
{
    int won = 0, lost = 0;
    if (own > opp) {
        won = points.win;
        lost = points.loss;
    } else if (own < opp) {
        won = points.loss;
        lost = points.win;
    } else if (selfAbsent) {
        return;
    } else if (otherAbsent) {
        won = points.win;
        lost = points.loss;
    } else {
        won = points.draw;
        lost = points.draw;
    }

    list.SetItemText(row, kColPoints, number(ReadCellInteger(list.GetItemText(row, kColPoints)) + sign * won));
    list.SetItemText(row, kColLostPoints,
                     number(ReadCellInteger(list.GetItemText(row, kColLostPoints)) + sign * lost));

    int plus = 0, minus = 0;
    splitPair(list.GetItemText(row, kColStockPoints), plus, minus);
    plus += sign * own;
    minus += sign * opp;
    list.SetItemText(row, kColStockPoints, pairText(plus, minus));
    list.SetItemText(row, kColDifference, number(plus - minus));
    list.SetItemText(row, kColQuotient, FormatQuotient(QuotientOf(plus, minus)));
}

FinalsColumns FinalsLayout(int columnCount)
{
    if (columnCount == 11)
        return FinalsColumns{4, 5, 6, 7, 8, 2};
    return FinalsColumns{4, -1, 5, 6, 7, 1};
}

void ApplyFinalGame(plat::ReportList& list, int row, int heat, int own, int opp, const FinalsColumns& columns,
                    const Points& points)
{
    // A second game has no place in the one-game layout.
    if (heat == 2 && columns.result2 < 0)
        return;
    list.SetItemText(row, columns.points,
                     number(ReadCellInteger(list.GetItemText(row, columns.points)) + outcomePoints(own, opp, points)));
    int ownTotal = own, oppTotal = opp;
    if (heat == 2) {
        int own1 = 0, opp1 = 0;
        splitPair(list.GetItemText(row, columns.result1), own1, opp1);
        ownTotal += own1;
        oppTotal += opp1;
        list.SetItemText(row, columns.result2, pairText(own, opp));
    } else {
        list.SetItemText(row, columns.result1, pairText(own, opp));
    }
    list.SetItemText(row, columns.difference, number(ownTotal - oppTotal));
    list.SetItemText(row, columns.quotient, FormatQuotient(QuotientOf(ownTotal, oppTotal)));
}

void RemoveFinalGame(plat::ReportList& list, int row, int heat, int own, int opp, const FinalsColumns& columns,
                     const Points& points)
{
    if (heat == 2 && columns.result2 < 0)
        return;
    list.SetItemText(row, columns.points,
                     number(ReadCellInteger(list.GetItemText(row, columns.points)) - outcomePoints(own, opp, points)));
    const int removed = heat == 2 ? columns.result2 : columns.result1;
    const int kept = heat == 2 ? columns.result1 : columns.result2;
    list.SetItemText(row, removed, "");
    const std::string left = kept >= 0 ? list.GetItemText(row, kept) : std::string();
    if (left.empty()) {
        list.SetItemText(row, columns.difference, "");
        list.SetItemText(row, columns.quotient, "");
        return;
    }
    int ownLeft = 0, oppLeft = 0;
    splitPair(left, ownLeft, oppLeft);
    list.SetItemText(row, columns.difference, number(ownLeft - oppLeft));
    list.SetItemText(row, columns.quotient, FormatQuotient(QuotientOf(ownLeft, oppLeft)));
}

} // namespace standings
