#include "core/xmlfile.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Items nested deeper than this are read as if they were self-closing, so
// that a hostile file cannot make the recursive writer, sort or destructor
// run out of stack. Real files nest three or four levels.
constexpr std::size_t kMaxDepth = 256;

// HTML 4 names of the Latin-1 characters 0xA0 to 0xFF.
constexpr std::array<const char*, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The length of the longest entity of the decoding table ("&frac14;").
constexpr std::size_t kLongestEntity = 8;

using EntityTable = std::unordered_map<std::string, char>;

const EntityTable& decodingTable()
{
    static const auto table = [] {
        EntityTable t = {
            {"&amp;", '&'},      {"&lt;", '<'},       {"&gt;", '>'},       {"&quot;", '"'},
            {"&#39;", '\''},     {"&#150;", '\x96'},  {"&#151;", '\x97'},  {"&#153;", '\x99'},
            // What the encoder writes for the typographic quotes.
            {"&#8216;", '\x91'}, {"&#8217;", '\x92'}, {"&#8220;", '\x93'}, {"&#8221;", '\x94'},
        };
        for (std::size_t i = 0; i < kLatin1Names.size(); ++i)
            t.emplace(std::string("&") + kLatin1Names[i] + ";", static_cast<char>(0xA0 + i));
        return t;
    }();
    return table;
}

// Attribute names read the values' references, and the one that only the
// name encoder writes: "=", which would end the name.
const EntityTable& nameDecodingTable()
{
    static const auto table = [] {
        EntityTable t = decodingTable();
        t.emplace("&#61;", '=');
        return t;
    }();
    return table;
}

// The reference of `table` that `text` begins with ("&...;"), empty for none.
std::string_view referenceAt(std::string_view text, const EntityTable& table)
{
    // No entity of the tables is longer than "&frac14;": the ";" is looked
    // for only that far, so that a value of many "&" before a distant ";"
    // does not take time by its square. A longer text is no entity.
    const std::string_view window = text.substr(0, kLongestEntity);
    const std::size_t semi = window.find(';');
    if (semi == std::string_view::npos || !table.count(std::string(window.substr(0, semi + 1))))
        return {};
    return window.substr(0, semi + 1);
}

std::string decodeWith(std::string_view text, const EntityTable& table)
{
    std::string out;
    out.reserve(text.size());
    // An "&" with no ";" anywhere after it ends the decoding.
    const std::size_t lastSemi = text.rfind(';');
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos)
            break;
        out.append(text.substr(i, amp - i));
        if (lastSemi == std::string_view::npos || lastSemi < amp) {
            i = amp;
            break;
        }
        const std::string_view reference = referenceAt(text.substr(amp), table);
        if (!reference.empty()) {
            out.push_back(table.at(std::string(reference)));
            i = amp + reference.size();
        } else {
            // Not an entity we know: keep the "&" and look on behind it.
            out.push_back('&');
            i = amp + 1;
        }
    }
    out.append(text.substr(i));
    return out;
}

const char* encodingOf(unsigned char c)
{
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case 0x91:
        return "&#8216;";
    case 0x92:
        return "&#8217;";
    case 0x93:
        return "&#8220;";
    case 0x94:
        return "&#8221;";
    default:
        return nullptr;
    }
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

std::size_t findSpace(std::string_view s, std::size_t from = 0)
{
    for (std::size_t i = from; i < s.size(); ++i)
        if (xmltext::isSpace(s[i]))
            return i;
    return std::string_view::npos;
}

// Text mode: CR LF on disk is LF in memory.
std::string fromDisk(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t from = 0; from < bytes.size();) {
        const std::size_t cr = bytes.find("\r\n", from);
        if (cr == std::string_view::npos) {
            out.append(bytes.substr(from));
            break;
        }
        out.append(bytes.substr(from, cr - from));
        from = cr + 1; // the LF stays
    }
    return out;
}

std::string toDisk(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t lf = text.find('\n', from);
        if (lf == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, lf - from));
        out.append("\r\n");
        from = lf + 1;
    }
    return out;
}

// EncodeEntities of `text`, appended to `out`. The bytes written as they
// are go over in runs.
void appendEncoded(std::string_view text, std::string& out)
{
    static const auto encoded = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(c)] = encodingOf(static_cast<unsigned char>(c)) != nullptr;
        return table;
    }();
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (encoded[static_cast<unsigned char>(text[i])]) {
            out.append(text.substr(from, i - from));
            out.append(encodingOf(static_cast<unsigned char>(text[i])));
            from = i + 1;
        }
    }
    out.append(text.substr(from));
}

// About the length an item's text takes in a document (a little more).
std::size_t roughSize(const XmlItem& item)
{
    std::size_t size = 0;
    std::vector<const XmlItem*> chains{&item};
    while (!chains.empty()) {
        const XmlItem* first = chains.back();
        chains.pop_back();
        for (const XmlItem* i = first; i; i = i->GetNextSibling()) {
            size += 2 * i->GetName().size() + i->GetValue().size() + i->GetValue().size() / 8 + 24;
            XmlItem::Position pos = i->GetFirstChildPosition();
            while (pos)
                chains.push_back(i->GetNextChild(pos));
        }
    }
    return size;
}

// Whether `read`, parsed from what the writer made of `tree`, holds what the
// writer keeps of it: the same names, each name's items in the same order,
// and the value of every item without children (the value of an item with
// children is never written). Distinct names may come in another order.
bool sameContentAsWritten(const XmlItem& tree, const XmlItem& read)
{
    // Without recursion: a tree built in memory may nest deeper than any read.
    std::vector<std::pair<const XmlItem*, const XmlItem*>> pending{{&tree, &read}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->GetChildCount() != b->GetChildCount())
            return false;
        XmlItem::Position pos = a->GetFirstChildPosition();
        while (pos) {
            const XmlItem* x = a->GetNextChild(pos);
            const XmlItem* y = b->GetItem(x->GetName());
            for (; x && y; x = x->GetNextSibling(), y = y->GetNextSibling()) {
                if (x->GetChildCount() == 0 && x->GetValue() != y->GetValue())
                    return false;
                pending.emplace_back(x, y);
            }
            if (x || y)
                return false;
        }
    }
    return true;
}

// A name that reads back as itself in every tag the writer makes of an
// element: letters, digits, "_", "-", ".", ":" and the bytes above 0x7F.
bool isPlainElementName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const unsigned char c : name) {
        const bool plain = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || c == '_' || c == '-' || c == '.' || c == ':';
        if (!plain)
            return false;
    }
    return true;
}

// Whether the document the writer makes of the tree surely reads back as
// it, seen without parsing it: the declaration reads back, no CDATA section
// or comment (their text may hold their end), every item written as an
// element has a plain name and lies no deeper than the reader follows. Any
// name and value goes into an attribute so that it reads back (the writers'
// records are such trees); a tree that is not plain is parsed to be sure.
bool writtenPlainly(const XmlItem& root, std::string_view declaration, std::size_t limit)
{
    if (!declaration.empty()
        && (!startsWith(declaration, "?xml") || declaration.find('>') != std::string_view::npos
            || plat::toLowerAscii(declaration) != declaration))
        return false;
    if (!isPlainElementName(root.GetName()))
        return false;
    // The root lies at depth 1.
    std::vector<std::pair<const XmlItem*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        XmlItem::Position pos = item->GetFirstChildPosition();
        while (pos) {
            const XmlItem* first = item->GetNextChild(pos);
            for (const XmlItem* c = first; c; c = c->GetNextSibling()) {
                if (c->IsCData() || c->IsComment())
                    return false;
                if (c == first && c->IsAttribute(limit))
                    continue;
                if (!isPlainElementName(c->GetName()) || depth + 1 >= kMaxDepth)
                    return false;
                pending.emplace_back(c, depth + 1);
            }
        }
    }
    return true;
}

bool isRegularReadable(const std::string& path)
{
    const int fd = plat::openRegularFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool g_refuseReadBack = false;

bool canCreateIn(const std::string& path)
{
    if (plat::folderExists(path))
        return false;
    const std::string folder = plat::folderOf(path);
    return folder.empty() || plat::folderExists(folder);
}

} // namespace

void CXmlFile::SetReadBackRefusalForTesting(bool refuse)
{
    g_refuseReadBack = refuse;
}

CXmlFile::CXmlFile(std::string_view rootName)
    : m_root(nullptr, rootName, {})
    , m_declaration(kDefaultDeclaration)
{
}

CXmlFile::~CXmlFile()
{
    Close();
}

bool CXmlFile::Open(std::string_view path, int mode)
{
    Close();
    if (path.empty())
        return false;
    const std::string p(path);
    switch (mode) {
    case modeRead:
        if (!isRegularReadable(p))
            return false;
        break;
    case modeCreate:
        // The old file stays until SaveEx replaces it whole.
        if (!canCreateIn(p))
            return false;
        break;
    case modeReadWrite:
        if (plat::fileExists(p)) {
            if (!isRegularReadable(p))
                return false;
        } else if (!canCreateIn(p) || !plat::writeFileAtomic(p, {})) {
            return false;
        }
        break;
    default:
        return false;
    }
    m_path = p;
    m_mode = mode;
    m_isOpen = true;
    return true;
}

void CXmlFile::Close()
{
    m_isOpen = false;
}

bool CXmlFile::Load(std::string_view path)
{
    if (path.empty())
        return false;
    Close();
    if (!Open(path, modeRead))
        return false;
    const bool ok = LoadEx();
    Close();
    return ok;
}

bool CXmlFile::Save(std::string_view path, std::size_t attributeLimit)
{
    using Kind = plat::WriteFailure::Kind;
    if (path.empty()) {
        m_lastWrite = {false, {Kind::NoName, {}, 0}};
        return false;
    }
    Close();
    if (!Open(path, modeCreate)) {
        // A folder has the name, or the folder it would go into is not there.
        const std::string p(path);
        m_lastWrite = plat::folderExists(p) ? plat::WriteResult{false, {Kind::NotRegular, p, EISDIR}}
                                            : plat::WriteResult{false, {Kind::Create, p, ENOENT}};
        return false;
    }
    const bool ok = SaveEx(attributeLimit);
    Close();
    return ok;
}

bool CXmlFile::SaveEx(std::size_t attributeLimit)
{
    if (!m_isOpen)
        return false;
    const std::string text = GetDocumentText(attributeLimit);
    // Whatever changed since the load, a file is never made that the next
    // load would refuse or read otherwise; the old one stays.
    if (g_refuseReadBack || (!writtenPlainly(m_root, m_declaration, attributeLimit) && !ReadsBack(text))) {
        m_lastWrite = {false, {plat::WriteFailure::Kind::ReadBack, m_path, 0}};
        return false;
    }
    const std::string bytes = toDisk(text);
    if (const auto beforeWrite = std::exchange(m_beforeWrite, nullptr)) {
        if (plat::WriteResult before = beforeWrite(bytes); !before) {
            m_lastWrite = std::move(before);
            return false;
        }
    }
    m_lastWrite = plat::writeFileAtomic(m_path, bytes);
    return m_lastWrite.ok;
}

bool CXmlFile::LoadEx()
{
    if (!m_isOpen)
        return false;
    // The schedules are shipped, every other XML file is club data.
    const plat::FileKind kind = plat::equalsNoCase(xmltext::trim(m_root.GetName()), "SPIELPLAN")
                                    ? plat::FileKind::Schedule
                                    : plat::FileKind::ClubData;
    const auto bytes = plat::readFile(m_path, kind);
    if (!bytes)
        return false;
    if (!ParseRootItem(fromDisk(*bytes)))
        return false;
    // A tree that would not read back as written is refused now: a load and
    // a save would lose what it holds.
    if (!ReadsBackAsWritten(kAttributeLimit)) {
        m_root.DeleteChildren();
        return false;
    }
    return true;
}

bool CXmlFile::ReadsBackAsWritten(std::size_t attributeLimit) const
{
    return ReadsBack(GetDocumentText(attributeLimit));
}

bool CXmlFile::ReadsBack(std::string_view written) const
{
    // The tree read back is compared, not the text written from it again:
    // two trees can write the same text (an element named like a CDATA
    // section before a comment that holds the section's end).
    CXmlFile again(m_root.GetName());
    again.m_declaration = m_declaration;
    return again.ParseRootItem(written) && again.m_rootRead && again.m_loadedWhole
           && again.m_declaration == m_declaration && sameContentAsWritten(m_root, again.m_root);
}

void CXmlFile::SetDeclaration(std::string_view declaration)
{
    m_declaration = plat::toLowerAscii(declaration);
}

std::string CXmlFile::GetDocumentText(std::size_t attributeLimit) const
{
    std::string out;
    // A large document is made in one piece of memory, not grown into it.
    out.reserve(roughSize(m_root) + m_declaration.size() + 16);
    if (!m_declaration.empty())
        out += "<" + m_declaration + ">\n";
    WriteItem(m_root, 0, attributeLimit, out);
    return out;
}

void CXmlFile::WriteItem(const XmlItem& first, int depth, std::size_t limit, std::string& out)
{
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    for (const XmlItem* item = &first; item; item = item->GetNextSibling()) {
        out += indent;
        if (item->IsCData()) {
            out += "<![CDATA[";
            out += item->GetValue();
            out += "]]>\n";
            continue;
        }
        if (item->IsComment()) {
            out += "<!--";
            out += item->GetValue();
            out += "-->\n";
            continue;
        }
        out += '<';
        out += item->GetName();

        // A first-of-its-name child that qualifies is an attribute. Further
        // children of that name cannot be attributes too (a name stands once
        // in a tag), so they are written as elements after it, which reads
        // back in the same order.
        auto asAttribute = [&](const XmlItem& c) { return c.IsAttribute(limit) && !c.IsComment(); };
        bool elementContent = false;
        XmlItem::Position pos = item->GetFirstChildPosition();
        while (pos) {
            const XmlItem* c = item->GetNextChild(pos);
            if (asAttribute(*c)) {
                out += ' ';
                out += EncodeAttributeName(c->GetName());
                out += "=\"";
                appendEncoded(c->GetValue(), out);
                out += '"';
                if (c->GetNextSibling())
                    elementContent = true;
            } else {
                elementContent = true;
            }
        }

        if (elementContent) {
            out += ">\n";
            pos = item->GetFirstChildPosition();
            while (pos) {
                const XmlItem* c = item->GetNextChild(pos);
                const XmlItem* start = asAttribute(*c) ? c->GetNextSibling() : c;
                if (start)
                    WriteItem(*start, depth + 1, limit, out);
            }
            out += indent;
            out += "</";
            out += item->GetName();
            out += ">\n";
        } else if (!item->GetValue().empty() && item->GetChildCount() == 0) {
            // The value of an item with children is never written.
            out += '>';
            appendEncoded(item->GetValue(), out);
            out += "</";
            out += item->GetName();
            out += ">\n";
        } else {
            out += "/>\n";
        }
    }
}

std::string CXmlFile::EncodeEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    appendEncoded(text, out);
    return out;
}

std::string CXmlFile::DecodeEntities(std::string_view text)
{
    return decodeWith(text, decodingTable());
}

std::string CXmlFile::EncodeAttributeName(std::string_view name)
{
    // An item's name never begins or ends with white space, so the gap
    // before a name is never taken for part of it.
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '=') {
            out += "&#61;";
        } else if (c == '<' || c == '>' || c == '"') {
            out += encodingOf(static_cast<unsigned char>(c));
        } else if (c == '&' && !referenceAt(name.substr(i), nameDecodingTable()).empty()) {
            out += "&amp;";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string CXmlFile::DecodeAttributeName(std::string_view text)
{
    return decodeWith(text, nameDecodingTable());
}

bool CXmlFile::ReadNextTag(ParsePosition& at, std::string& token)
{
    const std::string_view t = at.text;
    const std::size_t lt = t.find('<', at.pos);
    if (lt == std::string_view::npos) {
        at.pos = t.size();
        return false;
    }
    const std::string_view rest = t.substr(lt + 1);
    for (std::string_view opening : {XmlItem::kCDataName, XmlItem::kCommentName}) {
        if (startsWith(rest, opening)) {
            token = opening;
            at.pos = lt + 1 + opening.size();
            return true;
        }
    }
    const std::size_t gt = t.find('>', lt + 1);
    if (gt == std::string_view::npos) {
        // A "<" that is never closed ends the text.
        at.pos = t.size();
        return false;
    }
    token = xmltext::trim(t.substr(lt + 1, gt - lt - 1));
    at.pos = gt + 1;
    return true;
}

std::string CXmlFile::ReadItemValue(ParsePosition& at, TagKind kind)
{
    const std::string_view t = at.text;
    const std::string_view end = kind == TagElement ? "<" : (kind == TagComment ? "-->" : "]]>");
    const std::size_t found = t.find(end, at.pos);
    if (found == std::string_view::npos) {
        std::string value(t.substr(at.pos));
        at.pos = t.size();
        return value;
    }
    std::string value(t.substr(at.pos, found - at.pos));
    at.pos = kind == TagElement ? found : found + end.size();
    return value;
}

CXmlFile::TagKind CXmlFile::GetTagKind(std::string_view token)
{
    if (startsWith(token, XmlItem::kCDataName))
        return TagCData;
    if (startsWith(token, XmlItem::kCommentName))
        return TagComment;
    return TagElement;
}

void CXmlFile::SplitTag(std::string_view tag, std::string& name, std::string& attributes, bool& selfClosing)
{
    selfClosing = !tag.empty() && tag.back() == '/';
    const std::size_t space = findSpace(tag);
    if (space != std::string_view::npos) {
        // A name never holds a "/": written back, "<a/ ...>" would close itself.
        name = tag.substr(0, std::min(space, tag.find('/')));
        attributes = tag.substr(space + 1);
    } else {
        name = selfClosing ? tag.substr(0, tag.size() - 1) : tag;
        attributes.clear();
    }
}

void CXmlFile::ParseAttributes(XmlItem& item, std::string_view text)
{
    while (!text.empty() && xmltext::isSpace(text.front()))
        text.remove_prefix(1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The name runs up to the "=": it may hold blanks.
        const std::size_t eq = text.find('=', pos);
        if (eq == std::string_view::npos || eq == pos)
            return;
        const std::size_t open = text.find_first_of("'\"", eq + 1);
        if (open == std::string_view::npos)
            return;
        const std::size_t close = text.find(text[open], open + 1);
        if (close == std::string_view::npos)
            return;
        item.AddItem(DecodeAttributeName(text.substr(pos, eq - pos)),
                     DecodeEntities(text.substr(open + 1, close - open - 1)));
        const std::size_t space = findSpace(text, close + 1);
        if (space == std::string_view::npos)
            return;
        pos = space + 1;
    }
}

bool CXmlFile::ParseRootItem(std::string_view text)
{
    m_root.DeleteChildren();
    m_rootRead = false;
    m_loadedWhole = false;
    const std::string expected(xmltext::trim(m_root.GetName()));
    ParsePosition at{text, 0};
    std::string token;
    while (ReadNextTag(at, token)) {
        if (startsWith(token, "?xml")) {
            m_declaration = plat::toLowerAscii(token);
            continue;
        }
        if (GetTagKind(token) != TagElement)
            return false;
        std::string name, attributes;
        bool selfClosing = false;
        SplitTag(token, name, attributes, selfClosing);
        if (!plat::equalsNoCase(name, expected))
            return false;
        m_rootRead = true;
        ParseAttributes(m_root, attributes);
        m_loadedWhole = selfClosing || ParseItems(m_root, at);
        return true; // text after the root's closing tag is not read
    }
    return true; // no tag at all: an empty document
}

bool CXmlFile::ParseItems(XmlItem& item, ParsePosition& at)
{
    // The items whose content is being read, innermost last.
    std::vector<XmlItem*> open{&item};
    // Whether every item left so far was closed by its own end tag.
    bool ownEnds = true;
    std::string token;
    while (!open.empty() && ReadNextTag(at, token)) {
        const TagKind kind = GetTagKind(token);
        if (kind == TagElement && !token.empty() && token.front() == '/') {
            // Closes the innermost open item of that name, and any left open
            // inside it; a closing tag that closes nothing is skipped.
            const std::string_view name = xmltext::trim(std::string_view(token).substr(1));
            for (std::size_t i = open.size(); i-- > 0;) {
                if (plat::equalsNoCase(open[i]->GetName(), name)) {
                    ownEnds = ownEnds && i + 1 == open.size();
                    open.resize(i);
                    break;
                }
            }
            continue;
        }
        if (kind == TagElement && !token.empty() && (token.front() == '?' || token.front() == '!'))
            continue; // processing instructions and document types carry nothing for us

        XmlItem* child = nullptr;
        bool opensContent = false;
        if (kind == TagElement) {
            std::string name, attributes;
            bool selfClosing = false;
            SplitTag(token, name, attributes, selfClosing);
            std::string value;
            if (!selfClosing) {
                value = ReadItemValue(at, kind);
                if (!value.empty())
                    value = DecodeEntities(value);
            }
            child = open.back()->AddItem(name, value);
            if (child && !attributes.empty())
                ParseAttributes(*child, attributes);
            opensContent = child && !selfClosing;
        } else {
            const std::string value = ReadItemValue(at, kind);
            open.back()->AddItem(kind == TagCData ? XmlItem::kCDataName : XmlItem::kCommentName, value);
        }
        if (opensContent && open.size() < kMaxDepth)
            open.push_back(child);
    }
    return open.empty() && ownEnds;
}
