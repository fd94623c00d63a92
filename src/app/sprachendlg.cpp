/*
 * Shows a modal list of languages and loads and records the chosen one before it closes. The
 * constructor creates the widgets and then fills them through OnInitDialog. Mouse and keyboard
 * selection update m_selectionMark, and both the Ok button and a double-click pass that row to
 * Take, which decides whether the dialog may end.
 */
#include "app/sprachendlg.h"

#include "core/language.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Linear step in whole numbers: from 127 to 5 over a width of 300, x = 150 gives 127 - 61 = 66.
// The width must not be 0; the paint loop does not run at all in that case.
int blend(int start, int end, int x, int width)
{
    return start + (end - start) * x / width;
}

} // namespace

CSprachenDlg::CSprachenDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sprache"));
    setModal(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("languageList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->hide();
    m_list->setItemDelegate(new plat::ReportListDelegate(m_list));
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the double-clicks.
    m_list->viewport()->installEventFilter(this);

    m_okButton = new QPushButton(QStringLiteral("Ok"), this);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(300, 240);

    connect(m_okButton, &QPushButton::clicked, this, &CSprachenDlg::OnOK);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it uses the list and moves the widgets created above.
    OnInitDialog();
}

void CSprachenDlg::OnInitDialog()
{
    // A second call would list every language twice and connect the signals again.
    if (m_initialised)
        return;
    m_initialised = true;

    m_header.SetFontSizes(18, 14);
    m_header.SetTitle("Language");
    m_header.SetDescriptionIndent(1);
    m_header.SetDescription1("Choose language !\nBitte Sprache w\xE4hlen !");
    m_header.Create(this);
    m_header.MoveSiblingsDown(this);

    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Landessprache")});
    m_list->setColumnWidth(0, 120);
    for (const std::string& name : lang::listLanguages(true))
        new QTreeWidgetItem(m_list, QStringList{plat::toQString(name)});

    // The first row shows selected, but counts as clicked only once the user
    // clicks it.
    if (QTreeWidgetItem* first = m_list->topLevelItem(0)) {
        // Done before the signals are connected below, so m_selectionMark stays -1.
        m_list->setCurrentItem(first);
        m_list->scrollToItem(first);
    }
    // A press on the row that is already current changes no current item, so the first row needs
    // this signal; the one below covers moves by keyboard.
    connect(m_list, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item) { m_selectionMark = m_list->indexOfTopLevelItem(item); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            m_selectionMark = m_list->indexOfTopLevelItem(item);
    });
}

void CSprachenDlg::OnOK()
{
    Take(m_selectionMark >= 0 ? m_selectionMark : 0);
}

void CSprachenDlg::OnDoubleClick()
{
    Take(m_selectionMark);
}

void CSprachenDlg::Take(int row)
{
    const std::string name = RowText(row);
    lang::loadLanguageFile(m_languageFile, name);
    // Whether the file could be used is judged by its sections: with none loaded, the message at
    // the end appears and the dialog stays open for another choice.
    if (m_languageFile.GetSectionCount() > 0) {
        lang::writeLanguageNameOrReport(m_languageFile, name, this);
        if (name.empty()) {
            plat::messageBox("No language selected!", "Error", plat::MB_OK | plat::MB_ICONSTOP, this);
            return;
        }
        accept();
        return;
    }
    plat::messageBox("No Data for " + name + "!", "Information", plat::MB_OK | plat::MB_ICONINFORMATION, this);
}

std::vector<std::string> CSprachenDlg::Rows() const
{
    std::vector<std::string> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        rows.push_back(RowText(i));
    return rows;
}

void CSprachenDlg::ClickRow(int row)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        m_list->setCurrentItem(item);
        // Set directly, because setCurrentItem sends no change signal when the row is already
        // current. A row that does not exist changes nothing.
        m_selectionMark = row;
    }
}

// Gives an empty string for -1, the mark before any click, and for a row past the end.
std::string CSprachenDlg::RowText(int row) const
{
    const QTreeWidgetItem* item = row >= 0 ? m_list->topLevelItem(row) : nullptr;
    return item ? plat::fromQString(item->text(0)) : std::string();
}

void CSprachenDlg::paintEvent(QPaintEvent*)
{
    // Olive at the left to blue at the right, one column at a time.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The last column is w - 1, so the right edge comes close to the end colour without quite
    // reaching it.
    for (int x = 0; x < w; ++x)
        painter.fillRect(QRect(x, 0, 1, h),
                         QColor(blend(127, 5, x, w), blend(127, 55, x, w), blend(56, 165, x, w)));
}

bool CSprachenDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        OnDoubleClick();
        // Returning true keeps the double-click from the list's own handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
