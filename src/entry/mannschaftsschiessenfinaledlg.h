#pragma once
// The modal finals set-up dialog: the count and games boxes, one row per
// group with its file's path and a picker, Cancel and OK. What it decides is
// CFinalsSetupLogic; this class only shows that state and passes on what the
// user does.

#include "entry/finalssetuplogic.h"

#include <QDialog>
#include <array>

class CGleitorViewData;
class CHoverButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMannschaftsschiessenFinaleDlg : public QDialog, public CFinalsSetupLogic {
    Q_OBJECT
public:
    explicit CMannschaftsschiessenFinaleDlg(CGleitorViewData& view, QWidget* parent = nullptr);
    ~CMannschaftsschiessenFinaleDlg() override;

    // Opens the dialog's state and texts and shows it (tests call it before
    // they drive the widgets without a modal run).
    void InitDialog();
    // InitDialog, then the modal run: plat::IDOK after a completed OK,
    // plat::IDCANCEL after Cancel or closing the window.
    int DoModal();

    // Writes the logic's state into the widgets (their signals blocked).
    void UpdateData();

    QComboBox* CountBox() const { return m_comboAnzahl; }
    QComboBox* GamesBox() const { return m_comboSpiele; }
    QLineEdit* PathField(Group group) const { return m_editGruppe[group]; }
    CHoverButton* Picker(Group group) const { return m_btnOpen[group]; }
    QPushButton* OkButton() const { return m_btnOK; }
    QPushButton* CancelButton() const { return m_btnCancel; }

private:
    void BuildControls();
    void ApplyTexts();
    void OnOk();

    std::array<QLabel*, 4> m_staticGruppe{};
    std::array<QLineEdit*, 4> m_editGruppe{};
    std::array<CHoverButton*, 4> m_btnOpen{};
    QLabel* m_staticAnzahl = nullptr;
    QComboBox* m_comboAnzahl = nullptr;
    QLabel* m_staticSpiele = nullptr;
    QComboBox* m_comboSpiele = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    int m_countListShown = -1;
};
