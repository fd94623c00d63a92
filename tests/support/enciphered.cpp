/*
 * Reads an enciphered settings file back as plain names, keys and values for comparison, and can
 * damage the values of such a text on purpose. Sections and entries keep the order in which the
 * ini reader lists them, so tests can address them by position.
 */
#include "support/enciphered.h"

#include "core/inifile.h"
#include "core/stringcipher.h"

#include <algorithm>

namespace testsupport {

std::vector<std::string> PlainSection::keys() const
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.first);
    return out;
}

std::vector<std::string> PlainSection::values() const
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.second);
    return out;
}

std::vector<PlainSection> decipherFile(const std::string& path, bool* loaded)
{
    std::vector<PlainSection> out;
    CIniTextFile file(4);
    const bool ok = file.LoadPathReadOnly(path, false);
    // Tells a file that failed to load from one without sections, as both return an empty vector.
    if (loaded)
        *loaded = ok;
    if (!ok)
        return out;
    const CStringCipher cipher;
    std::vector<std::string> names;
    file.GetSectionNames(names);
    for (size_t i = 1; i < names.size(); ++i) {
        PlainSection section{cipher.Decrypt(names[i]), {}};
        std::vector<std::string> keys;
        file.GetKeys(names[i], keys);
        // Lookups use the names as stored; only the copies handed out are deciphered.
        for (const auto& k : keys)
            section.entries.emplace_back(cipher.Decrypt(k), cipher.Decrypt(file.GetValue(names[i], k, "")));
        out.push_back(std::move(section));
    }
    return out;
}

std::vector<std::vector<std::string>> decipherValues(const std::string& path)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& section : decipherFile(path))
        out.push_back(section.values());
    return out;
}

std::string withValuesDamaged(const std::string& text)
{
    std::string out = text;
    for (size_t line = 0; line < out.size();) {
        // Without a final newline the end is the text's length, and the loop stops after that
        // line.
        const size_t end = std::min(out.find('\n', line), out.size());
        const size_t equals = out.find('=', line);
        // Section headers and empty values are left alone. Elsewhere the first character of the
        // value always changes: 0 becomes 1, anything else 0.
        if (out[line] != '[' && equals < end && equals + 1 < end) {
            char& digit = out[equals + 1];
            digit = digit == '0' ? '1' : '0';
        }
        line = end + 1;
    }
    return out;
}

} // namespace testsupport
