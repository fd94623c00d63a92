// Routing of commands to the view, the frame and the application, and the
// enabling and checking of their items.
#include "platform/commands.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <string>

namespace {

// The handlers that note() makes hold this object's address, so those in a copy would still log
// into the first one. Keep it where it was declared.
struct Targets {
    CommandMap view;
    CommandMap frame;
    CommandMap app;
    CommandRouter router;
    std::string log;

    // The router is given the addresses of the three maps. They are declared before it and so
    // outlive it.
    Targets()
    {
        router.SetViewCommands(&view);
        router.SetFrameCommands(&frame);
        router.SetAppCommands(&app);
    }
    CommandHandler note(const std::string& who, int id)
    {
        // Name and number are captured by value because the handler runs after note() has
        // returned.
        return [this, who, id] { log += who + std::to_string(id) + " "; };
    }
};

} // namespace

TEST(CommandRouting, FirstOfViewFrameApplicationRuns)
{
    Targets t;
    t.view.On(1, t.note("view", 1));
    t.frame.On(1, t.note("frame", 1)).On(2, t.note("frame", 2));
    t.app.On(1, t.note("app", 1)).On(2, t.note("app", 2)).On(3, t.note("app", 3));
    // One handler serves the whole range and is passed the number executed, so 12 logs "range12 ".
    t.view.OnRange(10, 13, [&t](int id) { t.log += "range" + std::to_string(id) + " "; });

    EXPECT_TRUE(t.router.Execute(1));
    EXPECT_TRUE(t.router.Execute(2));
    EXPECT_TRUE(t.router.Execute(3));
    EXPECT_TRUE(t.router.Execute(12));
    EXPECT_FALSE(t.router.Execute(4)); // nobody handles it: nothing happens
    EXPECT_EQ(t.log, "view1 frame2 app3 range12 ");

    // Without a view the frame is asked first.
    t.router.SetViewCommands(nullptr);
    // The view's map still holds its handler for 1; only the router no longer reaches it.
    t.log.clear();
    t.router.Execute(1);
    EXPECT_EQ(t.log, "frame1 ");
}

TEST(CommandRouting, DisabledCommandDoesNotRunAndUnhandledStaysEnabled)
{
    Targets t;
    bool allowed = false;
    // The flag is captured by reference, so changing it below takes effect without registering the
    // handler again.
    t.view.On(5, t.note("view", 5), [&allowed](CCmdUI& ui) { ui.Enable(allowed); });
    // An update handler elsewhere for a command the view handles.
    t.app.On(6, t.note("app", 6));
    t.frame.OnUpdate(6, [](CCmdUI& ui) { ui.Enable(false); });

    EXPECT_FALSE(t.router.IsEnabled(5));
    EXPECT_FALSE(t.router.Execute(5));
    allowed = true;
    EXPECT_TRUE(t.router.Execute(5));
    EXPECT_FALSE(t.router.Execute(6));
    EXPECT_EQ(t.log, "view5 ");

    // No automatic disabling: a command without any handler is enabled.
    EXPECT_TRUE(t.router.IsEnabled(4711));
}

TEST(CommandRouting, FirstUpdateHandlerInRoutingOrderDecides)
{
    Targets t;
    // For 7 a permission comes before a refusal, for 8 a refusal before a permission. Neither "the
    // last handler decides" nor "one refusal is enough" would pass both.
    t.view.OnUpdate(7, [](CCmdUI& ui) { ui.Enable(true); });
    t.frame.OnUpdate(7, [](CCmdUI& ui) { ui.Enable(false); });
    t.frame.OnUpdate(8, [](CCmdUI& ui) { ui.Enable(false); });
    t.app.OnUpdate(8, [](CCmdUI& ui) { ui.Enable(true); });
    EXPECT_TRUE(t.router.IsEnabled(7));
    EXPECT_FALSE(t.router.IsEnabled(8));
}

TEST(CommandRouting, MenuUpdateEnablesAndChecksItemsButLeavesSubmenus)
{
    Targets t;
    bool on = false;
    t.view.OnUpdate(1, [&on](CCmdUI& ui) { ui.Enable(on); });
    t.view.OnUpdate(2, [&on](CCmdUI& ui) { ui.SetCheck(on ? 1 : 0); });
    t.view.OnUpdate(10, [](CCmdUI& ui) { ui.Enable(false); });

    QMenu menu;
    auto add = [](QWidget* m, int id) {
        // The menu is the action's parent and deletes it.
        auto* a = new QAction(QStringLiteral("x"), m);
        CommandRouter::SetCommandOf(a, id);
        m->addAction(a);
        return a;
    };
    QAction* item1 = add(&menu, 1);
    QAction* item2 = add(&menu, 2);
    QAction* untouched = add(&menu, 3);
    // A new action is enabled, so only one disabled by hand can show that the update leaves it
    // alone.
    untouched->setEnabled(false); // as the menu was built: no handler changes it
    QMenu* sub = menu.addMenu(QStringLiteral("sub"));
    QAction* inSub = add(sub, 10);

    t.router.UpdateMenu(&menu);
    EXPECT_FALSE(item1->isEnabled());
    // SetCheck(0) makes the item checkable as well, which a new QAction is not.
    EXPECT_TRUE(item2->isCheckable());
    EXPECT_FALSE(item2->isChecked());
    EXPECT_FALSE(untouched->isEnabled());
    EXPECT_TRUE(sub->menuAction()->isEnabled()); // only its own opening updates its items
    EXPECT_TRUE(inSub->isEnabled());

    on = true;
    t.router.UpdateMenu(&menu);
    EXPECT_TRUE(item1->isEnabled());
    EXPECT_TRUE(item2->isChecked());
    t.router.UpdateMenu(sub);
    EXPECT_FALSE(inSub->isEnabled());
}

TEST(CommandPrompts, PromptAndTooltipSplitAtTheLineBreak)
{
    EXPECT_EQ(cmd::promptLine(cmd::FileNew), "Neues Dokument.");
    EXPECT_EQ(cmd::tooltipText(cmd::FileNew), "Neu");
    EXPECT_EQ(cmd::promptLine(cmd::PrintPaymentConfirmation), "Zahlungsbestätigung drucken.");
    // A command without a tooltip part gives an empty string, not its prompt again.
    EXPECT_EQ(cmd::tooltipText(cmd::PrintPaymentConfirmation), "");
    EXPECT_EQ(cmd::promptLine(cmd::Layout), "");
}
