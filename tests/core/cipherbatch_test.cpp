#include "core/cipherbatch.h"
#include "core/stringcipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

namespace {

using cipherengine::Deciphered;

std::string randomText(std::mt19937& rng, size_t size)
{
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() % 256);
    return s;
}

Deciphered groupDecrypt(const std::string& pass, const std::string& text)
{
    Deciphered out;
    const std::string_view one = text;
    cipherengine::DecryptGroup(pass, &one, &out, 1);
    return out;
}

std::string upToZero(const std::string& s)
{
    return s.substr(0, s.find('\0'));
}

} // namespace

// Every length around the block and MAC boundaries, under passphrases of
// every kind, both ways between the library's filters and the groups.
TEST(CipherGroups, ReadWhatTheLibraryWritesAndWriteWhatItReads)
{
    std::mt19937 rng(7);
    for (const std::string& pass : {std::string("Kehr"), std::string("Abcd\xE4\xF6"), std::string(90, 'x'),
                                   std::string("Ke\0hr", 5)}) {
        std::vector<std::string> texts;
        for (size_t size = 0; size <= 50; ++size)
            texts.push_back(randomText(rng, size));
        texts.push_back("Durchgang_1 \x80 \xE4\xF6\xFC;=[]");
        texts.push_back(std::string("vor\0nach", 8));

        for (const std::string& text : texts) {
            const std::string library = cipherengine::LibraryEncrypt(pass, text);
            const Deciphered read = groupDecrypt(pass, library);
            EXPECT_TRUE(read.ok) << text.size();
            EXPECT_EQ(read.text, upToZero(text));
        }
        std::vector<std::string_view> views(texts.begin(), texts.end());
        std::vector<std::string> made(texts.size());
        cipherengine::EncryptGroup(pass, views.data(), made.data(), made.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            const Deciphered back = cipherengine::LibraryDecrypt(pass, made[i]);
            EXPECT_TRUE(back.ok) << i;
            EXPECT_EQ(back.text, upToZero(texts[i])) << i;
            EXPECT_EQ(made[i].find_first_not_of("0123456789ABCDEF"), std::string::npos);
        }
    }
}

// What the cipher did not make whole comes out exactly as the library makes
// it: every byte altered, cut short, lengthened, written in lower case, or
// made under another passphrase.
TEST(CipherGroups, DamagedTextsComeOutAsTheLibraryReadsThem)
{
    const std::string pass = CStringCipher::DefaultPassphrase();
    const std::string good = cipherengine::LibraryEncrypt(pass, "Mannschaft 12");
    std::vector<std::string> damaged;
    for (size_t i = 0; i < good.size(); ++i) {
        std::string d = good;
        d[i] = d[i] == '7' ? 'C' : '7';
        damaged.push_back(d);
    }
    for (size_t cut = 1; cut < good.size(); cut += 3)
        damaged.push_back(good.substr(0, good.size() - cut));
    damaged.push_back(good + "00");
    damaged.push_back(good + "0");
    damaged.push_back(good + "\r");
    std::string lower = good;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    damaged.push_back(lower);
    damaged.push_back(cipherengine::LibraryEncrypt("Abcd", "Mannschaft 12"));
    damaged.push_back("Liga");
    damaged.push_back(std::string(96, '0'));

    std::vector<std::string_view> views(damaged.begin(), damaged.end());
    std::vector<Deciphered> read(damaged.size());
    cipherengine::DecryptGroup(pass, views.data(), read.data(), read.size());
    for (size_t i = 0; i < damaged.size(); ++i) {
        const Deciphered library = cipherengine::LibraryDecrypt(pass, damaged[i]);
        EXPECT_EQ(read[i].ok, library.ok) << damaged[i];
        EXPECT_EQ(read[i].text, library.text) << damaged[i];
    }
}

namespace {

// Says what it enciphered, so that a text made by it is told from the stock's.
class MarkingEngine : public cipherengine::Engine {
public:
    std::string Encrypt(const std::string&, const std::string& text) override { return "made:" + text; }
    Deciphered Decrypt(const std::string&, const std::string&) override { return {}; }
};

} // namespace

// Texts made ahead are handed out once each, the shortfall made at once,
// and none made under another engine or passphrase is handed out.
TEST(EncipheredStock, HandsOutEachTextOnceAndNoneMadeUnderAnotherGeneration)
{
    const CStringCipher cipher;
    cipherengine::EncipheredStock stock("0");
    EXPECT_TRUE(stock.Fill(cipher, 6, 4));
    EXPECT_TRUE(stock.Fill(cipher, 6, 4));
    EXPECT_FALSE(stock.Fill(cipher, 6, 4));
    EXPECT_EQ(stock.Held(), 6u);

    std::vector<std::string> all = stock.Take(cipher, 4);
    const std::vector<std::string> more = stock.Take(cipher, 5);
    all.insert(all.end(), more.begin(), more.end());
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(stock.Held(), 0u);
    for (const std::string& text : all)
        EXPECT_EQ(cipher.DecryptChecked(text), std::optional<std::string>("0"));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a text handed out twice";

    // Made under the library, asked for under a stand-in: made anew.
    stock.Fill(cipher, 3, 3);
    MarkingEngine engine;
    cipherengine::SetEngineForTesting(&engine);
    const std::vector<std::string> underStandIn = stock.Take(cipher, 2);
    cipherengine::SetEngineForTesting(nullptr);
    EXPECT_EQ(underStandIn, (std::vector<std::string>{"made:0", "made:0"}));
    EXPECT_EQ(stock.Held(), 0u);
}
