/*
 * Stateless helpers that dress widgets passed in by reference: picker buttons get icon, look,
 * tooltip and size, and backgrounds are coloured through the palette.
 */
#include "settings/settingsui.h"

#include "controls/hoverbutton.h"
#include "core/inifile.h"
#include "platform/text.h"

#include <QPalette>

namespace settings {

namespace {
constexpr int kOpenFolderIcon = 2149;
}

void PreparePickerButton(CHoverButton& button, const CIniTextFile& language)
{
    button.SetIcon(kOpenFolderIcon, CHoverButton::IconNone);
    button.SetFlat(true, true);
    button.SetTooltipText(language.GetValue("MAIL", "Button_Oeffnen", ""), true);
}

QString LanguageText(const CIniTextFile& language, std::string_view section, std::string_view key)
{
    return plat::toQString(language.GetValue(section, key, ""));
}

void SizePickerButton(CHoverButton& button)
{
    button.setFixedSize(34, 22);
}

void SetBackground(QWidget& widget, int red, int green, int blue)
{
    QPalette palette = widget.palette();
    // Masking keeps each channel within QColor's 0 to 255: 256 becomes 0, -1 becomes 255.
    const QColor colour(red & 0xFF, green & 0xFF, blue & 0xFF);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without auto-fill a plain child widget would not paint the Window colour.
    widget.setAutoFillBackground(true);
}

} // namespace settings
