#pragma once
// The modeless competition data dialog (the view's slot m_pContestDataDlg):
// event kind and group, date, start time, place, organising club, lane type,
// competition leader, referee, evaluation and entry fee of the event. What it
// does is CWettkampfdatenLogic; this class moves the controls' contents in
// and out.
//
// The view creates it, stores it in the slot and calls CreateAndInit. OK that
// succeeds and Cancel (also Escape and the close box) hide the dialog and
// call the close handler as the very last action; the handler is the view's
// CloseContestDataDialog, which deletes the dialog later.

#include "controls/autocompletecombo.h"
#include "entry/wettkampfdatenlogic.h"

#include <QDialog>
#include <array>
#include <functional>

class CDateField;
class CGleitorViewData;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CWettkampfdatenDlg : public QDialog {
    Q_OBJECT
public:
    using CloseHandler = std::function<void()>;
    // Without a close handler the dialog empties the view's slot and deletes
    // itself later, as the view's close would.
    explicit CWettkampfdatenDlg(CGleitorViewData& view, CloseHandler closeHandler = {}, QWidget* parent = nullptr);

    // Builds and fills the window and shows it.
    bool CreateAndInit();

    // Button 1 and Enter.
    void OnOkButton();
    // Button 2, Escape and the close box.
    void OnCancel();
    void reject() override;

    CWettkampfdatenLogic& Logic() { return m_logic; }
    // Controls -> fields (true) or fields -> controls (false).
    void UpdateData(bool saveAndValidate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetTexts();
    void OnEditChangeName(CAutoCompleteCombo* field);
    void OnEditChange(CAutoCompleteCombo* field);
    void CloseThroughView();

    CGleitorViewData& m_view;
    CloseHandler m_closeHandler;
    CWettkampfdatenLogic m_logic;
    CCompletionKeyWatch m_keyWatch;
    bool m_created = false;
    bool m_closing = false;
    int m_shownItemsRevision = -1;

    QLabel* m_picture = nullptr;
    QGroupBox* m_group = nullptr;
    std::array<QLabel*, 11> m_labels{}; // Text1 .. Text9, Text13, Text14
    CAutoCompleteCombo* m_eventKindField = nullptr;
    CAutoCompleteCombo* m_groupField = nullptr;
    CDateField* m_eventDateField = nullptr;
    CDateField* m_startTimeField = nullptr;
    CAutoCompleteCombo* m_placeField = nullptr;
    CAutoCompleteCombo* m_clubField = nullptr;
    CAutoCompleteCombo* m_laneTypeField = nullptr;
    QLineEdit* m_competitionLeaderField = nullptr;
    QLineEdit* m_refereeField = nullptr;
    QLineEdit* m_evaluationField = nullptr;
    CAutoCompleteCombo* m_entryFeeField = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
