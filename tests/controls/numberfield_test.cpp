// Number fields take only what a number of their kind can hold, key by key
// and pasted; the decimal comma of an amount stays, a typed point becomes one.
#include "controls/numberfield.h"

#include "support/typing.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Rows are independent: former is put in by the program, keys are then typed at the end of it, and
// shown is compared byte for byte as UTF-8.
struct Case {
    NumberKind kind;
    const char* former; // the field's text, the cursor after it
    const char* keys;   // UTF-8
    const char* shown;  // UTF-8, once the field was left with Enter
};

TEST(NumberField, TakesOnlyWhatANumberCanHold)
{
    const Case cases[] = {
        {NumberKind::Whole, "", "abc", ""},
        {NumberKind::Whole, "", "a1b2c3", "123"},
        {NumberKind::Whole, "12", "-,5", "125"},
        {NumberKind::Whole, "", "1234567", "1234"},
        {NumberKind::Signed, "", "-5", "-5"},
        {NumberKind::Signed, "", "5-", "5"},
        {NumberKind::Signed, "", "-", ""},
        {NumberKind::Amount, "", "abc", ""},
        {NumberKind::Amount, "", "12,50", "12,50"},
        {NumberKind::Amount, "", "12.50", "12,50"},
        {NumberKind::Amount, "", "12,505", "12,50"},
        {NumberKind::Amount, "", "1,2,3", "1,23"},
        {NumberKind::Amount, "", "12,", "12"},
        {NumberKind::Amount, "\xe2\x82\xac  1", "5", "\xe2\x82\xac  15"},
        {NumberKind::Amount, "7,00", "  \xe2\x82\xac", "7,00  \xe2\x82\xac"},
        {NumberKind::Amount, "\xe2\x82\xac", "\xe2\x82\xac", ""},
        {NumberKind::Decimal, "", "12.5", "12.5"},
        {NumberKind::Decimal, "", "12,5", "12,5"},
        {NumberKind::Decimal, "", "1a,x", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        QLineEdit edit;
        // The limit of 4 stops a whole number at four digits, so 1234567 ends as 1234. It is no
        // limit on the characters of an amount: 12,50 has five.
        AcceptNumbers(&edit, c.kind, 4);
        edit.setText(QString::fromUtf8(c.former));
        testsupport::typeAtEnd(&edit, QString::fromUtf8(c.keys));
        // Return must come before the comparison, because unfinished entries are judged as they
        // stand afterwards: a lone minus ends as an empty field and "12," as 12.
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text().toStdString(), c.shown);
    }
}

TEST(NumberField, PastedTextThatIsNoNumberIsRefusedWhole)
{
    QLineEdit edit;
    AcceptNumbers(&edit, NumberKind::Amount);
    edit.setText(QStringLiteral("5"));
    // Puts the cursor behind the 5 without selecting it; insert() would replace a selection.
    edit.end(false);
    // The leading 0 alone would fit, but the insertion is taken or refused as one piece, so the 5
    // stays alone.
    edit.insert(QStringLiteral("0 Euro"));
    EXPECT_EQ(edit.text().toStdString(), "5");
    edit.insert(QStringLiteral("0.5"));
    EXPECT_EQ(edit.text().toStdString(), "50,5");
}

TEST(NumberField, AWholeNumberIsDigitsAlone)
{
    const std::pair<const char*, int> numbers[] = {{"3", 3}, {" 12 ", 12}, {"007", 7}};
    // No expected value is -1, so a failed read shows up as a mismatch.
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(ReadWholeNumber(text).value_or(-1), value) << text;
    // 1234567890 would still fit a 32-bit int, whose limit is 2147483647, and is refused all the
    // same.
    for (const char* text : {"", " ", "3x", "x3", "-1", "1 2", "1,5", "1234567890"})
        EXPECT_FALSE(ReadWholeNumber(text).has_value()) << text;
}

} // namespace
