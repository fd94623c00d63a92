/*
 * Shows a report list whose cells carry their own text colour, background and font style. The item
 * data of each row in the underlying list holds a private key into m_records, where the styles are
 * kept; the caller's item data lives in the record's first cell instead. Painting goes from the
 * delegate through ResolveCell(), which merges cell style, palette and selection into one look.
 * Rows must be inserted through this class, since that is where a row gets its key and record.
 */
#include "controls/cellstylelistctrl.h"

#include "platform/text.h"

#include <QHeaderView>
#include <QPainter>

namespace {

class CellStyleDelegate : public plat::ReportListDelegate {
public:
    explicit CellStyleDelegate(CCellStyleListCtrl* ctrl)
        : plat::ReportListDelegate(ctrl)
        , m_ctrl(ctrl)
    {
    }

    // Draws the whole cell without the base class's paint(), so only background, text and grid
    // lines appear, with no icon or focus frame.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        const CCellStyleListCtrl::CellLook look = m_ctrl->ResolveCell(index.row(), index.column(), selected, opt.font);

        painter->save();
        painter->fillRect(opt.rect, look.background);
        painter->setFont(look.font);
        painter->setPen(look.text);
        const int margin = 6;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        // The text is shortened to the width inside the margins: a cell 100 pixels wide leaves 88.
        const QString text = QFontMetrics(look.font).elidedText(opt.text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, static_cast<int>(opt.displayAlignment) | Qt::TextSingleLine, text);
        if (m_ctrl->GetExtendedStyle() & CCellStyleListCtrl::LVS_EX_GRIDLINES) {
            // Each cell draws only its right and bottom edge, so neighbouring cells do not double
            // the lines.
            painter->setPen(opt.palette.color(QPalette::Midlight));
            painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
            painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
        }
        painter->restore();
    }

private:
    CCellStyleListCtrl* m_ctrl;
};

plat::Align alignOfFormat(int format)
{
    // Only the two lowest bits choose the alignment; other format bits are ignored, and a value
    // that is neither right nor centre gives left.
    switch (format & 3) {
    case CCellStyleListCtrl::LVCFMT_RIGHT:
        return plat::Align::Right;
    case CCellStyleListCtrl::LVCFMT_CENTER:
        return plat::Align::Center;
    default:
        return plat::Align::Left;
    }
}

} // namespace

CCellStyleListCtrl::CCellStyleListCtrl(QWidget* parent)
    : plat::ReportListView(new plat::ReportList, parent)
    , m_ownList(list())
    , m_highlight(palette().color(QPalette::Active, QPalette::Highlight))
    , m_highlightText(palette().color(QPalette::Active, QPalette::HighlightedText))
{
    // The observer role is what brings aboutToRemoveRows() its calls; without it, the records of
    // deleted rows would stay in m_records.
    m_ownList->AddObserver(this);
    setItemDelegate(new CellStyleDelegate(this));
}

CCellStyleListCtrl::~CCellStyleListCtrl()
{
    m_ownList->RemoveObserver(this);
    // m_ownList goes before the view's model, which hears of it and lets go.
}

int CCellStyleListCtrl::InsertColumn(int column, const std::string& heading, int format, int width, int)
{
    if (column < 0)
        return -1;
    const int w = width >= 0 ? width : listWidth(header()->defaultSectionSize());
    const int index = m_ownList->InsertColumn(column, heading, alignOfFormat(format), w);
    const size_t columns = static_cast<size_t>(m_ownList->GetColumnCount());
    // Each record keeps one cell per column, and at least one. The new cell goes in at the index
    // the list returned, not at the one asked for.
    for (auto& [key, rec] : m_records) {
        // A row without columns already has its record for column 0.
        if (rec.cells.size() >= columns)
            continue;
        rec.cells.insert(rec.cells.begin() + index, CellStyle{});
        if (index == 0) {
            // The caller's item data stays with the row record in front; the
            // old first column's style moves along with its text.
            std::swap(rec.cells[0].userData, rec.cells[1].userData);
            std::swap(rec.cells[0].hasUserData, rec.cells[1].hasUserData);
        }
    }
    return index;
}

int CCellStyleListCtrl::InsertItem(int item, const std::string& text)
{
    if (item < 0)
        return -1;
    const int row = m_ownList->InsertItem(item, text);
    // Keys come from a counter and not from row numbers, so a record stays with its row when rows
    // above it are inserted or removed.
    const std::intptr_t key = m_nextKey++;
    RowRecord rec;
    // At least one cell is made even when the list has no columns, because the item data functions
    // use cells[0] unchecked.
    rec.cells.resize(static_cast<size_t>(std::max(1, m_ownList->GetColumnCount())));
    m_records.emplace(key, std::move(rec));
    m_ownList->SetItemData(row, key);
    return row;
}

int CCellStyleListCtrl::InsertItem(int item, const std::string& text, std::intptr_t data)
{
    const int row = InsertItem(item, text);
    // A refused insert returns -1, for which record() gives null, so nothing is stored.
    if (RowRecord* rec = record(row)) {
        rec->cells[0].userData = data;
        rec->cells[0].hasUserData = 1;
    }
    return row;
}

bool CCellStyleListCtrl::DeleteItem(int item)
{
    return m_ownList->DeleteItem(item);
}

bool CCellStyleListCtrl::DeleteAllItems()
{
    return m_ownList->DeleteAllItems();
}

// Runs while the rows are still in the list, as their keys can only be read until then.
// DeleteItem() and DeleteAllItems() leave the clearing of records to this.
void CCellStyleListCtrl::aboutToRemoveRows(int first, int count)
{
    for (int r = first; r < first + count; ++r)
        m_records.erase(m_ownList->GetItemData(r));
}

int CCellStyleListCtrl::GetItemCount() const
{
    return m_ownList->GetItemCount();
}

int CCellStyleListCtrl::GetColumnCount() const
{
    return m_ownList->GetColumnCount();
}

bool CCellStyleListCtrl::SetItemText(int item, int subItem, const std::string& text)
{
    return m_ownList->SetItemText(item, subItem, text);
}

std::string CCellStyleListCtrl::GetItemText(int item, int subItem) const
{
    return m_ownList->GetItemText(item, subItem);
}

// Gives 0 for a row that does not exist, which looks the same as a stored 0.
std::intptr_t CCellStyleListCtrl::GetItemData(int item) const
{
    const RowRecord* rec = record(item);
    return rec ? rec->cells[0].userData : 0;
}

bool CCellStyleListCtrl::SetItemData(int item, std::intptr_t data)
{
    RowRecord* rec = record(item);
    if (!rec)
        return false;
    rec->cells[0].userData = data;
    rec->cells[0].hasUserData = 1;
    return true;
}

// Finds the record through the row's key; null when the row is out of range or its key is unknown.
// The pointer must not be kept once the row is removed.
CCellStyleListCtrl::RowRecord* CCellStyleListCtrl::record(int item)
{
    if (item < 0 || item >= m_ownList->GetItemCount())
        return nullptr;
    auto it = m_records.find(m_ownList->GetItemData(item));
    return it == m_records.end() ? nullptr : &it->second;
}

const CCellStyleListCtrl::RowRecord* CCellStyleListCtrl::record(int item) const
{
    // The cast is sound because the non-const overload only looks up and changes nothing.
    return const_cast<CCellStyleListCtrl*>(this)->record(item);
}

// The result points into the record's cells, so it must not be held across InsertColumn(), which
// can move them.
CCellStyleListCtrl::CellStyle* CCellStyleListCtrl::cell(int item, int subItem)
{
    RowRecord* rec = record(item);
    if (!rec || subItem < 0 || static_cast<size_t>(subItem) >= rec->cells.size())
        return nullptr;
    return &rec->cells[static_cast<size_t>(subItem)];
}

const CCellStyleListCtrl::CellStyle* CCellStyleListCtrl::GetCellStyle(int item, int subItem) const
{
    return const_cast<CCellStyleListCtrl*>(this)->cell(item, subItem);
}

// The stored colour shows only while the cell's flags contain StyleTextColor, and those are set
// with SetItemFontStyle(). When changing many cells of a row, pass redraw only with the last.
void CCellStyleListCtrl::SetItemTextColor(int item, int subItem, const QColor& color, bool redraw)
{
    if (CellStyle* c = cell(item, subItem)) {
        c->textColor = color;
        if (redraw)
            redrawRow(item);
    }
}

void CCellStyleListCtrl::SetItemFontStyle(int item, int subItem, unsigned style, bool redraw)
{
    if (CellStyle* c = cell(item, subItem)) {
        // Replaces all flags, the colour bits included, so pass those again to keep the colours.
        // StyleTextColor alone gives fontFlag 0, and the cell uses the list's font unchanged.
        c->flags = style;
        c->fontFlag = (style & (StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut)) ? 1 : 0;
        if (redraw)
            redrawRow(item);
    }
}

void CCellStyleListCtrl::redrawRow(int item)
{
    for (int c = 0; c < m_ownList->GetColumnCount(); ++c)
        update(reportModel()->index(item, c));
}

unsigned CCellStyleListCtrl::SetExtendedStyle(unsigned style)
{
    const unsigned previous = m_extendedStyle;
    m_extendedStyle = style;
    // Grid lines are part of every cell's painting, so the whole view is repainted.
    viewport()->update();
    return previous;
}

CCellStyleListCtrl::CellLook CCellStyleListCtrl::ResolveCell(int item, int subItem, bool selected,
                                                             const QFont& listFont) const
{
    CellLook look;
    // Null for a row or column without a record; the cell then takes the palette colours and the
    // list's font.
    const CellStyle* c = GetCellStyle(item, subItem);
    const unsigned flags = c ? c->flags : 0;
    look.text = (flags & StyleTextColor) ? c->textColor : palette().color(QPalette::Text);
    look.background = (flags & StyleBkColor) ? c->bkColor : palette().color(QPalette::Base);
    // Selection comes after the cell's own colours and overrides both, while the font style below
    // still applies.
    if (selected) {
        look.text = m_highlightText;
        look.background = m_highlight;
    }
    look.font = listFont;
    // Once a cell has a font style, all four attributes come from its flags: a cell marked only
    // bold loses an italic set on the list's font.
    if (c && c->fontFlag) {
        look.font.setWeight((flags & StyleBold) ? QFont::Bold : QFont::Normal);
        look.font.setItalic(flags & StyleItalic);
        look.font.setUnderline(flags & StyleUnderline);
        look.font.setStrikeOut(flags & StyleStrikeOut);
    }
    return look;
}
