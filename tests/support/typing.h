#pragma once
// Typing into a date or time field as a user does: the field is entered in
// one of the ways a user enters it, then the keys are typed (Shift pressed
// on its own before a ":", as a keyboard sends it). The field's
// window must be shown; what ends the typing (another key, a click, the
// focus leaving) is the test's.

#include <QString>

#include <string>

class QDateTimeEdit;
class QWidget;

namespace testsupport {

enum class FieldEntry {
    ClickAtStart, // a click before the first character: no part selected
    FirstPart,    // the day or the hour selected, as Tab leaves it
    SecondPart,   // the month or the minute selected
    ThirdPart,    // the year or the second selected
    CtrlA,        // everything selected with Ctrl+A
    CursorAtEnd,  // End pressed: nothing selected, the cursor after the text
};

void typeIntoField(QDateTimeEdit* field, FieldEntry entry, const QString& keys);

// Types `keys` key by key (the euro sign as the key event of AltGr+E brings
// it, which QTest cannot type) into a line edit or an editable combo box,
// over its whole text or after it, and returns the text it then holds,
// Windows-1252.
std::string typeOver(QWidget* field, const QString& keys);
std::string typeAtEnd(QWidget* field, const QString& keys);

} // namespace testsupport
