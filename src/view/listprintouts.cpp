/*
 * Hands the list's print requests on to the functions in the standings namespace, adding the event
 * data that the caller does not pass. The object keeps only a reference to the event, so the event
 * must outlive it. Page counting takes the same route, with one switch turning the kind of
 * printout into a counting function and its arguments. The remaining methods fill the job's
 * context. The painters receive that context as const, so whatever they need from it has to be
 * loaded before they run.
 */
#include "view/listprintouts.h"

#include "event/viewdata.h"
#include "printing/printcontext.h"
#include "printing/standings/printouts.h"
#include "settings/picturesettings.h"

void CListPrintouts::PrintTeamStandings(const PrintContext& context, CPrintLayout& page, int number)
{
    // The qualifier is needed: the bare name would find this member, which takes no event, and the
    // call would not compile.
    standings::PrintTeamStandings(m_data, context, page, number);
}

void CListPrintouts::PrintFinalPairsStandings(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintFinalPairsStandings(m_data, context, page, number);
}

void CListPrintouts::PrintFinalPairsWithGroupTables(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintFinalPairsWithGroupTables(m_data, context, page, number);
}

void CListPrintouts::PrintFinalGroupsStandings(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintFinalGroupsStandings(m_data, context, page, number);
}

void CListPrintouts::PrintFinalGroupsWithGroupTables(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintFinalGroupsWithGroupTables(m_data, context, page, number);
}

void CListPrintouts::PrintTargetOneHeatResults(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintTargetOneHeatResults(m_data, context, page, number);
}

void CListPrintouts::PrintTargetAssociationResults(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintTargetAssociationResults(m_data, context, page, number);
}

void CListPrintouts::PrintTargetTwoHeatsResults(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintTargetTwoHeatsResults(m_data, context, page, number);
}

void CListPrintouts::PrintPaymentConfirmations1(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintPaymentConfirmations1(m_data, context, page, number);
}

void CListPrintouts::PrintPaymentConfirmations2(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintPaymentConfirmations2(m_data, context, page, number);
}

void CListPrintouts::PrintPaymentConfirmations3(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintPaymentConfirmations3(m_data, context, page, number);
}

void CListPrintouts::PrintSchedule(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintSchedule(m_data, context, page, number);
}

void CListPrintouts::PrintParticipantList(const PrintContext& context, CPrintLayout& page, int number)
{
    standings::PrintParticipantList(m_data, context, page, number);
}

// Several kinds share one counting function and differ only in the arguments chosen here, so a new
// kind needs both its painter and a case in this switch.
int CListPrintouts::CountStandingsPages(Standings printout, const PrintContext& context, CPrintLayout& page)
{
    switch (printout) {
    case Standings::Team:
        return standings::TeamStandingsPages(m_data, context, page);
    case Standings::FinalPairs:
        // The first flag is true for finals in groups, the second for a printout with group
        // tables: FinalPairs gives false, false and FinalGroupsWithGroupTables gives true, true.
        return standings::FinalStandingsPages(m_data, context, page, false, false);
    case Standings::FinalPairsWithGroupTables:
        return standings::FinalStandingsPages(m_data, context, page, false, true);
    case Standings::FinalGroups:
        return standings::FinalStandingsPages(m_data, context, page, true, false);
    case Standings::FinalGroupsWithGroupTables:
        return standings::FinalStandingsPages(m_data, context, page, true, true);
    case Standings::TargetOneHeat:
        return standings::TargetListPages(m_data, context, page, 1, false);
    case Standings::TargetTwoHeats:
        return standings::TargetListPages(m_data, context, page, 2, false);
    case Standings::TargetAssociation:
        // Passes the same 2 as TargetTwoHeats; only the last flag tells the two counts apart.
        return standings::TargetListPages(m_data, context, page, 2, true);
    case Standings::Schedule:
        return standings::SchedulePages(m_data, context, page);
    case Standings::ParticipantList:
        return standings::ParticipantListPages(m_data, context, page);
    case Standings::Payments1:
        return standings::PaymentPages(m_data, context, page, 1);
    case Standings::Payments2:
        return standings::PaymentPages(m_data, context, page, 2);
    case Standings::Payments3:
        return standings::PaymentPages(m_data, context, page, 3);
    }
    // Reached by a value that has no case above: it counts as a single page.
    return 1;
}

void CListPrintouts::ReadSponsorTexts(PrintContext& context)
{
    // The order matters: the pictures go from the settings into the event first, and the context
    // then takes them from the event. Swapped, the context would get what the event held before
    // this read.
    picturesettings::ApplyToView(picturesettings::Read(), m_data);
    context.TakePictures(m_data);
}

// Any section other than 1 leaves the context as it is, so a caller may pass each section in turn
// and the ranges are read once.
void CListPrintouts::LoadPlaceRangeFont(PrintContext& context, int section)
{
    // The ranges' section brings the fonts of all three with it.
    if (section == 1)
        context.ReadPlaceRanges();
}

// Changes the context, not the event list's owner: the tables are read with the event as the
// argument.
void CListPrintouts::ReadGroupTables(PrintContext& context)
{
    context.ReadGroupTables(m_data);
}
