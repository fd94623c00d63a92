#pragma once
// The library's password-based encryption with MAC (the legacy parameters:
// two-key triple DES in CBC mode, SHA-1, HMAC-SHA-1, an 8-byte salt and 200
// rounds of key stretching), made from the library's own primitives for a
// few values at a time. The key stretching of each value is a chain of
// hashes that waits on itself; several chains in step keep the processor
// busy, and the key schedules the stream filters would make twice are made
// once. The texts are those the library's filters make and read, byte for
// byte, so either side reads what the other wrote.

#include "core/cipherengine.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CStringCipher;

namespace cipherengine {

// Values a group takes at most.
constexpr std::size_t kGroupSize = 4;

// Enciphers texts[0..count) into out[0..count), each with a fresh random
// salt, upper-case hex.
void EncryptGroup(const std::string& passphrase, const std::string_view* texts, std::string* out, std::size_t count);

// Deciphers texts[0..count) as LibraryDecrypt would. A text that is not
// whole, well-formed and checked under the passphrase is left to the
// library itself, so that damaged texts come out exactly as the library
// makes them.
void DecryptGroup(const std::string& passphrase, const std::string_view* texts, Deciphered* out, std::size_t count);

// Enciphered texts of one plain text made ahead, while the program waits,
// so that a command that writes many of them need not wait for the key
// stretching. Each has a salt of its own and is handed out once; texts made
// under another passphrase or engine (CStringCipher::Generation) are dropped.
class EncipheredStock {
public:
    explicit EncipheredStock(std::string plain)
        : m_plain(std::move(plain))
    {
    }
    // Makes up to `count` more while fewer than `target` are held; false
    // when `target` were held already.
    bool Fill(const CStringCipher& cipher, std::size_t target, std::size_t count);
    // `count` texts of the plain text: the stock's first, the rest made now.
    std::vector<std::string> Take(const CStringCipher& cipher, std::size_t count);
    std::size_t Held() const { return m_texts.size(); }
    void Clear() { m_texts.clear(); }

private:
    void DropStale();

    std::string m_plain;
    std::vector<std::string> m_texts;
    std::string m_passphrase;
    unsigned m_generation = 0;
};

} // namespace cipherengine
