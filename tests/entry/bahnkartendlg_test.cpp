#include "entry/bahnkartendlg.h"
#include "lanecard_fixture.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "view/gleitorview.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>

using namespace lanecardtest;
using L = CBahnkartenLogic;

namespace {

class LaneCardDialogTest : public LaneCardTest {
protected:
    void TearDown() override
    {
        CBahnkartenDlg::SetResultListFactory(nullptr);
        LaneCardTest::TearDown();
    }
    static QString text(QLineEdit* edit) { return edit->text(); }
};

TEST_F(LaneCardDialogTest, TypingIntoTheCellsRunsTheirRules)
{
    makeTeamList(5);
    CBahnkartenDlg dlg(view);
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    EXPECT_EQ(dlg.Banner().GetTitle(), "Durchgang:   1");
    EXPECT_EQ(dlg.HeatCombo()->currentText(), "1");
    EXPECT_EQ(dlg.HeatCombo()->count(), 5);

    QLineEdit* end1 = dlg.CellEdit(L::EndCell(0, 0, 1));
    QLineEdit* plusSum = dlg.CellEdit(L::SumCell(0, 0));
    QLineEdit* net = dlg.CellEdit(L::kStarterNet);
    QTest::keyClicks(end1, "3");
    EXPECT_EQ(text(plusSum), "3");
    EXPECT_EQ(text(net), "3");

    // A second character empties the cell; the sums count it 0.
    QTest::keyClicks(end1, "4");
    EXPECT_EQ(text(end1), "");
    EXPECT_EQ(text(plusSum), "0");
    EXPECT_EQ(text(net), "0");

    QTest::keyClicks(dlg.CellEdit(L::EndCell(0, 0, 2)), "5");
    EXPECT_EQ(text(dlg.CellEdit(L::EndCell(0, 0, 2))), "");

    // A 3 typed into the minus row and deleted again counts nothing.
    QLineEdit* minusEnd = dlg.CellEdit(L::EndCell(0, 1, 1));
    QTest::keyClicks(minusEnd, "3");
    EXPECT_EQ(text(net), "-3");
    QTest::keyClick(minusEnd, Qt::Key_Backspace);
    EXPECT_EQ(text(dlg.CellEdit(L::SumCell(0, 1))), "");
    EXPECT_EQ(text(net), "0");
}

TEST_F(LaneCardDialogTest, TextSetByTheProgramRunsTheRuleButDataExchangeDoesNot)
{
    makeTeamList(5);
    CBahnkartenDlg dlg(view);
    ASSERT_TRUE(dlg.InitDialog());
    QLineEdit* net = dlg.CellEdit(L::kStarterNet);

    // Set as the control's text, a net value runs the net cell's rule.
    dlg.CellEdit(L::kOpponentNet)->setText("30");
    net->setText("30");
    EXPECT_EQ(text(net), "");
    net->setText("55");
    EXPECT_EQ(text(net), "");
    net->setText("24");
    EXPECT_EQ(text(net), "24");

    // Typed sums compute a net value of 60; it reaches the net cell through
    // data exchange, so the net cell's limits do not empty it.
    dlg.CellEdit(L::kOpponentNet)->setText("");
    QTest::keyClicks(dlg.CellEdit(L::SumCell(0, 0)), "50");
    QTest::keyClicks(dlg.CellEdit(L::SumCell(0, 1)), "-10");
    EXPECT_EQ(text(net), "60");
    EXPECT_EQ(dlg.Cell(L::kStarterNet), "60");
}

TEST_F(LaneCardDialogTest, ButtonsFollowTheLanes)
{
    makeTeamList(7);
    CBahnkartenDlg dlg(view);
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_TRUE(dlg.WeiterButton()->isEnabled());
    EXPECT_FALSE(dlg.ZurueckButton()->isEnabled());
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    for (int lane = 1; lane <= 2; ++lane) {
        dlg.CellEdit(L::kStarterNet)->setText("5");
        dlg.CellEdit(L::kOpponentNet)->setText("2");
        QTest::mouseClick(dlg.WeiterButton(), Qt::LeftButton);
    }
    EXPECT_EQ(dlg.m_nBahn, 3);
    EXPECT_FALSE(dlg.WeiterButton()->isEnabled());
    EXPECT_TRUE(dlg.ZurueckButton()->isEnabled());
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    EXPECT_TRUE(dlg.ErgebnisseButton()->isEnabled());
    EXPECT_EQ(text(dlg.CellEdit(L::kStarterNet)), "");
}

TEST_F(LaneCardDialogTest, TheResultListIsReleasedOnEveryWayOut)
{
    makeTeamList(2); // one lane: results and OK at once
    CBahnkartenDlg::SetResultListFactory([](CBahnkartenDlg&) { return new QWidget; });

    enum class Way { Cancel, Ok, Escape, EmptyHeatField, Destroyed };
    for (Way way : {Way::Cancel, Way::Ok, Way::Escape, Way::EmptyHeatField, Way::Destroyed}) {
        auto dlg = std::make_unique<CBahnkartenDlg>(view);
        ASSERT_TRUE(dlg->InitDialog());
        dlg->show();
        dlg->CellEdit(L::kStarterNet)->setText("5");
        dlg->CellEdit(L::kOpponentNet)->setText("2");
        QTest::mouseClick(dlg->ErgebnisseButton(), Qt::LeftButton);
        QPointer<QWidget> list = dlg->GetResultList();
        ASSERT_FALSE(list.isNull());
        // A second press neither opens nor refills a list.
        QTest::mouseClick(dlg->ErgebnisseButton(), Qt::LeftButton);
        EXPECT_EQ(dlg->GetResultList(), list.data());

        switch (way) {
        case Way::Cancel:
            QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
            break;
        case Way::Ok:
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            break;
        case Way::Escape:
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
            break;
        case Way::EmptyHeatField:
            ui().answers = {plat::IDCANCEL};
            QTest::keyClick(dlg->HeatCombo()->lineEdit(), Qt::Key_Backspace);
            EXPECT_EQ(dlg->m_end, L::End::Cancelled);
            break;
        case Way::Destroyed:
            dlg.reset();
            break;
        }
        EXPECT_TRUE(list.isNull()) << static_cast<int>(way);
        if (dlg) {
            EXPECT_FALSE(dlg->isVisible());
        }
        view.m_list.DeleteAllItems();
        while (view.m_list.GetColumnCount() > 0)
            view.m_list.DeleteColumn(0);
        makeTeamList(2);
    }
}

TEST_F(LaneCardDialogTest, TheViewsCommandRunsTheDialog)
{
    CGleitorView mainView;
    mainView.m_languageName = "deutsch";
    mainView.m_modeTeamLayout = true;
    for (int r = 0; r < 2; ++r) {
        mainView.m_list.InsertItem(r, std::to_string(r + 1));
        mainView.m_list.SetItemText(r, 1, std::to_string(r + 1));
    }
    // Without an event file the dialog warns and is never shown.
    ASSERT_TRUE(mainView.GetCommandMap().Run(cmd::InputLaneCards));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find("noch nicht gespeichert"), std::string::npos);
}

} // namespace

TEST_F(LaneCardDialogTest, ItsMessageBoxStandsCentredOverIt)
{
    makeTeamList(5);
    CBahnkartenDlg dlg(view);
    ASSERT_TRUE(dlg.InitDialog());
    dlg.setModal(true);
    dlg.show();
    dlg.move(20, 40);

    // "weiter" without the starting team's result: "Bitte geben Sie das Ergebnis des Anspielers ein!"
    QRect box;
    QString text;
    testsupport::inspectRealDialog([&] { dlg.WeiterButton()->click(); },
                                   [&](QWidget* shown) {
                                       box = shown->frameGeometry();
                                       if (auto* message = qobject_cast<QMessageBox*>(shown))
                                           text = message->text();
                                   });
    EXPECT_EQ(text, plat::toQString(msg(39)));
    ASSERT_TRUE(box.isValid());
    const QPoint off = box.center() - dlg.frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
    EXPECT_TRUE(dlg.isVisible()); // the card stays open
}

TEST_F(LaneCardDialogTest, EscapeAndTheCloseBoxAskBeforeConfirmedLanesAreThrownAway)
{
    makeTeamList(6);
    CBahnkartenDlg dlg(view);
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    // Two lanes confirmed with weiter, the third typed.
    for (const char* nets : {"86", "75"}) {
        QTest::keyClicks(dlg.CellEdit(L::kStarterNet), QString(QChar(nets[0])));
        QTest::keyClicks(dlg.CellEdit(L::kOpponentNet), QString(QChar(nets[1])));
        dlg.WeiterButton()->click();
    }
    QTest::keyClicks(dlg.CellEdit(L::kStarterNet), "4");
    const std::string heat = readFile(heatFile(1));

    // Escape, then the close box, answered "keep": still open on lane 3 with its value.
    ui().reset();
    ui().answers = {plat::IDNO, plat::IDNO};
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.close());
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.m_nBahn, 3);
    EXPECT_EQ(text(dlg.CellEdit(L::kStarterNet)), "4");
    EXPECT_EQ(readFile(heatFile(1)), heat);

    // "Discard": the heat holds what it held before the dialog opened.
    ui().answers = {plat::IDYES};
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(exists(heatFile(1)));
}

TEST_F(LaneCardDialogTest, TheCardIsDrawnWithItsGrid)
{
    makeTeamList(6);
    CBahnkartenDlg dlg(view);
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    const QImage image = dlg.grab().toImage();
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const QRect end1 = dlg.CellEdit(L::EndCell(side, 0, 1))->geometry();
        const QRect end2 = dlg.CellEdit(L::EndCell(side, 0, 2))->geometry();
        const QRect penalty = dlg.CellEdit(L::EndCell(side, 2, 1))->geometry();
        // Between two end cells the top line of the plus row shows, and the
        // blue line over the penalty row.
        const int gap = end1.right() + 1;
        ASSERT_LT(gap, end2.left());
        EXPECT_EQ(image.pixelColor(gap, end1.top()), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(gap, penalty.top()), QColor(0, 0, 255));
        // Between the plus and the minus row the left edge of end cell 2.
        const int rowGap = end2.bottom() + 1;
        ASSERT_LT(rowGap, dlg.CellEdit(L::EndCell(side, 1, 2))->geometry().top());
        EXPECT_EQ(image.pixelColor(end2.left(), rowGap), QColor(Qt::black));
    }
}

namespace {

// Answers the program's real message boxes, each with the next button of
// `answers`, and keeps their texts: a real box takes the focus from the field
// the user typed into, as it does on the screen.
class RealBoxes {
public:
    explicit RealBoxes(std::deque<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers))
    {
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || m_seen.contains(box))
                return;
            m_seen.append(box);
            texts.push_back(box->text());
            const QMessageBox::StandardButton answer = m_answers.empty() ? QMessageBox::Cancel : m_answers.front();
            if (!m_answers.empty())
                m_answers.pop_front();
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        });
        m_poll.start();
        plat::setUiHandler(nullptr);
    }
    ~RealBoxes() { plat::setUiHandler(&testsupport::scriptedUi()); }

    std::vector<QString> texts;

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    QList<QPointer<QMessageBox>> m_seen;
    QTimer m_poll;
};

TEST_F(LaneCardDialogTest, AHeatOrRoundTypedAsksOnceAndTheAnswerHolds)
{
    // Heat 2 of round 1 and heat 1 of round 2 hold cards; the dialog opens
    // on heat 1 of round 1, which holds none.
    makeTeamList(4);
    writeHeatWithCards(2, 2);
    writeHeatWithCards(1, 2, 2);
    const std::string reentry = msg(7) + "\n" + msg(8);
    struct Case {
        bool round; // typed into the round field, else the heat field
        QMessageBox::StandardButton answer;
        bool leaveByEnter; // else the user clicks into a cell
    };
    for (const Case c : {Case{false, QMessageBox::Cancel, false}, Case{false, QMessageBox::Ok, false},
                         Case{false, QMessageBox::Cancel, true}, Case{true, QMessageBox::Cancel, false},
                         Case{true, QMessageBox::Ok, true}}) {
        SCOPED_TRACE(std::string(c.round ? "round" : "heat") + (c.answer == QMessageBox::Ok ? " OK" : " Cancel")
                     + (c.leaveByEnter ? " Enter" : " click"));
        const std::string file = c.round ? heatFile(1, 2) : heatFile(2);
        const std::string stored = readFile(file);
        view.m_currentHeat = 1;
        view.m_currentRound = 1;
        CBahnkartenDlg dlg(view);
        ASSERT_TRUE(dlg.InitDialog());
        ASSERT_EQ(dlg.m_nDurchgang, 1);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QLineEdit* field = (c.round ? dlg.RoundCombo() : dlg.HeatCombo())->lineEdit();
        {
            RealBoxes boxes({c.answer});
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, "2");
            if (c.leaveByEnter)
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::mouseClick(dlg.CellEdit(L::kOpponentNet), Qt::LeftButton);
            std::vector<QString> questions;
            for (const QString& text : boxes.texts)
                if (text == plat::toQString(reentry))
                    questions.push_back(text);
            EXPECT_EQ(questions.size(), 1u);
        }
        if (c.answer == QMessageBox::Ok) {
            EXPECT_FALSE(dlg.m_bReadOnly);
            // Emptied while the dialog waits for the first card.
            QTRY_VERIFY(!dlg.RemovalPending());
            EXPECT_TRUE(decipher(file).empty());
            EXPECT_EQ(dlg.Cell(L::kStarterNet), "");
        } else {
            // Viewing: the stored card shows and its file is as it was.
            EXPECT_TRUE(dlg.m_bReadOnly);
            EXPECT_EQ(dlg.Cell(L::kStarterNet), "10");
            EXPECT_EQ(readFile(file), stored);
        }
        // Cancel gives back a heat entered again; the next case finds it stored.
        ui().answers = {plat::IDYES};
        dlg.CancelButton()->click();
        EXPECT_EQ(readFile(file), stored);
    }
}

} // namespace

TEST_F(LaneCardDialogTest, AHeatEnteredAgainIsTakenOutWhileTheDialogWaits)
{
    makeTeamList(4);
    for (int heat = 1; heat <= 4; ++heat)
        keyLanesAndOk(*open(), {{"10", "4"}, {"7", "7"}});
    auto standings = [&] {
        std::string all;
        for (int team = 1; team <= 4; ++team)
            all += standingsOf(team) + "|";
        return all;
    };
    const std::string counted = standings();
    CBahnkartenDlg dlg(view);
    ui().answers = {plat::IDOK, plat::IDOK}; // every heat holds cards; enter the last again
    ASSERT_TRUE(dlg.InitDialog());
    dlg.show();
    ASSERT_TRUE(dlg.RemovalPending());
    EXPECT_FALSE(decipher(heatFile(4)).empty());
    EXPECT_EQ(standings(), counted);
    // Without a key pressed the steps run out, and the heat is out and empty.
    QTRY_VERIFY(!dlg.RemovalPending());
    EXPECT_TRUE(decipher(heatFile(4)).empty());
    EXPECT_NE(standings(), counted);
}
