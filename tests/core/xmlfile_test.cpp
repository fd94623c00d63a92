/*
 * Tests CXmlFile as reader and writer of the program's XML files. Most tests build a tree or load
 * a text, save it, load it again and compare values or whole texts. A childless item whose value
 * fits the attribute limit is normally written as an attribute of its parent, longer ones and
 * repeated names as elements, and both forms must read back alike. The reader puts up with much
 * malformed text, but loading and saving both refuse a tree that would not come back from its own
 * written form. Further tests cover failed saves, where the old file has to stay, and the open
 * modes.
 */
#include "core/xmlfile.h"

#include "core/stringcipher.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "support/fixtures.h"

#include <vector>

namespace {

class XmlFileTest : public testsupport::ProgramFolderTest {
protected:
    // Loads `bytes` as a file with the given root name.
    bool loadText(CXmlFile& file, std::string_view bytes)
    {
        // Each call overwrites the same file, so a test that needs two texts at once has to write
        // one itself.
        writeFile("in.xml", bytes);
        return file.Load(path("in.xml"));
    }
    static std::vector<std::string> values(const XmlItem& parent, const char* name)
    {
        std::vector<std::string> out;
        // GetNextSibling goes on to the next item of the same name, not to the next child of any
        // name, so items in between are skipped.
        for (const XmlItem* i = parent.GetItem(name); i; i = i->GetNextSibling())
            out.push_back(i->GetValue());
        return out;
    }
};

} // namespace

TEST_F(XmlFileTest, RecordOfShortFieldsIsOneLine)
{
    CXmlFile file("RURUVOVUZUDAVA");
    file.SetDeclaration("?xml version='1.0' encoding='windows-1252' ?");
    XmlItem* task = file.AddItem("TASK");
    task->AddItem("Nachname", "A1B2");
    task->AddItem("Vorname", "C3");
    task->AddItem("10 Jahre Mitglied", "01.02.2003");
    // Save does not create missing folders, so this one has to exist first.
    ASSERT_TRUE(plat::createFolders(path("Sonstiges")));
    ASSERT_TRUE(file.Save(path("Sonstiges/out.xml"), CXmlFile::kAttributeLimit));

    // All fields are short leaves and become attributes, which leaves the record without content,
    // so the tag closes itself. A blank in an attribute name is written as it stands, and lines in
    // the file end in CR LF.
    EXPECT_EQ(readFile("Sonstiges/out.xml"),
              "<?xml version='1.0' encoding='windows-1252' ?>\r\n"
              "<RURUVOVUZUDAVA>\r\n"
              "  <TASK Nachname=\"A1B2\" Vorname=\"C3\" 10 Jahre Mitglied=\"01.02.2003\"/>\r\n"
              "</RURUVOVUZUDAVA>\r\n");

    // The blank in the field name survives a load.
    CXmlFile back("RURUVOVUZUDAVA");
    ASSERT_TRUE(back.Load(path("Sonstiges/out.xml")));
    EXPECT_EQ(back.m_root.GetItemValue("TASK", "10 Jahre Mitglied"), "01.02.2003");
    EXPECT_EQ(back.m_root.GetItemValue("TASK", "Vorname"), "C3");
    EXPECT_EQ(back.GetDeclaration(), "?xml version='1.0' encoding='windows-1252' ?");
}

TEST_F(XmlFileTest, AnAttributeNameOfAnyCharactersComesBackAsItWas)
{
    // Names that can stand as they are keep the form other readers know;
    // the others are escaped so that this reader gets them back.
    const struct {
        std::string name;
        std::string written; // as it stands in the tag
    } cases[] = {
        {"10 Jahre Mitglied", "10 Jahre Mitglied"},
        {"Gold & Silber", "Gold & Silber"},
        {"10 Jahre <Bronze>", "10 Jahre &lt;Bronze&gt;"},
        {"10 Jahre Gold>Silber", "10 Jahre Gold&gt;Silber"},
        {"a=b", "a&#61;b"},
        {"sagt \"ja\"", "sagt &quot;ja&quot;"},
        {"&lt; steht so", "&amp;lt; steht so"},
        {"&auml;&x", "&amp;auml;&x"},
        {"x/", "x/"},
    };
    // An "&" in a name is escaped only where it would otherwise be decoded on reading: in
    // "&auml;&x" the first one begins a known entity, the second has no ";" after it and stays.
    for (const auto& c : cases) {
        CXmlFile file("ROOT");
        file.SetDeclaration("");
        XmlItem* task = file.AddItem("TASK");
        task->AddItem(c.name, "1");
        // The field and the record that follow show that a badly written name has not swallowed
        // what comes after it.
        task->AddItem("Z", "2");
        file.AddItem("TASK")->AddItem("Z", "3");
        ASSERT_TRUE(file.Save(path("names.xml"), 8192)) << c.name;
        // The search begins at the tag, so the name has to be the first attribute and its value
        // has to follow at once.
        EXPECT_NE(readFile("names.xml").find("<TASK " + c.written + "=\"1\""), std::string::npos)
            << c.name << "\n" << readFile("names.xml");

        CXmlFile back("ROOT");
        ASSERT_TRUE(back.Load(path("names.xml"))) << c.name;
        EXPECT_TRUE(back.LoadedWhole()) << c.name;
        const XmlItem* first = back.m_root.GetItem("TASK");
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->GetItemValue(c.name), "1") << c.name;
        EXPECT_EQ(first->GetItemValue("Z"), "2") << c.name;
        ASSERT_NE(first->GetNextSibling(), nullptr) << c.name;
        EXPECT_EQ(first->GetNextSibling()->GetItemValue("Z"), "3") << c.name;
    }
}

TEST_F(XmlFileTest, OnlyADocumentReadToTheEndOfItsRootLoadsWhole)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"<ROOT/>", true},
        {"<ROOT></ROOT>\r\n", true},
        {"<ROOT>\r\n  <TASK a=\"1\"/>\r\n  <TASK a=\"2\">\r\n    <B>x</B>\r\n  </TASK>\r\n</ROOT>\r\n", true},
        {"<ROOT>\r\n  <TASK a=\"1\"/>\r\n  <TASK a=\"2\"/>\r\n", false}, // cut after a record
        {"<ROOT>\r\n  <TASK a=\"1\"/>\r\n  <TASK a=\"2", false},         // cut inside one
        {"<ROOT>\r\n", false},                                           // cut after the root tag
        {"<ROOT>\r\n  <TASK a=\"1\">\r\n</ROOT>\r\n", false},            // a record never closed
        {"<ROOT><TASK><B>x</TASK></ROOT>", false},
        {"", false},
        {"<?xml version=\"1.0\"?>", false},
    };
    // Load succeeds for the cut texts as well and keeps what it could read. Only LoadedWhole tells
    // a complete file from a shortened one, so a caller that is about to write the file back needs
    // both answers.
    for (const auto& [text, whole] : cases) {
        CXmlFile file("ROOT");
        EXPECT_TRUE(loadText(file, text)) << text;
        EXPECT_EQ(file.LoadedWhole(), whole) << text;
    }
}

TEST_F(XmlFileTest, AttributeLimitDecidesBetweenAttributeAndElementText)
{
    CXmlFile file("ROOT");
    file.SetDeclaration("");
    XmlItem* task = file.AddItem("TASK");
    // A value of exactly the limit is still an attribute; one byte more makes it element text. The
    // record then has content and needs a closing tag of its own.
    task->AddItem("Short", std::string(8192, 'a'));
    task->AddItem("Long", std::string(8193, 'b'));
    ASSERT_TRUE(file.Save(path("limit.xml"), 8192));

    EXPECT_EQ(readFile("limit.xml"), "<ROOT>\r\n"
                                     "  <TASK Short=\"" + std::string(8192, 'a') + "\">\r\n"
                                     "    <Long>" + std::string(8193, 'b') + "</Long>\r\n"
                                     "  </TASK>\r\n"
                                     "</ROOT>\r\n");

    CXmlFile back("ROOT");
    ASSERT_TRUE(back.Load(path("limit.xml")));
    EXPECT_EQ(back.m_root.GetItemValue("TASK", "Short"), std::string(8192, 'a'));
    EXPECT_EQ(back.m_root.GetItemValue("TASK", "Long"), std::string(8193, 'b'));
}

TEST_F(XmlFileTest, WriterShapes)
{
    CXmlFile empty("ROOT");
    // The text in memory has bare line feeds, while the saved file has CR LF. A new file carries
    // this declaration until SetDeclaration replaces it, and an empty one removes the line.
    EXPECT_EQ(empty.GetDocumentText(8192), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ROOT/>\n");

    // The value of an item with children is never written; a leaf too long
    // to be an attribute carries its value as element text.
    CXmlFile file("ROOT");
    file.SetDeclaration("");
    XmlItem* parent = file.AddItem("P", "never written");
    parent->AddItem("C", "1");
    XmlItem* withElement = file.AddItem("Q", "never written either");
    withElement->AddItem("LEAF", "abcd");
    // With a limit of 3 the value "1" fits into an attribute, whereas "abcd" has 4 characters and
    // has to become an element.
    EXPECT_EQ(file.GetDocumentText(3), "<ROOT>\n"
                                       "  <P C=\"1\"/>\n"
                                       "  <Q>\n"
                                       "    <LEAF>abcd</LEAF>\n"
                                       "  </Q>\n"
                                       "</ROOT>\n");
}

TEST_F(XmlFileTest, SameNamedRecordsAndLeavesComeBackInOrder)
{
    CXmlFile file("ROOT");
    for (const char* id : {"3", "1", "2"})
        file.AddItem("TASK")->AddItem("id", id);
    // Same-named short leaves: none may be lost.
    file.AddItem("V", "first");
    // The empty value in the middle has to survive as an item of its own: a reader or writer that
    // skipped it would return two values instead of three.
    file.AddItem("V", "");
    file.AddItem("V", "third");
    ASSERT_TRUE(file.Save(path("order.xml"), 8192));

    CXmlFile back("ROOT");
    ASSERT_TRUE(back.Load(path("order.xml")));
    std::vector<std::string> ids;
    for (const XmlItem* t = back.m_root.GetItem("TASK"); t; t = t->GetNextSibling())
        ids.push_back(t->GetItemValue("id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(values(back.m_root, "V"), (std::vector<std::string>{"first", "", "third"}));
}

TEST_F(XmlFileTest, EveryByteFrom0x20To0xFFSurvivesARoundTrip)
{
    std::string all;
    // The counter is an int because a char could not go past 0xFF and end the loop. The string
    // holds 224 bytes, with quotes, "<", ">" and "&" among them.
    for (int c = 0x20; c <= 0xFF; ++c)
        all.push_back(static_cast<char>(c));
    const std::string withLines = "line 1\nline 2\r\n\"quoted\" & <tagged>";

    CXmlFile file("ROOT");
    XmlItem* task = file.AddItem("TASK");
    task->AddItem("Attr", all);
    task->AddItem("Lines", withLines);
    // The filler alone reaches the limit, so the bytes around it push this value into element
    // text. The same bytes are thus tested in both written forms.
    task->AddItem("Text", all + std::string(8192, 'x') + all);
    // The literal is split after \x93 because the "d" of "double" is a hex digit and would be
    // taken into the escape.
    file.AddItem("Typo", "\x91single\x92 \x93" "double\x94");
    ASSERT_TRUE(file.Save(path("bytes.xml"), 8192));
    const std::string first = readFile("bytes.xml");

    CXmlFile back("ROOT");
    ASSERT_TRUE(back.Load(path("bytes.xml")));
    EXPECT_EQ(back.m_root.GetItemValue("TASK", "Attr"), all);
    EXPECT_EQ(back.m_root.GetItemValue("TASK", "Lines"), withLines);
    EXPECT_EQ(back.m_root.GetItemValue("TASK", "Text"), all + std::string(8192, 'x') + all);
    EXPECT_EQ(back.m_root.GetItemValue("Typo"), "\x91single\x92 \x93" "double\x94");

    // Saving what was loaded has to give the same bytes again, so repeated loading and saving does
    // not change a file.
    ASSERT_TRUE(back.Save(path("again.xml"), 8192));
    EXPECT_EQ(readFile("again.xml"), first);
}

TEST_F(XmlFileTest, EntityDecoding)
{
    // Entities decode to single windows-1252 bytes. "&#150;" gives byte 0x96, since 150 is 0x96,
    // while "&#8220;" is the Unicode number of a quotation mark whose byte is 0x93. Entities the
    // table does not know stay in the text unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"&auml;", "\xE4"},
        {"&nbsp;&yuml;&Auml;&szlig;", "\xA0\xFF\xC4\xDF"},
        {"&lt;&gt;&quot;&amp;&#39;", "<>\"&'"},
        {"&#150;&#151;&#153;", "\x96\x97\x99"},
        {"&#8216;&#8217;&#8220;&#8221;", "\x91\x92\x93\x94"},
        {"&AMP; &Amp;", "&AMP; &Amp;"},             // letter case matters
        {"&euro; &#228; &#xE4;", "&euro; &#228; &#xE4;"}, // not in the table
        {"a & b &amp; c", "a & b & c"},            // a stray "&" does not swallow the next entity
        {"&amp;lt;", "&lt;"},                       // decoded once
        {"x &amp no end", "x &amp no end"},         // no ";" after the "&"
    };
    for (const auto& [encoded, decoded] : cases)
        EXPECT_EQ(CXmlFile::DecodeEntities(encoded), decoded) << encoded;

    CXmlFile file("ROOT");
    ASSERT_TRUE(loadText(file, "<ROOT A=\"&auml;&#8220;\"><E>&ouml;&AUML;</E></ROOT>"));
    // Attribute values and element text are decoded by the same rules, and the unknown "&AUML;"
    // stays as it was.
    EXPECT_EQ(file.m_root.GetItemValue("A"), "\xE4\x93");
    EXPECT_EQ(file.m_root.GetItemValue("E"), "\xF6&AUML;");
}

TEST_F(XmlFileTest, ReaderAcceptsWhatHandsAndOtherWritersProduce)
{
    CXmlFile file("SPIELPLAN");
    // The root tag opens and closes in different letter case, attributes stand in either kind of
    // quotes and are parted by line breaks or tabs, and text follows the root. None of this may
    // stop the load.
    ASSERT_TRUE(loadText(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                               "<spielplan>\r\n"
                               "  <!-- Variante fuer 8 Mannschaften -->\r\n"
                               "  <ART MANNSCHAFTEN='8'\r\n"
                               "       BAHNEN=\"4\"\tPAUSE='0'>\r\n"
                               "    <DURCHGANG DURCHGANG=\"1\">\r\n"
                               "      <BAHN BAHN=\"1\" ANSPIELER=\"1\" GEGNER=\"8\" />\r\n"
                               "      <BAHN BAHN=\"2\" ANSPIELER=\"2\" GEGNER=\"7\"/>\r\n"
                               "    </DURCHGANG>\r\n"
                               "    <DURCHGAENGE>7</DURCHGAENGE>\r\n"
                               "  </ART>\r\n"
                               "  <![CDATA[raw <text> & more]]>\r\n"
                               "</SPIELPLAN>\r\n"
                               "<ignored/>"));
    // The declaration is kept, but with the name of the encoding in lower case.
    EXPECT_EQ(file.GetDeclaration(), "?xml version=\"1.0\" encoding=\"iso-8859-1\"?");
    const XmlItem* art = file.m_root.GetItem("ART");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GetItemInt("MANNSCHAFTEN"), 8);
    EXPECT_EQ(art->GetItemInt("BAHNEN"), 4);
    EXPECT_EQ(art->GetItemInt("PAUSE"), 0);
    // This value stands in an element and the ones above in attributes; callers read both the same
    // way.
    EXPECT_EQ(art->GetItemInt("DURCHGAENGE"), 7);
    const XmlItem* heat = art->GetItem("DURCHGANG");
    // The element and its attribute share a name. GetItemInt looks among the children, so it finds
    // the attribute and not the item itself.
    EXPECT_EQ(heat->GetItemInt("DURCHGANG"), 1);
    const XmlItem* lane = heat->GetItem("BAHN");
    EXPECT_EQ(lane->GetItemInt("GEGNER"), 8);
    EXPECT_EQ(lane->GetNextSibling()->GetItemInt("GEGNER"), 7);
    EXPECT_EQ(lane->GetNextSibling()->GetNextSibling(), nullptr);
    // Comments and CDATA sections become items under reserved names. Their text is kept to the
    // last blank, and "&" or "<" in it has no special meaning.
    EXPECT_EQ(file.m_root.GetItemValue(XmlItem::kCommentName), " Variante fuer 8 Mannschaften ");
    EXPECT_EQ(file.m_root.GetItemValue(XmlItem::kCDataName), "raw <text> & more");
    EXPECT_EQ(file.m_root.GetItem("ignored"), nullptr);
}

TEST_F(XmlFileTest, WhichDocumentsLoad)
{
    // A text without any root loads as an empty tree, but if something other than the declaration
    // comes first, the root has to be it. Its name must match in full, whatever the letter case:
    // "root" passes, "ROOTS" does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"   \r\n", true},
        {"<?xml version=\"1.0\"?>", true},
        {"<ROOT/>", true},
        {"<root a=\"1\"></root>", true},
        {"<!-- first --><ROOT/>", false},
        {"<!DOCTYPE ROOT><ROOT/>", false},
        {"<OTHER/>", false},
        {"<ROOTS/>", false},
    };
    for (const auto& [text, loads] : cases) {
        CXmlFile file("ROOT");
        EXPECT_EQ(loadText(file, text), loads) << text;
    }

    CXmlFile emptyFile("ROOT");
    ASSERT_TRUE(loadText(emptyFile, ""));
    EXPECT_EQ(emptyFile.m_root.GetChildCount(), 0);

    CXmlFile file("ROOT");
    // No path, no such file, and a folder in place of a file all fail without a tree being read.
    EXPECT_FALSE(file.Load(""));
    EXPECT_FALSE(file.Load(path("missing.xml")));
    EXPECT_FALSE(file.Load(folder()));
}

TEST_F(XmlFileTest, LoadReplacesTheTree)
{
    CXmlFile file("ROOT");
    ASSERT_TRUE(loadText(file, "<ROOT><A/><B/></ROOT>"));
    ASSERT_TRUE(loadText(file, "<ROOT><C/></ROOT>"));
    // One child and not three: the items of the first load are gone.
    EXPECT_EQ(file.m_root.GetChildCount(), 1);
    EXPECT_NE(file.m_root.GetItem("C"), nullptr);
}

TEST_F(XmlFileTest, MalformedTextNeverStopsTheReaderHard)
{
    struct Case {
        std::string text;
        std::vector<std::string> topLevel; // names expected directly under the root
    };
    // What was read before the damage is kept, while a tag cut off before its end is dropped. A
    // closing tag with nothing to close is ignored, and one that closes an outer item closes the
    // open ones inside as well: in "<A><B></A><C/>" the end of A also ends B, so C lands beside A.
    const std::vector<Case> cases = {
        {"<ROOT><A x=\"1\"", {}},
        {"<ROOT><A/><B", {"A"}},
        {"<ROOT><A/><!-- never closed", {"A", "!--"}},
        {"<ROOT><![CDATA[never closed", {"![CDATA["}},
        {"<ROOT></B><A/></ROOT>", {"A"}},
        {"<ROOT><A><B></A><C/></ROOT>", {"A", "C"}},
        {"<ROOT><>text</><A/></ROOT>", {"A"}},
        {"<ROOT><?pi x?><!ENTITY e><A/></ROOT>", {"A"}},
        {"<ROOT><A b=\"1 c='2'/><D/></ROOT>", {"A", "D"}},
        {"<ROOT><A =\"1\" b/>", {"A"}},
        {"<ROOT><A>text without end", {"A"}},
    };
    for (const auto& c : cases) {
        CXmlFile file("ROOT");
        EXPECT_TRUE(loadText(file, c.text)) << c.text;
        std::vector<std::string> names;
        // GetNextChild moves pos on and sets it to null after the last child. Unlike the walk over
        // siblings, this lists children of every name.
        for (auto pos = file.m_root.GetFirstChildPosition(); pos;)
            names.push_back(file.m_root.GetNextChild(pos)->GetName());
        EXPECT_EQ(names, c.topLevel) << c.text;
    }

    // Deep nesting neither overflows the stack on reading, writing nor freeing.
    std::string deep = "<ROOT>";
    // The reader follows nesting only to a limited depth; 300 levels are already too many in the
    // test of refused saves below. The load still has to succeed, and what it kept must be
    // writable.
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    CXmlFile file("ROOT");
    EXPECT_TRUE(loadText(file, deep));
    EXPECT_FALSE(file.GetDocumentText(8192).empty());
}

TEST_F(XmlFileTest, WhatWasReadIsWrittenSoThatItReadsTheSame)
{
    // A "/" before the blank of a tag that does not close itself: the name
    // ends there, so the item is not written back as one that closes itself
    // (its content would move up a level, and a CDATA section directly under
    // the root reads as an encrypted document).
    CXmlFile file("ROOT");
    ASSERT_TRUE(loadText(file, "<ROOT>\r<nn/\rn=\"1\"><![CDATA[x]]></nn></ROOT>"));
    const XmlItem* nn = file.m_root.GetItem("nn");
    ASSERT_NE(nn, nullptr);
    EXPECT_NE(nn->GetItem("![CDATA["), nullptr);
    const std::string text = file.GetDocumentText(CXmlFile::kAttributeLimit);
    CXmlFile back("ROOT");
    ASSERT_TRUE(loadText(back, text));
    // The first text may differ from the input, but reading and writing it once more has to repeat
    // it exactly.
    EXPECT_EQ(back.GetDocumentText(CXmlFile::kAttributeLimit), text);
    EXPECT_EQ(back.m_root.GetItem("![CDATA["), nullptr);
}

TEST_F(XmlFileTest, ATreeThatWouldNotReadBackAsWrittenIsRefused)
{
    // Attribute names that open a CDATA section or a comment: the second of
    // two same-named ones is written as an element, and "<![CDATA[x/>" read
    // back is a CDATA section holding the rest of the file.
    //
    // Followed by a comment that holds the section's end, the text written
    // reads as another tree that writes the very same text: the element
    // became part of a CDATA section, the comment shorter. Cut short or whole.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"RURUVOVUZUDAVA", "<RURUVOVUZUDAVA ![CDATA[ersion=\"\" ![CDATA[ersion=S\"\">"},
        {"ROOT", "<ROOT><A !--x=\"1\" !--x=\"2\"/></ROOT>"},
        {"RURUVOVUZUDAVA", "e<RURUVOVUZUDAVA ![CDATA[ersion=\"\" ![CDATA[ersion=\"\xd2\xff\"]><!--]]>\r\n  <!--\xd2\xff"},
        {"ROOT", "<ROOT ![CDATA[x=\"\" ![CDATA[x=\"v\"><!--]]>\r\n  <!--D--><TASK a=\"1\"/></ROOT>"},
    };
    // The root name belongs to the case, because a wrong one would make the load fail for another
    // reason.
    for (const auto& [root, text] : refused) {
        CXmlFile file(root);
        EXPECT_FALSE(loadText(file, text)) << text;
        // A refused load leaves an empty tree, not the part that was read up to then.
        EXPECT_EQ(file.m_root.GetChildCount(), 0) << text;
    }
    // Such a name once is written as an attribute and reads back.
    CXmlFile once("ROOT");
    ASSERT_TRUE(loadText(once, "<ROOT ![CDATA[x=\"1\"><A/></ROOT>"));
    EXPECT_EQ(once.m_root.GetItemValue("![CDATA[x"), "1");
    ASSERT_TRUE(once.Save(path("out.xml"), CXmlFile::kAttributeLimit));
    CXmlFile back("ROOT");
    ASSERT_TRUE(back.Load(path("out.xml")));
    EXPECT_EQ(back.GetDocumentText(CXmlFile::kAttributeLimit), once.GetDocumentText(CXmlFile::kAttributeLimit));
}

TEST_F(XmlFileTest, ATreeThatWouldNotReadBackIsNeverSaved)
{
    // Whatever came between a load and the save: the old file stays, and
    // the failure says which file.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*build)(XmlItem& root);
    };
    const Case cases[] = {
        {"a comment holding its end", [](XmlItem& r) { r.AddItem("!--", "a --> b"); }},
        {"a CDATA section holding its end", [](XmlItem& r) { r.AddItem("TASK")->AddItem("![CDATA[", "x ]]> y"); }},
        {"a name with a blank twice", [](XmlItem& r) {
             // The first of the two can be an attribute, whose name may hold a blank. The second
             // has to be an element, and there the name would end at the blank and come back as
             // "Vor".
             XmlItem* task = r.AddItem("TASK");
             task->AddItem("Vor name", "1");
             task->AddItem("Vor name", "2");
         }},
        {"a name ending in a slash, written as an element",
         [](XmlItem& r) {
             // The first item takes the place of the attribute even with an empty value. The
             // second becomes an element, and its tag "<x/>" would read as one that closes itself.
             XmlItem* task = r.AddItem("TASK");
             task->AddItem("x/", "");
             task->AddItem("x/", "v");
         }},
        {"a comment with children", [](XmlItem& r) { r.AddItem("!--", "c")->AddItem("A", "1"); }},
        {"records nested deeper than the reader follows",
         [](XmlItem& r) {
             XmlItem* item = &r;
             // Each record is added inside the previous one, so the innermost item lies 300 levels
             // below the root.
             for (int i = 0; i < 300; ++i)
                 item = item->AddItem("TASK");
             item->AddItem("X");
         }},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so that "old" afterwards proves this save did not touch the
        // file.
        writeFile("keep.xml", "old");
        CXmlFile file("ROOT");
        c.build(file.m_root);
        EXPECT_FALSE(file.ReadsBackAsWritten()) << c.what;
        EXPECT_FALSE(file.Save(path("keep.xml"), CXmlFile::kAttributeLimit)) << c.what;
        EXPECT_EQ(readFile("keep.xml"), "old") << c.what;
        // The kind tells a refused tree from a disk error, although nothing has been written at
        // this point.
        EXPECT_EQ(file.GetLastWriteResult().failure.kind, plat::WriteFailure::Kind::ReadBack) << c.what;
        EXPECT_EQ(file.GetLastWriteResult().failure.path, path("keep.xml")) << c.what;
    }

    // A sort that puts a record without fields first writes that one as an
    // attribute of the root and the others as elements: still the same tree.
    const CStringCipher cipher;
    CXmlFile sorted("ROOT");
    XmlItem* b = sorted.AddItem("TASK");
    b->AddItem("Nachname", cipher.Encrypt("B"));
    b->AddItem("X");
    // This record has a value but no fields. It sorts to the front and, being a short leaf, is
    // written as an attribute of the root, which the reader has to accept beside the elements of
    // the same name.
    sorted.AddItem("TASK", "1");
    sorted.AddItem("TASK")->AddItem("Nachname", cipher.Encrypt("A"));
    sorted.SortItemsText("TASK", "Nachname", true);
    ASSERT_TRUE(sorted.Save(path("sorted.xml"), CXmlFile::kAttributeLimit));
    CXmlFile back("ROOT");
    ASSERT_TRUE(back.Load(path("sorted.xml")));
    EXPECT_TRUE(back.LoadedWhole());
    EXPECT_EQ(values(back.m_root, "TASK").front(), "1");
    EXPECT_EQ(back.GetDocumentText(8192), sorted.GetDocumentText(8192));
}

TEST_F(XmlFileTest, SavingFailsVisiblyAndKeepsTheOldFile)
{
    writeFile("keep.xml", "old");
    CXmlFile file("ROOT");
    file.AddItem("A", "1");

    // Makes the step fail that puts the finished file in place of the old one. The setting belongs
    // to the process and not to this object, so it is taken back before the saves below.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_FALSE(file.Save(path("keep.xml"), 8192));
    EXPECT_FALSE(file.GetLastWriteResult().ok);
    EXPECT_EQ(file.GetLastWriteResult().failure.kind, plat::WriteFailure::Kind::Replace);
    EXPECT_EQ(file.GetLastWriteResult().failure.error, EIO);
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(readFile("keep.xml"), "old");

    // No path, a folder that does not exist, and a folder as the target: each fails by itself,
    // without a fault being set.
    EXPECT_FALSE(file.Save("", 8192));
    EXPECT_FALSE(file.Save(path("no/such/folder/x.xml"), 8192));
    EXPECT_FALSE(file.Save(folder(), 8192));
    // Earlier failures leave the object usable, and the same tree can be saved once the target is
    // good.
    EXPECT_TRUE(file.Save(path("keep.xml"), 8192));
    EXPECT_NE(readFile("keep.xml"), "old");
}

TEST_F(XmlFileTest, OpenModes)
{
    CXmlFile file("ROOT");
    // Reading never creates the file, an empty path fails even when creating, and 3 is not one of
    // the accepted modes.
    EXPECT_FALSE(file.Open(path("missing.xml"), CXmlFile::modeRead));
    EXPECT_FALSE(file.Open("", CXmlFile::modeCreate));
    EXPECT_FALSE(file.Open(path("x.xml"), 3));
    // After the failed calls no file is open, so there is nothing to save to or load from.
    EXPECT_FALSE(file.SaveEx(8192));
    EXPECT_FALSE(file.LoadEx());

    // Read and write creates a missing file and keeps an existing one.
    ASSERT_TRUE(file.Open(path("rw.xml"), CXmlFile::modeReadWrite));
    // The file is there as soon as Open returns, before anything has been saved.
    EXPECT_TRUE(exists("rw.xml"));
    EXPECT_EQ(file.GetFilePath(), path("rw.xml"));
    file.AddItem("A", "1");
    EXPECT_TRUE(file.SaveEx(8192));
    file.Close();
    EXPECT_FALSE(file.IsOpen());

    CXmlFile again("ROOT");
    ASSERT_TRUE(again.Open(path("rw.xml"), CXmlFile::modeReadWrite));
    // Open alone reads nothing into the tree. The item found after this call shows that opening
    // for reading and writing did not empty the existing file.
    ASSERT_TRUE(again.LoadEx());
    EXPECT_EQ(again.m_root.GetItemValue("A"), "1");
}
