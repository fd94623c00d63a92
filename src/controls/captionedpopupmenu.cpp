/*
 * Puts a painted title item at the head of a popup menu. AddCaption() wraps a small widget in a
 * widget action, and that widget holds no state of its own: it asks the menu for size, text, font
 * and colours whenever it is measured or painted. A change to the menu's fields therefore needs
 * only a repaint of the widget.
 */
#include "controls/captionedpopupmenu.h"

#include "platform/text.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QWidgetAction>

namespace {

class CaptionItem : public QWidget {
public:
    explicit CaptionItem(CCaptionedPopupMenu* menu)
        : m_menu(menu)
    {
    }
    QSize sizeHint() const override { return m_menu->MeasureCaption(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool gradients = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::LinearGradientFill);
        CCaptionedPopupMenu::DrawCaption(p, rect(), m_menu->GetCaptionText(), m_menu->GetCaptionFont(),
                                         m_menu->CheckMarkWidth() + 8, m_menu->GetStartColor(),
                                         m_menu->GetEndColor(), m_menu->GetTextColor(), gradients);
    }

private:
    CCaptionedPopupMenu* m_menu;
};

} // namespace

// The end colour is computed from the start colour, so m_startColor must stay declared before
// m_endColor. The font is a copy; later changes to the menu's font do not reach the caption.
CCaptionedPopupMenu::CCaptionedPopupMenu(QWidget* parent)
    : QMenu(parent)
    , m_captionFont(font())
    , m_startColor(palette().color(QPalette::Active, QPalette::Highlight))
    , m_endColor(m_startColor.lighter(160))
    , m_textColor(palette().color(QPalette::Active, QPalette::HighlightedText))
{
    m_captionFont.setWeight(QFont::Bold);
}

CCaptionedPopupMenu::~CCaptionedPopupMenu() = default;

void CCaptionedPopupMenu::SetGradientEndColor(const QColor& color)
{
    m_endColor = color;
    if (m_caption && m_caption->defaultWidget())
        m_caption->defaultWidget()->update();
}

void CCaptionedPopupMenu::AddCaption(const std::string& text)
{
    m_captionText = plat::toQString(text);
    // The menu owns the action and the action owns its default widget, so the widget's pointer
    // back to the menu holds for as long as it can be painted.
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(new CaptionItem(this));
    action->setText(m_captionText);
    action->setData(0);
    action->setEnabled(false);
    const QList<QAction*> existing = actions();
    // With a null position insertAction() appends, which covers a menu that is still empty.
    insertAction(existing.isEmpty() ? nullptr : existing.first(), action);
    m_caption = action;
}

QAction* CCaptionedPopupMenu::CaptionAction() const
{
    return m_caption;
}

int CCaptionedPopupMenu::CheckMarkWidth() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
}

QSize CCaptionedPopupMenu::MeasureCaption() const
{
    const QFontMetrics fm(m_captionFont);
    // The 8 is the gap also used for the text indent in CaptionItem::paintEvent(), so change both
    // together. A 100-pixel text with a 13-pixel check mark gives 123, leaving 2 pixels at the
    // right.
    return QSize(fm.horizontalAdvance(m_captionText) + CheckMarkWidth() + 8 + 2, fm.height() + 2);
}

void CCaptionedPopupMenu::DrawCaption(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                                      int textIndent, const QColor& start, const QColor& end,
                                      const QColor& textColor, bool gradientAvailable)
{
    painter.save();
    if (gradientAvailable && start != end) {
        // The last column and row stay out of the gradient.
        const QRect r = rect.adjusted(0, 0, -1, -1);
        // QRect::right() is the last pixel, so + 1 ends the gradient on the far edge of the filled
        // area.
        QLinearGradient gradient(r.topLeft(), QPointF(r.right() + 1, r.top()));
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        painter.fillRect(r, gradient);
    } else {
        painter.fillRect(rect, start);
    }
    painter.setPen(textColor);
    painter.setFont(font);
    painter.drawText(rect.adjusted(textIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}
