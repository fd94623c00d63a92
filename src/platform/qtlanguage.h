#pragma once
// Qt's own texts (the buttons of message boxes, the file, colour and font
// dialogs, the context menus of edit fields) in the language the user chose,
// so that a message naming a button names it as the button reads.

#include <QDialogButtonBox>
#include <QString>
#include <string>
#include <string_view>

namespace plat {

// Puts Qt's translations for the language file `languageName` in place of
// those used so far: German for "deutsch", Qt's English for every other
// language. False when the language has translations that cannot be loaded
// (Qt's texts then stay English).
bool setQtLanguage(std::string_view languageName);

// The language whose Qt translations are in use ("de"), empty for English.
std::string qtLanguage();

// Qt's text of a standard button ("Abbrechen" for Cancel in German), for
// buttons the program lays out itself.
QString standardButtonText(QDialogButtonBox::StandardButton button);

} // namespace plat
