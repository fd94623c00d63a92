#pragma once
// A combo box with an edit field that completes what is typed from its own
// items: the first item that begins with the text, without regard to case,
// is offered by its tail after the typed text, selected so that the next key
// replaces it. What was typed stays as typed; the item's own spelling comes
// in when the offer is taken (the field left with the offer still in it) or
// the item is chosen from the list. Whether a key may complete is the
// owner's decision (keys that delete, or come with Shift held, do not).

#include <QComboBox>
#include <QString>
#include <string>
#include <vector>

class CAutoCompleteCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CAutoCompleteCombo(QWidget* parent = nullptr);

    // The field's text, Windows-1252.
    std::string Text() const;
    // Sets the field's text unless it holds that text already (so the caret
    // and selection of someone typing stay where they are).
    void SetText(const std::string& text);
    // Replaces the items; the field keeps its text and selection.
    void SetItems(const std::vector<std::string>& items);

    // The completion step on the field's current text.
    void CompleteComboText();

signals:
    // The user changed the field's text, also by taking an offered item
    // (never a change made by the program).
    void editChanged();

private:
    // The field is left: an offer still shown whole is taken.
    void TakeOffer();

    int m_offerItem = -1; // the item offered, -1 when none
    QString m_offerShown; // the field's text with the offer
};

// The completion switch of one dialog, set by every key pressed in its
// windows: a key that deletes (Delete, Backspace) or comes with Shift held
// turns completion off until the next key.
class CCompletionKeyWatch {
public:
    // Call for every key press that reaches the dialog's windows.
    void KeyPressed(int key, Qt::KeyboardModifiers modifiers)
    {
        m_autoComplete = key != Qt::Key_Delete && key != Qt::Key_Backspace && !(modifiers & Qt::ShiftModifier);
    }
    bool AutoComplete() const { return m_autoComplete; }

private:
    bool m_autoComplete = true;
};
