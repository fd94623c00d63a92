/*
 * Turns a password into a self-describing hash record, checks typed passwords against such
 * records, and keeps one user name and one record, both enciphered, as two values in the settings
 * store. A record has four fields split by '$', and parse is the gate both for the password check
 * and for reading the store, so a text it refuses never reaches the key derivation. Check answers
 * false until Read or Store has brought the object to Complete, because only these two fill the
 * name and hash it compares with.
 */
#include "clubdata/credentials.h"

#include "core/regvaluestring.h"
#include "core/stringcipher.h"

#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/misc.h>
#include <crypto++/osrng.h>
#include <crypto++/pwdbased.h>
#include <crypto++/sha.h>

#include <charconv>
#include <vector>

namespace clubdata {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// Written into each new record and read back from there on checking, so a changed count leaves
// older records usable while they stay within kMostIterations.
constexpr unsigned kIterations = 200000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// A record with more iterations than this is refused, so that a crafted
// value cannot keep the log-in busy for minutes.
constexpr unsigned kMostIterations = 10000000;

std::string toHex(const CryptoPP::byte* data, std::size_t size)
{
    std::string out;
    // The true after the size makes the source push everything through in its constructor, so out
    // is filled when the statement ends. Each filter owns the one attached to it, so nothing here
    // has to be deleted.
    CryptoPP::StringSource(data, size, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(out), true));
    return out;
}

bool fromHex(std::string_view hex, std::vector<CryptoPP::byte>& out)
{
    // The decoder skips characters that are not hex digits instead of failing, so they are looked
    // for beforehand. "a1b2" gives two bytes; "a1b" and "a1 b" are refused.
    if (hex.empty() || hex.size() % 2 != 0)
        return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    std::string bytes;
    CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(hex.data()), hex.size(), true,
                           new CryptoPP::HexDecoder(new CryptoPP::StringSink(bytes)));
    out.assign(bytes.begin(), bytes.end());
    return out.size() * 2 == hex.size();
}

std::vector<CryptoPP::byte> derive(std::string_view password, const std::vector<CryptoPP::byte>& salt,
                                   unsigned iterations, std::size_t size)
{
    std::vector<CryptoPP::byte> key(size);
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> kdf;
    // The 0 is a purpose byte that this derivation does not use. VerifyPassword asks for as many
    // bytes as the stored hash has, so that its two buffers have equal length.
    kdf.DeriveKey(key.data(), key.size(), 0, reinterpret_cast<const CryptoPP::byte*>(password.data()),
                  password.size(), salt.data(), salt.size(), iterations);
    return key;
}

struct ParsedHash {
    unsigned iterations = 0;
    std::vector<CryptoPP::byte> salt;
    std::vector<CryptoPP::byte> hash;
};

bool parse(std::string_view record, ParsedHash& out)
{
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t at = record.find('$'); at != std::string_view::npos; at = record.find('$', from)) {
        parts.push_back(record.substr(from, at - from));
        from = at + 1;
    }
    // The text after the last '$' is a field too: three '$' make the four fields wanted, and a
    // fourth one at the end adds an empty fifth, which is refused.
    parts.push_back(record.substr(from));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), out.iterations);
    // from_chars stops at the first character that is no digit without reporting an error, so
    // "200000x" is caught only by the end pointer. A number too large for unsigned sets ec.
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || out.iterations == 0 ||
        out.iterations > kMostIterations)
        return false;
    return fromHex(parts[2], out.salt) && fromHex(parts[3], out.hash) && out.hash.size() >= 16 &&
           out.hash.size() <= 64;
}

std::string valuePath(const char* name)
{
    return CCredentialStore::KeyPath() + "\\" + name;
}

} // namespace

std::string HashPassword(std::string_view password)
{
    std::vector<CryptoPP::byte> salt(kSaltBytes);
    CryptoPP::AutoSeededRandomPool rng;
    rng.GenerateBlock(salt.data(), salt.size());
    const auto hash = derive(password, salt, kIterations, kHashBytes);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + toHex(salt.data(), salt.size()) + "$" +
           toHex(hash.data(), hash.size());
}

bool IsPasswordHash(std::string_view record)
{
    ParsedHash parsed;
    return parse(record, parsed);
}

bool VerifyPassword(std::string_view password, std::string_view record)
{
    ParsedHash parsed;
    if (!parse(record, parsed))
        return false;
    const auto hash = derive(password, parsed.salt, parsed.iterations, parsed.hash.size());
    return CryptoPP::VerifyBufsEqual(hash.data(), parsed.hash.data(), hash.size());
}

bool EqualConstantTime(std::string_view a, std::string_view b)
{
    // Every byte of the longer text is looked at, whatever the lengths.
    const std::size_t n = std::max(a.size(), b.size());
    // A difference in length counts from the start, since the zeros put in for missing bytes would
    // otherwise make "a" equal to "a" followed by a zero byte.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

CCredentialStore::CCredentialStore()
    : m_root(plat::applicationRoot())
{
}

CCredentialStore::CCredentialStore(plat::RegRoot root)
    : m_root(root)
{
}

std::string CCredentialStore::KeyPath()
{
    return std::string(plat::kProfileKey) + "\\Version";
}

CCredentialStore::State CCredentialStore::Read()
{
    // Emptied before the first return, so that a failed read leaves no earlier name or hash
    // behind.
    m_user.clear();
    m_hash.clear();
    if (!plat::SettingsStore::canRead(m_root))
        return m_state = State::Unreadable;
    CRegValueString user(valuePath("User"), "", false, m_root);
    CRegValueString passwd(valuePath("Passwd"), "", false, m_root);
    const std::string storedUser = user.Read();
    const std::string storedHash = passwd.Read();
    if (storedUser.empty() || storedHash.empty() || storedUser == "ERROR" || storedHash == "ERROR")
        return m_state = State::Incomplete;
    const CStringCipher cipher;
    m_user = cipher.Decrypt(storedUser);
    m_hash = cipher.Decrypt(storedHash);
    if (m_user.empty() || !IsPasswordHash(m_hash)) {
        m_user.clear();
        m_hash.clear();
        return m_state = State::Incomplete;
    }
    return m_state = State::Complete;
}

bool CCredentialStore::Check(const std::string& user, const std::string& password) const
{
    if (m_state != State::Complete || user.empty() || password.empty())
        return false;
    // Both are always worked out, so the time tells nothing of which one failed.
    const bool userMatches = EqualConstantTime(user, m_user);
    const bool passwordMatches = VerifyPassword(password, m_hash);
    return userMatches && passwordMatches;
}

bool CCredentialStore::Store(const std::string& user, const std::string& password)
{
    const CStringCipher cipher;
    CRegValueString userValue(valuePath("User"), "", true, m_root);
    CRegValueString passwdValue(valuePath("Passwd"), "", true, m_root);
    const std::string hash = HashPassword(password);
    const bool userWritten = userValue.SetValue(cipher.Encrypt(user)) == CRegValueString::Success;
    // The hash is written only after the name has been, so a failure reported below belongs to the
    // write that failed. The members change only when both writes worked; after false, Check still
    // goes by what the object held before.
    const bool passwdWritten = userWritten && passwdValue.SetValue(cipher.Encrypt(hash)) == CRegValueString::Success;
    if (!userWritten || !passwdWritten) {
        m_storeFailure = plat::SettingsStore::lastWriteFailure();
        return false;
    }
    m_storeFailure = {};
    m_user = user;
    m_hash = hash;
    m_state = State::Complete;
    return true;
}

} // namespace clubdata
