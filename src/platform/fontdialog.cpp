#include "platform/fontdialog.h"

#include "platform/text.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRawFont>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// The face a font is drawn with, told by its header table (which holds the
// face file's checksum and dates), or empty when no face could be loaded.
QByteArray faceOf(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() ? raw.fontTable("head") : QByteArray();
}

QFont plainFont(const QString& family, int weight, bool italic)
{
    QFont font(family);
    font.setPointSize(12);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    return font;
}

// The family's own name of its style of this weight and slant. Qt's font
// dialog finds a style by its name and names a font without one in Qt's
// language ("Fett Kursiv"), which no font calls its style: the dialog then
// took the family's first style, a "Condensed Italic" for a bold italic. Of
// several such styles the one the face is drawn with, which the printouts use.
QString ownStyleName(const QString& family, int weight, bool italic)
{
    QStringList fitting;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont font = QFontDatabase::font(family, style, 12);
        if (font.weight() == weight && font.italic() == italic)
            fitting << style;
    }
    if (fitting.isEmpty())
        return {};
    const QString drawn = QFontInfo(plainFont(family, weight, italic)).styleName();
    return fitting.contains(drawn) ? drawn : fitting.first();
}

// The face name under which a face chosen by family and style is drawn again
// from its weight and slant alone, which is all a face name keeps besides
// itself: the family's, or for a style of another width ("Condensed Bold
// Italic" of "DejaVu Serif") the family that holds that width by its own name
// ("DejaVu Serif Condensed"). The family when none does.
QString storedFace(const QFont& chosen)
{
    const QString family = chosen.family();
    const QByteArray face = faceOf(chosen);
    const int weight = chosen.weight();
    const bool italic = chosen.italic();
    if (face.isEmpty() || faceOf(plainFont(family, weight, italic)) == face)
        return family;
    for (const QString& other : QFontDatabase::families()) {
        if (other.startsWith(family + QLatin1Char(' ')) && faceOf(plainFont(other, weight, italic)) == face)
            return other;
    }
    return family;
}

QFont fontOf(const FontChoice& choice)
{
    // A face that is not installed ("Arial" on most Linux systems) shows as
    // the installed family that stands in for it, with that family's styles.
    QString face = toQString(choice.face);
    if (!QFontDatabase::hasFamily(face))
        face = QFontInfo(QFont(face)).family();
    const int weight = std::clamp(choice.weight, 1, 1000);
    QFont font(face);
    font.setPointSizeF(std::max(1, choice.sizeTenths) / 10.0);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(choice.italic);
    const QString style = ownStyleName(face, weight, choice.italic);
    if (!style.isEmpty())
        font.setStyleName(style);
    font.setStrikeOut(choice.strikeOut);
    font.setUnderline(choice.underline);
    return font;
}

} // namespace

CFontColourDialog::CFontColourDialog(const FontChoice& initial, QWidget* parent)
    : QDialog(parent)
{
    // The dialogs' texts are Qt's own, in the language of Qt's translations.
    setWindowTitle(QCoreApplication::translate("QFontDialog", "Select Font"));

    // Qt's font dialog, without its buttons, as a part of this one.
    m_font = new QFontDialog(this);
    m_font->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_font->setWindowFlags(Qt::Widget);
    m_font->setSizeGripEnabled(false);

    m_colourButton = new QPushButton(QCoreApplication::translate("QColorDialog", "Select Color"), this);
    connect(m_colourButton, &QPushButton::clicked, this, &CFontColourDialog::chooseColour);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_colourButton);
    bottom->addStretch(1);
    bottom->addWidget(m_buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_font, 1);
    layout->addLayout(bottom);

    SetChoice(initial);
}

CFontColourDialog::~CFontColourDialog() = default;

void CFontColourDialog::SetChoice(const FontChoice& choice)
{
    m_font->setCurrentFont(fontOf(choice));
    SetColour(QColor(choice.red & 0xFF, choice.green & 0xFF, choice.blue & 0xFF));
}

FontChoice CFontColourDialog::GetChoice() const
{
    const QFont font = m_font->currentFont();
    FontChoice choice;
    choice.face = fromQString(storedFace(font));
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pointSize();
    choice.sizeTenths = static_cast<int>(std::lround(points * 10));
    choice.weight = static_cast<int>(font.weight());
    choice.italic = font.italic();
    choice.strikeOut = font.strikeOut();
    choice.underline = font.underline();
    choice.red = m_colour.red();
    choice.green = m_colour.green();
    choice.blue = m_colour.blue();
    return choice;
}

void CFontColourDialog::SetColour(const QColor& colour)
{
    m_colour = colour.isValid() ? colour : QColor(Qt::black);
    m_colourButton->setIcon(swatch(m_colour));
    // The font part's sample (the line in its "Sample" frame) shows the colour too.
    for (QLineEdit* edit : m_font->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QGroupBox*>(edit->parentWidget()))
            continue;
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, m_colour);
        edit->setPalette(palette);
    }
}

void CFontColourDialog::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(m_colour, this);
    if (chosen.isValid())
        SetColour(chosen);
}

std::optional<FontChoice> UiHandler::fontDialog(QWidget* owner, const FontChoice& initial)
{
    CFontColourDialog dialog(initial, owner ? owner : QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetChoice();
}

std::optional<FontChoice> fontDialog(const FontChoice& initial, QWidget* owner)
{
    return uiHandler().fontDialog(owner, initial);
}

} // namespace plat
