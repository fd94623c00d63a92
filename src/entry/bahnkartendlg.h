#pragma once
// The modal lane-card dialog: one lane card at a time, six ends per team with
// plus, minus and penalty cells, the row sums and net values, the heat and
// round combos and the buttons that move between lanes. What it decides lives
// in CBahnkartenLogic; this class only shows that state and passes on what
// the user does.
//
// Data exchange (UpdateData) writes the logic's texts into the widgets with
// their change notifications blocked, so no cell rule runs for it; a text
// typed or set on a cell widget by the program runs the cell's rule.

#include "controls/bannerctrl.h"
#include "entry/bahnkartenlogic.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class CGleitorViewData;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CBahnkartenDlg : public QDialog, public CBahnkartenLogic {
    Q_OBJECT
public:
    explicit CBahnkartenDlg(CGleitorViewData& view, QWidget* parent = nullptr);
    ~CBahnkartenDlg() override;

    // Sets the dialog up for the event's mode. False when the set-up ended
    // it (a message has said why); the dialog is then not to be shown.
    bool InitDialog();
    // InitDialog, then the modal run. The result of the run, or Rejected.
    int DoModal();

    // Writes the logic's texts, buttons, combos and banner into the widgets.
    void UpdateData();

    // The widgets, for the result list and for tests.
    QLineEdit* CellEdit(int cell) const;
    QLineEdit* PenaltyLabel(int side) const { return side ? m_editRowLabelGegner[2] : m_editRowLabelAnspieler[2]; }
    QComboBox* HeatCombo() const { return m_comboDurchgang; }
    QComboBox* RoundCombo() const { return m_comboRunde; }
    QPushButton* WeiterButton() const { return m_btnWeiter; }
    QPushButton* ZurueckButton() const { return m_btnZurueck; }
    QPushButton* ErgebnisseButton() const { return m_btnErgebnisse; }
    QPushButton* OkButton() const { return m_btnOK; }
    QPushButton* CancelButton() const { return m_btnCancel; }
    const CBannerCtrl& Banner() const { return m_Banner; }

    // What the result list reads of its owner.
    CGleitorViewData& GetView() const { return m_view; }
    const PairingTable& GetPairing() const { return m_Pairing; }
    int GetHeat() const { return m_nDurchgang; }
    std::string GetHeatComboText() const;
    int GetScheduleLaneCount() const { return m_nScheduleBahnen; }
    QWidget* GetResultList() const { return m_pErgebnisListeDlg; }

    // The result list window is made elsewhere; it registers how. The
    // factory returns the filled, shown window, or null.
    using ResultListFactory = std::function<QWidget*(CBahnkartenDlg& owner)>;
    static void SetResultListFactory(ResultListFactory factory);

    // Closes and deletes the result list; its own OK and Cancel call this.
    void ReleaseResultList() override;

protected:
    void OpenResultList() override;
    bool HasResultList() const override { return !m_pErgebnisListeDlg.isNull(); }
    void reject() override; // Cancel button, Escape and the close box
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void ApplyTexts();
    void ApplyBanner();
    // After every operation of the logic: show its state, move the focus,
    // end the dialog when it asked to.
    void AfterLogic();
    // A heat entered again is taken out in steps while the dialog waits.
    void ScheduleRemovalStep();

    CBannerCtrl m_Banner;
    std::array<QLineEdit*, 36> m_editKehre{};
    QLineEdit* m_editPlusAnspieler = nullptr;
    QLineEdit* m_editMinusAnspieler = nullptr;
    QLineEdit* m_editStrafAnspieler = nullptr;
    QLineEdit* m_editNetAnspieler = nullptr;
    QLineEdit* m_editPlusGegner = nullptr;
    QLineEdit* m_editMinusGegner = nullptr;
    QLineEdit* m_editStrafGegner = nullptr;
    QLineEdit* m_editNetGegner = nullptr;
    std::array<QLineEdit*, 3> m_editRowLabelAnspieler{};
    std::array<QLineEdit*, 6> m_editEndNumberAnspieler{};
    std::array<QLineEdit*, 3> m_editRowLabelGegner{};
    std::array<QLineEdit*, 6> m_editEndNumberGegner{};
    QComboBox* m_comboDurchgang = nullptr;
    QComboBox* m_comboRunde = nullptr;
    QLabel* m_staticDurchgang = nullptr;
    QLabel* m_staticRunde = nullptr;
    QPushButton* m_btnErgebnisse = nullptr;
    QPushButton* m_btnWeiter = nullptr;
    QPushButton* m_btnZurueck = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPointer<QWidget> m_pErgebnisListeDlg;
    std::array<QLineEdit*, CBahnkartenLogic::kCellCount> m_cellWidgets{};
    bool m_ending = false;
    bool m_removalStepScheduled = false;
    CBahnkartenLogic::Banner m_bannerShown; // what the banner widget shows; typing leaves it alone
    bool m_bannerApplied = false;
};
