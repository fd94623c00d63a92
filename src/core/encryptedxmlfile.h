#pragma once
// An XML file that may hold its content encrypted as a whole by the encryption
// plug-in (platform/plugin.h). The encrypted form: the root carries "DATALEN",
// the number of encrypted bytes, and exactly one CDATA section with those bytes
// in Base64. Decrypted they are the XML text of the root's content followed by
// a zero byte. After a plain load the file recognises that form, decrypts it
// and parses the clear text into the root, so readers never see the difference.
//
// The program reads such files but never writes one. No password is ever
// asked for: the object's password (empty for every reader) is the one tried.

#include "core/xmlfile.h"

#include <optional>
#include <string>
#include <string_view>

struct VelmoraEncryptionInterface;

class EncryptedXmlFile : public CXmlFile {
public:
    static constexpr std::string_view kDataLenName = "DATALEN";
    // The built-in messages; "%s" stands for the file's path. The question
    // is asked only while another password is left to try.
    static constexpr std::string_view kMissingComponentsText =
        "The file '%s' is encrypted, but you do not have the necessary components installed to decrypt it.";
    static constexpr std::string_view kWrongPasswordText =
        "The file '%s' could not be decrypted using the supplied password.\n\nWould you like to try again?";
    static constexpr std::string_view kNotDecryptedText =
        "The file '%s' could not be decrypted using the supplied password.";

    explicit EncryptedXmlFile(std::string_view rootName, std::string_view password = {});
    ~EncryptedXmlFile() override;

    // Stores the flag, then loads as CXmlFile::Load; with the flag set a
    // successful load is followed by Decrypt.
    bool Load(std::string_view path, bool decryptAfterLoad = true);
    using CXmlFile::Open;
    bool Open(std::string_view path, int mode, bool decryptAfterLoad);
    bool LoadEx() override;

    // Replaces the root's content by its encrypted form (password: the given
    // one, else the stored one). False for an empty password, a missing
    // plug-in or a failed encryption.
    virtual bool Encrypt(const std::optional<std::string>& password = std::nullopt);
    // Decrypts the encrypted form into the root; true for a plain file.
    // False when the plug-in is missing or no password decrypts the content
    // (after a message, or a question that the user answered No).
    virtual bool Decrypt(const std::optional<std::string>& password = std::nullopt);

    const std::string& GetPassword() const { return m_password; }

private:
    bool DecryptText(const std::string& cdata, const std::string& password, std::string& clear);
    std::string MessageText(std::string_view pattern) const;

    const VelmoraEncryptionInterface* m_plugin = nullptr;
    std::string m_password;
    bool m_decryptAfterLoad = false;
};
