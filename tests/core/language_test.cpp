/*
 * Checks how the program's language is chosen, recorded and read, and how its texts are looked up.
 * The name recorded in "languageSys.dat" picks a ".dll" text file under "Sprachen", which is
 * loaded into a CIniTextFile; messages, captions and failure texts are then drawn from that key
 * file. The module also remembers the choice within the process, so what a read returns depends on
 * the earlier calls of writeLanguageName and setChosenLanguage. Boxes shown are collected in
 * ui().messages, and an answer has to be queued before the call that asks. Write faults and
 * refused files are set through process-wide switches, which the tests take back before they check
 * the outcome.
 */
#include "core/language.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/ui.h"

#include "support/fixtures.h"
#include "support/refusedplace.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
class Language : public testsupport::ProgramFolderTest {};
} // namespace

TEST_F(Language, ActiveLanguageIsRecordedInLanguageSys)
{
    // Read-only: a missing file stays missing.
    EXPECT_EQ(lang::readLanguageName(lang::SysFileMode::ReadOnly), "");
    // Has to be checked before the next call, whose default mode creates the file.
    EXPECT_FALSE(exists("languageSys.dat"));
    // The usual way creates it empty.
    EXPECT_EQ(lang::readLanguageName(), "");
    EXPECT_TRUE(exists("languageSys.dat"));
    EXPECT_EQ(readFile("languageSys.dat"), "");

    CIniTextFile f(4);
    ASSERT_TRUE(lang::writeLanguageName(f, "englisch"));
    EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=englisch\r\n");
    // Only a different name rewrites it; letter case alone does not count.
    ASSERT_TRUE(lang::writeLanguageName(f, "ENGLISCH"));
    // Still the lower-case spelling: "ENGLISCH" equals the recorded "englisch" apart from case, so
    // the call succeeds and leaves the file alone.
    EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=englisch\r\n");

    // The language file may then be loaded into the same key file.
    writeFile("Sprachen/englisch.dll", "[PROGRAM_HEADER]\r\nMainHeader=Title\r\n");
    // The same key file serves twice: first it holds "languageSys.dat", then the load replaces
    // that with the language's texts. The name is returned as a string and so outlives the switch.
    const std::string name = lang::readLanguageName(f);
    EXPECT_EQ(name, "englisch");
    ASSERT_TRUE(lang::loadLanguageFile(f, name));
    EXPECT_EQ(f.FilePath(), path("Sprachen/englisch.dll")); // named when a save is refused
    EXPECT_EQ(f.GetValue("PROGRAM_HEADER", "MainHeader", ""), "Title");
}

TEST_F(Language, ANameNoChooserCouldListIsNotUsed)
{
    // Two headers tell the files apart: "fremd" would show up only if a name had led out of
    // "Sprachen" to the x.dll beside the program.
    writeFile("Sprachen/deutsch.dll", "[PROGRAM_HEADER]\r\nMainHeader=Velmora\r\n");
    writeFile("x.dll", "[PROGRAM_HEADER]\r\nMainHeader=fremd\r\n");
    CIniTextFile f(4);
    ASSERT_TRUE(lang::writeLanguageName(f, "deutsch")); // the choice at start-up

    // A name that leads out of "Sprachen", or to no file in it, gives way to that choice.
    for (const std::string name : {"../x", "..\\x", "/abs/x", "fehlt", ""}) {
        // Written past the lang functions, so the remembered "deutsch" stays while the file says
        // something else. No later pass has "deutsch" in the file, so that answer can come only
        // from memory.
        writeFile("languageSys.dat", "[choosen]\r\nlanguage=" + name + "\r\n");
        const std::string read = lang::readLanguageName(f, lang::SysFileMode::ReadOnly);
        // An empty entry is no bad name but no choice, and comes back empty. "../x" and "fehlt"
        // give "deutsch" instead.
        EXPECT_EQ(read, name.empty() ? "" : "deutsch") << name;
        // The result is left unchecked because it differs by case: "deutsch" loads, while the
        // empty name finds no file. What counts is the header checked next.
        lang::loadLanguageFile(f, read);
        EXPECT_NE(f.GetValue("PROGRAM_HEADER", "MainHeader", ""), "fremd") << name;
    }
    // Without a choice in this run nothing is used at all.
    lang::setChosenLanguage("");
    writeFile("languageSys.dat", "[choosen]\r\nlanguage=../x\r\n");
    EXPECT_EQ(lang::readLanguageName(), "");
    // The default mode creates a missing file, but one that is there keeps its bytes, even when
    // its name is turned down.
    EXPECT_EQ(readFile("languageSys.dat"), "[choosen]\r\nlanguage=../x\r\n");
}

// Every window reads the choice for reading only: a "languageSys.dat" the
// user may not write (the user's folder mounted read-only, or the one beside
// the program) gives its name, and one that cannot be read at all gives the
// language chosen in this run.
TEST_F(Language, TheChoiceIsReadWhereItCannotBeWritten)
{
    writeFile("Sprachen/englisch.dll", "[PROGRAM_HEADER]\r\nMainHeader=Title\r\n");
    writeFile("Sprachen/deutsch.dll", "[PROGRAM_HEADER]\r\nMainHeader=Titel\r\n");
    writeFile("languageSys.dat", "[choosen]\r\nlanguage=englisch\r\n");
    // Differs from the file's "englisch" on purpose, so each answer below shows whether it came
    // from the file or from memory.
    lang::setChosenLanguage("deutsch");
    {
        // Lives in a block of its own, so that it is gone before the file is removed and replaced
        // below.
        testsupport::RefusedPlace locked(path("languageSys.dat"));
        for (const lang::SysFileMode mode :
             {lang::SysFileMode::ReadOnly, lang::SysFileMode::ReadOnlyNoCase, lang::SysFileMode::CreateAndKeep})
            EXPECT_EQ(lang::readLanguageName(mode), "englisch");
    }
    std::filesystem::remove(plat::fsPath(path("languageSys.dat")));
    // A folder of that name can be found but not read as a file, whatever rights the user has.
    // This makes the read itself fail, unlike a missing file.
    std::filesystem::create_directory(plat::fsPath(path("languageSys.dat")));
    EXPECT_EQ(lang::readLanguageName(lang::SysFileMode::ReadOnly), "deutsch");
}

TEST_F(Language, LanguageFilesAreOpenedForReadingOnlyWhateverTheExtensionsCase)
{
    // The extension matches in any letter case but the name before it must match exactly:
    // "Cesky.Dll" answers to "Cesky" and not to "cesky". In "x.dll.bak" the ".dll" is not at the
    // end, so "x" finds nothing.
    const struct {
        const char* file;
        const char* name;
        unsigned mode;
        bool loads;
    } cases[] = {
        {"deutsch.dll", "deutsch", 0440, true},
        {"Polski.DLL", "Polski", 0700, true},
        {"Cesky.Dll", "Cesky", 0400, true},
        {"Cesky.Dll", "cesky", 0400, false}, // the name as listed, exactly
        {"x.dll.bak", "x", 0700, false},
    };
    for (const auto& c : cases) {
        const std::string rel = std::string("Sprachen/") + c.file;
        writeFile(rel, "[MESSAGE_BOX]\r\nTitel_Fehler=Fehler\r\n");
        const auto file = plat::fsPath(path(rel));
        // Set after the file is written, as 0440 and 0400 would refuse that write to an ordinary
        // user. With 0700 writing is allowed, so there the loader alone keeps the file from being
        // opened for it.
        testsupport::setMode(path(rel), c.mode);

        // Whoever opens a file for writing is seen closing it so, even with
        // rights that ignore its mode.
        const int watcher = ::inotify_init1(IN_NONBLOCK);
        // Made after writeFile, so the test's own closing of the file is not among the events.
        ASSERT_GE(watcher, 0);
        ASSERT_GE(::inotify_add_watch(watcher, file.c_str(), IN_CLOSE_WRITE), 0);

        CIniTextFile f(4);
        EXPECT_EQ(lang::loadLanguageFile(f, c.name), c.loads) << c.file << " " << c.name;
        EXPECT_EQ(f.GetValue("MESSAGE_BOX", "Titel_Fehler", ""), c.loads ? "Fehler" : "") << c.file;
        EXPECT_EQ(lang::languageFileHasSections(c.name), c.loads) << c.file << " " << c.name;
        // Tries to get a change to disk through a key file that was loaded for reading: the save
        // must neither open the language file for writing nor alter it.
        f.SetValue("MESSAGE_BOX", "Titel_Fehler", "changed");
        f.Save(false);

        char events[4096];
        // With IN_NONBLOCK an empty queue makes read return -1 at once instead of waiting; a
        // positive count would mean that a writer had closed the file.
        EXPECT_LT(::read(watcher, events, sizeof events), 0) << c.file << " was opened for writing";
        ::close(watcher);
        testsupport::setMode(path(rel), 0700);
        // The watch follows the inode and would miss a file replaced by renaming another over it.
        // Comparing the content covers that way of writing too.
        EXPECT_EQ(readFile(rel), "[MESSAGE_BOX]\r\nTitel_Fehler=Fehler\r\n") << c.file;
        // Leaves the folder empty for the next case, so that no earlier file can answer to its
        // name.
        std::filesystem::remove(file);
    }
}

TEST_F(Language, WritingTheNameReportsAFailedWrite)
{
    CIniTextFile f(4);
    // Fails the step that puts the new file in place, so everything before it has been done and
    // the name still must not appear.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_FALSE(lang::writeLanguageName(f, "deutsch"));
    // The fault belongs to the process, not to this key file, and would hit later writes if it
    // stayed.
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(readFile("languageSys.dat"), "");
}

TEST_F(Language, MissingLanguageFileIsReportedOnlyWhenAsked)
{
    CIniTextFile f(4);
    EXPECT_FALSE(lang::loadLanguageFile(f, "deutsch"));
    EXPECT_TRUE(ui().messages.empty());

    // An empty name tries the file named only ".dll".
    EXPECT_FALSE(lang::loadLanguageFileOrReport(f, ""));
    ASSERT_EQ(ui().messages.size(), 1u);
    // No language is loaded at this point, so both the text and the caption are the English ones
    // built into the program.
    EXPECT_EQ(ui().messages[0].text,
              "File\n" + folder() + "/Sprachen/.dll\ndoesn't exist! This file is important!");
    EXPECT_EQ(ui().messages[0].caption, "Error");
    EXPECT_EQ(ui().messages[0].flags, unsigned(plat::MB_OK | plat::MB_ICONSTOP));
    EXPECT_EQ(f.GetValue("MESSAGE_BOX", "Titel_Fehler", ""), "");

    // One that stands under another letter case of its ".dll" and cannot be
    // read is named as it stands.
    std::filesystem::create_directories(plat::fsPath(path("Sprachen/Polski.DLL")));
    // Drops the first box, so that the count of one below stands for the second call alone.
    ui().reset();
    EXPECT_FALSE(lang::loadLanguageFileOrReport(f, "Polski"));
    ASSERT_EQ(ui().messages.size(), 1u);
    // The requested name is "Polski", and the message has to show "Polski.DLL" as found on disk,
    // not a path put together with ".dll".
    EXPECT_EQ(ui().messages[0].text, lang::missingLanguageFileText(path("Sprachen/Polski.DLL")));
}

// Where the program writes in the user's own folder and the user has no copy
// of "languageSys.dat" yet, recording the choice starts from the program
// folder's file: the message names the file whose read or write failed.
TEST_F(Language, AChoiceNotRecordedNamesTheFileWhoseReadOrWriteFailed)
{
    using Kind = plat::WriteFailure::Kind;
    // The expected message is built from the shipped German texts, so they have to be in place
    // first.
    copyShippedResources();
    const std::string user = plat::settingsFolder();
    ASSERT_TRUE(plat::createFolders(plat::joinPath(user, "Dokumente"))); // kept there before
    plat::decideWriteFolderAnew();
    // The cases rest on this: if the program wrote in its own folder, there would be no user's
    // copy to start from the other file.
    ASSERT_EQ(plat::writeFolder(), user);
    CIniTextFile german(4);
    ASSERT_TRUE(lang::loadLanguageFile(german, "deutsch"));
    const std::string copy = plat::joinPath(user, "languageSys.dat");

    const struct {
        const char* what;
        bool folderBeside; // a folder in the place of the program folder's file
        // The kind, path and error number expected; the message is compared with the text made
        // from these three.
        plat::WriteFailure failure;
    } cases[] = {
        {"the program folder's file cannot be read", true, {Kind::ReadSource, path("languageSys.dat"), EISDIR}},
        {"the user's copy cannot be written", false, {Kind::Replace, copy, EPERM}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui().reset();
        // The place may hold a folder or a file, from the case before or from the shipped
        // resources; remove_all clears either.
        std::filesystem::remove_all(plat::fsPath(path("languageSys.dat")));
        if (c.folderBeside)
            std::filesystem::create_directory(plat::fsPath(path("languageSys.dat")));
        else
            writeFile("languageSys.dat", "[choosen]\r\nlanguage=englisch\r\n");
        // By name this would refuse the file in the second case. In the first the folder in its
        // place is the obstacle, and nothing else is refused.
        plat::setFileRefusedForTesting(c.folderBeside ? "" : "languageSys.dat");
        CIniTextFile f(4);
        EXPECT_FALSE(lang::writeLanguageNameOrReport(f, "deutsch"));
        // Taken back before the first ASSERT, which leaves the test at once when it fails and
        // would otherwise leave the refusal set.
        plat::setFileRefusedForTesting({});
        ASSERT_EQ(ui().messages.size(), 1u);
        // Two lines: the general sentence from the language file, then the failure with its path
        // and reason.
        EXPECT_EQ(ui().messages[0].text, german.GetValue("Sprachauswahl", "Speichern_fehlgeschlagen", "") + "\n"
                                             + lang::writeFailureText(german, c.failure));
        // Neither failure may leave a copy behind, since a partial one in the user's folder would
        // be read as the user's choice.
        EXPECT_FALSE(plat::fileExists(copy));
    }
}

TEST_F(Language, LanguageFilesAreListedInOneOrder)
{
    EXPECT_TRUE(lang::listLanguages(true).empty()); // no "Sprachen" folder at all

    for (const char* name : {"englisch.dll", "Deutsch.dll", "CountrySys.dll", "zz.DLL", "readme.txt", "b.dll.bak"})
        writeFile(std::string("Sprachen/") + name, "[S]\r\nk=v\r\n");
    // A folder is not a language file even when its name ends in ".dll".
    ASSERT_TRUE(plat::createFolders(path("Sprachen/folder.dll")));

    using Names = std::vector<std::string>;
    // "zz.DLL" is listed, so the extension's case does not matter, while "readme.txt" and
    // "b.dll.bak" drop out. Passing true also leaves out "CountrySys", which lies in the same
    // folder but is no language.
    EXPECT_EQ(lang::listLanguages(false), (Names{"CountrySys", "Deutsch", "englisch", "zz"}));
    EXPECT_EQ(lang::listLanguages(true), (Names{"Deutsch", "englisch", "zz"}));
}

TEST_F(Language, UsableLanguageFileHoldsASection)
{
    // A key outside any section does not make the file usable, while the bare section header below
    // does, without a single key.
    writeFile("Sprachen/leer.dll", "no=section\r\n");
    writeFile("Sprachen/gut.dll", "[S]\r\n");
    EXPECT_FALSE(lang::languageFileHasSections("leer"));
    EXPECT_TRUE(lang::languageFileHasSections("gut"));
    EXPECT_FALSE(lang::languageFileHasSections("fehlt"));
}

TEST_F(Language, MenuTextShowsSlashTAsTab)
{
    // Each "/t" becomes one tab, so "a/t/tb" gets two in a row. A slash before another character,
    // a slash at the very end and the capital "/T" stay as they are.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"&Neu/tStrg+N", "&Neu\tStrg+N"}, {"a/t/tb", "a\t\tb"}, {"1/2", "1/2"},
                 {"end/", "end/"},                 {"/T", "/T"},             {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(lang::menuText(c.stored), c.shown) << c.stored;
}

TEST_F(Language, NumberedMessagesWithCaptions)
{
    // The first entry ends in a semicolon that must not be shown, and number 3 stands twice to
    // settle which of the two counts.
    writeFile("Sprachen/test.dll", "[MESSAGE_BOX]\r\n"
                                   "Titel_Fehler=Fehler\r\n"
                                   "Titel_Information=Info\r\n"
                                   "Titel_Warnung=Warnung\r\n"
                                   "Titel_Frage=Frage\r\n"
                                   "Titel_Gruppe=Gruppe\r\n"
                                   "[Meldung_Fehler_Veranstaltung]\r\n"
                                   "msgFehler62=Gespeichert;\r\n"
                                   "msgFehler3=alt\r\n"
                                   "msgFehler3=neu\r\n");
    CIniTextFile f(4);
    ASSERT_TRUE(lang::loadLanguageFile(f, "test"));

    // Queued before the box is shown; the call hands this answer back to its caller.
    ui().answers.push_back(plat::IDNO);
    EXPECT_EQ(lang::showMessage(f, 62, lang::Caption::Information, plat::MB_YESNO | plat::MB_ICONEXCLAMATION),
              plat::IDNO);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Gespeichert");
    EXPECT_EQ(ui().messages[0].caption, "Info");
    EXPECT_EQ(ui().messages[0].flags, unsigned(plat::MB_YESNO | plat::MB_ICONEXCLAMATION));

    // Of two entries with the same number the later one wins. A number without an entry gives an
    // empty text, not an error.
    EXPECT_EQ(lang::messageText(f, 3), "neu");
    EXPECT_EQ(lang::messageText(f, 4), "");
    EXPECT_EQ(lang::captionText(f, lang::Caption::Fehler), "Fehler");
    EXPECT_EQ(lang::captionText(f, lang::Caption::Warnung), "Warnung");
    EXPECT_EQ(lang::captionText(f, lang::Caption::Frage), "Frage");
    EXPECT_EQ(lang::captionText(f, lang::Caption::Gruppe), "Gruppe");
}

TEST_F(Language, ShippedFilesHoldEveryCaption)
{
    copyShippedResources();
    for (const char* name : {"deutsch", "englisch"}) {
        CIniTextFile f(4);
        ASSERT_TRUE(lang::loadLanguageFile(f, name)) << name;
        for (auto kind : {lang::Caption::Fehler, lang::Caption::Information, lang::Caption::Warnung,
                          lang::Caption::Frage, lang::Caption::Gruppe})
            EXPECT_FALSE(lang::captionText(f, kind).empty()) << name << " " << lang::captionKey(kind);
        EXPECT_FALSE(f.GetValue(lang::kCaptionSection, "Finale_mit_Gruppe", "").empty()) << name;
    }
}

TEST_F(Language, AFailedWriteIsToldInTheLanguagesWordsAndTheSystemsReason)
{
    copyShippedResources();
    using Kind = plat::WriteFailure::Kind;
    // Never opened or written: the failures are made up by hand, and only the wording is under
    // test.
    const std::string file = "/daten/Sonstiges/Vereine.xml";
    CIniTextFile german(4), english(4);
    ASSERT_TRUE(lang::loadLanguageFile(german, "deutsch"));
    ASSERT_TRUE(lang::loadLanguageFile(english, "englisch"));

    // The steps of the writer, each by its own words.
    const struct {
        Kind kind;
        int error;
        // The German texts are single-byte, with \xE4 for a-umlaut. Where the next letter is also
        // a hex digit the literal is split, as in "\xFC" "berschrieben", because the escape would
        // otherwise swallow the "b".
        std::string german, english;
    } cases[] = {
        {Kind::TemporaryFile, ENOSPC, "Neben " + file + " l\xE4sst sich keine tempor\xE4re Datei anlegen",
         "No temporary file can be made beside " + file},
        {Kind::Write, EIO, file + " l\xE4sst sich nicht schreiben", file + " cannot be written"},
        {Kind::Replace, EROFS, file + " l\xE4sst sich nicht durch die neue Fassung ersetzen",
         file + " cannot be replaced by the new version"},
        {Kind::NotRegular, EISDIR, file + " ist keine gew\xF6hnliche Datei und wird nicht \xFC" "berschrieben",
         file + " is not an ordinary file and is not written over"},
        {Kind::ReadBack, 0,
         "Der neue Inhalt von " + file + " lie\xDF" "e sich nicht so zur\xFC" "cklesen, wie er ist, und wurde darum "
                                         "nicht geschrieben",
         "The new content of " + file + " would not read back as it is, so nothing was written"},
    };
    for (const auto& c : cases) {
        // Error number 0 means that the system gave no reason, so not even the colon is added.
        const std::string reason = c.error ? ": " + plat::systemErrorText(c.error) : "";
        EXPECT_EQ(lang::writeFailureText(german, {c.kind, file, c.error}), c.german + reason);
        EXPECT_EQ(lang::writeFailureText(english, {c.kind, file, c.error}), c.english + reason);
    }

    // Every kind has words of its own in both files, naming the path.
    for (const CIniTextFile* language : {&german, &english}) {
        // Begun anew for each language, so a text has to be unique within its own file and not
        // across both.
        std::set<std::string> texts;
        // Written out by hand: a new kind is checked here only once it is added to this list.
        for (Kind kind : {Kind::NoName, Kind::TemporaryFile, Kind::Create, Kind::Open, Kind::Write, Kind::Flush,
                          Kind::Replace, Kind::NotRegular, Kind::ReadBack, Kind::ReadSource, Kind::ReadOnly,
                          Kind::HeldBack, Kind::Remove, Kind::Rename}) {
            const std::string text = lang::writeFailureText(*language, {kind, kind == Kind::NoName ? "" : file, 0});
            SCOPED_TRACE(language->FilePath() + " " + std::to_string(static_cast<int>(kind)));
            EXPECT_TRUE(texts.insert(text).second) << text;
            // The bare path is what a kind without words falls back to, so this fails when the
            // file lacks an entry.
            EXPECT_NE(text, file);
            if (kind != Kind::NoName) {
                EXPECT_NE(text.find(file), std::string::npos) << text;
            }
        }
    }

    // A language file without the words still names the path and the reason.
    writeFile("Sprachen/alt.dll", "[MESSAGE_BOX]\r\nTitel_Fehler=Fehler\r\n");
    CIniTextFile old(4);
    ASSERT_TRUE(lang::loadLanguageFile(old, "alt"));
    EXPECT_EQ(lang::writeFailureText(old, {Kind::TemporaryFile, file, EIO}), file + ": " + plat::systemErrorText(EIO));
    EXPECT_EQ(lang::writeFailureText(old, {Kind::ReadBack, file, 0}), file);
    // With neither words nor a path the system's reason stands alone, without a colon in front.
    EXPECT_EQ(lang::writeFailureText(old, {Kind::NoName, "", ENOENT}), plat::systemErrorText(ENOENT));
}
