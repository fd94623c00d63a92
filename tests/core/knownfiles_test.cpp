// What the program keeps of the files it read and wrote: a file not changed
// is not deciphered twice, one changed behind the program's back is read
// afresh, and a text set again to what it holds keeps its enciphered form.
#include "core/cipherengine.h"
#include "core/inifile.h"
#include "core/stringcipher.h"

#include "platform/filewriter.h"
#include "platform/paths.h"

#include "support/enciphered.h"
#include "support/fixtures.h"

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <set>

namespace {

using testsupport::CountingEngine;

class KnownFiles : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        CIniTextFile::ForgetKnownFiles();
        cipherengine::SetEngineForTesting(&engine);
    }
    void TearDown() override
    {
        cipherengine::SetEngineForTesting(nullptr);
        CIniTextFile::SetKnownFilesEnabledForTesting(true);
        ProgramFolderTest::TearDown();
    }
    // A key file text of one section whose keys hold the values, all enciphered.
    std::string enciphered(const std::vector<std::string>& values) const
    {
        std::string text = "[" + cipher.Encrypt("Bahn_1") + "]\r\n";
        for (size_t i = 0; i < values.size(); ++i)
            text += cipher.Encrypt("k" + std::to_string(i)) + "=" + cipher.Encrypt(values[i]) + "\r\n";
        return text;
    }
    std::vector<std::string> values(const CIniTextFile& f) const
    {
        std::vector<std::string> out;
        const std::string_view section = f.SectionNameAt(1);
        for (int k = 0; k < f.GetKeyCount(section); ++k)
            out.push_back(f.DecipherValueAt(section, k, cipher).text);
        return out;
    }
    // The stored texts of the first section's values.
    static std::vector<std::string> stored(const CIniTextFile& f)
    {
        std::vector<std::string> out;
        const std::string_view section = f.SectionNameAt(1);
        for (int k = 0; k < f.GetKeyCount(section); ++k)
            out.push_back(f.GetValueOfKeyAt(section, k));
        return out;
    }
    // Rewrites the file in place: the same file, the same size, within the
    // resolution of its times.
    void overwriteInPlace(const std::string& rel, const std::string& bytes)
    {
        std::ofstream out(plat::fsPath(path(rel)), std::ios::in | std::ios::out | std::ios::binary);
        out << bytes;
    }

    CountingEngine engine;
    CStringCipher cipher;
};

} // namespace

TEST_F(KnownFiles, AFileNotChangedIsNotDecipheredTwiceAndOneChangedBehindTheProgramsBackIsReadAfresh)
{
    const std::string original = enciphered({"13", "5", ""});
    writeFile("h.dat", original);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
        engine.decrypted = 0;
        EXPECT_EQ(values(f), (std::vector<std::string>{"13", "5", ""}));
        EXPECT_EQ(engine.decrypted, 3);
        // Asked again, the key file knows.
        EXPECT_EQ(values(f), (std::vector<std::string>{"13", "5", ""}));
        EXPECT_EQ(engine.decrypted, 3);
    }
    // Loaded again, by any kind of load: nothing is deciphered again.
    engine.decrypted = 0;
    for (int load = 0; load < 3; ++load) {
        CIniTextFile f(4);
        ASSERT_TRUE(load == 0   ? f.LoadPathReadOnly(path("h.dat"), true)
                    : load == 1 ? f.LoadPath(path("h.dat"), false, false, true, false)
                                : (f.LoadBytesReadOnly(path("h.dat"), readFile("h.dat"), true), true));
        EXPECT_EQ(values(f), (std::vector<std::string>{"13", "5", ""})) << load;
    }
    EXPECT_EQ(engine.decrypted, 0);

    // Another program writes the file in place, as long as it was, at once:
    // what is loaded next is what the file holds now. The values it shares
    // with what was known, text for text at their places, are not deciphered again.
    std::string changed = original;
    const std::vector<std::string> before = [&] {
        CIniTextFile f(4);
        f.LoadPathReadOnly(path("h.dat"), true);
        return stored(f);
    }();
    const std::string replacement = cipher.Encrypt("77");
    ASSERT_EQ(replacement.size(), before[0].size());
    changed.replace(changed.find(before[0]), before[0].size(), replacement);
    overwriteInPlace("h.dat", changed);
    engine.decrypted = 0;
    CIniTextFile f(4);
    ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
    EXPECT_EQ(values(f), (std::vector<std::string>{"77", "5", ""}));
    EXPECT_EQ(engine.decrypted, 1);

    // Put back as it was (a restored copy): its earlier content is found.
    overwriteInPlace("h.dat", original);
    engine.decrypted = 0;
    ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
    EXPECT_EQ(values(f), (std::vector<std::string>{"13", "5", ""}));
    EXPECT_EQ(engine.decrypted, 0);
}

TEST_F(KnownFiles, WhatTheProgramWroteIsKnownAsWrittenAndATextChangedIsDecipheredAgain)
{
    writeFile("h.dat", enciphered({"1", "2"}));
    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPath(path("h.dat"), false, false, true, false));
        const std::string section(f.SectionNameAt(1));
        std::vector<std::string> keys;
        f.GetKeys(section, keys);
        f.SetPlainValues(section, {{keys[0], "8"}}, cipher);
        // A value set through SetValue is not known: it is deciphered.
        f.SetValue(section, keys[1], cipher.Encrypt("9"));
        engine.decrypted = 0;
        EXPECT_EQ(values(f), (std::vector<std::string>{"8", "9"}));
        EXPECT_EQ(engine.decrypted, 1);
        f.Save(false);
        ASSERT_FALSE(f.LastSaveFailed());
    }
    engine.decrypted = 0;
    CIniTextFile f(4);
    ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
    EXPECT_EQ(values(f), (std::vector<std::string>{"8", "9"}));
    EXPECT_EQ(engine.decrypted, 0);

    // A file emptied and written reads back empty: no section of what it held
    // stays known.
    {
        CIniTextFile g(4);
        ASSERT_TRUE(g.LoadPath(path("h.dat"), false, false, true, false));
        g.EmptyAll();
        g.MarkChanged();
        g.Save(false);
    }
    ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
    EXPECT_EQ(f.GetSectionCount(), 0);

    // Another passphrase: nothing deciphered under the former one counts.
    writeFile("h.dat", enciphered({"4"}));
    ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
    EXPECT_EQ(values(f), (std::vector<std::string>{"4"}));
    CStringCipher::ReloadPassphrase();
    engine.decrypted = 0;
    EXPECT_EQ(values(f), (std::vector<std::string>{"4"}));
    EXPECT_EQ(engine.decrypted, 1);
}

TEST_F(KnownFiles, AValueSetToWhatItHoldsKeepsItsTextAndAChangedOneGetsAFreshSalt)
{
    writeFile("h.dat", enciphered({"3", "", "0", "6"}));
    CIniTextFile f(4);
    ASSERT_TRUE(f.LoadPath(path("h.dat"), false, false, true, false));
    const std::string section(f.SectionNameAt(1));
    std::vector<std::string> keys;
    f.GetKeys(section, keys);
    const std::vector<std::string> before = stored(f);

    // Not known yet: enciphered afresh, even what is the same.
    f.SetPlainValues(section, {{keys[0], "3"}}, cipher);
    EXPECT_NE(stored(f)[0], before[0]);
    // Known (deciphered, or set so): kept.
    ASSERT_EQ(values(f), (std::vector<std::string>{"3", "", "0", "6"}));
    const std::vector<std::string> known = stored(f);
    engine.encrypted = 0;
    f.SetPlainValues(section, {{keys[0], "3"}, {keys[1], ""}, {keys[2], "0"}, {keys[3], "0"}}, cipher);
    EXPECT_EQ(engine.encrypted, 1);
    const std::vector<std::string> after = stored(f);
    EXPECT_EQ(after[0], known[0]);
    EXPECT_EQ(after[1], known[1]);
    EXPECT_EQ(after[2], known[2]);
    EXPECT_NE(after[3], known[3]);
    EXPECT_NE(after[3], after[2]); // "0" again, with a salt of its own
    EXPECT_EQ(cipher.Decrypt(after[3]), "0");
    EXPECT_TRUE(f.HoldsPlainValue(section, keys[3], "0"));
    EXPECT_FALSE(f.HoldsPlainValue(section, keys[3], "6"));
}

TEST_F(KnownFiles, AFileWrittenAnewWholeTakesOverTheTextsOfTheSamePlaceAndKeepsItsNamesApart)
{
    using Section = CIniTextFile::PlainSection;
    const std::vector<Section> first = {{"Kopf", {{"Typ", "T"}, {"Datum", "1.1."}}},
                                        {"Zeile", {{"Rang", "1"}, {"Punkte", "4"}}},
                                        {"Zeile", {{"Rang", "2"}, {"Punkte", "0"}}}};
    CIniTextFile a(4);
    ASSERT_TRUE(a.LoadPathEmptied(path("e.dat"), true, true));
    a.SetEnciphered(first, cipher);
    a.Save(false);

    std::vector<Section> second = first;
    second[1].entries[1].second = "6";
    std::swap(second[1].entries[0], second[1].entries[1]); // another key at that place
    CIniTextFile previous(4);
    ASSERT_TRUE(previous.LoadPathKnown(path("e.dat"), true));
    CIniTextFile b(4);
    ASSERT_TRUE(b.LoadPathEmptied(path("e.dat"), true, true));
    engine.encrypted = 0;
    b.SetEnciphered(second, cipher, &previous);
    // Rows 1's two keys and two values changed places: four texts afresh.
    EXPECT_EQ(engine.encrypted, 4);
    b.Save(false);
    const std::string before = readFile("e.dat");
    std::vector<std::string> names;
    b.GetSectionNames(names);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.end()).size(), 3u);
    EXPECT_EQ(values(b), (std::vector<std::string>{"T", "1.1."}));
    EXPECT_EQ(b.DecipherValueAt(names[2], 0, cipher).text, "6");
    EXPECT_EQ(b.DecipherValueAt(names[2], 1, cipher).text, "1");
    EXPECT_EQ(b.DecipherValueAt(names[3], 1, cipher).text, "0");

    // A file the program does not know as it stands lends nothing.
    writeFile("e.dat", before + "x=y\r\n");
    EXPECT_FALSE(previous.LoadPathKnown(path("e.dat"), true));
    EXPECT_EQ(previous.GetSectionCount(), 0);
}

TEST_F(KnownFiles, WithoutTheCacheEveryLoadReadsItsFileAndGivesTheSame)
{
    CIniTextFile::SetKnownFilesEnabledForTesting(false);
    writeFile("h.dat", enciphered({"13", "5"}));
    for (int load = 0; load < 2; ++load) {
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
        engine.decrypted = 0;
        EXPECT_EQ(values(f), (std::vector<std::string>{"13", "5"}));
        EXPECT_EQ(engine.decrypted, 2);
    }
    CIniTextFile previous(4);
    EXPECT_FALSE(previous.LoadPathKnown(path("h.dat"), true));
}

TEST_F(KnownFiles, AFileKnownByAnOldStampIsReadAfreshWhenChangedInPlaceWithItsTimePutBack)
{
    // Modified an hour ago: from then on its stamp alone tells whether it changed.
    namespace fs = std::filesystem;
    const std::string original = enciphered({"13", "5"});
    writeFile("h.dat", original);
    const fs::path file = plat::fsPath(path("h.dat"));
    const auto anHourAgo = fs::last_write_time(file) - std::chrono::hours(1);
    fs::last_write_time(file, anHourAgo);
    std::vector<std::string> before;
    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
        EXPECT_EQ(values(f), (std::vector<std::string>{"13", "5"}));
        before = stored(f);
    }

    // Another program writes it in place, as long as it was, and sets its
    // modification time back: the same path, inode, size and time.
    std::string changed = original;
    const std::string replacement = cipher.Encrypt("77");
    ASSERT_EQ(replacement.size(), before[0].size());
    changed.replace(changed.find(before[0]), before[0].size(), replacement);
    overwriteInPlace("h.dat", changed);
    fs::last_write_time(file, anHourAgo);

    CIniTextFile f(4);
    ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
    EXPECT_EQ(values(f), (std::vector<std::string>{"77", "5"}));
}

namespace {

// The largest single block of memory asked for while `counting` is set.
std::atomic<bool> counting{false};
std::atomic<size_t> largestAsked{0};

using PlainNew = void* (*)(std::size_t);

// The operator new this program would have without the one below (the
// library's, or a sanitizer's): every block still comes from it, so each
// form of new and delete of every other test stays as it pairs them.
PlainNew nextOperatorNew()
{
    static const PlainNew next =
        reinterpret_cast<PlainNew>(::dlsym(RTLD_NEXT, sizeof(std::size_t) == 8 ? "_Znwm" : "_Znwj"));
    return next;
}

} // namespace

// Counts the blocks asked for and hands the asking on; no other form is
// replaced.
void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed) && size > largestAsked.load(std::memory_order_relaxed))
        largestAsked.store(size, std::memory_order_relaxed);
    if (const PlainNew next = nextOperatorNew())
        return next(size);
    // Linked statically: the library's own form is the malloc below, and
    // its operator delete frees with free.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

TEST_F(KnownFiles, AFileTheProgramRewritesAllDayIsReadBackWithoutACopyOfItsSize)
{
    // A heat file rewritten by every status change and loaded again moments
    // later: its stamp cannot be trusted, so each load reads it whole. Over
    // the day no load may ask for a block of the file's size (a fresh text
    // to read into, or the file written out again to compare): handing such
    // blocks back and forth made late loads page-fault their way through.
    std::vector<std::string> plain;
    for (int i = 0; i < 2000; ++i)
        plain.push_back(std::to_string(i * 7));
    writeFile("h.dat", enciphered(plain));
    size_t fileSize = 0;
    CIniTextFile reader(4);
    for (int change = 0; change < 12; ++change) {
        {
            CIniTextFile writer(4);
            ASSERT_TRUE(writer.LoadPath(path("h.dat"), false, false, true, false));
            const std::string section(writer.SectionNameAt(1));
            std::vector<std::string> keys;
            writer.GetKeys(section, keys);
            // A longer value each time: it no longer fits its old place.
            plain[static_cast<size_t>(change)] = std::string(static_cast<size_t>(change) + 8, 'x');
            writer.SetPlainValues(section, {{keys[static_cast<size_t>(change)], plain[static_cast<size_t>(change)]}},
                                  cipher);
            writer.Save(false);
            ASSERT_FALSE(writer.LastSaveFailed());
        }
        fileSize = std::filesystem::file_size(plat::fsPath(path("h.dat")));
        largestAsked = 0;
        counting = true;
        const bool loaded = reader.LoadPathReadOnly(path("h.dat"), true);
        counting = false;
        ASSERT_TRUE(loaded);
        engine.decrypted = 0;
        EXPECT_EQ(values(reader), plain);
        if (change > 0) {
            EXPECT_LT(largestAsked.load(), fileSize / 4) << "load " << change;
            EXPECT_EQ(engine.decrypted, 0) << "what was written is known as written";
        }
    }
    ASSERT_GT(fileSize, size_t{40000});
}

TEST_F(KnownFiles, AWrittenFileChangedBehindTheProgramsBackByALineOrAValueIsReadAfresh)
{
    // What the program wrote compared with the file's bytes: a file longer,
    // shorter or different inside is not the content known.
    using Change = std::function<std::string(std::string, const std::vector<std::string>&)>;
    struct Case {
        const char* what;
        Change change;
        std::vector<std::string> expected;
    };
    const std::string extra = cipher.Encrypt("k9") + "=" + cipher.Encrypt("7") + "\r\n";
    const std::vector<Case> cases = {
        {"a line added", [&](std::string b, const auto&) { return b + extra; }, {"1", "2", "3", "7"}},
        {"the last line cut",
         [](std::string b, const auto&) { return b.substr(0, b.rfind('\n', b.size() - 3) + 1); },
         {"1", "2"}},
        {"the last line break cut", [](std::string b, const auto&) { return b.substr(0, b.size() - 2); },
         {"1", "2", "3"}},
        {"the first value's text swapped for the last one's",
         [](std::string b, const std::vector<std::string>& stored) {
             return b.replace(b.find(stored[0]), stored[0].size(), stored[2]);
         },
         {"3", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("h.dat", enciphered({"0", "0", "0"}));
        std::vector<std::string> storedTexts;
        {
            CIniTextFile writer(4);
            ASSERT_TRUE(writer.LoadPath(path("h.dat"), false, false, true, false));
            const std::string section(writer.SectionNameAt(1));
            std::vector<std::string> keys;
            writer.GetKeys(section, keys);
            writer.SetPlainValues(section, {{keys[0], "1"}, {keys[1], "2"}, {keys[2], "3"}}, cipher);
            writer.Save(false);
            ASSERT_FALSE(writer.LastSaveFailed());
            storedTexts = stored(writer);
        }
        ASSERT_EQ(storedTexts[0].size(), storedTexts[2].size());
        std::ifstream in(plat::fsPath(path("h.dat")), std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        writeFile("h.dat", c.change(written, storedTexts));
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPathReadOnly(path("h.dat"), true));
        EXPECT_EQ(values(f), c.expected);
    }
}
