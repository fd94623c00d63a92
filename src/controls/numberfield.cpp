/*
 * Checks number fields as they are typed into, with a Qt validator. Qt hands each changed text to
 * validate, whose pattern, chosen by NumberKind and digit limit, refuses it, keeps it as
 * unfinished or accepts it; fixup repairs an unfinished text when editing ends. AcceptNumbers ties
 * such a validator to a field, and ReadWholeNumber separately turns a text into an int.
 */
#include "controls/numberfield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>

namespace {

class CNumberValidator : public QValidator {
public:
    CNumberValidator(NumberKind kind, int digits, QObject* parent)
        : QValidator(parent)
        , m_kind(kind)
        , m_pattern(Pattern(kind, digits))
    {
    }

    State validate(QString& input, int& pos) const override
    {
        (void)pos;
        // The program writes amounts with a comma; a point typed for it
        // becomes one (the same length, so the cursor stays).
        if (m_kind == NumberKind::Amount)
            input.replace(QLatin1Char('.'), QLatin1Char(','));
        // The pattern takes a euro sign on either side of the number, so "€ 12 €" matches it; the
        // count refuses the second sign.
        if (!m_pattern.match(input).hasMatch() || input.count(QChar(0x20AC)) > 1)
            return Invalid;
        return Unfinished(input) ? Intermediate : Acceptable;
    }

    void fixup(QString& input) const override
    {
        // "-" or a lone euro sign becomes the empty text, which validate accepts.
        if (!HasDigit(input)) {
            input.clear();
            return;
        }
        // "12," is 12.
        static const QRegularExpression separatorAtEnd(QStringLiteral("[.,](?=\\s*\u20ac?\\s*$)"));
        // The lookahead leaves what follows the separator: "12, €" becomes "12 €".
        input.remove(separatorAtEnd);
    }

private:
    static QRegularExpression Pattern(NumberKind kind, int digits)
    {
        // Zero digits must match too, or a field could not be emptied, nor a number begun with its
        // minus sign.
        const QString number = QStringLiteral("\\d{0,%1}").arg(digits);
        switch (kind) {
        case NumberKind::Whole:
            return QRegularExpression(QStringLiteral("^%1$").arg(number));
        case NumberKind::Signed:
            return QRegularExpression(QStringLiteral("^-?%1$").arg(number));
        case NumberKind::Amount:
            return QRegularExpression(QStringLiteral("^ *(\u20ac *)?%1(,\\d{0,2})? *(\u20ac *)?$").arg(number));
        case NumberKind::Decimal:
            break;
        }
        return QRegularExpression(QStringLiteral("^ *%1([.,]\\d{0,2})? *$").arg(number));
    }

    static bool HasDigit(const QString& input)
    {
        return std::any_of(input.begin(), input.end(), [](QChar c) { return c.isDigit(); });
    }

    // A sign, a separator at the end, or a euro sign or blanks alone.
    static bool Unfinished(const QString& input)
    {
        if (input.isEmpty())
            return false;
        // With the euro sign and blanks gone, "12, €" is seen to end in its comma.
        QString number = input;
        number.remove(QChar(0x20AC));
        number = number.trimmed();
        return !HasDigit(input) || number.endsWith(QLatin1Char(',')) || number.endsWith(QLatin1Char('.'));
    }

    NumberKind m_kind;
    QRegularExpression m_pattern;
};

} // namespace

QValidator* NumberValidator(NumberKind kind, int digits, QObject* parent)
{
    return new CNumberValidator(kind, digits, parent);
}

void AcceptNumbers(QLineEdit* edit, NumberKind kind, int digits)
{
    // The edit is the validator's parent and deletes it; setValidator itself takes no ownership.
    edit->setValidator(NumberValidator(kind, digits, edit));
}

void AcceptNumbers(QComboBox* combo, NumberKind kind, int digits)
{
    // The combo must be editable by now: Qt passes the validator on to its line edit.
    combo->setValidator(NumberValidator(kind, digits, combo));
}

std::optional<int> ReadWholeNumber(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t end = text.find_last_not_of(' ') + 1;
    const std::string_view digits = text.substr(first, end - first);
    // Nine digits, leading zeros included, reach at most 999999999, which a 32-bit int holds, so
    // the sum below cannot overflow.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}
