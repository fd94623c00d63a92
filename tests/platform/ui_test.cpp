#include "platform/ui.h"

#include "support/fixtures.h"

class UiSeam : public testsupport::ProgramFolderTest {};

TEST_F(UiSeam, CallsReachTheReplacedHandler)
{
    ui().answers.push_back(plat::IDNO);
    EXPECT_EQ(plat::messageBox("Weiter?", "Frage", plat::MB_YESNO | plat::MB_ICONQUESTION), plat::IDNO);
    EXPECT_EQ(plat::messageBox("Fertig", "Information"), plat::IDOK);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, "Weiter?");
    EXPECT_EQ(ui().messages[0].flags & 0xF, static_cast<unsigned>(plat::MB_YESNO));

    ui().fileAnswers.push_back(std::string("/tmp/x.dat"));
    plat::FileDialogRequest req;
    req.filter = "Daten (*.dat)|*.dat||";
    EXPECT_EQ(plat::fileDialog(req), "/tmp/x.dat");
    EXPECT_FALSE(plat::fileDialog(req)); // no scripted answer: cancelled

    plat::ProcessRequest p;
    p.program = path("Layout");
    p.arguments = {"a b; rm -rf /", "\"quoted\""};
    EXPECT_TRUE(plat::startProcess(p));
    ASSERT_EQ(ui().processes.size(), 1u);
    EXPECT_EQ(ui().processes[0].arguments[0], "a b; rm -rf /");
}
