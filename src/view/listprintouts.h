#pragma once
// The printouts of the list that the print dispatcher calls: the team
// standings and the target result lists draw from the view's fields; the
// printouts not built yet keep their stand-ins.

#include "view/printstandins.h"

class CListPrintouts : public CStandInPrintouts {
public:
    explicit CListPrintouts(CGleitorViewData& view)
        : CStandInPrintouts(view)
        , m_data(view)
    {
    }

    void PrintTeamStandings(CPrintLayout& page, int count) override;
    void PrintTargetOneHeatResults(CPrintLayout& page, int count) override;
    void PrintTargetAssociationResults(CPrintLayout& page, int count) override;
    void PrintTargetTwoHeatsResults(CPrintLayout& page, int count) override;
    void ReadSponsorTexts() override;
    void LoadPlaceRangeFont(int section) override;

private:
    CGleitorViewData& m_data;
};
