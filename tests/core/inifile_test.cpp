#include "core/inifile.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/text.h"

#include "support/fixtures.h"
#include "support/refusedplace.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

class KeyFile : public testsupport::ProgramFolderTest {
protected:
    // Loads `rel` below the program folder, read and write, case-sensitive.
    static bool open(CIniTextFile& f, const char* rel, bool autoSave = false)
    {
        return f.Load(rel, autoSave, false, false, false);
    }
    static Names sectionNames(const CIniTextFile& f)
    {
        Names out;
        f.GetSectionNames(out);
        return out;
    }
    static Names keys(const CIniTextFile& f, const char* section)
    {
        Names out;
        f.GetKeys(section, out);
        return out;
    }
};

// Duplicate keys and sections, a blank after "]", lines before the first
// section, sections without lines, LF-only line ends.
constexpr const char* kMixed = "lead=1\r\n"
                               "[A]\r\n"
                               "k=first\r\n"
                               "k=second\r\n"
                               "[A] \r\n"
                               "plain\n"
                               "[B]\r\n"
                               "[]\r\n"
                               "x=1\r\n"
                               "[A]\r\n"
                               "k=other\r\n"
                               "[C]\r\n";

} // namespace

TEST_F(KeyFile, ReadsSectionsAndKeysAsTheyStand)
{
    writeFile("mixed.ini", kMixed);
    CIniTextFile f(4);
    ASSERT_TRUE(open(f, "mixed.ini"));

    // A section enters the names list with its first key line only.
    EXPECT_EQ(sectionNames(f), (Names{"", "A", "", "", "A"}));
    EXPECT_EQ(f.GetSectionCount(), 5);
    EXPECT_EQ(keys(f, "A"), (Names{"k", "k", "[A] ", "plain"}));
    EXPECT_EQ(keys(f, "C"), Names{});

    EXPECT_EQ(f.GetValue("A", "k", "d"), "second"); // the later line, the first section
    EXPECT_EQ(f.GetValue("A", "[A] ", "d"), "");    // present and empty is not the default
    EXPECT_EQ(f.GetValue("", "lead", "d"), "1");
    EXPECT_EQ(f.GetValue("", "x", "d"), "d");       // "" finds section 0, not the unnamed "[]"
    EXPECT_EQ(f.GetValue("B", "x", "d"), "d");      // B has no line of its own
    EXPECT_EQ(f.GetValue("a", "k", "d"), "d");      // case-sensitive load
    EXPECT_FALSE(f.IsChanged());
}

TEST_F(KeyFile, WriteBackFollowsTheStoredLines)
{
    writeFile("mixed.ini", kMixed);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "mixed.ini", true));
        f.SetValue("A", "k", "third");
    }
    EXPECT_EQ(readFile("mixed.ini"), "lead=1\r\n"
                                     "[A]\r\n"
                                     "k=first\r\n"
                                     "k=third\r\n"
                                     "[A] =\r\n"
                                     "plain=\r\n"
                                     "x=1\r\n" // the unnamed section has no section line
                                     "[A]\r\n"
                                     "k=other\r\n");
}

TEST_F(KeyFile, SectionWithoutLinesIsDropped)
{
    writeFile("three.ini", "[A]\r\n[B]\r\nx=1\r\n");
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "three.ini", true));
        EXPECT_EQ(sectionNames(f), (Names{"", "", "B"}));
        EXPECT_EQ(f.GetSectionCount(), 2);
        f.SetValue("B", "y", "2");
    }
    EXPECT_EQ(readFile("three.ini"), "[B]\r\nx=1\r\ny=2\r\n");
}

TEST_F(KeyFile, LinesWithoutKeyOrEqualsSignComeBackChanged)
{
    writeFile("c.ini", "; note\r\n=abc\r\n\r\n[S]\r\nk=v\r\n");
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "c.ini", true));
        f.SetValue("S", "k", "w");
    }
    EXPECT_EQ(readFile("c.ini"), "; note=\r\nabc\r\n\r\n[S]\r\nk=w\r\n");
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "c.ini", true));
        f.SetValue("S", "k", "v");
    }
    EXPECT_EQ(readFile("c.ini"), "; note=\r\nabc=\r\n\r\n[S]\r\nk=v\r\n");
}

TEST_F(KeyFile, AKeyLineNeverComesBackAsASectionLine)
{
    // "=[neu]" without its "=" would be a section line: the keys after it
    // would move into a section "neu" and a later "[Neu]" would be hidden.
    writeFile("s.ini", "=[neu]\r\na=1\r\n");
    for (int rewrite = 0; rewrite < 2; ++rewrite) {
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPath(path("s.ini"), true, true, true, false));
        EXPECT_EQ(f.GetValue("", "a", "-"), "1");
        f.SetValue("Neu", "k", "v");
    }
    EXPECT_EQ(readFile("s.ini"), "=[neu]\r\na=1\r\n[Neu]\r\nk=v\r\n");
}

TEST_F(KeyFile, ValueEndsBeforeItsLastSemicolon)
{
    writeFile("v.ini", "[S]\r\na=abc;def;ghi\r\nb=abc ; note\r\nc=;\r\nd=abc\r\ne=\r\n");
    CIniTextFile f(4);
    ASSERT_TRUE(open(f, "v.ini"));
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {{"a", "abc;def"}, {"b", "abc "}, {"c", ""}, {"d", "abc"}, {"e", ""}, {"missing", "dflt"}};
    for (const auto& c : cases)
        EXPECT_EQ(f.GetValue("S", c.key, "dflt"), c.expected) << c.key;
    EXPECT_EQ(f.GetValue("T", "a", "dflt"), "dflt");
}

TEST_F(KeyFile, ATypedValueReadsBackAsItWasSet)
{
    // The line each value is written as: a value with a ";" of its own gets
    // one more behind it, every other stays byte for byte as it was set.
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {"EC Nord;Sued", "k=EC Nord;Sued;"},
        {";", "k=;;"},
        {"abc;", "k=abc;;"},
        {";abc", "k=;abc;"},
        {"a ; b;c ", "k=a ; b;c ;"},
        {"x=y", "k=x=y"},
        {"=", "k=="},
        {"  Blanks  ", "k=  Blanks  "},
        {"", "k="},
        {"Wien", "k=Wien"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        {
            CIniTextFile f(4);
            ASSERT_TRUE(f.LoadPath(path("t.ini"), true, true, true, false));
            f.SetValue("S", "k", c.value);
            EXPECT_EQ(f.GetValue("S", "k", "-"), c.value); // as held
        }
        EXPECT_EQ(readFile("t.ini"), std::string("[S]\r\n") + c.line + "\r\n");
        CIniTextFile again(4);
        ASSERT_TRUE(again.LoadPath(path("t.ini"), true, false, true, false));
        EXPECT_EQ(again.GetValue("S", "k", "-"), c.value); // as read
        // Set again to what it reads as, the file is not changed.
        again.SetValue("S", "k", c.value);
        again.SetValues("S", {{"k", c.value}});
        EXPECT_FALSE(again.IsChanged());
        std::filesystem::remove(plat::fsPath(path("t.ini")));
    }

    // SetValues stores as SetValue does; a note's form ends every value.
    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPath(path("m.ini"), true, true, true, false));
        f.SetValues("S", {{"a", "1;2"}, {"b", "3"}});
    }
    EXPECT_EQ(readFile("m.ini"), "[S]\r\na=1;2;\r\nb=3\r\n");
    EXPECT_EQ(CIniTextFile::StoredValue("3", true), "3;");
    EXPECT_EQ(CIniTextFile::StoredValue("1;2\r\n", true), "1;2;");
}

TEST_F(KeyFile, SetAndDeleteActOnTheLaterLine)
{
    writeFile("d.ini", "[S]\r\nk=1\r\nk=2\r\n[T]\r\nonly=x\r\n");
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "d.ini", true));
        EXPECT_TRUE(f.DeleteKey("S", "k"));
        EXPECT_EQ(f.GetValue("S", "k", ""), "1");
        EXPECT_TRUE(f.DeleteKey("T", "only"));
        EXPECT_FALSE(f.DeleteKey("T", "only"));
        EXPECT_FALSE(f.DeleteKey("U", "k"));
        f.SetValue("U", "n", "new"); // a new section comes after every existing one
        f.SetValue("S", "add", "a");
    }
    // A section whose keys were all deleted keeps its section line.
    EXPECT_EQ(readFile("d.ini"), "[S]\r\nk=1\r\nadd=a\r\n[T]\r\n[U]\r\nn=new\r\n");
}

TEST_F(KeyFile, BytesAreKeptExactly)
{
    const std::string line = std::string("k \t= v\xE4\x80 ; x\r y ") + std::string(1, '\0') + "z";
    writeFile("b.ini", "[\xC4rger]\r\n" + line + "\r\nlast=no line break");
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "b.ini", true));
        EXPECT_EQ(f.GetValue("\xC4rger", "k \t", ""), " v\xE4\x80 ");
        f.SetValue("\xC4rger", "new", "\x80");
    }
    EXPECT_EQ(readFile("b.ini"), "[\xC4rger]\r\n" + line + "\r\nlast=no line break\r\nnew=\x80\r\n");
}

TEST_F(KeyFile, ValuesSetAgainAndAgainLeaveEveryOtherLineAsItWas)
{
    // Values that grow and shrink thousands of times, beside lines of every
    // kind: a long one, NUL and a lone CR inside, duplicate keys, names that
    // differ in letter case only, a line without "=", LF-only line ends.
    const std::string nul(1, '\0');
    const std::string longValue(70000, 'L');
    const std::string original = "top\n[S]\r\na=1\r\nB=kurz\r\nlong=" + longValue + "\r\nz=" + nul + "x\ry\r\nA=dup\n"
                                 "[s]\r\nk=zweite\r\n";
    writeFile("churn.ini", original);
    CIniTextFile shared(4), other(4);
    ASSERT_TRUE(shared.LoadPathShared(path("churn.ini"), true));
    ASSERT_TRUE(other.LoadPathShared(path("churn.ini"), true));
    CIniTextFile f(4);
    ASSERT_TRUE(f.Load("churn.ini", false, false, true, false));

    std::string b, n[5];
    for (int i = 0; i < 3000; ++i) {
        b = std::string(static_cast<size_t>((i * 37) % 97), static_cast<char>('a' + i % 26));
        f.SetValue("S", "b", b);
        n[i % 5] = std::to_string(i) + nul + "v";
        f.SetValue("s", "n" + std::to_string(i % 5), n[i % 5]);
        shared.SetValue("S", "b", b);
        ASSERT_EQ(f.GetValue("S", "B", "-"), b) << i;
    }
    EXPECT_EQ(f.GetValue("S", "a", "-"), "dup");
    EXPECT_EQ(f.GetValue("S", "long", "-"), longValue);
    EXPECT_EQ(f.GetValue("S", "z", "-"), nul + "x\ry");
    EXPECT_EQ(f.GetValue("", "top", "-"), "");
    EXPECT_EQ(keys(f, "S"), (Names{"a", "B", "long", "z", "A", "n0", "n1", "n2", "n3", "n4"}));
    EXPECT_EQ(sectionNames(f), (Names{"", "S", "s"}));

    f.Save(false);
    std::string expected = "top=\r\n[S]\r\na=1\r\nB=" + b + "\r\nlong=" + longValue + "\r\nz=" + nul + "x\ry\r\nA=dup\r\n";
    for (int i = 0; i < 5; ++i)
        expected += "n" + std::to_string(i) + "=" + n[i] + "\r\n";
    expected += "[s]\r\nk=zweite\r\n";
    EXPECT_TRUE(readFile("churn.ini") == expected) << "the file as written differs";

    // What one holder of a shared read changed, the other never sees.
    EXPECT_EQ(shared.GetValue("S", "B", "-"), b);
    EXPECT_EQ(other.GetValue("S", "B", "-"), "kurz");
    EXPECT_EQ(other.GetValue("S", "long", "-"), longValue);
}

TEST_F(KeyFile, ValuesAndKeysOfASectionInOneCall)
{
    // GetValues gives each listed key's value as GetValue finds it (the key's
    // last line, letter case folded or not); SetValues sets as SetValue does.
    writeFile("v.ini", "[S]\r\na=1;c\r\nB=2\r\nA=3\r\nplain\r\n[s]\r\nx=9\r\n[T]\r\nk=v\r\n");
    const struct {
        bool fold;
        const char* section;
        size_t limit;
        Names values;
    } cases[] = {
        {true, "S", size_t(-1), {"3", "2", "3", ""}},
        {false, "S", size_t(-1), {"1", "2", "3", ""}},
        {true, "s", 2, {"3", "2"}},
        {false, "s", 5, {"9"}},
        {true, "T", 0, {}},
        {true, "U", size_t(-1), {}},
    };
    for (const auto& c : cases) {
        CIniTextFile f(4);
        ASSERT_TRUE(f.Load("v.ini", false, false, c.fold, false));
        std::vector<std::string_view> out{"before"};
        EXPECT_EQ(f.GetValues(c.section, out, c.limit), static_cast<int>(c.values.size())) << c.section;
        Names expected{"before"};
        expected.insert(expected.end(), c.values.begin(), c.values.end());
        EXPECT_EQ(Names(out.begin(), out.end()), expected) << c.section << " " << c.fold;
    }

    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.Load("v.ini", true, false, true, false));
        f.SetValues("s", {{"b", "4"}, {"neu", "x\r\ny"}, {"NEU", "z"}});
        f.SetValues("N\n", {{"k", "1"}});
        f.SetValues("leer", {});
    }
    EXPECT_EQ(readFile("v.ini"),
              "[S]\r\na=1;c\r\nB=4\r\nA=3\r\nplain=\r\nneu=z\r\n[s]\r\nx=9\r\n[T]\r\nk=v\r\n[N]\r\nk=1\r\n");
}

TEST_F(KeyFile, CaseInsensitiveComparesNamesAndValues)
{
    const std::string content = "[choosen]\r\nlanguage=Deutsch\r\n";
    writeFile("languageSys.dat", content);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.Load("languageSys.dat", true, true, true, false));
        EXPECT_EQ(f.GetValue("CHOOSEN", "LANGUAGE", ""), "Deutsch");
        f.SetValue("choosen", "language", "deutsch");
        EXPECT_FALSE(f.IsChanged());
    }
    EXPECT_EQ(readFile("languageSys.dat"), content);

    CIniTextFile exact(4);
    ASSERT_TRUE(exact.Load("languageSys.dat", false, false, false, false));
    EXPECT_EQ(exact.GetValue("choosen", "LANGUAGE", "none"), "none");
}

TEST_F(KeyFile, OnlyTheLettersAToZFoldInNamesOfAnyLength)
{
    // Names shorter than, as long as and longer than eight bytes; beside the
    // letters lie '@', '[', '`' and '{', and the code page's own capitals
    // ("\xC4") differ from their small letters ("\xE4") in case-insensitive
    // files too.
    struct Case {
        const char* stored;
        const char* asked;
        bool found;
    };
    const Case cases[] = {
        {"a", "A", true},
        {"Abcdefgh", "aBCDEFGH", true},
        {"Mannschaft_Gruppe_A1", "MANNSCHAFT_gruppe_a1", true},
        {"Zz", "zZ", true},
        {"Feld@1", "Feld`1", false},
        {"Spalte[9]", "Spalte{9}", false},
        {"Stra\xC4" "enname", "Stra\xE4" "enname", false},
        {"LangerSchluesselName", "LangerSchluesselNamf", false},
    };
    std::string content = "[Sektion_Mit_Langem_Namen]\r\n";
    for (const Case& c : cases)
        content += std::string(c.stored) + "=" + c.stored + "\r\n";
    writeFile("f.ini", content);
    CIniTextFile f(4);
    ASSERT_TRUE(f.Load("f.ini", false, false, true, false));
    for (const Case& c : cases) {
        EXPECT_EQ(f.GetValue("SEKTION_mit_langem_NAMEN", c.asked, "-"), c.found ? c.stored : "-") << c.asked;
        EXPECT_EQ(f.GetValue("Sektion_Mit_Langem_Namen", c.stored, "-"), c.stored);
    }
}

TEST_F(KeyFile, WritesBackOnlyWhatChangedAndWhenAsked)
{
    const std::string original = "[S]\r\nk=v\r\n";
    const std::string behindItsBack = "[S]\r\nk=elsewhere\r\n";

    // Unchanged: destroying with autoSave writes nothing.
    writeFile("a.ini", original);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "a.ini", true));
        f.SetValue("S", "k", "v");
        writeFile("a.ini", behindItsBack);
    }
    EXPECT_EQ(readFile("a.ini"), behindItsBack);

    // Changed without autoSave: the destructor writes nothing...
    writeFile("a.ini", original);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "a.ini"));
        f.SetValue("S", "k", "w");
    }
    EXPECT_EQ(readFile("a.ini"), original);

    // ...but loading the next file into the same object writes it back.
    writeFile("b.ini", "[T]\r\n");
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "a.ini"));
        f.SetValue("S", "k", "w");
        ASSERT_TRUE(open(f, "b.ini"));
        EXPECT_EQ(readFile("a.ini"), "[S]\r\nk=w\r\n");
        EXPECT_EQ(f.GetValue("S", "k", "gone"), "gone");
        EXPECT_FALSE(f.IsChanged());
    }

    // Clear forgets the changes without writing.
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "b.ini", true));
        f.SetValue("T", "x", "1");
        f.Clear();
        EXPECT_TRUE(f.FilePath().empty());
    }
    EXPECT_EQ(readFile("b.ini"), "[T]\r\n");
}

TEST_F(KeyFile, WhatASaveWroteIsWrittenAgainOnlyAfterAChange)
{
    // After a Save, the next load and the destructor leave the file alone
    // until its content changes again, in whatever way.
    const std::string behindItsBack = "[S]\r\nk=elsewhere\r\n";
    const std::pair<const char*, std::function<void(CIniTextFile&)>> changes[] = {
        {"nothing", [](CIniTextFile&) {}},
        {"a new key", [](CIniTextFile& f) { f.SetValue("S", "n", "1"); }},
        {"a value", [](CIniTextFile& f) { f.SetValue("S", "k", "x"); }},
        {"a value's letter case", [](CIniTextFile& f) { f.SetValue("S", "k", "W"); }},
        {"a deleted key", [](CIniTextFile& f) { f.DeleteKey("S", "k"); }},
        {"an emptied section", [](CIniTextFile& f) { f.EmptySection("S"); }},
        {"an emptied file", [](CIniTextFile& f) { f.EmptyAll(); }},
    };
    writeFile("b.ini", "[T]\r\n");
    for (const auto& [what, change] : changes) {
        for (const bool byDestructor : {false, true}) {
            writeFile("a.ini", "[S]\r\nk=v\r\n");
            {
                CIniTextFile f(4);
                ASSERT_TRUE(f.Load("a.ini", byDestructor, false, true, false));
                f.SetValue("S", "k", "w");
                f.Save(false);
                ASSERT_EQ(readFile("a.ini"), "[S]\r\nk=w\r\n");
                writeFile("a.ini", behindItsBack);
                change(f);
                if (!byDestructor) {
                    ASSERT_TRUE(open(f, "b.ini"));
                }
            }
            EXPECT_EQ(readFile("a.ini") == behindItsBack, std::string(what) == "nothing")
                << what << (byDestructor ? ", at destruction" : ", at the next load");
        }
    }
}

TEST_F(KeyFile, MissingAndUnopenableFiles)
{
    CIniTextFile f(4);
    EXPECT_FALSE(open(f, "missing.ini"));
    EXPECT_FALSE(exists("missing.ini"));
    EXPECT_EQ(f.GetValue("S", "k", "dflt"), "dflt");
    EXPECT_EQ(f.GetSectionCount(), 0);

    ASSERT_TRUE(plat::createFolders(path("folder.ini")));
    EXPECT_FALSE(f.LoadPath(path("folder.ini"), false, true, false, false));
    EXPECT_FALSE(f.LoadPath("", false, true, false, false));
    EXPECT_FALSE(f.Load("Nowhere\\x.ini", false, true, false, false)); // folders are not made

    // createIfMissing makes the empty file at once; unchanged, it stays empty.
    {
        CIniTextFile c(4);
        ASSERT_TRUE(c.Load("new.ini", true, true, true, false));
        EXPECT_TRUE(exists("new.ini"));
    }
    EXPECT_EQ(readFile("new.ini"), "");

    // A failed load forgets the file held before (after writing it back).
    writeFile("held.ini", "[S]\r\nk=v\r\n");
    ASSERT_TRUE(open(f, "held.ini"));
    f.SetValue("S", "k", "w");
    EXPECT_FALSE(open(f, "missing.ini"));
    EXPECT_EQ(f.GetValue("S", "k", "dflt"), "dflt");
    EXPECT_EQ(readFile("held.ini"), "[S]\r\nk=w\r\n");
}

TEST_F(KeyFile, LoadIsRelativeToTheProgramFolder)
{
    writeFile("Sprachen/deutsch.dll", "[MESSAGE_BOX]\r\nTitel_Fehler=Fehler\r\n");
    CIniTextFile f(4);
    ASSERT_TRUE(f.Load("Sprachen\\deutsch.dll", false, false, false, false));
    EXPECT_EQ(f.FilePath(), path("Sprachen/deutsch.dll"));
    EXPECT_EQ(f.GetValue("MESSAGE_BOX", "Titel_Fehler", ""), "Fehler");
    ASSERT_TRUE(f.Load("\\Sprachen\\deutsch.dll", false, false, false, false));
    ASSERT_TRUE(f.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false));
}

// Where the program writes in the user's own folder, a file loaded to be kept
// is read where it stands; only its first save makes the user's copy, from
// what was read. A copy whose folder cannot be made is told, nothing made.
TEST_F(KeyFile, AFileKeptInTheUsersFolderIsReadWhereItStandsAndMadeThereByItsFirstSave)
{
    writeFile("Sonstiges/a.ini", "[A]\r\nx=1\r\n");
    const std::string user = plat::settingsFolder();
    const std::string copy = plat::joinPath(user, "Sonstiges/a.ini");
    testsupport::RefusedPlace locked(path("Sonstiges"));
    ASSERT_EQ(plat::writeFolder(), user);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.Load("Sonstiges\\a.ini", true, true, true, false));
        EXPECT_EQ(f.GetValue("A", "x", ""), "1");
        // A file not there at all loads empty with createIfMissing, and is not made.
        CIniTextFile missing(4);
        EXPECT_TRUE(missing.Load("Sonstiges\\neu.ini", true, true, true, false));
        EXPECT_FALSE(missing.Load("Sonstiges\\fehlt.ini", true, false, true, false));
    }
    EXPECT_FALSE(plat::folderExists(plat::joinPath(user, "Sonstiges")));
    {
        testsupport::RefusedPlace own(user);
        plat::decideWriteFolderAnew();
        CIniTextFile f(4);
        ASSERT_TRUE(f.Load("Sonstiges\\a.ini", false, true, true, false));
        f.SetValue("A", "y", "2");
        f.Save(false);
        ASSERT_TRUE(f.LastSaveFailed());
        EXPECT_EQ(f.LastSaveFailure().kind, plat::WriteFailure::Kind::Create);
        EXPECT_EQ(f.LastSaveFailure().path, plat::joinPath(user, "Sonstiges"));
        EXPECT_EQ(f.LastSaveFailure().error, EPERM);
    }
    plat::decideWriteFolderAnew();
    CIniTextFile f(4);
    ASSERT_TRUE(f.Load("Sonstiges\\a.ini", false, true, true, false));
    f.SetValue("A", "y", "2");
    f.Save(false);
    EXPECT_FALSE(f.LastSaveFailed());
    EXPECT_EQ(f.FilePath(), copy);
    EXPECT_EQ(plat::readFile(copy), "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(readFile("Sonstiges/a.ini"), "[A]\r\nx=1\r\n");
    // From then on the copy is the one read and written.
    CIniTextFile again(4);
    ASSERT_TRUE(again.Load("Sonstiges\\a.ini", false, false, true, false));
    EXPECT_EQ(again.FilePath(), copy);
    EXPECT_EQ(again.GetValue("A", "y", ""), "2");
}

TEST_F(KeyFile, EmptyAllKeepsNumbersAndWritesOnlyWhatFollows)
{
    const std::string original = "[A]\r\na=1\r\n[B]\r\nb=2\r\n";
    writeFile("e.ini", original);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "e.ini", true));
        f.EmptyAll();
        EXPECT_EQ(f.GetValue("A", "a", "none"), "none");
        EXPECT_FALSE(f.IsChanged());
    }
    EXPECT_EQ(readFile("e.ini"), original);
    {
        CIniTextFile f(4);
        ASSERT_TRUE(open(f, "e.ini", true));
        f.EmptyAll();
        f.SetValue("B", "n", "3");
        EXPECT_EQ(f.GetSectionCount(), 3);
        EXPECT_EQ(sectionNames(f), (Names{"", "", "", "B"}));
    }
    EXPECT_EQ(readFile("e.ini"), "[B]\r\nn=3\r\n");
}

TEST_F(KeyFile, EmptySectionNameStaysSectionZeroAfterSectionsAreAdded)
{
    // No line names section 0 here, so its entry comes only with the gap
    // that a new section leaves; the empty name must find it then.
    const struct {
        const char* content;
        bool emptyAll;
    } cases[] = {{"[A]\r\n", false}, {"[A]\r\na=1\r\n", true}};
    for (const auto& c : cases) {
        writeFile("z.ini", c.content);
        {
            CIniTextFile f(4);
            ASSERT_TRUE(open(f, "z.ini", true));
            if (c.emptyAll)
                f.EmptyAll();
            f.SetValue("B", "k", "v");
            f.SetValue("", "top", "1");
            EXPECT_EQ(f.GetValue("", "top", "none"), "1");
        }
        EXPECT_EQ(readFile("z.ini"), "top=1\r\n[B]\r\nk=v\r\n") << c.content;
    }
}

TEST_F(KeyFile, BackupIsNumberedAboveEveryMatchingFile)
{
    const struct {
        std::vector<const char*> present;
        const char* expected;
    } cases[] = {
        {{"mannschaft.dat.001", "mannschaft.dat.007"}, "mannschaft.dat.008"},
        {{}, "mannschaft.dat.001"},
        {{"mannschaft_finale.dat.004"}, "mannschaft.dat.005"},
        {{"MANNSCHAFT.dat.010", "mannschaft.dat.0x9", "other.dat.050"}, "mannschaft.dat.011"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(plat::fsPath(path("ev")));
        for (const char* name : c.present)
            writeFile(std::string("ev/") + name, "copy");
        const std::string original = "[S]\r\nk=v\r\n";
        writeFile("ev/mannschaft.dat", original);

        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPath(path("ev/mannschaft.dat"), false, false, false, false));
        // Unchanged: nothing is written and no copy made.
        EXPECT_EQ(f.Save(true), "");
        EXPECT_FALSE(exists(std::string("ev/") + c.expected));

        f.SetValue("S", "k", "w");
        const std::string backup = path(std::string("ev/") + c.expected);
        EXPECT_EQ(f.Save(true), backup);
        EXPECT_FALSE(f.LastSaveFailed());
        EXPECT_TRUE(f.IsChanged()); // the mark stays set after a save
        EXPECT_EQ(readFile(std::string("ev/") + c.expected), original);
        EXPECT_EQ(readFile("ev/mannschaft.dat"), "[S]\r\nk=w\r\n");
        // Later saves without a backup still return the copy made.
        EXPECT_EQ(f.Save(false), backup);
    }
}

namespace {

// The number of the next copy as it was first found: every name of the
// folder lower-cased and looked at, for each file.
std::string backupNameByScan(const std::string& filePath, const Names& namesInFolder)
{
    const std::string name = plat::fileNameOf(filePath);
    const auto dot = name.rfind('.');
    const std::string stem = plat::toLowerCp1252(dot == std::string::npos ? name : name.substr(0, dot));
    int highest = 0;
    for (const std::string& entryName : namesInFolder) {
        if (entryName.size() < stem.size()
            || plat::toLowerCp1252(std::string_view(entryName).substr(0, stem.size())) != stem)
            continue;
        int n = 0;
        for (char c : std::string_view(entryName).substr(entryName.size() > 3 ? entryName.size() - 3 : 0)) {
            if (c < '0' || c > '9')
                break;
            n = n * 10 + (c - '0');
        }
        highest = std::max(highest, n);
    }
    char number[16];
    std::snprintf(number, sizeof number, ".%.3d", highest + 1);
    return filePath + number;
}

} // namespace

TEST_F(KeyFile, BackupNumberFoundByLookUpAsByAScanOfTheWholeFolder)
{
    // Windows-1252: \xC4 is "Ä", \xE4 "ä", \xFF "ÿ".
    const std::vector<Names> folders = {
        {},
        {"mannschaft.dat", "MANNSCHAFT.DAT.010", "Mannschaft_finale.dat.004", "mannschaft.dat.0x9", "other.dat.050",
         "mannschafs.dat.300", "mannschafu.dat.301", "mannschaft\xFF.712"},
        {"\xC4rger.dat", "\xE4rger.dat.012", "\xC4RGER.DAT.003", "arger.dat.077", "\xC4rger"},
        {"d_1_1.dat", "d_1_10.dat.040", "D_1_1.dat.005", "d_1_.dat.099", "d_1.dat.200", "d_11_1.dat.300"},
        {"m", "ma", "m.1", "99", "mannschaft", "MA.B.017"},
        {"x.dat.999", "x.dat.1000"},
        {"x.dat.1000", "X.dat.998", "x.dat.99", "x.dat.9"},
    };
    const Names files = {"mannschaft.dat", "\xC4rger.dat", "\xE4RGER.dat", "d_1_1.dat", "d_1.dat", "d_1_.dat",
                         "m",              "mannschaft",  "x.dat",       "ma.b.c",    "MA.b",    "99"};
    for (const Names& folder : folders) {
        plat::FolderNames names;
        for (const std::string& n : folder)
            names.add(n);
        for (const std::string& file : files)
            EXPECT_EQ(CIniTextFile::MakeBackupName("ev/" + file, names), backupNameByScan("ev/" + file, folder))
                << file << " among " << testing::PrintToString(folder);
    }

    // The copies and files a batch is to make count as soon as they are given:
    // the copy of Mannschaft_Finale.dat raises the number for mannschaft.dat.
    writeFile("ev/mannschaft.dat", "[S]\r\nk=v\r\n");
    writeFile("ev/Mannschaft_Finale.dat", "[S]\r\nk=v\r\n");
    writeFile("ev/mannschaft.dat.003", "copy");
    writeFile("ev/MANNSCHAFT_finale.dat.007", "copy");
    CIniTextFile finals(4), event(4);
    ASSERT_TRUE(finals.LoadPath(path("ev/Mannschaft_Finale.dat"), false, false, false, false));
    ASSERT_TRUE(event.LoadPath(path("ev/mannschaft.dat"), false, false, false, false));
    finals.SetValue("S", "k", "w");
    event.SetValue("S", "k", "w");
    plat::AtomicWriteBatch batch;
    batch.Write(path("ev/mannschaft.dat.1000"), "a new file of the same stem");
    batch.Write(path("ev/mannschaft_12.017"), "a new file of the same stem");
    EXPECT_EQ(finals.Save(true, batch, {}), path("ev/Mannschaft_Finale.dat.008"));
    EXPECT_EQ(event.Save(true, batch, {}), path("ev/mannschaft.dat.018"));
    const Names now = {"mannschaft.dat",      "Mannschaft_Finale.dat", "mannschaft.dat.003",
                       "MANNSCHAFT_finale.dat.007", "mannschaft.dat.1000", "mannschaft_12.017",
                       "Mannschaft_Finale.dat.008", "mannschaft.dat.018"};
    for (const char* file : {"mannschaft.dat", "Mannschaft_Finale.dat"})
        EXPECT_EQ(CIniTextFile::MakeBackupName(path("ev/") + file, batch.NamesIn(path("ev"))),
                  backupNameByScan(path("ev/") + file, now));
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(readFile("ev/Mannschaft_Finale.dat.008"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(readFile("ev/mannschaft.dat.018"), "[S]\r\nk=v\r\n");
}

TEST_F(KeyFile, BackupOnSaveAtDestruction)
{
    writeFile("p.dat", "[S]\r\nk=v\r\n");
    {
        CIniTextFile f(4);
        ASSERT_TRUE(f.Load("p.dat", true, false, false, true));
        f.SetValue("S", "k", "w");
    }
    EXPECT_EQ(readFile("p.dat.001"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(readFile("p.dat"), "[S]\r\nk=w\r\n");
}

TEST_F(KeyFile, FailedSaveKeepsTheOldFileAndIsReported)
{
    const std::string original = "[S]\r\nk=v\r\n";
    writeFile("s.ini", original);
    CIniTextFile f(4);
    ASSERT_TRUE(open(f, "s.ini"));
    f.SetValue("S", "k", "w");

    using Kind = plat::WriteFailure::Kind;
    for (auto [step, kind] : {std::pair{plat::WriteStep::CreateTemp, Kind::TemporaryFile},
                              std::pair{plat::WriteStep::Write, Kind::Write},
                              std::pair{plat::WriteStep::Rename, Kind::Replace}}) {
        plat::setWriteFaultForTesting(step);
        EXPECT_EQ(f.Save(false), "");
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        EXPECT_TRUE(f.LastSaveFailed());
        EXPECT_EQ(f.LastSaveFailure().kind, kind);
        EXPECT_EQ(f.LastSaveFailure().path, f.FilePath());
        EXPECT_EQ(f.LastSaveFailure().error, EIO);
        EXPECT_TRUE(f.IsChanged());
        EXPECT_EQ(readFile("s.ini"), original);
    }

    f.Save(false);
    EXPECT_FALSE(f.LastSaveFailed());
    EXPECT_EQ(readFile("s.ini"), "[S]\r\nk=w\r\n");
}

TEST_F(KeyFile, WriteThatRunsOutOfRoomLeavesTheOldFileWhole)
{
    // The file-size limit makes a long write fail part-way, as a full disk would.
    const std::string original = "[S]\r\nk=v\r\n";
    writeFile("big.ini", original);
    CIniTextFile f(4);
    ASSERT_TRUE(open(f, "big.ini"));
    f.SetValue("S", "k", std::string(20000, 'x'));

    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string backup = f.Save(false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(backup, "");
    EXPECT_TRUE(f.LastSaveFailed());
    EXPECT_EQ(readFile("big.ini"), original);
}

TEST_F(KeyFile, NoLineBreakIsEverWritten)
{
    CIniTextFile f(4);
    ASSERT_TRUE(f.LoadPath(path("lines.ini"), true, true, true, false));
    f.SetValue("Vereinsname", "1", "Neu\r\n2=X\r\n[Land]");
    f.SetValue("A\nB", "k\r", "v");
    f.Save(false);
    EXPECT_EQ(readFile("lines.ini"), "[Vereinsname]\r\n1=Neu2=X[Land]\r\n[AB]\r\nk=v\r\n");
    // What is held is what was written.
    EXPECT_EQ(f.GetValue("Vereinsname", "1", ""), "Neu2=X[Land]");
    EXPECT_EQ(f.GetValue("AB", "k", ""), "v");
}

TEST_F(KeyFile, ASharedLoadIsReadOnceAndStaysEachHoldersOwn)
{
    writeFile("Sprachen/x.dll", "[S]\r\nk=v\r\n");
    CIniTextFile first(4), second(4);
    ASSERT_TRUE(first.LoadPathShared(path("Sprachen/x.dll"), false));
    ASSERT_TRUE(second.LoadPathShared(path("Sprachen/x.dll"), false));
    EXPECT_EQ(second.GetValue("S", "k", ""), "v");

    // A change stays with the key file that made it.
    first.SetValue("S", "k", "w");
    first.SetValue("T", "neu", "1");
    EXPECT_EQ(first.GetValue("S", "k", ""), "w");
    EXPECT_EQ(second.GetValue("S", "k", ""), "v");
    EXPECT_EQ(second.GetSectionCount(), 1);
    CIniTextFile third(4);
    ASSERT_TRUE(third.LoadPathShared(path("Sprachen/x.dll"), false));
    EXPECT_EQ(third.GetValue("S", "k", ""), "v");
    EXPECT_EQ(third.GetValue("T", "neu", "-"), "-");

    // A file written since is read again, and letter case is its own rule.
    writeFile("Sprachen/x.dll", "[S]\r\nk=neu\r\n");
    ASSERT_TRUE(third.LoadPathShared(path("Sprachen/x.dll"), false));
    EXPECT_EQ(third.GetValue("S", "k", ""), "neu");
    EXPECT_EQ(third.GetValue("s", "K", "-"), "-");
    CIniTextFile noCase(4);
    ASSERT_TRUE(noCase.LoadPathShared(path("Sprachen/x.dll"), true));
    EXPECT_EQ(noCase.GetValue("s", "K", "-"), "neu");

    // Contents that come and go (a file replaced, then put back, over and
    // over, more often than there are files kept): each load finds what the
    // file holds then.
    for (int round = 0; round < 20; ++round) {
        const std::string value = round % 2 ? "alt" : "v" + std::to_string(round);
        writeFile("Sprachen/x.dll", "[S]\r\nk=" + value + "\r\n");
        CIniTextFile now(4);
        ASSERT_TRUE(now.LoadPathShared(path("Sprachen/x.dll"), false));
        EXPECT_EQ(now.GetValue("S", "k", ""), value) << round;
    }

    // What LoadPath cannot load, this cannot either.
    EXPECT_FALSE(noCase.LoadPathShared(path("Sprachen/fehlt.dll"), true));
    EXPECT_EQ(noCase.GetSectionCount(), 0);
}

TEST_F(KeyFile, ALoadSharedByContentIsAlwaysWhatTheFileHolds)
{
    // Rewritten in place with as many bytes (the same file, the same size):
    // each load reads what is there, never what was read of the path before.
    writeFile("Sonstiges/s.ini", "[S]\r\nk=0\r\n");
    const std::string file = path("Sonstiges/s.ini");
    for (int i = 1; i <= 20; ++i) {
        const std::string value = std::to_string(i % 10);
        {
            std::ofstream out(plat::fsPath(file), std::ios::in | std::ios::out | std::ios::binary);
            out << "[S]\r\nk=" << value << "\r\n";
        }
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPathSharedByContent(file, true));
        ASSERT_EQ(f.GetValue("s", "K", ""), value) << i;
    }
}

TEST_F(KeyFile, ReadOnlyLoadReadsButNeverWrites)
{
    writeFile("ro.ini", "[S]\r\nk=v\r\n");
    testsupport::setMode(path("ro.ini"), 0400);

    CIniTextFile f(4);
    // The read-and-write load counts a read-only file as missing (unless
    // running with rights that ignore the mode); this one reads it.
    if (::geteuid() != 0) {
        EXPECT_FALSE(f.LoadPath(path("ro.ini"), false, false, false, false));
    }
    ASSERT_TRUE(f.LoadPathReadOnly(path("ro.ini"), true));
    EXPECT_EQ(f.GetValue("s", "K", ""), "v");
    EXPECT_EQ(f.GetSectionCount(), 1);

    // Nothing it holds goes to disk.
    f.SetValue("S", "k", "w");
    f.Save(false);
    EXPECT_TRUE(f.LastSaveFailed());
    testsupport::setMode(path("ro.ini"), 0700);
    EXPECT_EQ(readFile("ro.ini"), "[S]\r\nk=v\r\n");

    // Never creates.
    EXPECT_FALSE(f.LoadPathReadOnly(path("missing.ini"), false));
    EXPECT_FALSE(exists("missing.ini"));
    EXPECT_EQ(f.GetSectionCount(), 0);
}

// Mended: a file read for reading only told its reason from a second look
// at the file (access()), not from the opening for writing that failed: the
// reason could differ, and as root it was none.
TEST_F(KeyFile, AReadOnlyLoadsSaveTellsWhyItsOpeningForWritingFailed)
{
    using Kind = plat::WriteFailure::Kind;
    writeFile("ro.ini", "[S]\r\nk=v\r\n");
    writeFile("other.ini", "[S]\r\nk=v\r\n");
    for (const int error : {EACCES, EPERM, EROFS}) {
        SCOPED_TRACE(error);
        CIniTextFile f(4);
        plat::setFileRefusedForTesting("ro.ini", error, true);
        EXPECT_FALSE(f.LoadPath(path("ro.ini"), false, false, true, false));
        EXPECT_EQ(errno, error);
        ASSERT_TRUE(f.LoadPathReadOnly(path("ro.ini"), true));
        plat::setFileRefusedForTesting("");
        f.SetValue("S", "k", "w");
        f.Save(false);
        ASSERT_TRUE(f.LastSaveFailed());
        EXPECT_EQ(f.LastSaveFailure().kind, Kind::ReadOnly);
        EXPECT_EQ(f.LastSaveFailure().path, path("ro.ini"));
        EXPECT_EQ(f.LastSaveFailure().error, error);

        // Another file read for reading only borrows no reason, nor does
        // the same file read so once more without a try to write it.
        plat::setFileRefusedForTesting("ro.ini", error, true);
        EXPECT_FALSE(f.LoadPath(path("ro.ini"), false, false, true, false));
        plat::setFileRefusedForTesting("");
        for (const char* name : {"other.ini", "ro.ini"}) {
            ASSERT_TRUE(f.LoadPathReadOnly(path(name), true));
            f.SetValue("S", "k", "w");
            f.Save(false);
            ASSERT_TRUE(f.LastSaveFailed()) << name;
            EXPECT_EQ(f.LastSaveFailure().error, 0) << name;
        }
    }
    EXPECT_EQ(readFile("ro.ini"), "[S]\r\nk=v\r\n");
}

TEST_F(KeyFile, WhetherAFileHoldsASectionIsReadOnlyAsFarAsItsFirstOne)
{
    // Said alike by a load's section count and by the look at the file alone.
    const std::string longLine(40000, 'k');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"keys only", "a=1\r\nb=2\r\n"},
        {"first line", "[S]\r\nk=v\r\n"},
        {"after lines longer than a read", longLine + "\r\n" + longLine + "=x\r\n[S]\r\n"},
        {"a line split across reads", std::string(16383, 'k') + "\r\n[S]\n"},
        {"the last line, no line end", "k=v\r\n[S]"},
        {"a CR without LF ends no section line", "k=v\r\n[S]\r"},
        {"an empty name", "[]\r\n"},
        {"a key holding brackets", "k=[S]\r\n"},
        {"one bracket", "[\r\n]\r\n"},
        {"a blank after it", "[S] \r\n"},
    };
    for (const Case& c : cases) {
        writeFile("f.ini", c.bytes);
        CIniTextFile f(4);
        ASSERT_TRUE(f.LoadPathReadOnly(path("f.ini"), true)) << c.name;
        EXPECT_EQ(CIniTextFile::FileHoldsSection(path("f.ini")), f.GetSectionCount() > 0) << c.name;
    }
    EXPECT_FALSE(CIniTextFile::FileHoldsSection(path("missing.ini")));
    ASSERT_TRUE(plat::createFolders(path("folder.ini")));
    EXPECT_FALSE(CIniTextFile::FileHoldsSection(path("folder.ini")));
    EXPECT_FALSE(CIniTextFile::FileHoldsSection(""));
}
