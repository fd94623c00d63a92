// A card stored by weiter or zurück is made durable while the next lane is
// typed: every cell, message and stored value is what a write at once
// gives, the heat file is the old one or the new one whole, and a write
// that fails on its way brings the card back.

#include "lanecard_fixture.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "support/enciphered.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace lanecardtest {
namespace {

namespace fs = std::filesystem;
using L = CBahnkartenLogic;

class CardWritesTest : public LaneCardTest {
protected:
    // What the user sees after a command, and what the files then hold once
    // every write on its way has ended.
    struct Step {
        int lane = 0;
        std::vector<std::string> cells;
        bool weiter = false, zurueck = false, ergebnisse = false, ok = false;
        std::string title;
        std::vector<std::string> description;
        std::map<std::string, std::vector<std::vector<std::string>>> files;
        std::vector<std::vector<std::string>> standings;
        std::vector<std::string> messages;
        bool operator==(const Step&) const = default;
    };

    Step capture(CBahnkartenLogic& logic)
    {
        Step step;
        step.lane = logic.m_nBahn;
        for (int c = 0; c < L::kCellCount; ++c)
            step.cells.push_back(logic.Cell(c));
        step.weiter = logic.m_buttons.weiter;
        step.zurueck = logic.m_buttons.zurueck;
        step.ergebnisse = logic.m_buttons.ergebnisse;
        step.ok = logic.m_buttons.ok;
        step.title = logic.m_banner.title;
        step.description.assign(std::begin(logic.m_banner.description), std::end(logic.m_banner.description));
        // Read as the next command would find them.
        EXPECT_TRUE(logic.FinishCardWrite());
        for (const auto& entry : fs::recursive_directory_iterator(plat::fsPath(path("ev"))))
            if (entry.is_regular_file())
                step.files[entry.path().filename().string()] =
                    testsupport::decipherValues(plat::fromFsPath(entry.path()));
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            step.standings.push_back(view.m_list.GetRow(r).cells);
        for (const auto& m : ui().messages)
            step.messages.push_back(m.caption + ": " + m.text);
        ui().messages.clear();
        return step;
    }

    using Command = std::function<void(CBahnkartenLogic&)>;
    // The commands in turn on the event as saved, the state after each.
    std::vector<Step> run(bool deferred, const std::vector<Command>& commands)
    {
        restoreEvent();
        view.m_currentRound = 1;
        ui().reset();
        auto logic = std::make_unique<CBahnkartenLogic>(view);
        logic->SetCardWritesDeferred(deferred);
        logic->OnInitDialog();
        std::vector<Step> steps;
        for (const Command& command : commands) {
            command(*logic);
            steps.push_back(capture(*logic));
        }
        return steps;
    }

    void SetUp() override
    {
        LaneCardTest::SetUp();
        makeTeamList(7);
        keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}, {"3", "9"}});
        keepEvent();
    }
};

TEST_F(CardWritesTest, EveryStepShowsAndStoresWhatAWriteAtOnceGives)
{
    auto nets = [](const char* a, const char* b) { return [=](L& l) { typeNets(l, a, b); }; };
    const Command weiter = [](L& l) { l.OnWeiter(); };
    const Command zurueck = [](L& l) { l.OnZurueck(); };
    const Command ok = [](L& l) { l.OnButtonOk(); };
    const Command cancel = [this](L& l) {
        ui().answers = {plat::IDYES};
        l.OnButtonCancel();
    };
    const std::vector<std::pair<const char*, std::vector<Command>>> scripts = {
        {"every lane and OK", {nets("6", "2"), weiter, nets("5", "5"), weiter, nets("1", "8"), ok}},
        {"back with a change, on over the stored card",
         {nets("6", "2"), weiter, nets("5", "5"), zurueck, nets("7", "2"), weiter, weiter, nets("0", "3"), ok}},
        {"back over an empty lane, on again",
         {nets("6", "2"), weiter, zurueck, weiter, nets("4", "4"), weiter, ok}},
        {"weiter, then Cancel", {nets("6", "2"), weiter, nets("5", "5"), weiter, cancel}},
        {"weiter with a net value missing", {nets("6", ""), weiter, nets("6", "1"), weiter, zurueck, zurueck}},
    };
    for (const auto& [name, commands] : scripts) {
        SCOPED_TRACE(name);
        const std::vector<Step> atOnce = run(false, commands);
        const std::vector<Step> deferred = run(true, commands);
        ASSERT_EQ(deferred.size(), atOnce.size());
        for (size_t i = 0; i < atOnce.size(); ++i)
            EXPECT_TRUE(deferred[i] == atOnce[i]) << name << ", after command " << i + 1;
    }
}

TEST_F(CardWritesTest, UntilItsWriteEndsTheNextLaneShowsAndTheOldFileStandsWhole)
{
    auto logic = std::make_unique<CBahnkartenLogic>(view);
    logic->SetCardWritesDeferred(true);
    logic->OnInitDialog();
    ASSERT_EQ(logic->m_nDurchgang, 2);
    typeNets(*logic, "6", "2");
    logic->OnWeiter();
    typeNets(*logic, "5", "5");
    ASSERT_TRUE(logic->FinishCardWrite());
    ui().reset();

    CardFileWrite::HoldWritesForTesting(true);
    logic->OnWeiter();
    EXPECT_EQ(logic->m_nBahn, 3);
    EXPECT_TRUE(logic->CardWritePending());
    EXPECT_EQ(decipher(heatFile(2)).size(), 1u); // the file before, whole
    CardFileWrite::HoldWritesForTesting(false);

    // The next command finds the card in place.
    typeNets(*logic, "1", "8");
    logic->OnButtonOk();
    EXPECT_EQ(logic->m_end, L::End::Accepted);
    const auto cards = decipher(heatFile(2));
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[1][heatfile::kStarterNet], "5");
    for (const auto& m : ui().messages)
        ADD_FAILURE() << m.text;
}

TEST_F(CardWritesTest, ACardWhoseWriteFailsOnItsWayComesBackToItsLane)
{
    // The same message as a write at once that fails.
    std::string atOnce;
    {
        auto logic = std::make_unique<CBahnkartenLogic>(view);
        logic->OnInitDialog();
        typeNets(*logic, "6", "2");
        ui().reset();
        plat::setWriteFaultForTesting(plat::WriteStep::Flush);
        logic->OnWeiter();
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        ASSERT_EQ(ui().messages.size(), 1u);
        atOnce = ui().messages[0].text;
        EXPECT_EQ(logic->m_nBahn, 1);
    }
    // (The key file that failed writes it as it goes.)
    fs::remove(plat::fsPath(path(heatFile(2))));

    auto logic = std::make_unique<CBahnkartenLogic>(view);
    logic->SetCardWritesDeferred(true);
    logic->OnInitDialog();
    typeNets(*logic, "6", "2");
    ui().reset();
    CardFileWrite::HoldWritesForTesting(true);
    plat::setWriteFaultForTesting(plat::WriteStep::Flush);
    logic->OnWeiter();
    EXPECT_EQ(logic->m_nBahn, 2);
    typeNets(*logic, "3", "");
    CardFileWrite::HoldWritesForTesting(false);
    EXPECT_FALSE(logic->FinishCardWrite());
    plat::setWriteFaultForTesting(plat::WriteStep::None);

    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, atOnce);
    EXPECT_EQ(logic->m_nBahn, 1);
    EXPECT_EQ(logic->Cell(L::kStarterNet), "6");
    EXPECT_EQ(logic->Cell(L::kOpponentNet), "2");
    EXPECT_FALSE(logic->m_buttons.zurueck);
    EXPECT_TRUE(decipher(heatFile(2)).empty());

    // Stored again, it is there.
    logic->OnWeiter();
    EXPECT_EQ(logic->m_nBahn, 2);
    EXPECT_TRUE(logic->FinishCardWrite());
    ASSERT_EQ(decipher(heatFile(2)).size(), 1u);
    EXPECT_EQ(decipher(heatFile(2))[0][heatfile::kStarterNet], "6");
}

} // namespace
} // namespace lanecardtest
