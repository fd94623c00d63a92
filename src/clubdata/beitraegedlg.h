#pragma once
// The fee dialog: one row per member, one column per year of the fee range;
// an amount and a year entered for all marked members at once. What it does
// is CMitgliedsBeitraegeLogic's; this window shows the grid and the boxes.

#include "clubdata/beitraegelogic.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace plat {
class HtmlTooltip;
class ReportListView;
}

class CMitgliedsBeitraege : public QDialog {
    Q_OBJECT
public:
    explicit CMitgliedsBeitraege(CDatenManagerLogic& owner, QWidget* parent = nullptr,
                                 clubdata::Clock clock = clubdata::SystemClock());
    ~CMitgliedsBeitraege() override;

    CMitgliedsBeitraegeLogic& Logic() { return m_logic; }
    void OnInitDialog();
    void OnApply();
    void OnSaveButton();
    void OnCloseButton();

    plat::ReportListView* m_gridView = nullptr;
    QComboBox* m_amountCombo = nullptr;
    QComboBox* m_yearCombo = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_printButton = nullptr;
    plat::HtmlTooltip* m_tooltip = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeBoxTexts();
    void Refresh();

    CDatenManagerLogic& m_owner;
    CMitgliedsBeitraegeLogic m_logic;
    QLabel* m_amountLabel = nullptr;
    QLabel* m_yearLabel = nullptr;
    bool m_closing = false;
};
