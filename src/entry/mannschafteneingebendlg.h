#pragma once
// The modeless team entry dialog: start number, rank, club, country and the
// five players with their pass numbers of one team, the printout settings of
// the player lists, and the buttons that store the team and go on. The view
// keeps it in its slot m_pTeamEntryDlg; what the dialog does is
// CTeamEntryLogic, this class only moves the controls' contents in and out.
//
// The view creates it, stores it in the slot and calls CreateAndInit. When
// the dialog closes (Abbrechen, OK, the end of the list, a failed filling)
// it hides and calls the close handler as its very last action; the handler
// is the view's CloseTeamEntryDialog, which must delete the dialog with
// deleteLater() because the call comes from one of the dialog's own slots.

#include "controls/autocompletecombo.h"
#include "entry/rowfollower.h"
#include "entry/teamentrylogic.h"

#include <QDialog>
#include <array>
#include <functional>

class CGleitorViewData;
class CUpDownButtons;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMannschaftenEingebenDlg : public QDialog {
    Q_OBJECT
public:
    using CloseHandler = std::function<void()>;
    // Without a close handler the dialog empties the view's slot, clears
    // m_saveOnDialogClose and deletes itself later, as the view's close would.
    explicit CMannschaftenEingebenDlg(CGleitorViewData& view, CloseHandler closeHandler = {},
                                      QWidget* parent = nullptr);
    ~CMannschaftenEingebenDlg() override;

    // Builds and fills the window and shows it. False when the dialog closed
    // itself while it was filled (it must not be touched then).
    bool CreateAndInit();

    // Button 2 and the window's close command (Escape and the title bar's
    // close button reach it through reject()).
    void OnCancel();
    void reject() override;

    CTeamEntryLogic& Logic() { return m_logic; }

    // Controls -> fields (true) or fields -> controls (false).
    void UpdateData(bool saveAndValidate);

protected:
    // Sees every key press in the dialog's windows before they do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetTexts();
    void ApplyMode();
    void Finish(CTeamEntryLogic::Result result);
    void RunStore(CTeamEntryLogic::Result (CTeamEntryLogic::*handler)());
    void OnUpdateStartnummer();
    void OnDeltaposStartnummer(int delta);
    void OnEditchangeVereinsname();
    void CompleteIfAllowed(CAutoCompleteCombo* combo);
    void CloseThroughView();
    // The values not typed into take what the row shown holds now.
    void FollowShownRow();

    CGleitorViewData& m_view;
    CloseHandler m_closeHandler;
    CTeamEntryLogic m_logic;
    CRowFollower m_follower;
    bool m_created = false;
    bool m_closing = false;
    bool m_exchanging = false;
    int m_shownItemsRevision = -1;
    CCompletionKeyWatch m_keyWatch;

    QLabel* m_stStartnummer = nullptr;
    QLineEdit* m_edStartnummer = nullptr;
    CUpDownButtons* m_spinStartnummer = nullptr;
    QLabel* m_stRang = nullptr;
    QLineEdit* m_edRang = nullptr;
    QLabel* m_stLand = nullptr;
    CAutoCompleteCombo* m_cbLand = nullptr;
    QLabel* m_stVereinsname = nullptr;
    CAutoCompleteCombo* m_cbVereinsname = nullptr;
    QGroupBox* m_grpSpieler = nullptr;
    QLabel* m_stMannschaftsfuehrer = nullptr;
    QLabel* m_stPassnummer = nullptr;
    std::array<CAutoCompleteCombo*, 5> m_cbSpieler{};
    std::array<CAutoCompleteCombo*, 5> m_cbPassNr{};
    QGroupBox* m_grpAusdruck = nullptr;
    QLabel* m_stAnzahl = nullptr;
    QComboBox* m_cbAnzahl = nullptr;
    QCheckBox* m_chkUntereinander = nullptr;
    QCheckBox* m_chkNebeneinander = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnWeiter = nullptr;
    QPushButton* m_btnZurueck = nullptr;
    QPushButton* m_btnLoeschen = nullptr;
    QPushButton* m_btnAbbrechen = nullptr;
};
