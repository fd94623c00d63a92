/*
 * Offers the rest of a matching item while the user types. Typing emits editChanged, on which the
 * owner may call CompleteComboText; that shows the rest selected and notes the item in
 * m_offerItem. When editing finishes, TakeOffer puts the item's own spelling in place. New typing,
 * SetText and SetItems each drop the offer.
 */
#include "controls/autocompletecombo.h"

#include "controls/editfields.h"
#include "platform/text.h"

#include <QLineEdit>

CAutoCompleteCombo::CAutoCompleteCombo(QWidget* parent)
    : QComboBox(parent)
{
    // Creates the line edit, so it must come before the lineEdit() calls below.
    setEditable(true);
    // Completion follows our own rule, not Qt's.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    keepTypedText(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_offerItem = -1; // the owner's completion step may offer anew
        emit editChanged();
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, &CAutoCompleteCombo::TakeOffer);
}

std::string CAutoCompleteCombo::Text() const
{
    return plat::fromQString(lineEdit()->text());
}

void CAutoCompleteCombo::SetText(const std::string& text)
{
    const QString q = plat::toQString(text);
    if (lineEdit()->text() != q) {
        m_offerItem = -1;
        lineEdit()->setText(q);
    }
}

void CAutoCompleteCombo::SetItems(const std::vector<std::string>& items)
{
    QLineEdit* edit = lineEdit();
    // Refilling the list changes the edit text, so text, selection and cursor are saved first and
    // put back afterwards.
    const QString text = edit->text();
    const int selStart = edit->selectionStart();
    const int selLength = edit->selectedText().size();
    const int cursor = edit->cursorPosition();

    m_offerItem = -1;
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
    // The typed letters stay as typed, a capital where the item has a small
    // letter too; the item adds only the rest of its text.
    const QString shown = match >= 0 ? typed + itemText(match).mid(len) : typed;
    const bool blocked = blockSignals(true);
    if (match >= 0)
        setCurrentIndex(match);
    edit->setText(shown);
    blockSignals(blocked);
    // Typing "mu" with an item "Munich" shows "munich" with "nich" selected, and the item is on
    // offer. A text typed in full adds nothing, so its spelling stays.
    m_offerItem = shown.size() > len ? match : -1;
    m_offerShown = shown;

    if (end >= len)
        edit->setSelection(len, static_cast<int>(edit->text().size()) - len);
    else
        edit->setSelection(start, end - start);
}

void CAutoCompleteCombo::TakeOffer()
{
    const int item = m_offerItem;
    // Cleared first, so that an offer is taken once at most.
    m_offerItem = -1;
    if (item < 0 || item >= count() || lineEdit()->text() != m_offerShown)
        return;
    const QString taken = itemText(item);
    if (taken == m_offerShown)
        return;
    lineEdit()->setText(taken);
    // setText does not emit textEdited, so the change is announced here.
    emit editChanged();
}
