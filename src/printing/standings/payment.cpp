// Receipts for the entry fee, one for each row of the list, one, two or three
// to a portrait page, fewer where the paper is too short to hold them in
// their places. The fixed wording comes from the plain text file
// "Sonstiges\Zahlungsbestaetigung.txt", per kind of competition and language.
#include "event/viewdata.h"
#include "printing/pageflow.h"
#include "printing/printcontext.h"
#include "printing/printlayout.h"
#include "printing/standings/printouts.h"
#include "printing/standings/standingsprint.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The rows of the ten lines of one confirmation.
using BlockRows = std::array<double, 10>;

constexpr std::array<BlockRows, 1> kOnePerPage{{{3.0, 3.2, 3.4, 4.0, 4.5, 4.9, 5.3, 5.5, 6.0, 6.5}}};
constexpr std::array<BlockRows, 2> kTwoPerPage{{
    {1.0, 1.2, 1.4, 2.0, 2.5, 2.9, 3.3, 3.5, 4.0, 4.5},
    {6.5, 6.7, 6.9, 7.5, 7.8, 8.3, 8.7, 8.9, 9.4, 9.9},
}};
constexpr std::array<BlockRows, 3> kThreePerPage{{
    {0.0, 0.2, 0.4, 1.0, 1.5, 1.9, 2.3, 2.5, 3.0, 3.3},
    {3.8, 4.0, 4.2, 4.8, 5.3, 5.7, 6.1, 6.3, 6.8, 7.1},
    {7.6, 7.8, 8.0, 8.6, 9.1, 9.5, 9.9, 10.1, 10.6, 10.9},
}};
// The rule under each block but the last of a page.
constexpr std::array<double, 2> kTwoPerPageRules{5.7, 0.0};
constexpr std::array<double, 2> kThreePerPageRules{3.7, 7.5};

// One confirmation at the rows `at`; returns the row below its last line.
double PrintBlock(const CGleitorViewData& v, const PrintContext::PaymentTexts& t, CPrintLayout& page,
                  const BlockRows& at, const std::string& name)
{
    double below = 0.0;
    // One line each, fitted to the paper's width: a long name does not run
    // into the line below it.
    const double right = page.SetRightMargin(0);
    auto line = [&page, &below, right](double row, double column, int flags, int pointSize, const std::string& text,
                                       plat::FitKind kind = plat::FitKind::Name) {
        below = std::max(below, page.PrintInCell(row, column, right, flags, pointSize, text, kind));
    };
    line(at[0], 0.0, PT_CENTER, 16, v.m_VeranstaltungsVerein);
    line(at[1], 0.0, PT_CENTER, 16, v.m_Veranstaltungsart);
    line(at[2], 0.0, PT_CENTER, 16, v.m_Veranstaltungsort + " - " + v.m_Datum);
    line(at[3], 0.0, PT_BOLD | PT_CENTER, 16, t.title2);
    line(at[4], 0.0, PT_CENTER, 14, t.title);
    line(at[5], 0.0, PT_BOLD | PT_CENTER, 16, " " + name + " ");
    line(at[6], 0.0, PT_CENTER, 14, t.line1 + " " + v.m_Startgeld, kPrintValue);
    line(at[7], 0.0, PT_CENTER, 14, t.line2);
    line(at[8], 1.9, PT_PLAIN, 14, v.m_Veranstaltungsort + ", " + t.on + " " + v.m_Datum);
    line(at[9], 5.5, PT_PLAIN, 14, t.cashier);
    return below;
}

// The confirmations, N slots a page. Slot k of a page shows its k-th row.
// The paper may hold fewer slots than N: a confirmation that would reach
// below it begins the next page in the first slot, so that none reaches
// below the paper. A page ends at its first row without a name, and then
// takes its N rows whatever the paper holds.
//
// Each line of a confirmation is one line, so every confirmation is as high
// as the next: the slots the paper holds are measured once, where each page
// begins follows from the names alone, and a page lays out its own rows.
template <size_t N>
class PaymentPagesLayout {
public:
    PaymentPagesLayout(const CGleitorViewData& v, const PrintContext::PaymentTexts& texts, CPrintLayout& page,
                       const std::array<BlockRows, N>& blocks, const std::array<double, 2>& rules)
        : m_view(v)
        , m_texts(texts)
        , m_page(page)
        , m_blocks(blocks)
        , m_rules(rules)
        , m_rows(v.m_list.GetItemCount())
        , m_foot(page.ToInches(page.State().bottom, CPrintLayout::Axis::Down))
    {
        CPageFlow measure(page, 0, m_foot, {});
        for (size_t k = 0; k < N; ++k) {
            Place(measure, "X");
            if (measure.Pages() > 1) {
                m_held = k;
                break;
            }
        }
    }

    int Pages() const
    {
        if (m_held == N)
            return static_cast<int>((static_cast<size_t>(m_rows) + N - 1) / N);
        int pages = 0;
        for (int first = 0; first < m_rows; first += Taken(first))
            ++pages;
        return pages;
    }

    void Draw(int number)
    {
        if (number < 1)
            return;
        // With a full page on the paper, every page takes N rows: no name
        // before the page is read.
        int first = 0;
        if (m_held == N) {
            first = static_cast<int>(std::min<size_t>(N * static_cast<size_t>(number - 1),
                                                      static_cast<size_t>(m_rows)));
        } else {
            for (int p = 1; p < number && first < m_rows; ++p)
                first += Taken(first);
        }
        if (first >= m_rows)
            return;
        CPageFlow flow(m_page, 1, m_foot, {});
        const size_t shown = std::min(Named(first), m_held);
        for (size_t k = 0; k < shown; ++k)
            Place(flow, Name(first + static_cast<int>(k)));
    }

private:
    // The rows the page whose first row is `first` takes.
    int Taken(int first) const
    {
        return static_cast<int>(m_held < N && Named(first) > m_held ? m_held : N);
    }
    // The rows with a name from `first` on, before the first without one
    // and at most N.
    size_t Named(int first) const
    {
        size_t named = 0;
        while (named < N && first + static_cast<int>(named) < m_rows &&
               !Name(first + static_cast<int>(named)).empty())
            ++named;
        return named;
    }
    std::string Name(int row) const { return m_view.m_list.GetItemText(row, 2); }

    void Place(CPageFlow& flow, const std::string& name) const
    {
        flow.Place([this, name](CPrintLayout& on, double reached) {
            const size_t k = SlotAt(reached);
            const double below = PrintBlock(m_view, m_texts, on, m_blocks[k], name);
            if (k + 1 == N)
                return below;
            on.Line(m_rules[k], 10.0, m_rules[k], 0.0, 1, PL_SOLID);
            return m_rules[k];
        });
    }
    // The slot of a confirmation: the first whose top stands at or below
    // the row its page has reached (the rule under the slot before).
    size_t SlotAt(double row) const
    {
        for (size_t k = 0; k < N; ++k)
            if (m_blocks[k][0] >= row - 1e-9)
                return k;
        return N - 1;
    }

    const CGleitorViewData& m_view;
    const PrintContext::PaymentTexts& m_texts;
    CPrintLayout& m_page;
    const std::array<BlockRows, N>& m_blocks;
    const std::array<double, 2>& m_rules;
    int m_rows;
    double m_foot;
    size_t m_held = N; // the slots of a page the paper holds
};

// Draws page `pageToDraw` (0: none) of the confirmations on pages like
// `page`; returns the pages they take.
template <size_t N>
int LayOutPayments(const CGleitorViewData& v, const PrintContext& context, CPrintLayout& page, int pageToDraw,
                   const std::array<BlockRows, N>& blocks, const std::array<double, 2>& rules)
{
    // Counting says nothing: the pages drawn say what is missing.
    if (!context.payment && pageToDraw > 0) {
        context.ReportMissingPaymentTexts();
        return 0;
    }
    const PrintContext::PaymentTexts texts = context.payment.value_or(PrintContext::PaymentTexts{});
    standingsprint::DrawTextsTransparent(page);
    if (v.m_list.GetItemCount() <= 0)
        return 0;
    PaymentPagesLayout<N> layout(v, texts, page, blocks, rules);
    if (pageToDraw > 0) {
        layout.Draw(pageToDraw);
        return 0;
    }
    return layout.Pages();
}

} // namespace

namespace standings {

void PrintPaymentConfirmations1(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number)
{
    LayOutPayments(event, context, page, number, kOnePerPage, {0.0, 0.0});
}

void PrintPaymentConfirmations2(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number)
{
    LayOutPayments(event, context, page, number, kTwoPerPage, kTwoPerPageRules);
}

void PrintPaymentConfirmations3(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& page,
                                int number)
{
    LayOutPayments(event, context, page, number, kThreePerPage, kThreePerPageRules);
}

int PaymentPages(const CGleitorViewData& event, const PrintContext& context, CPrintLayout& paper, int perPage)
{
    if (perPage == 1)
        return LayOutPayments(event, context, paper, 0, kOnePerPage, {0.0, 0.0});
    if (perPage == 2)
        return LayOutPayments(event, context, paper, 0, kTwoPerPage, kTwoPerPageRules);
    if (perPage == 3)
        return LayOutPayments(event, context, paper, 0, kThreePerPage, kThreePerPageRules);
    return 0;
}

} // namespace standings
