#pragma once
// The payment confirmation's modeless window (the view's slot m_pPaymentDlg):
// one, two or three receipts a page, for a target competition or for teams.
// While it is open every print and preview of the view prints the receipts
// (what printing reads is its PaymentPrintState). The window prints nothing
// itself: its buttons hand over to the view's print, preview and close.

#include "view/printdialogs.h"

#include <QDialog>
#include <array>
#include <functional>

class CGleitorViewData;
class QCheckBox;
class QGroupBox;
class QPushButton;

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

class CZahlungsbestaetigung : public QDialog, public IPaymentPrintDialog {
    Q_OBJECT
public:
    // What the window calls of the view.
    struct Handlers {
        std::function<void()> print;   // the view's PrintList
        std::function<void()> preview; // the view's PreviewList
        std::function<void()> close;   // the view's ClosePaymentDialog
    };
    CZahlungsbestaetigung(CGleitorViewData& view, Handlers handlers, QWidget* parent = nullptr);

    CPaymentPrintState& PaymentPrintState() override { return m_state; }
    const CPaymentBoxes& Boxes() const { return m_boxes; }

    // Builds the window, sets its texts, enables the group of the event's
    // kind, disables "Drucken" and "Seitenansicht" and shows it.
    bool CreateAndInit();

    // A click on one of the six boxes (0..2 target, 3..5 teams).
    void OnCheck(int box);
    // "Drucken": hides the window, prints, and only then has the view close
    // it, for the job reads its boxes to the last page.
    void OnButtonPrint();
    // "Seitenansicht": the preview; the window stays open.
    void OnButtonPreview();
    // "Schliessen", Escape and the close box.
    void OnButtonClose();
    void reject() override;

    QCheckBox* Box(int box) const { return m_checks[static_cast<size_t>(box)]; }
    QPushButton* PrintButton() const { return m_printButton; }
    QPushButton* PreviewButton() const { return m_previewButton; }

private:
    void BuildControls();
    void ShowBoxes();
    void CloseThroughView();

    CGleitorViewData& m_view;
    Handlers m_handlers;
    CPaymentPrintState m_state;
    CPaymentBoxes m_boxes{m_state};
    bool m_closing = false;

    QGroupBox* m_targetGroup = nullptr;
    QGroupBox* m_teamGroup = nullptr;
    std::array<QCheckBox*, CPaymentBoxes::kBoxes> m_checks{};
    QPushButton* m_printButton = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
