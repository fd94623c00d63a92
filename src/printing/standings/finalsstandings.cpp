// The standings of a final: in pairs (one or two legs) or in groups of 3 or
// 4, each on its own or with the tables of the qualifying groups read from
// their saved event files. What does not fit on a page goes on to the next,
// below the letterhead and the event title and, while the final's table goes
// on, its column headings.
#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"
#include "platform/text.h"
#include "printing/pageflow.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/standings/pageframe.h"
#include "printing/standings/printouts.h"
#include "printing/standings/standingsprint.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kColumnSection = "ID_VER_MANNSCHAFTEN1";

enum class FinalKind { Pairs, Groups };

double Blank(CPrintLayout& page, double row)
{
    return page.Print(row, 0.0, " ");
}

// Where a group table stands: the left half of the page, or the right one
// (4.0 in further, its title and status ending at 7.7).
struct Placement {
    double shift;
    double titleRight;
    double statusRight;
};
constexpr Placement kLeft{0.0, 4.0, 4.0};
constexpr Placement kRight{4.0, 7.7, 7.7};

class FinalsPage {
public:
    FinalsPage(const CGleitorViewData& view, const PrintContext& context, FinalKind kind)
        : m_view(view)
        , m_context(context)
        , m_kind(kind)
    {
    }

    // The texts of the page and the background; once a call.
    void Prepare(CPrintLayout& page);
    // The head of every page: header picture and event title.
    double Head(CPrintLayout& page) const;
    // The winner in a grey bar; nothing when the bar does not fit on the page.
    double WinnerBar(CPrintLayout& page, double y) const;
    // The final's column headings on `y`, which stays.
    double ColumnHeads(CPrintLayout& page, double y) const;
    // Team `row` of the final with its players and, below the last team of
    // a pair or group, its rule. `totalSize`: the point size of a two-leg total.
    double TeamRow(CPrintLayout& page, double y, int row, int totalSize) const;
    // One group table from `row`; returns the row where it ends.
    double GroupTable(CPrintLayout& page, const PrintContext::GroupTable& table, Placement at, double row) const;
    // The officials and the time; the footer picture is the caller's.
    double Foot(CPrintLayout& page, double row) const;

private:
    double Players(CPrintLayout& page, int row, double y) const;
    bool TwoLegs() const { return m_kind == FinalKind::Pairs && m_view.GetColumnCount() == 11; }
    std::string Text(const char* section, const char* key) const { return m_context.Text(section, key); }

    const CGleitorViewData& m_view;
    const PrintContext& m_context;
    FinalKind m_kind;
    std::string m_playersLabel;
    std::string m_passLabel;
    std::string m_winnerTitle;
};

void FinalsPage::Prepare(CPrintLayout& page)
{
    standingsprint::DrawTextsTransparent(page);
    m_playersLabel = Text("Mannschaft eingeben", "Text6");
    m_passLabel = Text("Mannschaft eingeben", "Text8");
    m_winnerTitle = Text(kColumnSection, "Titel_Turniersieger");
}

double FinalsPage::Head(CPrintLayout& page) const
{
    double y = standings::PrintHeaderPicture(m_context, page) + m_context.topMargin;
    y = Blank(page, y);
    return standings::PrintEventTitleBlock(m_view, page, y, 11);
}

double FinalsPage::WinnerBar(CPrintLayout& page, double y) const
{
    const int rows = m_view.m_list.GetItemCount();
    if (CPrintRegion* bar = page.CreateRegion(y, 0.05, y + 0.2, 7.9, PF_LIGHTGREY)) {
        const std::string winner = rows > 0 ? m_view.m_list.GetItemText(0, 2) : std::string();
        bar->DrawTitle(m_winnerTitle + "  " + winner, 16, PT_BOLD | PT_ITALIC | PT_BOXED | PT_CENTER, PF_LIGHTGREY);
        for (int i = 0; i < 3; ++i)
            y = Blank(page, y);
    }
    return y;
}

double FinalsPage::ColumnHeads(CPrintLayout& page, double y) const
{
    // A heading too long for its column is set smaller before it is cut.
    auto head = [&](double left, double right, int flags, const char* key) {
        page.PrintInCell(y, left, right, flags, 11, Text(kColumnSection, key));
    };
    const bool twoLegs = TwoLegs();
    head(0.0, 0.5, PT_CENTER, "Spalte0");
    head(0.7, 2.9, PT_PLAIN, "Spalte2");
    head(2.9, 3.6, PT_CENTER, "Spalte1");
    head(3.6, 4.3, PT_CENTER, "Spalte3");
    if (m_kind == FinalKind::Pairs) {
        head(4.3, 5.0, PT_CENTER, "Spalte_Finale_1_Gang");
        if (twoLegs) {
            head(5.0, 5.7, PT_CENTER, "Spalte_Finale_2_Gang");
            head(5.7, 7.0, PT_CENTER, "Spalte_Finale_Gesamtpunkte");
        } else {
            head(5.2, 6.3, PT_CENTER, "Spalte_Finale_Gesamtpunkte");
        }
        // The quotient's own head: "Spalte8" names the difference, which a
        // final in pairs does not print.
        if (m_view.m_showQuotient)
            twoLegs ? head(7.0, 7.7, PT_PLAIN, "Spalte7") : head(6.5, 7.3, PT_PLAIN, "Spalte7");
    } else {
        head(4.3, 5.0, PT_CENTER, "Spalte4");
        head(5.0, 5.8, PT_CENTER, "Spalte5");
        if (m_view.m_showQuotient) {
            head(5.8, 6.9, PT_CENTER, "Spalte6");
            head(7.0, 7.8, PT_PLAIN, "Spalte8");
        }
    }
    return y;
}

double FinalsPage::TeamRow(CPrintLayout& page, double y, int i, int totalSize) const
{
    const CGleitorViewData& v = m_view;
    const bool twoLegs = TwoLegs();
    auto cell = [&v, i](int column) { return v.m_list.GetItemText(i, column); };
    y = Blank(page, y + 0.1);
    page.PrintInCell(y, 0.1, 0.4, PT_BOLD | PT_RIGHT, 11, cell(0), kPrintValue);
    page.PrintInCell(y, 0.7, 2.9, PT_PLAIN, 11, cell(2));
    page.PrintInCell(y, 2.9, 3.6, PT_CENTER, 11, cell(1), kPrintValue);
    page.PrintInCell(y, 3.6, 4.3, PT_CENTER, 11, cell(3));
    const std::string status = m_kind == FinalKind::Pairs && !twoLegs ? cell(8) : cell(9);
    if (!status.empty()) {
        page.PrintInCell(y, 4.3, 6.9, PT_BOLD | PT_CENTER, 11, status);
    } else if (m_kind == FinalKind::Pairs) {
        page.PrintInCell(y, 4.3, 5.0, PT_CENTER, 11, cell(4), kPrintValue);
        if (twoLegs) {
            page.PrintInCell(y, 5.0, 5.7, PT_CENTER, 11, cell(5), kPrintValue);
            page.PrintInCell(y, 5.7, 7.0, PT_BOLD | PT_CENTER, totalSize, cell(6), kPrintValue);
            if (v.m_showQuotient)
                page.PrintInCell(y, 7.0, 7.7, PT_PLAIN, 11, cell(7), kPrintValue);
        } else {
            page.PrintInCell(y, 5.2, 6.3, PT_BOLD | PT_CENTER, 11, cell(5), kPrintValue);
            if (v.m_showQuotient)
                page.PrintInCell(y, 6.5, 7.3, PT_PLAIN, 11, cell(6), kPrintValue);
        }
    } else {
        page.PrintInCell(y, 4.3, 5.0, PT_BOLD | PT_CENTER, 11, cell(4), kPrintValue);
        page.PrintInCell(y, 5.0, 5.8, PT_CENTER, 11, cell(5), kPrintValue);
        if (v.m_showQuotient) {
            page.PrintInCell(y, 5.8, 6.9, PT_CENTER, 11, cell(6), kPrintValue);
            page.PrintInCell(y, 7.0, 7.8, PT_PLAIN, 11, cell(8), kPrintValue);
        }
    }
    y = Players(page, i, y);
    // A rule under every pair, or under every group of 3 or 4 (dotted).
    const int groupSize = m_kind == FinalKind::Pairs ? 2 : v.m_finals3 ? 3 : 4;
    if ((i + 1) % groupSize == 0)
        page.Line(y + 0.2, 0.0, y + 0.2, 9.0, 3, m_kind == FinalKind::Pairs ? PL_SOLID : PL_DOT);
    return y;
}

double FinalsPage::Players(CPrintLayout& page, int row, double y) const
{
    const CGleitorViewData& v = m_view;
    if (!m_context.printOptionsFile || row >= m_context.printOptionCount)
        return y;
    // The file's name is made of kind, date and club: a name that is no
    // harmless file name reads as no players.
    const TeamPlayerFile::Players players =
        TeamPlayerFile::Read(v, v.m_list.GetItemText(row, 2), v.m_list.GetItemText(row, 1));
    // The German labels are longer.
    const double nameColumn = plat::toLowerAscii(m_context.languageName) == "deutsch" ? 2.2 : 1.4;
    return standings::PrintPlayers(page, y, 0.1, nameColumn, 10, 0.0, m_context.PlayersSideBySide(), players,
                                   m_playersLabel, m_passLabel);
}

double FinalsPage::GroupTable(CPrintLayout& page, const PrintContext::GroupTable& table, Placement at,
                              double row) const
{
    using Read = PrintContext::GroupTable::Read;
    // A file that cannot be read or holds no section leaves its place empty;
    // one of another kind of event a blank line.
    if (table.read == Read::Missing || table.read == Read::Empty)
        return row;
    row = Blank(page, row);
    if (table.read == Read::NotAGroup)
        return row;
    const double s = at.shift;
    page.PrintInCell(row, 0.2 + s, at.titleRight, PT_BOLD | PT_CENTER, 10, table.title);
    for (const PrintContext::GroupTeam& team : table.teams) {
        row = Blank(page, row + 0.05);
        page.PrintInCell(row, 0.2 + s, 0.5 + s, PT_PLAIN, 10, team.rank, kPrintValue);
        // A status begins a little left of the points: the club ends there.
        page.PrintInCell(row, 0.5 + s, (team.status.empty() ? 2.7 : 2.5) + s, PT_PLAIN, 10, team.club);
        if (team.status.empty()) {
            page.PrintInCell(row, 2.7 + s, 3.0 + s, PT_BOLD | PT_CENTER, 10, team.points, kPrintValue);
            page.PrintInCell(row, 3.2 + s, 3.9 + s, PT_PLAIN, 10, team.quotient, kPrintValue);
        } else {
            page.PrintInCell(row, 2.5 + s, at.statusRight, PT_BOLD | PT_PLAIN, 10, team.status);
        }
    }
    return row;
}

double FinalsPage::Foot(CPrintLayout& page, double row) const
{
    return standings::PrintOfficialsBlock(m_view, m_context, page, row, 11);
}

double ThreeBlankLines(CPrintLayout& page, double row)
{
    for (int i = 0; i < 3; ++i)
        row = Blank(page, row);
    return row;
}

int LayOutFinal(const CGleitorViewData& view, const PrintContext& context, CPrintLayout& page, FinalKind kind,
                bool withGroups, int pageToDraw)
{
    if (!view.m_modeFinals)
        return 1;
    FinalsPage finals(view, context, kind);
    finals.Prepare(page);
    CPageFlow flow(page, pageToDraw, standings::FooterPictureTop(context, page),
                   [&finals](CPrintLayout& on, double) { return finals.Head(on); });
    flow.Place([&finals](CPrintLayout& on, double y) { return finals.WinnerBar(on, y); });

    // With the group tables a two-leg total is no larger than the rest.
    const int totalSize = withGroups ? 11 : 14;
    flow.SetHeading([&finals](CPrintLayout& on, double y) { return finals.ColumnHeads(on, y); });
    for (int row = 0; row < view.m_list.GetItemCount(); ++row)
        flow.Place([&finals, row, totalSize](CPrintLayout& on, double y) { return finals.TeamRow(on, y, row, totalSize); });
    flow.SetHeading({});
    flow.Place(ThreeBlankLines);

    if (withGroups) {
        // Groups A and B side by side; C and D one blank line below the
        // longer of them.
        const auto& files = view.m_finalsGroupFile;
        const auto& tables = context.groupTables;
        flow.Place([&](CPrintLayout& on, double y) {
            const double endA = finals.GroupTable(on, tables[0], kLeft, y);
            const double endB = finals.GroupTable(on, tables[1], kRight, y);
            return std::max(endA, endB);
        });
        if (kind == FinalKind::Groups && !(files[2].empty() && files[3].empty())) {
            flow.Place([&](CPrintLayout& on, double t) {
                double endC = t;
                double endD = t;
                if (!files[2].empty())
                    endC = finals.GroupTable(on, tables[2], kLeft, Blank(on, t));
                if (!files[3].empty())
                    endD = finals.GroupTable(on, tables[3], kRight, Blank(on, t));
                return std::max(endC, endD);
            });
        }
        flow.Place(ThreeBlankLines);
    }
    flow.Place([&finals](CPrintLayout& on, double y) { return finals.Foot(on, y); });
    if (flow.Drawn())
        standings::PrintFooterPicture(context, page);
    return flow.Pages();
}

} // namespace

namespace standings {

void PrintFinalPairsStandings(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                              int number)
{
    LayOutFinal(event, context, page, FinalKind::Pairs, false, number);
}

void PrintFinalGroupsStandings(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                               int number)
{
    LayOutFinal(event, context, page, FinalKind::Groups, false, number);
}

void PrintFinalPairsWithGroupTables(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                    int number)
{
    LayOutFinal(event, context, page, FinalKind::Pairs, true, number);
}

void PrintFinalGroupsWithGroupTables(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                     int number)
{
    LayOutFinal(event, context, page, FinalKind::Groups, true, number);
}

int FinalStandingsPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper, bool groups,
                        bool withGroupTables)
{
    return LayOutFinal(event, context, paper, groups ? FinalKind::Groups : FinalKind::Pairs, withGroupTables, 0);
}

} // namespace standings
