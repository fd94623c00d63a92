#include "view/printstandins.h"

#include "printing/printlayout.h"
#include "view/viewdata.h"

void DrawStandInPage(CPrintLayout& page, int number)
{
    const double width = page.Orientation() == 2 ? 10.5 : 8.0;
    const double height = page.ToInches(page.State().pageHeight, CPrintLayout::Axis::Down);
    page.Box(0.5, 0.5, height - 0.5, width - 0.5, 3, PF_NONE, PL_DOT);
    page.PrintEx(height / 2 - 0.5, 0.0, PT_CENTER | PT_SINGLELINE | PT_NOCLIP, 48, "%d", number);
}

void CStandInPrintouts::Paint(const char* what, CPrintLayout& page)
{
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
    calls.push_back({"ReadSponsorTexts", 0});
}

void CStandInPrintouts::LoadPlaceRangeFont(int section)
{
    calls.push_back({"LoadPlaceRangeFont", section});
}
