#include "fuzz_cipher.h"

#include "core/cipherengine.h"
#include "core/stringcipher.h"

#include <crypto++/des.h>
#include <crypto++/hmac.h>
#include <crypto++/modes.h>
#include <crypto++/sha.h>

#include <algorithm>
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

// SHA-1 over a two-byte counter and `data`, into `out` (20 bytes).
void sha1(size_t counter, const char* data, size_t size, char* out)
{
    CryptoPP::SHA1 hash;
    const CryptoPP::byte prefix[2] = {static_cast<CryptoPP::byte>(counter >> 8), static_cast<CryptoPP::byte>(counter)};
    hash.Update(prefix, 2);
    hash.Update(reinterpret_cast<const CryptoPP::byte*>(data), size);
    hash.Final(reinterpret_cast<CryptoPP::byte*>(out));
}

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
    std::string previous(size, '\0');
    for (size_t i = 0; i < length; i += digest)
        sha1(i, in.data(), in.size(), out.data() + i);
    while (rounds-- > 1) {
        previous.swap(out);
        for (size_t i = 0; i < size; i += digest)
            sha1(i, previous.data(), size, out.data() + i);
    }
    out.resize(length);
    return out;
}

struct Salt {
    std::string salt;     // 8 bytes
    std::string keyCheck; // 8 bytes
    std::string iv;       // 8 bytes
    // The block cipher keyed once for the salt's key.
    std::unique_ptr<CryptoPP::DES_EDE2::Encryption> des;
};

// Everything that depends on the passphrase: its keys and what was
// enciphered and deciphered under it.
struct Keyed {
    std::string passphrase;
    CryptoPP::HMAC<CryptoPP::SHA1> hmac;
    std::vector<Salt> salts;
    // Whether each new salt is checked against the library's decryptor.
    bool probe = true;
    std::unordered_map<std::string, Deciphered> known;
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
    std::unordered_map<std::string, Uses, TextHash, std::equal_to<>> texts;
};

class FastCipher : public cipherengine::Engine {
public:
    std::string Encrypt(const std::string& passphrase, const std::string& text) override
    {
        return Made(Use(passphrase), text);
    }

    void EncryptAppend(const std::string& passphrase, const std::string& text, std::string& out) override
    {
        out += Made(Use(passphrase), text);
    }

    const std::string& Made(const std::string& passphrase, std::string_view text)
    {
        return Made(Use(passphrase), text);
    }

    Deciphered Decrypt(const std::string& passphrase, const std::string& text) override
    {
        Keyed& keyed = Use(passphrase);
        if (const auto it = keyed.known.find(text); it != keyed.known.end())
            return it->second;
        Deciphered out = cipherengine::LibraryDecrypt(passphrase, text);
        keyed.known.emplace(text, out);
        return out;
    }

    void NewInput()
    {
        ++m_input;
        // Bounded: a long run meets millions of texts. (Only between inputs:
        // what Made returned is in use until the input ends.)
        for (const auto& keyed : m_keyed) {
            if (keyed->known.size() > 200000) {
                keyed->known.clear();
                keyed->texts.clear();
            }
        }
    }

private:
    // The hex of the text's next salt in this input, made once for each
    // text and salt.
    const std::string& Made(Keyed& keyed, std::string_view text)
    {
        auto it = keyed.texts.find(text);
        if (it == keyed.texts.end())
            it = keyed.texts.emplace(std::string(text), Keyed::Uses{}).first;
        Keyed::Uses& uses = it->second;
        if (uses.input != m_input) {
            uses.input = m_input;
            uses.count = 0;
        }
        const size_t index = uses.count++;
        if (uses.made.size() <= index)
            uses.made.resize(index + 1);
        std::string& out = uses.made[index];
        if (out.empty()) {
            out = Build(keyed, SaltAt(keyed, index), it->first);
            keyed.known.emplace(out, Deciphered{it->first.substr(0, it->first.find('\0')), true});
        }
        return out;
    }

    // The state of the passphrase, made when it is new. A few passphrases
    // are kept: a target that reads one from its input switches back to the
    // program's own for the next input, and each passphrase's keys take
    // hundreds of hash rounds.
    Keyed& Use(const std::string& given)
    {
        // The library takes the passphrase as a C string.
        const std::string_view passphrase = std::string_view(given).substr(0, given.find('\0'));
        for (size_t i = 0; i < m_keyed.size(); ++i) {
            if (m_keyed[i]->passphrase == passphrase) {
                if (i)
                    std::rotate(m_keyed.begin(), m_keyed.begin() + static_cast<std::ptrdiff_t>(i),
                                m_keyed.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return *m_keyed.front();
            }
        }
        if (m_keyed.size() == 4)
            m_keyed.pop_back();
        auto keyed = std::make_unique<Keyed>();
        keyed->passphrase = std::string(passphrase);
        const std::string macKey = mash(keyed->passphrase, 16, 1);
        keyed->hmac.SetKey(reinterpret_cast<const CryptoPP::byte*>(macKey.data()), macKey.size());
        // The keys are made alike for every passphrase: the first ones met
        // are checked against the library, the rest trusted.
        keyed->probe = m_probed < 16;
        m_probed += keyed->probe ? 1 : 0;
        m_keyed.insert(m_keyed.begin(), std::move(keyed));
        return *m_keyed.front();
    }

    const Salt& SaltAt(Keyed& keyed, size_t index)
    {
        while (keyed.salts.size() <= index) {
            Salt s;
            s.salt = sha1("velmora fuzz salt " + std::to_string(keyed.salts.size())).substr(0, 8);
            s.keyCheck = sha1(keyed.passphrase + s.salt).substr(0, 8);
            const std::string keyIv = mash(keyed.passphrase + s.salt, 24, 200);
            s.des = std::make_unique<CryptoPP::DES_EDE2::Encryption>(
                reinterpret_cast<const CryptoPP::byte*>(keyIv.data()), 16);
            s.iv = keyIv.substr(16, 8);
            keyed.salts.push_back(std::move(s));
            if (!keyed.probe)
                continue;
            // The library must read what this salt makes.
            const std::string probe = "Velmora \xE4\x80";
            const Deciphered back = cipherengine::LibraryDecrypt(keyed.passphrase, Build(keyed, keyed.salts.back(), probe));
            if (!back.ok || back.text != probe) {
                std::fprintf(stderr, "the fast cipher does not write the library's format\n");
                std::abort();
            }
        }
        return keyed.salts[index];
    }

    // salt, then CBC with PKCS padding over key check, text and MAC, in hex.
    static std::string Build(Keyed& keyed, const Salt& s, const std::string& text)
    {
        std::string plain = s.keyCheck + text;
        plain.resize(plain.size() + CryptoPP::SHA1::DIGESTSIZE);
        keyed.hmac.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(plain.data()) + s.keyCheck.size() + text.size(),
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

    // Most recently used first.
    std::vector<std::unique_ptr<Keyed>> m_keyed;
    size_t m_probed = 0;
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
