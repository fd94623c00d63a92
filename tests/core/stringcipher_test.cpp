/*
 * Exercises CStringCipher, which turns text into upper-case hex with a fresh salt in front and
 * back again, singly or many at a time. The passphrase is static and comes from the settings
 * store, so a changed setting takes effect through ReloadPassphrase. The fixture therefore reloads
 * it around each test.
 */
#include "core/stringcipher.h"

#include "platform/settingsstore.h"
#include "support/fixtures.h"

#include <algorithm>
#include <set>

class Cipher : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the reload does not pick up the settings of an
        // earlier test.
        ProgramFolderTest::SetUp();
        CStringCipher::ReloadPassphrase();
    }
    void TearDown() override
    {
        CStringCipher::ReloadPassphrase();
        ProgramFolderTest::TearDown();
    }
    static bool isUpperHex(const std::string& s)
    {
        // True for an empty string too, which is why the test for empty text checks the length
        // separately.
        return std::all_of(s.begin(), s.end(),
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
    }
    CStringCipher cipher;
};

TEST_F(Cipher, RoundTripWithFreshSalt)
{
    const std::string text = "Durchgang_1 \x80 \xE4\xF6\xFC;=[]";
    const std::string a = cipher.Encrypt(text);
    const std::string b = cipher.Encrypt(text);
    EXPECT_NE(a, b);
    EXPECT_TRUE(isUpperHex(a));
    EXPECT_EQ(a.size() % 2, 0u);
    EXPECT_EQ(cipher.Decrypt(a), text);
    EXPECT_EQ(cipher.Decrypt(b), text);

    // Appended after what the text holds, salted afresh as well.
    std::string out = "[";
    cipher.EncryptAppend(text, out);
    EXPECT_EQ(out.front(), '[');
    EXPECT_NE(out.substr(1), a);
    EXPECT_EQ(cipher.Decrypt(out.substr(1)), text);
}

TEST_F(Cipher, EmptyTextEnciphersToHexThatDeciphersToEmpty)
{
    const std::string e = cipher.Encrypt("");
    EXPECT_FALSE(e.empty());
    EXPECT_TRUE(isUpperHex(e));
    EXPECT_EQ(cipher.Decrypt(e), "");
}

TEST_F(Cipher, ValuesTheCipherDidNotMake)
{
    for (const char* v : {"", "ERROR", "12", "abc", "Liga", "0", "ZZ"})
        EXPECT_EQ(cipher.Decrypt(v), "") << v;
    // Damaged hex never throws; whatever it yields is not the original.
    std::string damaged = cipher.Encrypt("Mannschaft");
    // Swapping between 'A' and 'B' guarantees a changed character that is still valid hex; the
    // shortened copy below has an odd number of digits.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_NO_THROW((void)cipher.Decrypt(damaged));
    EXPECT_NO_THROW((void)cipher.Decrypt(damaged.substr(0, damaged.size() - 1)));
}

TEST_F(Cipher, PassphraseComesFromTheSettingsStore)
{
    EXPECT_EQ(CStringCipher::Passphrase(), CStringCipher::DefaultPassphrase());
    // Made before the passphrase changes, so it must no longer decipher afterwards.
    const std::string withDefault = cipher.Encrypt("Wert");

    ASSERT_TRUE(plat::SettingsStore::writeString(plat::RegRoot::CurrentUser, "Software\\Velmora\\Cipher",
                                                 "Passphrase", "Abcd"));
    CStringCipher::ReloadPassphrase();
    EXPECT_EQ(CStringCipher::Passphrase(), "Abcd");
    EXPECT_NE(cipher.Decrypt(withDefault), "Wert");
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt("Wert")), "Wert");
}

// Many texts at once, empty ones and "ERROR" among them: each comes back in
// its place, and no two share a salt.
TEST_F(Cipher, ManyTextsComeBackEachInItsPlace)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 23; ++i)
        texts.push_back(i % 5 == 0 ? std::string() : "Wert " + std::to_string(i));
    // The views point into texts, and toRead into made, so neither vector may change while they
    // are in use.
    std::vector<std::string_view> views(texts.begin(), texts.end());
    const std::vector<std::string> made = cipher.EncryptMany(views);
    std::set<std::string> salts;
    std::vector<std::string_view> toRead;
    for (size_t i = 0; i < made.size(); ++i) {
        // The first 16 hex digits are the salt, 8 bytes. The set drops duplicates, so equal sizes
        // mean distinct salts.
        salts.insert(made[i].substr(0, 16));
        // Positions 3, 10 and 17 are replaced by "ERROR", which has to come back as ok with empty
        // text.
        toRead.push_back(i % 7 == 3 ? std::string_view("ERROR") : std::string_view(made[i]));
    }
    EXPECT_EQ(salts.size(), made.size());
    const std::vector<cipherengine::Deciphered> read = cipher.DecryptMany(toRead);
    ASSERT_EQ(read.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(read[i].ok) << i;
        EXPECT_EQ(read[i].text, i % 7 == 3 ? std::string() : texts[i]) << i;
    }
}
