#pragma once
// How a modeless entry dialog of one of the view's slots ends: it hides and
// hands itself to the view's close operation for its slot, the very last
// thing it does (the view deletes it later). Without a close operation, as
// in tests, it empties the slot and deletes itself later, as the view would.

#include "event/viewdata.h"

#include <QDialog>
#include <functional>

class QBoxLayout;
class QPushButton;

void EndSlotDialog(QWidget* dialog, const std::function<void()>& closeHandler, DialogSlot& slot);

// What the small print windows of the view's slots share (the participant
// list's and the payment confirmation's). They print nothing themselves:
// "Drucken" hides the window, prints through the view and only then has the
// view close it, for the job reads the window's choice to its last page;
// "Seitenansicht" previews and keeps it; "Schliessen", Escape and the close
// box close it through the view.
class CPrintSlotDialog : public QDialog {
public:
    // What the window calls of the view.
    struct Handlers {
        std::function<void()> print;   // the view's PrintList
        std::function<void()> preview; // the view's PreviewList
        std::function<void()> close;   // the view's close of the slot
    };
    // Without a close handler the window empties `slot` of the view and
    // deletes itself later, as the view's close would.
    CPrintSlotDialog(CGleitorViewData& view, DialogSlot CGleitorViewData::*slot, Handlers handlers,
                     QWidget* parent);

    void OnButtonPrint();
    void OnButtonPreview();
    void OnButtonClose();
    void reject() override;

    QPushButton* PrintButton() const { return m_printButton; }
    QPushButton* PreviewButton() const { return m_previewButton; }

protected:
    // The button row: "Drucken" (1055, the default button), "Seitenansicht"
    // (`previewId`) and "Schliessen" (2).
    void AddButtonRow(QBoxLayout* layout, int previewId);
    // Their texts from section "Drucken_Mannschaft_Bahnkarten".
    void SetButtonTexts(const CIniTextFile& texts);

    CGleitorViewData& m_view;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_closeButton = nullptr;

private:
    DialogSlot CGleitorViewData::*m_slot;
    Handlers m_handlers;
    bool m_closing = false;
};
