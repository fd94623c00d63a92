/*
 * Keeps a list of entries, each pairing layout flags with a widget and its rectangle, and moves
 * the widgets when the dialog's size changes. Rules enter through SetAnchor; Setup then binds them
 * to widgets and turns automatic rules into fixed anchors; Relayout passes the difference from the
 * last known window rectangle to Reposition. The entries, m_windowRect and m_clientRect are
 * carried forward by each Relayout, so every call builds on the one before. Until Setup has been
 * given a dialog, Relayout and EraseBackground do nothing.
 */
#include "controls/dlgresizer.h"

#include "controls/controlid.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QSizeGrip>
#include <QStyle>
#include <QWidget>
#include <cmath>

namespace {

// For a window this is the area inside its frame, in screen coordinates. Relayout compares such
// rectangles, so one passed in by a caller has to be measured the same way.
QRect windowRectOf(const QWidget* w)
{
    return w->geometry();
}

// Cuts the two edges rather than the width, so controls that share an edge still touch afterwards.
// From 10.5 to 61.0 gives left 10 and width 51, although the real width is 50.5.
QRect toPixels(const QRectF& r)
{
    const int left = static_cast<int>(r.left());
    const int top = static_cast<int>(r.top());
    return QRect(left, top, static_cast<int>(r.right()) - left, static_cast<int>(r.bottom()) - top);
}

} // namespace

CDlgResizer::CDlgResizer()
    : m_backgroundColor(QGuiApplication::palette().color(QPalette::Window))
{
}

// Id 0 only stores the fallback rule and takes no entry, so it succeeds even when the list is
// full. Other ids are appended without looking for an earlier rule of the same id.
bool CDlgResizer::SetAnchor(int id, unsigned flags)
{
    if (id == 0) {
        m_hasDefault = true;
        m_defaultFlags = flags;
        return true;
    }
    if (GetEntryCount() >= kMaxEntries)
        return false;
    Entry e;
    e.id = id;
    e.flags = flags;
    m_entries.push_back(e);
    return true;
}

// A control that reaches across the middle gets both anchors of that axis and so stretches. In a
// client area 200 high the middle is 100: 20 to 40 gives top, 120 to 150 gives bottom, 80 to 120
// gives both.
unsigned CDlgResizer::ResolveAuto(const QRectF& control, const QSizeF& client)
{
    const int midX = static_cast<int>(client.width()) / 2;
    const int midY = static_cast<int>(client.height()) / 2;
    unsigned flags = 0;
    if (control.top() < midY)
        flags |= AnchorTop;
    if (control.bottom() >= midY)
        flags |= AnchorBottom;
    if (control.left() < midX)
        flags |= AnchorLeft;
    if (control.right() >= midX)
        flags |= AnchorRight;
    return flags;
}

// The order of the steps matters. Rules with an id bind first, so that the default rule skips
// their controls; the grip is made after the default pass, so that it gets its own anchors;
// automatic rules are resolved last, against the client size that SetupShrink may have changed.
void CDlgResizer::Setup(QWidget* dialog, unsigned options)
{
    if (!dialog) {
        m_entries.clear();
        return;
    }
    m_dialog = dialog;
    m_windowRect = windowRectOf(dialog);
    m_clientRect = QRectF(dialog->rect());

    for (Entry& e : m_entries) {
        if (e.widget || e.id == 0)
            continue;
        if (QWidget* child = GetDlgItem(dialog, e.id)) {
            e.widget = child;
            e.rect = QRectF(child->geometry());
        }
    }

    if (m_hasDefault) {
        const auto children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            if (child->isWindow() || FindChild(child) >= 0)
                continue;
            if (GetEntryCount() >= kMaxEntries)
                break;
            Entry e;
            e.id = GetDlgCtrlID(child);
            e.flags = m_defaultFlags;
            e.rect = QRectF(child->geometry());
            e.widget = child;
            m_entries.push_back(e);
        }
    }

    if ((options & SetupSizeGrip) && !m_grip) {
        const int w = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dialog);
        auto* grip = new QSizeGrip(dialog);
        grip->setGeometry(dialog->width() - w, dialog->height() - w, w, w);
        grip->show();
        m_grip = grip;
        if (GetEntryCount() < kMaxEntries) {
            Entry e;
            e.flags = AnchorBottom | AnchorRight;
            e.rect = QRectF(grip->geometry());
            e.widget = grip;
            m_entries.push_back(e);
        }
    }

    if (options & SetupShrink) {
        int right = 0;
        int bottom = 0;
        const auto children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            // The grip sits in the corner of the current size; if it counted, the measured area
            // could not shrink.
            if (child->isWindow() || child == m_grip)
                continue;
            // QRect::right() is one less than x plus width: a control at 10 and 80 wide ends at
            // 90, not 89.
            right = std::max(right, child->geometry().x() + child->geometry().width());
            bottom = std::max(bottom, child->geometry().y() + child->geometry().height());
        }
        m_windowRect.setSize(QSize(right, bottom));
        m_clientRect = QRectF(0, 0, right, bottom);
    }

    // Only a rule of exactly AnchorAuto is replaced. The result overwrites it, so a later Setup
    // does not choose again.
    for (Entry& e : m_entries)
        if (e.flags == AnchorAuto)
            e.flags = ResolveAuto(e.rect, m_clientRect.size());
}

// The first match in the chain decides, so DockFill, which is all four dock bits, must be tested
// before DockTop. Docking reads the client rectangle and not the change, so it takes effect even
// when the size stayed the same. Nothing is clamped: a stretched control squeezed to a negative
// width keeps that value and regains its size when the dialog grows.
QRectF CDlgResizer::Reposition(const QRectF& control, unsigned flags, const QRectF& client, const Change& change)
{
    double left = control.left();
    double top = control.top();
    double right = control.right();
    double bottom = control.bottom();
    const double w = control.width();
    const double h = control.height();

    // A docking flag that places the control vertically from the client
    // area leaves nothing for the vertical anchors to do.
    bool docked = true;
    bool dockedVertically = true;
    if ((flags & DockFill) == DockFill) {
        left = client.left();
        top = client.top();
        right = client.right();
        bottom = client.bottom();
    } else if (flags & DockTop) {
        left = client.left();
        right = client.right();
        top = client.top();
        bottom = top + h;
    } else if (flags & DockBottom) {
        left = client.left();
        right = client.right();
        bottom = client.bottom();
        top = bottom - h;
    } else if (flags & DockLeft) {
        top = client.top();
        bottom = client.bottom();
        left = client.left();
        right = left + w;
    } else if (flags & DockRight) {
        top = client.top();
        bottom = client.bottom();
        right = client.right();
        left = right - w;
    } else if (flags & LeftToEdge) {
        left = client.left();
        right = left + w;
        // Only the horizontal edges are settled here, so the top and bottom anchors still apply
        // below.
        dockedVertically = false;
    } else if (flags & RightToEdge) {
        right = client.right();
        dockedVertically = false;
    } else if (flags & TopToEdge) {
        top = client.top();
    } else if (flags & BottomToEdge) {
        bottom = client.bottom();
    } else {
        docked = false;
        dockedVertically = false;
    }

    // Moves one axis. For a control from 100 to 180 and d = 40: both anchors give 100 to 220, the
    // high one alone 140 to 220, none 120 to 200. The low one alone matches no branch and changes
    // nothing.
    auto follow = [](double& low, double& high, unsigned part, unsigned lowFlag, unsigned highFlag, double d) {
        if (part == (lowFlag | highFlag)) {
            high += d;
        } else if (part == highFlag) {
            low += d;
            high += d;
        } else if (part == 0) {
            low += d / 2;
            high += d / 2;
        }
    };
    if (!docked && change.horizontal)
        follow(left, right, flags & (AnchorLeft | AnchorRight), AnchorLeft, AnchorRight, change.dw);
    if (!dockedVertically && change.vertical)
        follow(top, bottom, flags & (AnchorTop | AnchorBottom), AnchorTop, AnchorBottom, change.dh);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void CDlgResizer::Relayout(std::optional<QRect> newWindowRect)
{
    if (!m_dialog)
        return;
    const QRect now = newWindowRect ? *newWindowRect : windowRectOf(m_dialog);
    Change change;
    change.dw = now.width() - m_windowRect.width();
    change.dh = now.height() - m_windowRect.height();
    const bool leftOrRight = now.left() != m_windowRect.left() || now.right() != m_windowRect.right();
    const bool topOrBottom = now.top() != m_windowRect.top() || now.bottom() != m_windowRect.bottom();
    // Moving the dialog shifts its edges but leaves dw and dh at 0, so anchored controls stay put.
    change.horizontal = leftOrRight && change.dw != 0;
    change.vertical = topOrBottom && change.dh != 0;
    // Advanced by the difference, not read from the dialog, which need not have the passed
    // rectangle yet. Docking in the loop below needs the new area.
    m_clientRect.setRight(m_clientRect.right() + change.dw);
    m_clientRect.setBottom(m_clientRect.bottom() + change.dh);

    if (m_grip)
        m_grip->setVisible(!m_dialog->isMaximized());

    // One batch: the dialog repaints once, after every control has moved.
    const bool updates = m_dialog->updatesEnabled();
    m_dialog->setUpdatesEnabled(false);
    for (Entry& e : m_entries) {
        if (!e.widget)
            continue;
        const QRectF moved = Reposition(e.rect, e.flags, m_clientRect, change);
        if (moved != e.rect) {
            // Keeps the real numbers, not the pixels. An unanchored control at 10 goes to 10.5
            // when the width grows by 1 and back to 10 when it shrinks; from the pixel value 10 it
            // would end at 9.5.
            e.rect = moved;
            e.widget->setGeometry(toPixels(moved));
        }
    }
    // Restores the earlier state instead of switching updates on, for a caller who had them off.
    m_dialog->setUpdatesEnabled(updates);
    m_windowRect = now;
}

bool CDlgResizer::EraseBackground(QPainter* painter) const
{
    if (!painter || !m_dialog)
        return false;
    QRegion region(m_dialog->rect());
    const auto children = m_dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow() || !child->isVisible())
            continue;
        // All entries are searched, since a control can have several and PaintOver in one of them
        // is enough.
        bool paintOver = false;
        for (const Entry& e : m_entries)
            if (e.widget == child && (e.flags & PaintOver))
                paintOver = true;
        if (!paintOver)
            region -= child->geometry();
    }
    painter->save();
    painter->setClipRegion(region);
    painter->fillRect(m_dialog->rect(), m_backgroundColor);
    painter->restore();
    return true;
}

// Null gives -1; without that test it would match an entry whose control was not found or has been
// deleted.
int CDlgResizer::FindChild(const QWidget* child) const
{
    for (int i = 0; i < GetEntryCount(); ++i)
        if (child && m_entries[static_cast<size_t>(i)].widget == child)
            return i;
    return -1;
}

bool CDlgResizer::ScreenToClientRect(const QWidget* window, QRect& rect)
{
    if (!window)
        return false;
    rect.moveTopLeft(window->mapFromGlobal(rect.topLeft()));
    return true;
}
