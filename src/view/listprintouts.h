#pragma once
// The printouts of the list that the print dispatcher calls: every painter
// draws from the view's fields (their code is in src/printing/standings/).

#include "printing/printdialogs.h"

class CGleitorViewData;

class CListPrintouts : public IListPrintouts {
public:
    explicit CListPrintouts(CGleitorViewData& view)
        : m_data(view)
    {
    }

    void PrintTeamStandings(CPrintLayout& page, int count) override;
    void PrintFinalPairsStandings(CPrintLayout& page, int count) override;
    void PrintFinalPairsWithGroupTables(CPrintLayout& page, int count) override;
    void PrintFinalGroupsStandings(CPrintLayout& page, int count) override;
    void PrintFinalGroupsWithGroupTables(CPrintLayout& page, int count) override;
    void PrintTargetOneHeatResults(CPrintLayout& page, int count) override;
    void PrintTargetAssociationResults(CPrintLayout& page, int count) override;
    void PrintTargetTwoHeatsResults(CPrintLayout& page, int count) override;
    void PrintPaymentConfirmations1(CPrintLayout& page, int count) override;
    void PrintPaymentConfirmations2(CPrintLayout& page, int count) override;
    void PrintPaymentConfirmations3(CPrintLayout& page, int count) override;
    void PrintSchedule(CPrintLayout& page, int count) override;
    void PrintParticipantList(CPrintLayout& page, int count) override;
    int CountStandingsPages(Standings standings, CPrintLayout& page) override;
    void ReadSponsorTexts() override;
    void LoadPlaceRangeFont(int section) override;

private:
    CGleitorViewData& m_data;
};
