#pragma once
// The XML file class every reader of the program constructs: an
// EncryptedXmlFile with a sort of the records by surname, and the club-data
// files' enciphered values deciphered together, with what the files known
// hold of them (core/xmlplains.h).

#include "core/encryptedxmlfile.h"

#include <cstddef>
#include <functional>

class CStringCipher;

class DataXmlFile : public EncryptedXmlFile {
public:
    explicit DataXmlFile(std::string_view rootName, std::string_view password = {});
    ~DataXmlFile() override;

    bool LoadEx() override;
    // A write that succeeds makes what its values decipher to known of the file.
    bool SaveEx(std::size_t attributeLimit) override;

    // The root's "TASK" items, ascending by their deciphered "Nachname",
    // compared without regard to case; equal surnames keep their order.
    void SortByNachname();

    // Every value below the root (of an attribute or an element without
    // children) that `wanted` takes, or every one without it.
    std::vector<const XmlItem*> Values(const std::function<bool(const XmlItem&)>& wanted = {}) const;
    // Deciphers those of `values` not known yet, at most `limit` of them,
    // together on the cores, and adds them to what is known of the file
    // loaded; true when none is left unknown.
    bool DecipherValues(const std::vector<const XmlItem*>& values, const CStringCipher& cipher,
                        std::size_t limit = static_cast<std::size_t>(-1));
};
