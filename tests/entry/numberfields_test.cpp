// The number fields of the entry dialogs take only numbers: no letter that a
// count, a place, a start number or a font size was typed with, and amounts
// with the decimal comma a German user types.
#include "controls/controlid.h"
#include "entry/mannschafteneingebendlg.h"
#include "entry/mannschaftsschiessenfinaledlg.h"
#include "entry/mannschaftsstartkartedlg.h"
#include "entry/wettkampfdatendlg.h"
#include "entry/zielbewerbdlg.h"

#include "entry_fixture.h"
#include "support/typing.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include <memory>

namespace {

class NumberFields : public entrytest::TeamEntryTest {
protected:
    // What typing over each field leaves: a whole number drops its letters;
    // an amount too, so that letters alone leave it as it was, and it keeps
    // its comma (a point becomes one).
    void expectNumbersOnly(QWidget* dialog, std::initializer_list<int> whole, std::initializer_list<int> amounts = {})
    {
        for (int id : whole) {
            QWidget* field = FindDlgItem(dialog, id);
            ASSERT_NE(field, nullptr) << id;
            field->setEnabled(true);
            EXPECT_EQ(testsupport::typeOver(field, QStringLiteral("a1b")), "1") << id;
        }
        for (int id : amounts) {
            QWidget* field = FindDlgItem(dialog, id);
            ASSERT_NE(field, nullptr) << id;
            const std::string former = testsupport::typeOver(field, QString());
            EXPECT_EQ(testsupport::typeOver(field, QStringLiteral("abc")), former) << id;
            EXPECT_EQ(testsupport::typeOver(field, QStringLiteral("7.5x0")), "7,50") << id;
        }
    }
};

TEST_F(NumberFields, EveryNumberFieldOfTheEntryDialogsTakesOnlyNumbers)
{
    addTeams(4);
    {
        CMannschaftsstartkarteDlg dialog(view);
        dialog.OnInitDialog();
        // Start number and font size; the six fines.
        expectNumbersOnly(&dialog, {1228, 1054}, {1278, 1280, 1285, 1286, 1287, 1288});
    }
    {
        CZielbewerbDlg dialog(view);
        dialog.OnInitDialog();
        // Start and lane number, the range of start numbers.
        expectNumbersOnly(&dialog, {1295, 1301, 1305, 1306});
    }
    {
        CMannschaftsschiessenFinaleDlg dialog(view);
        dialog.InitDialog();
        // The count of teams and the games of a pair.
        expectNumbersOnly(&dialog, {1146, 1154});
    }
    {
        auto dialog = std::make_unique<CMannschaftenEingebenDlg>(view);
        view.m_pTeamEntryDlg = dialog.get();
        ASSERT_TRUE(dialog->CreateAndInit());
        // The player count of the printout.
        expectNumbersOnly(dialog.get(), {1054});
        view.m_pTeamEntryDlg = nullptr;
    }
}

TEST_F(NumberFields, TheEntryFeeTakesAnAmountOnlyAndKeepsItsComma)
{
    const struct {
        const char* typed;
        const char* startgeld;
    } cases[] = {
        {"abc", "00,00  \x80"}, // nothing of it lands: the fee stays
        {"15", "15,00  \x80"},
        {"15,5", "15,5  \x80"},
        {"15.50", "15,50  \x80"},
    };
    view.m_eventFilePath = path("Liga/liga.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        view.m_Startgeld = "00,00  \x80";
        auto* dialog = new CWettkampfdatenDlg(view);
        view.m_pContestDataDlg = dialog;
        dialog->CreateAndInit();
        testsupport::typeOver(FindDlgItem(dialog, 1024), QString::fromLatin1(c.typed));
        qobject_cast<QPushButton*>(FindDlgItem(dialog, 1))->click();
        EXPECT_EQ(view.m_Startgeld, c.startgeld);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
