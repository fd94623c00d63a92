// A team stored under another club name or start number: its players under
// the new name at once, while the event file on disk still finds them under
// the former name until the event is saved.
#include "entry/teamentrylogic.h"
#include "eventfile/eventfiles.h"
#include "eventfile/teamplayerfile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "view/gleitorview.h"

#include "entry_fixture.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using Result = CTeamEntryLogic::Result;

class RenamedTeam : public entrytest::TeamEntryTest {
protected:
    void TearDown() override
    {
        shown.reset();
        TeamEntryTest::TearDown();
    }

    // Team 1 of three has players, as the event file on disk holds it.
    void begin()
    {
        shown.reset();
        std::filesystem::remove_all(plat::fsPath(path("Liga")));
        plat::createFolders(path("Liga"));
        shown = std::make_unique<CGleitorView>();
        shown->OnInitialUpdate();
        newEvent("Verein", 3, "Liga/liga.dat");
        store({0, "Verein 1", "1", "Anna Huber", "P-101"});
        ASSERT_TRUE(eventfile::OnFileSave(*shown));
        ui().reset();
    }

    // A team event of this kind and date with teams "<club> 1".. in the file
    // `rel`, saved; its player folder shares the folder "Liga".
    void newEvent(const std::string& club, int teams, const std::string& rel)
    {
        shown->OnNewEvent();
        shown->CloseContestDataDialog();
        shown->SetupTeamGroupA();
        shown->m_Veranstaltungsart = kKind;
        shown->m_Datum = kDate;
        for (int i = 1; i <= teams; ++i) {
            const int r = shown->m_list.InsertItem(i - 1, std::to_string(i));
            shown->m_list.SetItemText(r, 1, std::to_string(i));
            shown->m_list.SetItemText(r, 2, club + " " + std::to_string(i));
            shown->m_list.SetItemText(r, 3, "A");
        }
        shown->m_rowCount = teams;
        shown->m_eventFilePath = path(rel);
        ASSERT_TRUE(eventfile::OnFileSave(*shown));
    }

    struct Store {
        int row; // one past the last row: a new team "SC Neu" is entered first
        std::string club;
        std::string number;
        std::string captain;
        std::string pass;
    };
    // The team entry window on the row, as its activation opens it, and OK.
    void store(const Store& s)
    {
        if (s.row == shown->m_list.GetItemCount()) {
            shown->m_saveOnDialogClose = false;
            CTeamEntryLogic added(*shown);
            ASSERT_EQ(added.Fill(), Result::Stay);
            added.m_strVereinsname = "SC Neu";
            ASSERT_EQ(added.OnOK(), Result::Close);
        }
        shown->m_saveOnDialogClose = true;
        shown->m_activatedRow = s.row;
        CTeamEntryLogic logic(*shown);
        ASSERT_EQ(logic.Fill(), Result::Stay);
        logic.m_strVereinsname = s.club;
        logic.m_strStartnummer = s.number;
        logic.m_strSpieler[0] = s.captain;
        logic.m_strPassNr[0] = s.pass;
        ASSERT_EQ(logic.OnOK(), Result::Close);
    }

    // Club, start number, captain and captain's pass of every row of the
    // event file, opened by a program started anew.
    using Seen = std::array<std::string, 4>;
    // The three teams as begin() saves them.
    static inline const Seen anna = {"Verein 1", "1", "Anna Huber", "P-101"};
    static inline const Seen team2 = {"Verein 2", "2", "", ""};
    static inline const Seen team3 = {"Verein 3", "3", "", ""};
    std::vector<Seen> fromDisk(const std::string& rel = "Liga/liga.dat")
    {
        shown.reset();
        CGleitorView fresh;
        fresh.OnInitialUpdate();
        EXPECT_TRUE(eventfile::OpenEventFile(fresh, path(rel)));
        std::vector<Seen> seen;
        for (int r = 0; r < fresh.m_list.GetItemCount(); ++r) {
            const std::string club = fresh.m_list.GetItemText(r, 2);
            const std::string number = fresh.m_list.GetItemText(r, 1);
            const TeamPlayerFile::Players players = TeamPlayerFile::Read(fresh, club, number);
            seen.push_back({club, number, players[0], players[5]});
        }
        return seen;
    }
    std::vector<std::string> playerFiles(const std::string& folder = "Liga") const
    {
        std::vector<std::string> names;
        const std::string players = folder + "/Spieler_" + kKind + "_" + kDate;
        for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(path(players))))
            names.push_back(plat::fromFsPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<CGleitorView> shown;
};

TEST_F(RenamedTeam, TheSavedRowFindsItsPlayersWhetherOrNotTheRenameWasSaved)
{
    enum class Then {
        Save,
        // "Nein" to the question at closing, the program ends.
        NoAtClosing,
        // "Nein", then another event beside it, in the same player folder, saved.
        OtherEventSaved,
    };
    // Team 1 renamed "ESV Neu" with Berta, then numbered 7 with Carla, or
    // given its name back with Carla; the new team 4 renamed "SC Neuer".
    const Store toBerta = {0, "ESV Neu", "1", "Berta Gruber", "P-202"};
    const Store toCarla = {0, "ESV Neu", "7", "Carla Moser", "P-303"};
    const Store backCarla = {0, "Verein 1", "1", "Carla Moser", "P-303"};
    const Store keptBerta = {0, "Verein 1", "1", "Berta Gruber", "P-202"};
    const Store newDora = {3, "SC Neuer", "4", "Dora Berg", "P-404"};
    const Seen berta = {"ESV Neu", "1", "Berta Gruber", "P-202"};
    const Seen carla = {"ESV Neu", "7", "Carla Moser", "P-303"};
    const Seen carlaBack = {"Verein 1", "1", "Carla Moser", "P-303"};
    const Seen bertaKept = {"Verein 1", "1", "Berta Gruber", "P-202"};
    const Seen dora = {"SC Neuer", "4", "Dora Berg", "P-404"};
    struct Case {
        const char* name;
        std::vector<Store> stores;
        Then then;
        std::vector<Seen> seen;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"renamed, saved", {toBerta}, Then::Save, {berta, team2, team3}, {"ESV Neu_1.dat"}},
        {"renamed, not saved", {toBerta}, Then::NoAtClosing, {anna, team2, team3}, {"ESV Neu_1.dat", "Verein 1_1.dat"}},
        {"renamed, another event saved", {toBerta}, Then::OtherEventSaved, {anna, team2, team3},
         {"ESV Neu_1.dat", "Verein 1_1.dat"}},
        {"renamed twice, saved", {toBerta, toCarla}, Then::Save, {carla, team2, team3}, {"ESV Neu_7.dat"}},
        {"renamed twice, not saved", {toBerta, toCarla}, Then::NoAtClosing, {anna, team2, team3},
         {"ESV Neu_1.dat", "ESV Neu_7.dat", "Verein 1_1.dat"}},
        {"renamed and back, saved", {toBerta, backCarla}, Then::Save, {carlaBack, team2, team3}, {"Verein 1_1.dat"}},
        // Players are written at once; with the name kept nothing waits.
        {"name kept, not saved", {keptBerta}, Then::NoAtClosing, {bertaKept, team2, team3}, {"Verein 1_1.dat"}},
        // A new team has no file under its first name.
        {"new team renamed, saved", {newDora}, Then::Save, {anna, team2, team3, dora},
         {"SC Neuer_4.dat", "Verein 1_1.dat"}},
        {"new team renamed, not saved", {newDora}, Then::NoAtClosing, {anna, team2, team3},
         {"SC Neuer_4.dat", "Verein 1_1.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        for (const Store& s : c.stores)
            store(s);
        switch (c.then) {
        case Then::Save:
            ASSERT_TRUE(eventfile::OnFileSave(*shown));
            break;
        case Then::NoAtClosing:
        case Then::OtherEventSaved:
            // Asked only where the rows changed.
            ui().answers.push_back(plat::IDNO);
            ASSERT_TRUE(eventfile::SaveModified(*shown));
            ui().reset();
            if (c.then == Then::OtherEventSaved)
                newEvent("Pokal", 2, "Liga/pokal.dat");
            break;
        }
        EXPECT_EQ(playerFiles(), c.files);
        EXPECT_EQ(fromDisk(), c.seen);
    }
}

// The new name's player file cannot be written: OK stays on the team, and
// its row keeps the former name, whose file holds its players. Closed
// then, the save holds the team as before; OK again once the file can be
// written stores the rename, and the former file goes with the save.
TEST_F(RenamedTeam, ARenameWhosePlayerFileIsRefusedLeavesTheRowAsItWas)
{
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "OK again" : "closed");
        begin();
        shown->m_saveOnDialogClose = true;
        shown->m_activatedRow = 0;
        {
            CTeamEntryLogic logic(*shown);
            ASSERT_EQ(logic.Fill(), Result::Stay);
            logic.m_strVereinsname = "ESV Neu";
            logic.m_strSpieler[0] = "Berta Gruber";
            logic.m_strPassNr[0] = "P-202";
            plat::setWriteFaultForTesting(plat::WriteStep::Rename);
            EXPECT_EQ(logic.OnOK(), Result::Stay);
            plat::setWriteFaultForTesting(plat::WriteStep::None);
            EXPECT_EQ(shown->m_list.GetItemText(0, 2), "Verein 1");
            if (again) {
                EXPECT_EQ(logic.OnOK(), Result::Close);
            }
        }
        ASSERT_TRUE(eventfile::OnFileSave(*shown));
        if (again) {
            EXPECT_EQ(playerFiles(), (std::vector<std::string>{"ESV Neu_1.dat"}));
            EXPECT_EQ(fromDisk()[0], (Seen{"ESV Neu", "1", "Berta Gruber", "P-202"}));
        } else {
            EXPECT_EQ(fromDisk()[0], (Seen{"Verein 1", "1", "Anna Huber", "P-101"}));
        }
    }
}

// Save As into another folder takes the player folder along: the file of
// the former name goes beside the new event file only, while the one left
// holds the old name. Beside the former file both share the player folder,
// and the former file, which still holds the old name, keeps its players.
TEST_F(RenamedTeam, SaveAsSettlesBesideTheNewFileOnly)
{
    struct Case {
        const char* name;
        std::string target;
        std::vector<std::string> newFolderFiles;
    };
    const Case cases[] = {
        {"into another folder", "Pokal/liga.dat", {"ESV Neu_1.dat"}},
        {"beside the former file", "Liga/neu.dat", {"ESV Neu_1.dat", "Verein 1_1.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(plat::fsPath(path("Pokal")));
        begin();
        store({0, "ESV Neu", "1", "Berta Gruber", "P-202"});
        plat::createFolders(path("Pokal"));
        ui().fileAnswers = {path(c.target)};
        ASSERT_TRUE(eventfile::SaveEventAs(*shown));
        // Saved again there, it no longer speaks for the former file.
        ASSERT_TRUE(eventfile::OnFileSave(*shown));

        const std::string folder = c.target.substr(0, c.target.find('/'));
        EXPECT_EQ(playerFiles(folder), c.newFolderFiles);
        EXPECT_EQ(playerFiles("Liga"), (std::vector<std::string>{"ESV Neu_1.dat", "Verein 1_1.dat"}));
        EXPECT_EQ(fromDisk(c.target)[0], (Seen{"ESV Neu", "1", "Berta Gruber", "P-202"}));
        EXPECT_EQ(fromDisk("Liga/liga.dat")[0], (Seen{"Verein 1", "1", "Anna Huber", "P-101"}));
    }
}

// Team 1 moved to number 7 leaves "Verein 1_1.dat" waiting for the save,
// the saved event's team 1 still finding Anna there. Team 2 stored under
// that name before the save would write its players over hers: it is
// refused, told, and nothing changes. Once the save holds number 7, the
// name is free.
TEST_F(RenamedTeam, AnotherTeamTakesAWaitingFormerNameOnlyAfterTheSave)
{
    const Store toSeven = {0, "Verein 1", "7", "Anna Huber", "P-101"};
    const Seen annaSeven = {"Verein 1", "7", "Anna Huber", "P-101"};
    const Seen bruno = {"Verein 1", "1", "Bruno Bauer", "P-505"};
    for (const bool savedFirst : {false, true}) {
        SCOPED_TRACE(savedFirst ? "saved first" : "not saved");
        begin();
        store(toSeven);
        if (savedFirst) {
            ASSERT_TRUE(eventfile::OnFileSave(*shown));
        }
        ui().reset();
        shown->m_activatedRow = 1;
        {
            CTeamEntryLogic logic(*shown);
            ASSERT_EQ(logic.Fill(), Result::Stay);
            logic.m_strVereinsname = "Verein 1";
            logic.m_strStartnummer = "1";
            logic.m_strSpieler[0] = "Bruno Bauer";
            logic.m_strPassNr[0] = "P-505";
            EXPECT_EQ(logic.OnOK(), savedFirst ? Result::Close : Result::Stay);
        }
        if (savedFirst) {
            EXPECT_TRUE(ui().messages.empty());
            ASSERT_TRUE(eventfile::OnFileSave(*shown));
            EXPECT_EQ(fromDisk(), (std::vector<Seen>{annaSeven, bruno, team3}));
            continue;
        }
        EXPECT_EQ(ui().messages.size(), 1u);
        for (const auto& message : ui().messages)
            EXPECT_NE(message.text.find("Verein 1_1.dat"), std::string::npos) << message.text;
        EXPECT_EQ(shown->m_list.GetItemText(1, 2), "Verein 2");
        // The program ends without a save.
        ui().reset();
        ui().answers.push_back(plat::IDNO);
        ASSERT_TRUE(eventfile::SaveModified(*shown));
        EXPECT_EQ(playerFiles(), (std::vector<std::string>{"Verein 1_1.dat", "Verein 1_7.dat"}));
        EXPECT_EQ(fromDisk(), (std::vector<Seen>{anna, team2, team3}));
    }
}

} // namespace
