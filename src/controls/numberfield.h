#pragma once
// Fields that hold a number take only what a number can hold: keys and
// pasted text that would make anything else of the field's text are refused
// as they come, so that a fee of "abc" or a team count of "abc" can never be
// typed. What the program puts into a field itself is not checked.

#include <optional>
#include <string_view>

class QComboBox;
class QLineEdit;
class QValidator;
class QObject;

enum class NumberKind {
    Whole,   // digits: counts, places, start numbers, years, font sizes
    Signed,  // digits with a minus sign before them: points
    Amount,  // an amount of money: "12", "12,50", or with the euro sign before or after it
             // as the amount lists write it; the decimal comma stays as typed and a typed
             // point becomes one
    Decimal, // a measure: "12", "12,5" or "12.5", the separator as typed
};

// `digits` is the most digits before the decimals. When the field is left, a
// text that ends in its decimal separator is taken back to the whole number,
// and one without a digit is emptied.
QValidator* NumberValidator(NumberKind kind, int digits, QObject* parent);
void AcceptNumbers(QLineEdit* edit, NumberKind kind, int digits = 6);
void AcceptNumbers(QComboBox* combo, NumberKind kind, int digits = 6);

// A whole number as a number field holds it: digits alone, blanks around them
// allowed; nothing for any other text ("3x", "x", "-1", "").
std::optional<int> ReadWholeNumber(std::string_view text);
