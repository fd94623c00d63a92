#pragma once
// The printouts of the list that the print dispatcher calls: every painter
// draws from the event and the job's context (their code is in
// src/printing/standings/).

#include "printing/printdialogs.h"

class CGleitorViewData;

class CListPrintouts : public IListPrintouts {
public:
    explicit CListPrintouts(CGleitorViewData& view)
        : m_data(view)
    {
    }

    void PrintTeamStandings(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintFinalPairsStandings(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintFinalPairsWithGroupTables(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintFinalGroupsStandings(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintFinalGroupsWithGroupTables(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintTargetOneHeatResults(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintTargetAssociationResults(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintTargetTwoHeatsResults(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintPaymentConfirmations1(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintPaymentConfirmations2(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintPaymentConfirmations3(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintSchedule(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintParticipantList(const PrintContext& context, CPrintLayout& page, int number) override;
    int CountStandingsPages(Standings standings, const PrintContext& context, CPrintLayout& page) override;
    // The pictures' file is read into the event too: the PDF documents
    // take the pictures from there.
    void ReadSponsorTexts(PrintContext& context) override;
    void LoadPlaceRangeFont(PrintContext& context, int section) override;
    void ReadGroupTables(PrintContext& context) override;

private:
    CGleitorViewData& m_data;
};
