/*
 * Collects typed digits, points and spaces in m_typed instead of passing them to QDateEdit, and
 * turns them into a date when the typing ends. keyPressEvent starts the collecting and remembers
 * the former date and the part selected; ShowTyped puts the collected text into the line edit;
 * FinishTyping reads it and sets a date. The base class gets a key, a click or the loss of focus
 * only after FinishTyping has run.
 */
#include "entry/datefield.h"

#include "entry/wettkampfdatenlogic.h"
#include "platform/text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

namespace {

bool isTyping(const QString& text)
{
    return text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.') || text[0] == QLatin1Char(' '));
}

} // namespace

CDateField::CDateField(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
}

void CDateField::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (m_typing && event->key() == Qt::Key_Backspace) {
        m_typed.chop(1);
        if (m_typed.isEmpty()) {
            m_typing = false;
            // Nothing typed is left, so the date from before the typing comes back.
            setDate(m_former);
        } else {
            ShowTyped();
        }
        event->accept();
        return;
    }
    if (!isTyping(text)) {
        FinishTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (!m_typing) {
        m_typing = true;
        m_typed.clear();
        m_former = date();
        const QString selected = lineEdit()->selectedText();
        const Section section = currentSection();
        m_part = -1;
        // The part counts only when the selection is exactly the current section's text; a
        // selection of the whole date, or none, leaves -1 and the typing replaces everything.
        if (!selected.isEmpty() && selected == sectionText(section))
            m_part = section == DaySection ? 0 : section == MonthSection ? 1 : section == YearSection ? 2 : -1;
    }
    m_typed += text;
    ShowTyped();
    event->accept();
}

void CDateField::ShowTyped()
{
    if (m_part < 0 || m_typed.contains(QLatin1Char('.'))) {
        lineEdit()->setText(m_typed);
        return;
    }
    QStringList parts = textFromDateTime(m_former.startOfDay()).split(QLatin1Char('.'));
    if (parts.size() != 3) {
        lineEdit()->setText(m_typed);
        return;
    }
    // With 14.02.2026, the month selected and "3" typed, the field shows 14.3.2026 and the cursor
    // goes to 1 + (2 + 1) = 4, behind the 3.
    parts[m_part] = m_typed;
    lineEdit()->setText(parts.join(QLatin1Char('.')));
    int end = static_cast<int>(m_typed.size());
    for (int i = 0; i < m_part; ++i)
        end += static_cast<int>(parts[i].size()) + 1;
    lineEdit()->setCursorPosition(end);
}

void CDateField::FinishTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    QDate typed;
    if (m_part < 0 || m_typed.contains(QLatin1Char('.'))) {
        typed = contestdata::ParseQDate(plat::fromQString(m_typed)).value_or(QDate());
    } else {
        bool number = false;
        const int value = m_typed.trimmed().toInt(&number);
        if (number) {
            int day = m_former.day();
            int month = m_former.month();
            int year = m_former.year();
            (m_part == 0 ? day : m_part == 1 ? month : year) = value;
            // A day the month lacks makes the date invalid: "2" typed over the month of 31.01.2026
            // leaves 31.01.2026.
            typed = QDate(year, month, day);
        }
    }
    const bool fits = typed.isValid() && typed >= minimumDate() && typed <= maximumDate();
    setDate(fits ? typed : m_former);
    // The same date again would leave the typed text standing; the lowest
    // date shows the field's text for it, where it has one.
    const bool special = date() == minimumDate() && !specialValueText().isEmpty();
    lineEdit()->setText(special ? specialValueText() : textFromDateTime(date().startOfDay()));
}

void CDateField::mousePressEvent(QMouseEvent* event)
{
    FinishTyping();
    QDateEdit::mousePressEvent(event);
}

void CDateField::focusOutEvent(QFocusEvent* event)
{
    FinishTyping();
    QDateEdit::focusOutEvent(event);
}
