#pragma once
// What the settings pages and the picture dialogs share on screen.

#include <QString>
#include <string_view>

class CHoverButton;
class CIniTextFile;
class QWidget;

namespace settings {

// The picker buttons (files, fonts): the open-folder icon, the flat look
// and the tooltip "Button_Oeffnen" of section "MAIL".
void PreparePickerButton(CHoverButton& button, const CIniTextFile& language);

// A language text for a widget; empty when the key is missing.
QString LanguageText(const CIniTextFile& language, std::string_view section, std::string_view key);

// The size of a picker button: its icon with a margin.
void SizePickerButton(CHoverButton& button);

// Paints a widget's background (a colour sample, a path field).
void SetBackground(QWidget& widget, int red, int green, int blue);

} // namespace settings
