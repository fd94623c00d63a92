#include "view/listprintouts.h"

#include "event/viewdata.h"

void CListPrintouts::PrintTeamStandings(CPrintLayout& page, int count)
{
    m_data.PrintTeamStandings(page, count);
}

void CListPrintouts::PrintFinalPairsStandings(CPrintLayout& page, int count)
{
    m_data.PrintFinalPairsStandings(page, count);
}

void CListPrintouts::PrintFinalPairsWithGroupTables(CPrintLayout& page, int count)
{
    m_data.PrintFinalPairsWithGroupTables(page, count);
}

void CListPrintouts::PrintFinalGroupsStandings(CPrintLayout& page, int count)
{
    m_data.PrintFinalGroupsStandings(page, count);
}

void CListPrintouts::PrintFinalGroupsWithGroupTables(CPrintLayout& page, int count)
{
    m_data.PrintFinalGroupsWithGroupTables(page, count);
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

void CListPrintouts::PrintPaymentConfirmations1(CPrintLayout& page, int count)
{
    m_data.PrintPaymentConfirmations1(page, count);
}

void CListPrintouts::PrintPaymentConfirmations2(CPrintLayout& page, int count)
{
    m_data.PrintPaymentConfirmations2(page, count);
}

void CListPrintouts::PrintPaymentConfirmations3(CPrintLayout& page, int count)
{
    m_data.PrintPaymentConfirmations3(page, count);
}

void CListPrintouts::PrintSchedule(CPrintLayout& page, int count)
{
    m_data.PrintSchedule(page, count);
}

void CListPrintouts::PrintParticipantList(CPrintLayout& page, int count)
{
    m_data.PrintParticipantList(page, count);
}

int CListPrintouts::CountStandingsPages(Standings standings, CPrintLayout& page)
{
    switch (standings) {
    case Standings::Team:
        return m_data.TeamStandingsPages(page);
    case Standings::FinalPairs:
        return m_data.FinalStandingsPages(page, false, false);
    case Standings::FinalPairsWithGroupTables:
        return m_data.FinalStandingsPages(page, false, true);
    case Standings::FinalGroups:
        return m_data.FinalStandingsPages(page, true, false);
    case Standings::FinalGroupsWithGroupTables:
        return m_data.FinalStandingsPages(page, true, true);
    case Standings::TargetOneHeat:
        return m_data.TargetListPages(page, 1, false);
    case Standings::TargetTwoHeats:
        return m_data.TargetListPages(page, 2, false);
    case Standings::TargetAssociation:
        return m_data.TargetListPages(page, 2, true);
    case Standings::Schedule:
        return m_data.SchedulePages(page);
    case Standings::ParticipantList:
        return m_data.ParticipantListPages(page);
    case Standings::Payments1:
        return m_data.PaymentPages(page, 1);
    case Standings::Payments2:
        return m_data.PaymentPages(page, 2);
    case Standings::Payments3:
        return m_data.PaymentPages(page, 3);
    }
    return 1;
}

void CListPrintouts::ReadSponsorTexts()
{
    m_data.ReadSponsorTexts();
}

void CListPrintouts::LoadPlaceRangeFont(int section)
{
    m_data.LoadPlaceRangeFont(0, section);
}
