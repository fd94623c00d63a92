/*
 * Tests the encrypted form of the XML files from end to end: a tree goes through the plug-in, is
 * stored as base64 in one CDATA section with its byte count in DATALEN, and is loaded and
 * decrypted again. The fixture copies the plug-in into the program folder and writes such files;
 * the tests then check the tree, the messages shown and the counters the plug-in exports.
 * installPlugin has to come before writeEncrypted, because Encrypt fails without the plug-in.
 * Base64 coding, plain files and sorting by an enciphered name are covered too.
 */
#include "core/base64coder.h"
#include "core/dataxmlfile.h"
#include "core/stringcipher.h"
#include "platform/paths.h"
#include "platform/plugin.h"
#include "support/fixtures.h"

#include <deque>
#include <dlfcn.h>
#include <optional>
#include <filesystem>
#include <regex>
#include <vector>

namespace {

class EncryptedXml : public testsupport::ProgramFolderTest {
protected:
    // Puts the stand-in plug-in into this test's program folder.
    void installPlugin()
    {
        // copy_file fails when the target exists, so a test can install a second time only after
        // removing the first copy.
        std::filesystem::copy_file(VELMORA_TEST_ENCRYPTION_PLUGIN,
                                   plat::fsPath(path(plat::kEncryptionPluginFile)));
    }
    // A counter exported by the plug-in copy of this test (0 when it was never loaded).
    long pluginCounter(const char* name)
    {
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking for
        // a counter never loads it. A handle obtained this way still adds a reference, which the
        // dlclose below gives back.
        void* lib = ::dlopen(plat::fsPath(path(plat::kEncryptionPluginFile)).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            return 0;
        long value = 0;
        // This one function returns std::size_t, the other counters int; each has to be called
        // through a pointer of its own type.
        if (name == std::string("TestPluginLastDecryptLength")) {
            if (auto f = reinterpret_cast<std::size_t (*)()>(::dlsym(lib, name)))
                value = static_cast<long>(f());
        } else if (auto f = reinterpret_cast<int (*)()>(::dlsym(lib, name))) {
            value = f();
        }
        ::dlclose(lib);
        return value;
    }
    // Writes a small schedule, encrypted under `password`, to `rel`.
    void writeEncrypted(const std::string& rel, const std::string& password)
    {
        // The tree is encrypted in memory first and then saved like any other. ASSERT_TRUE may
        // stand here because the function returns void.
        EncryptedXmlFile file("SPIELPLAN");
        XmlItem* art = file.AddItem("ART");
        art->AddItem("MANNSCHAFTEN", 8);
        art->AddItem("DURCHGANG")->AddItem("BAHN", 3);
        // A byte above 0x7F together with "&" and "<" shows that escaping and encryption do not
        // disturb each other.
        art->AddItem("NOTE", "\xE4 & <b>");
        ASSERT_TRUE(file.Encrypt(password));
        ASSERT_TRUE(file.Save(path(rel), 8192));
    }
    static std::string base64(std::string_view bytes)
    {
        CBase64Coder coder;
        coder.Encode(bytes.data(), bytes.size());
        return coder.GetEncoded();
    }
    static std::string unbase64(std::string_view text)
    {
        CBase64Coder coder;
        coder.Decode(text.data(), text.size());
        std::size_t n = 0;
        const unsigned char* p = coder.GetDecoded(n);
        // Built from pointer and length, because decoded bytes may contain zeros.
        return std::string(reinterpret_cast<const char*>(p), n);
    }
};

} // namespace

TEST_F(EncryptedXml, Base64)
{
    // The explicit length 3 keeps the leading zero byte of the last case. Its bits 00 FF 10 split
    // into the six-bit values 0, 15, 60 and 16, which are the letters "AP8Q".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
        {std::string("\0\xFF\x10", 3), "AP8Q"},
    };
    for (const auto& [raw, text] : cases) {
        EXPECT_EQ(base64(raw), text);
        EXPECT_EQ(unbase64(text), raw) << text;
    }

    CBase64Coder coder;
    coder.DecodeText("YQ==");
    EXPECT_EQ(coder.GetDecodedLength(), 1u);

    std::string all;
    // 7 is odd, so every run of 256 steps meets each byte value once. The 768 bytes divide by 3
    // and give 1024 characters without padding.
    for (int i = 0; i < 256 * 3; ++i)
        all.push_back(static_cast<char>(i * 7));
    const std::string text = base64(all);
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos); // one line
    EXPECT_EQ(unbase64(text), all);

    // Line breaks and blanks anywhere, a high bit set, and the padding left off.
    std::string broken;
    for (std::size_t i = 0; i < text.size(); ++i) {
        broken.push_back(text[i]);
        if (i % 76 == 75)
            broken += "\r\n";
        // 11 and 4 have no common factor, so the blanks fall at every place within the groups of
        // four characters, not just between groups.
        if (i % 11 == 5)
            broken += " \t";
    }
    EXPECT_EQ(unbase64(broken), all);
    EXPECT_EQ(unbase64("\xD9WJj"), "abc"); // 0xD9 is 'Y' with the high bit
    EXPECT_EQ(unbase64("YWI"), "ab");
}

TEST_F(EncryptedXml, PlainFileLoadsWithoutThePlugin)
{
    writeFile("Spielplan/Modus.xml", "<SPIELPLAN><ART MANNSCHAFTEN=\"6\"/><ART MANNSCHAFTEN=\"8\"/></SPIELPLAN>");
    DataXmlFile file("SPIELPLAN", "");
    // Decryption is asked for although no plug-in is installed: a file without the encrypted form
    // never needs it, and no message appears.
    ASSERT_TRUE(file.Load(path("Spielplan/Modus.xml"), true));
    EXPECT_EQ(file.m_root.GetItem("ART")->GetNextSibling()->GetItemInt("MANNSCHAFTEN"), 8);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(EncryptedXml, EncryptedFileRoundTrip)
{
    installPlugin();
    writeEncrypted("enc.xml", "geheim");
    const std::string onDisk = readFile("enc.xml");
    EXPECT_EQ(onDisk.find("MANNSCHAFTEN"), std::string::npos);
    // The root keeps its name and carries only the length and a single line of base64.
    EXPECT_TRUE(std::regex_search(onDisk, std::regex("<SPIELPLAN DATALEN=\"[0-9]+\">\r\n  <!\\[CDATA\\[[A-Za-z0-9+/=]+\\]\\]>\r\n</SPIELPLAN>\r\n")))
        << onDisk;

    DataXmlFile file("SPIELPLAN", "geheim");
    ASSERT_TRUE(file.Load(path("enc.xml"), true));
    EXPECT_TRUE(ui().messages.empty());
    // Decrypting replaces the CDATA item by the original children, while the length attribute
    // stays in the root.
    EXPECT_EQ(file.m_root.GetItem(XmlItem::kCDataName), nullptr);
    EXPECT_NE(file.m_root.GetItem(EncryptedXmlFile::kDataLenName), nullptr);
    const XmlItem* art = file.m_root.GetItem("ART");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GetItemInt("MANNSCHAFTEN"), 8);
    EXPECT_EQ(art->GetItemInt("DURCHGANG", "BAHN"), 3);
    EXPECT_EQ(art->GetItemValue("NOTE"), "\xE4 & <b>");
    // Every buffer the plug-in hands out has to come back exactly once: with one encrypt call and
    // one successful decrypt call, two frees are expected.
    EXPECT_EQ(pluginCounter("TestPluginFreeCalls"), pluginCounter("TestPluginDecryptCalls") + 1); // + Encrypt's

    // Without the flag the encrypted form stays as it is.
    DataXmlFile raw("SPIELPLAN", "geheim");
    ASSERT_TRUE(raw.Load(path("enc.xml"), false));
    EXPECT_NE(raw.m_root.GetItem(XmlItem::kCDataName), nullptr);
}

TEST_F(EncryptedXml, EncryptNeedsAPasswordAndThePlugin)
{
    EncryptedXmlFile file("ROOT");
    file.AddItem("A", "1");
    // The password is good here, so only the missing plug-in can be the cause; after installing
    // it, only the missing password can.
    EXPECT_FALSE(file.Encrypt("secret")); // no plug-in in the program folder
    installPlugin();
    EXPECT_FALSE(file.Encrypt());          // the stored password is empty
    EXPECT_FALSE(file.Encrypt(std::string()));
    // None of the failed attempts may have altered the tree.
    EXPECT_EQ(file.m_root.GetItemValue("A"), "1");
}

// The plug-in sits on the executable's library search path (see extra.cmake)
// but not in the program folder: it must not be found.
TEST_F(EncryptedXml, PluginOnlyFromTheProgramFolder)
{
    installPlugin();
    writeEncrypted("enc.xml", "geheim");
    // writeEncrypted has just used the plug-in, so the checks below also show that an earlier load
    // does not make up for the missing file.
    std::filesystem::remove(plat::fsPath(path(plat::kEncryptionPluginFile)));

    EXPECT_EQ(plat::loadEncryptionInterface(), nullptr);
    DataXmlFile file("SPIELPLAN", "geheim");
    EXPECT_FALSE(file.Load(path("enc.xml"), true));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "The file '" + path("enc.xml")
                                         + "' is encrypted, but you do not have the necessary components "
                                           "installed to decrypt it.");
    // The low four bits of the flags hold the set of buttons; the rest, such as an icon, is masked
    // out.
    EXPECT_EQ(ui().messages[0].flags & 0xF, static_cast<unsigned>(plat::MB_OK));

    std::string why;
    // A name that leads out of the program folder is refused, and a reason is given.
    EXPECT_EQ(plat::loadProgramFolderLibrary("../" + std::string(plat::kEncryptionPluginFile), &why), nullptr);
    EXPECT_FALSE(why.empty());
    installPlugin();
    EXPECT_NE(plat::loadProgramFolderLibrary(plat::kEncryptionPluginFile), nullptr);
    EXPECT_NE(plat::loadEncryptionInterface(), nullptr);
}

TEST_F(EncryptedXml, TwoCDataSectionsAreAPlainFile)
{
    // "YWJj" decodes to the 3 bytes that DATALEN states, so it is only the second section that
    // makes this a plain file.
    writeFile("two.xml", "<ROOT DATALEN=\"3\"><![CDATA[YWJj]]><![CDATA[YWJj]]></ROOT>");
    DataXmlFile file("ROOT");
    ASSERT_TRUE(file.Load(path("two.xml"), true));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_NE(file.m_root.GetItem(XmlItem::kCDataName)->GetNextSibling(), nullptr);
}

TEST_F(EncryptedXml, TryAgainIsAskedOnlyWhileAnotherPasswordIsLeft)
{
    installPlugin();
    writeEncrypted("enc.xml", "geheim");
    const std::string failed = "The file '" + path("enc.xml") + "' could not be decrypted using the supplied password.";
    const std::string question = failed + "\n\nWould you like to try again?";

    const struct {
        const char* stored;
        std::optional<std::string> given; // none: the load's own decryption with the stored one
        std::deque<int> answers;
        bool decrypted;
        std::vector<std::pair<std::string, unsigned>> messages; // text and buttons
    } cases[] = {
        // Nothing else to try: a plain statement, no Yes that would fail like No.
        {"", std::nullopt, {plat::IDYES}, false, {{failed, plat::MB_OK}}},
        {"falsch", std::string("falsch"), {plat::IDYES}, false, {{failed, plat::MB_OK}}},
        // The stored password is still untried: the question, and Yes tries it.
        {"geheim", std::string("falsch"), {plat::IDNO}, false, {{question, plat::MB_YESNO}}},
        {"geheim", std::string("falsch"), {plat::IDYES}, true, {{question, plat::MB_YESNO}}},
        {"anders", std::string("falsch"), {plat::IDYES}, false, {{question, plat::MB_YESNO}, {failed, plat::MB_OK}}},
    };
    // In the last case "falsch" fails and brings the question, Yes tries "anders", and as that
    // fails too nothing is left to try, so a plain statement follows.
    for (const auto& c : cases) {
        const std::string label = std::string(c.stored) + "/" + c.given.value_or("(stored)");
        // Drops the messages of the previous case, because the checks below count from zero.
        ui().reset();
        ui().answers = c.answers;
        DataXmlFile file("SPIELPLAN", c.stored);
        bool ok = false;
        if (c.given) {
            // Loading without the flag leaves the encrypted form in the tree, so that Decrypt can
            // be called with a password other than the stored one.
            ASSERT_TRUE(file.Load(path("enc.xml"), false)) << label;
            ok = file.Decrypt(c.given);
        } else {
            ok = file.Load(path("enc.xml"), true);
        }
        EXPECT_EQ(ok, c.decrypted) << label;
        ASSERT_EQ(ui().messages.size(), c.messages.size()) << label;
        for (size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(ui().messages[i].text, c.messages[i].first) << label;
            EXPECT_EQ(ui().messages[i].caption, ui().messages[0].caption) << label;
            EXPECT_EQ(ui().messages[i].flags & 0xF, c.messages[i].second) << label;
        }
        if (c.decrypted) {
            EXPECT_EQ(file.m_root.GetItemInt("ART", "MANNSCHAFTEN"), 8) << label;
            // The object now holds the password that worked, not the one that was passed in first.
            EXPECT_EQ(file.GetPassword(), "geheim") << label;
        }
    }
}

TEST_F(EncryptedXml, DataLenMustMatchTheDecodedBytes)
{
    installPlugin();
    writeEncrypted("enc.xml", "geheim");
    const std::string good = readFile("enc.xml");
    std::smatch m;
    const std::regex dataLen("DATALEN=\"([0-9]+)\"");
    ASSERT_TRUE(std::regex_search(good, m, dataLen));
    // The length is taken from the file itself, so the wrong values below stay one off even if the
    // schedule or the plug-in's header changes.
    const long n = std::stol(m[1].str());

    // One too few, one too many, far too many, negative, not a number, and no DATALEN at all.
    for (const std::string& replacement : {"DATALEN=\"" + std::to_string(n - 1) + "\"",
                                           "DATALEN=\"" + std::to_string(n + 1) + "\"",
                                           "DATALEN=\"" + std::to_string(n + 4096) + "\"",
                                           std::string("DATALEN=\"-5\""), std::string("DATALEN=\"abc\""),
                                           std::string("OTHER=\"1\"")}) {
        writeFile("bad.xml", std::regex_replace(good, dataLen, replacement));
        ui().reset();
        ui().answers = {plat::IDNO};
        DataXmlFile file("SPIELPLAN", "geheim");
        EXPECT_FALSE(file.Load(path("bad.xml"), true)) << replacement;
        EXPECT_EQ(file.m_root.GetItem("ART"), nullptr) << replacement;
        EXPECT_EQ(ui().messages.size(), 1u) << replacement;
    }
    // A wrong length has to be noticed before the plug-in is called; otherwise it would be told a
    // size that does not fit its input.
    EXPECT_EQ(pluginCounter("TestPluginDecryptCalls"), 0);

    DataXmlFile file("SPIELPLAN", "geheim");
    EXPECT_TRUE(file.Load(path("enc.xml"), true));
    // With the right length the plug-in receives exactly the number of bytes that DATALEN states.
    EXPECT_EQ(pluginCounter("TestPluginLastDecryptLength"), n);
}

TEST_F(EncryptedXml, OpenStoresTheFlagForTheLoad)
{
    installPlugin();
    writeEncrypted("enc.xml", "geheim");
    DataXmlFile file("SPIELPLAN", "geheim");
    // An Open that fails must not get in the way of the next one. LoadEx takes no flag, so the one
    // given to Open has to reach it.
    EXPECT_FALSE(file.Open("", CXmlFile::modeRead, true));
    ASSERT_TRUE(file.Open(path("enc.xml"), CXmlFile::modeRead, true));
    ASSERT_TRUE(file.LoadEx());
    file.Close();
    EXPECT_EQ(file.m_root.GetItemInt("ART", "MANNSCHAFTEN"), 8);
}

TEST_F(EncryptedXml, SortByNachname)
{
    CStringCipher cipher;
    DataXmlFile file("RURUVOVUZUDAVA");
    const std::vector<std::pair<std::string, std::string>> members = {
        {"Zeller", "1"}, {"bauer", "2"}, {"Auer", "3"}, {"Bauer", "4"}, {"", "5"}};
    for (const auto& [name, id] : members) {
        XmlItem* t = file.AddItem("TASK");
        // Each name is enciphered with its own salt, so comparing the stored hex would give a
        // random order; the sort has to compare deciphered names.
        t->AddItem("Nachname", cipher.Encrypt(name));
        t->AddItem("id", id);
    }
    file.SortByNachname();
    std::vector<std::string> ids;
    for (const XmlItem* t = file.m_root.GetItem("TASK"); t; t = t->GetNextSibling())
        ids.push_back(t->GetItemValue("id"));
    // The empty name comes first and letter case does not count: "bauer" (2) and "Bauer" (4) are
    // equal and keep the order in which they were added.
    EXPECT_EQ(ids, (std::vector<std::string>{"5", "3", "2", "4", "1"}));

    DataXmlFile none("RURUVOVUZUDAVA");
    // Without any TASK record the sort leaves the tree alone.
    none.AddItem("OTHER", "x");
    none.SortByNachname();
    EXPECT_EQ(none.m_root.GetItemValue("OTHER"), "x");
    EXPECT_EQ(none.m_root.GetChildCount(), 1);
}
