/*
 * Checks a colour button: which of its two colours is read and set, how it sizes itself, which
 * signals it sends and how a click runs the choice. Signals are recorded with QSignalSpy, whose
 * counts add up over a test. The click test installs a scripted chooser in place of the dialog, so
 * a click returns with the choice already accepted or cancelled.
 */
#include "controls/colourpicker.h"

#include "controls/controlid.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Replaces the colour dialog for one test.
struct ScriptedChooser {
    std::optional<QColor> answer;
    int calls = 0;
    bool activeWhileOpen = false;
    ScriptedChooser()
    {
        CColourPicker::SetColourChooser([this](CColourPicker& picker, const QColor&) {
            ++calls;
            activeWhileOpen = picker.IsActive();
            return answer;
        });
    }
    ~ScriptedChooser() { CColourPicker::SetColourChooser(nullptr); }
};

// Lists the signals that fired in the order of spies, not in the order they were sent.
QStringList names(const std::vector<std::pair<QString, QSignalSpy*>>& spies)
{
    QStringList fired;
    for (const auto& [name, spy] : spies)
        if (spy->count())
            fired << name;
    return fired;
}

} // namespace

TEST(ColourPicker, SelectionModeChoosesTheColourSetAndRead)
{
    CColourPicker picker; // no window needed
    picker.SetColour(QColor(1, 2, 3));
    EXPECT_EQ(picker.GetColour(), QColor(1, 2, 3));
    EXPECT_EQ(picker.GetBkColour(), QColor(1, 2, 3));

    picker.SetSelectionMode(CColourPicker::SelectText);
    picker.SetColour(QColor(200, 0, 0));
    EXPECT_EQ(picker.GetColour(), QColor(200, 0, 0));
    EXPECT_EQ(picker.GetTextColour(), QColor(200, 0, 0));
    EXPECT_EQ(picker.GetBkColour(), QColor(1, 2, 3));
}

TEST(ColourPicker, SizeFollowsTheArrow)
{
    // The arrow is a square whose side is the largest of its width, its height and five edges. The
    // height is the side plus two edges, and the width is at least two sides plus two edges. Here
    // that is 16 + 4 = 20 and 32 + 4 = 36; with edges of 3 and an 8 pixel arrow the side is 15,
    // giving 36 x 21.
    const CColourPicker::Geometry small = CColourPicker::ComputeGeometry(QSize(10, 50), 2, 2, 16, 16);
    EXPECT_EQ(small.size, QSize(36, 20));
    EXPECT_EQ(small.arrow, QRect(18, 2, 16, 16));
    const CColourPicker::Geometry wide = CColourPicker::ComputeGeometry(QSize(120, 10), 2, 2, 14, 17);
    EXPECT_EQ(wide.size, QSize(120, 21));
    EXPECT_EQ(wide.arrow, QRect(120 - 17 - 2, 2, 17, 17));
    EXPECT_EQ(CColourPicker::ComputeGeometry(QSize(0, 0), 3, 3, 8, 8).size, QSize(36, 21)); // 5 edges

    QDialog dialog;
    CColourPicker picker(&dialog);
    // The picker corrects the size it is given in both directions: too narrow grows, too tall
    // shrinks.
    picker.setGeometry(10, 10, 5, 60);
    EXPECT_GE(picker.width(), 2 * 2 + 2 * 10);
    EXPECT_LT(picker.height(), 60);
}

TEST(ColourPicker, AcceptedColoursAndTheirNotifications)
{
    CColourPicker picker;
    SetDlgCtrlID(&picker, 2071);
    picker.SetColour(QColor(10, 20, 30));
    QSignalSpy change(&picker, &CColourPicker::SelChange), closeUp(&picker, &CColourPicker::CloseUp),
        ok(&picker, &CColourPicker::SelEndOK), cancel(&picker, &CColourPicker::SelEndCancel);
    const std::vector<std::pair<QString, QSignalSpy*>> all = {
        {"change", &change}, {"closeUp", &closeUp}, {"ok", &ok}, {"cancel", &cancel}};

    // Accepting the colour already set closes the choice and confirms it, but reports no change.
    picker.OnSelEndOK(QColor(10, 20, 30));
    EXPECT_EQ(names(all), (QStringList{"closeUp", "ok"}));
    EXPECT_EQ(ok.at(0).at(1).toInt(), 2071);

    picker.OnSelEndOK(QColor(99, 0, 0));
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(picker.GetColour(), QColor(99, 0, 0));

    // A provisional choice is passed on but does not set the colour.
    picker.OnSelChange(QColor(1, 1, 1));
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(picker.GetColour(), QColor(99, 0, 0));
}

TEST(ColourPicker, AClickOpensTheChoiceAndTheButtonDoesNotStayPressed)
{
    ScriptedChooser chooser;
    QDialog dialog;
    CColourPicker picker(&dialog);
    picker.setGeometry(10, 10, 80, 20);
    picker.SetColour(QColor(0, 0, 255));
    QSignalSpy dropDown(&picker, &CColourPicker::DropDown), cancel(&picker, &CColourPicker::SelEndCancel);
    dialog.show();

    chooser.answer = QColor(0, 255, 0);
    QTest::mouseClick(&picker, Qt::LeftButton);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_TRUE(chooser.activeWhileOpen);
    EXPECT_FALSE(picker.IsActive());
    EXPECT_EQ(dropDown.count(), 1);
    EXPECT_EQ(picker.GetColour(), QColor(0, 255, 0));
    const QImage shot = picker.grab().toImage();
    // This point lies in the swatch, left of the arrow.
    EXPECT_EQ(QColor(shot.pixel(20, 10)), QColor(0, 255, 0));

    chooser.answer.reset();
    QTest::mouseClick(&picker, Qt::LeftButton);
    EXPECT_FALSE(picker.IsActive());
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(picker.GetColour(), QColor(0, 255, 0));

    // Disabled, the swatch shows the button face.
    picker.setEnabled(false);
    EXPECT_EQ(picker.grab().toImage().pixel(20, 10), picker.palette().color(QPalette::Button).rgb());
}
