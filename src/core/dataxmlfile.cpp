/*
 * Collects the childless items of the XML tree and has their enciphered values deciphered in
 * batches. Values picks the items and DecipherValues works through such a list up to a limit. Both
 * DecipherValues and a successful save pass items to xmlplains under the file's path.
 */
#include "core/dataxmlfile.h"

#include "core/xmlplains.h"

#include <algorithm>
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
    // In the document's order, without recursion: the parser bounds the
    // depth, but a tree built in memory need not be.
    std::vector<const XmlItem*> next;
    auto pushChildren = [&next](const XmlItem& item) {
        const std::size_t at = next.size();
        XmlItem::Position pos = item.GetFirstChildPosition();
        while (pos)
            next.push_back(item.GetNextChild(pos));
        // The list is used as a stack, so the new children are turned round to let the first one
        // be popped first.
        std::reverse(next.begin() + static_cast<std::ptrdiff_t>(at), next.end());
    };
    pushChildren(m_root);
    while (!next.empty()) {
        const XmlItem* item = next.back();
        next.pop_back();
        if (const XmlItem* sibling = item->GetNextSibling())
            next.push_back(sibling);
        // An item with children is never offered to `wanted`; only its descendants can be.
        if (item->GetChildCount() > 0)
            pushChildren(*item);
        else if (!item->IsCData() && !item->IsComment() && (!wanted || wanted(*item)))
            out.push_back(item);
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
        // Tested only once another unknown value turns up, so known ones cost nothing. With limit
        // 2 and three different unknown values, two are deciphered and the result is false; with
        // just two it is true.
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
