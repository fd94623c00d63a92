#pragma once
// The main view: the window that shows the event's list. Its fields are the
// plain CGleitorViewData it inherits; its commands are entries of its command
// table, which the main frame asks before itself and the application.
//
// Commands are added to the table in RegisterCommands():
//     m_commands.On(cmd::TeamGroupA, [this] { SetupTeamGroupA(); });
//     m_commands.On(cmd::InputTeams, [this] { OnInputTeams(); },
//                   [this](CCmdUI& ui) { OnUpdateInputTeams(ui); });

#include "app/commands.h"
#include "view/viewdata.h"

#include <QWidget>
#include <string>

namespace plat {
class ReportListView;
}

class CGleitorView : public QWidget, public CGleitorViewData {
    Q_OBJECT
public:
    explicit CGleitorView(QWidget* parent = nullptr);
    ~CGleitorView() override;

    // The folder of the running program (no trailing separator).
    static std::string GetProgramFolder();

    // Runs once, when the main frame first shows the view.
    virtual void OnInitialUpdate();

    CommandMap& GetCommandMap() { return m_commands; }
    plat::ReportListView* GetListView() const { return m_listView; }

    // The list's captions and the banner bars in the language just chosen,
    // one operation per kind of list layout; the main frame's language switch
    // calls the ones that fit the mode.
    void RelabelTeamColumns();
    void RelabelSpecialScheduleColumns();
    void RelabelFinalsColumns();
    void RelabelTarget1Columns();
    void RelabelTarget2Columns();
    void RelabelLoadedTarget1Columns();
    void RelabelLoadedTarget2Columns();

    // The print preview's toolbar buttons, forwarded by the main frame.
    void ReleaseViewResources();
    void SnapshotPreview();

protected:
    virtual void RegisterCommands();

    CommandMap m_commands;

private:
    plat::ReportListView* m_listView = nullptr;
};
