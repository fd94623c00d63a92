// What the target entry dialogs do, without their windows: appending
// participants, walking and rewriting rows, the lane checks and sums, the
// start-number warning, Delete, the name history, and the rows kept apart
// when the list changes under an open dialog.
#include "core/inifile.h"
#include "core/language.h"
#include "entry/targetentrylogic.h"
#include "event/viewdata.h"
#include "platform/filewriter.h"
#include "platform/text.h"

#include "results/ranking.h"
#include "support/fixtures.h"

#include <cerrno>
#include <functional>
#include <memory>

namespace {

using Row = std::vector<std::string>;
using Result = CTargetEntryLogic::Result;

class TargetEntry : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
        writeFile("Sonstiges/.keep", "");
        view.m_languageName = "deutsch";
        view.m_eventFilePath = path("ziel.dat");
    }

    // A target event of `heats` heats with participants 1..n: start number
    // and name, lanes 1, 2, 3, 4 in every heat.
    void makeEvent(int heats, int participants)
    {
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        view.m_modeTarget1 = view.m_modeTarget2 = false;
        heatCount = heats;
        view.m_modeTarget = true;
        (heats == 1 ? view.m_modeTarget1 : view.m_modeTarget2) = true;
        for (int c = 0; c < (heats == 1 ? 10 : 17); ++c)
            view.m_list.InsertColumn(c, "Spalte" + std::to_string(c));
        for (int i = 1; i <= participants; ++i) {
            const int r = view.m_list.InsertItem(i - 1, std::to_string(i));
            view.m_list.SetItemText(r, 1, std::to_string(i));
            view.m_list.SetItemText(r, 2, "Name " + std::to_string(i));
            for (int h = 0; h < heats; ++h) {
                for (int l = 0; l < 4; ++l)
                    view.m_list.SetItemText(r, 4 + 6 * h + l, std::to_string(l + 1));
                view.m_list.SetItemText(r, 8 + 6 * h, "10");
            }
            if (heats == 2)
                view.m_list.SetItemText(r, 15, "20");
        }
        view.m_rowCount = participants;
    }
    // The dialog opened from the menu (new entries) or by activating `row`.
    std::unique_ptr<CTargetEntryLogic> open(int activatedRow = -1)
    {
        if (activatedRow >= 0) {
            view.m_saveOnDialogClose = true;
            view.m_activatedRow = activatedRow;
        }
        auto logic = std::make_unique<CTargetEntryLogic>(view, heatCount);
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, "deutsch");
        logic->Fill(texts);
        return logic;
    }
    static void type(CTargetEntryLogic& logic, int heat, const std::array<const char*, 4>& lanes)
    {
        for (int l = 0; l < 4; ++l) {
            logic.m_laneScore[heat][l] = lanes[l];
            logic.OnChangeLane(heat, l);
        }
    }
    // Lanes of heat 1 of `row`, with its sums; heat 2, where there is one,
    // keeps its 10.
    void score(int row, const std::array<const char*, 4>& lanes)
    {
        int sum = 0;
        for (int l = 0; l < 4; ++l) {
            view.m_list.SetItemText(row, 4 + l, lanes[l]);
            sum += std::stoi(lanes[l]);
        }
        view.m_list.SetItemText(row, 8, std::to_string(sum));
        if (heatCount == 2)
            view.m_list.SetItemText(row, 15, std::to_string(sum + 10));
    }
    Row row(int index) const { return view.m_list.GetRow(index).cells; }
    std::vector<std::string> places() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out.push_back(view.m_list.GetItemText(r, 0));
        return out;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            out.push_back(view.m_list.GetItemText(r, 2));
        return out;
    }

    CGleitorViewData view;
    int heatCount = 1;
};

// ---------------------------------------------------------------- new entries

TEST_F(TargetEntry, NewEntriesAreAppendedWithTheNextStartNumber)
{
    makeEvent(1, 5);
    view.m_rowCount = 0; // set from the list when the dialog opens
    auto logic = open();
    EXPECT_FALSE(logic->IsEditMode());
    EXPECT_EQ(view.m_rowCount, 5);
    EXPECT_EQ(logic->m_startNumber, "6");

    logic->m_participantName = "Anna Huber";
    type(*logic, 0, {"10", "", "7", "9"});
    EXPECT_EQ(logic->m_heatSum[0], 26);
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    // Appended, then ranked: the best result comes first, the five equal
    // ones share the next place.
    EXPECT_EQ(row(0), (Row{"1", "6", "Anna Huber", "", "10", "", "7", "9", "26", ""}));
    EXPECT_EQ(places(), (std::vector<std::string>{"1", "2", "", "", "", ""}));
    EXPECT_EQ(view.m_rowCount, 6);
    // The next participant starts empty.
    EXPECT_EQ(logic->m_startNumber, "7");
    EXPECT_EQ(logic->m_participantName, "");
    EXPECT_EQ(logic->m_laneScore[0], (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(logic->m_heatSum[0], 0);

    logic->m_participantName = "Berta";
    EXPECT_EQ(logic->OnOK(), Result::Close);
    EXPECT_EQ(row(6), (Row{"7", "7", "Berta", "", "0", "0", "0", "0", "0", ""}));
    EXPECT_EQ(view.m_rowCount, 7);
    EXPECT_TRUE(ui().messages.empty());

    // After a delete the count may name a number a row holds: the next free
    // one is offered.
    makeEvent(1, 3);
    view.m_list.SetItemText(1, 1, "04");
    EXPECT_EQ(open()->m_startNumber, "5");
}

TEST_F(TargetEntry, TwoHeatsSumEachHeatAndTheTotal)
{
    makeEvent(2, 1);
    auto logic = open();
    logic->m_participantName = "Carl";
    type(*logic, 0, {"10", "9", "8", "7"});
    type(*logic, 1, {"6", "5", "4", "3"});
    EXPECT_EQ(logic->m_heatSum, (std::array<int, 2>{34, 18}));
    EXPECT_EQ(logic->m_totalSum, 52);

    // A refused heat-2 score lowers its heat and the total at once.
    logic->m_laneScore[1][0] = "61";
    logic->OnChangeLane(1, 0);
    EXPECT_EQ(logic->m_laneScore[1][0], "");
    EXPECT_EQ(logic->m_heatSum, (std::array<int, 2>{34, 12}));
    EXPECT_EQ(logic->m_totalSum, 46);
    logic->m_laneScore[1][0] = "6";
    logic->OnChangeLane(1, 0);

    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(row(0), (Row{"1", "2", "Carl", "", "10", "9", "8", "7", "34", "", "6", "5", "4", "3", "18", "52", ""}));
    EXPECT_EQ(logic->m_heatSum, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(logic->m_totalSum, 0);
    EXPECT_EQ(logic->m_laneScore[1], (std::array<std::string, 4>{"0", "0", "0", "0"}));
}

// ---------------------------------------------------------------- checks

TEST_F(TargetEntry, LaneScoresAboveTheHighestOrBelowZeroAreRefused)
{
    makeEvent(1, 0);
    auto logic = open();
    EXPECT_EQ(logic->m_maxLaneScore, 60);
    type(*logic, 0, {"60", "5", "0", "0"});
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(logic->m_heatSum[0], 65);

    logic->m_laneScore[0][1] = "61";
    logic->OnChangeLane(0, 1);
    EXPECT_EQ(logic->m_laneScore[0][1], "");
    EXPECT_EQ(logic->m_heatSum[0], 60);
    logic->m_laneScore[0][2] = "-3";
    logic->OnChangeLane(0, 2);
    EXPECT_EQ(logic->m_laneScore[0][2], "");

    const auto& m = ui().messages;
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "Dieses Ergebnis ist h\xF6her, als es auf einer Bahn m\xF6glich ist!");
    EXPECT_EQ(m[1].text, "Ein Bahnergebnis kann nicht kleiner als 0 sein!");
    for (const auto& box : m) {
        EXPECT_EQ(box.caption, "Information");
        EXPECT_EQ(box.flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
}

TEST_F(TargetEntry, TheHighestLaneScoreComesFromTheLanguageFileAndIsAtLeastOne)
{
    makeEvent(1, 0);
    const std::vector<std::pair<const char*, int>> cases = {
        {nullptr, 60}, {"0", 60}, {"-5", 60}, {"abc", 60}, {"45", 45}, {"1", 1}};
    for (const auto& [value, expected] : cases) {
        CIniTextFile texts(4);
        texts.SetValue("Zielschiessen 1", "DlgText", "x");
        if (value)
            texts.SetValue("Zielschiessen 1", "Hoechster_Wert", value);
        CTargetEntryLogic logic(view, 1);
        logic.Fill(texts);
        EXPECT_EQ(logic.m_maxLaneScore, expected) << (value ? value : "(none)");
    }
}

TEST_F(TargetEntry, ATakenStartNumberWarnsAndIsNeverWritten)
{
    makeEvent(1, 3);
    auto logic = open();
    for (int answer : {plat::IDOK, plat::IDCANCEL}) {
        ui().reset();
        ui().answers.push_back(answer);
        logic->m_startNumber = "2";
        logic->OnChangeStartNumber();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, "Diese Startnummer ist schon vergeben!");
        EXPECT_EQ(ui().messages[0].caption, "Warnung");
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
        EXPECT_EQ(logic->m_startNumber, "2");
    }
    // Two participants under one number would be one on every card and
    // list that names them by it: the store warns again and waits.
    ui().reset();
    logic->m_participantName = "Doppelt";
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(view.m_list.GetItemCount(), 3);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Diese Startnummer ist schon vergeben!");
    EXPECT_TRUE(logic->m_focusStartNumber);
    EXPECT_EQ(logic->m_participantName, "Doppelt");

    // Stepping never goes below 0, and a step onto a taken number warns too.
    const std::vector<std::tuple<const char*, int, const char*>> steps = {
        {"0", 1, "0"}, {"0", -1, "1"}, {"", -1, "1"}, {"7", 1, "6"}, {"4", 1, "3"}};
    for (const auto& [from, delta, to] : steps) {
        ui().reset();
        logic->m_startNumber = from;
        logic->OnDeltaPosStartNumber(delta);
        EXPECT_EQ(logic->m_startNumber, to) << from << " " << delta;
        EXPECT_EQ(ui().messages.size(), std::string(to) == "1" || std::string(to) == "3" ? 1u : 0u) << to;
    }
}

TEST_F(TargetEntry, AnEmptyNameWritesNothing)
{
    makeEvent(1, 2);
    auto logic = open();
    type(*logic, 0, {"5", "5", "5", "5"});
    for (auto handler : {&CTargetEntryLogic::OnOK, &CTargetEntryLogic::OnNext}) {
        ui().reset();
        EXPECT_EQ(((*logic).*handler)(), Result::Stay);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, "Bitte geben Sie einen Namen ein!");
        EXPECT_EQ(ui().messages[0].caption, "Warnung");
        EXPECT_EQ(view.m_list.GetItemCount(), 2);
        EXPECT_EQ(logic->m_heatSum[0], 20);
    }
    // Editing a row whose name was emptied.
    auto editing = open(1);
    editing->m_participantName.clear();
    EXPECT_EQ(editing->OnBack(), Result::Stay);
    EXPECT_EQ(row(1)[2], "Name 2");
}

// ---------------------------------------------------------------- editing rows

TEST_F(TargetEntry, EditingWalksTheRowsAndEndsAtEitherEnd)
{
    makeEvent(1, 3);
    view.m_list.SetItemText(1, 0, "7"); // a place that does not fit
    view.m_list.SetItemText(1, 8, "99"); // not the lanes' sum: shown as it stands
    auto logic = open(1);
    EXPECT_TRUE(logic->IsEditMode());
    EXPECT_EQ(logic->ShownRow(), 1);
    EXPECT_EQ(logic->m_rankText, "7");
    EXPECT_EQ(logic->m_heatSum[0], 99);

    logic->m_participantName = "Zweite";
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    // Only the name was typed: the lanes and the sum stay as the row holds
    // them, and nobody is ranked anew.
    EXPECT_EQ(row(1), (Row{"7", "2", "Zweite", "", "1", "2", "3", "4", "99", ""}));
    EXPECT_EQ(logic->ShownRow(), 2);
    EXPECT_EQ(view.m_activatedRow, 2);
    EXPECT_EQ(logic->m_participantName, "Name 3");
    // After the last row Next closes; before the first Back does.
    EXPECT_EQ(logic->OnNext(), Result::Close);
    EXPECT_EQ(view.m_activatedRow, 3);

    auto back = open(0);
    EXPECT_EQ(back->OnBack(), Result::Close);
    EXPECT_EQ(view.m_activatedRow, -1);
    // Back in new-entry mode does nothing.
    view.m_saveOnDialogClose = false;
    auto fresh = open();
    fresh->m_participantName = "Neu";
    EXPECT_EQ(fresh->OnBack(), Result::Stay);
    EXPECT_EQ(view.m_list.GetItemCount(), 3);
}

TEST_F(TargetEntry, ARowWithAStatusShowsItsSumAndKeepsItsStatus)
{
    makeEvent(1, 2);
    for (int c = 4; c < 8; ++c)
        view.m_list.SetItemText(0, c, "");
    view.m_list.SetItemText(0, 8, "-2");
    view.m_list.SetItemText(0, 9, "Disqualifiziert");
    const Row marked = row(0);
    auto logic = open(0);
    EXPECT_EQ(logic->m_heatSum[0], -2);
    // Nothing typed: the sort key in the sum stays.
    EXPECT_EQ(logic->OnOK(), Result::Close);
    EXPECT_EQ(row(0), marked);

    // A lane typed: the sum is the lanes', the status text stays.
    auto typing = open(0);
    typing->m_laneScore[0][0] = "5";
    typing->OnChangeLane(0, 0);
    EXPECT_EQ(typing->m_heatSum[0], 5);
    EXPECT_EQ(typing->OnOK(), Result::Close);
    EXPECT_EQ(row(1), (Row{"2", "1", "Name 1", "", "5", "", "", "", "5", "Disqualifiziert"}));
}

TEST_F(TargetEntry, ATwoHeatRowWithAStatusIsWrittenBackWithItsSums)
{
    makeEvent(2, 1);
    for (int c : {4, 5, 6, 7, 8, 10, 11, 12, 13, 14})
        view.m_list.SetItemText(0, c, "");
    view.m_list.SetItemText(0, 15, "-3");
    view.m_list.SetItemText(0, 16, "Nicht angetreten");
    const Row marked = row(0);
    auto logic = open(0);
    EXPECT_EQ(logic->m_heatSum, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(logic->m_totalSum, -3);
    EXPECT_EQ(logic->OnOK(), Result::Close);
    EXPECT_EQ(row(0), marked);

    // A lane of the second heat typed: that heat's sum and the total are
    // the lanes'; the first heat, not typed, stays as it is.
    auto typing = open(0);
    typing->m_laneScore[1][0] = "4";
    typing->OnChangeLane(1, 0);
    EXPECT_EQ(typing->m_totalSum, 4);
    EXPECT_EQ(typing->OnOK(), Result::Close);
    EXPECT_EQ(row(0), (Row{"1", "1", "Name 1", "", "", "", "", "", "", "", "4", "", "", "", "4", "4",
                           "Nicht angetreten"}));
}

// Deleting removed the row at the list's selection mark, and the values shown
// were then written into the participant after it.
TEST_F(TargetEntry, DeleteRemovesTheRowShownAndShowsTheOneInItsPlace)
{
    makeEvent(1, 4);
    view.m_list.SetSelectionMark(0);
    auto logic = open(1);

    ui().answers.push_back(plat::IDCANCEL);
    EXPECT_EQ(logic->OnDelete(), Result::Stay);
    EXPECT_EQ(view.m_list.GetItemCount(), 4);
    EXPECT_EQ(ui().messages.back().text,
              "Soll dieser Teilnehmer wirklich gel\xF6scht werden?\nSeine Zeile wird aus der Liste entfernt.");
    EXPECT_EQ(ui().messages.back().caption, "Information");

    EXPECT_EQ(logic->OnDelete(), Result::Stay);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 1", "Name 3", "Name 4"}));
    EXPECT_EQ(view.m_rowCount, 3);
    EXPECT_EQ(logic->ShownRow(), 1);
    EXPECT_EQ(logic->m_participantName, "Name 3");
    logic->m_participantName = "Dritte";
    EXPECT_EQ(logic->OnOK(), Result::Close);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 1", "Dritte", "Name 4"}));

    // The last row: the one before is shown; the only row: the dialog closes.
    auto last = open(2);
    EXPECT_EQ(last->OnDelete(), Result::Stay);
    EXPECT_EQ(last->m_participantName, "Dritte");
    EXPECT_EQ(last->OnDelete(), Result::Stay);
    EXPECT_EQ(last->m_participantName, "Name 1");
    EXPECT_EQ(last->OnDelete(), Result::Close);
    EXPECT_EQ(view.m_list.GetItemCount(), 0);
}

// ---------------------------------------------------------------- places follow the scores

// A score changed through the dialog left the places as they were: the
// certificates then printed "2. Platz" for 100 points and ". Platz" for 101.
TEST_F(TargetEntry, AChangedScoreRanksTheListAsSortDoes)
{
    enum class Change { RaisedAboveTheLeader, LoweredIntoATie, LeaderDeleted, Appended };
    struct Case {
        int heats;
        Change change;
        std::vector<std::string> names, places;
    };
    const std::vector<Case> cases = {
        {1, Change::RaisedAboveTheLeader, {"Name 3", "Name 1", "Name 2"}, {"1", "2", "3"}},
        {2, Change::RaisedAboveTheLeader, {"Name 3", "Name 1", "Name 2"}, {"1", "2", "3"}},
        {1, Change::LoweredIntoATie, {"Name 1", "Name 2", "Name 3"}, {"1", "", ""}},
        {2, Change::LoweredIntoATie, {"Name 1", "Name 2", "Name 3"}, {"1", "", ""}},
        {1, Change::LeaderDeleted, {"Name 2", "Name 3"}, {"1", ""}},
        {2, Change::Appended, {"Name 1", "Neu", "Name 2", "Name 3"}, {"1", "2", "3", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heats) + " heat(s), change " + std::to_string(static_cast<int>(c.change)));
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        view.m_modeTarget1 = view.m_modeTarget2 = view.m_saveOnDialogClose = false;
        makeEvent(c.heats, 3);
        // Ranked by Sort: 30 first, the two equal 25s share the second place
        // (the second heat adds 10 to each).
        score(0, {"8", "7", "8", "7"});
        score(1, {"6", "6", "6", "7"});
        score(2, {"6", "6", "6", "7"});
        ranking::RankList(view);
        ASSERT_EQ(places(), (std::vector<std::string>{"1", "2", ""}));

        std::unique_ptr<CTargetEntryLogic> logic;
        switch (c.change) {
        case Change::RaisedAboveTheLeader:
            logic = open(2);
            type(*logic, 0, {"12", "6", "6", "7"});
            EXPECT_EQ(logic->OnOK(), Result::Close);
            break;
        case Change::LoweredIntoATie:
            logic = open(0);
            type(*logic, 0, {"6", "6", "6", "7"});
            // The walk goes on with the participant who stood next.
            EXPECT_EQ(logic->OnNext(), Result::Stay);
            EXPECT_EQ(logic->m_participantName, "Name 2");
            EXPECT_EQ(logic->ShownRow(), 1);
            break;
        case Change::LeaderDeleted:
            logic = open(0);
            EXPECT_EQ(logic->OnDelete(), Result::Stay);
            EXPECT_EQ(logic->m_participantName, "Name 2");
            break;
        case Change::Appended:
            logic = open();
            logic->m_participantName = "Neu";
            type(*logic, 0, {"9", "9", "9", "9"}); // 36 in all
            EXPECT_EQ(logic->OnOK(), Result::Close);
            break;
        }
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(places(), c.places);
        // Every cell as Sort leaves it.
        std::vector<Row> before;
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            before.push_back(row(r));
        ranking::RankList(view);
        for (int r = 0; r < view.m_list.GetItemCount(); ++r)
            EXPECT_EQ(row(r), before[static_cast<size_t>(r)]) << r;
        EXPECT_EQ(view.m_list.GetColumnCount(), c.heats == 1 ? 10 : 17);
    }
}

// Ranking after each row must not make the walk skip a participant or go
// back to one: Weiter and Zurück go on with the one who stood next.
TEST_F(TargetEntry, TheWalkGoesOnWithTheParticipantWhoStoodNext)
{
    makeEvent(1, 4);
    score(0, {"10", "10", "10", "10"});
    score(1, {"8", "8", "7", "7"});
    score(2, {"5", "5", "5", "5"});
    score(3, {"1", "1", "1", "1"});
    ranking::RankList(view);

    // Name 2 falls to the last place; Name 3 stood after it.
    auto logic = open(1);
    type(*logic, 0, {"0", "0", "0", "0"});
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 1", "Name 3", "Name 4", "Name 2"}));
    EXPECT_EQ(places(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(logic->m_participantName, "Name 3");

    // Name 3 rises to the top; Name 1 stood before it.
    type(*logic, 0, {"15", "10", "10", "10"});
    EXPECT_EQ(logic->OnBack(), Result::Stay);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 3", "Name 1", "Name 4", "Name 2"}));
    EXPECT_EQ(logic->m_participantName, "Name 1");
    EXPECT_EQ(logic->ShownRow(), 1);

    // Walking on without a change moves nobody.
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(logic->m_participantName, "Name 4");
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 3", "Name 1", "Name 4", "Name 2"}));

    // Sort in the main window while the dialog shows Name 4 (place 3):
    // the place loaded with the row is not written back.
    score(1, {"0", "0", "0", "1"});
    ranking::RankList(view);
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 3", "Name 4", "Name 1", "Name 2"}));
    EXPECT_EQ(places(), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// ---------------------------------------------------------------- the list changing under the dialog

// A row activation made an open new-entry dialog rewrite the activated row.
TEST_F(TargetEntry, AnActivationLeavesANewEntryDialogAppending)
{
    makeEvent(1, 3);
    auto logic = open();
    view.m_saveOnDialogClose = true; // as the activation of row 1 sets them
    view.m_activatedRow = 1;
    logic->m_participantName = "Neu";
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 1", "Name 2", "Name 3", "Neu"}));
    EXPECT_FALSE(logic->IsEditMode());
    EXPECT_EQ(logic->m_startNumber, "5");
}

// Rows deleted through the view made the next write land in another
// participant's row.
TEST_F(TargetEntry, TheRowShownIsFollowedThroughDeletesAndSorts)
{
    makeEvent(1, 5);
    auto logic = open(3);
    view.m_list.DeleteItem(0);
    // Sorted by name, backwards: "Name 4" stands at index 1 now.
    view.m_list.SortRows([](const plat::ReportRow& a, const plat::ReportRow& b) {
        return b.cells[2].compare(a.cells[2]);
    });
    ASSERT_EQ(logic->ShownRow(), 1);
    logic->m_participantName = "Vierte";
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 5", "Vierte", "Name 3", "Name 2"}));
    EXPECT_EQ(logic->m_participantName, "Name 3");

    // The row shown deleted by the view: its values go nowhere; Next goes on
    // with the row that took its place, Back with the one before it.
    view.m_list.DeleteItem(2);
    logic->m_participantName = "Verloren";
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 5", "Vierte", "Name 2"}));
    EXPECT_EQ(logic->m_participantName, "Name 2");
    view.m_list.DeleteItem(2);
    EXPECT_EQ(logic->OnBack(), Result::Stay);
    EXPECT_EQ(logic->m_participantName, "Vierte");
    view.m_list.DeleteItem(1);
    EXPECT_EQ(logic->OnOK(), Result::Close);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 5"}));

    // A new entry after the view deleted rows is appended at the end.
    view.m_saveOnDialogClose = false;
    auto appending = open();
    view.m_list.DeleteItem(0);
    appending->m_participantName = "Neu";
    type(*appending, 0, {"5", "0", "0", "0"});
    EXPECT_EQ(appending->OnOK(), Result::Close);
    EXPECT_EQ(row(0)[0], "1");
    EXPECT_EQ(names(), (std::vector<std::string>{"Neu"}));
}

// Deleted behind the window (from the row menu): no button writes what was
// typed for the participant into another row, and each says so once, with
// no question before it. Weiter and Zurück go on from where it stood.
TEST_F(TargetEntry, AParticipantDeletedBehindTheWindowTakesNothingAndSaysSo)
{
    using Handler = Result (CTargetEntryLogic::*)();
    const struct {
        Handler press;
        Result result;
        const char* shownAfter; // the name the window shows next
    } presses[] = {
        {&CTargetEntryLogic::OnOK, Result::Close, nullptr},
        {&CTargetEntryLogic::OnNext, Result::Stay, "Name 4"},
        {&CTargetEntryLogic::OnBack, Result::Stay, "Name 2"},
        {&CTargetEntryLogic::OnDelete, Result::Stay, nullptr},
    };
    for (const int heats : {1, 2}) {
        for (const auto& p : presses) {
            SCOPED_TRACE(std::to_string(heats) + " heats, button " + std::to_string(&p - presses));
            makeEvent(heats, 4);
            auto logic = open(2);
            view.m_list.DeleteItem(2);
            const std::vector<Row> before = [this] {
                std::vector<Row> rows;
                for (int r = 0; r < view.m_list.GetItemCount(); ++r)
                    rows.push_back(row(r));
                return rows;
            }();
            ui().reset();
            logic->m_participantName = "Getippt";
            type(*logic, 0, {"9", "9", "9", "9"});
            logic->m_startNumber = "7";
            EXPECT_EQ(((*logic).*p.press)(), p.result);
            for (int r = 0; r < view.m_list.GetItemCount(); ++r)
                EXPECT_EQ(row(r), before[static_cast<size_t>(r)]);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text,
                      "Dieser Teilnehmer steht nicht mehr in der Liste: Er wurde inzwischen gel\xF6scht. Was Sie "
                      "f\xFCr ihn eingegeben haben, wurde nicht \xFC"
                      "bernommen.");
            EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION);
            if (p.shownAfter) {
                EXPECT_EQ(logic->m_participantName, p.shownAfter);
            }
        }
    }
}

// The row changed behind the window after it last followed it (the window
// follows once the change is over), then a lane of the other heat typed:
// Weiter writes the heat typed and a total over what the row holds now.
TEST_F(TargetEntry, WeiterTakesTheRowAsItHoldsNowWhereNothingWasTyped)
{
    makeEvent(2, 3);
    auto logic = open(1);
    for (int l = 0; l < 4; ++l)
        view.m_list.SetItemText(1, 10 + l, "5");
    view.m_list.SetItemText(1, 14, "20");
    view.m_list.SetItemText(1, 15, "30");
    type(*logic, 0, {"2", "2", "2", "2"});
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    Row expected = {"", "2", "Name 2", "", "2", "2", "2", "2", "8", "", "5", "5", "5", "5", "20", "28"};
    Row stored;
    for (int i = 0; i < view.m_list.GetItemCount(); ++i)
        if (row(i)[2] == "Name 2")
            stored = row(i);
    ASSERT_FALSE(stored.empty());
    stored[0].clear();
    stored.resize(expected.size());
    EXPECT_EQ(stored, expected);
}

TEST_F(TargetEntry, AnotherKindOfEventInTheViewTakesNothing)
{
    makeEvent(1, 2);
    auto logic = open(0);
    view.m_modeTarget1 = false;
    view.m_modeTeam = true;
    logic->m_participantName = "Fremd";
    EXPECT_EQ(logic->OnNext(), Result::Close);
    EXPECT_EQ(names(), (std::vector<std::string>{"Name 1", "Name 2"}));
}

// ---------------------------------------------------------------- name history

TEST_F(TargetEntry, NamesGoIntoTheHistoryAtOnceAndTheListIsReadAfresh)
{
    writeFile("Sonstiges/Spieler.ini", "[Passnummer]\r\n1=P-1\r\n[Spielername]\r\n1=Anna\r\n");
    makeEvent(1, 2);
    auto logic = open();
    EXPECT_EQ(logic->m_nameItems, (std::vector<std::string>{"Anna"}));
    logic->m_participantName = "Huber";
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(readFile("Sonstiges/Spieler.ini"), "[Passnummer]\r\n1=P-1\r\n[Spielername]\r\n1=Anna\r\n2=Huber\r\n");
    EXPECT_EQ(logic->m_nameItems, (std::vector<std::string>{"Anna", "Huber"}));
    logic->m_participantName = "Anna";
    EXPECT_EQ(logic->OnNext(), Result::Stay);
    EXPECT_EQ(logic->m_nameItems, (std::vector<std::string>{"Anna", "Huber"}));

    // Rows loaded while walking add their names too.
    auto editing = open(0);
    EXPECT_EQ(editing->OnNext(), Result::Stay);
    EXPECT_EQ(readFile("Sonstiges/Spieler.ini"),
              "[Passnummer]\r\n1=P-1\r\n[Spielername]\r\n1=Anna\r\n2=Huber\r\n3=Name 1\r\n4=Name 2\r\n");
}

TEST_F(TargetEntry, ANameTheHistoryCannotKeepStaysOfferedWhileTheDialogIsOpen)
{
    // The list cannot take the name: its save fails, or it cannot even be
    // opened to be written. Either way the user is told with the file, and
    // the name is offered while the dialog is open.
    struct Fault {
        const char* name;
        std::function<void()> set;
    };
    const Fault faults[] = {
        {"its save fails", [] { plat::setWriteFaultForTesting(plat::WriteStep::Rename); }},
        {"it cannot be opened to be written", [] { plat::setFileRefusedForTesting("Spieler.ini", EACCES, true); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        ui().reset();
        writeFile("Sonstiges/Spieler.ini", "[Spielername]\r\n1=Anna\r\n");
        makeEvent(1, 0);
        auto logic = open();
        logic->m_participantName = "Huber";
        fault.set();
        EXPECT_EQ(logic->OnNext(), Result::Stay);
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setFileRefusedForTesting("");
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_NE(ui().messages[0].text.find("Spieler.ini"), std::string::npos);
        EXPECT_EQ(readFile("Sonstiges/Spieler.ini"), "[Spielername]\r\n1=Anna\r\n");
        EXPECT_EQ(logic->m_nameItems, (std::vector<std::string>{"Anna", "Huber"}));

        // The next Weiter reads the list afresh and still offers it.
        logic->m_participantName = "Berger";
        EXPECT_EQ(logic->OnNext(), Result::Stay);
        EXPECT_EQ(logic->m_nameItems, (std::vector<std::string>{"Anna", "Berger", "Huber"}));

        // Typed again once the file can be written: kept, and listed once.
        logic->m_participantName = "Huber";
        EXPECT_EQ(logic->OnNext(), Result::Stay);
        EXPECT_EQ(logic->m_nameItems, (std::vector<std::string>{"Anna", "Berger", "Huber"}));
        EXPECT_EQ(readFile("Sonstiges/Spieler.ini"), "[Spielername]\r\n1=Anna\r\n2=Berger\r\n3=Huber\r\n");
    }
}

} // namespace
