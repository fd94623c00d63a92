#include "core/stringcipher.h"

#include "core/cipherengine.h"

#include "platform/parallel.h"
#include "platform/settingsstore.h"

#include <crypto++/default.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>

#include <optional>
#include <unordered_set>

namespace {

std::optional<std::string>& cachedPassphrase()
{
    static std::optional<std::string> value;
    return value;
}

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
    if (!cachedPassphrase()) {
        const auto stored = plat::SettingsStore::readString(plat::RegRoot::CurrentUser,
                                                            "Software\\Velmora\\Cipher", "Passphrase");
        cachedPassphrase() = (stored && !stored->empty()) ? *stored : std::string(DefaultPassphrase());
    }
    return *cachedPassphrase();
}

namespace {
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
        CryptoPP::LegacyEncryptorWithMAC chain(passphrase.c_str(), new CryptoPP::HexEncoder(nullptr, true));
        chain.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
        chain.MessageEnd();
        return drain(chain);
    } catch (...) {
        return {};
    }
}

Deciphered LibraryDecrypt(const std::string& passphrase, const std::string& text)
{
    try {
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

} // namespace cipherengine

namespace {

cipherengine::Deciphered decipher(const std::string& text)
{
    if (text.empty() || text == "ERROR")
        return {{}, true};
    const std::string& pass = CStringCipher::Passphrase();
    using namespace cipherengine;
    return g_engine ? g_engine->Decrypt(pass, text) : LibraryDecrypt(pass, text);
}

} // namespace

std::string CStringCipher::Encrypt(const std::string& text) const
{
    const std::string& pass = Passphrase();
    using namespace cipherengine;
    return g_engine ? g_engine->Encrypt(pass, text) : LibraryEncrypt(pass, text);
}

void CStringCipher::EncryptAppend(const std::string& text, std::string& out) const
{
    const std::string& pass = Passphrase();
    using namespace cipherengine;
    if (g_engine)
        g_engine->EncryptAppend(pass, text, out);
    else
        out += LibraryEncrypt(pass, text);
}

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
    if (g_engine || texts.size() < 2 || plat::parallelWidth() < 2) {
        for (size_t i = 0; i < texts.size(); ++i)
            out[i] = g_engine ? g_engine->Encrypt(pass, std::string(texts[i])) : LibraryEncrypt(pass, std::string(texts[i]));
        return out;
    }
    plat::parallelFor(texts.size(), [&](size_t i) { out[i] = LibraryEncrypt(pass, std::string(texts[i])); });
    // The library draws a salt from the time and the process's processor
    // clock, which two threads may read alike: a salt met twice is drawn
    // again, one after the other, until each stands once.
    constexpr size_t kSaltDigits = 16;
    for (;;) {
        std::unordered_set<std::string_view> salts;
        std::vector<size_t> again;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i].size() >= kSaltDigits && !salts.insert(std::string_view(out[i]).substr(0, kSaltDigits)).second)
                again.push_back(i);
        if (again.empty())
            return out;
        for (size_t i : again)
            out[i] = LibraryEncrypt(pass, std::string(texts[i]));
    }
}

std::vector<cipherengine::Deciphered> CStringCipher::DecryptMany(const std::vector<std::string_view>& texts) const
{
    std::vector<cipherengine::Deciphered> out(texts.size());
    const std::string& pass = Passphrase();
    auto one = [&](size_t i) {
        const std::string text(texts[i]);
        if (text.empty() || text == "ERROR")
            out[i] = {{}, true};
        else
            out[i] = cipherengine::g_engine ? cipherengine::g_engine->Decrypt(pass, text)
                                            : cipherengine::LibraryDecrypt(pass, text);
    };
    if (cipherengine::g_engine || texts.size() < 2) {
        for (size_t i = 0; i < texts.size(); ++i)
            one(i);
        return out;
    }
    plat::parallelFor(texts.size(), one);
    return out;
}

std::optional<std::string> CStringCipher::DecryptChecked(const std::string& text) const
{
    cipherengine::Deciphered out = decipher(text);
    if (!out.ok)
        return std::nullopt;
    return std::move(out.text);
}
