#pragma once
// The settings store: our stand-in for the registry. Keys are paths with '\'
// under a root; each root is one INI file (QSettings) in the settings folder,
// by default the user's configuration folder + "/Velmora". Values are text.

#include "platform/filewriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine };

// Tests point the store at a temporary folder; "" restores the default.
void setSettingsFolder(const std::string& folder);
std::string settingsFolder();

// The key of the program's profile in the store.
inline constexpr const char* kProfileKey = "Software\\Velmora\\Velmora";
// The root under which the program keeps its registry string values: the
// classes root until the application sets one at start-up.
void setApplicationRoot(RegRoot root);
RegRoot applicationRoot();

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
    // keyExists and readString at once.
    struct Reading {
        bool keyExists = false;
        std::optional<std::string> value;
    };
    static Reading readValue(RegRoot root, std::string_view keyPath, std::string_view valueName);
    // Creates the key when needed; false when the store cannot be written.
    static bool writeString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                            std::string_view value);
    // createKey, then writeString, with the store opened once; which of
    // the two failed.
    enum class KeyWrite { Written, KeyNotCreated, ValueNotWritten };
    static KeyWrite writeStringToKey(RegRoot root, std::string_view keyPath, std::string_view valueName,
                                     std::string_view value);
    static bool deleteValue(RegRoot root, std::string_view keyPath, std::string_view valueName);

    // Several values of one key at once, as readString, writeString and
    // deleteValue one after another would (the store is read and written
    // once): each value with a text is written, each without is deleted.
    static std::vector<std::optional<std::string>> readStrings(RegRoot root, std::string_view keyPath,
                                                               const std::vector<std::string>& valueNames);
    static bool writeValues(RegRoot root, std::string_view keyPath,
                            const std::vector<std::pair<std::string, std::optional<std::string>>>& values);

    // After a write above that failed on this thread: why, as far as it can
    // be told (QSettings says only that it could not write).
    static WriteFailure lastWriteFailure();
};

} // namespace plat
