// Both entry windows take a start number by its value, as the heat files and
// pairings find a team by it: "03" is 3. No store puts a number beside the
// same value in another row, and a number stored is its plain decimal text.
#include "core/inifile.h"
#include "core/language.h"
#include "entry/targetentrylogic.h"
#include "entry/teamentrylogic.h"
#include "event/startnumber.h"

#include "entry_fixture.h"

#include <memory>
#include <set>

namespace {

using entrytest::Row;

enum class Window { Team, Target };
enum class Command { OK, Weiter, Zurueck };

const std::string kTaken = "Diese Startnummer ist schon vergeben!";
const std::string kNoTeam = "Bitte geben Sie eine Startnummer ab 1 ein. Eine Mannschaft ohne Startnummer oder mit "
                            "der Startnummer 0 bekommt in den Durchg\xE4ngen keine Spiele. Es wurde nichts \xFC"
                            "bernommen.";

class StartNumbers : public entrytest::TeamEntryTest {
protected:
    // Four participants of a target competition with one heat, start
    // numbers 1 to 4.
    static std::unique_ptr<CGleitorViewData> makeTargetEvent()
    {
        auto event = std::make_unique<CGleitorViewData>();
        CGleitorViewData& target = *event;
        target.m_languageName = "deutsch";
        target.m_modeTarget = target.m_modeTarget1 = true;
        for (int c = 0; c < 10; ++c)
            target.m_list.InsertColumn(c, "Spalte" + std::to_string(c));
        for (int i = 1; i <= 4; ++i) {
            const int r = target.m_list.InsertItem(i - 1, std::to_string(i));
            target.m_list.SetItemText(r, 1, std::to_string(i));
            target.m_list.SetItemText(r, 2, "Name " + std::to_string(i));
            for (int l = 0; l < 4; ++l)
                target.m_list.SetItemText(r, 4 + l, "1");
            target.m_list.SetItemText(r, 8, "4");
        }
        target.m_rowCount = 4;
        return event;
    }

    std::unique_ptr<CGleitorViewData> target;
};

// Each number typed in one go, the field's own check run, then the command.
TEST_F(StartNumbers, NoTwoRowsHoldOneNumberByValueAndAFreeNumberIsStoredPlain)
{
    struct Case {
        const char* typed;
        // What the row of the team or participant holds afterwards; nullptr:
        // no row of it was stored. The team window puts a taken number back
        // as it is typed (to the team's own, or the one it offered).
        const char* team;
        const char* target;
        bool taken; // the warning came
    };
    // The window is on "Verein 2" / "Name 2" (start number 2) in edit mode.
    const std::vector<Case> editCases = {
        {"03", "2", "2", true},     {"003", "2", "2", true},   {"02", "2", "2", true},
        {"07", "7", "7", false},    {"0012", "12", "12", false}, {"9", "9", "9", false},
    };
    // A new team or participant; the four rows hold 1 to 4, and 5 is offered.
    const std::vector<Case> newCases = {
        {"04", "5", nullptr, true}, {"2", "5", nullptr, true}, {"05", "5", "5", false}, {"0010", "10", "10", false},
    };

    for (const Window window : {Window::Team, Window::Target}) {
        for (const bool edit : {true, false}) {
            for (const Command command : {Command::OK, Command::Weiter, Command::Zurueck}) {
                // Zurück stores only in edit mode.
                if (!edit && command == Command::Zurueck)
                    continue;
                for (const Case& c : edit ? editCases : newCases) {
                    SCOPED_TRACE(std::string(window == Window::Team ? "team" : "target") + (edit ? " edit " : " new ")
                                 + std::to_string(static_cast<int>(command)) + " \"" + c.typed + "\"");
                    ui().reset();
                    const plat::ReportList* list = nullptr;
                    const std::string name = edit ? (window == Window::Team ? "Verein 2" : "Name 2") : "Neu";
                    if (window == Window::Team) {
                        view.m_list.DeleteAllItems();
                        addTeams(4);
                        view.m_saveOnDialogClose = false;
                        if (edit)
                            activateRow(1);
                        CTeamEntryLogic logic(view);
                        logic.Fill();
                        logic.m_strVereinsname = name;
                        logic.m_strStartnummer = c.typed;
                        logic.OnUpdateStartnummer();
                        if (command == Command::OK)
                            logic.OnOK();
                        else if (command == Command::Weiter)
                            logic.OnWeiter();
                        else
                            logic.OnZurueck();
                        list = &view.m_list;
                    } else {
                        target = makeTargetEvent();
                        target->m_saveOnDialogClose = edit;
                        target->m_activatedRow = 1;
                        CTargetEntryLogic logic(*target, 1);
                        CIniTextFile texts(4);
                        lang::loadLanguageFile(texts, "deutsch");
                        logic.Fill(texts);
                        logic.m_participantName = name;
                        logic.m_startNumber = c.typed;
                        logic.OnChangeStartNumber();
                        if (command == Command::OK)
                            logic.OnOK();
                        else if (command == Command::Weiter)
                            logic.OnNext();
                        else
                            logic.OnBack();
                        list = &target->m_list;
                    }

                    std::set<int> values;
                    const char* stored = nullptr;
                    std::string number;
                    for (int r = 0; r < list->GetItemCount(); ++r) {
                        values.insert(startnumber::ValueOf(list->GetItemText(r, 1)));
                        if (list->GetItemText(r, 2) == name) {
                            number = list->GetItemText(r, 1);
                            stored = number.c_str();
                        }
                    }
                    EXPECT_EQ(values.size(), static_cast<size_t>(list->GetItemCount()));
                    const char* expected = window == Window::Team ? c.team : c.target;
                    EXPECT_EQ(stored ? std::string(stored) : "(none)", expected ? std::string(expected) : "(none)");
                    const bool warned = !ui().messages.empty() && ui().messages.back().text == kTaken;
                    EXPECT_EQ(warned, c.taken);
                }
            }
        }
    }
}

// A team without a number, or with 0, never plays: the pairings give no
// game to it, and 0 is the free side of a lane in the heat files.
TEST_F(StartNumbers, TheTeamWindowStoresNoTeamWithoutANumber)
{
    for (const bool edit : {true, false}) {
        for (const char* typed : {"", "0", "000"}) {
            SCOPED_TRACE(std::string(edit ? "edit " : "new ") + "\"" + typed + "\"");
            ui().reset();
            view.m_list.DeleteAllItems();
            addTeams(4);
            view.m_saveOnDialogClose = false;
            if (edit)
                activateRow(1);
            const std::vector<Row> before = rows();
            CTeamEntryLogic logic(view);
            logic.Fill();
            logic.m_strVereinsname = "Verein 2";
            logic.m_strStartnummer = typed;
            logic.OnUpdateStartnummer();
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_EQ(logic.OnOK(), CTeamEntryLogic::Result::Stay);
            EXPECT_EQ(rows(), before);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, kNoTeam);
            EXPECT_EQ(logic.m_focus, CTeamEntryLogic::Focus::StartNumber);
        }
    }

    // An event written before whose team holds none keeps it while it is
    // not typed into.
    ui().reset();
    view.m_list.SetItemText(1, 1, "");
    activateRow(1);
    CTeamEntryLogic kept(view);
    kept.Fill();
    kept.m_strLand = "D";
    EXPECT_EQ(kept.OnOK(), CTeamEntryLogic::Result::Close);
    EXPECT_EQ(row(1)[1], "");
    EXPECT_EQ(row(1)[3], "D");
    EXPECT_TRUE(ui().messages.empty());

    // Numbers beyond an integer are told apart by their digits: one is no
    // other's, and it is stored.
    ui().reset();
    view.m_list.SetItemText(0, 1, "99999999999");
    view.m_saveOnDialogClose = false;
    CTeamEntryLogic big(view);
    big.Fill();
    big.m_strVereinsname = "Verein 9";
    big.m_strStartnummer = "88888888888";
    big.OnUpdateStartnummer();
    big.OnOK();
    EXPECT_TRUE(ui().messages.empty());
    std::set<std::string> numbers;
    for (const Row& r : rows())
        numbers.insert(r[1]);
    EXPECT_TRUE(numbers.count("88888888888"));
}

TEST(StartNumber, AValueNamesATeamAndAPlainTextIsItsDigits)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } pairs[] = {
        {"5", "05", true}, {"5", " 5", true}, {"5", "5a", true}, {"12", "012", true}, {"5", "6", false},
        {"", "", false},   {"0", "0", false}, {"", "0", false},  {"00", "0", false},  {"-5", "-5", false},
        // Beyond an integer, by every digit.
        {"88888888888", "99999999999", false}, {"099999999999", "99999999999", true},
        {"2147483647", "2147483648", false},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(startnumber::Same(p.a, p.b), p.same) << p.a << " " << p.b;
    // A number beyond an integer names no team a heat file can give a game.
    EXPECT_EQ(startnumber::TeamOf("2147483647"), 2147483647);
    EXPECT_EQ(startnumber::TeamOf("2147483648"), 0);
    EXPECT_TRUE(startnumber::Names("0012", 12));
    EXPECT_FALSE(startnumber::Names("99999999999", 2147483647));

    const std::pair<const char*, const char*> plain[] = {
        {"012", "12"}, {"5", "5"}, {"000", "0"}, {"", ""}, {"00000000000000000000123", "123"},
        {"99999999999", "99999999999"},
    };
    for (const auto& [typed, stored] : plain)
        EXPECT_EQ(startnumber::Plain(typed), stored) << typed;
}

} // namespace
