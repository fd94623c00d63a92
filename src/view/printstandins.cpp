/*
 * Records print calls and draws a simple numbered page in place of the real printout. The list
 * painters go through Paint and the lane-card layouters through Lay; both log the call first and
 * then draw with DrawStandInPage. The page number comes from the view's m_currentPage, so the
 * caller must set that before each call; the integer handed to the painters is ignored.
 */
#include "view/printstandins.h"

#include "printing/printlayout.h"
#include "view/viewdata.h"

// Works in inches, with the vertical value first in each pair. At orientation 2 the width is 10.5,
// otherwise 8.0. For a height of 11 and width 8.0 the frame runs from 0.5, 0.5 to 10.5, 7.5, and
// the number is placed at 11 / 2 - 0.5 = 5.0 down.
void DrawStandInPage(CPrintLayout& page, int number)
{
    const double width = page.Orientation() == 2 ? 10.5 : 8.0;
    const double height = page.ToInches(page.State().pageHeight, CPrintLayout::Axis::Down);
    page.Box(0.5, 0.5, height - 0.5, width - 0.5, 3, PF_NONE, PL_DOT);
    page.PrintEx(height / 2 - 0.5, 0.0, PT_CENTER | PT_SINGLELINE | PT_NOCLIP, 48, "%d", number);
}

void CStandInPrintouts::Paint(const char* what, CPrintLayout& page)
{
    // The name is copied into the record, and it has to equal the method's name for a comparison
    // of recorded calls to hold.
    calls.push_back({what, m_view.m_currentPage});
    DrawStandInPage(page, m_view.m_currentPage);
}

void CStandInPrintouts::PrintTeamStandings(CPrintLayout& page, int)
{
    Paint("PrintTeamStandings", page);
}

void CStandInPrintouts::PrintFinalPairsStandings(CPrintLayout& page, int)
{
    Paint("PrintFinalPairsStandings", page);
}

void CStandInPrintouts::PrintFinalPairsWithGroupTables(CPrintLayout& page, int)
{
    Paint("PrintFinalPairsWithGroupTables", page);
}

void CStandInPrintouts::PrintFinalGroupsStandings(CPrintLayout& page, int)
{
    Paint("PrintFinalGroupsStandings", page);
}

void CStandInPrintouts::PrintFinalGroupsWithGroupTables(CPrintLayout& page, int)
{
    Paint("PrintFinalGroupsWithGroupTables", page);
}

void CStandInPrintouts::PrintTargetOneHeatResults(CPrintLayout& page, int)
{
    Paint("PrintTargetOneHeatResults", page);
}

void CStandInPrintouts::PrintTargetAssociationResults(CPrintLayout& page, int)
{
    Paint("PrintTargetAssociationResults", page);
}

void CStandInPrintouts::PrintTargetTwoHeatsResults(CPrintLayout& page, int)
{
    Paint("PrintTargetTwoHeatsResults", page);
}

void CStandInPrintouts::PrintPaymentConfirmations1(CPrintLayout& page, int)
{
    Paint("PrintPaymentConfirmations1", page);
}

void CStandInPrintouts::PrintPaymentConfirmations2(CPrintLayout& page, int)
{
    Paint("PrintPaymentConfirmations2", page);
}

void CStandInPrintouts::PrintPaymentConfirmations3(CPrintLayout& page, int)
{
    Paint("PrintPaymentConfirmations3", page);
}

void CStandInPrintouts::PrintSchedule(CPrintLayout& page, int)
{
    Paint("PrintSchedule", page);
}

void CStandInPrintouts::PrintParticipantList(CPrintLayout& page, int)
{
    Paint("PrintParticipantList", page);
}

void CStandInPrintouts::ReadSponsorTexts()
{
    // No page is involved, so the page field is 0.
    calls.push_back({"ReadSponsorTexts", 0});
}

void CStandInPrintouts::LoadPlaceRangeFont(int section)
{
    // The page field carries the section here, not a page number.
    calls.push_back({"LoadPlaceRangeFont", section});
}

CLaneCardPrintStandIn::CLaneCardPrintStandIn(CGleitorViewData& view, QWidget* parent, const std::string& title,
                                             std::function<void()> onClosed)
    : CStandInDialog(parent, title, std::move(onClosed))
    , m_view(view)
{
}

// Differs from Paint in the last step, which writes to the view: after pages 1, 2 and 3 m_lastPage
// is 3, and laying page 2 again sets it back to 2.
void CLaneCardPrintStandIn::Lay(const char* what, CPrintLayout& page)
{
    calls.push_back({what, m_view.m_currentPage});
    DrawStandInPage(page, m_view.m_currentPage);
    m_view.m_lastPage = m_view.m_currentPage;
}

void CLaneCardPrintStandIn::PrintLaneCards1PerPage(CPrintLayout& page, int)
{
    Lay("PrintLaneCards1PerPage", page);
}

void CLaneCardPrintStandIn::PrintLaneCards2PerPage(CPrintLayout& page, int)
{
    Lay("PrintLaneCards2PerPage", page);
}

void CLaneCardPrintStandIn::PrintLaneCards4PerPage(CPrintLayout& page, int)
{
    Lay("PrintLaneCards4PerPage", page);
}

void CLaneCardPrintStandIn::PrintFinalLaneCards1PerPage(CPrintLayout& page, int)
{
    Lay("PrintFinalLaneCards1PerPage", page);
}

void CLaneCardPrintStandIn::PrintFinalLaneCards2PerPage(CPrintLayout& page, int)
{
    Lay("PrintFinalLaneCards2PerPage", page);
}

void CLaneCardPrintStandIn::PrintFinalLaneCards4PerPage(CPrintLayout& page, int)
{
    Lay("PrintFinalLaneCards4PerPage", page);
}

void CLaneCardPrintStandIn::PrintScheduleLaneCards1PerPage(CPrintLayout& page, int)
{
    Lay("PrintScheduleLaneCards1PerPage", page);
}

void CLaneCardPrintStandIn::PrintScheduleLaneCards2PerPage(CPrintLayout& page, int)
{
    Lay("PrintScheduleLaneCards2PerPage", page);
}

void CLaneCardPrintStandIn::PrintScheduleLaneCards4PerPage(CPrintLayout& page, int)
{
    // Cards per page change only the recorded name; the page drawn is the same for 1, 2 and 4.
    Lay("PrintScheduleLaneCards4PerPage", page);
}
