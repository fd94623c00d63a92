#pragma once
// Editable combo boxes and line edits as the dialogs fill and read them:
// texts in the program's code page, set without signalling a change, so
// that only the user's own edits reach a dialog's handlers.

#include <string>

class QComboBox;
class QLineEdit;
class QWidget;

// An editable combo box with control number `id` that lists its items but
// completes nothing and adds nothing typed to them (keepTypedText); a
// `minWidth` of 0 leaves its width to the layout.
QComboBox* editCombo(QWidget* parent, int id, int minWidth = 0);

// Left to itself, an editable combo box takes the list entry that matches
// the typed text as chosen when its field loses the focus or Enter is
// pressed, reporting it as a choice from the list (activated) after the
// typing was reported already. Cut here: typed text reaches the edit
// handlers only, and `activated` means an entry the user took from the list
// (with the mouse or the arrow keys).
void keepTypedText(QComboBox* combo);

std::string comboText(const QComboBox* combo);
// Sets the edit text, also when it is unchanged.
void setComboText(QComboBox* combo, const std::string& text);

// For dialogs that show their logic again after every keystroke: an unchanged
// text is left alone, so the caret and selection of someone typing stay.
void syncComboText(QComboBox* combo, const std::string& text);
void syncFieldText(QLineEdit* edit, const std::string& text);
