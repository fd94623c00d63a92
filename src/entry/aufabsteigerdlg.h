#pragma once
// The modal promotion and relegation dialog: for each of the two groups the
// range of places, the symbol and the text. What it decides is
// CAufAbsteigerLogic; this class only shows it.

#include "entry/promotionsettings.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CAuf_Absteiger_Dlg : public QDialog, public CAufAbsteigerLogic {
    Q_OBJECT
public:
    explicit CAuf_Absteiger_Dlg(CGleitorViewData& view, QWidget* parent = nullptr);
    ~CAuf_Absteiger_Dlg() override;

    void InitDialog();
    // InitDialog, then the modal run: plat::IDOK after a completed OK,
    // plat::IDCANCEL after Cancel or closing the window.
    int DoModal();
    // Writes the working strings into the controls (their signals blocked).
    void UpdateData();

    QComboBox* PlaceBox(Setting place) const;
    QLineEdit* SymbolEdit(Setting symbol) const;
    QPlainTextEdit* TextEdit(Setting text) const;
    QPushButton* OkButton() const { return m_btnOK; }
    QPushButton* CancelButton() const { return m_btnCancel; }

private:
    // The controls of one group (promotion 0, relegation 1).
    struct GroupControls {
        QGroupBox* box = nullptr;
        QLabel* from = nullptr;
        QLabel* place = nullptr;
        QLabel* to = nullptr;
        QLabel* place2 = nullptr;
        QLabel* symbolLabel = nullptr;
        QLabel* textLabel = nullptr;
        QComboBox* fromPlace = nullptr;
        QComboBox* toPlace = nullptr;
        QLineEdit* symbol = nullptr;
        QPlainTextEdit* text = nullptr;
    };
    void BuildGroup(GroupControls& group, int first, const std::array<int, 11>& ids);
    void ApplyTexts();
    void OnOk();

    std::array<GroupControls, 2> m_groups;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
