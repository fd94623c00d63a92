#pragma once
// The one field for dates and times: a date or a time is typed into it as the
// program writes it ("14.02.2026", "9:30"), whatever was selected and
// wherever the cursor stood. The plain picker takes each digit into the part
// at the cursor, refuses a day that the month shown cannot have and moves on
// by itself once a part is full, so that a typed date or time came out mixed
// with the former one ("09:30" typed after a click gave 3:30, a day typed
// over today's kept today's). Here what is typed in one go is collected and
// read when the typing ends (another key, a click, the wheel, the focus
// leaving, or the window reading the field): with a separator as a whole date
// or time; digits alone, typed over a part selected on its own, as that part.
// What names no day of the calendar or no time of day is refused with a
// message from the language file, and the former value stays.

#include <QDate>
#include <QDateTimeEdit>
#include <QString>
#include <QTime>

#include <optional>
#include <string>
#include <string_view>

class CIniTextFile;

namespace datefield {

// The day first, as the program writes it: "12.05.2006", also with blanks
// around the numbers ("12. 05. 2006"). Nothing when the text is no such date
// or names no day of the calendar.
std::optional<QDate> ReadDate(std::string_view text);
// "9:30" or "9:30:15", blanks around the numbers allowed; with `parts` 3 only
// the form with seconds. Nothing when the text names no time of day.
std::optional<QTime> ReadTime(std::string_view text, int parts = 0);

// The section and keys of the refusal messages in the language files.
inline constexpr const char* kSection = "Eingabefelder";

} // namespace datefield

class CDateField : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class Kind { Date, Time };
    // A date shows day first, "dd.MM.yyyy"; a time "H:mm:ss".
    explicit CDateField(QWidget* parent = nullptr, Kind kind = Kind::Date);

    // The refusal's message and caption, from the window's language file.
    void SetTexts(const CIniTextFile& language);

    // Reads what is being typed now. False when it was refused: the message
    // was shown and the field holds its former value.
    bool FinishTyping();
    // The date or time the field holds once what is being typed was read.
    QDate TypedDate();
    QTime TypedTime();

    // For a date that may be unknown (a birth date): the field then shows
    // empty and gives no date (an invalid QDate), where a plain picker
    // would give today's or its own first date for it.
    void AllowNoDate();
    // Shows `date`; with no date allowed, an invalid one empties the field.
    void ShowDate(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool IsTypingKey(const QString& text) const;
    void ShowTyped();
    // The former value's text with the part typed over replaced.
    QString TypedText() const;
    std::optional<QDateTime> Read(const QString& text) const;
    void ShowValue();
    void Refuse(const QString& typed);

    Kind m_kind;
    bool m_allowsNoDate = false;
    QChar m_separator;
    bool m_typing = false;
    QString m_typed;
    QDateTime m_former;
    // The part typed over, counted from 0 in the display; -1 the whole value.
    int m_part = -1;
    std::string m_refusal;
    std::string m_hint;
    std::string m_caption;
};

// Every date field of `window` takes its refusal message from `language`.
void SetDateFieldTexts(QWidget* window, const CIniTextFile& language);
