#include "core/stringcipher.h"

#include "core/cipherengine.h"

#include "platform/settingsstore.h"

#include <crypto++/default.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>

#include <optional>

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

void CStringCipher::ReloadPassphrase()
{
    cachedPassphrase().reset();
}

namespace cipherengine {

namespace {
Engine* g_engine = nullptr;
} // namespace

void SetEngineForTesting(Engine* engine)
{
    g_engine = engine;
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

std::optional<std::string> CStringCipher::DecryptChecked(const std::string& text) const
{
    cipherengine::Deciphered out = decipher(text);
    if (!out.ok)
        return std::nullopt;
    return std::move(out.text);
}
