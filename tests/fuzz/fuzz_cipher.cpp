#include "fuzz_cipher.h"

#include "core/cipherengine.h"
#include "core/stringcipher.h"

#include <crypto++/des.h>
#include <crypto++/hmac.h>
#include <crypto++/modes.h>
#include <crypto++/sha.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fuzzsupport {

namespace {

using cipherengine::Deciphered;

std::string sha1(const std::string& data)
{
    CryptoPP::SHA1 hash;
    std::string digest(CryptoPP::SHA1::DIGESTSIZE, '\0');
    hash.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                         reinterpret_cast<const CryptoPP::byte*>(data.data()), data.size());
    return digest;
}

// The format's stretching of passphrase and salt into key bits: blocks of
// SHA-1 over a two-byte counter and the input, then `rounds - 1` times over
// the whole buffer.
std::string mash(const std::string& in, size_t length, int rounds)
{
    const size_t digest = CryptoPP::SHA1::DIGESTSIZE;
    const size_t size = length - 1 + digest - ((length - 1) % digest);
    std::string out(size, '\0');
    auto counter = [](size_t i) { return std::string{static_cast<char>(i >> 8), static_cast<char>(i & 0xFF)}; };
    for (size_t i = 0; i < length; i += digest)
        out.replace(i, digest, sha1(counter(i) + in));
    while (rounds-- > 1) {
        const std::string previous = out;
        for (size_t i = 0; i < size; i += digest)
            out.replace(i, digest, sha1(counter(i) + previous));
    }
    return out.substr(0, length);
}

struct Salt {
    std::string salt;     // 8 bytes
    std::string keyCheck; // 8 bytes
    std::string iv;       // 8 bytes
    // The block cipher keyed once for the salt's key.
    std::unique_ptr<CryptoPP::DES_EDE2::Encryption> des;
};
class FastCipher : public cipherengine::Engine {
public:
    std::string Encrypt(const std::string& passphrase, const std::string& text) override
    {
        Use(passphrase);
        return Made(text);
    }

    const std::string& Made(const std::string& passphrase, std::string_view text)
    {
        Use(passphrase);
        return Made(text);
    }

    // The hex of the text's next salt in this input, made once for each
    // text and salt.
    const std::string& Made(std::string_view text)
    {
        auto it = m_texts.find(text);
        if (it == m_texts.end())
            it = m_texts.emplace(std::string(text), Uses{}).first;
        Uses& uses = it->second;
        if (uses.input != m_input) {
            uses.input = m_input;
            uses.count = 0;
        }
        const size_t index = uses.count++;
        if (uses.made.size() <= index)
            uses.made.resize(index + 1);
        std::string& out = uses.made[index];
        if (out.empty()) {
            out = Build(SaltAt(index), it->first);
            Remember(out, {it->first.substr(0, it->first.find('\0')), true});
        }
        return out;
    }

    Deciphered Decrypt(const std::string& passphrase, const std::string& text) override
    {
        Use(passphrase);
        if (const auto it = m_known.find(text); it != m_known.end())
            return it->second;
        Deciphered out = cipherengine::LibraryDecrypt(passphrase, text);
        Remember(text, out);
        return out;
    }

    void NewInput()
    {
        ++m_input;
        // Bounded: a long run meets millions of texts. (Only between inputs:
        // what Made returned is in use until the input ends.)
        if (m_known.size() > 200000) {
            m_known.clear();
            m_texts.clear();
        }
    }

private:
    void Use(const std::string& given)
    {
        // The library takes the passphrase as a C string.
        const std::string passphrase = given.substr(0, given.find('\0'));
        if (passphrase == m_passphrase && m_keyed)
            return;
        m_passphrase = passphrase;
        m_salts.clear();
        m_known.clear();
        m_texts.clear();
        const std::string macKey = mash(passphrase, 16, 1);
        m_hmac.SetKey(reinterpret_cast<const CryptoPP::byte*>(macKey.data()), macKey.size());
        m_keyed = true;
    }

    void Remember(const std::string& text, const Deciphered& out) { m_known.emplace(text, out); }

    const Salt& SaltAt(size_t index)
    {
        while (m_salts.size() <= index) {
            Salt s;
            s.salt = sha1("velmora fuzz salt " + std::to_string(m_salts.size())).substr(0, 8);
            s.keyCheck = sha1(m_passphrase + s.salt).substr(0, 8);
            const std::string keyIv = mash(m_passphrase + s.salt, 24, 200);
            s.des = std::make_unique<CryptoPP::DES_EDE2::Encryption>(
                reinterpret_cast<const CryptoPP::byte*>(keyIv.data()), 16);
            s.iv = keyIv.substr(16, 8);
            m_salts.push_back(std::move(s));
            // The library must read what this salt makes.
            const std::string probe = "Velmora \xE4\x80";
            const Deciphered back = cipherengine::LibraryDecrypt(m_passphrase, Build(m_salts.back(), probe));
            if (!back.ok || back.text != probe) {
                std::fprintf(stderr, "the fast cipher does not write the library's format\n");
                std::abort();
            }
        }
        return m_salts[index];
    }

    // salt, then CBC with PKCS padding over key check, text and MAC, in hex.
    std::string Build(const Salt& s, const std::string& text)
    {
        std::string plain = s.keyCheck + text;
        plain.resize(plain.size() + CryptoPP::SHA1::DIGESTSIZE);
        m_hmac.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(plain.data()) + s.keyCheck.size() + text.size(),
                               reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
        const size_t block = CryptoPP::DES_EDE2::BLOCKSIZE;
        const size_t pad = block - plain.size() % block;
        plain.append(pad, static_cast<char>(pad));

        std::string raw = s.salt;
        raw.resize(s.salt.size() + plain.size());
        CryptoPP::byte chain[CryptoPP::DES_EDE2::BLOCKSIZE];
        std::memcpy(chain, s.iv.data(), block);
        for (size_t at = 0; at < plain.size(); at += block) {
            CryptoPP::byte in[CryptoPP::DES_EDE2::BLOCKSIZE];
            for (size_t i = 0; i < block; ++i)
                in[i] = static_cast<CryptoPP::byte>(plain[at + i]) ^ chain[i];
            s.des->ProcessBlock(in, chain);
            std::memcpy(raw.data() + s.salt.size() + at, chain, block);
        }

        static const char digits[] = "0123456789ABCDEF";
        std::string hex(raw.size() * 2, '\0');
        for (size_t i = 0; i < raw.size(); ++i) {
            const auto byte = static_cast<unsigned char>(raw[i]);
            hex[2 * i] = digits[byte >> 4];
            hex[2 * i + 1] = digits[byte & 15];
        }
        return hex;
    }

    std::string m_passphrase;
    bool m_keyed = false;
    CryptoPP::HMAC<CryptoPP::SHA1> m_hmac;
    std::vector<Salt> m_salts;
    std::unordered_map<std::string, Deciphered> m_known;
    // Per text: the hex made with each salt so far, and how many of them
    // this input has used.
    struct Uses {
        size_t input = 0;
        size_t count = 0;
        std::vector<std::string> made;
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, Uses, TextHash, std::equal_to<>> m_texts;
    size_t m_input = 1;
};

FastCipher& engine()
{
    static FastCipher cipher;
    return cipher;
}

} // namespace

void useFastCipher()
{
    cipherengine::SetEngineForTesting(&engine());
}

void newCipherInput()
{
    engine().NewInput();
}

void appendEnciphered(std::string_view text, std::string& out)
{
    out += engine().Made(CStringCipher::Passphrase(), text);
}

} // namespace fuzzsupport
