#pragma once
// The modal special-schedule choice: three kinds as radio buttons, the
// schedules of the chosen kind in a drop-down list, OK and Cancel. What it
// decides is CBesSpielplanLogic; this class only shows it.

#include "entry/specialschedulechoice.h"

#include <QDialog>
#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;

class CBesSpielplan : public QDialog, public CBesSpielplanLogic {
    Q_OBJECT
public:
    explicit CBesSpielplan(CGleitorViewData& view, QWidget* parent = nullptr);
    ~CBesSpielplan() override;

    void InitDialog();
    // InitDialog, then the modal run: plat::IDOK after OK, plat::IDCANCEL
    // after Cancel or closing the window.
    int DoModal();
    void UpdateData();

    QRadioButton* KindButton(Kind kind) const { return m_radio[static_cast<size_t>(kind)]; }
    QComboBox* ScheduleList() const { return m_comboModus; }
    QPushButton* OkButton() const { return m_btnOK; }
    QPushButton* CancelButton() const { return m_btnCancel; }

private:
    void BuildControls();

    std::array<QRadioButton*, 3> m_radio{};
    QComboBox* m_comboModus = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
