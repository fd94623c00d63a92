// The font-and-colour dialog: what it shows of a font handed to it and what
// it gives back.
#include "platform/fontdialog.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>

class FontColourDialog : public testsupport::ProgramFolderTest {};

TEST_F(FontColourDialog, AChoiceComesBackAsItWasGiven)
{
    // Asserted first, because a face that is not installed comes back as another one, and the
    // comparisons below would then fail for a reason outside the dialog.
    ASSERT_TRUE(QFontDatabase::hasFamily("Liberation Serif"));
    plat::FontChoice given;
    given.face = "Liberation Serif";
    given.sizeTenths = 120;
    given.weight = 700;
    given.italic = true;
    given.strikeOut = true;
    given.underline = true;
    given.red = 10;
    given.green = 200;
    given.blue = 30;
    plat::CFontColourDialog dialog(given);
    const plat::FontChoice back = dialog.GetChoice();
    EXPECT_EQ(back.face, "Liberation Serif");
    EXPECT_EQ(back.sizeTenths, 120);
    EXPECT_EQ(back.weight, 700);
    EXPECT_TRUE(back.italic && back.strikeOut && back.underline);
    EXPECT_EQ(QColor(back.red, back.green, back.blue), QColor(10, 200, 30));

    // The same dialog is filled a second time with bold and italic taken away, so a value left
    // over from the first filling would show.
    given.weight = 400;
    given.italic = false;
    dialog.SetChoice(given);
    EXPECT_EQ(dialog.GetChoice().weight, 400);
    EXPECT_FALSE(dialog.GetChoice().italic);
}

TEST_F(FontColourDialog, AFaceThatIsNotInstalledShowsItsStandIn)
{
    plat::FontChoice given;
    given.face = "Arial";
    given.sizeTenths = 140;
    plat::CFontColourDialog dialog(given);
    const std::string face = dialog.GetChoice().face;
    EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromStdString(face))) << face;
    EXPECT_EQ(dialog.GetChoice().sizeTenths, 140);
}

TEST_F(FontColourDialog, CancelGivesNothing)
{
    plat::setUiHandler(nullptr);
    // Queued before the call, since fontDialog returns only when its dialog is closed. The timer
    // fires in the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<plat::CFontColourDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    const std::optional<plat::FontChoice> chosen = plat::fontDialog(plat::FontChoice());
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<plat::CFontColourDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    const std::optional<plat::FontChoice> accepted = plat::fontDialog(plat::FontChoice());
    plat::setUiHandler(&ui());
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(accepted);
}
