/*
 * Builds editable combo boxes and moves text between fields and the program's strings. The sync
 * functions compare first and write only on a difference, with signals blocked during the write.
 */
#include "controls/editfields.h"

#include "controls/controlid.h"
#include "platform/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

QComboBox* editCombo(QWidget* parent, int id, int minWidth)
{
    auto* combo = withId(new QComboBox(parent), id);
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    keepTypedText(combo);
    if (minWidth > 0)
        combo->setMinimumWidth(minWidth);
    return combo;
}

// Cuts every slot of the combo box from that signal. It needs the line edit, so editCombo calls it
// after setEditable.
void keepTypedText(QComboBox* combo)
{
    if (QLineEdit* edit = combo->lineEdit())
        QObject::disconnect(edit, SIGNAL(editingFinished()), combo, nullptr);
}

std::string comboText(const QComboBox* combo)
{
    return plat::fromQString(combo->currentText());
}

// Both objects are blocked, because handlers may listen to the combo box or directly to its line
// edit.
void setComboText(QComboBox* combo, const std::string& text)
{
    const QSignalBlocker blocker(combo);
    const QSignalBlocker editBlocker(combo->lineEdit());
    combo->setEditText(plat::toQString(text));
}

void syncComboText(QComboBox* combo, const std::string& text)
{
    if (combo->currentText() != plat::toQString(text))
        setComboText(combo, text);
}

void syncFieldText(QLineEdit* edit, const std::string& text)
{
    const QString shown = plat::toQString(text);
    if (edit->text() != shown) {
        const QSignalBlocker blocker(edit);
        edit->setText(shown);
    }
}
