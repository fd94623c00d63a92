#pragma once
// The small modeless window of the print commands "Teilnehmerliste" and
// "Spielplan" (the view's slot m_pParticipantListDlg). While it is open the
// view's printing prints the participant list, or with ScheduleMode the game
// schedule, one list per page once "1 Liste / Seite" is checked (what
// printing reads is its ParticipantListPrintState). Its buttons are those
// of every print window of the view (CPrintSlotDialog).

#include "controls/slotdialog.h"
#include "printing/printdialogs.h"

class CGleitorViewData;
class QCheckBox;
class QGroupBox;

class CTeilnehmerlisteDlg : public CPrintSlotDialog, public IParticipantListPrintDialog {
    Q_OBJECT
public:
    // Handlers: the view's PrintList, PreviewList and CloseParticipantListDialog.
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

    QCheckBox* OneListCheck() const { return m_oneListCheck; }
    QGroupBox* ListGroup() const { return m_listGroup; }

private:
    void BuildControls();

    CParticipantListPrintState m_state;

    QGroupBox* m_listGroup = nullptr;
    QCheckBox* m_oneListCheck = nullptr;
    QCheckBox* m_twoListsCheck = nullptr; // never shown
};
