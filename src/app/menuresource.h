#pragma once
// The main window's menu as the program defines it. Item texts are not shown
// as they stand: each is a key of section "Menue_Leiste" of the language
// file, and the main frame replaces it by that key's text.

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

struct MenuResourceItem {
    enum State : unsigned { Normal = 0, Grey = 1, Checked = 2, Inactive = 4 };

    int id = 0;               // the command; 0 for a popup or a separator
    const char* text = nullptr; // the key; null for a separator
    unsigned state = Normal;
    std::vector<MenuResourceItem> items; // a popup's items

    bool isSeparator() const { return text == nullptr; }
    bool isPopup() const { return !isSeparator() && id == 0; }
};

// The popups of the main menu, in order.
const std::vector<MenuResourceItem>& MainMenuResource();
// Position of the language popup in the main menu.
inline constexpr int kLanguagePopupPosition = 7;
// Key of the language popup and of its placeholder item.
inline constexpr const char* kLanguagePopupKey = "Sprache";
inline constexpr const char* kLanguagePlaceholderKey = "deutsch";

// Fills `bar` with the menu, every item carrying its command, its resource
// text (property "resourceText"), its initial state and its status-bar
// prompt. `menuCreated` is called for every menu and submenu, `itemCreated`
// for every command item.
void BuildMainMenu(QMenuBar* bar, const std::function<void(QMenu*)>& menuCreated,
                   const std::function<void(QAction*)>& itemCreated);

// Every key the menu uses, once each, in menu order ("Sprache" included).
std::vector<std::string> MainMenuKeys();
