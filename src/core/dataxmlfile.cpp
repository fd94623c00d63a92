#include "core/dataxmlfile.h"

#include "core/xmlplains.h"

#include <vector>

DataXmlFile::DataXmlFile(std::string_view rootName, std::string_view password)
    : EncryptedXmlFile(rootName, password)
{
}

DataXmlFile::~DataXmlFile() = default;

bool DataXmlFile::LoadEx()
{
    return EncryptedXmlFile::LoadEx();
}

bool DataXmlFile::SaveEx(std::size_t attributeLimit)
{
    if (!EncryptedXmlFile::SaveEx(attributeLimit))
        return false;

    xmlplains::Remember(GetFilePath(), Values(), true);
    return true;
}

void DataXmlFile::SortByNachname()
{
    m_root.SortItemsText("TASK", "Nachname", true);
}

std::vector<const XmlItem*> DataXmlFile::Values(const std::function<bool(const XmlItem&)>& wanted) const
{
    std::vector<const XmlItem*> out;
    // Depth first without recursion: the parser bounds the depth, but a tree
    // built in memory need not be.
    std::vector<const XmlItem*> chains;
    XmlItem::Position pos = m_root.GetFirstChildPosition();
    while (pos)
        chains.push_back(m_root.GetNextChild(pos));
    while (!chains.empty()) {
        const XmlItem* first = chains.back();
        chains.pop_back();
        for (const XmlItem* item = first; item; item = item->GetNextSibling()) {
            if (item->GetChildCount() > 0) {
                XmlItem::Position child = item->GetFirstChildPosition();
                while (child)
                    chains.push_back(item->GetNextChild(child));
            } else if (!item->IsCData() && !item->IsComment() && (!wanted || wanted(*item))) {
                out.push_back(item);
            }
        }
    }
    return out;
}

bool DataXmlFile::DecipherValues(const std::vector<const XmlItem*>& values, const CStringCipher& cipher,
                                 std::size_t limit)
{
    std::vector<const XmlItem*> now;
    bool left = false;
    for (const XmlItem* item : values) {
        if (item->KnownPlainOfValue())
            continue;
        if (now.size() == limit) {
            left = true;
            break;
        }
        now.push_back(item);
    }
    XmlItem::DecipherValues(now, cipher);
    xmlplains::Remember(GetFilePath(), now, false);
    return !left;
}
