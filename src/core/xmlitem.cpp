/*
 * Builds and edits the tree of XML items, sorts it by deciphered keys and keeps deciphered values
 * beside the stored ones. Children enter through append, which files them under their name in a
 * map entry holding the ends of a linked chain, while a vector of pointers to those entries
 * remembers the order of names. Map, chain links and vector must change together, so removal,
 * adoption and sorting repair whichever of them they touch. An item owns its children and the
 * siblings chained after it, so it has to be unlinked before it is deleted alone. Deciphered
 * values are stamped with the cipher generation and count as unknown once that changes.
 */
#include "core/xmlitem.h"

#include "core/stringcipher.h"
#include "core/xmlplains.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

namespace xmltext {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads the leading number and ignores what follows: " -12abc" gives -12, and "abc" or an empty
// text gives 0.
int toInt(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // The cap is one above INT_MAX so that "-2147483648" still reaches INT_MIN after the
        // negation; a positive value that large is clamped to 2147483647.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1; // saturate, the digits go on
    }
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

double toReal(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    // The number is copied out piece by piece because from_chars accepts neither leading white
    // space nor a plus sign. " +1.5e3x" is collected as "1.5e3" and gives 1500.
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            num.push_back('-');
        ++i;
    }
    auto digits = [&] {
        size_t n = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++n)
            num.push_back(s[i]);
        return n;
    };
    size_t n = digits();
    if (i < s.size() && s[i] == '.') {
        num.push_back('.');
        ++i;
        n += digits();
    }
    if (n == 0)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        // The exponent counts only when a digit follows it, so "2e" and "2e+" both read as 2.
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            num.push_back('e');
            num.append(s.substr(i + 1, j - i - 1));
            i = j;
            digits();
        }
    }
    double v = 0.0;
    std::from_chars(num.data(), num.data() + num.size(), v);
    return v;
}

} // namespace xmltext

namespace {

// GetItemValue returns a reference, so a missing item needs an empty text that outlives the call.
const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

// A sort key: the deciphered value, prepared for its kind.
struct SortKey {
    std::string text;
    long long integer = 0;
    double real = 0.0;
};

SortKey makeKey(const XmlItem& item, std::string_view keyName, int keyKind)
{
    static const CStringCipher cipher;
    const std::string clear = cipher.Decrypt(item.GetItemValue(keyName));
    SortKey key;
    switch (keyKind) {
    case XmlItem::KeyInteger:
        key.integer = xmltext::toInt(clear);
        break;
    case XmlItem::KeyReal:
        key.real = xmltext::toReal(clear);
        break;
    default:
        // Without regard to case, accented letters included.
        key.text = plat::toLowerCp1252(clear);
        break;
    }
    return key;
}

int compareKeys(const SortKey& a, const SortKey& b, int keyKind)
{
    // Real keys are built from digits only and are never NaN, so this gives the consistent
    // ordering that the stable sort requires.
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (keyKind) {
    case XmlItem::KeyInteger:
        return sign(a.integer, b.integer);
    case XmlItem::KeyReal:
        return sign(a.real, b.real);
    default: {
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace

// Setting the parent does not link the item into the parent's chains; append does that.
XmlItem::XmlItem(XmlItem* parent, std::string_view name, std::string_view value)
    : m_name(xmltext::trim(name))
    , m_value(value)
    , m_parent(parent)
{
}

XmlItem::~XmlItem()
{
    DeleteChildren();
    // The first item of a chain owns the items chained after it. Walk them
    // here rather than recursing, so that long chains cannot exhaust the stack.
    XmlItem* n = m_next;
    m_next = nullptr;
    while (n) {
        XmlItem* after = n->m_next;
        // Cleared before the delete, so that the destructor of n finds no chain to walk and the
        // loop alone frees the siblings.
        n->m_next = nullptr;
        delete n;
        n = after;
    }
}

XmlItem::Chain* XmlItem::chainOf(std::string_view name)
{
    auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : &it->second;
}

const XmlItem::Chain* XmlItem::chainOf(std::string_view name) const
{
    auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : &it->second;
}

XmlItem* XmlItem::GetItem(std::string_view name, std::string_view subName)
{
    // Without as_const the call would pick this same overload and recurse without end.
    return const_cast<XmlItem*>(std::as_const(*this).GetItem(name, subName));
}

const XmlItem* XmlItem::GetItem(std::string_view name, std::string_view subName) const
{
    const Chain* c = chainOf(name);
    if (!c)
        return nullptr;
    if (subName.empty())
        return c->first;
    // Only the first child of the name is searched; a sub-name present just in a later sibling is
    // not found.
    return c->first->GetItem(subName);
}

const XmlItem* XmlItem::GetItemConst(std::string_view name, std::string_view subName) const
{
    return GetItem(name, subName);
}

const std::string& XmlItem::GetItemValue(std::string_view name, std::string_view subName) const
{
    const XmlItem* item = GetItem(name, subName);
    return item ? item->m_value : emptyText();
}

int XmlItem::GetItemInt(std::string_view name, std::string_view subName) const
{
    return xmltext::toInt(GetItemValue(name, subName));
}

// Expects an item that is in no chain, and takes ownership of it. Adding a, b, a leaves the name
// order a, b, with the second a chained behind the first.
XmlItem* XmlItem::append(XmlItem* item)
{
    item->m_parent = this;
    item->m_next = nullptr;
    const auto [it, added] = m_children.try_emplace(item->m_name, Chain{item, item});
    if (added) {
        m_order.push_back(&it->second);
    } else {
        it->second.last->m_next = item;
        it->second.last = item;
    }
    return item;
}

XmlItem* XmlItem::AddItem(std::string_view name, std::string_view value)
{
    if (xmltext::trim(name).empty())
        return nullptr;
    return append(new XmlItem(this, name, value));
}

XmlItem* XmlItem::AddItem(std::string_view name, int value)
{
    return AddItem(name, std::to_string(value));
}

// A refused item stays where it was and keeps its owner; an accepted one belongs to this item
// afterwards.
XmlItem* XmlItem::AdoptItem(XmlItem* item)
{
    if (!item || item->m_name.empty())
        return nullptr;
    for (const XmlItem* a = this; a; a = a->m_parent)
        if (a == item)
            return nullptr;
    // Out of its old place first, also when that place is here: appending an
    // item that is still linked would tie its chain into a loop.
    if (item->m_parent)
        item->m_parent->RemoveItem(item);
    return append(item);
}

// The child survives with its own children, and the caller owns it from here on.
bool XmlItem::RemoveItem(XmlItem* child)
{
    if (!child)
        return false;
    Chain* c = chainOf(child->m_name);
    if (!c)
        return false;
    if (c->first == child) {
        if (child->m_next) {
            // The name keeps its place in the order as long as one item of it is left.
            c->first = child->m_next;
        } else {
            // The order entry goes first, because c points into the map entry that the next line
            // destroys. A name added again later goes to the end of the order.
            m_order.erase(std::find(m_order.begin(), m_order.end(), c));
            m_children.erase(child->m_name);
        }
    } else {
        XmlItem* prev = c->first;
        while (prev->m_next && prev->m_next != child)
            prev = prev->m_next;
        if (!prev->m_next)
            return false; // same name, but not in this chain
        prev->m_next = child->m_next;
        // Otherwise the next append would hang its item on the removed child and lose it from the
        // chain.
        if (c->last == child)
            c->last = prev;
    }
    child->m_parent = nullptr;
    // With the link left in place, deleting the child would destroy the siblings that followed it.
    child->m_next = nullptr;
    return true;
}

bool XmlItem::DeleteItem(XmlItem* child)
{
    if (!RemoveItem(child))
        return false;
    delete child;
    return true;
}

void XmlItem::DeleteChildren()
{
    // The table is moved aside first, so this item already counts as childless while its children
    // are destroyed.
    auto children = std::move(m_children);
    m_children.clear();
    m_order.clear();
    for (auto& [name, chain] : children)
        delete chain.first; // takes its chain with it
}

// The position is a one-based index into the name order: with two names it runs 1, 2, 0. Removing
// the last item of a name during a walk shifts the later names down, so the walk can skip one.
XmlItem* XmlItem::GetNextChild(Position& pos) const
{
    if (pos == 0 || pos > m_order.size()) {
        pos = 0;
        return nullptr;
    }
    XmlItem* item = m_order[pos - 1]->first;
    pos = pos < m_order.size() ? pos + 1 : 0;
    return item;
}

bool XmlItem::IsAttribute(std::size_t limit) const
{
    // The limit is inclusive and counts the bytes of the value before entity encoding.
    return m_value.size() <= limit && m_children.empty() && !IsCData();
}

int XmlItem::CompareItems(const XmlItem& a, const XmlItem& b, std::string_view keyName, int keyKind)
{
    return compareKeys(makeKey(a, keyName, keyKind), makeKey(b, keyName, keyKind), keyKind);
}

void XmlItem::SortItems(std::string_view childName, std::string_view keyName, int keyKind, bool ascending)
{
    if (childName.empty() || keyName.empty())
        return;
    Chain* c = chainOf(childName);
    // The first item decides for the whole chain: if it lacks the key child, nothing is sorted
    // here or deeper down.
    if (!c || !c->first->GetItem(keyName))
        return;

    // Each key is deciphered once; a stable sort by the same comparison gives
    // the order the neighbour-swapping sort gives, without its quadratic
    // number of decipherings.
    std::vector<std::pair<SortKey, XmlItem*>> items;
    for (XmlItem* i = c->first; i; i = i->m_next)
        items.emplace_back(makeKey(*i, keyName, keyKind), i);
    std::stable_sort(items.begin(), items.end(), [&](const auto& x, const auto& y) {
        const int r = compareKeys(x.first, y.first, keyKind);
        // Descending order reverses the test rather than the result, so items with equal keys keep
        // their order in both directions.
        return ascending ? r < 0 : r > 0;
    });
    for (size_t i = 0; i + 1 < items.size(); ++i)
        items[i].second->m_next = items[i + 1].second;
    // The item now last may still point to one that has moved ahead of it, which would close the
    // chain into a loop.
    items.back().second->m_next = nullptr;
    c->first = items.front().second;
    c->last = items.back().second;

    for (XmlItem* i = c->first; i; i = i->m_next)
        i->SortItems(childName, keyName, keyKind, ascending);
}

// --- Enciphered values

void XmlItem::SetEncipheredValue(std::string_view stored, std::string_view plain)
{
    // Nothing here checks that stored deciphers to plain; the caller must pass a matching pair.
    m_value = stored;
    m_plain = cipherengine::KnownPlain{cipherengine::DeciphersTo(plain), true, true};
    m_plainGeneration = CStringCipher::Generation();
}

const cipherengine::KnownPlain* XmlItem::KnownPlainOfValue() const
{
    // The generation test makes every kept text unknown at once when the cipher changes, without
    // visiting the items.
    return m_plain.known && m_plainGeneration == CStringCipher::Generation() ? &m_plain : nullptr;
}

const std::string& XmlItem::DecipheredValue(const CStringCipher& cipher) const
{
    // Fills the mutable fields although the method is const, so threads sharing an item must not
    // call this at the same time without a lock.
    if (!KnownPlainOfValue())
        DecipherValues({this}, cipher);
    return m_plain.text;
}

std::string XmlItem::GetItemPlain(std::string_view name, const CStringCipher& cipher) const
{
    const XmlItem* item = GetItem(name);
    return item ? item->DecipheredValue(cipher) : std::string();
}

void XmlItem::DecipherValues(const std::vector<const XmlItem*>& items, const CStringCipher& cipher)
{
    std::vector<const XmlItem*> unknown;
    std::vector<std::string_view> texts;
    for (const XmlItem* item : items) {
        if (item->KnownPlainOfValue())
            continue;
        unknown.push_back(item);
        // These are views into the items, whose values must stay unchanged until the deciphering
        // below is done.
        texts.push_back(item->m_value);
    }
    if (unknown.empty())
        return;
    // Read before the work starts: if the generation changes meanwhile, the results carry the old
    // number and are treated as unknown.
    const unsigned generation = CStringCipher::Generation();
    // What the files known hold is not deciphered again.
    const std::vector<cipherengine::KnownPlain> known = xmlplains::Find(texts);
    std::vector<const XmlItem*> fresh;
    std::vector<std::string_view> freshTexts;
    for (std::size_t i = 0; i < unknown.size(); ++i) {
        if (known[i].known) {
            unknown[i]->m_plain = known[i];
            unknown[i]->m_plainGeneration = generation;
        } else {
            fresh.push_back(unknown[i]);
            freshTexts.push_back(texts[i]);
        }
    }
    std::vector<cipherengine::Deciphered> made = cipher.DecryptMany(freshTexts);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // A failed deciphering is also marked known, with ok telling the failure, so it is not
        // tried again within this generation.
        fresh[i]->m_plain = cipherengine::KnownPlain{std::move(made[i].text), true, made[i].ok};
        fresh[i]->m_plainGeneration = generation;
    }
}
