/*
 * Paints and runs a push button whose face is a colour swatch with an arrow beside it. A click
 * marks the button active, emits DropDown and waits for the installed chooser; its result goes to
 * OnSelEndOK or OnSelEndCancel, which clear the mark, store the colour and emit the closing
 * signals. While it runs, the chooser may report interim colours through OnSelChange. One chooser
 * serves all pickers, and the selection mode decides which of the two stored colours these steps
 * read and write.
 */
#include "controls/colourpicker.h"

#include "controls/controlid.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {

constexpr int kEdge = 2;

std::optional<QColor> standardChooser(CColourPicker& picker, const QColor& initial)
{
    // An invalid colour means the default here, so the dialog starts from the button face instead.
    QColorDialog dialog(initial.isValid() ? initial : picker.palette().color(QPalette::Button), picker.window());
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &picker,
                     [&picker](const QColor& c) { picker.OnSelChange(c); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

CColourPicker::ColourChooser& chooser()
{
    // Created on first use, so a chooser can be installed before any picker exists.
    static CColourPicker::ColourChooser current = standardChooser;
    return current;
}

} // namespace

CColourPicker::CColourPicker(QWidget* parent)
    : QPushButton(parent)
    , m_bkColour(palette().color(QPalette::Button))
    , m_textColour(palette().color(QPalette::ButtonText))
{
    connect(this, &QPushButton::clicked, this, &CColourPicker::onClicked);
    applySize();
}

CColourPicker::~CColourPicker() = default;

void CColourPicker::SetColourChooser(ColourChooser c)
{
    // An empty function puts the standard dialog back; calling an empty std::function would throw
    // at the next click.
    chooser() = c ? std::move(c) : ColourChooser(standardChooser);
}

int CColourPicker::thumb() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// With edges of 2 and a thumb of 16, side is max(16, 10) = 16, the least size is 36 by 20, and the
// arrow is a 16 by 16 square at (18, 2). A wider placed width only moves the arrow to the right.
CColourPicker::Geometry CColourPicker::ComputeGeometry(QSize placed, int ex, int ey, int thumbWidth, int thumbHeight)
{
    const int side = std::max({thumbWidth, 5 * ex, thumbHeight, 5 * ey});
    Geometry g;
    g.size = QSize(std::max(placed.width(), 2 * ex + 2 * side), side + 2 * ey);
    g.arrow = QRect(g.size.width() - side - ex, ey, side, g.size.height() - 2 * ey);
    return g;
}

void CColourPicker::applySize()
{
    // The button keeps its place and width (at least twice the arrow); its
    // height follows the arrow.
    const Geometry g = ComputeGeometry(QSize(0, 0), kEdge, kEdge, thumb(), thumb());
    setMinimumWidth(g.size.width());
    setFixedHeight(g.size.height());
}

int CColourPicker::controlId() const
{
    return GetDlgCtrlID(this);
}

QColor CColourPicker::GetColour() const
{
    return m_selectionMode == SelectText ? m_textColour : m_bkColour;
}

void CColourPicker::SetColour(const QColor& colour)
{
    if (m_selectionMode == SelectText)
        SetTextColour(colour);
    else
        SetBkColour(colour);
}

void CColourPicker::SetBkColour(const QColor& colour)
{
    m_bkColour = colour;
    update();
}

void CColourPicker::SetTextColour(const QColor& colour)
{
    m_textColour = colour;
    update();
}

void CColourPicker::SetSelectionMode(int mode)
{
    // Any value but SelectText becomes SelectBackground, so the mode is never anything else.
    m_selectionMode = mode == SelectText ? SelectText : SelectBackground;
}

void CColourPicker::onClicked()
{
    // Set before DropDown is emitted, so its receivers already see IsActive() true.
    m_active = true;
    update();
    // Taken before the chooser runs, so a cancel can put this colour back even if OnSelChange
    // stored another one meanwhile.
    const QColor before = GetColour();
    emit DropDown(before, controlId());
    const std::optional<QColor> chosen = chooser()(*this, before);
    if (chosen)
        OnSelEndOK(*chosen);
    else
        OnSelEndCancel(before);
}

void CColourPicker::OnSelEndOK(const QColor& colour)
{
    m_active = false;
    // Read before SetColour overwrites it: choosing the same colour again emits CloseUp and
    // SelEndOK but no SelChange.
    const QColor before = GetColour();
    SetColour(colour);
    emit CloseUp(colour, controlId());
    emit SelEndOK(colour, controlId());
    if (colour != before)
        emit SelChange(colour, controlId());
}

void CColourPicker::OnSelEndCancel(const QColor& restore)
{
    m_active = false;
    SetColour(restore);
    emit CloseUp(restore, controlId());
    emit SelEndCancel(restore, controlId());
}

void CColourPicker::OnSelChange(const QColor& colour)
{
    if (m_trackSelection)
        SetColour(colour);
    emit SelChange(colour, controlId());
}

void CColourPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    // The mouse button is up again while the chooser is open, so m_active keeps the pressed look.
    const bool selected = isDown() || m_active;
    const bool disabled = !isEnabled();
    const QRect item = rect();
    const Geometry g = ComputeGeometry(item.size(), kEdge, kEdge, thumb(), thumb());

    // The drop-down arrow, as a scroll bar draws its down button.
    QRect arrow(item.width() - g.arrow.width() - kEdge, kEdge, g.arrow.width(), item.height() - 2 * kEdge);
    qDrawShadePanel(&p, arrow, pal, selected, 1, &pal.brush(QPalette::Button));
    QStyleOption arrowOption;
    arrowOption.initFrom(this);
    arrowOption.rect = arrow.adjusted(3, 3, -3, -3).translated(selected ? QPoint(1, 1) : QPoint());
    if (disabled)
        arrowOption.state &= ~QStyle::State_Enabled;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, &p, this);

    // A sunken edge around the whole button; the swatch inside it.
    qDrawShadePanel(&p, item, pal, true, kEdge);
    QRect swatch = item.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    // The swatch ends where the arrow begins: at width 100 with an arrow of 16, it covers x 2 to
    // 81 and the arrow starts at 82.
    swatch.setRight(swatch.right() - arrow.width());
    const QColor fill = (disabled || !m_bkColour.isValid()) ? pal.color(QPalette::Button) : m_bkColour;
    p.fillRect(swatch, fill);

    const QString caption = text();
    if (!caption.isEmpty()) {
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        if (disabled) {
            // A light copy one pixel down and right, then a dark one over it, gives the caption an
            // etched look.
            p.setPen(pal.color(QPalette::Light));
            p.drawText(swatch.translated(1, 1), flags, caption);
            p.setPen(pal.color(QPalette::Dark));
            p.drawText(swatch, flags, caption);
        } else {
            p.setPen(m_textColour.isValid() ? m_textColour : QColor(Qt::black));
            p.drawText(swatch, flags, caption);
        }
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = swatch.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
