// The one date and time field: what is typed over it lands as typed, however
// the field was entered; what names no day or time is refused with the
// language file's message and the former value stays.
#include "controls/datefield.h"
#include "core/inifile.h"
#include "core/language.h"

#include "support/fixtures.h"
#include "support/typing.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using testsupport::FieldEntry;

class DateField : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        lang::loadLanguageFile(m_texts, "deutsch");
    }

    struct Case {
        FieldEntry entry;
        const char* keys;
        const char* shown; // the field's text once the typing ended
        bool refused;
    };

    // Types each case into a fresh field holding `former` and ends the
    // typing as a user does, with a click on the next control.
    void run(CDateField::Kind kind, const QDateTime& former, std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys);
            ui().reset();
            QWidget window;
            auto* field = new CDateField(&window, kind);
            auto* next = new QPushButton(QStringLiteral("OK"), &window);
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(field);
            layout->addWidget(next);
            field->SetTexts(m_texts);
            field->setDateTime(former);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

            testsupport::typeIntoField(field, c.entry, QString::fromLatin1(c.keys));
            QTest::mouseClick(next, Qt::LeftButton);
            EXPECT_EQ(field->text().toStdString(), c.shown);
            ASSERT_EQ(ui().messages.size(), c.refused ? 1u : 0u);
            if (c.refused) {
                const std::string& text = ui().messages[0].text;
                EXPECT_NE(text.find(kind == CDateField::Kind::Date ? "Dieses Datum gibt es nicht"
                                                                   : "Diese Uhrzeit gibt es nicht"),
                          std::string::npos)
                    << text;
                EXPECT_NE(text.find(QString::fromLatin1(c.keys).trimmed().toStdString()), std::string::npos)
                    << text;
            }
        }
    }

    CIniTextFile m_texts{4};
};

TEST_F(DateField, ADateTypedOverTheFieldLandsAsTyped)
{
    // "Today" is a day of February, which has no 30th or 31st.
    run(CDateField::Kind::Date, QDateTime(QDate(2026, 2, 14), QTime(0, 0)),
        {
            {FieldEntry::ClickAtStart, "01.03.1990", "01.03.1990", false},
            {FieldEntry::FirstPart, "01.03.1990", "01.03.1990", false},
            {FieldEntry::CtrlA, "9.3.2026", "09.03.2026", false},
            {FieldEntry::CursorAtEnd, "12. 05. 2006", "12.05.2006", false},
            // Digits alone over a part selected on its own: that part.
            {FieldEntry::FirstPart, "01", "01.02.2026", false},
            {FieldEntry::SecondPart, "3", "14.03.2026", false},
            {FieldEntry::ThirdPart, "1990", "14.02.1990", false},
            // No such day: refused, the date stays.
            {FieldEntry::ClickAtStart, "31.02.2026", "14.02.2026", true},
            {FieldEntry::FirstPart, "30", "14.02.2026", true},
            {FieldEntry::CtrlA, "14022026", "14.02.2026", true},
        });
}

TEST_F(DateField, ATimeTypedOverTheFieldLandsAsTyped)
{
    run(CDateField::Kind::Time, QDateTime(QDate(2000, 1, 1), QTime(10, 15, 0)),
        {
            {FieldEntry::ClickAtStart, "09:30", "9:30:00", false},
            {FieldEntry::CtrlA, "9:30", "9:30:00", false},
            {FieldEntry::FirstPart, "14:05:30", "14:05:30", false},
            {FieldEntry::FirstPart, "8", "8:15:00", false},
            {FieldEntry::SecondPart, "45", "10:45:00", false},
            {FieldEntry::ClickAtStart, "24:00", "10:15:00", true},
            {FieldEntry::CtrlA, "9:60", "10:15:00", true},
        });
}

TEST_F(DateField, ShowsTheDigitsItReadsWhateverTheDesktopsLocaleWrites)
{
    const QLocale desktop;
    const struct {
        QLocale locale;
        QLocale::Language calendar; // the language of the calendar's names
    } desktops[] = {{QLocale(QLocale::German, QLocale::Germany), QLocale::German},
                    // A locale that writes digits of its own.
                    {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale::C}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.locale.name().toStdString());
        QLocale::setDefault(d.locale);
        QWidget window;
        auto* date = new CDateField(&window);
        auto* time = new CDateField(&window, CDateField::Kind::Time);
        date->setDate(QDate(2024, 3, 5));
        time->setTime(QTime(9, 30, 0));
        date->setCalendarPopup(true);
        const QLocale::Language calendar = date->calendarWidget()->locale().language();
        QLocale::setDefault(desktop);
        EXPECT_EQ(date->text().toStdString(), "05.03.2024");
        EXPECT_EQ(time->text().toStdString(), "9:30:00");
        EXPECT_EQ(calendar, d.calendar);
    }
}

TEST_F(DateField, TheWindowReadsWhatIsStillBeingTyped)
{
    QWidget window;
    auto* date = new CDateField(&window);
    auto* time = new CDateField(&window, CDateField::Kind::Time);
    (new QVBoxLayout(&window))->addWidget(date);
    window.layout()->addWidget(time);
    date->setDate(QDate(2026, 2, 14));
    time->setTime(QTime(10, 15));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Still in the field: a window reading it (OK by its shortcut) gets what
    // was typed, not the picker's reading of the half-typed text.
    testsupport::typeIntoField(date, FieldEntry::ClickAtStart, QStringLiteral("1.3.1990"));
    EXPECT_EQ(date->TypedDate().toString(Qt::ISODate).toStdString(), "1990-03-01");
    testsupport::typeIntoField(time, FieldEntry::ClickAtStart, QStringLiteral("09:30"));
    EXPECT_EQ(time->TypedTime().toString(Qt::ISODate).toStdString(), "09:30:00");

    // Backspace takes back the last key; Escape drops the typing.
    testsupport::typeIntoField(date, FieldEntry::ClickAtStart, QStringLiteral("2.4.20266"));
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->TypedDate().toString(Qt::ISODate).toStdString(), "2026-04-02");
    testsupport::typeIntoField(date, FieldEntry::ClickAtStart, QStringLiteral("5.5.2005"));
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(date->TypedDate().toString(Qt::ISODate).toStdString(), "2026-04-02");
    EXPECT_TRUE(ui().messages.empty());
}

TEST(DateFieldText, DatesAndTimesAreReadDayFirstAndWithinTheCalendar)
{
    auto iso = [](const auto& value) { return value ? value->toString(Qt::ISODate).toStdString() : "none"; };
    const std::pair<const char*, const char*> dates[] = {
        {"03.04.2024", "2024-04-03"}, {"12. 05. 2006", "2006-05-12"}, {" 1.2.2025 ", "2025-02-01"},
        {"29.02.2024", "2024-02-29"}, {"29.02.2026", "none"},         {"31.04.2026", "none"},
        {"2024-04-03", "none"},       {"03.04.", "none"},             {"", "none"},
    };
    for (const auto& [text, date] : dates)
        EXPECT_EQ(iso(datefield::ReadDate(text)), date) << text;

    const struct {
        const char* text;
        int parts;
        const char* time;
    } times[] = {
        {"9:30", 0, "09:30:00"}, {"09:30:15", 0, "09:30:15"}, {"23:59", 0, "23:59:00"},
        {"9:30", 3, "none"},     {"9:05:0", 3, "09:05:00"},   {"24:00", 0, "none"},
        {"9:60", 0, "none"},     {"930", 0, "none"},          {"9:30:00:00", 0, "none"},
    };
    for (const auto& c : times)
        EXPECT_EQ(iso(datefield::ReadTime(c.text, c.parts)), c.time) << c.text;
}

} // namespace
