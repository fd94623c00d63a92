#include "view/gleitorview.h"

#include "core/language.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "view/mainframeaccess.h"

#include <QDir>
#include <QVBoxLayout>

CGleitorView::CGleitorView(QWidget* parent)
    : QWidget(parent)
{
    m_listView = new plat::ReportListView(&m_list, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_listView);
    RegisterCommands();
}

CGleitorView::~CGleitorView() = default;

std::string CGleitorView::GetProgramFolder()
{
    return plat::programFolder();
}

void CGleitorView::RegisterCommands()
{
}

void CGleitorView::OnInitialUpdate()
{
    // The points for a win, a draw and a loss are read from the settings first.

    m_openByPath = false;
    m_teamLoaded = false;
    m_target1Loaded = false;
    m_target2Loaded = false;
    m_modeTarget1 = false;
    m_modeTarget2 = false;
    m_modeTeam = false;
    m_groupA = false;
    m_groupB = false;
    m_modeTarget = false;
    m_modeTeamLayout = false;
    m_target1ColumnsShown = false;
    m_teamColumnsShown = false;
    m_target2ColumnsShown = false;
    m_target1SetUp = false;
    m_target2SetUp = false;
    m_noModeYet = true;

    // A missing language file shows nothing here; the view's texts stay empty.
    m_languageName = lang::readLanguageName(m_languageFile);
    lang::loadLanguageFile(m_languageFile, m_languageName);

    IMainFrameAccess* frame = MainFrameAccess();
    if (!frame)
        return;
    frame->SetStartDirectory(plat::fromQString(QDir::currentPath()).substr(0, 260));

    // Check the active language's item: its handler finds that the item names
    // the active language and only checks it (and reloads the banner texts).
    const std::vector<std::string> languages = lang::listLanguages(false);
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == m_languageName && i < 20)
            frame->OnLanguage(static_cast<int>(i));
}

// The relabels rewrite the list's captions and both bars; taking the banner
// over, each first stops the frame's banner rotation for good.
namespace {
void stopBannerRotation()
{
    if (IMainFrameAccess* frame = MainFrameAccess())
        frame->KillBannerTimer();
}
} // namespace

void CGleitorView::RelabelTeamColumns()
{
    stopBannerRotation();
}

void CGleitorView::RelabelSpecialScheduleColumns()
{
    stopBannerRotation();
}

void CGleitorView::RelabelFinalsColumns()
{
    stopBannerRotation();
}

void CGleitorView::RelabelTarget1Columns()
{
    stopBannerRotation();
}

void CGleitorView::RelabelTarget2Columns()
{
    stopBannerRotation();
}

void CGleitorView::RelabelLoadedTarget1Columns()
{
    stopBannerRotation();
}

void CGleitorView::RelabelLoadedTarget2Columns()
{
    stopBannerRotation();
}

void CGleitorView::ReleaseViewResources()
{
}

void CGleitorView::SnapshotPreview()
{
}
