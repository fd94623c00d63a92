// What the XML files' enciphered values decipher to, kept with the files read
// and written.
#include "core/dataxmlfile.h"
#include "core/stringcipher.h"
#include "core/xmlplains.h"
#include "platform/paths.h"
#include "support/enciphered.h"
#include "support/fixtures.h"

#include <filesystem>

namespace {

// Each test starts with no remembered plain texts and with an engine that counts its work, so the
// counts show which values were really enciphered or deciphered.
class XmlPlains : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        xmlplains::ForgetAll();
        cipherengine::SetEngineForTesting(&engine);
    }
    void TearDown() override
    {
        // The engine is a member of the fixture and dies with it, so the global pointer to it has
        // to be cleared first.
        cipherengine::SetEngineForTesting(nullptr);
        xmlplains::ForgetAll();
        ProgramFolderTest::TearDown();
    }
    // The values of the file at `name`, deciphered as a reader does.
    std::vector<std::string> read(const std::string& name)
    {
        DataXmlFile file("ROOT");
        EXPECT_TRUE(file.Load(path(name)));
        const auto values = file.Values();
        // Deciphers the values together before they are asked for one by one below.
        file.DecipherValues(values, cipher);
        std::vector<std::string> out;
        for (const XmlItem* v : values)
            out.push_back(v->DecipheredValue(cipher));
        return out;
    }
    testsupport::CountingEngine engine;
    CStringCipher cipher;
};

} // namespace

TEST_F(XmlPlains, AFileWrittenIsKnownUnderAnyNameUntilThePassphraseChanges)
{
    {
        DataXmlFile file("ROOT");
        xmlplains::EncipheredFields fields(cipher);
        XmlItem* task = file.AddItem("TASK");
        // The prefix gives the empty text a valid name, "F", since an item without a name is
        // refused.
        for (const char* plain : {"Huber", "", "07.03.1990"})
            fields.Add(*task, std::string("F") + plain, plain);
        fields.Finish();
        ASSERT_TRUE(file.Save(path("a.xml"), CXmlFile::kAttributeLimit));
    }
    // The empty text is enciphered like the others, hence 3 and not 2.
    EXPECT_EQ(engine.encrypted, 3);
    std::filesystem::copy_file(plat::fsPath(path("a.xml")), plat::fsPath(path("copy.xml")));
    EXPECT_EQ(read("copy.xml").size(), 3u);
    // The copy was never read or written under this name, so its values are recognised by what
    // they hold, not by the path.
    EXPECT_EQ(engine.decrypted, 0);

    // Written again with the same values, every text stays.
    const std::string before = readFile("a.xml");
    {
        // The old file has to be loaded before Save overwrites the same path.
        DataXmlFile old("ROOT");
        ASSERT_TRUE(old.Load(path("a.xml")));
        DataXmlFile file("ROOT");
        xmlplains::EncipheredFields fields(cipher);
        XmlItem* task = file.AddItem("TASK");
        for (const char* plain : {"Huber", "", "07.03.1990"}) {
            const std::string name = std::string("F") + plain;
            // Passing the former enciphered text lets it be kept when the plain text is unchanged.
            fields.Add(*task, name, plain, old.m_root.GetItem("TASK")->GetItemValue(name));
        }
        fields.Finish();
        ASSERT_TRUE(file.Save(path("a.xml"), CXmlFile::kAttributeLimit));
    }
    // The counter runs on from the first block, so 3 means that nothing was enciphered again.
    EXPECT_EQ(engine.encrypted, 3);
    EXPECT_EQ(readFile("a.xml"), before);

    // Another passphrase: nothing deciphered under the former one counts.
    CStringCipher::ReloadPassphrase();
    EXPECT_EQ(read("copy.xml"), (std::vector<std::string>{"Huber", "", "07.03.1990"}));
    // One decryption for each value: the single reads after the joint deciphering add none, or
    // this would be more than 3.
    EXPECT_EQ(engine.decrypted, 3);
}
