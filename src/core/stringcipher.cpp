#include "core/stringcipher.h"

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

std::string CStringCipher::Passphrase()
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

std::string CStringCipher::Encrypt(std::string text) const
{
    try {
        const std::string pass = Passphrase();
        CryptoPP::LegacyEncryptorWithMAC chain(pass.c_str(), new CryptoPP::HexEncoder(nullptr, true));
        chain.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
        chain.MessageEnd();
        return drain(chain);
    } catch (...) {
        return {};
    }
}

std::string CStringCipher::Decrypt(std::string text) const
{
    if (text.empty() || text == "ERROR")
        return {};
    try {
        const std::string pass = Passphrase();
        CryptoPP::HexDecoder chain(new CryptoPP::LegacyDecryptorWithMAC(pass.c_str(), nullptr, false));
        chain.Put(reinterpret_cast<const CryptoPP::byte*>(text.data()), text.size());
        chain.MessageEnd();
        std::string out = drain(chain);
        // The text ends at the first zero byte.
        const auto zero = out.find('\0');
        if (zero != std::string::npos)
            out.resize(zero);
        return out;
    } catch (...) {
        return {};
    }
}
