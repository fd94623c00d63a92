/*
 * Shows the pages of a print view as pictures on a canvas inside a scroll area, below a row of
 * buttons. Buttons and shortcut keys meet in Execute, which either changes the page, page count or
 * zoom, or passes the command on as a signal. Each such change ends in SetCurrentPage, which
 * limits the page number, takes pictures from m_drawn or draws them, sets the canvas scale and
 * then updates the buttons. No page appears until SetPrintView has succeeded, because drawing
 * depends on m_prepared.
 */
#include "printing/mypreviewview.h"

#include "core/inifile.h"
#include "core/language.h"
#include "platform/commands.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kToolBarSection = "LEISTE_SEITENANSICHT";
constexpr int kMargin = 16; // around and between the pages shown

struct ToolButton {
    int id;
    const char* key; // the resource caption is the language key itself
};
// In the toolbar's order, left to right.
const ToolButton kToolButtons[] = {
    {CMyPreviewView::IdPrint, "Seitenansicht_Drucken"},
    {CMyPreviewView::IdNext, "Seitenansicht_Naechste"},
    {CMyPreviewView::IdPrev, "Seitenansicht_Vorherige"},
    {CMyPreviewView::IdNumPage, "Seitenansicht_Seiten"},
    {CMyPreviewView::IdZoomIn, "Seitenansicht_vergroessern"},
    {CMyPreviewView::IdZoomOut, "Seitenansicht_verkleinern"},
    {CMyPreviewView::IdClose, "Seitenansicht_schliessen"},
    {CMyPreviewView::IdSnapshot, "Seitenansicht_Foto"},
};

} // namespace

// The pages shown, drawn over the workspace colour with a frame and a shadow.
class CMyPreviewView::PageCanvas : public QWidget {
public:
    explicit PageCanvas(QWidget* parent)
        : QWidget(parent)
    {
        setAutoFillBackground(false);
        // Tells Qt not to erase the widget before painting, so paintEvent has to cover the whole
        // rectangle itself, even when there are no pages.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    std::vector<QImage> pages; // the pages shown, left to right
    double scale = 1.0;        // picture pixels to widget pixels; 0: fit
    double devicePixelRatio = 1.0;

    // The size the pages need at `scale`; none when they are fitted.
    QSize ContentSize() const
    {
        // A zero minimum lets the scroll area size the canvas to its viewport, so fitted pages get
        // no scroll bars.
        if (scale <= 0 || pages.empty())
            return {0, 0};
        // One margin before the first page and one after each: a single 800 x 1000 picture at
        // scale 0.5 needs 16 + 400 + 16 = 432 by 500 + 32 = 532.
        int width = kMargin;
        int height = 0;
        for (const QImage& page : pages) {
            width += qRound(page.width() * scale) + kMargin;
            height = std::max(height, qRound(page.height() * scale));
        }
        return {width, height + 2 * kMargin};
    }

    // The scale that fits every page shown into `area`.
    double FitScale(QSize area) const
    {
        int width = 0;
        int height = 0;
        for (const QImage& page : pages) {
            width += page.width();
            height = std::max(height, page.height());
        }
        // Without pages, or with null pictures only, the divisions below would be by zero.
        if (width <= 0 || height <= 0)
            return 1.0;
        // n pages have n + 1 margins across. Two pages 800 wide in an area 1648 wide leave 1648 -
        // 48 = 1600 for 1600 picture pixels, which gives 1.0.
        const double across = double(area.width() - kMargin * (int(pages.size()) + 1)) / width;
        const double down = double(area.height() - 2 * kMargin) / height;
        // An area smaller than its margins gives a negative quotient; the lower bound keeps the
        // scale positive, as 0 is reserved for "fit".
        return std::max(0.01, std::min(across, down));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        if (pages.empty())
            return;
        // The fitted scale is worked out from the current size at every paint, so a resized window
        // needs no new layout and no new pictures.
        const double s = scale > 0 ? scale : FitScale(size());
        int total = kMargin * (int(pages.size()) - 1);
        for (const QImage& page : pages)
            total += qRound(page.width() * s);
        // Centres the row, but never starts left of the margin. Two pages 400 wide in a widget
        // 1000 wide take 816 with their gap, so the first begins at 92.
        int x = std::max(kMargin, (width() - total) / 2);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const QImage& page : pages) {
            const QRect target(x, kMargin, qRound(page.width() * s), qRound(page.height() * s));
            painter.fillRect(target.translated(4, 4), QColor(64, 64, 64));
            painter.drawImage(target, page);
            painter.setPen(Qt::black);
            // A one-pixel pen draws the right and bottom edges just outside the rectangle; one
            // pixel less keeps the frame on the picture's own edge.
            painter.drawRect(target.adjusted(0, 0, -1, -1));
            x += target.width() + kMargin;
        }
    }
};

CMyPreviewView::CMyPreviewView(CPrintView& view, QPrinter& printer, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_printer(printer)
{
    m_info.m_bPreview = true;
    m_info.m_pPrinter = &printer;
    m_info.m_pOwner = this;
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar();
    layout->addWidget(m_toolBar);

    m_pageArea = new QScrollArea(this);
    m_pageArea->setObjectName(QStringLiteral("previewPages"));
    // The canvas follows the viewport's size but does not go below its minimum size. RelayoutPages
    // relies on this: it switches between fitting and scrolling through the minimum size alone.
    m_pageArea->setWidgetResizable(true);
    m_pageArea->setFrameShape(QFrame::NoFrame);
    m_canvas = new PageCanvas(m_pageArea);
    m_pageArea->setWidget(m_canvas);
    layout->addWidget(m_pageArea, 1);

    // Pictures are drawn at the screen's resolution when zoomed in all the way.
    m_canvas->devicePixelRatio = std::max(1.0, devicePixelRatioF());
    // At 96 logical dpi and a device pixel ratio of 1.5 pages are drawn at 144 dpi; RelayoutPages
    // then shows them at 1 / 1.5, so that one picture pixel falls on one screen pixel.
    m_renderDpi = std::max(96, logicalDpiY()) * m_canvas->devicePixelRatio;

    auto key = [this](QKeySequence sequence, int id) {
        auto* shortcut = new QShortcut(sequence, this);
        // The keys work while the focus is on the preview or on a widget inside it, and not
        // elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id] { Execute(id); });
    };
    key(QKeySequence(Qt::Key_PageDown), IdNext);
    key(QKeySequence(Qt::Key_PageUp), IdPrev);
    key(QKeySequence(Qt::Key_Escape), IdClose);
}

CMyPreviewView::~CMyPreviewView() = default;

void CMyPreviewView::BuildToolBar()
{
    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("previewToolBar"));
    auto* row = new QHBoxLayout(m_toolBar);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    for (const ToolButton& tool : kToolButtons) {
        // The snapshot button stands apart from the framework's buttons.
        if (tool.id == IdSnapshot)
            row->addSpacing(24);
        auto* button = new QPushButton(QString::fromLatin1(tool.key), m_toolBar);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(80);
        button->setToolTip(QString::fromStdString(cmd::tooltipText(tool.id)));
        button->setStatusTip(QString::fromStdString(cmd::promptLine(tool.id)));
        connect(button, &QPushButton::clicked, this, [this, id = tool.id] { Execute(id); });
        row->addWidget(button);
        // The map only finds the buttons by command; the toolbar owns them as their parent.
        m_buttons[tool.id] = button;
    }
    row->addStretch(1);
}

QPushButton* CMyPreviewView::Button(int id) const
{
    // Null for a command without a button, such as IdFilePrint, so callers test the result.
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

QWidget* CMyPreviewView::PreviewWindow() const
{
    return m_pageArea;
}

QImage CMyPreviewView::PageImage(int page) const
{
    // May also find a page no longer on show: after a change from two pages to one, the second
    // stays in m_drawn until the user moves.
    const auto found = m_drawn.find(page);
    return found == m_drawn.end() ? QImage() : found->second;
}

void CMyPreviewView::SetCaption(int id, const std::string& text)
{
    if (QPushButton* button = Button(id))
        button->setText(plat::toQString(text));
}

int CMyPreviewView::OnCreate()
{
    CIniTextFile texts(4);
    const std::string language = lang::readLanguageName(lang::SysFileMode::ReadOnly);
    std::string missing;
    if (language.empty()) {
        missing = std::string(lang::kLanguageSysFile) + "\n";
    } else if (lang::loadLanguageFile(texts, language)) {
        // The page-count button is left out because its caption changes with the state;
        // UpdateToolBar sets it from the two strings read below, so it has to run after them.
        const std::pair<int, const char*> keys[] = {
            {IdPrint, "Seitenansicht_Drucken"},         {IdNext, "Seitenansicht_Naechste"},
            {IdPrev, "Seitenansicht_Vorherige"},        {IdZoomIn, "Seitenansicht_vergroessern"},
            {IdZoomOut, "Seitenansicht_verkleinern"},   {IdClose, "Seitenansicht_schliessen"},
        };
        for (const auto& [id, key] : keys)
            SetCaption(id, texts.GetValue(kToolBarSection, key, ""));
        m_strOnePage = texts.GetValue(kToolBarSection, "Seitenansicht_1_Seite", "");
        m_strTwoPages = texts.GetValue(kToolBarSection, "Seitenansicht_2_Seiten", "");
        SetCaption(IdSnapshot, texts.GetValue(kToolBarSection, "Seitenansicht_Foto", ""));
        UpdateToolBar();
        return 0;
    } else {
        missing = lang::languageFileName(language) + "\n ";
    }
    // The message comes from the English file; the buttons keep the keys.
    lang::loadLanguageFile(texts, "englisch");
    plat::messageBox(lang::messageText(texts, 5) + "\n" + missing + lang::messageText(texts, 6),
                     lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR, this);
    // The page-count button gets its caption here from the initial values of m_strOnePage and
    // m_strTwoPages, which this path has not replaced.
    UpdateToolBar();
    return 0;
}

bool CMyPreviewView::SetPrintView()
{
    m_prepared = m_view.OnPreparePrinting(m_info);
    if (!m_prepared)
        return false;
    // Zoom and page count are set before SetCurrentPage, which draws at once and derives from them
    // how many pages to show.
    m_nZoomState = ZoomOut;
    m_nPages = m_nZoomOutPages = 1;
    SetCurrentPage(m_info.GetMinPage(), true);
    return true;
}

int CMyPreviewView::PagesShown() const
{
    return m_nZoomState == ZoomOut ? m_nPages : 1;
}

void CMyPreviewView::SetCurrentPage(int page, bool navigated)
{
    // The lower limit is applied last, so an empty range still gives a defined page: with minimum
    // 1 and maximum 0 the result is 1, and DrawShownPages then draws nothing because its last page
    // is 0.
    m_nCurrentPage = std::max(m_info.GetMinPage(), std::min(page, m_info.GetMaxPage()));
    DrawShownPages(navigated);
    UpdateToolBar();
}

void CMyPreviewView::DrawShownPages(bool navigated)
{
    // Moving from pages 1 and 2 to pages 2 and 3 therefore draws page 2 again, although its
    // picture was there.
    if (navigated)
        m_drawn.clear();
    m_canvas->pages.clear();
    if (m_prepared) {
        // With two pages chosen and page 5 of 5 current, the last is min(6, 5) = 5, and a single
        // page is shown.
        const int last = std::min(m_nCurrentPage + PagesShown() - 1, m_info.GetMaxPage());
        for (int page = m_nCurrentPage; page <= last; ++page) {
            auto found = m_drawn.find(page);
            // After a change of zoom or page count only the missing pictures are drawn: going from
            // one page to two keeps the first and draws the second.
            if (found == m_drawn.end()) {
                m_info.m_nCurPage = page;
                found = m_drawn.emplace(page, DrawPreviewPage(m_view, m_info, m_printer, m_renderDpi)).first;
            }
            // QImage shares its pixel data, so the canvas and m_drawn do not each hold a full
            // copy.
            m_canvas->pages.push_back(found->second);
        }
    }
    RelayoutPages();
}

void CMyPreviewView::RelayoutPages()
{
    // Zoomed in all the way a page shows at its printed size on the screen;
    // halfway between that and the fitted size in the middle.
    const double actual = 1.0 / m_canvas->devicePixelRatio;
    m_canvas->scale = 0;
    if (m_nZoomState != ZoomOut && !m_canvas->pages.empty()) {
        m_canvas->scale = actual;
        // FitScale measures the pages on the canvas, so these must be filled in first. With a
        // fitted scale of 0.3 and a ratio of 1 the middle is (0.3 + 1) / 2 = 0.65; it keeps this
        // value when the window is resized, until the next layout.
        if (m_nZoomState == ZoomMiddle)
            m_canvas->scale = (m_canvas->FitScale(m_pageArea->viewport()->size()) + actual) / 2;
    }
    m_canvas->setMinimumSize(m_canvas->ContentSize());
    m_canvas->update();
}

// The enabled state set here is more than looks: Execute refuses a command whose button is
// disabled, so it also limits the keys.
void CMyPreviewView::UpdateToolBar()
{
    const int shown = PagesShown();
    const bool hasPages = m_prepared && m_info.GetMaxPage() >= m_info.GetMinPage();
    // Compares the last page shown, not the first: with pages 4 and 5 of 5 on show, 4 + 2 - 1 = 5
    // is not below 5 and the button is disabled.
    if (QPushButton* next = Button(IdNext))
        next->setEnabled(hasPages && m_nCurrentPage + shown - 1 < m_info.GetMaxPage());
    if (QPushButton* prev = Button(IdPrev))
        prev->setEnabled(hasPages && m_nCurrentPage > m_info.GetMinPage());
    if (QPushButton* in = Button(IdZoomIn))
        in->setEnabled(hasPages && m_nZoomState != ZoomIn);
    if (QPushButton* out = Button(IdZoomOut))
        out->setEnabled(hasPages && m_nZoomState != ZoomOut);
    OnUpdateNumPageChange();
}

void CMyPreviewView::OnUpdateNumPageChange()
{
    QPushButton* button = Button(IdNumPage);
    if (!button)
        return;
    // Two pages chosen keep the button enabled even for a one-page printout, so that the user can
    // go back to one.
    button->setEnabled(m_prepared && m_nZoomState == ZoomOut &&
                       (m_info.GetMaxPage() > 1 || m_nPages > 1));
    const int zoomedOutPages = m_nZoomState == ZoomOut ? m_nPages : m_nZoomOutPages;
    button->setText(plat::toQString(zoomedOutPages == 1 ? m_strTwoPages : m_strOnePage));
}

void CMyPreviewView::OnNextPage()
{
    SetCurrentPage(m_nCurrentPage + 1, true);
}

void CMyPreviewView::OnPrevPage()
{
    SetCurrentPage(m_nCurrentPage - 1, true);
}

void CMyPreviewView::OnNumPageChange()
{
    // Switches between 1 and 2, and holds only for these two values. The current page stays the
    // first one shown.
    m_nPages = 3 - m_nPages;
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_nCurrentPage, false);
}

void CMyPreviewView::OnZoomIn()
{
    if (m_nZoomState == ZoomIn)
        return;
    if (m_nZoomState == ZoomOut)
        m_nZoomOutPages = m_nPages;
    // One step at a time, from fitted to middle to full size. Leaving the fitted state reduces the
    // view to the current page, whose picture is reused.
    ++m_nZoomState;
    SetCurrentPage(m_nCurrentPage, false);
}

void CMyPreviewView::OnZoomOut()
{
    if (m_nZoomState == ZoomOut)
        return;
    --m_nZoomState;
    // Brings back the page count from before the zoom. If the user moved to page 4 meanwhile, two
    // pages show 4 from m_drawn and draw 5.
    if (m_nZoomState == ZoomOut)
        m_nPages = m_nZoomOutPages;
    SetCurrentPage(m_nCurrentPage, false);
}

void CMyPreviewView::Execute(int id)
{
    // A command whose button is greyed does not run from a key either.
    if (QPushButton* button = Button(id); button && !button->isEnabled())
        return;
    switch (id) {
    case IdNext:
        OnNextPage();
        break;
    case IdPrev:
        OnPrevPage();
        break;
    case IdNumPage:
        OnNumPageChange();
        break;
    case IdZoomIn:
        OnZoomIn();
        break;
    case IdZoomOut:
        OnZoomOut();
        break;
    case IdPrint:
        // The preview ends first; the print is the view's Print command.
        emit commandRequested(IdClose);
        // Both signals come from this object, so it has to outlive the handling of the first.
        emit commandRequested(IdFilePrint);
        break;
    default: // close and snapshot
        emit commandRequested(id);
        break;
    }
}
