#pragma once
// The payment confirmation's modeless window (the view's slot m_pPaymentDlg):
// one, two or three receipts a page, for a target competition or for teams.
// While it is open every print and preview of the view prints the receipts
// (what printing reads is its PaymentPrintState). Its buttons are those of
// every print window of the view (CPrintSlotDialog).

#include "controls/slotdialog.h"
#include "printing/printdialogs.h"

#include <array>

class CGleitorViewData;
class QCheckBox;
class QGroupBox;

// The rules of the six boxes, without a window: within a group at most one
// box is checked, a click on a checked box unchecks it, and the first click
// enables printing for as long as the window is open. Only the group of the
// event's kind can be clicked.
class CPaymentBoxes {
public:
    // Boxes 0..2: "1/2/3 Namen / Seite" of the target group; 3..5 of the team group.
    static constexpr int kBoxes = 6;
    explicit CPaymentBoxes(CPaymentPrintState& state)
        : m_state(state)
    {
    }
    // The group that can be clicked: the target group in a target
    // competition, the team group otherwise.
    void SetTargetEvent(bool target) { m_target = target; }
    bool Enabled(int box) const { return (box < 3) == m_target; }
    // A click on `box`; false when that box is disabled.
    bool Click(int box);
    bool Checked(int box) const { return m_state.m_chkNamesPerPage[static_cast<size_t>(box)]; }
    bool PrintEnabled() const { return m_printEnabled; }

private:
    CPaymentPrintState& m_state;
    bool m_target = false;
    bool m_printEnabled = false;
};

class CZahlungsbestaetigung : public CPrintSlotDialog, public IPaymentPrintDialog {
    Q_OBJECT
public:
    // Handlers: the view's PrintList, PreviewList and ClosePaymentDialog.
    CZahlungsbestaetigung(CGleitorViewData& view, Handlers handlers, QWidget* parent = nullptr);

    CPaymentPrintState& PaymentPrintState() override { return m_state; }
    const CPaymentBoxes& Boxes() const { return m_boxes; }

    // Builds the window, sets its texts, enables the group of the event's
    // kind, disables "Drucken" and "Seitenansicht" and shows it.
    bool CreateAndInit();

    // A click on one of the six boxes (0..2 target, 3..5 teams).
    void OnCheck(int box);

    QCheckBox* Box(int box) const { return m_checks[static_cast<size_t>(box)]; }

private:
    void BuildControls();
    void ShowBoxes();

    CPaymentPrintState m_state;
    CPaymentBoxes m_boxes{m_state};

    QGroupBox* m_targetGroup = nullptr;
    QGroupBox* m_teamGroup = nullptr;
    std::array<QCheckBox*, CPaymentBoxes::kBoxes> m_checks{};
};
