/*
 * Splits a joined path into key path and value name, then reads and writes that one string in the
 * settings store. The constructor reads at once, so Get can answer from the cached text; a read
 * that finds no key or no value leaves m_read as it was, and an unfilled cache makes Get ask the
 * store again.
 */
#include "core/regvaluestring.h"

CRegValueString::CRegValueString(std::string path, std::string defaultValue, bool always,
                                 plat::RegRoot root)
    : m_root(root)
    , m_default(std::move(defaultValue))
    , m_always(always)
{
    while (!path.empty() && path.front() == '\\')
        path.erase(0, 1);
    // The last backslash parts key from value name: "\A\B\\C" gives key "A\B" and value "C".
    // Without one, the key path stays empty.
    const auto pos = path.rfind('\\');
    if (pos == std::string::npos) {
        m_valueName = path;
    } else {
        m_keyPath = path.substr(0, pos);
        m_valueName = path.substr(pos + 1);
        while (!m_keyPath.empty() && m_keyPath.back() == '\\')
            m_keyPath.pop_back();
    }
    Read();
}

std::string CRegValueString::Read()
{
    const auto read = plat::SettingsStore::readValue(m_root, m_keyPath, m_valueName);
    if (!read.keyExists)
        return "ERROR";
    if (!read.value)
        return m_default;
    m_value = *read.value;
    m_read = true;
    return m_value;
}

std::string CRegValueString::Get()
{
    if (!m_read || m_always)
        return Read();
    return m_value;
}

long CRegValueString::SetValue(const std::string& text)
{
    if (text != m_value || m_always) {
        m_value = text;
        return Write();
    }
    return Success;
}

long CRegValueString::Write()
{
    // A value that cannot be set is reported, not passed off as written.
    switch (plat::SettingsStore::writeStringToKey(m_root, m_keyPath, m_valueName, m_value)) {
    case plat::SettingsStore::KeyWrite::KeyNotCreated:
        return KeyNotCreated;
    case plat::SettingsStore::KeyWrite::ValueNotWritten:
        return ValueNotWritten;
    case plat::SettingsStore::KeyWrite::Written:
        break;
    }
    // Text just written counts as read, so Get needs no further look at the store unless m_always
    // is set.
    m_read = true;
    return Success;
}
