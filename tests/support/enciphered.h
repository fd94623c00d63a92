#pragma once
// Reading back enciphered key files (event, heat, player and position files)
// in tests: every named section with its name, keys and values deciphered.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct PlainSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;

    std::vector<std::string> keys() const;
    std::vector<std::string> values() const;
};

// Empty when the file cannot be read; `loaded` tells which.
std::vector<PlainSection> decipherFile(const std::string& path, bool* loaded = nullptr);

// Only the values, section by section.
std::vector<std::vector<std::string>> decipherValues(const std::string& path);

} // namespace testsupport
