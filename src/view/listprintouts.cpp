#include "view/listprintouts.h"

#include "view/viewdata.h"

void CListPrintouts::PrintTeamStandings(CPrintLayout& page, int count)
{
    m_data.PrintTeamStandings(page, count);
}

void CListPrintouts::PrintTargetOneHeatResults(CPrintLayout& page, int count)
{
    m_data.PrintTargetOneHeatResults(page, count);
}

void CListPrintouts::PrintTargetAssociationResults(CPrintLayout& page, int count)
{
    m_data.PrintTargetAssociationResults(page, count);
}

void CListPrintouts::PrintTargetTwoHeatsResults(CPrintLayout& page, int count)
{
    m_data.PrintTargetTwoHeatsResults(page, count);
}

void CListPrintouts::ReadSponsorTexts()
{
    m_data.ReadSponsorTexts();
}

void CListPrintouts::LoadPlaceRangeFont(int section)
{
    m_data.LoadPlaceRangeFont(0, section);
}
