/*
 * Encrypts and decrypts strings, singly or in batches, under one passphrase shared by the whole
 * process. The passphrase is looked up on first use and kept until ReloadPassphrase drops it. Work
 * goes to g_engine when one is set, otherwise to the group functions, for which a single string is
 * a group of one. Batches without an engine are cut into groups that run in parallel, with results
 * in the order of the input.
 */
#include "core/stringcipher.h"

#include "core/cipherbatch.h"
#include "core/cipherengine.h"

#include "platform/parallel.h"
#include "platform/settingsstore.h"

#include <crypto++/default.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>

#include <algorithm>
#include <optional>

namespace {

std::optional<std::string>& cachedPassphrase()
{
    static std::optional<std::string> value;
    return value;
}

// Call it after MessageEnd: until then the filters may hold back bytes that MaxRetrievable does
// not count.
std::string drain(CryptoPP::BufferedTransformation& chain)
{
    const auto n = chain.MaxRetrievable();
    std::string out(static_cast<size_t>(n), '\0');
    if (n)
        chain.Get(reinterpret_cast<CryptoPP::byte*>(out.data()), out.size());
    return out;
}

} // namespace

const char* CStringCipher::DefaultPassphrase()
{
    return "Kehr";
}

const std::string& CStringCipher::Passphrase()
{
    // A stored but empty passphrase counts as missing and gives the default. The returned
    // reference points into the cache, so it must not be kept across ReloadPassphrase.
    if (!cachedPassphrase()) {
        const auto stored = plat::SettingsStore::readString(plat::RegRoot::CurrentUser,
                                                            "Software\\Velmora\\Cipher", "Passphrase");
        cachedPassphrase() = (stored && !stored->empty()) ? *stored : std::string(DefaultPassphrase());
    }
    return *cachedPassphrase();
}

namespace {
// Raised when the passphrase is dropped or the engine is set, so a changed number tells a caller
// that earlier results may no longer match.
unsigned g_generation = 1;
} // namespace

void CStringCipher::ReloadPassphrase()
{
    cachedPassphrase().reset();
    ++g_generation;
}

unsigned CStringCipher::Generation()
{
    return g_generation;
}

namespace cipherengine {

namespace {
// Null selects the group functions. The engine stays the caller's: it is not deleted here and must
// outlive its use.
Engine* g_engine = nullptr;
} // namespace

void SetEngineForTesting(Engine* engine)
{
    g_engine = engine;
    ++g_generation;
}

std::string LibraryEncrypt(const std::string& passphrase, const std::string& text)
{
    try {
        // The chain owns the encoder and deletes it. With no target given, the hex text collects
        // in the encoder's own queue, where drain fetches it.
        CryptoPP::LegacyEncryptorWithMAC chain(passphrase.c_str(), new CryptoPP::HexEncoder(nullptr, true));
        chain.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
        chain.MessageEnd();
        return drain(chain);
    } catch (...) {
        // Failure shows as an empty string. Success is never empty, since salt and check data are
        // written even for empty text.
        return {};
    }
}

Deciphered LibraryDecrypt(const std::string& passphrase, const std::string& text)
{
    try {
        // The decoder owns the decryptor; the raw pointer is kept only to ask for the MAC result
        // while the chain lives. With false as last argument, a wrong passphrase or MAC does not
        // throw but shows in CheckLastMAC, so text can be filled while ok is false.
        auto* decryptor = new CryptoPP::LegacyDecryptorWithMAC(passphrase.c_str(), nullptr, false);
        CryptoPP::HexDecoder chain(decryptor);
        chain.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
        chain.MessageEnd();
        Deciphered out;
        out.text = drain(chain);
        out.ok = decryptor->CheckLastMAC();
        // The text ends at the first zero byte.
        const auto zero = out.text.find('\0');
        if (zero != std::string::npos)
            out.text.resize(zero);
        return out;
    } catch (...) {
        return {};
    }
}

bool IsEnciphered(std::string_view stored)
{
    return !stored.empty() && stored != "ERROR";
}

// Gives the text that a round trip through LibraryDecrypt would leave: "ab", a zero byte and "cd"
// become "ab". Without a zero byte, find returns npos and the whole text stays.
std::string DeciphersTo(std::string_view plain)
{
    return std::string(plain.substr(0, plain.find('\0')));
}

// The IsEnciphered test matters for empty plain text: decipher reports "" and "ERROR" as ok with
// empty text, which would otherwise match although nothing enciphered is stored.
bool KeepsPlain(std::string_view stored, const KnownPlain& known, std::string_view plain)
{
    return known.known && known.ok && known.text == plain && IsEnciphered(stored);
}

} // namespace cipherengine

namespace {

cipherengine::Deciphered decipher(const std::string& text)
{
    // Neither value is ciphertext, so both count as a successful empty result, before the
    // passphrase is even fetched.
    if (text.empty() || text == "ERROR")
        return {{}, true};
    const std::string& pass = CStringCipher::Passphrase();
    using namespace cipherengine;
    if (g_engine)
        return g_engine->Decrypt(pass, text);
    Deciphered out;
    const std::string_view one = text;
    DecryptGroup(pass, &one, &out, 1);
    return out;
}

std::string encipher(const std::string& pass, const std::string& text)
{
    std::string out;
    const std::string_view one = text;
    cipherengine::EncryptGroup(pass, &one, &out, 1);
    return out;
}

} // namespace

std::string CStringCipher::Encrypt(const std::string& text) const
{
    const std::string& pass = Passphrase();
    using namespace cipherengine;
    return g_engine ? g_engine->Encrypt(pass, text) : encipher(pass, text);
}

// Adds to what out already holds instead of replacing it.
void CStringCipher::EncryptAppend(const std::string& text, std::string& out) const
{
    const std::string& pass = Passphrase();
    using namespace cipherengine;
    if (g_engine)
        g_engine->EncryptAppend(pass, text, out);
    else
        out += encipher(pass, text);
}

// Drops the ok flag; DecryptChecked is the one that tells a failure from empty text.
std::string CStringCipher::Decrypt(const std::string& text) const
{
    return decipher(text).text;
}

std::vector<std::string> CStringCipher::EncryptMany(const std::vector<std::string_view>& texts) const
{
    const std::string& pass = Passphrase();
    std::vector<std::string> out(texts.size());
    using namespace cipherengine;
    // A stand-in engine keeps its own state: it runs on this thread alone.
    if (g_engine) {
        for (size_t i = 0; i < texts.size(); ++i)
            out[i] = g_engine->Encrypt(pass, std::string(texts[i]));
        return out;
    }
    // Each salt is drawn at random: texts made together never share one.
    const size_t groups = (texts.size() + kGroupSize - 1) / kGroupSize;
    // Rounding up gives the remainder its own group: were kGroupSize 8, 20 texts would make 27 / 8
    // = 3 groups, the last holding 20 - 16 = 4. Each group writes only its own slice of the
    // presized out, so no lock is needed.
    plat::parallelFor(groups, [&](size_t g) {
        const size_t first = g * kGroupSize;
        EncryptGroup(pass, texts.data() + first, out.data() + first, std::min(kGroupSize, texts.size() - first));
    });
    return out;
}

std::vector<cipherengine::Deciphered> CStringCipher::DecryptMany(const std::vector<std::string_view>& texts) const
{
    using namespace cipherengine;
    std::vector<Deciphered> out(texts.size());
    const std::string& pass = Passphrase();
    // Only real ciphertext is packed together, with at remembering where each came from: "", X,
    // "ERROR", Y gives real = X, Y and at = 1, 3.
    std::vector<std::string_view> real;
    std::vector<size_t> at;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty() || texts[i] == "ERROR") {
            out[i] = {{}, true};
        } else {
            real.push_back(texts[i]);
            at.push_back(i);
        }
    }
    if (g_engine) {
        for (size_t j = 0; j < real.size(); ++j)
            out[at[j]] = g_engine->Decrypt(pass, std::string(real[j]));
        return out;
    }
    std::vector<Deciphered> made(real.size());
    const size_t groups = (real.size() + kGroupSize - 1) / kGroupSize;
    plat::parallelFor(groups, [&](size_t g) {
        const size_t first = g * kGroupSize;
        DecryptGroup(pass, real.data() + first, made.data() + first, std::min(kGroupSize, real.size() - first));
    });
    // Puts each result back in its text's place; in the example above, made[1] goes to out[3].
    for (size_t j = 0; j < real.size(); ++j)
        out[at[j]] = std::move(made[j]);
    return out;
}

std::optional<std::string> CStringCipher::DecryptChecked(const std::string& text) const
{
    cipherengine::Deciphered out = decipher(text);
    // Empty input and "ERROR" are ok, so they return an empty string, not nullopt.
    if (!out.ok)
        return std::nullopt;
    return std::move(out.text);
}
