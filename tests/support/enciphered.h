#pragma once
// Reading back enciphered key files (event, heat, player and position files)
// in tests: every named section with its name, keys and values deciphered.

#include "core/cipherengine.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The library's cipher, counting what it is asked (in place of the
// program's while set with cipherengine::SetEngineForTesting).
class CountingEngine : public cipherengine::Engine {
public:
    int encrypted = 0;
    int decrypted = 0;
    std::string Encrypt(const std::string& passphrase, const std::string& text) override
    {
        ++encrypted;
        return cipherengine::LibraryEncrypt(passphrase, text);
    }
    cipherengine::Deciphered Decrypt(const std::string& passphrase, const std::string& text) override
    {
        ++decrypted;
        return cipherengine::LibraryDecrypt(passphrase, text);
    }
};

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

// A key file's text with one hex digit of every value changed: none of its
// values deciphers, as in a file altered or enciphered under another
// passphrase. Section lines and keys stay as they are.
std::string withValuesDamaged(const std::string& text);

} // namespace testsupport
