#pragma once
// The main window: menu, toolbar, the banner bar and the header bar, the
// view and the status bar, from top to bottom. It translates its menu item by
// item from the language file, builds one language item per language file,
// switches the language on request and rotates the banner texts every five
// seconds until the view takes the banner over.

#include "core/inifile.h"
#include "platform/commands.h"
#include "view/mainframeaccess.h"

#include <QKeyCombination>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

class CGradientBar;
class CGleitorView;
class CMyPreviewView;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;

class CMainFrame : public QMainWindow, public IMainFrameAccess {
    Q_OBJECT
public:
    // `appCommands`: the application's command table, asked last.
    explicit CMainFrame(const CommandMap* appCommands = nullptr);
    ~CMainFrame() override;

    // Builds toolbar, bars, status bar, timer and the translated menu.
    bool OnCreate();
    // Places the view below the bars; it is asked first for every command.
    void SetView(CGleitorView* view);

    // --- IMainFrameAccess
    void KillBannerTimer() override;
    CGradientBar* GetBannerBar() override { return m_bannerBar; }
    CGradientBar* GetHeaderBar() override { return m_headerBar; }
    void SetMainWindowTitle(const std::string& title) override;
    void AddToRecentFileList(const std::string& path) override;
    QWidget* GetWindow() override { return this; }
    CGleitorView* GetActiveView() override { return m_pView; }
    void SetStartDirectory(const std::string& folder) override { m_startDirectory = folder; }
    void OnLanguage(int item) override;
    void LoadBannerTexts() override;
    std::string GetRecentFilePath(int index) override;
    bool ShowPrintPreview(CMyPreviewView* preview) override;
    void EndPrintPreview() override;
    // The preview while one is shown.
    CMyPreviewView* GetPreview() const;

    // Replaces every text of the menu by its language text, then rebuilds the
    // language submenu.
    void TranslateMenu(QMenuBar* menu);
    // The language submenu: the popup at its fixed place in the menu.
    QMenu* GetLanguageMenu() const;
    // True when item `item` names another language than the active one;
    // otherwise checks the item (and reloads the banner texts while the view
    // has no event mode) and returns false.
    bool IsOtherLanguage(int item);
    void SwitchLanguage(int item);
    void CheckLanguageItem(int item);

    // One tick of the banner timer: the next banner text, centred once the
    // list starts again.
    void OnTimer();

    // Carries out a command as a menu item, key or button does.
    bool Execute(int id);
    // A key of the accelerator table, as pressed in the main window. True
    // when the key is in the table (whether or not its command ran).
    bool TranslateAccelerator(QKeyCombination key);

    const CommandRouter& Router() const { return m_router; }
    CommandMap& GetCommandMap() { return m_commands; }
    QMenuBar* GetMenu() const { return m_menu; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    QTimer& BannerTimer() { return m_bannerTimer; }
    const std::vector<std::string>& BannerTexts() const { return m_bannerTexts; }
    int BannerIndex() const { return m_bannerIndex; }
    const std::string& LanguageName() const { return m_languageName; }
    const std::string& StartDirectory() const { return m_startDirectory; }

    // The accelerator table: keys and their commands.
    static const std::vector<std::pair<QKeyCombination, int>>& Accelerators();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box and "Beenden": the event's changes not saved yet are
    // offered for saving first; Cancel, or a save that failed, keeps the
    // program running.
    void closeEvent(QCloseEvent* event) override;

private:
    void RegisterCommands();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildMenu();
    void TranslateItems(QWidget* container, const std::string& languageText);
    void RebuildLanguageMenu(QMenu* menu);
    void LoadLanguage();
    void UpdateToolBar();
    bool BelongsToFrame(QObject* object) const;

    CIniTextFile m_languageFile{4};
    QMenuBar* m_menu = nullptr;
    std::string m_languageName;
    std::string m_startDirectory;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_readyLabel = nullptr;
    std::vector<std::string> m_bannerTexts;
    int m_bannerIndex = 0;
    int m_bannerFormat = 1;
    CGradientBar* m_bannerBar = nullptr;
    CGradientBar* m_headerBar = nullptr;
    QTimer m_bannerTimer;

    CommandMap m_commands;
    CommandRouter m_router;
    CGleitorView* m_pView = nullptr;
    QPointer<CMyPreviewView> m_preview;
    // What the preview hid, shown again when it ends.
    std::vector<QPointer<QWidget>> m_hiddenForPreview;
};
