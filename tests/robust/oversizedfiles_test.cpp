// Files larger than the program ever writes (or ships) for their kind: each
// reader refuses them at once, without reading them, and touches nothing;
// the user is told which file and how large. The files are sparse, so being
// "large" costs the test nothing.
#include "robust_fixture.h"

#include "controls/bmpfile.h"
#include "core/dataxmlfile.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/heatfolder.h"
#include "eventfile/eventfiles.h"
#include "platform/filelimits.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "results/cardnote.h"
#include "results/statuswalk.h"

#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using namespace robusttest;

namespace {

class OversizedFiles : public RobustTest {
protected:
    void SetUp() override
    {
        RobustTest::SetUp();
        plat::takeRefusedFiles();
    }

    // A sparse file at `path` one byte larger than `kind` allows.
    static long long makeOversized(const std::string& path, plat::FileKind kind)
    {
        plat::createFolders(plat::folderOf(path));
        const long long size = plat::maxFileSize(kind) + 1;
        { std::ofstream(plat::fsPath(path)); }
        std::filesystem::resize_file(plat::fsPath(path), static_cast<std::uintmax_t>(size));
        return size;
    }

    // Four teams in round 1, the first marked disqualified.
    void disqualifyFirstTeam(CGleitorViewData& view) const
    {
        makeTeamEvent(view, 4);
        view.m_currentRound = 1;
        view.m_list.SetItemText(0, 9, "Disqualifiziert");
        view.m_list.SetSelectionMark(0);
    }

    static long long sizeOf(const std::string& path)
    {
        std::error_code ec;
        return static_cast<long long>(std::filesystem::file_size(plat::fsPath(path), ec));
    }
};

struct Kind {
    const char* name;
    plat::FileKind kind;
    // Below the program folder ("" for the settings store).
    std::string rel;
};

} // namespace

TEST_F(OversizedFiles, EveryReaderRefusesAFileLargerThanItsKindAtOnce)
{
    const std::string heat = kGroupFolder + "/Durchgang_Liga_1_1.dat";
    const Kind kinds[] = {
        {"heat file", plat::FileKind::HeatFile, heat},
        {"round position", plat::FileKind::RoundPosition, kGroupFolder + "/Durchgang_Runde.dat"},
        {"event file", plat::FileKind::EventFile, kEventFile},
        {"language file", plat::FileKind::LanguageFile, "Sprachen/gross.dll"},
        {"settings file", plat::FileKind::KeyFile, "Sonstiges/Eigenschafts_Werte.ini"},
        {"schedule", plat::FileKind::Schedule, "Spielplan/besondererSpielplan/8-7-4-0.xml"},
        {"club data", plat::FileKind::ClubData, "Sonstiges/RURuvovUzudava_Mitglieder.xml"},
        {"settings store", plat::FileKind::SettingsStore, ""},
        {"picture", plat::FileKind::Picture, "Sonstiges/kopf.bmp"},
    };
    // Each reader as the program calls it; true when it read something.
    auto read = [&](const Kind& k, const std::string& path) -> bool {
        CIniTextFile file(4);
        switch (k.kind) {
        case plat::FileKind::HeatFile:
        case plat::FileKind::KeyFile:
            return file.LoadPath(path, true, true, true, false) || file.LoadPathReadOnly(path, true);
        case plat::FileKind::RoundPosition: {
            int h = 7, r = 7;
            return heatfile::ReadRoundPosition(prog(kEventFile), kKind, kDate, heatfile::PositionPlace::Group, cipher,
                                               h, r)
                   == heatfile::PositionState::Read;
        }
        case plat::FileKind::EventFile: {
            CGleitorViewData view;
            view.m_languageName = "deutsch";
            return eventfile::OpenEventFile(view, path);
        }
        case plat::FileKind::LanguageFile:
            return lang::loadLanguageFile(file, "gross");
        case plat::FileKind::Schedule:
            return DataXmlFile("SPIELPLAN", "").Load(path, true);
        case plat::FileKind::ClubData:
            return DataXmlFile("RURUVOVUZUDAVA", "").Load(path, true);
        case plat::FileKind::SettingsStore:
            // Nothing read, and nothing written over it.
            return plat::SettingsStore::readString(plat::RegRoot::CurrentUser, plat::kProfileKey, "x").has_value()
                   || plat::SettingsStore::writeString(plat::RegRoot::CurrentUser, plat::kProfileKey, "x", "y");
        case plat::FileKind::Picture:
            return !LoadBmpFile(path).isNull();
        }
        return true;
    };

    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string path
            = k.rel.empty() ? plat::joinPath(plat::settingsFolder(), "HKEY_CURRENT_USER.ini") : prog(k.rel);
        const long long size = makeOversized(path, k.kind);
        const auto namesBefore = testsupport::namesInFolder(plat::folderOf(path));
        ui().messages.clear();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(read(k, path));
        EXPECT_LT(timer.elapsed(), 1000);
        // Untouched, and no file made beside it.
        EXPECT_EQ(sizeOf(path), size);
        EXPECT_EQ(testsupport::namesInFolder(plat::folderOf(path)), namesBefore);
        if (k.kind == plat::FileKind::EventFile) {
            // Open says so itself: which file, how large.
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_NE(ui().messages[0].text.find(path), std::string::npos);
            EXPECT_NE(ui().messages[0].text.find(std::to_string(size) + " Bytes"), std::string::npos);
            continue;
        }
        // Told later, once, however often it was refused.
        EXPECT_TRUE(ui().messages.empty());
        (void)read(k, path);
        const std::vector<plat::RefusedFile> refused = plat::takeRefusedFiles(path);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].size, size);
        EXPECT_EQ(refused[0].limit, size - 1);
        std::filesystem::remove(plat::fsPath(path));
    }
}

TEST_F(OversizedFiles, TheRefusalNamesTheFileAndItsSize)
{
    const std::string path = prog("Sonstiges/Spieler.ini");
    const long long size = makeOversized(path, plat::FileKind::KeyFile);
    CIniTextFile file(4);
    EXPECT_FALSE(file.LoadPath(path, true, true, true, false));
    EXPECT_TRUE(lang::reportRefusedFiles());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              "Diese Datei ist gr\xF6\xDF"
              "er als jede, die das Programm schreibt, und wird nicht gelesen. Es bleibt alles, wie es ist:\n"
                  + path + "\n" + std::to_string(size) + " Bytes (gelesen werden h\xF6" "chstens "
                  + std::to_string(size - 1) + " Bytes)");
    // Told once.
    EXPECT_FALSE(file.LoadPath(path, true, true, true, false));
    EXPECT_FALSE(lang::reportRefusedFiles());
}

TEST_F(OversizedFiles, AStatusChangeOverAnOversizedHeatFileChangesNoFileAndLeavesNoTemporaryFile)
{
    // Heat 1 is whole, heat 2 far too large: nothing of heat 2 is read, and
    // as it may hold games of the team, heat 1 is not zeroed either.
    writeProg(kGroupFolder + "/Durchgang_Liga_1_1.dat", heatFile({card(1, 2, 9, 3), card(3, 4, 5, 5)}));
    const std::string large = prog(kGroupFolder + "/Durchgang_Liga_2_1.dat");
    const long long size = makeOversized(large, plat::FileKind::HeatFile);
    writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("2", "1"));

    CGleitorViewData view;
    disqualifyFirstTeam(view);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(statuswalk::ApplyStatusToHeatFiles(view).outcome, statuswalk::Outcome::Undone);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_1_1.dat")[0][heatfile::kStarterNet], "9");
    EXPECT_EQ(view.m_list.GetItemText(0, 9), "");

    // A change being finished waits as one whose files could not all be
    // written: heat 1 keeps its games, and the change is left for later.
    view.m_list.SetItemText(0, 9, "Disqualifiziert");
    EXPECT_EQ(statuswalk::ApplyStatusToHeatFiles(view, {{}, true}).outcome, statuswalk::Outcome::Unfinished);
    EXPECT_EQ(decipher(kGroupFolder + "/Durchgang_Liga_1_1.dat")[0][heatfile::kStarterNet], "9");
    EXPECT_TRUE(view.m_waiting.statusChangeFilesLeft.has_value());
    EXPECT_EQ(sizeOf(large), size);
    for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(prog(kGroupFolder))))
        EXPECT_NE(entry.path().filename().string().rfind(".velmora-", 0), 0u) << entry.path();
    EXPECT_EQ(plat::takeRefusedFiles(large).size(), 1u);
}

TEST_F(OversizedFiles, OpenReadsNoOversizedHeatFileACardNoteNames)
{
    // Lane 2 of heat 1 was on its way into a heat file that is far too
    // large now: the file is refused, not read, and the card named.
    const std::string large = prog(kGroupFolder + "/Durchgang_Liga_1_1.dat");
    const long long size = makeOversized(large, plat::FileKind::HeatFile);
    writeProg(kGroupFolder + "/Bahnkarte_1_1_2_0123abcd.offen", "");

    cardnote::ReportCardsNotKept(prog(kEventFile), kKind, kDate, false, "deutsch");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.rfind("Das Programm wurde beendet", 0), 0u);
    EXPECT_NE(ui().messages[0].text.find("Bahn 2"), std::string::npos) << ui().messages[0].text;
    EXPECT_EQ(sizeOf(large), size);
    ui().messages.clear();
    EXPECT_TRUE(lang::reportRefusedFiles());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find(large + "\n" + std::to_string(size) + " Bytes"), std::string::npos)
        << ui().messages[0].text;
}

TEST_F(OversizedFiles, AStatusChangeBeingFinishedReadsNoOversizedCopyOfAHeatFile)
{
    // The copy below the next one is far too large: it is not read, so
    // it cannot be the one the change made, and a copy is made anew.
    const std::string heat = kGroupFolder + "/Durchgang_Liga_1_1.dat";
    writeProg(heat, heatFile({card(1, 2, 9, 3), card(3, 4, 5, 5)}));
    const std::string copy = prog(heat + ".001");
    const long long size = makeOversized(copy, plat::FileKind::HeatFile);
    writeProg(kGroupFolder + "/Durchgang_Runde.dat", positionFile("1", "1"));

    CGleitorViewData view;
    disqualifyFirstTeam(view);
    EXPECT_EQ(statuswalk::ApplyStatusToHeatFiles(view, {{}, true}).outcome, statuswalk::Outcome::Done);
    EXPECT_EQ(decipher(heat)[0][heatfile::kStarterNet], "0");
    EXPECT_EQ(sizeOf(copy), size);
    EXPECT_TRUE(existsProg(heat + ".002"));
    EXPECT_EQ(plat::takeRefusedFiles(copy).size(), 1u);
}
