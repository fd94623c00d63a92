/*
 * Shows rich text in a tooltip window painted over a three-colour gradient, and drives it from the
 * events of an item view. TrackItemView turns a tooltip event into a row, tells the caller that
 * row and then asks for the text, which ShowTip converts, sizes and places. Leaving the row, a
 * click or the wheel ends in HideTip.
 */
#include "platform/htmltooltip.h"

#include "platform/text.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace plat {

HtmlTooltip::HtmlTooltip(QWidget* owner)
    : QLabel(owner ? owner->window() : nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
    , m_colours{QColor(123, 158, 198), QColor(173, 207, 247), QColor(198, 239, 255)}
{
    setTextFormat(Qt::RichText);
    setMargin(4);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::ToolTipText);
    hide();
}

HtmlTooltip::~HtmlTooltip() = default;

void HtmlTooltip::SetColours(const QColor& top, const QColor& middle, const QColor& bottom)
{
    m_colours = {top, middle, bottom};
    update();
}

QString HtmlTooltip::MapSystemColours(const QString& html, const QPalette& palette)
{
    QString text = html;
    // Only this exact spelling is matched, unquoted and in lower case. With a button colour of
    // #f0f0f0 the text becomes "bgcolor=#f0f0f0".
    text.replace(QStringLiteral("bgcolor=buttonface"),
                 QStringLiteral("bgcolor=") + palette.color(QPalette::Button).name());
    text.replace(QStringLiteral("bgcolor=window"), QStringLiteral("bgcolor=") + palette.color(QPalette::Base).name());
    return text;
}

void HtmlTooltip::ShowTip(const QPoint& globalPos, const std::string& html)
{
    if (html.empty()) {
        HideTip();
        return;
    }
    setText(MapSystemColours(toQString(html), palette()));
    // The size must be settled first, since the placement below uses width() and height().
    adjustSize();
    QPoint pos = globalPos + QPoint(2, 16);
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        if (pos.x() + width() > area.right())
            pos.setX(std::max(area.left(), area.right() - width()));
        // A tip too low moves above the mouse: at y 1000, height 100 and bottom 1039, 1016 + 100
        // is too far, so it goes to 896.
        if (pos.y() + height() > area.bottom())
            pos.setY(std::max(area.top(), globalPos.y() - height() - 4));
    }
    move(pos);
    show();
    raise();
}

void HtmlTooltip::HideTip()
{
    hide();
}

bool HtmlTooltip::TrackItemView(const QAbstractItemView* view, QEvent* event, int shownRow,
                                const std::function<void(int row)>& hotRow,
                                const std::function<std::string()>& tipText)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int row = view->indexAt(help->pos()).row();
        // tipText takes no row, so hotRow has to come first. It is also told -1 when the mouse is
        // over no item.
        hotRow(row);
        if (row < 0)
            HideTip();
        else
            ShowTip(help->globalPos(), tipText());
        return true;
    }
    case QEvent::MouseMove:
        // The tip belongs to one row: moving on to another takes it away.
        if (view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row() != shownRow)
            HideTip();
        return false;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        HideTip();
        return false;
    default:
        return false;
    }
}

void HtmlTooltip::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before QLabel::paintEvent opens its own on the same widget, hence
        // the inner block.
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0.0, m_colours[0]);
        gradient.setColorAt(0.5, m_colours[1]);
        gradient.setColorAt(1.0, m_colours[2]);
        painter.fillRect(rect(), gradient);
        painter.setPen(m_colours[0].darker(160));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QLabel::paintEvent(event);
}

} // namespace plat
