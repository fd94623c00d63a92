#pragma once
// Stand-ins for the print dialogs and the printouts that later work builds,
// behind the interfaces of printdialogs.h. Each records what it is asked (in
// `calls`), and a painter or layouter draws a frame round the design area
// with the page number in it, so that a preview shows which pages come.
// A layouter stand-in also records the page as the one laid out last.

#include "view/printdialogs.h"
#include "view/standindialog.h"

#include <string>
#include <vector>

class CGleitorViewData;

struct PrintCall {
    std::string what; // the operation's name, "PrintTeamStandings"
    int page = 0;     // the view's m_currentPage at the call
    bool operator==(const PrintCall&) const = default;
};

// The stand-in's page: the design area's frame and the page number.
void DrawStandInPage(CPrintLayout& page, int number);

class CStandInPrintouts : public IListPrintouts {
public:
    explicit CStandInPrintouts(CGleitorViewData& view)
        : m_view(view)
    {
    }
    std::vector<PrintCall> calls;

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
    void ReadSponsorTexts() override;
    void LoadPlaceRangeFont(int section) override;

private:
    void Paint(const char* what, CPrintLayout& page);
    CGleitorViewData& m_view;
};

class CLaneCardPrintStandIn : public CStandInDialog, public ILaneCardPrintDialog {
    Q_OBJECT
public:
    CLaneCardPrintStandIn(CGleitorViewData& view, QWidget* parent, const std::string& title,
                          std::function<void()> onClosed = {});
    CLaneCardPrintState state;
    std::vector<PrintCall> calls;

    CLaneCardPrintState& LaneCardPrintState() override { return state; }
    void PrintLaneCards1PerPage(CPrintLayout& page, int count) override;
    void PrintLaneCards2PerPage(CPrintLayout& page, int count) override;
    void PrintLaneCards4PerPage(CPrintLayout& page, int count) override;
    void PrintFinalLaneCards1PerPage(CPrintLayout& page, int count) override;
    void PrintFinalLaneCards2PerPage(CPrintLayout& page, int count) override;
    void PrintFinalLaneCards4PerPage(CPrintLayout& page, int count) override;
    void PrintScheduleLaneCards1PerPage(CPrintLayout& page, int count) override;
    void PrintScheduleLaneCards2PerPage(CPrintLayout& page, int count) override;
    void PrintScheduleLaneCards4PerPage(CPrintLayout& page, int count) override;

private:
    void Lay(const char* what, CPrintLayout& page);
    CGleitorViewData& m_view;
};

class CPaymentPrintStandIn : public CStandInDialog, public IPaymentPrintDialog {
    Q_OBJECT
public:
    using CStandInDialog::CStandInDialog;
    CPaymentPrintState state;
    CPaymentPrintState& PaymentPrintState() override { return state; }
};

class CParticipantListPrintStandIn : public CStandInDialog, public IParticipantListPrintDialog {
    Q_OBJECT
public:
    using CStandInDialog::CStandInDialog;
    CParticipantListPrintState state;
    CParticipantListPrintState& ParticipantListPrintState() override { return state; }
};
