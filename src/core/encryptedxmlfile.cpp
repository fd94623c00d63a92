#include "core/encryptedxmlfile.h"

#include "core/base64coder.h"
#include "platform/plugin.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
const char* const kCaption = "Velmora";
}

EncryptedXmlFile::EncryptedXmlFile(std::string_view rootName, std::string_view password)
    : CXmlFile(rootName)
    , m_password(password)
{
}

EncryptedXmlFile::~EncryptedXmlFile() = default;

bool EncryptedXmlFile::Load(std::string_view path, bool decryptAfterLoad)
{
    m_decryptAfterLoad = decryptAfterLoad;
    return CXmlFile::Load(path);
}

bool EncryptedXmlFile::Open(std::string_view path, int mode, bool decryptAfterLoad)
{
    m_decryptAfterLoad = decryptAfterLoad;
    return CXmlFile::Open(path, mode);
}

bool EncryptedXmlFile::LoadEx()
{
    if (!CXmlFile::LoadEx())
        return false;
    return m_decryptAfterLoad ? Decrypt() : true;
}

std::string EncryptedXmlFile::MessageText(std::string_view pattern) const
{
    std::string text(pattern);
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, GetFilePath());
    return text;
}

bool EncryptedXmlFile::Encrypt(const std::optional<std::string>& password)
{
    const std::string pw = password ? *password : m_password;
    if (pw.empty())
        return false;
    if (!m_plugin)
        m_plugin = plat::loadEncryptionInterface();
    if (!m_plugin)
        return false;

    // The root's content, its first level without indentation, and a zero byte.
    std::string text;
    XmlItem::Position pos = m_root.GetFirstChildPosition();
    while (pos)
        WriteItem(*m_root.GetNextChild(pos), 0, kAttributeLimit, text);
    text.push_back('\0');

    unsigned char* out = nullptr;
    std::size_t outLength = 0;
    const bool ok = m_plugin->Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size(), pw.c_str(),
                                      &out, &outLength) != 0
                    && out && outLength > 0;
    if (ok) {
        CBase64Coder coder;
        coder.Encode(out, outLength);
        m_root.DeleteChildren();
        m_root.AddItem(kDataLenName, static_cast<int>(outLength));
        m_root.AddItem(XmlItem::kCDataName, coder.GetEncoded());
    }
    if (out)
        m_plugin->FreeBuffer(&out);
    return ok;
}

bool EncryptedXmlFile::DecryptText(const std::string& cdata, const std::string& password, std::string& clear)
{
    if (!m_plugin)
        m_plugin = plat::loadEncryptionInterface();
    if (!m_plugin)
        return false;

    CBase64Coder coder;
    coder.Decode(cdata.data(), cdata.size());
    std::size_t decodedLength = 0;
    const unsigned char* decoded = coder.GetDecoded(decodedLength);
    // The count comes from the file: one that disagrees with the bytes really
    // there marks a damaged file, and the plug-in must never be told to read
    // past them.
    const int dataLen = m_root.GetItemInt(kDataLenName);
    if (dataLen < 0 || static_cast<std::size_t>(dataLen) != decodedLength)
        return false;

    unsigned char* out = nullptr;
    std::size_t outLength = 0;
    const bool ok = m_plugin->Decrypt(decoded, decodedLength, password.c_str(), &out, &outLength) != 0 && out;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(out);
        clear.assign(text, ::strnlen(text, outLength));
    }
    if (out)
        m_plugin->FreeBuffer(&out);
    return ok;
}

bool EncryptedXmlFile::Decrypt(const std::optional<std::string>& password)
{
    const XmlItem* section = m_root.GetItem(XmlItem::kCDataName);
    if (!section || section->GetNextSibling())
        return true; // a plain file

    if (!plat::loadEncryptionInterface()) {
        plat::messageBox(MessageText(kMissingComponentsText), kCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }

    const std::string cdata = section->GetValue();
    std::string pw = password ? *password : m_password;
    std::vector<std::string> tried;
    for (;;) {
        std::string clear;
        if (DecryptText(cdata, pw, clear)) {
            m_password = pw;
            m_root.DeleteItem(m_root.GetItem(XmlItem::kCDataName));
            // The clear text is the root's content without its end tag: whether
            // the file is whole was seen on its outer form, and the cipher's
            // check holds for the rest.
            ParsePosition at{xmltext::trim(clear), 0};
            (void)ParseItems(m_root, at);
            return true;
        }
        tried.push_back(pw);
        // No password is ever asked for, and the same one would only fail
        // again: another try needs a password not tried yet, which only the
        // stored one can be, after a password given to this call failed.
        if (std::find(tried.begin(), tried.end(), m_password) != tried.end()) {
            plat::messageBox(MessageText(kNotDecryptedText), kCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
            return false;
        }
        if (plat::messageBox(MessageText(kWrongPasswordText), kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION)
            != plat::IDYES)
            return false;
        pw = m_password;
    }
}
