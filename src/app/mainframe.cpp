/*
 * Assembles the main window and carries out its commands. The constructor makes the two bars and
 * the command table, OnCreate adds toolbar, status bar, menu and the key filter, and SetView then
 * connects the view. Menu items, tool buttons, accelerators and requests from the preview meet in
 * Execute, which passes the id to the router and refreshes the toolbar. The untranslated menu
 * texts are the keys into the language file, so a change of language stores the new name, builds a
 * fresh menu and translates that. While a preview is shown, the parts it replaced are hidden and
 * remembered, and the accelerators rest.
 */
#include "app/mainframe.h"

#include "app/aboutdlg.h"
#include "app/gleitorapp.h"
#include "app/menuresource.h"
#include "controls/gradientbar.h"
#include "controls/resourceimages.h"
#include "core/language.h"
#include "eventfile/eventfiles.h"
#include "platform/qtlanguage.h"
#include "platform/steptimes.h"
#include "platform/text.h"
#include "printing/mypreviewview.h"
#include "view/gleitorview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr const char* kHeaderTextSection = "HeaderText";
constexpr int kBannerPeriodMs = 5000;
constexpr int kBannerHeight = 100;
constexpr int kHeaderHeight = 30;

// The icon theme is asked first and the second argument serves where it lacks the name. Cut, copy,
// paste and print have an empty icon there; Qt then shows the action's text on the button.
QIcon toolIcon(QStyle* style, int id)
{
    auto themed = [](const char* name, const QIcon& fallback) {
        return QIcon::fromTheme(QString::fromLatin1(name), fallback);
    };
    switch (id) {
    case cmd::FileNew:
        return themed("document-new", style->standardIcon(QStyle::SP_FileIcon));
    case cmd::FileOpen:
        return themed("document-open", style->standardIcon(QStyle::SP_DialogOpenButton));
    case cmd::FileSave:
        return themed("document-save", style->standardIcon(QStyle::SP_DialogSaveButton));
    case cmd::EditCut:
        return themed("edit-cut", QIcon());
    case cmd::EditCopy:
        return themed("edit-copy", QIcon());
    case cmd::EditPaste:
        return themed("edit-paste", QIcon());
    case cmd::FilePrint:
        return themed("document-print", QIcon());
    case cmd::AppAbout:
        return themed("help-about", style->standardIcon(QStyle::SP_MessageBoxInformation));
    case cmd::ContextHelp:
        return themed("help-contextual", style->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    default:
        return QIcon();
    }
}

} // namespace

CMainFrame::CMainFrame(const CommandMap* appCommands)
{
    setWindowIcon(VelmoraIcon());
    // QMainWindow would otherwise offer its own right-click list for hiding toolbars.
    setContextMenuPolicy(Qt::NoContextMenu);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bannerBar = new CGradientBar(central);
    m_headerBar = new CGradientBar(central);
    m_bannerBar->setObjectName(QStringLiteral("bannerBar"));
    m_headerBar->setObjectName(QStringLiteral("headerBar"));
    layout->addWidget(m_bannerBar);
    layout->addWidget(m_headerBar);
    setCentralWidget(central);

    m_bannerTimer.setInterval(kBannerPeriodMs);
    connect(&m_bannerTimer, &QTimer::timeout, this, &CMainFrame::OnTimer);

    RegisterCommands();
    // The router gets the address of m_commands, so handlers may still be added to the table
    // later. The view's commands are missing until SetView.
    m_router.SetFrameCommands(&m_commands);
    m_router.SetAppCommands(appCommands);

    LoadBannerTexts();
    m_startDirectory.clear();
    // From here on other code reaches the window through MainFrameAccess, though toolbar and menu
    // are still null until OnCreate.
    SetMainFrameAccess(this);
}

CMainFrame::~CMainFrame()
{
    // Another frame may have registered itself since; its entry must not be cleared.
    if (MainFrameAccess() == this)
        SetMainFrameAccess(nullptr);
}

void CMainFrame::RegisterCommands()
{
    // The offset of the id is the item's position in the language submenu: LanguageFirst + 2
    // arrives as item 2, the third language. RebuildLanguageMenu numbers the items the same way.
    m_commands.OnRange(cmd::LanguageFirst, cmd::LanguageLast,
                       [this](int id) { OnLanguage(id - cmd::LanguageFirst); });

    m_commands.On(
        cmd::ViewToolbar,
        [this] {
            // isHidden tells the toolbar's own state even while the window itself is not shown, so
            // the switch and its tick also work before the first show.
            if (m_toolBar)
                m_toolBar->setVisible(m_toolBar->isHidden());
        },
        [this](CCmdUI& ui) { ui.SetCheck(m_toolBar && !m_toolBar->isHidden() ? 1 : 0); });
    m_commands.On(
        cmd::ViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
        [this](CCmdUI& ui) { ui.SetCheck(!statusBar()->isHidden() ? 1 : 0); });

    // Nothing in the program edits through the clipboard, no help file ships
    // with it and the frame has one pane: these stay greyed.
    for (int id : {cmd::EditUndo, cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::HelpTopics, cmd::Help,
                   cmd::ContextHelp, cmd::DefaultHelp, cmd::PreviousPane})
        m_commands.OnUpdate(id, [](CCmdUI& ui) { ui.Enable(false); });

    m_commands.On(cmd::PreviewClose, [this] {
        if (!m_pView)
            return;
        m_pView->ReleaseViewResources();
        m_pView->OnEndPrintPreview();
    });
    m_commands.On(cmd::PreviewSnapshot, [this] {
        if (m_pView)
            m_pView->SnapshotPreview();
    });
}

// Runs once, after the constructor and before SetView. The menu is built late because translating
// it loads the language file again.
bool CMainFrame::OnCreate()
{
    BuildToolBar();

    // The widget is two pixels higher than the bar drawn in it: 102 for a bar of 100. The header
    // bar below gets 32 for 30 in the same way.
    m_bannerBar->setFixedHeight(kBannerHeight + 2);
    m_bannerBar->SetBarRect(QRect(0, 0, width(), kBannerHeight));
    m_bannerBar->SetGradient(1);
    m_bannerBar->SetBackgroundColor(QColor(0, 255, 123));
    m_bannerBar->SetGradientEndColor(QColor(0, 0, 0));
    m_bannerBar->SetFontName("Verdana");
    m_bannerBar->SetFontSize(200);
    m_bannerBar->SetTextColor(QColor(255, 255, 255));
    m_bannerBar->SetShadowColor(QColor(25, 25, 25));
    m_bannerBar->SetTextFormat(m_bannerFormat);
    // LoadBannerTexts, called in the constructor, has already filled the list and set the index to
    // 0.
    m_bannerBar->SetText(m_bannerTexts.empty() ? std::string() : m_bannerTexts[static_cast<size_t>(m_bannerIndex)]);

    m_headerBar->setFixedHeight(kHeaderHeight + 2);

    LoadLanguage();

    m_headerBar->SetBarRect(QRect(0, 0, width(), kHeaderHeight));
    m_headerBar->SetTextFormat(CGradientBar::Left);
    // Empties the text that LoadBannerTexts put here during construction; a later call of it
    // brings that text back.
    m_headerBar->SetText("");

    BuildStatusBar();

    // Runs until KillBannerTimer stops it.
    m_bannerTimer.start();

    BuildMenu();

    // Accelerators act before the menu's own keys, as the accelerator table
    // always has.
    qApp->installEventFilter(this);
    // Only frame and application commands can answer yet, which is why SetView refreshes the
    // buttons again.
    UpdateToolBar();
    return true;
}

// Adding the view to the layout makes it a child of the central widget, which then owns it. The
// router keeps a pointer to the view's command map, so passing null disconnects that map.
void CMainFrame::SetView(CGleitorView* view)
{
    m_pView = view;
    if (view)
        centralWidget()->layout()->addWidget(view);
    m_router.SetViewCommands(view ? &view->GetCommandMap() : nullptr);
    UpdateToolBar();
}

void CMainFrame::BuildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    // 0 marks a separator. It is free for this because 0 also means "no command" where the menu
    // reads an action's id.
    const int buttons[] = {cmd::FileNew, cmd::FileOpen,  cmd::FileSave, 0, cmd::EditCut, cmd::EditCopy,
                           cmd::EditPaste, 0, cmd::FilePrint, 0, cmd::AppAbout, cmd::ContextHelp};
    for (int id : buttons) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        const QString tip = QString::fromUtf8(cmd::tooltipText(id));
        QAction* action = m_toolBar->addAction(toolIcon(style(), id), tip);
        // The id stored in the action lets the router find the command when UpdateToolBar
        // refreshes the button.
        CommandRouter::SetCommandOf(action, id);
        action->setToolTip(tip);
        action->setStatusTip(QString::fromUtf8(cmd::promptLine(id)));
        // Runs the command directly; a button has no popup that would have to close first, as the
        // menu does.
        connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::BuildStatusBar()
{
    // An ordinary status bar widget: Qt covers it while a temporary message such as a status tip
    // is shown, and it reappears afterwards.
    m_readyLabel = new QLabel(QStringLiteral("Bereit"), this);
    statusBar()->addWidget(m_readyLabel, 1);
}

void CMainFrame::BuildMenu()
{
    // Called at the start and on each change of language. A new bar is needed each time, because
    // translation overwrites the item texts that are its keys.
    auto* bar = new QMenuBar(this);
    // Each popup has its items' states refreshed just before it opens, so they needn't be kept up
    // to date in between.
    BuildMainMenu(
        bar, [this](QMenu* menu) { connect(menu, &QMenu::aboutToShow, this, [this, menu] { m_router.UpdateMenu(menu); }); },
        {});
    // The menu is closed before its command runs, as a chosen item's command
    // always arrives after the menu has gone; the command may rebuild the menu.
    connect(bar, &QMenuBar::triggered, this, [this](QAction* action) {
        const int id = CommandRouter::CommandOf(action);
        if (id != 0)
            QMetaObject::invokeMethod(this, [this, id] { Execute(id); }, Qt::QueuedConnection);
    });
    TranslateMenu(bar);
    // Qt deletes the previous bar once this one replaces it, so pointers to old menus or actions
    // must not be kept across this call.
    setMenuBar(bar);
    m_menu = bar;
}

void CMainFrame::LoadLanguage()
{
    // The stored name decides the language, so a new choice must be written before this is called.
    m_languageName = lang::readLanguageName(m_languageFile);
    lang::loadLanguageFile(m_languageFile, m_languageName);
}

void CMainFrame::TranslateMenu(QMenuBar* menu)
{
    LoadLanguage();
    // The translated title of the language popup, by which TranslateItems recognises it once the
    // items have their new texts.
    TranslateItems(menu, m_languageFile.GetValue(lang::kMenuSection, kLanguagePopupKey, ""));
}

// Works depth first: an item gets its text, then its submenu is handled by the same method.
// Running it twice on one menu would look up translated texts as keys.
void CMainFrame::TranslateItems(QWidget* container, const std::string& languageText)
{
    for (QAction* action : container->actions()) {
        if (action->isSeparator())
            continue;
        // The key must be read before setText below replaces it.
        const std::string key = plat::fromQString(action->text());
        if (key.empty())
            continue;
        action->setText(plat::toQString(lang::menuText(m_languageFile.GetValue(lang::kMenuSection, key, ""))));
        if (QMenu* sub = action->menu())
            TranslateItems(sub, languageText);
    }
    // Without a title the popup cannot be recognised, and an empty one could match an item that
    // has no text. The placeholder then stays.
    if (languageText.empty())
        return;
    // A second pass, since the comparison needs the translated texts. Only an item with a submenu
    // counts, and the first match ends the search.
    for (QAction* action : container->actions())
        if (!action->isSeparator() && plat::fromQString(action->text()) == languageText && action->menu()) {
            RebuildLanguageMenu(action->menu());
            break;
        }
}

// Puts the languages before the placeholder and then removes it. With languages A and B and
// placeholder P the menu goes from P to A P, then A B P, then A B. With no language at all it ends
// up empty.
void CMainFrame::RebuildLanguageMenu(QMenu* menu)
{
    const std::vector<std::string> languages = lang::listLanguages(false);
    for (size_t n = 0; n < languages.size(); ++n) {
        const int id = cmd::LanguageFirst + static_cast<int>(n);
        auto* action = new QAction(plat::toQString(languages[n]), menu);
        CommandRouter::SetCommandOf(action, id);
        action->setStatusTip(QString::fromUtf8(cmd::promptLine(id)));
        // A file without sections holds no texts: it cannot be chosen.
        if (!lang::languageFileHasSections(languages[n]))
            action->setEnabled(false);
        // Read anew on each turn, since actions() returns a copy that lacks the item inserted
        // last. A disabled language is inserted too, which keeps ids and positions in step.
        const QList<QAction*> actions = menu->actions();
        menu->insertAction(n < static_cast<size_t>(actions.size()) ? actions[static_cast<qsizetype>(n)] : nullptr,
                           action);
    }
    // The placeholder now follows the last language.
    const QList<QAction*> actions = menu->actions();
    if (languages.size() < static_cast<size_t>(actions.size())) {
        QAction* placeholder = actions[static_cast<qsizetype>(languages.size())];
        // Removing an action from a menu does not delete it, hence the deleteLater.
        menu->removeAction(placeholder);
        placeholder->deleteLater();
    }
}

QMenu* CMainFrame::GetLanguageMenu() const
{
    if (!m_menu)
        return nullptr;
    // Found by position, as the title changes with the language. The result is also null when the
    // bar is too short or the item there has no submenu.
    const QList<QAction*> popups = m_menu->actions();
    return popups.size() > kLanguagePopupPosition ? popups[kLanguagePopupPosition]->menu() : nullptr;
}

void CMainFrame::OnLanguage(int item)
{
    if (!IsOtherLanguage(item))
        return;
    // This replaces the menu, so CheckLanguageItem has to look the item up again in the new one.
    SwitchLanguage(item);
    CheckLanguageItem(item);
}

bool CMainFrame::IsOtherLanguage(int item)
{
    QMenu* menu = GetLanguageMenu();
    // value() gives null for an index outside the list, negative ones included, so an unknown item
    // changes nothing.
    QAction* action = menu ? menu->actions().value(item) : nullptr;
    if (!action)
        return false;
    if (plat::fromQString(action->text()) != m_languageName)
        return true;
    if (m_pView && m_pView->m_noModeYet)
        LoadBannerTexts();
    // A click on a checkable item toggles its tick. Choosing the active language again would
    // therefore clear it, and it is set once more here.
    action->setCheckable(true);
    action->setChecked(true);
    return false;
}

void CMainFrame::SwitchLanguage(int item)
{
    QMenu* menu = GetLanguageMenu();
    QAction* action = menu ? menu->actions().value(item) : nullptr;
    if (!action)
        return;
    // A copy, because BuildMenu below replaces the menu this action belongs to.
    const std::string name = plat::fromQString(action->text());

    // Must come before BuildMenu, which reads the stored name back to choose the language file.
    lang::writeLanguageNameOrReport(m_languageFile, name, this);
    plat::setQtLanguage(name);

    BuildMenu();
    // A window not shown yet is left hidden.
    if (isVisible())
        showMaximized();

    // BuildMenu loaded the language by its stored name. Loading by the chosen name makes the title
    // follow the choice even if the two differ.
    lang::loadLanguageFile(m_languageFile, name);
    SetMainWindowTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""));

    if (!m_pView)
        return;
    CGleitorView& view = *m_pView;
    view.m_languageName = name;
    // Finals have columns of their own; the other relabelling and the header text are skipped.
    if (view.m_modeFinals) {
        view.RelabelFinalsColumns();
        return;
    }
    if (view.m_modeTeam)
        view.RelabelTeamColumns();
    // A loaded single-heat target event has its own relabelling: with both flags set only the next
    // branch runs. The two-heat event below follows the same pattern.
    if (view.m_modeTarget1 && !view.m_target1Loaded)
        view.RelabelTarget1Columns();
    if (view.m_target1Loaded)
        view.RelabelLoadedTarget1Columns();
    if (view.m_modeTarget2 && !view.m_target2Loaded)
        view.RelabelTarget2Columns();
    if (view.m_target2Loaded)
        view.RelabelLoadedTarget2Columns();
    // Before the first mode, and after New until the next, the header bar
    // asks for the kind of event.
    if (view.m_noModeYet || !(view.m_modeTeam || view.m_modeTarget1 || view.m_modeTarget2))
        LoadBannerTexts();
    // Not an alternative to the modes above: these columns are relabelled in addition.
    if (view.m_modeSpecialSchedule)
        view.RelabelSpecialScheduleColumns();
}

void CMainFrame::CheckLanguageItem(int item)
{
    QMenu* menu = GetLanguageMenu();
    QAction* action = menu ? menu->actions().value(item) : nullptr;
    // Clears no other tick. After a switch none is needed, because the rebuilt items start
    // unticked.
    if (action && !action->isChecked()) {
        action->setCheckable(true);
        action->setChecked(true);
    }
}

// Starts the rotation over with a single text and resets the header text. The banner bar itself is
// not touched; it shows the new text at the next timer tick.
void CMainFrame::LoadBannerTexts()
{
    LoadLanguage();
    m_bannerIndex = 0;
    m_bannerFormat = CGradientBar::Centred;
    m_bannerTexts.clear();
    m_bannerTexts.push_back(m_languageFile.GetValue(kHeaderTextSection, "Text7", ""));
    m_headerBar->SetText(m_languageFile.GetValue(kHeaderTextSection, "HeaderDefaultVoll", ""));
}

void CMainFrame::OnTimer()
{
    if (m_bannerTexts.empty())
        return;
    // Past the end the index returns to 0. With one text it goes from 0 to 1 and back to 0, so the
    // same text is set again, which is how a reloaded one gets shown.
    ++m_bannerIndex;
    if (m_bannerIndex >= static_cast<int>(m_bannerTexts.size())) {
        m_bannerFormat = CGradientBar::Centred;
        m_bannerBar->SetTextFormat(m_bannerFormat);
        m_bannerIndex = 0;
    }
    m_bannerBar->SetText(m_bannerTexts[static_cast<size_t>(m_bannerIndex)]);
}

void CMainFrame::KillBannerTimer()
{
    m_bannerTimer.stop();
}

void CMainFrame::SetMainWindowTitle(const std::string& title)
{
    setWindowTitle(plat::toQString(title));
}

void CMainFrame::AddToRecentFileList(const std::string& path)
{
    if (CGleitorApp* app = GleitorApp())
        app->AddToRecentFileList(path);
}

std::string CMainFrame::GetRecentFilePath(int index)
{
    CGleitorApp* app = GleitorApp();
    // The application keeps four paths, so 0 to 3 are valid. Other indexes, or no application
    // object, give an empty string.
    if (!app || index < 0 || index >= static_cast<int>(app->m_recentFilePaths.size()))
        return {};
    return app->m_recentFilePaths[static_cast<size_t>(index)];
}

bool CMainFrame::Execute(int id)
{
    // Kept in a local because both marks use its characters; it stays empty while timing is off.
    const std::string number = plat::stepTimesOn() ? std::to_string(id) : std::string();
    plat::markStep("command", number.c_str());
    const bool ran = m_router.Execute(id);
    // The command may have changed what is allowed now, so the buttons are refreshed whether or
    // not it ran.
    UpdateToolBar();
    plat::markStep("command done", number.c_str());
    return ran;
}

void CMainFrame::UpdateToolBar()
{
    if (m_toolBar)
        m_router.UpdateActions(m_toolBar->actions());
}

const std::vector<std::pair<QKeyCombination, int>>& CMainFrame::Accelerators()
{
    // Built on first use and shared afterwards. Modifiers must match exactly, and several keys may
    // lead to one command, as Ctrl+C and Ctrl+Insert do.
    static const std::vector<std::pair<QKeyCombination, int>> table = {
        {Qt::CTRL | Qt::Key_N, cmd::FileNew},
        {Qt::CTRL | Qt::Key_O, cmd::FileOpen},
        {Qt::CTRL | Qt::Key_S, cmd::FileSave},
        {Qt::CTRL | Qt::Key_P, cmd::FilePrint},
        {Qt::CTRL | Qt::Key_Z, cmd::EditUndo},
        {Qt::ALT | Qt::Key_Backspace, cmd::EditUndo},
        {Qt::CTRL | Qt::Key_X, cmd::EditCut},
        {Qt::SHIFT | Qt::Key_Delete, cmd::EditCut},
        {Qt::CTRL | Qt::Key_C, cmd::EditCopy},
        {Qt::CTRL | Qt::Key_Insert, cmd::EditCopy},
        {Qt::CTRL | Qt::Key_V, cmd::EditPaste},
        {Qt::SHIFT | Qt::Key_Insert, cmd::EditPaste},
        {QKeyCombination(Qt::Key_F1), cmd::Help},
        {Qt::SHIFT | Qt::Key_F1, cmd::ContextHelp},
        {Qt::SHIFT | Qt::Key_F6, cmd::PreviousPane},
        {Qt::ALT | Qt::Key_1, cmd::RecentFile1},
        {Qt::ALT | Qt::Key_2, cmd::RecentFile2},
        {Qt::ALT | Qt::Key_3, cmd::RecentFile3},
        {Qt::ALT | Qt::Key_4, cmd::RecentFile4},
        {QKeyCombination(Qt::Key_F2), cmd::TeamGroupA},
        {QKeyCombination(Qt::Key_F3), cmd::TeamGroupB},
        {QKeyCombination(Qt::Key_F4), cmd::Target1Heat},
        {QKeyCombination(Qt::Key_F5), cmd::Target2Heats},
        {QKeyCombination(Qt::Key_F6), cmd::InputTeams},
        {QKeyCombination(Qt::Key_F7), cmd::InputTargetNames},
        {QKeyCombination(Qt::Key_F8), cmd::SpecialSchedule},
        {QKeyCombination(Qt::Key_F10), cmd::ContestData},
        {Qt::ALT | Qt::Key_B, cmd::InputLaneCards},
        {Qt::ALT | Qt::Key_F, cmd::Finals},
        {Qt::ALT | Qt::Key_W, cmd::SwitchGroups},
    };
    return table;
}

bool CMainFrame::TranslateAccelerator(QKeyCombination key)
{
    for (const auto& [combination, id] : Accelerators())
        if (combination == key) {
            Execute(id);
            // Makes eventFilter swallow the key press, so a key of the table does not reach the
            // focused widget even when its command did nothing.
            return true;
        }
    return false;
}

// The application-wide filter sees a key at the native window as well as at widgets, so both kinds
// are tested. A dialog is a window of its own, so its keys are left alone.
bool CMainFrame::BelongsToFrame(QObject* object) const
{
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->window() == this;
    if (auto* window = qobject_cast<QWindow*>(object))
        return window == windowHandle();
    return false;
}

bool CMainFrame::ShowPrintPreview(CMyPreviewView* preview)
{
    if (!preview)
        return false;
    // Set before anything is hidden; from now on eventFilter leaves the keys to the preview.
    m_preview = preview;
    m_hiddenForPreview.clear();
    auto hide = [this](QWidget* widget) {
        // Only what is visible now is remembered, so a toolbar the user had switched off stays off
        // after the preview.
        if (widget && widget->isVisible()) {
            widget->hide();
            m_hiddenForPreview.emplace_back(widget);
        }
    };
    hide(m_menu);
    hide(m_toolBar);
    hide(m_bannerBar);
    hide(m_headerBar);
    hide(m_pView);
    // The modeless dialogs stay open, hidden, while the preview is shown.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible())
            continue;
        // Walks up the chain of owners, so a dialog opened by another dialog of this frame is
        // hidden too. Windows without a link to the frame are left alone.
        for (QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget())
            if (owner == this) {
                hide(window);
                break;
            }
    }
    centralWidget()->layout()->addWidget(preview);
    connect(preview, &CMyPreviewView::commandRequested, this, [this](int id) { Execute(id); });
    preview->show();
    preview->setFocus();
    return true;
}

void CMainFrame::EndPrintPreview()
{
    // Its print button asks for Print after the close: the connection stays.
    if (m_preview)
        m_preview->hide();
    // The accelerators work again from here. The preview is only hidden, not deleted.
    m_preview = nullptr;
    for (const QPointer<QWidget>& widget : m_hiddenForPreview)
        if (widget)
            widget->show();
    m_hiddenForPreview.clear();
    if (m_pView)
        m_pView->setFocus();
}

CMyPreviewView* CMainFrame::GetPreview() const
{
    return m_preview.data();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // False means the closing is called off. Ignoring the event keeps the window open, and the
    // event's lock is still held.
    if (m_pView && !eventfile::SaveModified(*m_pView)) {
        event->ignore();
        return;
    }
    // The program ends: another copy may have the event now.
    if (m_pView)
        m_pView->m_eventLock.ReleaseAll();
    QMainWindow::closeEvent(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The preview has keys of its own; the menu's are gone with the menu.
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && BelongsToFrame(watched) && !m_preview &&
        !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Drops other bits such as the keypad flag, which the table entries do not carry: Alt+1 on
        // the number pad still matches.
        const Qt::KeyboardModifiers mods =
            keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QKeyCombination key(mods, Qt::Key(keyEvent->key()));
        // Qt sends this before the key press. Accepting it only claims the key; the command runs
        // once, on the press that follows. Alt+F is claimed here first and then starts
        // cmd::Finals.
        if (type == QEvent::ShortcutOverride) {
            // Claim the key so that no menu mnemonic takes it first.
            for (const auto& entry : Accelerators())
                if (entry.first == key) {
                    event->accept();
                    return true;
                }
        } else if (TranslateAccelerator(key)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
