#pragma once
// Protects every stored value: text -> upper-case hex under the program's
// passphrase (password-based encryption with MAC, fresh salt on every call)
// and back. Neither direction reports a failure or throws.

#include "core/cipherengine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CStringCipher {
public:
    virtual ~CStringCipher() = default;

    std::string Encrypt(const std::string& text) const;
    // Encrypt's result appended to `out`.
    void EncryptAppend(const std::string& text, std::string& out) const;
    // "" and "ERROR" give "" at once; text the cipher did not make gives ""
    // when too short, otherwise whatever the decryption yields.
    std::string Decrypt(const std::string& text) const;
    // The same, but nothing when the text is not one the cipher made (cut,
    // altered, or made under another passphrase): its check value fails.
    // "" and "ERROR" give "".
    std::optional<std::string> DecryptChecked(const std::string& text) const;

    // Encrypt of every text, enciphered together on the cores; every result
    // has a salt of its own, as one after the other would.
    std::vector<std::string> EncryptMany(const std::vector<std::string_view>& texts) const;
    // Decrypt of every text (deciphered together on the cores), with whether
    // DecryptChecked would have given it.
    std::vector<cipherengine::Deciphered> DecryptMany(const std::vector<std::string_view>& texts) const;

    // Changes whenever a text may decipher differently from now on (another
    // passphrase, another engine): what was deciphered under another number
    // is not to be used any more.
    static unsigned Generation();

    // The passphrase is part of the file format. It comes from the settings
    // store (value "Passphrase" of key "Software\Velmora\Cipher" under the
    // current user) and defaults to the built-in one.
    // (Valid until ReloadPassphrase.)
    static const std::string& Passphrase();
    static const char* DefaultPassphrase();
    // Forget the cached passphrase (tests, or after the setting changed).
    static void ReloadPassphrase();
};
