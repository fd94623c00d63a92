/*
 * Enciphers and deciphers texts under a passphrase, up to four in step, and keeps a stock of texts
 * enciphered ahead. For each text a salt and the passphrase are stretched into a key and IV; the
 * check block, the text, its MAC and padding are then chained through the block cipher and written
 * as hex behind the salt. Deciphering undoes this and tests check block, padding and MAC, handing
 * whatever fails to LibraryDecrypt. EncipheredStock works through CStringCipher and compares its
 * passphrase and generation before it adds or hands out texts.
 */
#include "core/cipherbatch.h"

#include "core/stringcipher.h"

#include <crypto++/des.h>
#include <crypto++/hmac.h>
#include <crypto++/sha.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <sys/random.h>

namespace cipherengine {

namespace {

using CryptoPP::byte;
using CryptoPP::word32;

constexpr size_t kSalt = 8;
constexpr size_t kBlock = 8;     // the block cipher's
constexpr size_t kKey = 16;      // two-key triple DES
constexpr size_t kDigest = 20;   // SHA-1
constexpr size_t kMacKey = 16;
constexpr int kIterations = 200; // of the key stretching

// The key and IV come from a stretched hash of passphrase and salt: two
// hashes side by side (prefixed 0 and 20), then 199 times each again over
// the 40 bytes both made before.
struct Stretch {
    // One row for each of the two hashes, as SHA-1 words in native order; digestBytes turns them
    // into the big-endian bytes of a digest.
    word32 state[2][5];
};

void digestBytes(const word32* state, byte* out)
{
    for (int j = 0; j < 5; ++j) {
        out[4 * j] = static_cast<byte>(state[j] >> 24);
        out[4 * j + 1] = static_cast<byte>(state[j] >> 16);
        out[4 * j + 2] = static_cast<byte>(state[j] >> 8);
        out[4 * j + 3] = static_cast<byte>(state[j]);
    }
}

word32 bigEndianWord(const byte* p)
{
    return (word32(p[0]) << 24) | (word32(p[1]) << 16) | (word32(p[2]) << 8) | word32(p[3]);
}

// Key and IV of each of `count` salts, the chains of all of them in step.
void stretchKeys(const std::string& passphrase, const byte (*salts)[kSalt], byte (*keyIv)[kKey + kBlock], size_t count)
{
    // The arrays hold one group, so count must not exceed kGroupSize; zero is allowed and does
    // nothing.
    std::array<Stretch, kGroupSize> s{};
    CryptoPP::SHA1 hash;
    for (size_t v = 0; v < count; ++v) {
        for (int lane = 0; lane < 2; ++lane) {
            const byte prefix[2] = {0, static_cast<byte>(lane * kDigest)};
            hash.Update(prefix, 2);
            hash.Update(reinterpret_cast<const byte*>(passphrase.data()), passphrase.size());
            hash.Update(salts[v], kSalt);
            byte d[kDigest];
            hash.Final(d);
            for (int j = 0; j < 5; ++j)
                s[v].state[lane][j] = bigEndianWord(d + 4 * j);
        }
    }
    // Each round hashes one block: the 2-byte prefix, the 40 bytes of both
    // digests, and the padding of a 42-byte message. The blocks of a round
    // are all laid out before the first is hashed: a hash that had to wait
    // for its block to reach memory would wait for the hashes before it.
    word32 blocks[kGroupSize][2][16];
    // Starts at 1 because the prefixed hash above is the first of the 200.
    for (int round = 1; round < kIterations; ++round) {
        for (size_t v = 0; v < count; ++v) {
            // Both lanes hash the same 40 bytes, so these are copied before InitState overwrites
            // lane 0 while lane 1 is still to be laid out.
            word32 prev[10];
            std::memcpy(prev, s[v].state[0], sizeof(s[v].state[0]));
            std::memcpy(prev + 5, s[v].state[1], sizeof(s[v].state[1]));
            for (int lane = 0; lane < 2; ++lane) {
                word32* block = blocks[v][lane];
                // The two prefix bytes shift everything by half a word: lane 1 starts with 0x0014
                // and the upper half of prev[0], whose lower half opens the next word.
                block[0] = (word32(lane * kDigest) << 16) | (prev[0] >> 16);
                for (int j = 1; j < 10; ++j)
                    block[j] = (prev[j - 1] << 16) | (prev[j] >> 16);
                // Bytes 40 and 41 end the message, and 0x80 in byte 42 is SHA-1's end mark.
                block[10] = (prev[9] << 16) | 0x8000u;
                block[11] = block[12] = block[13] = block[14] = 0;
                block[15] = 42 * 8;
                CryptoPP::SHA1::InitState(s[v].state[lane]);
            }
        }
        for (size_t v = 0; v < count; ++v)
            for (int lane = 0; lane < 2; ++lane)
                CryptoPP::SHA1::Transform(s[v].state[lane], blocks[v][lane]);
    }
    for (size_t v = 0; v < count; ++v) {
        byte out[2 * kDigest];
        digestBytes(s[v].state[0], out);
        digestBytes(s[v].state[1], out + kDigest);
        // Of the 40 bytes 24 are used: 16 for the key and 8 for the IV, which takes the last four
        // of the first digest and the first four of the second.
        std::memcpy(keyIv[v], out, kKey + kBlock);
    }
}

// The check block: the first bytes of a hash of passphrase and salt.
void keyCheck(const std::string& passphrase, const byte* salt, byte* out)
{
    CryptoPP::SHA1 hash;
    hash.Update(reinterpret_cast<const byte*>(passphrase.data()), passphrase.size());
    hash.Update(salt, kSalt);
    byte d[kDigest];
    hash.Final(d);
    std::memcpy(out, d, kBlock);
}

// The MAC's key: one hash of the passphrase, prefixed 0.
CryptoPP::HMAC<CryptoPP::SHA1> macOf(const std::string& passphrase)
{
    CryptoPP::SHA1 hash;
    const byte prefix[2] = {0, 0};
    hash.Update(prefix, 2);
    hash.Update(reinterpret_cast<const byte*>(passphrase.data()), passphrase.size());
    byte d[kDigest];
    hash.Final(d);
    // No salt enters, so one MAC key serves all values of a group; the last four of the digest's
    // 20 bytes are dropped.
    return CryptoPP::HMAC<CryptoPP::SHA1>(d, kMacKey);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lower-case digits land here too, so such a text goes to the library.
    return -1;
}

// Upper-case hex, as the program writes it, and nothing else.
bool fromHex(std::string_view hex, std::string& out)
{
    if (hex.size() % 2 != 0)
        return false;
    out.resize(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return true;
}

void appendHex(const byte* data, size_t size, std::string& out)
{
    static const char digits[] = "0123456789ABCDEF";
    const size_t at = out.size();
    out.resize(at + 2 * size);
    for (size_t i = 0; i < size; ++i) {
        out[at + 2 * i] = digits[data[i] >> 4];
        out[at + 2 * i + 1] = digits[data[i] & 15];
    }
}

void randomSalts(byte (*salts)[kSalt], size_t count)
{
    size_t filled = 0;
    byte* to = salts[0];
    // getrandom may deliver less than asked or be interrupted, so the loop goes on from the bytes
    // already filled.
    while (filled < count * kSalt) {
        const ssize_t n = ::getrandom(to + filled, count * kSalt - filled, 0);
        if (n > 0)
            filled += static_cast<size_t>(n);
    }
}

// The library takes the passphrase as a C string.
std::string asLibraryTakesIt(const std::string& passphrase)
{
    return passphrase.substr(0, passphrase.find('\0'));
}

} // namespace

void EncryptGroup(const std::string& given, const std::string_view* texts, std::string* out, size_t count)
{
    const std::string passphrase = asLibraryTakesIt(given);
    for (size_t first = 0; first < count; first += kGroupSize) {
        const size_t n = std::min(kGroupSize, count - first);
        byte salts[kGroupSize][kSalt];
        byte keyIv[kGroupSize][kKey + kBlock];
        randomSalts(salts, n);
        stretchKeys(passphrase, salts, keyIv, n);
        CryptoPP::HMAC<CryptoPP::SHA1> mac = macOf(passphrase);
        CryptoPP::DES_EDE2::Encryption des;
        std::string plain;
        for (size_t v = 0; v < n; ++v) {
            const std::string_view text = texts[first + v];
            // Check block, text, MAC, then padding to whole blocks.
            plain.assign(kBlock, '\0');
            keyCheck(passphrase, salts[v], reinterpret_cast<byte*>(plain.data()));
            plain.append(text);
            byte tag[kDigest];
            // The MAC covers the text alone, neither check block nor padding.
            mac.CalculateDigest(tag, reinterpret_cast<const byte*>(text.data()), text.size());
            plain.append(reinterpret_cast<const char*>(tag), kDigest);
            // Always 1 to 8, never 0: a 5-byte text makes 8 + 5 + 20 = 33 bytes and gets 7, while
            // a 4-byte text makes 32 and gets a whole block of 8.
            const size_t pad = kBlock - plain.size() % kBlock;
            plain.append(pad, static_cast<char>(pad));

            des.SetKey(keyIv[v], kKey);
            byte chain[kBlock];
            std::memcpy(chain, keyIv[v] + kKey, kBlock);
            auto* p = reinterpret_cast<byte*>(plain.data());
            // CBC mode: the chain starts as the IV, takes in the plain block, and after
            // enciphering is both the output and the input to the next block.
            for (size_t at = 0; at < plain.size(); at += kBlock) {
                for (size_t i = 0; i < kBlock; ++i)
                    chain[i] ^= p[at + i];
                des.ProcessBlock(chain);
                std::memcpy(p + at, chain, kBlock);
            }
            std::string& o = out[first + v];
            o.clear();
            o.reserve(2 * (kSalt + plain.size()));
            appendHex(salts[v], kSalt, o);
            appendHex(p, plain.size(), o);
        }
    }
}

void DecryptGroup(const std::string& given, const std::string_view* texts, Deciphered* out, size_t count)
{
    const std::string passphrase = asLibraryTakesIt(given);
    for (size_t first = 0; first < count; first += kGroupSize) {
        const size_t n = std::min(kGroupSize, count - first);
        // What passes the form goes on; the rest is the library's.
        std::array<std::string, kGroupSize> raw;
        // Taken texts are packed to the front for stretchKeys; index remembers where each result
        // belongs.
        std::array<size_t, kGroupSize> index{};
        byte salts[kGroupSize][kSalt];
        size_t taken = 0;
        for (size_t v = 0; v < n; ++v) {
            const std::string_view text = texts[first + v];
            // The smallest accepted size is 8 + 8 + 24 = 40 bytes, an empty text with 20 bytes of
            // MAC and 4 of padding. A refused text leaves taken as it is, so the next one reuses
            // its slot.
            std::string& r = raw[taken];
            // Salt, check block, at least the MAC and one byte of padding.
            if (fromHex(text, r) && r.size() >= kSalt + kBlock + 3 * kBlock && (r.size() - kSalt) % kBlock == 0) {
                std::memcpy(salts[taken], r.data(), kSalt);
                index[taken++] = first + v;
            } else {
                out[first + v] = LibraryDecrypt(given, std::string(text));
            }
        }
        byte keyIv[kGroupSize][kKey + kBlock];
        stretchKeys(passphrase, salts, keyIv, taken);
        CryptoPP::HMAC<CryptoPP::SHA1> mac = macOf(passphrase);
        CryptoPP::DES_EDE2::Decryption des;
        for (size_t v = 0; v < taken; ++v) {
            std::string& r = raw[v];
            auto* p = reinterpret_cast<byte*>(r.data()) + kSalt;
            const size_t size = r.size() - kSalt;
            des.SetKey(keyIv[v], kKey);
            byte chain[kBlock];
            std::memcpy(chain, keyIv[v] + kKey, kBlock);
            for (size_t at = 0; at < size; at += kBlock) {
                byte cipherBlock[kBlock];
                // Deciphering works in place, so the cipher block is saved first: the next block
                // is XORed with it.
                std::memcpy(cipherBlock, p + at, kBlock);
                des.ProcessBlock(p + at);
                for (size_t i = 0; i < kBlock; ++i)
                    p[at + i] ^= chain[i];
                std::memcpy(chain, cipherBlock, kBlock);
            }
            byte check[kBlock];
            keyCheck(passphrase, salts[v], check);
            const size_t pad = p[size - 1];
            // A wrong passphrase normally fails at the check block. The padding bounds are tested
            // before the subtraction, which therefore cannot fall below zero.
            bool whole = std::memcmp(check, p, kBlock) == 0 && pad >= 1 && pad <= kBlock
                         && size - kBlock - pad >= kDigest;
            for (size_t i = size - pad; whole && i < size; ++i)
                whole = p[i] == pad;
            // For 40 bytes with 7 of padding: 40 - 8 - 7 - 20 = 5.
            const size_t textSize = whole ? size - kBlock - pad - kDigest : 0;
            whole = whole && mac.VerifyDigest(p + kBlock + textSize, p + kBlock, textSize);
            Deciphered& d = out[index[v]];
            // The hex text as given is passed on, since raw was deciphered in place.
            if (!whole) {
                d = LibraryDecrypt(given, std::string(texts[index[v]]));
                continue;
            }
            // The text ends at the first zero byte.
            const auto* text = reinterpret_cast<const char*>(p + kBlock);
            d.text.assign(text, strnlen(text, textSize));
            d.ok = true;
        }
    }
}

void EncipheredStock::DropStale()
{
    // Fill and Take both call this first, so texts made under old settings are neither counted nor
    // handed out.
    if (m_generation == CStringCipher::Generation() && m_passphrase == CStringCipher::Passphrase())
        return;
    m_texts.clear();
    m_generation = CStringCipher::Generation();
    m_passphrase = CStringCipher::Passphrase();
}

bool EncipheredStock::Fill(const CStringCipher& cipher, std::size_t target, std::size_t count)
{
    DropStale();
    // Leaving here also keeps target - m_texts.size() below from wrapping round.
    if (m_texts.size() >= target)
        return false;
    // With 97 held, a target of 100 and a count of 8, three are made. The views all point at
    // m_plain.
    const std::vector<std::string_view> plains(std::min(count, target - m_texts.size()), m_plain);
    for (std::string& text : cipher.EncryptMany(plains))
        m_texts.push_back(std::move(text));
    return true;
}

std::vector<std::string> EncipheredStock::Take(const CStringCipher& cipher, std::size_t count)
{
    DropStale();
    // Handed out from the back, and gone from the stock at once.
    const std::size_t fromStock = std::min(count, m_texts.size());
    // With 5 held and 8 wanted, the 5 are moved out and 3 made below.
    std::vector<std::string> out(std::make_move_iterator(m_texts.end() - static_cast<std::ptrdiff_t>(fromStock)),
                                 std::make_move_iterator(m_texts.end()));
    m_texts.resize(m_texts.size() - fromStock);
    if (out.size() < count) {
        const std::vector<std::string_view> plains(count - out.size(), m_plain);
        for (std::string& text : cipher.EncryptMany(plains))
            out.push_back(std::move(text));
    }
    return out;
}

} // namespace cipherengine
