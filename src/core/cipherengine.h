#pragma once
// What lies beneath the string cipher: the library's password-based
// encryption with MAC, and a test seam through which a stand-in may take its
// place (the fuzz targets use one that writes the same format faster).

#include <string>
#include <string_view>

namespace cipherengine {

struct Deciphered {
    std::string text; // up to the first zero byte
    bool ok = false;  // the check value held: the text is one the cipher made
};

// What a stored (enciphered) text deciphers to, where that is known: found
// by deciphering the text, or given by the writer that enciphered it. Kept
// beside the text (key files, XML items), it holds for one cipher
// generation (CStringCipher::Generation).
struct KnownPlain {
    std::string text;
    bool known = false;
    bool ok = false; // the stored text is one the cipher made
};

// A stored text that another text may keep: one the cipher made ("" and
// "ERROR" decipher to "" without being enciphered texts).
bool IsEnciphered(std::string_view stored);
// What deciphering gives back of a text enciphered from `plain`.
std::string DeciphersTo(std::string_view plain);
// Whether `stored`, known to decipher as `known` says, stands for `plain`:
// written for `plain` again, it keeps its text rather than being enciphered
// afresh.
bool KeepsPlain(std::string_view stored, const KnownPlain& known, std::string_view plain);

class Engine {
public:
    virtual ~Engine() = default;
    virtual std::string Encrypt(const std::string& passphrase, const std::string& text) = 0;
    // Encrypt's result appended to `out` (an engine that keeps its results
    // may append them without making a text of its own first).
    virtual void EncryptAppend(const std::string& passphrase, const std::string& text, std::string& out)
    {
        out += Encrypt(passphrase, text);
    }
    // "" and "ERROR" never reach an engine.
    virtual Deciphered Decrypt(const std::string& passphrase, const std::string& text) = 0;
};

// The library's own work, upper-case hex; neither throws.
std::string LibraryEncrypt(const std::string& passphrase, const std::string& text);
Deciphered LibraryDecrypt(const std::string& passphrase, const std::string& text);

// Test seam: while set, every encipherment and decipherment goes through `engine`.
void SetEngineForTesting(Engine* engine);

} // namespace cipherengine
