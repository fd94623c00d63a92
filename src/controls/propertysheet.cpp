/*
 * Runs a tabbed dialog whose pages are created on first showing and are asked before they are left
 * or applied. OnInitDialog builds the controls once, before the first show; after that a tab
 * change arrives in tabChanged, which asks the old page, then lets activate prepare the new one
 * and UpdateHeader fill the banner. m_shownIndex holds the page last activated, and m_switching
 * marks tab changes made by the sheet itself. Pages and headers share one index, and the pages
 * remain the caller's.
 */
#include "controls/propertysheet.h"

#include "controls/resourceimages.h"
#include "platform/qtlanguage.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPropertyPage::CPropertyPage(const std::string& title)
    : QWidget(nullptr)
    , m_title(title)
{
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::SetTitle(const std::string& title)
{
    m_title = title;
    // Before the sheet is built there is no tab to change; OnInitDialog reads the stored title
    // later.
    if (m_sheet && m_sheet->m_tabs) {
        const int index = m_sheet->m_tabs->indexOf(this);
        if (index >= 0)
            m_sheet->m_tabs->setTabText(index, plat::toQString(title));
    }
}

void CPropertyPage::SetModified(bool modified)
{
    // False changes nothing: the Apply button is disabled again only after all created pages were
    // applied.
    if (modified && m_sheet)
        m_sheet->pageModified();
}

CMyPropertySheet::CMyPropertySheet(const std::string& caption, QWidget* parent, int selectPage)
    : QDialog(parent)
    , m_startPage(selectPage)
{
    setWindowTitle(plat::toQString(caption));
}

CMyPropertySheet::~CMyPropertySheet()
{
    // A sheet destroyed while visible still has its filter installed, and hideEvent of this class
    // no longer runs once this destructor is done.
    if (m_filtering)
        qApp->removeEventFilter(this);
    // The pages belong to the caller: take them back before the dialog would
    // delete them with its children.
    for (auto& page : m_pages) {
        // The pointer is null when the caller deleted the page before the sheet.
        if (page) {
            page->setParent(nullptr);
            page->m_sheet = nullptr;
        }
    }
}

void CMyPropertySheet::AddPage(CPropertyPage* page, const PageHeader& header)
{
    if (!page)
        return;
    page->m_sheet = this;
    m_pages.emplace_back(page);
    // Pushed together with the page, so that one index finds both; a null page above adds neither.
    m_headers.push_back(header);
    if (m_tabs)
        m_tabs->addTab(page, plat::toQString(page->GetTitle()));
}

CPropertyPage* CMyPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].data() : nullptr;
}

int CMyPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    return -1;
}

int CMyPropertySheet::GetActiveIndex() const
{
    // Before the sheet is built this is the page it will open with: with 3 pages, a start page of
    // 7 gives 2. Without pages it is -1.
    if (!m_initialised)
        return GetPageCount() > 0 ? std::clamp(m_startPage, 0, GetPageCount() - 1) : -1;
    // Not the tab widget's own index, which already names the new tab while the old page is still
    // being asked.
    return m_shownIndex;
}

bool CMyPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    // Only remembered for now; OnInitDialog opens the sheet with it.
    if (!m_initialised) {
        m_startPage = index;
        return true;
    }
    // The signal runs tabChanged before this call returns. If the page being left refuses,
    // m_shownIndex still names it and the result is false.
    m_tabs->setCurrentIndex(index);
    return m_shownIndex == index;
}

QPushButton* CMyPropertySheet::Button(int which) const
{
    return which >= ButtonOk && which <= ButtonHelp ? m_buttons[which] : nullptr;
}

void CMyPropertySheet::OnInitDialog()
{
    // DoModal calls this and setVisible calls it again from exec, so a second run must do nothing.
    if (m_initialised)
        return;
    m_initialised = true;

    // The tabs on the left, the buttons in a column on the right.
    m_tabs = new QTabWidget(this);
    for (auto& page : m_pages)
        if (page)
            m_tabs->addTab(page, plat::toQString(page->GetTitle()));

    auto* column = new QVBoxLayout;
    auto addButton = [&](int which, const QString& text) {
        m_buttons[which] = new QPushButton(text, this);
        column->addWidget(m_buttons[which]);
    };
    // Qt's own texts of these buttons, in the language chosen.
    addButton(ButtonOk, plat::standardButtonText(QDialogButtonBox::Ok));
    addButton(ButtonCancel, plat::standardButtonText(QDialogButtonBox::Cancel));
    // A button left out keeps its null entry in m_buttons, which is why Apply is tested before
    // each use. Flags 0x280, both set, give OK, Cancel and Help.
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        addButton(ButtonApply, plat::standardButtonText(QDialogButtonBox::Apply));
    if (m_psh.dwFlags & PSH_HASHELP)
        addButton(ButtonHelp, plat::standardButtonText(QDialogButtonBox::Help));
    column->addStretch(1);
    m_buttons[ButtonOk]->setDefault(true);
    connect(m_buttons[ButtonOk], &QPushButton::clicked, this, &CMyPropertySheet::accept);
    connect(m_buttons[ButtonCancel], &QPushButton::clicked, this, &CMyPropertySheet::reject);
    if (m_buttons[ButtonApply]) {
        // Stays disabled until a page calls SetModified; when a page refuses to apply, it stays
        // enabled.
        m_buttons[ButtonApply]->setEnabled(false);
        connect(m_buttons[ButtonApply], &QPushButton::clicked, this, [this] {
            if (applyPages())
                m_buttons[ButtonApply]->setEnabled(false);
        });
    }

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(column);

    // The banner across the top, everything else below it.
    m_banner.SetHeight(m_banner.GetHeight());
    m_banner.Create(this);
    m_banner.MoveSiblingsDown(this);

    if (GetPageCount() > 0) {
        // The start page may have been given before any page was added, so it is brought into
        // range only now.
        const int start = std::clamp(m_startPage, 0, GetPageCount() - 1);
        m_switching = true;
        m_tabs->setCurrentIndex(start);
        m_switching = false;
        m_shownIndex = -1;
        // Called directly because currentChanged is connected only below: adding the tabs and
        // choosing the first one must not pass through tabChanged.
        activate(start);
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, &CMyPropertySheet::tabChanged);
    UpdateHeader();
    layout->activate();
}

void CMyPropertySheet::UpdateHeader()
{
    // No page, no header: the banner is then left as it is.
    const int index = GetActiveIndex();
    if (index < 0)
        return;
    const PageHeader& h = m_headers[static_cast<size_t>(index)];
    const QImage icon = ResourceIcon(h.icon);
    m_banner.SetContent(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)), h.title, h.subtitle);
    m_banner.SetAlignment(h.alignment);
    m_banner.SetBackgroundColor(h.backgroundColor);
}

void CMyPropertySheet::activate(int index)
{
    CPropertyPage* page = GetPage(index);
    // Set before the page's own functions run, so that GetActivePage already returns this page
    // inside them.
    m_shownIndex = index;
    if (!page)
        return;
    if (!page->m_initialised) {
        // OnInitDialog runs once for each page, OnSetActive at every activation. The flag goes
        // first, so the page counts as created while it builds itself.
        page->m_initialised = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}

void CMyPropertySheet::tabChanged(int index)
{
    if (m_switching)
        return;
    // The page being left may refuse; the tab then goes back to it.
    CPropertyPage* leaving = GetPage(m_shownIndex);
    if (leaving && leaving->m_initialised && !leaving->OnKillActive()) {
        // The tab widget has already switched when the signal comes. Going back sends the signal
        // again, and the flag keeps that from asking the page a second time.
        m_switching = true;
        m_tabs->setCurrentIndex(m_shownIndex);
        m_switching = false;
        return;
    }
    activate(index);
    UpdateHeader();
}

// The active page is asked first, as when it is left; then the created pages are applied in order.
// The first refusal ends the pass and brings that page to the front, but pages before it have been
// applied by then. With pages 0 to 2 created and page 1 refusing, page 0 is applied and page 2 is
// not reached.
bool CMyPropertySheet::applyPages()
{
    CPropertyPage* active = GetActivePage();
    if (active && active->m_initialised && !active->OnKillActive())
        return false;
    // A page's OnApply may show other pages; those are applied as well.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // Pages never shown are skipped. The flag is read when a page's turn comes, so a later
        // page created during the pass counts.
        if (page && page->m_initialised && !page->OnApply()) {
            SetActivePage(i);
            return false;
        }
    }
    return true;
}

void CMyPropertySheet::pageModified()
{
    if (m_buttons[ButtonApply])
        m_buttons[ButtonApply]->setEnabled(true);
}

void CMyPropertySheet::accept()
{
    // A refusal leaves the sheet open, on the page that refused if it was its OnApply.
    if (!applyPages())
        return;
    QDialog::accept();
}

// Escape and the window's close button come here as well through QDialog. Pages are told but
// cannot prevent the closing.
void CMyPropertySheet::reject()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page && page->m_initialised)
            page->OnCancel();
    }
    QDialog::reject();
}

int CMyPropertySheet::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

void CMyPropertySheet::setVisible(bool visible)
{
    // Built before the first show, so that the new controls show with it.
    if (visible)
        OnInitDialog();
    QDialog::setVisible(visible);
}

void CMyPropertySheet::showEvent(QShowEvent* event)
{
    // Qt can send a show event again, for instance when a minimised window is restored; the flag
    // keeps the calls paired with hideEvent.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    QDialog::showEvent(event);
}

void CMyPropertySheet::hideEvent(QHideEvent* event)
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    QDialog::hideEvent(event);
}

// As a filter on the application this sees the events of all its objects, so each test lets go of
// what is not a page key for this sheet. It always returns false, which passes the event on.
bool CMyPropertySheet::eventFilter(QObject* watched, QEvent* event)
{
    // Page keys work wherever the focus is in the sheet; the control with
    // the focus still gets the key as well.
    if (event->type() != QEvent::KeyPress || GetPageCount() <= 1 || !m_initialised)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_PageDown && key->key() != Qt::Key_PageUp)
        return false;
    // Shift does not matter here; with Ctrl or Alt the key is left to others.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Leaves out objects that are not widgets, such as the native window's QWindow, and widgets of
    // other windows, such as a dialog opened from a page.
    if (!widget || widget->window() != this)
        return false;
    // A key travels up from the focus widget; act on its first stop only.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != this)
        target = this;
    // Without this test one key press could turn several pages, one for each parent it passes.
    if (widget != target)
        return false;

    const int count = GetPageCount();
    const int current = GetActiveIndex();
    // Adding count before the subtraction keeps the value from going negative: with 3 pages, Page
    // Down on page 0 gives (0 + 3 - 1) % 3 = 2, and Page Up on page 2 gives 0.
    const int next = key->key() == Qt::Key_PageDown ? (current + count - 1) % count : (current + 1) % count;
    SetActivePage(next);
    UpdateHeader();
    return false;
}
