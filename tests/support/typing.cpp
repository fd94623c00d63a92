#include "support/typing.h"

#include <QDateTimeEdit>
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
        field->setSelectedSection(field->sectionAt(static_cast<int>(entry) - static_cast<int>(FieldEntry::FirstPart)));
        break;
    case FieldEntry::CtrlA:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        break;
    case FieldEntry::CursorAtEnd:
        QTest::keyClick(field, Qt::Key_End);
        break;
    }
    QTest::keyClicks(field, keys);
}

} // namespace testsupport
