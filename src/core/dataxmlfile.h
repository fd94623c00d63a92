#pragma once
// The XML file class every reader of the program constructs: an
// EncryptedXmlFile with a sort of the records by surname.

#include "core/encryptedxmlfile.h"

class DataXmlFile : public EncryptedXmlFile {
public:
    explicit DataXmlFile(std::string_view rootName, std::string_view password = {});
    ~DataXmlFile() override;

    bool LoadEx() override;

    // The root's "TASK" items, ascending by their deciphered "Nachname",
    // compared without regard to case; equal surnames keep their order.
    void SortByNachname();
};
