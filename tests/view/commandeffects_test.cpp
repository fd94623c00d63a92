// Every command the view offers does something a user can see: it opens a
// window or a box, asks for a file, prints, starts a program, writes a file
// or changes the list or the menu's state. A handler that does nothing where
// its menu item is enabled fails here.
#include "view_fixture.h"

#include "app/menuresource.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using viewtest::ViewTest;

namespace {

void collectIds(const std::vector<MenuResourceItem>& items, std::set<int>& ids)
{
    for (const MenuResourceItem& item : items) {
        if (item.id)
            ids.insert(item.id);
        collectIds(item.items, ids);
    }
}

std::set<QWidget*> visibleWindows()
{
    std::set<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

} // namespace

class CommandEffects : public ViewTest {
protected:
    // What a user could tell apart before and after a command.
    std::string fingerprint(const std::set<int>& ids)
    {
        std::ostringstream out;
        const plat::ReportList& list = view->m_list;
        out << "cols " << list.GetColumnCount() << " rows " << list.GetItemCount() << "\n";
        for (int c = 0; c < list.GetColumnCount(); ++c)
            out << list.GetColumnCaption(c) << "|";
        out << "\n";
        for (int r = 0; r < list.GetItemCount(); ++r) {
            for (int c = 0; c < list.GetColumnCount(); ++c)
                out << list.GetItemText(r, c) << "|";
            out << "\n";
        }
        for (int id : ids) {
            CCmdUI ui(id);
            if (view->GetCommandMap().RunUpdate(ui))
                out << id << ":" << ui.IsEnabled() << ui.GetCheck() << " ";
        }
        out << "\ntitles " << frame.titles.size() << " banner " << frame.banner.GetText() << " header "
            << frame.header.GetText() << "\n";
        QDirIterator files(QString::fromStdString(path("")), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        std::set<std::string> listing;
        while (files.hasNext()) {
            const QFileInfo info(files.next());
            listing.insert(info.filePath().toStdString() + " " + std::to_string(info.size()) + " " +
                           std::to_string(info.lastModified().toMSecsSinceEpoch()));
        }
        for (const std::string& line : listing)
            out << line << "\n";
        return out.str();
    }

    // Runs the command as the menu does; what it showed or asked for is
    // recorded, every window it left open is closed again.
    struct Outcome {
        bool ran = false;
        bool visible = false; // a box, a window, a file, print or font dialog, a program
        bool changed = false; // the list, the menus' state or the program folder
    };
    Outcome run(int id, const std::set<int>& ids)
    {
        Outcome outcome;
        CCmdUI ui(id);
        if (view->GetCommandMap().RunUpdate(ui) && !ui.IsEnabled())
            return outcome;
        int dialogs = 0;
        view->SetModalRunner([&](CGleitorView::ViewDialog) {
            ++dialogs;
            return plat::IDCANCEL;
        });
        view->SetPopupMenuRunner([&](QMenu&, const QPoint&) -> QAction* {
            ++dialogs;
            return nullptr;
        });
        // A window run modally without the view's runner is closed as soon
        // as it shows.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++dialogs;
                modal->close();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        closer.start(10);
        const std::set<QWidget*> before = visibleWindows();
        const std::string was = fingerprint(ids);
        ui_().reset();
        outcome.ran = view->GetCommandMap().Run(id);
        closer.stop();
        const std::set<QWidget*> after = visibleWindows();
        for (QWidget* w : after)
            if (!before.count(w)) {
                ++dialogs;
                w->close();
            }
        const auto& s = ui_();
        outcome.visible = dialogs > 0 || !s.messages.empty() || !s.fileRequests.empty() || !s.processes.empty() ||
                          !s.printRequests.empty() || !s.fontRequests.empty();
        outcome.changed = fingerprint(ids) != was;
        return outcome;
    }
    testsupport::ScriptedUi& ui_() { return ui(); }
};

TEST_F(CommandEffects, EveryEnabledCommandDoesSomething)
{
    std::set<int> ids;
    collectIds(MainMenuResource(), ids);
    for (int id = cmd::RecentFile2; id <= cmd::RecentFile4; ++id)
        ids.insert(id);
    for (int id : {cmd::RowDisqualify, cmd::RowNotPresent, cmd::RowExcused, cmd::RowReadmit, cmd::RowDelete,
                   cmd::RowSmallPenalty, cmd::RowBigPenalty, cmd::RowLiftSmallPenalty, cmd::RowLiftBigPenalty,
                   cmd::FilePrintDirect})
        ids.insert(id);
    std::set<int> viewIds;
    for (int id : ids)
        if (view->GetCommandMap().HasHandler(id))
            viewIds.insert(id);

    auto rows = [this](int n) {
        std::vector<std::string> numbers;
        for (int i = 1; i <= n; ++i)
            numbers.push_back(std::to_string(i));
        addRows(numbers);
        for (int r = 0; r < n; ++r)
            view->m_list.SetItemText(r, 2, "Team " + std::to_string(r + 1));
        select(0);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"no event", [] {}},
        {"team, heat 1",
         [&] {
             view->SetupTeamGroupA();
             rows(4);
             view->m_currentHeat = 1;
         }},
        {"team, heat 3",
         [&] {
             view->SetupTeamGroupA();
             rows(4);
             view->m_currentHeat = 3;
         }},
        {"target, 1 heat",
         [&] {
             view->SetupTarget1Event();
             rows(3);
         }},
        {"target, 2 heats",
         [&] {
             view->SetupTarget2Event();
             rows(3);
         }},
        {"finals in pairs",
         [&] {
             view->SetupTeamGroupA();
             view->m_modeTeam = view->m_groupA = false;
             view->m_modeFinals = true;
             rows(4);
         }},
    };

    // Where doing nothing is right: the choice is made already, the rows
    // stand in order already, there is no row or no event, or the row menu
    // does not offer the command.
    const std::set<int> rowCommands = {cmd::RowDisqualify, cmd::RowNotPresent, cmd::RowExcused, cmd::RowReadmit,
                                       cmd::RowDelete, cmd::RowSmallPenalty, cmd::RowBigPenalty,
                                       cmd::RowLiftSmallPenalty, cmd::RowLiftBigPenalty};
    const std::set<int> penalties = {cmd::RowSmallPenalty, cmd::RowBigPenalty, cmd::RowLiftSmallPenalty,
                                     cmd::RowLiftBigPenalty};
    auto rightlyIdle = [&](int id, const std::string& state) {
        if (state == "no event")
            return rowCommands.count(id) > 0 || id == cmd::FileSave;
        // The row menu offers penalties to teams only.
        if (state.rfind("target", 0) == 0 && penalties.count(id))
            return true;
        if (id == cmd::ShowQuotient || id == cmd::ShowGameResults || id == cmd::RefereeStacked)
            return true;
        return id == cmd::Sort;
    };
    // Offered nowhere: their update handlers keep them disabled for good.
    const std::set<int> alwaysDisabled = {cmd::TeamGroupB,    cmd::DataSaveTeam,    cmd::DataSaveTarget1,
                                          cmd::DataSaveTarget2, cmd::DataLoadTeam,  cmd::DataLoadTarget1,
                                          cmd::DataLoadTarget2};

    std::map<int, std::vector<std::string>> idle; // command: the states where it did nothing
    std::set<int> offered;
    for (int id : viewIds) {
        for (const auto& [name, setup] : states) {
            view = std::make_unique<CGleitorView>();
            view->OnInitialUpdate();
            setup();
            // Recent files that are gone: opening one says so.
            frame.recent = {path("weg1.tur"), path("weg2.tur"), path("weg3.tur"), path("weg4.tur")};
            const Outcome outcome = run(id, viewIds);
            if (!outcome.ran)
                continue;
            offered.insert(id);
            if (!outcome.visible && !outcome.changed && !rightlyIdle(id, name))
                idle[id].push_back(name);
        }
    }
    for (const auto& [id, names] : idle) {
        std::string where;
        for (const std::string& n : names)
            where += " [" + n + "]";
        ADD_FAILURE() << "command " << id << " did nothing in:" << where;
    }
    for (int id : viewIds)
        EXPECT_NE(offered.count(id) > 0, alwaysDisabled.count(id) > 0) << "command " << id << (offered.count(id) ? " is offered" : " was never enabled here, so it went untried");
}
