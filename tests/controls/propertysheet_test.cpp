/*
 * Drives a property sheet by keys, clicks and direct calls, and checks that the active page, the
 * banner and the buttons agree. The Sheet helper builds and shows a sheet of up to three pages,
 * and CountingPage records which calls the sheet makes on each page. Pages get their window on
 * first activation, so the counters also tell which pages were ever opened. Each test builds
 * sheets of its own, so no counts carry over.
 */
#include "controls/propertysheet.h"

#include "platform/qtlanguage.h"
#include "platform/ui.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts the calls from the sheet and, through allowLeave, can refuse to lose the activation.
class CountingPage : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;
    int inits = 0;
    int applies = 0;
    int cancels = 0;
    bool allowLeave = true;
    bool OnInitDialog() override
    {
        ++inits;
        return true;
    }
    bool OnKillActive() override { return allowLeave; }
    bool OnApply() override
    {
        ++applies;
        return true;
    }
    void OnCancel() override { ++cancels; }
};

// The pages are declared before the sheet, so the sheet is destroyed first and never holds pages
// that are already gone.
struct Sheet {
    CountingPage font{"Schrift"}, points{"Punkte"}, list{"Liste"};
    std::unique_ptr<CMyPropertySheet> sheet;

    // At most three pages, as the arrays below hold three. The default flags leave out the Apply
    // button, and whatever flags are passed replace that default.
    explicit Sheet(int pages = 3, unsigned flags = PSH_NOAPPLYNOW)
    {
        sheet = std::make_unique<CMyPropertySheet>("Eigenschaften", nullptr, 0);
        sheet->m_psh.dwFlags |= flags;
        CountingPage* all[] = {&font, &points, &list};
        const QColor colours[] = {QColor(23, 130, 210), QColor(123, 130, 210), QColor(128, 255, 255)};
        for (int i = 0; i < pages; ++i) {
            CMyPropertySheet::PageHeader h;
            h.title = all[i]->GetTitle() + " einstellen";
            h.subtitle = i == 2 ? "Untertitel" : "";
            h.backgroundColor = colours[i];
            // Alignment, colour and title differ from page to page, so a banner left over from
            // another page is noticed.
            h.alignment = i;
            h.icon = i == 2 ? 2149 : 0;
            sheet->AddPage(all[i], h);
        }
        sheet->show();
    }
    // Sends the key to the focused widget if that belongs to this sheet, as a real key press would
    // go, and otherwise to the sheet itself, since the focus may be nowhere or in another window.
    void key(Qt::Key k)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == sheet.get() ? target : sheet.get(), k);
    }
};

} // namespace

TEST(PropertySheet, PageKeysSwitchPagesWrappingAround)
{
    Sheet s;
    EXPECT_EQ(s.sheet->GetActiveIndex(), 0);
    // Page Down goes to the page before and Page Up to the one after: from page 0 down wraps to 2,
    // and up from there wraps to 0.
    s.key(Qt::Key_PageDown);
    EXPECT_EQ(s.sheet->GetActiveIndex(), 2);
    EXPECT_EQ(s.sheet->Banner().GetTitle(), "Liste einstellen");
    s.key(Qt::Key_PageUp);
    EXPECT_EQ(s.sheet->GetActiveIndex(), 0);
    s.key(Qt::Key_PageUp);
    EXPECT_EQ(s.sheet->GetActiveIndex(), 1);
    EXPECT_EQ(s.sheet->Banner().GetTitle(), "Punkte einstellen");

    // With the focus on the OK button the keys work all the same.
    s.sheet->Button(CMyPropertySheet::ButtonOk)->setFocus();
    s.key(Qt::Key_PageUp);
    EXPECT_EQ(s.sheet->GetActiveIndex(), 2);

    // With a single page both keys wrap onto the page itself.
    Sheet single(1);
    single.key(Qt::Key_PageDown);
    single.key(Qt::Key_PageUp);
    EXPECT_EQ(single.sheet->GetActiveIndex(), 0);
}

TEST(PropertySheet, ClickingATabShowsThatPagesHeader)
{
    Sheet s;
    QTabBar* bar = s.sheet->TabControl()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(s.sheet->GetActiveIndex(), 2);
    CBannerCtrl& banner = s.sheet->Banner();
    EXPECT_EQ(banner.GetTitle(), "Liste einstellen");
    EXPECT_EQ(banner.GetDescription(1), "Untertitel");
    EXPECT_EQ(banner.GetAlignment(), 2);
    const QImage image = banner.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(banner.width() / 2, 10)), QColor(128, 255, 255));
}

TEST(PropertySheet, BannerOnTopAndButtonsInAColumnOnTheRight)
{
    Sheet s;
    QTabWidget* tabs = s.sheet->TabControl();
    const QRect banner = s.sheet->Banner().geometry();
    // The banner reaches one pixel past the sheet at the top and in width one on each side, hence
    // -1 and width + 2.
    EXPECT_EQ(banner.top(), -1);
    EXPECT_EQ(banner.width(), s.sheet->width() + 2);
    EXPECT_GT(tabs->geometry().top(), banner.bottom());

    QPushButton* ok = s.sheet->Button(CMyPropertySheet::ButtonOk);
    QPushButton* cancel = s.sheet->Button(CMyPropertySheet::ButtonCancel);
    // Buttons the flags do not ask for are not made, and Button() gives null for them, so callers
    // must check.
    EXPECT_EQ(s.sheet->Button(CMyPropertySheet::ButtonApply), nullptr);
    EXPECT_EQ(s.sheet->Button(CMyPropertySheet::ButtonHelp), nullptr);
    EXPECT_GT(ok->x(), tabs->geometry().right());
    EXPECT_EQ(cancel->x(), ok->x());
    EXPECT_GT(cancel->y(), ok->geometry().bottom());
    EXPECT_LE(cancel->geometry().bottom(), tabs->geometry().bottom());

    // Passing only PSH_HASHELP drops PSH_NOAPPLYNOW, so this sheet has both Apply and Help. Apply
    // stays disabled until a page reports a change.
    Sheet withApply(3, PSH_HASHELP);
    QPushButton* apply = withApply.sheet->Button(CMyPropertySheet::ButtonApply);
    QPushButton* help = withApply.sheet->Button(CMyPropertySheet::ButtonHelp);
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_GT(help->y(), apply->y());
    EXPECT_FALSE(apply->isEnabled());
    withApply.font.SetModified();
    EXPECT_TRUE(apply->isEnabled());
}

TEST(PropertySheet, PagesAreCreatedOnFirstActivationAndAppliedOnOk)
{
    Sheet s;
    EXPECT_EQ(s.font.inits, 1);
    EXPECT_FALSE(s.points.HasWindow());
    EXPECT_EQ(s.points.inits, 0);

    // A page that refuses to be left keeps the sheet on it.
    s.font.allowLeave = false;
    EXPECT_FALSE(s.sheet->SetActivePage(1));
    EXPECT_EQ(s.sheet->GetActiveIndex(), 0);
    s.font.allowLeave = true;

    // Going to page 1 and back initialises it once; a later return would not run OnInitDialog
    // again.
    EXPECT_TRUE(s.sheet->SetActivePage(1));
    EXPECT_TRUE(s.sheet->SetActivePage(0));
    EXPECT_EQ(s.points.inits, 1);
    EXPECT_EQ(s.sheet->Banner().GetTitle(), "Schrift einstellen");

    QTest::mouseClick(s.sheet->Button(CMyPropertySheet::ButtonOk), Qt::LeftButton);
    EXPECT_EQ(s.sheet->result(), QDialog::Accepted);
    EXPECT_EQ(s.font.applies, 1);
    EXPECT_EQ(s.points.applies, 1);
    // The third page was never opened, so OK does not apply it.
    EXPECT_EQ(s.list.applies, 0);

    // The pages stay the caller's after the sheet is gone.
    s.sheet.reset();
    // The sheet lets go of its pages and does not delete them, which matters because they are
    // members, not heap objects.
    EXPECT_EQ(s.font.parentWidget(), nullptr);
}

TEST(PropertySheet, CancelTellsTheCreatedPages)
{
    Sheet s;
    QTest::keyClick(s.sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(s.sheet->result(), QDialog::Rejected);
    // Only the first page was opened, so only it hears of the cancel.
    EXPECT_EQ(s.font.cancels, 1);
    EXPECT_EQ(s.points.cancels, 0);
}

TEST(PropertySheet, ItsButtonsReadAsQtsOwnInTheChosenLanguage)
{
    // Builds a new sheet on each call, so the buttons are made after the language was chosen.
    // PSH_HASHELP is needed because the loop calls text() on all four buttons without a null
    // check.
    const auto texts = [] {
        Sheet s(3, PSH_HASHELP);
        QStringList out;
        for (int which : {CMyPropertySheet::ButtonOk, CMyPropertySheet::ButtonCancel, CMyPropertySheet::ButtonApply,
                          CMyPropertySheet::ButtonHelp})
            out << s.sheet->Button(which)->text().remove(QLatin1Char('&'));
        return out;
    };
    ASSERT_TRUE(plat::setQtLanguage("deutsch"));
    EXPECT_EQ(texts(), (QStringList{"OK", "Abbrechen", "Anwenden", "Hilfe"}));
    plat::setQtLanguage("englisch");
    EXPECT_EQ(texts(), (QStringList{"OK", "Cancel", "Apply", "Help"}));
}
