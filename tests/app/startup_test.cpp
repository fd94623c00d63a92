// The program started as main() starts it, with the language chooser answered
// by the test: title, translated menu, language switch, banner rotation and
// accelerators.
#include "app/aboutdlg.h"
#include "app/gleitorapp.h"
#include "app/mainframe.h"
#include "app/menuresource.h"
#include "app/sprachendlg.h"
#include "controls/gradientbar.h"
#include "controls/picturectrl.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/teamentrylogic.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfolders.h"
#include "pdf/pdfreader.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "platform/settingsstore.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "view/gleitorview.h"
#include "view/mainframeaccess.h"

#include "support/fixtures.h"
#include "support/refusedplace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct MenuItem {
    QAction* action;
    std::string resourceText; // "" for the language items
    std::string text;
};

void collect(QWidget* container, std::vector<MenuItem>& out)
{
    for (QAction* a : container->actions()) {
        if (a->isSeparator())
            continue;
        out.push_back({a, plat::fromQString(a->property("resourceText").toString()), plat::fromQString(a->text())});
        if (a->menu())
            collect(a->menu(), out);
    }
}

class Startup : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
    }

    // Starts the program; the chooser picks `language` as a user would.
    std::unique_ptr<CGleitorApp> start(const std::string& language)
    {
        return startWith([language](CSprachenDlg& dlg) {
            const auto rows = dlg.Rows();
            const auto it = std::find(rows.begin(), rows.end(), language);
            if (it == rows.end())
                return int(QDialog::Rejected);
            dlg.ClickRow(static_cast<int>(it - rows.begin()));
            dlg.OnOK();
            return dlg.result();
        });
    }

    std::unique_ptr<CGleitorApp> startWith(CGleitorApp::ChooserRunner runner)
    {
        auto app = std::make_unique<CGleitorApp>();
        app->SetChooserRunner(std::move(runner));
        started = app->InitInstance();
        return app;
    }

    std::vector<MenuItem> menuItems(CMainFrame& frame)
    {
        std::vector<MenuItem> items;
        collect(frame.GetMenu(), items);
        return items;
    }

    std::optional<MenuItem> find(CMainFrame& frame, const std::string& key, int id = 0)
    {
        for (const MenuItem& i : menuItems(frame))
            if (i.resourceText == key && (id == 0 || CommandRouter::CommandOf(i.action) == id))
                return i;
        return std::nullopt;
    }

    // Every item of the menu read from the resource carries the text of its
    // key in the given language file, or the empty text.
    void expectMenuTranslatedFrom(CMainFrame& frame, const std::string& languageFile)
    {
        CIniTextFile file(4);
        ASSERT_TRUE(file.Load(languageFile, false, false, false, false));
        int checked = 0;
        for (const MenuItem& item : menuItems(frame)) {
            if (item.resourceText.empty())
                continue;
            EXPECT_EQ(item.text, lang::menuText(file.GetValue(lang::kMenuSection, item.resourceText, "")))
                << item.resourceText;
            ++checked;
        }
        EXPECT_GT(checked, 90);
    }

    bool started = false;
};

} // namespace

TEST_F(Startup, TitleMenuAndBannerComeFromTheChosenLanguage)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    // A program folder the user can write keeps the choice.
    EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=deutsch\r\n");
    EXPECT_FALSE(exists(".settings/languageSys.dat"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Velmora - Eisstock-Turnierverwaltung"));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(MainFrameAccess(), &frame);

    expectMenuTranslatedFrom(frame, "Sprachen\\deutsch.dll");
    auto newItem = find(frame, "Neu");
    ASSERT_TRUE(newItem);
    EXPECT_EQ(newItem->text, "&Neu\tStrg+N");
    EXPECT_EQ(newItem->action->statusTip(), QStringLiteral("Neues Dokument."));

    // The language menu lists every language file, CountrySys included, and
    // the active one is checked.
    QMenu* languages = frame.GetLanguageMenu();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->title(), QStringLiteral("&Sprache"));
    ASSERT_EQ(languages->actions().size(), 2);
    EXPECT_EQ(languages->actions()[0]->text(), QStringLiteral("deutsch"));
    EXPECT_TRUE(languages->actions()[0]->isChecked());
    EXPECT_EQ(CommandRouter::CommandOf(languages->actions()[1]), cmd::LanguageFirst + 1);
    EXPECT_FALSE(languages->actions()[1]->isChecked());

    // The banner bar shows the rotating text, the header bar its default text.
    EXPECT_EQ(frame.GetBannerBar()->GetText(), "Willkommen bei Velmora - Eisstock-Turniere leicht gemacht");
    EXPECT_EQ(frame.GetBannerBar()->GetTextFormat(), 1);
    EXPECT_EQ(frame.GetHeaderBar()->GetText(),
              "Bitte w\xE4hlen Sie im Men\xFC Veranstaltung die Art des Bewerbs.");

    // The view starts without an event mode and knows the language.
    CGleitorView* view = app->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->m_noModeYet);
    EXPECT_EQ(view->m_languageName, "deutsch");
    EXPECT_FALSE(frame.StartDirectory().empty());
    EXPECT_TRUE(ui().messages.empty());
}

// Installed by the administrator: the user cannot write the program folder.
// The language chosen holds for the run all the same, and it is kept in the
// user's settings folder, which the next start reads first; where that
// cannot be written either, the run still speaks the language chosen.
TEST_F(Startup, AProgramFolderTheUserCannotWriteStillGivesTheChosenLanguage)
{
    const std::string userCopy = ".settings/languageSys.dat";
    // The administrator's own choice, which the user cannot change.
    writeFile("languageSys.dat", "[choosen]\r\nlanguage=englisch\r\n");
    plat::createFolders(path(".settings"));
    testsupport::RefusedPlace programFolder(folder());

    CIniTextFile german(4);
    ASSERT_TRUE(lang::loadLanguageFile(german, "deutsch"));
    const std::string notStored = german.GetValue("Sprachauswahl", "Speichern_fehlgeschlagen", "");
    ASSERT_FALSE(notStored.empty());

    for (const bool userFolderWritable : {false, true}) {
        SCOPED_TRACE(userFolderWritable ? "the user's settings folder writable" : "nothing writable");
        std::optional<testsupport::RefusedPlace> userFolder;
        if (!userFolderWritable)
            userFolder.emplace(path(".settings"));
        ui().reset();
        lang::setChosenLanguage({});

        auto app = start("deutsch");
        ASSERT_TRUE(started);
        CMainFrame& frame = *app->GetMainFrame();
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Velmora - Eisstock-Turnierverwaltung"));
        expectMenuTranslatedFrom(frame, "Sprachen\\deutsch.dll");
        EXPECT_EQ(frame.GetBannerBar()->GetText(), "Willkommen bei Velmora - Eisstock-Turniere leicht gemacht");
        EXPECT_EQ(frame.GetHeaderBar()->GetText(),
                  "Bitte w\xE4hlen Sie im Men\xFC Veranstaltung die Art des Bewerbs.");
        EXPECT_TRUE(frame.GetLanguageMenu()->actions()[0]->isChecked());
        EXPECT_EQ(app->GetView()->m_languageName, "deutsch");
        QStringList buttons;
        testsupport::inspectRealDialog(
            [&] { plat::messageBox("?", "Frage", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, &frame); },
            [&](QWidget* box) { buttons = testsupport::buttonTexts(box); });
        EXPECT_EQ(buttons, (QStringList{"Ja", "Nein", "Abbrechen"}));
        ASSERT_TRUE(frame.Execute(cmd::TeamGroupA));
        EXPECT_EQ(app->GetView()->m_list.GetColumnCaption(2), "Verein");
        EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=englisch\r\n");

        if (userFolderWritable) {
            // Kept for the next start without a word.
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_EQ(readFile(userCopy), "[choosen]\r\nlanguage=deutsch\r\n");
        } else {
            // Told, in the language chosen, that the choice was not kept.
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text.rfind(notStored + "\n", 0), 0u) << ui().messages[0].text;
        }
        app.reset();

        // The next start, before any choice: the user's copy comes first;
        // without one, the former choice holds, as the message says.
        lang::setChosenLanguage({});
        EXPECT_EQ(lang::readLanguageName(), userFolderWritable ? "deutsch" : "englisch");
        auto next = startWith([](CSprachenDlg& dlg) {
            dlg.accept();
            return dlg.result();
        });
        ASSERT_TRUE(started);
        EXPECT_EQ(next->GetMainFrame()->windowTitle(), userFolderWritable
                                                           ? QStringLiteral("Velmora - Eisstock-Turnierverwaltung")
                                                           : QStringLiteral("Velmora - Ice Stock Tournament Manager"));
    }
}

// A new event's first Save offers its name in the user's own folder where the
// user cannot write the program folder, and saves it there; the heat folders
// of an event without a file lie there too.
TEST_F(Startup, ANewEventIsSavedUnderTheOfferedNameInTheUsersOwnFolder)
{
    const testsupport::ProgramFolderRefused programFolder(folder());
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    CGleitorView& view = *app->GetView();
    ASSERT_TRUE(frame.Execute(cmd::TeamGroupA));
    EXPECT_EQ(eventfile::eventFolderOf(view.m_eventFilePath), path(".settings"));
    CIniTextFile texts(4);
    ASSERT_TRUE(lang::loadLanguageFile(texts, "deutsch"));
    ui().reset();
    ui().answers = {plat::IDOK};
    ASSERT_TRUE(eventfile::OnFileSave(view)) << (ui().messages.empty() ? "" : ui().messages.back().text);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages[0].text, texts.GetValue("Meldung_Fehler_Veranstaltung", "msgFehler1", "") + " "
                                         + path(".settings/mannschaft") + ".dat "
                                         + texts.GetValue("Meldung_Fehler_Veranstaltung", "msgFehler2", ""));
    EXPECT_TRUE(exists(".settings/mannschaft.dat"));
    EXPECT_FALSE(exists("mannschaft.dat"));
}

TEST_F(Startup, CancelInTheChooserEndsBeforeAnyWindow)
{
    auto app = startWith([](CSprachenDlg& dlg) {
        dlg.reject();
        return dlg.result();
    });
    EXPECT_FALSE(started);
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    EXPECT_EQ(MainFrameAccess(), nullptr);
    EXPECT_FALSE(exists("languageSys.dat"));
}

TEST_F(Startup, SwitchingLanguageTranslatesMenuAndTitleAgain)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();

    ASSERT_TRUE(frame.Execute(cmd::LanguageFirst + 1));
    EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=englisch\r\n");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Velmora - Ice Stock Tournament Manager"));
    expectMenuTranslatedFrom(frame, "Sprachen\\englisch.dll");
    EXPECT_EQ(app->GetView()->m_languageName, "englisch");
    QMenu* languages = frame.GetLanguageMenu();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->title(), QStringLiteral("L&anguage"));
    EXPECT_FALSE(languages->actions()[0]->isChecked());
    EXPECT_TRUE(languages->actions()[1]->isChecked());
    // No event mode yet: the banner texts are reloaded in the new language.
    EXPECT_EQ(frame.BannerTexts(), std::vector<std::string>{"Welcome to Velmora - ice stock tournaments made easy"});

    // Choosing the active language again rebuilds nothing.
    QMenuBar* menu = frame.GetMenu();
    frame.Execute(cmd::LanguageFirst + 1);
    EXPECT_EQ(frame.GetMenu(), menu);
    EXPECT_TRUE(frame.GetLanguageMenu()->actions()[1]->isChecked());
}

// After New the event has no kind yet: the header bar asks for it, in the
// language chosen afterwards too, and the former event's banner is gone.
TEST_F(Startup, AfterNewTheHeaderBarAsksForTheKindInTheLanguageShown)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    ASSERT_TRUE(frame.Execute(cmd::TeamGroupA));
    frame.GetHeaderBar()->SetText("Durchgang  4");
    ASSERT_TRUE(frame.Execute(cmd::FileNew));
    EXPECT_EQ(frame.GetBannerBar()->GetText(), "");
    EXPECT_EQ(frame.GetHeaderBar()->GetText(), "Bitte w\xE4hlen Sie im Men\xFC Veranstaltung die Art des Bewerbs.");

    ASSERT_TRUE(frame.Execute(cmd::LanguageFirst + 1));
    EXPECT_EQ(frame.GetBannerBar()->GetText(), "");
    CIniTextFile english(4);
    lang::loadLanguageFile(english, "englisch");
    EXPECT_EQ(frame.GetHeaderBar()->GetText(), english.GetValue("HeaderText", "HeaderDefaultVoll", ""));
    EXPECT_NE(frame.GetHeaderBar()->GetText(), "");
}

TEST_F(Startup, QtsOwnButtonsSpeakTheChosenLanguage)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();

    // The buttons of a question and of the save dialog, as the user sees them.
    const auto questionButtons = [&] {
        QStringList texts;
        testsupport::inspectRealDialog(
            [&] { plat::messageBox("?", "Frage", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, &frame); },
            [&](QWidget* box) { texts = testsupport::buttonTexts(box); });
        return texts;
    };
    const auto saveDialogButtons = [&] {
        QStringList texts;
        plat::FileDialogRequest request;
        request.save = true;
        request.initialPath = folder();
        request.filter = "Veranstaltung (*.dat)|*.dat||";
        testsupport::inspectRealDialog([&] { plat::fileDialog(request, &frame); },
                                       [&](QWidget* dialog) { texts = testsupport::buttonTexts(dialog); });
        texts.sort();
        return texts;
    };

    EXPECT_EQ(questionButtons(), (QStringList{"Ja", "Nein", "Abbrechen"}));
    EXPECT_EQ(saveDialogButtons(), (QStringList{"Abbrechen", "Speichern"}));

    // Switched to English while the program runs.
    ASSERT_TRUE(frame.Execute(cmd::LanguageFirst + 1));
    EXPECT_EQ(questionButtons(), (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(saveDialogButtons(), (QStringList{"Cancel", "Save"}));

    // And back.
    ASSERT_TRUE(frame.Execute(cmd::LanguageFirst));
    EXPECT_EQ(questionButtons(), (QStringList{"Ja", "Nein", "Abbrechen"}));
}

TEST_F(Startup, ChosenMenuItemRunsItsCommandAfterTheMenuCloses)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    QAction* english = frame.GetLanguageMenu()->actions()[1];
    english->trigger();
    EXPECT_EQ(frame.LanguageName(), "deutsch"); // not yet: the menu is still open
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.LanguageName(), "englisch");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Velmora - Ice Stock Tournament Manager"));
}

TEST_F(Startup, MissingMenuKeyLeavesItemEmptyButWorking)
{
    std::string german = readFile("Sprachen/deutsch.dll");
    const size_t pos = german.find("Beenden=");
    ASSERT_NE(pos, std::string::npos);
    german.erase(pos, german.find("\r\n", pos) + 2 - pos);
    writeFile("Sprachen/deutsch.dll", german);

    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    auto exitItem = find(frame, "Beenden");
    ASSERT_TRUE(exitItem);
    EXPECT_EQ(exitItem->text, "");
    EXPECT_TRUE(exitItem->action->isEnabled());
    exitItem->action->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(Startup, MissingLanguageFileLeavesEverythingEmptyWithoutMessage)
{
    // The chosen file disappears between the chooser and the main window.
    auto app = startWith([this](CSprachenDlg& dlg) {
        chooseLanguage("verschwunden");
        dlg.accept();
        return dlg.result();
    });
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    EXPECT_EQ(frame.windowTitle(), QString());
    for (const MenuItem& item : menuItems(frame))
        EXPECT_EQ(item.text, "") << item.resourceText;
    // The language menu is not found: it keeps its placeholder.
    ASSERT_EQ(frame.GetLanguageMenu()->actions().size(), 1);
    EXPECT_EQ(frame.GetBannerBar()->GetText(), "");
    EXPECT_EQ(frame.GetHeaderBar()->GetText(), "");
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(Startup, LanguageFileWithoutSectionsIsGreyedInTheMenu)
{
    writeFile("Sprachen/aaa_leer.dll", "");
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    QMenu* languages = app->GetMainFrame()->GetLanguageMenu();
    ASSERT_EQ(languages->actions().size(), 3);
    EXPECT_EQ(languages->actions()[0]->text(), QStringLiteral("aaa_leer"));
    EXPECT_FALSE(languages->actions()[0]->isEnabled());
    EXPECT_TRUE(languages->actions()[1]->isEnabled());
    // The active language is the second item now, and checked.
    EXPECT_TRUE(languages->actions()[1]->isChecked());
}

TEST_F(Startup, BannerTickShowsRotationTextUntilTheViewTakesTheBannerOver)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    const std::string rotation = "Willkommen bei Velmora - Eisstock-Turniere leicht gemacht";
    EXPECT_TRUE(frame.BannerTimer().isActive());
    EXPECT_EQ(frame.BannerTimer().interval(), 5000);

    // Something writes the banner bar without stopping the timer: the next
    // tick puts the rotating text back, centred.
    CGradientBar* banner = frame.GetBannerBar();
    banner->SetText("Durchgang 3");
    banner->SetTextFormat(0);
    frame.OnTimer();
    EXPECT_EQ(banner->GetText(), rotation);
    EXPECT_EQ(banner->GetTextFormat(), 1);
    frame.OnTimer();
    EXPECT_EQ(banner->GetText(), rotation);

    // A mode command or a load takes the banner over: it stops the timer for
    // good, and the banner keeps what the view wrote.
    IMainFrameAccess* access = MainFrameAccess();
    access->KillBannerTimer();
    access->GetBannerBar()->SetText("Mannschaftsbewerb");
    EXPECT_FALSE(frame.BannerTimer().isActive());
    EXPECT_EQ(banner->GetText(), "Mannschaftsbewerb");
}

TEST_F(Startup, LanguageChangeWithAModeStopsTheRotation)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    app->GetView()->m_noModeYet = false;
    app->GetView()->m_modeTarget1 = true;
    ASSERT_TRUE(frame.BannerTimer().isActive());
    frame.Execute(cmd::LanguageFirst + 1);
    EXPECT_FALSE(frame.BannerTimer().isActive());
}

TEST_F(Startup, ModeCommandAndLanguageSwitchReachTheViewsColumnsAndBars)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    CGleitorView* view = app->GetView();
    ASSERT_TRUE(frame.Execute(cmd::TeamGroupA));
    EXPECT_FALSE(frame.BannerTimer().isActive());
    EXPECT_EQ(view->m_list.GetColumnCaption(2), "Verein");
    EXPECT_EQ(frame.GetBannerBar()->GetText(), "Mannschaftsbewerb");
    EXPECT_EQ(frame.GetHeaderBar()->GetText(), "Mannschaftsbewerb, Gruppe A");

    frame.Execute(cmd::LanguageFirst + 1);
    EXPECT_EQ(view->m_list.GetColumnCaption(2), "Club");
    EXPECT_EQ(frame.GetBannerBar()->GetText(), "Team competition");
    EXPECT_EQ(frame.GetHeaderBar()->GetText(), "Team competition, group A");
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Velmora - Ice Stock Tournament Manager"));
}

TEST_F(Startup, AcceleratorOfADisabledCommandDoesNothing)
{
    // A menu whose mnemonic is the lane cards' key.
    std::string german = readFile("Sprachen/deutsch.dll");
    const std::string edit = "Bearbeiten=B&earbeiten";
    ASSERT_NE(german.find(edit), std::string::npos);
    german.replace(german.find(edit), edit.size(), "Bearbeiten=&Bearbeiten");
    writeFile("Sprachen/deutsch.dll", german);

    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    CGleitorView* view = app->GetView();
    int laneCardDialogs = 0;
    view->SetModalRunner([&laneCardDialogs](CGleitorView::ViewDialog kind) {
        laneCardDialogs += kind == CGleitorView::ViewDialog::LaneCards;
        return 0;
    });
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    QTest::keyClick(&frame, Qt::Key_F2);
    EXPECT_TRUE(view->m_groupA);
    QTest::keyClick(&frame, Qt::Key_F3);
    EXPECT_FALSE(view->m_groupB);
    EXPECT_TRUE(view->m_groupA);
    // The lane cards need a team: disabled, the key does nothing.
    QTest::keyClick(view->GetListView(), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(laneCardDialogs, 0);
    // With one the accelerator comes before the menu's mnemonic.
    view->m_list.InsertItem(0, "1");
    QTest::keyClick(view->GetListView(), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(laneCardDialogs, 1);

    // The menu item of the disabled command is greyed when its menu opens.
    auto groupB = find(frame, "2_Mannschaft");
    ASSERT_TRUE(groupB);
    QMenu* parent = nullptr;
    for (QObject* o : groupB->action->associatedObjects())
        if ((parent = qobject_cast<QMenu*>(o)))
            break;
    ASSERT_NE(parent, nullptr);
    frame.Router().UpdateMenu(parent);
    EXPECT_FALSE(groupB->action->isEnabled());
    EXPECT_TRUE(find(frame, "1_Mannschaft")->action->isEnabled());
}

TEST_F(Startup, EditCommandsAreGreyedEverywhereAndToolbarSendsCommands)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    CGleitorView* view = app->GetView();
    int copies = 0;
    view->GetCommandMap().On(cmd::EditCopy, [&copies] { ++copies; });

    std::map<int, QAction*> buttons;
    for (QAction* a : frame.GetToolBar()->actions())
        if (int id = CommandRouter::CommandOf(a))
            buttons[id] = a;
    ASSERT_EQ(buttons.size(), 9u);
    EXPECT_FALSE(buttons[cmd::EditCut]->isEnabled());
    EXPECT_FALSE(buttons[cmd::EditCopy]->isEnabled());
    EXPECT_EQ(buttons[cmd::FileNew]->toolTip(), QStringLiteral("Neu"));
    // New ends in the competition data dialog.
    buttons[cmd::FileNew]->trigger();
    EXPECT_NE(view->m_pContestDataDlg, nullptr);

    QTest::keyClick(&frame, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 0);
}

// An item a user can choose runs a handler: none is left enabled with nothing
// behind it, in any of the event's modes.
TEST_F(Startup, EveryItemOfferedHasAHandler)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    CGleitorView* view = app->GetView();
    QList<QAction*> actions = frame.GetToolBar()->actions();
    for (const MenuItem& item : menuItems(frame))
        if (!item.action->menu())
            actions.push_back(item.action);
    for (const int mode : {0, int(cmd::TeamGroupA), int(cmd::Target1Heat), int(cmd::Target2Heats)}) {
        if (mode)
            frame.Router().Execute(mode);
        view->m_list.InsertItem(0, "");
        for (QAction* action : actions) {
            const int id = CommandRouter::CommandOf(action);
            if (id == 0 || !frame.Router().IsEnabled(id))
                continue;
            EXPECT_TRUE(frame.Router().HasHandler(id)) << "command " << id << " in mode " << mode;
        }
        for (const auto& [key, id] : CMainFrame::Accelerators()) {
            if (frame.Router().IsEnabled(id)) {
                EXPECT_TRUE(frame.Router().HasHandler(id)) << "key of command " << id << " in mode " << mode;
            }
        }
    }
}

TEST_F(Startup, RecentFilesFillTheFileMenuMostRecentFirst)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    auto placeholder = find(frame, "Letzte_Datei");
    ASSERT_TRUE(placeholder);
    QMenu* fileMenu = frame.GetMenu()->actions()[0]->menu();
    frame.Router().UpdateMenu(fileMenu);
    placeholder = find(frame, "", cmd::RecentFile1);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->text, "Zuletzt ge\xF6""ffnete Datei");
    EXPECT_FALSE(placeholder->action->isEnabled());

    for (const char* p : {"/turniere/a.dat", "/turniere/b.dat", "/turniere/c.dat", "/turniere/d.dat", "/turniere/b.dat"})
        MainFrameAccess()->AddToRecentFileList(p);
    EXPECT_EQ(app->m_recentFilePaths[0], ""); // copied when the File menu opens
    frame.Router().UpdateMenu(fileMenu);
    EXPECT_EQ(app->m_recentFilePaths,
              (std::array<std::string, 4>{"/turniere/b.dat", "/turniere/d.dat", "/turniere/c.dat", "/turniere/a.dat"}));

    QStringList entries;
    for (QAction* a : fileMenu->actions()) {
        const int id = CommandRouter::CommandOf(a);
        if (id >= cmd::RecentFile1 && id <= cmd::RecentFile4)
            entries << a->text();
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("&1 /turniere/b.dat"), QStringLiteral("&2 /turniere/d.dat"),
                                    QStringLiteral("&3 /turniere/c.dat"), QStringLiteral("&4 /turniere/a.dat")}));

    // The list survives to the next start.
    app.reset();
    auto again = start("deutsch");
    EXPECT_EQ(again->m_recentFilePaths[0], "/turniere/b.dat");
    EXPECT_EQ(again->m_recentFilePaths[3], "/turniere/a.dat");
}

TEST_F(Startup, AnEventOpenedDoesNotWaitForTheRecentFileListToReachTheDisk)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    const std::string key = std::string(CGleitorApp::kProfileKey) + "\\Recent File List";
    auto stored = [&key] {
        return plat::SettingsStore::readStrings(plat::RegRoot::CurrentUser, key, {"File1", "File2"});
    };
    // The store's writes are held up, as by a slow disk.
    std::promise<void> disk;
    std::shared_future<void> ready = disk.get_future().share();
    app->LaterWrites().Post([ready] { ready.wait(); });
    MainFrameAccess()->AddToRecentFileList("/turniere/a.dat");
    MainFrameAccess()->AddToRecentFileList("/turniere/b.dat");
    EXPECT_EQ(stored()[0], std::nullopt);
    disk.set_value();
    app->LaterWrites().Wait();
    EXPECT_EQ(stored(), (std::vector<std::optional<std::string>>{"/turniere/b.dat", "/turniere/a.dat"}));
}

TEST_F(Startup, ShippedLanguageFilesHaveEveryMenuText)
{
    const std::vector<std::string> keys = MainMenuKeys();
    EXPECT_EQ(keys.size(), 87u);
    for (const char* file : {"Sprachen\\deutsch.dll", "Sprachen\\englisch.dll"}) {
        CIniTextFile f(4);
        ASSERT_TRUE(f.Load(file, false, false, false, false));
        for (const std::string& key : keys)
            EXPECT_NE(f.GetValue(lang::kMenuSection, key, ""), "") << file << " " << key;
        for (const char* key : {"Text7", "HeaderDefaultVoll"})
            EXPECT_NE(f.GetValue("HeaderText", key, ""), "") << file << " " << key;
    }
}

TEST_F(Startup, TheAboutBoxShowsItsPicture)
{
    CAboutDlg about;
    about.show();
    CPictureCtrl* picture = about.Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("Info über Velmora"));
    ASSERT_EQ(picture->GetBitmap().size(), QSize(120, 90));
    EXPECT_EQ(picture->GetMode(), CPictureCtrl::ModeFitInside);

    // What is on screen is the picture, pixel for pixel.
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bitmap = picture->GetBitmap().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), bitmap.size());
    for (const QPoint p : {QPoint(60, 5), QPoint(48, 70), QPoint(100, 80), QPoint(2, 45)})
        EXPECT_EQ(shown.pixel(p), bitmap.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(Startup, QuittingAsksBeforeTheChangesAreLost)
{
    auto app = start("deutsch");
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->GetMainFrame();
    CGleitorView& view = *app->GetView();
    CIniTextFile texts(4);
    ASSERT_TRUE(texts.Load("Sprachen\\deutsch.dll", false, false, false, false));
    const std::string question = texts.GetValue("Veranstaltungsdatei", "Aenderungen_speichern", "");
    ASSERT_FALSE(question.empty());

    // A team added to a saved event.
    ASSERT_TRUE(frame.Execute(cmd::TeamGroupA));
    plat::createFolders(path("ev"));
    view.m_eventFilePath = path("ev/liga.dat");
    ASSERT_TRUE(eventfile::OnFileSave(view));
    {
        CTeamEntryLogic entry(view);
        entry.Fill();
        entry.m_strVereinsname = "ESV";
        entry.OnOK();
    }
    ASSERT_EQ(view.m_list.GetItemCount(), 1);

    // "Beenden", then the close box, each cancelled: the program runs on with the team.
    for (const char* how : {"Beenden", "close box"}) {
        SCOPED_TRACE(how);
        ui().reset();
        ui().answers = {plat::IDCANCEL};
        if (std::string(how) == "Beenden")
            frame.Execute(cmd::AppExit);
        else
            EXPECT_FALSE(frame.close());
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text.rfind(question, 0), 0u);
        EXPECT_EQ(ui().messages[0].flags & 0xF, static_cast<unsigned>(plat::MB_YESNOCANCEL));
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(view.m_list.GetItemCount(), 1);
    }

    // Yes, and the save fails (the file cannot be written, as in a read-only
    // folder): the program runs on, the failure said.
    ui().reset();
    ui().answers = {plat::IDYES};
    plat::setWriteFaultForTesting(plat::WriteStep::CreateTemp);
    frame.Execute(cmd::AppExit);
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(view.m_list.GetItemCount(), 1);

    // Yes with a save that works: saved, and the program ends.
    ui().reset();
    ui().answers = {plat::IDYES};
    frame.Execute(cmd::AppExit);
    EXPECT_FALSE(frame.isVisible());
    CGleitorViewData saved;
    ASSERT_TRUE(eventfile::OpenEventFile(saved, path("ev/liga.dat")));
    EXPECT_EQ(saved.m_list.GetItemCount(), 1);
}

namespace {

// The folder of the stand-in opener's files, in the program that exits.
constexpr const char* kExitRun = "VELMORA_TEST_EXIT_RUN";

} // namespace

// The desktop's opener showed a PDF and stays running (as one that fell back
// to a text-mode browser does); then Exit. The program ends, through to the
// end of its process, and the opener runs on.
TEST_F(Startup, ExitEndsTheProgramAndLeavesAProgramItStartedRunning)
{
    if (const QByteArray run = qgetenv(kExitRun); !run.isEmpty()) {
        ui().runStarts = true;
        auto app = start("deutsch");
        ASSERT_TRUE(started);
        pdf::OpenPdfInReader(*app->GetView(), path("Mitgliederliste.pdf"));
        const std::string pid = run.toStdString() + "/pid";
        ASSERT_TRUE(QTest::qWaitFor([&pid] { return plat::fileExists(pid); }, 30000));
        QTimer::singleShot(0, [&app] { app->GetMainFrame()->Execute(cmd::AppExit); });
        // Only when Exit does not end the program's loop.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(2); });
        EXPECT_EQ(QApplication::exec(), 0);
        app.reset();
        return;
    }
    plat::createFolders(path("bin"));
    writeFile("bin/xdg-open", "#!/bin/sh\nexec </dev/null >/dev/null 2>&1\n"
                              "echo $$ > \"$VELMORA_TEST_EXIT_RUN/pid.part\"\n"
                              "mv \"$VELMORA_TEST_EXIT_RUN/pid.part\" \"$VELMORA_TEST_EXIT_RUN/pid\"\n"
                              "exec timeout 60 cat \"$VELMORA_TEST_EXIT_RUN/hold\"\n");
    testsupport::setMode(path("bin/xdg-open"), 0700);
    const std::string hold = path("hold");
    ASSERT_EQ(::mkfifo(plat::fsPath(hold).c_str(), 0600), 0);
    const char* searched = std::getenv("PATH");
    const std::string withOpener = path("bin") + ":" + (searched ? searched : "");

    EXPECT_EQ(testsupport::runThisTestProgram("Startup.ExitEndsTheProgramAndLeavesAProgramItStartedRunning",
                                              {{kExitRun, folder()}, {"PATH", withOpener}}),
              0);
    ASSERT_TRUE(exists("pid"));
    const pid_t opener = std::stoi(readFile("pid"));
    EXPECT_EQ(::kill(opener, 0), 0) << "the opener ended with the program";
    // Lets it end: the pipe it reads closes.
    if (const int fd = ::open(plat::fsPath(hold).c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
        ::close(fd);
}
