// The settings sheet's file: its layout, the writer's places for each
// section, and what a failed write leaves.
#include "settings_fixture.h"

#include "core/stringcipher.h"
#include "platform/filewriter.h"
#include "platform/settingsstore.h"
#include "settings/cipheredsettings.h"
#include "settings/settingsfile.h"
#include "support/refusedplace.h"

#include <cerrno>
#include <filesystem>
#include <functional>

using settingstest::SettingsTest;

namespace {

const char* kFile = "Sonstiges/Eigenschafts_Werte.ini";

const std::vector<std::string> kSectionNames = {"Page_1_Font_1", "Page_1_Font_2", "Page_1_Font_3",
                                                "Page_1_Font_4", "Page_2_Points", "Page_3_ListView"};
const std::vector<std::string> kNewFont = {"Arial", "140", "400", "0", "0", "0", "0", "0", "0", "0"};

std::vector<std::string> names(const std::vector<testsupport::PlainSection>& sections)
{
    std::vector<std::string> out;
    for (const auto& s : sections)
        out.push_back(s.name);
    return out;
}

} // namespace

class SettingsFile : public SettingsTest {};

TEST_F(SettingsFile, ANewFileHoldsTheSixSectionsWithTheWrittenOneInItsPlace)
{
    const std::vector<std::string> font = {"Courier", "125", "1", "0", "1", "0", "10", "20", "30", "1"};
    ASSERT_EQ(settingsfile::Write({{settingsfile::kFontRange2, font}}), settings::WriteOutcome::Written);

    const auto sections = deciphered(kFile);
    EXPECT_EQ(names(sections), kSectionNames);
    ASSERT_EQ(sections.size(), 6u);
    EXPECT_EQ(sections[0].keys(), (std::vector<std::string>{"Font_Von", "Font_Bis", "Font2_Von", "Font2_Bis",
                                                            "Font3_Von", "Font3_Bis", "Anzeige_in_Ausdruck"}));
    EXPECT_EQ(sections[0].values(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "0"}));
    EXPECT_EQ(sections[1].values(), kNewFont);
    EXPECT_EQ(sections[2].values(), font);
    EXPECT_EQ(sections[3].values(), kNewFont);
    EXPECT_EQ(sections[4].keys(),
              (std::vector<std::string>{"Punkte_Sieg", "Punkte_Unentschieden", "Punkte_Niederlage"}));
    EXPECT_EQ(sections[4].values(), (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(sections[5].keys().back(), "Standardeinstellungen");
    EXPECT_EQ(sections[5].values(),
              (std::vector<std::string>{"Arial", "140", "400", "0", "0", "0", "0", "0", "0", "0", "0"}));

    // Read back by position, as every reader does.
    const settingsfile::SectionRead read = settingsfile::ReadSection(settingsfile::kFontRange2);
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.sectionCount, 6);
    EXPECT_EQ(read.values, font);
}

TEST_F(SettingsFile, SavingTwiceKeepsThePlainValuesButEnciphersAfresh)
{
    ASSERT_EQ(settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}}}), settings::WriteOutcome::Written);
    const std::string first = readFile(kFile);
    const auto plainFirst = deciphered(kFile);
    ASSERT_EQ(settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}}}), settings::WriteOutcome::Written);
    EXPECT_NE(readFile(kFile), first);
    const auto plainSecond = deciphered(kFile);
    ASSERT_EQ(plainSecond.size(), plainFirst.size());
    for (size_t i = 0; i < plainFirst.size(); ++i)
        EXPECT_EQ(plainSecond[i].entries, plainFirst[i].entries) << i;
}

// A file that lacks the sections before the one written (an empty file, one
// cut short, one whose section stands there without keys) gets them with
// their new-file values, so each section stays where its readers look.
TEST_F(SettingsFile, SectionsMissingBeforeTheWrittenOneAreAddedFirst)
{
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> before;
        std::string extra; // raw lines after them
    };
    const std::vector<std::string> ranges = {"2", "3", "4", "5", "6", "7", "1"};
    const std::vector<Case> cases = {
        {"an empty file", {}, ""},
        {"a file cut short after the place ranges", {ranges}, ""},
        {"a section without keys at the points' place",
         {ranges, kNewFont, kNewFont, kNewFont},
         "[4F2A]\r\n"},
        // A lookup by that name finds the earlier section.
        {"a section at the points' place named like the second",
         {ranges, kNewFont, kNewFont, kNewFont},
         "SECOND\r\nA=1\r\nB=2\r\nC=3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEnciphered(kFile, c.before);
        std::string extra = c.extra;
        if (extra.rfind("SECOND", 0) == 0) {
            const std::string text = readFile(kFile);
            const size_t second = text.find('[', text.find(']'));
            extra.replace(0, 6, text.substr(second, text.find(']', second) - second + 1));
        }
        writeFile(kFile, readFile(kFile) + extra);
        ASSERT_EQ(settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}},
                                       {settingsfile::kListView, settingsfile::NewFileValues(6)}}),
                  settings::WriteOutcome::Written);
        const auto sections = deciphered(kFile);
        EXPECT_EQ(sections.size(), 6u);
        if (sections.size() == 6u) {
            EXPECT_EQ(sections[4].name, "Page_2_Points");
            EXPECT_EQ(sections[4].values(), (std::vector<std::string>{"3", "1", "0"}));
            EXPECT_EQ(sections[5].values().size(), 11u);
            if (!c.before.empty()) {
                EXPECT_EQ(sections[0].values(), ranges) << "the sections there keep their values";
            }
        }
        view->ReadPoints();
        EXPECT_EQ(view->m_pointsWin, 3);
        std::filesystem::remove(plat::fsPath(path(kFile)));
    }
}

TEST_F(SettingsFile, AWriteThatFailsLeavesTheFileAsItWas)
{
    // No folder to create the file in.
    std::filesystem::remove_all(plat::fsPath(path("Sonstiges")));
    EXPECT_EQ(settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}}}), settings::WriteOutcome::OpenFailed);

    // A new file that cannot be written is not left behind empty.
    std::filesystem::create_directory(plat::fsPath(path("Sonstiges")));
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    EXPECT_EQ(settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}}}), settings::WriteOutcome::WriteFailed);
    EXPECT_FALSE(exists(kFile));

    // An existing one keeps its bytes.
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    ASSERT_EQ(settingsfile::Write({{settingsfile::kPoints, {"5", "1", "0"}}}), settings::WriteOutcome::Written);
    const std::string before = readFile(kFile);
    plat::setWriteFaultForTesting(plat::WriteStep::Write);
    EXPECT_EQ(settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}}}), settings::WriteOutcome::WriteFailed);
    EXPECT_EQ(readFile(kFile), before);
}

// Installed by the administrator, "Sonstiges" cannot be written by the user:
// the settings go to the user's copy, which starts from what the program
// folder's file holds and is the one read and written from then on.
TEST_F(SettingsFile, SettingsTheUserCannotWriteBesideTheProgramAreKeptInTheUsersFolder)
{
    const std::string userCopy = std::string(".settings/") + kFile;
    ASSERT_EQ(settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}}}), settings::WriteOutcome::Written);
    EXPECT_FALSE(exists(userCopy));
    const std::string installed = readFile(kFile);
    const std::vector<std::string> font = {"Courier", "125", "1", "0", "1", "0", "10", "20", "30", "1"};
    {
        testsupport::RefusedPlace locked(path("Sonstiges"));
        ASSERT_EQ(settingsfile::Write({{settingsfile::kFontRange2, font}}), settings::WriteOutcome::Written);
        EXPECT_EQ(readFile(kFile), installed);
        const auto sections = deciphered(userCopy);
        ASSERT_EQ(sections.size(), 6u);
        EXPECT_EQ(sections[2].values(), font);
        EXPECT_EQ(sections[4].values(), (std::vector<std::string>{"3", "1", "0"}));
        EXPECT_EQ(settingsfile::ReadSection(settingsfile::kFontRange2).values, font);
        view->ReadPoints();
        EXPECT_EQ(view->m_pointsWin, 3);
    }
    // The folder writable again: the user's copy stays the one.
    ASSERT_EQ(settingsfile::Write({{settingsfile::kPoints, {"4", "1", "0"}}}), settings::WriteOutcome::Written);
    EXPECT_EQ(readFile(kFile), installed);
    EXPECT_EQ(deciphered(userCopy)[4].values(), (std::vector<std::string>{"4", "1", "0"}));
    view->ReadPoints();
    EXPECT_EQ(view->m_pointsWin, 4);
    EXPECT_EQ(settingsfile::ReadSection(settingsfile::kFontRange2).values, font);
}

// Where the user has no copy yet, a write starts from what the program
// folder's file holds: one that cannot be read is named where it stands,
// not by the copy that was to be made.
TEST_F(SettingsFile, AFileThatCannotBeReadIsNamedWhereItStands)
{
    const std::string user = plat::settingsFolder();
    ASSERT_TRUE(plat::createFolders(plat::joinPath(user, "Dokumente"))); // kept there before
    plat::decideWriteFolderAnew();
    ASSERT_EQ(plat::writeFolder(), user);
    std::filesystem::remove(plat::fsPath(path(kFile)));
    std::filesystem::create_directory(plat::fsPath(path(kFile)));

    const std::pair<const char*, std::function<plat::WriteFailure()>> writers[] = {
        {"the sheet's writer",
         [] {
             plat::WriteFailure failure;
             settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}}}, &failure);
             return failure;
         }},
        {"a first section written anew",
         [] { return settings::ReplaceFirstSection(kFile, CStringCipher(), "Schrift", {"Name"}, {"Arial"}); }},
    };
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        const plat::WriteFailure failure = write();
        EXPECT_EQ(failure.kind, plat::WriteFailure::Kind::ReadSource);
        EXPECT_EQ(failure.path, path(kFile));
        EXPECT_EQ(failure.error, EISDIR);
    }
    EXPECT_FALSE(plat::folderExists(plat::joinPath(user, "Sonstiges")));
}

// A section line may hold a carriage return inside its name (a file edited
// by hand, or damaged). It reads back as it stands, but names are written
// without line breaks, so the writer must not set keys by that name: they
// would land in a new section at the end, or in one named alike before it.
TEST_F(SettingsFile, ASectionNameHoldingALineBreakIsWrittenAnewInItsPlace)
{
    const std::vector<std::string> ranges = {"2", "3", "4", "5", "6", "7", "1"};
    const std::vector<std::string> points = {"3", "1", "0"};
    struct Case {
        const char* what;
        int written;
        std::vector<std::string> values;
        int broken;      // the section whose name gets a carriage return
        int namedAfter;  // that name made the one of this section first (0: its own)
    };
    const std::vector<Case> cases = {
        {"the place ranges' own name", settingsfile::kPlaceRanges, ranges, 1, 0},
        {"the points named like the second section", settingsfile::kPoints, points, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEnciphered(kFile, {kNewFont, kNewFont, kNewFont, kNewFont, {"2", "1", "0"},
                                settingsfile::NewFileValues(settingsfile::kListView)});
        std::string text = readFile(kFile);
        auto nameAt = [&text](int position) {
            size_t open = std::string::npos;
            for (int p = 0; p < position; ++p)
                open = text.find('[', open + 1);
            return std::pair{open + 1, text.find(']', open) - open - 1};
        };
        if (c.namedAfter != 0) {
            const auto [from, length] = nameAt(c.namedAfter);
            const std::string name = text.substr(from, length);
            const auto [at, old] = nameAt(c.broken);
            text.replace(at, old, name);
        }
        text.insert(nameAt(c.broken).first + 2, "\r");
        writeFile(kFile, text);

        ASSERT_EQ(settingsfile::Write({{c.written, c.values}}), settings::WriteOutcome::Written);
        const settingsfile::SectionRead read = settingsfile::ReadSection(c.written);
        EXPECT_EQ(read.sectionCount, 6);
        EXPECT_EQ(read.values, c.values);
        EXPECT_EQ(settingsfile::ReadSection(settingsfile::kListView).values,
                  settingsfile::NewFileValues(settingsfile::kListView))
            << "the sections after it stay in their places";
        std::filesystem::remove(plat::fsPath(path(kFile)));
    }
}

// A section line "[]" names no section. Written back as it stood, its lines
// would join the section before it (the place ranges then held 16 keys) and
// every section after it would move up. The file is written anew in its
// layout instead, every section in its place, and a line of a kept section
// that would come back as a section line is left out.
TEST_F(SettingsFile, ASectionWithoutANameNeverMovesTheWrittenOnes)
{
    const std::vector<std::string> ranges = {"2", "3", "4", "5", "6", "7", "1"};
    const std::vector<std::string> points = {"5", "1", "0"};
    const std::vector<std::string> listView = {"Courier", "100", "700", "1", "0", "0", "1", "2", "3", "1", "0"};
    struct Case {
        const char* what;
        std::string pointsLine; // put before the points' own lines
    };
    const Case cases[] = {
        {"its lines would join the place ranges", ""},
        {"and a line of the points reads as a section without its line break", "[x=y]\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEnciphered(kFile, {settingsfile::NewFileValues(settingsfile::kPlaceRanges), kNewFont, kNewFont,
                                kNewFont, points, listView});
        std::string text = readFile(kFile);
        size_t open = text.find('[', text.find('[') + 1);
        text.replace(open + 1, text.find(']', open) - open - 1, "");
        if (!c.pointsLine.empty()) {
            for (int s = 3; s <= 5; ++s)
                open = text.find("\n[", open + 1);
            text.insert(text.find('\n', open + 1) + 1, c.pointsLine + "\r\n");
        }
        writeFile(kFile, text);

        ASSERT_EQ(settingsfile::Write({{settingsfile::kPlaceRanges, ranges}}), settings::WriteOutcome::Written);
        const settingsfile::SectionRead read = settingsfile::ReadSection(settingsfile::kPlaceRanges);
        EXPECT_EQ(read.sectionCount, 6);
        EXPECT_EQ(read.values, ranges);
        EXPECT_EQ(settingsfile::ReadSection(settingsfile::kFontRange1).values, kNewFont);
        EXPECT_EQ(settingsfile::ReadSection(settingsfile::kPoints).values, points);
        EXPECT_EQ(settingsfile::ReadSection(settingsfile::kListView).values, listView);
        std::filesystem::remove(plat::fsPath(path(kFile)));
    }
}
