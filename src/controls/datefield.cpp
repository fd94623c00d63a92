/*
 * Collects typed digits, separators and blanks apart from the picker's own editing and reads them
 * in one go. The first such key saves the current value in m_former; later ones extend m_typed,
 * which is shown with the line edit's signals blocked. FinishTyping ends this state: it reads the
 * text, sets the new value or m_former, and shows a message on refusal. Clicks, the wheel, focus
 * loss, other keys, TypedDate and TypedTime call it before they go on.
 */
#include "controls/datefield.h"

#include "core/inifile.h"
#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <vector>

namespace datefield {

namespace {

// Reads the numbers of `text` separated by `separator`, blanks around each
// number allowed; nothing unless there are `least` to `most` of them.
std::optional<std::vector<int>> numbers(std::string_view text, char separator, size_t least, size_t most)
{
    std::vector<int> values;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    // Each round needs a number, so an empty text or a trailing separator ("9:") gives nothing,
    // while "12. 05. 2006" gives 12, 5 and 2006.
    while (true) {
        skipBlanks();
        const size_t first = i;
        long value = 0;
        // Six digits at most are taken, which keeps the value far from overflow; a seventh makes
        // the next check refuse the text.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - first < 6)
            value = value * 10 + (text[i++] - '0');
        if (i == first || (i < text.size() && text[i] >= '0' && text[i] <= '9'))
            return std::nullopt;
        values.push_back(static_cast<int>(value));
        skipBlanks();
        if (i == text.size())
            break;
        if (text[i] != separator)
            return std::nullopt;
        ++i;
    }
    if (values.size() < least || values.size() > most)
        return std::nullopt;
    return values;
}

} // namespace

std::optional<QDate> ReadDate(std::string_view text)
{
    const auto v = numbers(text, '.', 3, 3);
    // The text has the day first and QDate the year first, hence the reversed indexes.
    // "31.02.2026" fails here; a short year is taken as written, so "14.2.26" lies in the year 26.
    if (!v || !QDate::isValid((*v)[2], (*v)[1], (*v)[0]))
        return std::nullopt;
    return QDate((*v)[2], (*v)[1], (*v)[0]);
}

std::optional<QTime> ReadTime(std::string_view text, int parts)
{
    // Any `parts` other than 3 accepts both forms, and missing seconds count as 0: "9:30" becomes
    // 9:30:00.
    const auto v = numbers(text, ':', parts == 3 ? 3 : 2, 3);
    if (!v)
        return std::nullopt;
    const int second = v->size() == 3 ? (*v)[2] : 0;
    if (!QTime::isValid((*v)[0], (*v)[1], second))
        return std::nullopt;
    return QTime((*v)[0], (*v)[1], second);
}

} // namespace datefield

CDateField::CDateField(QWidget* parent, Kind kind)
    : QDateTimeEdit(parent)
    , m_kind(kind)
    , m_separator(kind == Kind::Date ? QLatin1Char('.') : QLatin1Char(':'))
{
    // The field shows the digits the program stores and reads back. A desktop
    // locale with digits of its own gives way; any other keeps the calendar's
    // month and day names in the desktop's language.
    if (locale().zeroDigit() != QStringLiteral("0"))
        setLocale(QLocale::c());
    setDisplayFormat(kind == Kind::Date ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("H:mm:ss"));
    // A click into the text ends the typing as well.
    lineEdit()->installEventFilter(this);
}

bool CDateField::eventFilter(QObject* watched, QEvent* event)
{
    // Clicks on the text reach the line edit, not this widget's mousePressEvent, so they are
    // caught here and then handed on.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        FinishTyping();
    return QDateTimeEdit::eventFilter(watched, event);
}

void CDateField::SetTexts(const CIniTextFile& language)
{
    const std::string key = m_kind == Kind::Date ? "Kein_Datum" : "Keine_Uhrzeit";
    m_refusal = language.GetValue(datefield::kSection, key, "");
    m_hint = language.GetValue(datefield::kSection, key + "_Hinweis", "");
    m_caption = lang::captionText(language, lang::Caption::Information);
}

bool CDateField::IsTypingKey(const QString& text) const
{
    // Keys such as the arrows carry no text and fail the length test, so they end the typing.
    return text.size() == 1 && (text[0].isDigit() || text[0] == m_separator || text[0] == QLatin1Char(' '));
}

void CDateField::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (m_typing && event->key() == Qt::Key_Backspace) {
        m_typed.chop(1);
        if (m_typed.isEmpty()) {
            // Deleting the last typed character ends the typing without a message and brings the
            // former value back.
            m_typing = false;
            setDateTime(m_former);
            ShowValue();
        } else {
            ShowTyped();
        }
        event->accept();
        return;
    }
    // Shift or AltGr held for a separator (":" is Shift+. or Shift+;) is
    // part of the typing.
    static constexpr Qt::Key kModifiers[] = {Qt::Key_Shift, Qt::Key_AltGr, Qt::Key_Control, Qt::Key_Alt,
                                             Qt::Key_Meta, Qt::Key_CapsLock};
    if (m_typing && std::find(std::begin(kModifiers), std::end(kModifiers), event->key()) != std::end(kModifiers)) {
        event->accept();
        return;
    }
    if (m_typing && event->key() == Qt::Key_Escape) {
        // Escape drops what was typed.
        m_typing = false;
        setDateTime(m_former);
        ShowValue();
    }
    if (!IsTypingKey(text)) {
        FinishTyping();
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    if (!m_typing) {
        m_typing = true;
        m_typed.clear();
        // Saved before the text changes, since refusal, Escape and the untouched parts all rely on
        // it.
        m_former = dateTime();
        const QString selected = lineEdit()->selectedText();
        m_part = -1;
        // Only a selection equal to the current section counts as one part. In "14.02.2026" a
        // selected "02" gives part 1; with everything selected, m_part stays -1 and the whole
        // value is replaced.
        if (!selected.isEmpty() && selected == sectionText(currentSection()))
            m_part = currentSectionIndex();
    }
    m_typed += text;
    ShowTyped();
    event->accept();
}

QString CDateField::TypedText() const
{
    // A typed separator means a whole value. Otherwise "5" typed over part 1 of 14.02.2026 gives
    // "14.5.2026".
    if (m_part < 0 || m_typed.contains(m_separator))
        return m_typed;
    QStringList parts = textFromDateTime(m_former).split(m_separator);
    if (m_part >= parts.size())
        return m_typed;
    parts[m_part] = m_typed;
    return parts.join(m_separator);
}

void CDateField::ShowTyped()
{
    // The picker reads nothing of it before the typing ends.
    const QSignalBlocker blocker(lineEdit());
    const QString shown = TypedText();
    lineEdit()->setText(shown);
    if (m_part < 0 || m_typed.contains(m_separator))
        return;
    const QStringList parts = shown.split(m_separator);
    // setText leaves the cursor at the end, so it is moved behind the typed part: for "5" in
    // "14.5.2026" that is 1 + 2 + 1 = 4.
    int end = static_cast<int>(m_typed.size());
    for (int i = 0; i < m_part && i < parts.size(); ++i)
        end += static_cast<int>(parts[i].size()) + 1;
    lineEdit()->setCursorPosition(end);
}

std::optional<QDateTime> CDateField::Read(const QString& text) const
{
    // The half the field does not show is carried over from m_former, and a value outside the
    // field's limits is refused like an unreadable one.
    const std::string typed = plat::fromQString(text);
    if (m_kind == Kind::Date) {
        const std::optional<QDate> date = datefield::ReadDate(typed);
        if (!date || *date < minimumDate() || *date > maximumDate())
            return std::nullopt;
        return QDateTime(*date, m_former.time());
    }
    const std::optional<QTime> time = datefield::ReadTime(typed);
    if (!time || *time < minimumTime() || *time > maximumTime())
        return std::nullopt;
    return QDateTime(m_former.date(), *time);
}

void CDateField::ShowValue()
{
    // The same value again would leave the typed text standing.
    if (!specialValueText().isEmpty() && dateTime() == minimumDateTime())
        lineEdit()->setText(specialValueText());
    else
        lineEdit()->setText(textFromDateTime(dateTime()));
}

bool CDateField::FinishTyping()
{
    if (!m_typing)
        return true;
    // Cleared before the message box opens: the box takes the focus, and the FinishTyping called
    // from focusOutEvent must find nothing left to read.
    m_typing = false;
    const QString typed = TypedText();
    const std::optional<QDateTime> value = Read(typed);
    setDateTime(value ? *value : m_former);
    ShowValue();
    if (!value)
        Refuse(typed.trimmed());
    return value.has_value();
}

void CDateField::Refuse(const QString& typed)
{
    std::string text = m_refusal;
    // The refusal, the typed text and the hint each get a line; empty ones are skipped so that no
    // blank lines appear.
    for (const std::string& line : {plat::fromQString(typed), m_hint})
        if (!line.empty())
            text += (text.empty() ? "" : "\n") + line;
    plat::messageBox(text, m_caption, plat::MB_OK | plat::MB_ICONEXCLAMATION, window());
}

namespace {

// Where no date is allowed, the field's lowest date stands for none and
// shows as an empty field.
const QDate kNoDate(1900, 1, 1);

} // namespace

QDate CDateField::TypedDate()
{
    // Pending text is read first; if it is refused, the former date is returned.
    FinishTyping();
    if (m_allowsNoDate && date() == minimumDate())
        return {};
    return date();
}

void CDateField::AllowNoDate()
{
    m_allowsNoDate = true;
    // The minimum is lowered before setDate, which would otherwise not accept a date below it. The
    // special text is a blank because an empty one would switch the feature off. From then on
    // 01.01.1900 itself reads as no date.
    setMinimumDate(kNoDate);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kNoDate);
}

void CDateField::ShowDate(const QDate& date)
{
    // Without AllowNoDate an invalid date goes to setDate, which ignores it, so the field keeps
    // its value.
    setDate(date.isValid() || !m_allowsNoDate ? date : minimumDate());
}

QTime CDateField::TypedTime()
{
    FinishTyping();
    return time();
}

void CDateField::mousePressEvent(QMouseEvent* event)
{
    FinishTyping();
    QDateTimeEdit::mousePressEvent(event);
}

void CDateField::wheelEvent(QWheelEvent* event)
{
    // The typed value is set first, so the wheel steps from it and not from the former one.
    FinishTyping();
    QDateTimeEdit::wheelEvent(event);
}

void CDateField::focusOutEvent(QFocusEvent* event)
{
    FinishTyping();
    QDateTimeEdit::focusOutEvent(event);
}

void SetDateFieldTexts(QWidget* window, const CIniTextFile& language)
{
    // The search includes fields nested in group boxes, but a field created later needs its own
    // SetTexts call.
    for (CDateField* field : window->findChildren<CDateField*>())
        field->SetTexts(language);
}
