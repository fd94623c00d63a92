#include "app/gleitorapp.h"

#include "app/aboutdlg.h"
#include "app/mainframe.h"
#include "app/sprachendlg.h"
#include "core/language.h"
#include "platform/filelimits.h"
#include "platform/qtlanguage.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "printing/printerdefaults.h"
#include "printing/printjob.h"
#include "view/gleitorview.h"

#include <QApplication>
#include <QPrinter>
#include <QScreen>

namespace {
CGleitorApp* g_app = nullptr;

// The printouts reach the printer that printer setup changes through this:
// orientation and name are its settings, for later pages and jobs alike.
class AppPrinterDefaults : public IPrinterDefaults {
public:
    explicit AppPrinterDefaults(CGleitorApp& app)
        : m_app(app)
    {
    }
    int Orientation() const override
    {
        return m_app.Printer().pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    }
    void SetOrientation(int orientation) override
    {
        if (orientation == 1 || orientation == 2)
            m_app.Printer().setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    std::string PrinterName() const override { return plat::fromQString(m_app.Printer().printerName()); }
    QPrinter* Printer() override { return &m_app.Printer(); }

private:
    CGleitorApp& m_app;
};
} // namespace

CGleitorApp* GleitorApp()
{
    return g_app;
}

CGleitorApp::CGleitorApp()
    : m_runChooser([](CSprachenDlg& dlg) { return dlg.exec(); })
{
    g_app = this;
    RegisterCommands();
    m_printerDefaults = std::make_unique<AppPrinterDefaults>(*this);
    SetPrinterDefaults(m_printerDefaults.get());
}

CGleitorApp::~CGleitorApp()
{
    plat::setRefusedFileReporter({});
    // The frame goes first: its view may still reach the application.
    m_mainFrame.reset();
    if (&PrinterDefaults() == m_printerDefaults.get())
        SetPrinterDefaults(nullptr);
    if (g_app == this)
        g_app = nullptr;
}

void CGleitorApp::RegisterCommands()
{
    m_commands.On(cmd::AppAbout, [this] { OnAppAbout(); })
        .On(cmd::FilePrintSetup, [this] { OnFilePrintSetup(); })
        .On(cmd::AppExit, [this] { OnAppExit(); })
        .OnUpdate(cmd::RecentFile1, [this](CCmdUI& ui) { OnUpdateRecentFileMenu(ui); });
}

bool CGleitorApp::InitInstance()
{
    // The profile and its list of the last four event files.
    m_recentFileList = std::make_unique<CRecentFileList>(std::string(kProfileKey) + "\\Recent File List", "File%d", 4, 30);
    m_recentFileList->ReadList();
    CopyRecentFilePaths();
    // An event opened is shown before its name reaches the disk.
    m_recentFileList->SetWriteRunner([this](std::function<void()> write) { m_laterWrites.Post(std::move(write)); });

    // The root under which registry string values are kept.
    plat::setApplicationRoot(plat::RegRoot::ClassesRoot);

    {
        CSprachenDlg chooser;
        if (m_runChooser(chooser) != QDialog::Accepted)
            return false;
    }

    if (!CreateMainWindow())
        return false;

    const std::string language = lang::readLanguageName(m_languageFile);
    lang::loadLanguageFile(m_languageFile, language);
    plat::setQtLanguage(language);

    // Where no window manager maximises, the window still fills the screen.
    if (QScreen* screen = m_mainFrame->screen())
        m_mainFrame->setGeometry(screen->availableGeometry());
    m_mainFrame->showMaximized();
    m_mainFrame->SetMainWindowTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    m_mainFrame->update();
    // Files a reader refused (too large, or a settings store that is no
    // file) are told once the window stands, those of the start-up first.
    plat::setRefusedFileReporter([this] { lang::reportRefusedFiles(m_mainFrame.get()); });
    return true;
}

bool CGleitorApp::CreateMainWindow()
{
    m_document = std::make_unique<CGleitorDoc>();
    m_mainFrame = std::make_unique<CMainFrame>(&m_commands);
    if (!m_mainFrame->OnCreate()) {
        m_mainFrame.reset();
        return false;
    }
    m_view = new CGleitorView;
    // On the screen a status change shows at once and walks the heat files
    // while the program waits.
    m_view->SetStatusChangeInSteps(true);
    m_mainFrame->SetView(m_view);
    m_view->OnInitialUpdate();
    return true;
}

void CGleitorApp::CopyRecentFilePaths()
{
    for (int i = 0; i < 4; ++i)
        m_recentFilePaths[static_cast<size_t>(i)] = (*m_recentFileList)[i];
}

void CGleitorApp::AddToRecentFileList(const std::string& path)
{
    if (m_recentFileList)
        m_recentFileList->Add(path);
}

void CGleitorApp::OnUpdateRecentFileMenu(CCmdUI& ui)
{
    if (!m_recentFileList) {
        ui.Enable(false);
        return;
    }
    m_recentFileList->UpdateMenu(ui);
    CopyRecentFilePaths();
}

void CGleitorApp::OnAppAbout()
{
    CAboutDlg about(m_mainFrame.get());
    about.exec();
}

void CGleitorApp::OnFilePrintSetup()
{
    plat::PrintDialogRequest request;
    request.setup = true;
    plat::printDialog(Printer(), request, m_mainFrame.get());
}

void CGleitorApp::OnAppExit()
{
    if (m_mainFrame)
        m_mainFrame->close();
}

QPrinter& CGleitorApp::Printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setResolution(kPrintResolution);
    }
    return *m_printer;
}
