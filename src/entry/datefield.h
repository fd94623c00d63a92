#pragma once
// A date picker into which a date is typed as the program writes it,
// "14.02.2026", whatever was selected and wherever the cursor stood. The
// plain picker takes each digit into the part at the cursor, refuses a day
// that the month shown cannot have and moves on by itself once a part is
// full, so that the point typed next skips a part: a typed date came out
// mixed with the former one. Here what is typed in one go is collected and
// read when the typing ends (another key, a click, the focus leaving): with
// a point as a whole date by the date parser; digits alone, typed over a part
// selected on its own, as that part. What makes no date leaves the former one.

#include <QDate>
#include <QDateEdit>
#include <QString>

class CDateField : public QDateEdit {
public:
    // Shows the date day first, "dd.MM.yyyy".
    explicit CDateField(QWidget* parent = nullptr);

    // Reads what is being typed now (before the date is taken from the field).
    void FinishTyping();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowTyped();

    bool m_typing = false;
    QString m_typed;
    QDate m_former;
    // The part typed over: 0 day, 1 month, 2 year; -1 the whole date.
    int m_part = -1;
};
