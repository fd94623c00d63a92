#pragma once
// A small XML reader and writer of our own (not a general XML parser: the
// club-data files use attribute names with blanks). It knows one root element
// of a fixed name, elements, attributes, CDATA sections, comments and a fixed
// table of named character references, and it writes every short leaf value
// as an attribute.
//
// The file is handled in text mode: LF in memory is CR LF on disk and CR LF
// read from disk becomes LF. Texts are Windows-1252 bytes, written and read
// unchanged apart from the entity encoding. Whole-file writes go through
// plat::writeFileAtomic, so a failed save leaves the old file as it was.

#include "core/xmlitem.h"
#include "platform/filewriter.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CXmlFile {
public:
    // Open modes: read (others may go on reading and writing); create or
    // empty and write; read and write, created when missing.
    enum OpenMode { modeRead = 0, modeCreate = 1, modeReadWrite = 2 };
    // The attribute length limit every writer of the program passes to Save.
    static constexpr std::size_t kAttributeLimit = 8192;
    static constexpr std::string_view kDefaultDeclaration = "?xml version=\"1.0\" encoding=\"windows-1252\"?";

    explicit CXmlFile(std::string_view rootName);
    virtual ~CXmlFile();
    CXmlFile(const CXmlFile&) = delete;
    CXmlFile& operator=(const CXmlFile&) = delete;

    // False for an empty path, an unknown mode or a file that cannot be
    // opened so. An open file is closed first. In the writing modes the data
    // reach the disk only with SaveEx, in one atomic write.
    bool Open(std::string_view path, int mode);
    virtual void Close();
    bool IsOpen() const { return m_isOpen; }
    const std::string& GetFilePath() const { return m_path; }

    // Open (read), LoadEx, Close. False for an empty path, a file that cannot
    // be read, or a root element of another name (compared without regard to case).
    bool Load(std::string_view path);
    // Open (create), SaveEx, Close.
    bool Save(std::string_view path, std::size_t attributeLimit);

    // Writes the document to the open file; false when no file is open or
    // the write failed (GetLastWriteResult says why).
    virtual bool SaveEx(std::size_t attributeLimit);
    // Reads the open file whole and parses it into the root.
    virtual bool LoadEx();

    const plat::WriteResult& GetLastWriteResult() const { return m_lastWrite; }
    // Called by the next SaveEx with the very bytes it is about to write,
    // once they would read back; a failure it returns stops the write and
    // becomes the last write's result. Used once, then dropped.
    void SetBeforeWrite(std::function<plat::WriteResult(std::string_view bytes)> beforeWrite)
    {
        m_beforeWrite = std::move(beforeWrite);
    }
    // Whether the last load met the root element (a text without any tag
    // loads as an empty document, but holds no root).
    bool RootElementRead() const { return m_rootRead; }
    // Whether the last load read the root element through to its own end tag
    // (or a root that closes itself), every element inside it closed by its
    // own end tag. A file cut short reads as fewer records, but not whole.
    bool LoadedWhole() const { return m_loadedWhole; }

    // The text between "<" and ">" in front of the root element; stored in lower case.
    void SetDeclaration(std::string_view declaration);
    const std::string& GetDeclaration() const { return m_declaration; }

    XmlItem* AddItem(std::string_view name, std::string_view value = {}) { return m_root.AddItem(name, value); }
    XmlItem* AddItem(std::string_view name, int value) { return m_root.AddItem(name, value); }
    void SortItemsText(std::string_view childName, std::string_view keyName, bool ascending)
    {
        m_root.SortItemsText(childName, keyName, ascending);
    }
    void SortItemsNumeric(std::string_view childName, std::string_view keyName, bool ascending)
    {
        m_root.SortItemsNumeric(childName, keyName, ascending);
    }

    // Whether the tree, written with the limit, reads back whole as the same
    // tree: the same names, each name's items in order, every value written
    // (a tree loaded from a damaged file may not: an element named like a
    // CDATA section, say). Save refuses a tree that does not.
    bool ReadsBackAsWritten(std::size_t attributeLimit = kAttributeLimit) const;
    // Test seam: while set, every save refuses its tree as one that would
    // not read back.
    static void SetReadBackRefusalForTesting(bool refuse);

    // The document as SaveEx writes it, with LF line ends.
    std::string GetDocumentText(std::size_t attributeLimit) const;
    // One item (and the same-named items chained after it) at a depth, as in the document.
    static void WriteItem(const XmlItem& item, int depth, std::size_t attributeLimit, std::string& out);

    static std::string EncodeEntities(std::string_view text);
    static std::string DecodeEntities(std::string_view text);
    // An attribute name as it stands in a tag: as it is wherever it reads
    // back so (blanks included); "<", ">", "\"", "=" and an "&" that would
    // read as a reference are escaped.
    static std::string EncodeAttributeName(std::string_view name);
    static std::string DecodeAttributeName(std::string_view text);

    // The document: its children are the root element's content, its own attributes included.
    XmlItem m_root;

protected:
    enum TagKind { TagElement, TagComment, TagCData };
    // Where the tokenizer stands in the text being parsed.
    struct ParsePosition {
        std::string_view text;
        std::size_t pos = 0;
    };

    // The next token: the text between "<" and ">", or the opening of a CDATA
    // section or a comment. False when no further tag is left.
    virtual bool ReadNextTag(ParsePosition& at, std::string& token);
    // The value behind a token of the kind: an element's text up to the next
    // "<", a comment's or CDATA section's text up to its end pattern.
    virtual std::string ReadItemValue(ParsePosition& at, TagKind kind);

    static TagKind GetTagKind(std::string_view token);
    static void SplitTag(std::string_view tag, std::string& name, std::string& attributes, bool& selfClosing);
    static void ParseAttributes(XmlItem& item, std::string_view attributes);
    bool ParseRootItem(std::string_view text);
    // The content of `item` up to its closing tag or the end of the text.
    // True when it ended at that tag, every item inside closed by its own.
    bool ParseItems(XmlItem& item, ParsePosition& at);
    // Whether `written`, the document text of this tree, reads back as it.
    bool ReadsBack(std::string_view written) const;

private:
    std::string m_path;
    int m_mode = modeRead;
    bool m_isOpen = false;
    bool m_rootRead = false;
    bool m_loadedWhole = false;
    std::string m_declaration;
    plat::WriteResult m_lastWrite;
    std::function<plat::WriteResult(std::string_view)> m_beforeWrite;
};
