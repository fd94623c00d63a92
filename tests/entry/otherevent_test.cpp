// The entry windows' logic once another event is shown than the one it was
// filled from (New, Open): it writes nothing into the event shown now, neither
// rows nor player files nor printout settings, and says why.
#include "core/inifile.h"
#include "core/language.h"
#include "entry/targetentrylogic.h"
#include "entry/teamentrylogic.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "view/gleitorview.h"

#include "support/fixtures.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class OtherEvent : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyShippedResources();
        chooseLanguage("deutsch");
        plat::createFolders(path("Sonstiges"));
        plat::createFolders(path("Liga"));
        plat::createFolders(path("Pokal"));
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        view.reset();
        ProgramFolderTest::TearDown();
    }

    // A new event of the mode (0 teams, 1 or 2 target heats), as File, New
    // and the mode command leave it.
    void newEvent(int mode)
    {
        view->OnNewEvent();
        view->CloseContestDataDialog();
        if (mode == 0)
            view->SetupTeamGroupA();
        else
            mode == 1 ? view->SetupTarget1Event() : view->SetupTarget2Event();
    }
    // A saved event of the mode with `rows` rows, left shown; `tag` marks
    // its names and its header.
    void saveEvent(int mode, const std::string& rel, const std::string& tag, int rows)
    {
        newEvent(mode);
        view->m_Veranstaltungsart = tag;
        view->m_Datum = "01.03.2025";
        for (int i = 1; i <= rows; ++i) {
            const int r = view->m_list.InsertItem(i - 1, std::to_string(i));
            view->m_list.SetItemText(r, 1, std::to_string(i));
            view->m_list.SetItemText(r, 2, tag + " " + std::to_string(i));
            if (mode == 0)
                view->m_list.SetItemText(r, 3, "A");
        }
        view->m_rowCount = rows;
        view->m_eventFilePath = path(rel);
        ASSERT_TRUE(eventfile::OnFileSave(*view));
    }
    // The two ways another event takes the place of the one shown.
    struct Replacement {
        const char* name;
        std::function<void(int mode)> run;
    };
    std::vector<Replacement> replacements()
    {
        return {
            {"New", [this](int mode) { newEvent(mode); }},
            {"Open", [this](int) {
                 ui().fileAnswers = {path("Pokal/pokal.dat")};
                 eventfile::OnOpenEvent(*view);
             }},
        };
    }
    Rows rows() const
    {
        Rows out;
        for (int r = 0; r < view->m_list.GetItemCount(); ++r)
            out.push_back(view->m_list.GetRow(r).cells);
        return out;
    }
    // Every file below the program folder whose name holds `part`.
    std::vector<std::string> filesNamed(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(plat::fsPath(folder())))
            if (plat::fromFsPath(entry.path().filename()).find(part) != std::string::npos)
                found.push_back(plat::fromFsPath(entry.path()));
        return found;
    }
    // Exactly one warning, that another event is shown; then none is pending.
    void expectOneRefusal(const std::string& what)
    {
        ASSERT_EQ(ui().messages.size(), 1u) << what;
        EXPECT_NE(ui().messages[0].text.find("andere Veranstaltung"), std::string::npos) << what;
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONEXCLAMATION) << what;
        ui().reset();
    }

    std::unique_ptr<CGleitorView> view;
};

TEST_F(OtherEvent, TheTeamEntryWritesNothingIntoTheEventShownAfterNewOrOpen)
{
    for (const bool edit : {false, true}) {
        for (const Replacement& replacement : replacements()) {
            SCOPED_TRACE(std::string(edit ? "edit mode, " : "new-team mode, ") + replacement.name);
            // Event B on disk; event A shown, its dialog filled and a team typed.
            saveEvent(0, "Pokal/pokal.dat", "Pokal", 2);
            saveEvent(0, "Liga/liga.dat", "Liga", 3);
            view->m_saveOnDialogClose = edit;
            view->m_activatedRow = 1;
            CTeamEntryLogic logic(*view);
            ASSERT_EQ(logic.Fill(), CTeamEntryLogic::Result::Stay);
            ASSERT_EQ(logic.IsEditMode(), edit);
            logic.m_strVereinsname = "EC Fremd";
            logic.m_strSpieler[0] = "Hans";

            replacement.run(0);
            const Rows shown = rows();
            ui().reset();
            EXPECT_EQ(logic.OnOK(), CTeamEntryLogic::Result::Close);
            expectOneRefusal("OK");
            EXPECT_EQ(logic.OnWeiter(), CTeamEntryLogic::Result::Close);
            expectOneRefusal("Weiter");
            EXPECT_EQ(logic.OnZurueck(), CTeamEntryLogic::Result::Close);
            expectOneRefusal("Zurueck");
            logic.OnNebeneinander();
            expectOneRefusal("printout settings");
            if (edit) {
                logic.OnLoeschen();
                expectOneRefusal("Loeschen");
            }
            EXPECT_EQ(rows(), shown);
            EXPECT_TRUE(filesNamed("Fremd").empty());
            EXPECT_TRUE(filesNamed("Einstellungen_Ausdruck").empty());
        }
    }
}

TEST_F(OtherEvent, TheTargetNamesWindowsWriteNothingIntoAnotherEventOfTheirMode)
{
    for (const int heats : {1, 2}) {
        for (const bool edit : {false, true}) {
            for (const Replacement& replacement : replacements()) {
                SCOPED_TRACE(std::to_string(heats) + " heat(s), " + (edit ? "row editing, " : "new entries, ")
                             + replacement.name);
                saveEvent(heats, "Pokal/pokal.dat", "Pokal", 2);
                saveEvent(heats, "Liga/liga.dat", "Liga", 3);
                view->m_saveOnDialogClose = edit;
                view->m_activatedRow = 1;
                CTargetEntryLogic logic(*view, heats);
                CIniTextFile texts(4);
                lang::loadLanguageFile(texts, "deutsch");
                logic.Fill(texts);
                ASSERT_EQ(logic.IsEditMode(), edit);
                logic.m_participantName = "Fremd";
                logic.m_laneScore[0][0] = "7";

                // The event now shown has the same mode: that makes it no
                // more the dialog's event.
                replacement.run(heats);
                ASSERT_TRUE(heats == 1 ? view->m_modeTarget1 : view->m_modeTarget2);
                const Rows shown = rows();
                ui().reset();
                EXPECT_EQ(logic.OnNext(), CTargetEntryLogic::Result::Close);
                expectOneRefusal("Next");
                EXPECT_EQ(logic.OnOK(), CTargetEntryLogic::Result::Close);
                expectOneRefusal("OK");
                if (edit) {
                    EXPECT_EQ(logic.OnBack(), CTargetEntryLogic::Result::Close);
                    expectOneRefusal("Back");
                    EXPECT_EQ(logic.OnDelete(), CTargetEntryLogic::Result::Close);
                    expectOneRefusal("Delete");
                }
                EXPECT_EQ(rows(), shown);
            }
        }
    }
}

// A dialog filled for the event shown writes as before.
TEST_F(OtherEvent, ADialogFilledAfterTheReplacementWritesIntoTheEventShown)
{
    saveEvent(0, "Pokal/pokal.dat", "Pokal", 2);
    saveEvent(0, "Liga/liga.dat", "Liga", 3);
    ui().fileAnswers = {path("Pokal/pokal.dat")};
    eventfile::OnOpenEvent(*view);
    CTeamEntryLogic team(*view);
    team.Fill();
    team.m_strVereinsname = "EC Neu";
    EXPECT_EQ(team.OnOK(), CTeamEntryLogic::Result::Close);
    EXPECT_TRUE(ui().messages.empty());
    ASSERT_EQ(view->m_list.GetItemCount(), 3);
    EXPECT_EQ(view->m_list.GetItemText(2, 2), "EC Neu");

    newEvent(1);
    CTargetEntryLogic target(*view, 1);
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, "deutsch");
    target.Fill(texts);
    target.m_participantName = "Anna";
    EXPECT_EQ(target.OnOK(), CTargetEntryLogic::Result::Close);
    EXPECT_TRUE(ui().messages.empty());
    ASSERT_EQ(view->m_list.GetItemCount(), 1);
    EXPECT_EQ(view->m_list.GetItemText(0, 2), "Anna");
}

} // namespace
