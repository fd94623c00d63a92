/*
 * Sends key and mouse events straight to Qt widgets, so their own input handling decides what text
 * results. Date and time fields are first brought into a chosen cursor or selection state and then
 * typed into. Line edits and combo boxes share one helper, which differs only in replacing the
 * text or adding to it.
 */
#include "support/typing.h"

#include "platform/text.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

void typeIntoField(QDateTimeEdit* field, FieldEntry entry, const QString& keys)
{
    field->setFocus();
    QLineEdit* line = field->findChild<QLineEdit*>();
    switch (entry) {
    case FieldEntry::ClickAtStart:
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, line->height() / 2));
        break;
    case FieldEntry::FirstPart:
    case FieldEntry::SecondPart:
    case FieldEntry::ThirdPart:
        // Needs the three part enumerators to stay consecutive: ThirdPart minus FirstPart gives
        // section index 2.
        field->setSelectedSection(field->sectionAt(static_cast<int>(entry) - static_cast<int>(FieldEntry::FirstPart)));
        break;
    case FieldEntry::CtrlA:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case FieldEntry::CursorAtEnd:
        QTest::keyClick(field, Qt::Key_End);
        break;
    }
    // As a keyboard types them: a character that needs Shift comes after a
    // press of Shift of its own.
    for (const QChar key : keys) {
        const bool shifted = key == QLatin1Char(':');
        if (shifted)
            QTest::keyPress(field, Qt::Key_Shift);
        QTest::keyClick(field, key.toLatin1(), shifted ? Qt::ShiftModifier : Qt::NoModifier);
        if (shifted)
            QTest::keyRelease(field, Qt::Key_Shift, Qt::ShiftModifier);
    }
}

namespace {

std::string typeKeys(QWidget* field, const QString& keys, bool over)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(field);
    // A combo box that is not editable has no line edit, so it ends in the "(no text field)"
    // result below.
    if (auto* combo = qobject_cast<QComboBox*>(field))
        line = combo->lineEdit();
    if (!line)
        return "(no text field)";
    if (over)
        line->selectAll();
    else
        line->end(false);
    for (const QChar key : keys) {
        if (key.unicode() < 0x80) {
            QTest::keyClick(line, key.toLatin1());
            continue;
        }
        // The character travels as the event's text, with no key code; a line edit inserts that
        // text on the press, so no release is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
        QApplication::sendEvent(line, &press);
    }
    // Read back from the widget, so characters it refused, through a validator or length limit,
    // are missing here.
    return plat::fromQString(line->text());
}

} // namespace

std::string typeOver(QWidget* field, const QString& keys)
{
    return typeKeys(field, keys, true);
}

std::string typeAtEnd(QWidget* field, const QString& keys)
{
    return typeKeys(field, keys, false);
}

} // namespace testsupport
