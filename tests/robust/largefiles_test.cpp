// Key and XML files far larger than any the program writes: a damaged or crafted
// file must still be read in a time that grows with its size, not with its
// square (which took minutes for a file of half a megabyte).
#include "robust_fixture.h"

#include "core/dataxmlfile.h"
#include "core/inifile.h"

#include <QElapsedTimer>

using namespace robusttest;

namespace {

class LargeFiles : public RobustTest {};

// Generous: the walks below take well under a second.
constexpr qint64 kBoundMs = 30000;

} // namespace

TEST_F(LargeFiles, ManySectionsAndManyKeysAreWalkedByName)
{
    // 100000 sections of one key each, then one section of 100000 keys.
    constexpr int n = 100000;
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "[s" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    text += "[gross]\r\n";
    for (int i = 0; i < n; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    writeProg("Sonstiges/gross.ini", text);

    QElapsedTimer timer;
    timer.start();
    CIniTextFile file(4);
    ASSERT_TRUE(file.Load("Sonstiges\\gross.ini", false, false, true, false));
    std::vector<std::string> names;
    file.GetSectionNames(names);
    ASSERT_EQ(file.GetSectionCount(), n + 1);
    long long sum = 0;
    for (const std::string& name : names) {
        std::vector<std::string> keys;
        file.GetKeys(name, keys);
        for (const std::string& key : keys)
            sum += std::stoll("0" + file.GetValue(name, key, ""));
    }
    EXPECT_EQ(sum, 2LL * (static_cast<long long>(n) * (n - 1) / 2));
    // Written back whole after a change, as a settings file is.
    file.SetValue("S50000", "K", "x"); // the first section of that name, letter case aside
    file.SetValue("neu", "k", "y");
    EXPECT_EQ(file.GetValue("s50000", "k", ""), "x");
    EXPECT_EQ(file.Save(false), "");
    EXPECT_FALSE(file.LastSaveFailed());
    EXPECT_LT(timer.elapsed(), kBoundMs);
}

TEST_F(LargeFiles, AHeatFileOfManySectionsIsWalkedOnce)
{
    // 50000 sections too short for a lane card: none is a game.
    std::string text;
    for (int i = 0; i < 50000; ++i)
        text += "[b" + std::to_string(i) + "]\r\nk=v\r\n";
    writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat", text);

    QElapsedTimer timer;
    timer.start();
    CIniTextFile file(4);
    ASSERT_TRUE(file.LoadPathReadOnly(prog(kGroupFolder + "/Durchgang_Liga_1_1.dat"), true));
    EXPECT_TRUE(heatfile::ReadGames(file, cipher).empty());
    EXPECT_LT(timer.elapsed(), kBoundMs);
}

TEST_F(LargeFiles, AValueOfManyAmpersandsIsDecodedInLinearTime)
{
    // Every "&" used to be looked up up to the one ";" at the end.
    const std::string many(1 << 20, '&');
    writeProg("Spielplan/gross.xml", "<SPIELPLAN><ART NOTIZ=\"" + many + ";\"/></SPIELPLAN>");
    QElapsedTimer timer;
    timer.start();
    DataXmlFile file("SPIELPLAN", "");
    ASSERT_TRUE(file.Load(prog("Spielplan/gross.xml"), true));
    EXPECT_EQ(file.m_root.GetItemValue("ART", "NOTIZ"), many + ";");
    EXPECT_LT(timer.elapsed(), kBoundMs);

    // Decoding is as before: an entity is looked up up to its ";" only.
    const std::pair<std::string, std::string> cases[] = {
        {"&x&amp;", "&x&"},       {"&&amp;;", "&&;"},       {"&amp", "&amp"},         {"a&b;c&auml;", "a&b;c\xE4"},
        {"&frac14;&#8216;", "\xBC\x91"}, {"&;&lt", "&;&lt"}, {"&Amp;&AMP;", "&Amp;&AMP;"}, {"&notanentity;&gt;", "&notanentity;>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CXmlFile::DecodeEntities(in), out) << in;
}
