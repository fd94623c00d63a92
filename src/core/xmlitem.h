#pragma once
// The in-memory form of an XML document. Elements, attributes, CDATA sections
// and comments are all items with a name and a value; the writer decides per
// item whether it becomes an attribute or an element. Children are kept by
// exact name: the first child of each name is entered in the item's name
// table, further children of that name hang off it through `next`, in the
// order in which they were added. That chain is the only order the tree keeps.
//
// Texts are Windows-1252 bytes.

#include "core/cipherengine.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CStringCipher;

class XmlItem {
public:
    // Name of a CDATA item (its value is the raw section content) and of a
    // comment item (its value is the comment text).
    static constexpr std::string_view kCDataName = "![CDATA[";
    static constexpr std::string_view kCommentName = "!--";

    // Sort key kinds of SortItems.
    enum KeyKind { KeyText = 0, KeyInteger = 1, KeyReal = 2 };

    // A walk over the name table: 0 means "no further child".
    using Position = std::size_t;

    // The name is cut of white space at both ends.
    XmlItem(XmlItem* parent, std::string_view name, std::string_view value);
    virtual ~XmlItem();
    XmlItem(const XmlItem&) = delete;
    XmlItem& operator=(const XmlItem&) = delete;

    // The first child of that exact name; with a non-empty sub-name, that
    // child's first child of the sub-name. nullptr when either is missing.
    XmlItem* GetItem(std::string_view name, std::string_view subName = {});
    const XmlItem* GetItem(std::string_view name, std::string_view subName = {}) const;
    const XmlItem* GetItemConst(std::string_view name, std::string_view subName = {}) const;
    // The value of that item, or an empty text.
    const std::string& GetItemValue(std::string_view name, std::string_view subName = {}) const;
    // GetItemValue read as a decimal integer (white space, sign, digits; 0 when none).
    int GetItemInt(std::string_view name, std::string_view subName = {}) const;

    // Appends a new child at the end of its name's chain and returns it; an
    // empty name (after trimming) adds nothing and returns nullptr.
    XmlItem* AddItem(std::string_view name, std::string_view value = {});
    XmlItem* AddItem(std::string_view name, int value);
    // Moves an existing item (with its children) to the end of its name's
    // chain under this item. Refuses (nullptr) this item itself or one of its
    // ancestors, which would make the tree a cycle.
    XmlItem* AdoptItem(XmlItem* item);
    // Unlinks a child from its chain; false when it is not in one of this item's chains.
    bool RemoveItem(XmlItem* child);
    // RemoveItem, then destroys the child.
    bool DeleteItem(XmlItem* child);
    void DeleteChildren();

    XmlItem* GetParent() const { return m_parent; }
    XmlItem* GetNextSibling() const { return m_next; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }
    void SetValue(std::string_view value)
    {
        m_value = value;
        m_plain.known = false;
    }

    // --- Enciphered values (the club-data files'). What the value deciphers
    // to is kept beside it once known: deciphered, taken from the XML files
    // known (core/xmlplains.h), or given by the writer that enciphered it.
    // The value `stored`, which deciphers to `plain`.
    void SetEncipheredValue(std::string_view stored, std::string_view plain);
    // What the value is known to decipher to; nullptr while that is not known.
    const cipherengine::KnownPlain* KnownPlainOfValue() const;
    // What the value deciphers to (CStringCipher::Decrypt), deciphered now
    // when it is not known yet.
    const std::string& DecipheredValue(const CStringCipher& cipher) const;
    // DecipheredValue of the first child of that name; "" when there is none.
    std::string GetItemPlain(std::string_view name, const CStringCipher& cipher) const;
    // The values of `items` not known yet, deciphered together on the cores
    // (what the XML files known hold of them first).
    static void DecipherValues(const std::vector<const XmlItem*>& items, const CStringCipher& cipher);

    // Number of distinct child names.
    int GetChildCount() const { return static_cast<int>(m_order.size()); }
    // Yields the first child of each name once, in the order the names were
    // first entered.
    Position GetFirstChildPosition() const { return m_order.empty() ? 0 : 1; }
    XmlItem* GetNextChild(Position& pos) const;

    bool IsCData() const { return m_name == kCDataName; }
    bool IsComment() const { return m_name == kCommentName; }
    // A leaf value short enough to be written as an attribute.
    bool IsAttribute(std::size_t limit) const;

    // Stable sort of the chain of children `childName` by the deciphered value
    // of their child `keyName`; then the same sort inside every item of the chain.
    void SortItems(std::string_view childName, std::string_view keyName, int keyKind, bool ascending);
    void SortItemsText(std::string_view childName, std::string_view keyName, bool ascending)
    {
        SortItems(childName, keyName, KeyText, ascending);
    }
    void SortItemsNumeric(std::string_view childName, std::string_view keyName, bool ascending)
    {
        SortItems(childName, keyName, KeyInteger, ascending);
    }
    void SortItemsReal(std::string_view childName, std::string_view keyName, bool ascending)
    {
        SortItems(childName, keyName, KeyReal, ascending);
    }

    // -1, 0 or 1: the two items' `keyName` children, deciphered, compared by kind.
    static int CompareItems(const XmlItem& a, const XmlItem& b, std::string_view keyName, int keyKind);

private:
    struct Chain {
        XmlItem* first = nullptr;
        XmlItem* last = nullptr;
    };

    XmlItem* append(XmlItem* item);
    Chain* chainOf(std::string_view name);
    const Chain* chainOf(std::string_view name) const;

    std::string m_name;
    std::string m_value;
    // What m_value deciphers to, for the cipher generation m_plainGeneration.
    mutable cipherengine::KnownPlain m_plain;
    mutable unsigned m_plainGeneration = 0;
    XmlItem* m_parent = nullptr;
    XmlItem* m_next = nullptr;
    std::map<std::string, Chain, std::less<>> m_children;
    // The chain of each distinct name in the order the names were entered
    // (each in its map entry, which stays where it is while the name does).
    std::vector<Chain*> m_order;
};

// Shared number readers of the XML library (C locale, leading part of the text).
namespace xmltext {
bool isSpace(char c);
std::string_view trim(std::string_view s);
int toInt(std::string_view s);
double toReal(std::string_view s);
} // namespace xmltext
