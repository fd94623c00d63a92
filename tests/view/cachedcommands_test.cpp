// The commands of a team event give the same results whether the program
// keeps what it read and wrote of the files or reads every file afresh: a
// random run of commands made twice on the same event, once each way, ends
// with the same list and the same deciphered values in every file. And a
// heat file changed on disk between two commands is read afresh.
#include "view_fixture.h"

#include "core/inifile.h"
#include "core/cipherengine.h"
#include "core/stringcipher.h"
#include "entry/bahnkartenlogic.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "results/ranking.h"
#include "results/statuswalk.h"
#include "results/tournamentabort.h"
#include "support/enciphered.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

using viewtest::ViewTest;

namespace {

using L = CBahnkartenLogic;
using Values = std::vector<std::vector<std::string>>;

const std::string kHeatFolder = "Durchg\xE4nge_Liga_12.10.2024";

class CachedCommands : public ViewTest {
protected:
    void TearDown() override
    {
        CIniTextFile::SetKnownFilesEnabledForTesting(true);
        ViewTest::TearDown();
    }

    // A saved team event of `teams` teams below `sub`.
    void teamEvent(const std::string& sub, int teams)
    {
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        ligaEvent(teams, sub + "/ev");
        ASSERT_TRUE(eventfile::OnFileSave(*view));
    }

    // Types random cards lane by lane and ends with OK, or now and then
    // with Cancel.
    static void keyCards(L& logic, std::mt19937& rng)
    {
        for (int lane = 1; lane <= logic.LaneCount() && logic.m_end == L::End::None; ++lane) {
            if (logic.m_nStartNrAnspieler != 0) {
                for (int side = 0; side < 2; ++side)
                    for (int end = 1; end <= 6; ++end) {
                        logic.OnCellUpdate(L::EndCell(side, 0, end), std::to_string(rng() % 5));
                        if (rng() % 3 == 0)
                            logic.OnCellUpdate(L::EndCell(side, 1, end), std::to_string(rng() % 3));
                    }
            }
            if (lane < logic.LaneCount())
                logic.OnWeiter();
        }
        if (rng() % 5 == 0)
            logic.OnButtonCancel();
        else
            logic.OnButtonOk();
    }

    // Four teams below `sub`, heats 1 and 2 stored, every game 13 : 5.
    void fourTeamsTwoHeats(const std::string& sub)
    {
        teamEvent(sub, 4);
        for (int heat = 1; heat <= 2; ++heat) {
            L logic(*view);
            ASSERT_TRUE(logic.OnInitDialog());
            for (int lane = 1; lane <= 2; ++lane) {
                logic.OnCellUpdate(L::kStarterNet, "13");
                logic.OnCellUpdate(L::kOpponentNet, "5");
                if (lane == 1)
                    logic.OnWeiter();
            }
            logic.OnButtonOk();
            ASSERT_EQ(logic.m_end, L::End::Accepted);
        }
    }

    void select(int row)
    {
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            view->m_list.SetSelected(r, r == row);
        view->m_list.SetSelectionMark(row);
    }

    // Columns 4 to 8 of the team's row, joined by "|".
    std::string standingsOf(const std::string& startNumber) const
    {
        std::string out;
        for (int c = 4; c <= 8; ++c)
            out += (c > 4 ? "|" : "") + cell(rowOf(startNumber), c);
        return out;
    }

    struct Outcome {
        std::vector<std::vector<std::string>> cells;
        std::map<std::string, Values> files; // relative path: deciphered values
        std::vector<std::string> messages;
    };

    // The same cells, messages and deciphered values of every file.
    static void expectAlike(const Outcome& got, const Outcome& wanted, unsigned seed)
    {
        EXPECT_EQ(got.cells, wanted.cells) << seed;
        EXPECT_EQ(got.messages, wanted.messages) << seed;
        ASSERT_EQ(got.files.size(), wanted.files.size()) << seed;
        for (const auto& [file, values] : wanted.files) {
            const auto it = got.files.find(file);
            ASSERT_NE(it, got.files.end()) << seed << " " << file;
            EXPECT_EQ(it->second, values) << seed << " " << file;
        }
    }

    // `steps` random commands on a fresh event below `sub`; with
    // `zerosAhead`, the "0"s of each status change made before it comes.
    Outcome run(const std::string& sub, unsigned seed, bool known, int steps, bool zerosAhead = false)
    {
        CIniTextFile::SetKnownFilesEnabledForTesting(known);
        ui().reset();
        teamEvent(sub, 6);
        std::mt19937 rng(seed);
        for (int step = 0; step < steps; ++step) {
            switch (rng() % 6) {
            case 0:
            case 1: {
                // The next heat keyed in (or, all stored, the last one again).
                L logic(*view);
                if (logic.OnInitDialog())
                    keyCards(logic, rng);
                break;
            }
            case 2: {
                // A stored heat chosen and entered again.
                L logic(*view);
                if (!logic.OnInitDialog())
                    break;
                logic.OnSelchangeDurchgang(static_cast<int>(rng() % 6));
                if (logic.m_end == L::End::None)
                    keyCards(logic, rng);
                break;
            }
            case 3: {
                select(static_cast<int>(rng() % 6));
                statuswalk::ForgetZerosMadeAhead();
                while (zerosAhead && statuswalk::MakeZerosAhead(*view)) {
                }
                switch (rng() % 4) {
                case 0:
                    view->OnRowDisqualify();
                    break;
                case 1:
                    view->OnRowExcused();
                    break;
                case 2:
                    view->OnRowNotPresent();
                    break;
                default:
                    view->OnRowReadmit();
                    break;
                }
                break;
            }
            case 4:
                tournament::OnTournamentAbort(*view);
                break;
            default:
                ranking::RankList(*view);
                break;
            }
        }

        Outcome out;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            out.cells.push_back(view->m_list.GetRow(r).cells);
        const std::string base = path(sub);
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(base)))
            if (entry.is_regular_file()) {
                const std::string file = plat::fromFsPath(entry.path());
                out.files[file.substr(base.size())] = testsupport::decipherValues(file);
            }
        for (const auto& m : ui().messages) {
            std::string text = m.text;
            for (size_t at; (at = text.find(base)) != std::string::npos;)
                text.replace(at, base.size(), "<event>");
            out.messages.push_back(text);
        }
        return out;
    }
};

} // namespace

TEST_F(CachedCommands, ARandomRunOfCommandsEndsAlikeWithAndWithoutWhatIsKnownOfTheFiles)
{
    // Seeds whose runs store and re-enter heats, give every status, and abort.
    for (const unsigned seed : {4u, 8u, 15u}) {
        const Outcome afresh = run("afresh" + std::to_string(seed), seed, false, 30);
        const Outcome known = run("known" + std::to_string(seed), seed, true, 30);
        expectAlike(known, afresh, seed);
        // The run did what it was for: heats stored and their files backed up.
        EXPECT_GT(afresh.files.size(), 20u) << seed;
    }
}

TEST_F(CachedCommands, StatusChangesStoreTheSameWithAndWithoutZerosMadeAhead)
{
    for (const unsigned seed : {4u, 8u, 15u}) {
        // Every file read afresh, to see what the texts written decipher to.
        const Outcome now = run("now" + std::to_string(seed), seed, false, 30);
        const Outcome ahead = run("ahead" + std::to_string(seed), seed, false, 30, true);
        expectAlike(ahead, now, seed);
    }
    statuswalk::ForgetZerosMadeAhead();
}

TEST_F(CachedCommands, AHeatFileChangedOnDiskBetweenTwoCommandsIsReadAfresh)
{
    fourTeamsTwoHeats("x");
    const std::string heat1 = path("x/ev/" + kHeatFolder + "/Durchgang_Liga_1_1.dat");
    // Heat 1 shown again, only to be viewed: its first card.
    auto view1 = [&] {
        L logic(*view);
        EXPECT_TRUE(logic.OnInitDialog());
        ui().answers.push_back(plat::IDCANCEL);
        logic.OnSelchangeDurchgang(0);
        const std::vector<std::string> shown = {std::to_string(logic.m_nStartNrAnspieler), logic.Cell(L::kStarterNet),
                                                std::to_string(logic.m_nStartNrGegner), logic.Cell(L::kOpponentNet)};
        logic.OnButtonCancel();
        return shown;
    };
    const std::vector<std::string> first = view1();
    ASSERT_EQ(first[1], "13");
    ASSERT_EQ(first[3], "5");

    // Behind the program's back, heat 1 is written anew in place, as long as
    // it was, at once: its first game now ends 5 : 13.
    std::string changed = readFile("x/ev/" + kHeatFolder + "/Durchgang_Liga_1_1.dat");
    {
        CIniTextFile file(4);
        file.LoadBytesReadOnly(heat1, changed, true);
        const std::string_view section = file.SectionNameAt(1);
        const int keys = file.GetKeyCount(section);
        const CStringCipher cipher;
        for (const auto& [index, value] : {std::pair{22, "5"}, std::pair{45, "13"}}) {
            const std::string old = file.GetValueOfKeyAt(section, keys - 46 + index);
            const std::string made = cipher.Encrypt(value);
            ASSERT_EQ(made.size(), old.size());
            changed.replace(changed.find(old), old.size(), made);
        }
        std::ofstream out(plat::fsPath(heat1), std::ios::in | std::ios::out | std::ios::binary);
        out << changed;
    }

    // The next command shows the card as the file holds it now.
    EXPECT_EQ(view1(), (std::vector<std::string>{first[0], "5", first[2], "13"}));
    // And heat 2 entered again builds its teams' standings from heat 1 as it
    // stands: the first game's starting team lost it 5 : 13.
    {
        L logic(*view);
        ASSERT_TRUE(logic.OnInitDialog());
        ui().answers.push_back(plat::IDOK);
        logic.OnSelchangeDurchgang(1);
        EXPECT_EQ(standingsOf(first[0]), "0|2|5 : 13|0.385|-8");
        EXPECT_EQ(standingsOf(first[2]), "2|0|13 : 5|2.600|8");
        logic.OnButtonCancel();
    }
}

TEST_F(CachedCommands, TheHeatFilesOfAnOpenedEventAreReadAheadWhileTheProgramWaits)
{
    testsupport::CountingEngine engine;
    cipherengine::SetEngineForTesting(&engine);
    struct Result {
        std::vector<std::vector<std::string>> cells;
        int deciphered = 0;
    };
    // The event opened as after a restart; the first team disqualified at
    // once, or after the program waited for the user.
    auto disqualifyAfterOpen = [&](const std::string& sub, bool wait) {
        fourTeamsTwoHeats(sub);
        CIniTextFile::ForgetKnownFiles();
        EXPECT_TRUE(eventfile::OpenEventFile(*view, view->m_eventFilePath));
        if (wait) {
            for (int i = 0; i < 50; ++i)
                QCoreApplication::processEvents();
            EXPECT_FALSE(view->FinishReadAhead()) << "the waiting read every file";
        }
        engine.decrypted = 0;
        select(rowOf("1"));
        view->OnRowDisqualify();
        Result r;
        r.deciphered = engine.decrypted;
        for (int row = 0; row < view->m_list.GetItemCount(); ++row)
            r.cells.push_back(view->m_list.GetRow(row).cells);
        return r;
    };
    const Result atOnce = disqualifyAfterOpen("a", false);
    const Result waited = disqualifyAfterOpen("w", true);
    cipherengine::SetEngineForTesting(nullptr);
    EXPECT_GT(atOnce.deciphered, 0);
    EXPECT_EQ(waited.deciphered, 0);
    EXPECT_EQ(waited.cells, atOnce.cells);
}
