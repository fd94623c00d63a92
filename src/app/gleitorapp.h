#pragma once
// The application object: runs the start-up (language chooser, document,
// main frame and view, title in the chosen language), keeps the recent-file
// list and handles About, printer setup and Exit.

#include "app/recentfilelist.h"
#include "core/inifile.h"
#include "platform/commands.h"
#include "platform/settingsstore.h"
#include "platform/writequeue.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <string>

class CGleitorView;
class CMainFrame;
class CSprachenDlg;
class IPrinterDefaults;
class QPrinter;

// The document holds nothing: the event lives in the view.
class CGleitorDoc {
};

class CGleitorApp : public QObject {
    Q_OBJECT
public:
    CGleitorApp();
    ~CGleitorApp() override;

    // Runs the modal language chooser and returns its result (QDialog's
    // Accepted or Rejected). Tests answer the chooser through this seam.
    using ChooserRunner = std::function<int(CSprachenDlg&)>;
    void SetChooserRunner(ChooserRunner runner) { m_runChooser = std::move(runner); }

    // The start-up; false when the program is to end at once.
    bool InitInstance();

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    CGleitorView* GetView() const { return m_view; }
    CommandMap& GetCommandMap() { return m_commands; }

    void AddToRecentFileList(const std::string& path);
    CRecentFileList* GetRecentFileList() { return m_recentFileList.get(); }
    // The writes the window does not wait for; the application waits for
    // them as it ends.
    plat::WriteQueue& LaterWrites() { return m_laterWrites; }
    void OnUpdateRecentFileMenu(CCmdUI& ui);

    void OnAppAbout();
    void OnFilePrintSetup();
    void OnAppExit();

    // The printer that printer setup changes and printing uses; the
    // printouts reach its orientation and name through printerdefaults.h.
    QPrinter& Printer();

    // Copies of the recent-file list, index 0 the most recent; refreshed
    // whenever the File menu opens.
    std::array<std::string, 4> m_recentFilePaths;
    // The language file, loaded at the end of start-up.
    CIniTextFile m_languageFile{4};

    // The key of the program's profile in the settings store.
    static constexpr const char* kProfileKey = plat::kProfileKey;

private:
    void RegisterCommands();
    bool CreateMainWindow();
    void CopyRecentFilePaths();

    ChooserRunner m_runChooser;
    CommandMap m_commands;
    plat::WriteQueue m_laterWrites;
    std::unique_ptr<CRecentFileList> m_recentFileList;
    std::unique_ptr<CGleitorDoc> m_document;
    std::unique_ptr<CMainFrame> m_mainFrame;
    CGleitorView* m_view = nullptr; // owned by the main frame
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<IPrinterDefaults> m_printerDefaults; // what the printouts see of m_printer
};

// The running application object; null when there is none (most tests).
CGleitorApp* GleitorApp();
