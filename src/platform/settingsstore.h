#pragma once
// The settings store: our stand-in for the registry. Keys are paths with '\'
// under a root; each root is one INI file (QSettings) in the settings folder,
// by default the user's configuration folder + "/Velmora". Values are text.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine };

// Tests point the store at a temporary folder; "" restores the default.
void setSettingsFolder(const std::string& folder);
std::string settingsFolder();

class SettingsStore {
public:
    static bool keyExists(RegRoot root, std::string_view keyPath);
    // False when the root's store exists but cannot be read (a store that
    // does not exist yet reads as empty).
    static bool canRead(RegRoot root);
    // Creates the key and its parents; false when the store cannot be written.
    static bool createKey(RegRoot root, std::string_view keyPath);
    // nullopt when the key or the value is missing.
    static std::optional<std::string> readString(RegRoot root, std::string_view keyPath,
                                                 std::string_view valueName);
    // Creates the key when needed; false when the store cannot be written.
    static bool writeString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                            std::string_view value);
    static bool deleteValue(RegRoot root, std::string_view keyPath, std::string_view valueName);
};

} // namespace plat
