#include "core/dataxmlfile.h"

DataXmlFile::DataXmlFile(std::string_view rootName, std::string_view password)
    : EncryptedXmlFile(rootName, password)
{
}

DataXmlFile::~DataXmlFile() = default;

bool DataXmlFile::LoadEx()
{
    return EncryptedXmlFile::LoadEx();
}

void DataXmlFile::SortByNachname()
{
    m_root.SortItemsText("TASK", "Nachname", true);
}
