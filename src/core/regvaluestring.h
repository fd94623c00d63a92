#pragma once
// One string value of the settings store bound to an object: read on demand,
// cached, written when it changes.

#include "platform/settingsstore.h"

#include <string>

class CRegValueString {
public:
    // Result codes of Write.
    enum : long { Success = 0, KeyNotCreated = 1010, ValueNotWritten = 1021 };

    // `path` is the key path and the value name joined by '\'.
    explicit CRegValueString(std::string path, std::string defaultValue = {}, bool always = false,
                             plat::RegRoot root = plat::RegRoot::ClassesRoot);

    // "ERROR" when the key cannot be opened; the default when the value is missing.
    std::string Read();
    std::string Get();
    // Writes when the text differs from the cached one (or always is set).
    // Returns Write's result, or Success when nothing had to be written.
    long SetValue(const std::string& text);
    long Write();

    const std::string& KeyPath() const { return m_keyPath; }
    const std::string& ValueName() const { return m_valueName; }
    bool IsRead() const { return m_read; }

private:
    plat::RegRoot m_root;
    std::string m_keyPath;
    std::string m_valueName;
    std::string m_value;
    std::string m_default;
    bool m_read = false;
    bool m_always = false;
};
