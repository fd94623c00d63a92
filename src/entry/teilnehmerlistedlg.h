#pragma once
// The small modeless window of the print commands "Teilnehmerliste" and
// "Spielplan" (the view's slot m_pParticipantListDlg). While it is open the
// view's printing prints the participant list, or with ScheduleMode the game
// schedule, one list per page once "1 Liste / Seite" is checked (what
// printing reads is its ParticipantListPrintState). The window prints
// nothing itself: its buttons hand over to the view's print and preview and
// to the view's close of its slot.

#include "view/printdialogs.h"

#include <QDialog>
#include <functional>

class CGleitorViewData;
class QCheckBox;
class QGroupBox;
class QPushButton;

class CTeilnehmerlisteDlg : public QDialog, public IParticipantListPrintDialog {
    Q_OBJECT
public:
    // What the window calls of the view.
    struct Handlers {
        std::function<void()> print;   // the view's PrintList
        std::function<void()> preview; // the view's PreviewList
        std::function<void()> close;   // the view's CloseParticipantListDialog
    };
    // Without a close handler the window empties the view's slot and deletes
    // itself later, as the view's close would.
    CTeilnehmerlisteDlg(CGleitorViewData& view, Handlers handlers, QWidget* parent = nullptr);

    // m_bSchedule: set by the "Spielplan" command before CreateAndInit.
    // m_chk1ListPerPage: "1 Liste / Seite" (check box 1108) is checked.
    CParticipantListPrintState& ParticipantListPrintState() override { return m_state; }
    bool OneListPerPage() const;

    // Builds the window, sets its texts (the group box's by m_bSchedule),
    // disables "Drucken" and "Seitenansicht" and shows it.
    bool CreateAndInit();

    // Check box 1108: enables both buttons; it stays checked.
    void OnCheckOneList();
    // "Drucken": hides the window, prints, then has the view close it.
    void OnButtonPrint();
    // "Seitenansicht": the preview; the window stays open.
    void OnButtonPreview();
    // "Schliessen", Escape and the close box.
    void OnButtonClose();
    void reject() override;

    QCheckBox* OneListCheck() const { return m_oneListCheck; }
    QPushButton* PrintButton() const { return m_printButton; }
    QPushButton* PreviewButton() const { return m_previewButton; }
    QGroupBox* ListGroup() const { return m_listGroup; }

private:
    void BuildControls();
    void CloseThroughView();

    CGleitorViewData& m_view;
    Handlers m_handlers;
    CParticipantListPrintState m_state;
    bool m_closing = false;

    QGroupBox* m_listGroup = nullptr;
    QCheckBox* m_oneListCheck = nullptr;
    QCheckBox* m_twoListsCheck = nullptr; // never shown
    QPushButton* m_printButton = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
