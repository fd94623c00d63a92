#include "controls/autocompletecombo.h"

#include "platform/text.h"

#include <QLineEdit>

CAutoCompleteCombo::CAutoCompleteCombo(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Completion follows our own rule, not Qt's.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit editChanged(); });
}

std::string CAutoCompleteCombo::Text() const
{
    return plat::fromQString(lineEdit()->text());
}

void CAutoCompleteCombo::SetText(const std::string& text)
{
    const QString q = plat::toQString(text);
    if (lineEdit()->text() != q)
        lineEdit()->setText(q);
}

void CAutoCompleteCombo::SetItems(const std::vector<std::string>& items)
{
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int selStart = edit->selectionStart();
    const int selLength = edit->selectedText().size();
    const int cursor = edit->cursorPosition();

    const bool blocked = blockSignals(true);
    clear();
    for (const auto& item : items)
        addItem(plat::toQString(item));
    setCurrentIndex(-1);
    blockSignals(blocked);

    edit->setText(text);
    if (selStart >= 0)
        edit->setSelection(selStart, selLength);
    else
        edit->setCursorPosition(cursor);
}

void CAutoCompleteCombo::CompleteComboText()
{
    QLineEdit* edit = lineEdit();
    const QString typed = edit->text();
    const int len = static_cast<int>(typed.size());
    // Nothing typed completes nothing (the whole list would match).
    if (typed.isEmpty())
        return;
    int start = edit->cursorPosition();
    int end = start;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + static_cast<int>(edit->selectedText().size());
    }

    int match = -1;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
            match = i;
            break;
        }
    }
    const bool blocked = blockSignals(true);
    if (match >= 0)
        setCurrentIndex(match);
    edit->setText(match >= 0 ? itemText(match) : typed);
    blockSignals(blocked);

    if (end >= len)
        edit->setSelection(len, static_cast<int>(edit->text().size()) - len);
    else
        edit->setSelection(start, end - start);
}
