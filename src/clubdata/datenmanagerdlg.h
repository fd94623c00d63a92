#pragma once
// The window of the club-data manager: the navigation tree, the report list
// over the logic's table, the picture of the current row and the buttons.
// Everything it does is done by CDatenManagerLogic; the window only shows
// that state and hands its events on.

#include "clubdata/datenmanagerlogic.h"

#include <QDialog>
#include <map>

class CPictureCtrl;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class HtmlTooltip;
class ReportListView;
}

class CDatenManagerDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDatenManagerDlg(QWidget* parent = nullptr);
    ~CDatenManagerDlg() override;

    CDatenManagerLogic& Logic() { return m_logic; }

    // Sets the window up (language, texts, tree, columns) and runs it modally.
    int DoModal();
    // The set-up alone, for tests that look at the window without running it.
    bool OnInitDialog();

    QTreeWidget* TreeWidget() const { return m_tree; }
    plat::ReportListView* ListView() const { return m_listView; }
    QPushButton* Button(int id) const;
    CPictureCtrl* Picture() const { return m_picture; }
    plat::HtmlTooltip* Tooltip() const { return m_tooltip; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetTexts();
    void FillTree();
    void Refresh();
    // Runs a command of the logic and ends the window when the command ended the dialog.
    template <typename F> void Run(F&& command);
    void InstallDefaultHooks();
    template <typename D> void RunDialog();
    // The list font and text colour of the logic's settings on the list.
    void ApplyListFont();

    CDatenManagerLogic m_logic;
    QTreeWidget* m_tree = nullptr;
    plat::ReportListView* m_listView = nullptr;
    CPictureCtrl* m_picture = nullptr;
    QLabel* m_info = nullptr;
    plat::HtmlTooltip* m_tooltip = nullptr;
    std::map<int, QPushButton*> m_buttons;
    bool m_finishing = false;
};
