// The settings sheet as the view's command runs it: the font page with its
// place ranges and font buttons, the points page, the list page, and what
// OK, Cancel and the font buttons write.
#include "settings_fixture.h"

#include "controls/hoverbutton.h"
#include "controls/propertysheet.h"
#include "platform/filewriter.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "printing/mypreviewview.h"
#include "settings/proppagefont.h"
#include "settings/proppagelistview.h"
#include "settings/proppagepoints.h"
#include "settings/settingsfile.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <filesystem>
#include <cerrno>
#include <functional>
#include <utility>

using settingstest::SettingsTest;

namespace {

const char* kFile = "Sonstiges/Eigenschafts_Werte.ini";

// The members are references into the sheet that the view owns, so a Pages object is good only
// inside the callback that `run` passes it to.
struct Pages {
    CMyPropertySheet& sheet;
    CPropPageFont& font;
    CPropPagePoints& points;
    CPropPageListView& list;
};

// The pixels of a picture that are nearly `colour`.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison yields 0 or 1 and is added to the count. The limit is on the sum of
            // the three channel differences: against pure red, (255, 29, 29) differs by 58 and
            // counts, (255, 30, 30) differs by 60 and does not. Black is 255 away and white 510,
            // so ordinary text and paper stay out, while slightly blended edges of red glyphs are
            // still found.
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <
                     60;
        }
    return count;
}

// Sizes are in tenths of a point, so 160 means 16 pt. Only the red channel can be set here;
// whatever is not assigned keeps the default of FontChoice.
plat::FontChoice font(const std::string& face, int tenths, int weight, int red = 0)
{
    plat::FontChoice f;
    f.face = face;
    f.sizeTenths = tenths;
    f.weight = weight;
    f.red = red;
    return f;
}

} // namespace

// Drives the real properties command without a user. `run` works the sheet and closes it,
// `section` then reads back what reached the file, and the tests compare that with the members of
// the view. Files, stored fonts and queued dialog answers have to be prepared before `run`,
// because the command does all its work inside that call.
class SettingsSheet : public SettingsTest {
protected:
    // Runs the settings command; `use` works the sheet, which then closes
    // with OK (`ok`) or Cancel. The command's result as the sheet gave it.
    int run(const std::function<void(Pages&)>& use, bool ok)
    {
        // Stays -1 if the command never gets as far as the runner, which matches neither IDOK nor
        // IDCANCEL.
        int result = -1;
        // The runner takes the place of the modal loop: the command calls it with the sheet
        // already made and goes on with the result it returns. It captures locals of this call by
        // reference, so it may run only until `run` returns; each `run` installs its own before it
        // starts the command.
        view->SetModalRunner([&](CGleitorView::ViewDialog kind) {
            EXPECT_EQ(kind, CGleitorView::ViewDialog::Properties);
            CMyPropertySheet& sheet = *view->m_pPropertySheet;
            sheet.show();
            // The page order is fixed here: 0 font, 1 points, 2 list. The same indexes go to
            // `showPage`, and the casts rely on them, since a page of another type would give a
            // null pointer.
            Pages pages{sheet, *dynamic_cast<CPropPageFont*>(sheet.GetPage(0)),
                        *dynamic_cast<CPropPagePoints*>(sheet.GetPage(1)),
                        *dynamic_cast<CPropPageListView*>(sheet.GetPage(2))};
            if (use)
                use(pages);
            // OK goes through the click of the real button, so its handler decides whether the
            // sheet is accepted, and the result is read from the sheet afterwards instead of being
            // taken from `ok`. Cancel calls reject() directly.
            if (ok)
                sheet.Button(CMyPropertySheet::ButtonOk)->click();
            else
                sheet.reject();
            result = sheet.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
            sheet.hide();
            return result;
        });
        view->OnProperties();
        return result;
    }
    // Positions count from 1, as the sections stand in the file: 1 the place ranges, 2 to 4 the
    // range fonts, 5 the points, 6 the list page. A position past the end gives an empty vector,
    // so the comparison in the test fails with a readable message instead of reading out of
    // bounds. The position must be at least 1.
    std::vector<std::string> section(int position) const
    {
        const auto sections = deciphered(kFile);
        return position <= static_cast<int>(sections.size()) ? sections[static_cast<size_t>(position - 1)].values()
                                                             : std::vector<std::string>();
    }
    // The controls of a page are used only after it has its window, which is what this checks. A
    // failed assertion leaves this helper alone; the calling lambda goes on.
    void showPage(Pages& pages, int index)
    {
        pages.sheet.SetActivePage(index);
        ASSERT_TRUE(pages.sheet.GetPage(index)->HasWindow());
    }
};

TEST_F(SettingsSheet, WithoutAFileThePagesShowTheStandardValuesAndOkWritesTheWholeFile)
{
    run(
        [&](Pages& p) {
            // The places are the text of the edit fields and need no items behind them, which is
            // why 1 to 6 can show while the drop-down list is empty.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(p.font.m_comboRange[static_cast<size_t>(i)]->currentText(), QString::number(i + 1));
            EXPECT_EQ(p.font.m_comboRange[0]->count(), 0) << "no rows, no places to offer";
            EXPECT_FALSE(p.font.m_checkShowInPrintout->isChecked());
            EXPECT_EQ(p.font.m_labels[0][0]->text(), "von");
            showPage(p, 1);
            EXPECT_EQ(p.points.Values(), (std::vector<std::string>{"2", "1", "0"}));
            EXPECT_EQ(plat::fromQString(p.points.m_labelWin->text()), text("EIGENSCHAFTEN", "Punkte_Sieg"));
            showPage(p, 2);
            EXPECT_EQ(p.list.Values(), (std::vector<std::string>{"Arial", "140", "0", "0", "0", "0", "0", "0", "0",
                                                                 "0", "0"}));
            EXPECT_FALSE(p.list.m_checkShowInList->isChecked());
            EXPECT_FALSE(p.list.m_checkUseDefaults->isChecked());
        },
        true);

    const auto sections = deciphered(kFile);
    ASSERT_EQ(sections.size(), 6u);
    const std::vector<std::string> names = {"Page_1_Font_1", "Page_1_Font_2", "Page_1_Font_3",
                                            "Page_1_Font_4", "Page_2_Points", "Page_3_ListView"};
    // Seven are the six places and the printout box, ten make up a range font, three are win, draw
    // and loss, and eleven are the list font with its two boxes at the end.
    const std::vector<size_t> counts = {7, 10, 10, 10, 3, 11};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sections[i].name, names[i]);
        EXPECT_EQ(sections[i].entries.size(), counts[i]);
    }
    // The untouched fonts hold 400 as their third value, whereas a font chosen by button is stored
    // with 0 or 1 there, as the cancelled-sheet test below shows.
    for (int position = 2; position <= 4; ++position)
        EXPECT_EQ(section(position),
                  (std::vector<std::string>{"Arial", "140", "400", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(section(1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "0"}));
}

TEST_F(SettingsSheet, TypedPointsCountAfterOkAndUnvisitedPagesAreWrittenAsTheyWereRead)
{
    run(
        [&](Pages& p) {
            showPage(p, 1);
            p.points.m_editWin->setText("3");
            p.points.m_editDraw->setText("1");
            p.points.m_editLoss->setText("0");
        },
        true);
    EXPECT_EQ(view->m_pointsWin, 3);
    EXPECT_EQ(section(5), (std::vector<std::string>{"3", "1", "0"}));

    // OK on the first page alone: both other pages are shown before the write.
    const std::vector<std::string> list = {"Courier", "95", "1", "0", "0", "1", "200", "10", "20", "1", "0"};
    // Only the list section is handed over, and the points typed above must survive that, as the
    // check of section 5 shows. The values are chosen to differ from the standard ones throughout
    // the font name, size and colour, so a page that wrote its defaults would be noticed.
    ASSERT_EQ(settingsfile::Write({{settingsfile::kListView, list}}), settings::WriteOutcome::Written);
    // An empty function means that no page is touched: `run` skips the call and goes straight to
    // OK.
    run({}, true);
    EXPECT_EQ(section(5), (std::vector<std::string>{"3", "1", "0"}));
    EXPECT_EQ(section(6), list);
    EXPECT_TRUE(view->m_listColouring);
    EXPECT_EQ(view->m_listFont.face, "Courier");
}

TEST_F(SettingsSheet, PointsAndPlacesTakeNoLetters)
{
    run(
        [this](Pages& p) {
            showPage(p, 1);
            // The minus sign is accepted and only the letters are dropped, so "-a1b" leaves "-1":
            // negative points are valid input. The place fields below are given no sign.
            for (QLineEdit* points : {p.points.m_editWin, p.points.m_editDraw, p.points.m_editLoss})
                EXPECT_EQ(testsupport::typeOver(points, QStringLiteral("-a1b")), "-1");
            showPage(p, 0);
            for (QComboBox* place : p.font.m_comboRange)
                EXPECT_EQ(testsupport::typeOver(place, QStringLiteral("a1b")), "1");
        },
        true);
    EXPECT_EQ(section(5), (std::vector<std::string>{"-1", "-1", "-1"}));
}

TEST_F(SettingsSheet, PointsConfirmedIntoAnEmptyFileLandInTheirPlace)
{
    // The file exists but holds no section, unlike the first test, where there is none at all. The
    // points belong in fifth place, so the four sections before them have to be written along with
    // them.
    writeFile(kFile, "");
    run(
        [&](Pages& p) {
            showPage(p, 1);
            p.points.m_editWin->setText("3");
        },
        true);
    const auto sections = deciphered(kFile);
    ASSERT_EQ(sections.size(), 6u);
    EXPECT_EQ(sections[4].name, "Page_2_Points");
    EXPECT_EQ(view->m_pointsWin, 3);
}

// A points section of another key count used to leave the fields empty, and
// OK stored three empty texts, read as 0 points for everything.
TEST_F(SettingsSheet, APointsSectionOfAnotherKeyCountShowsTheStandardPoints)
{
    // The first four sections have their regular 7, 10, 10 and 10 values, so the points with four
    // values instead of three are the only section of a wrong size. None of the stored 3, 1, 0 may
    // be taken over: the page shows 2, 1, 0, and OK writes these back.
    writeEnciphered(kFile, {{"1", "2", "3", "4", "5", "6", "0"},
                            std::vector<std::string>(10, "0"),
                            std::vector<std::string>(10, "0"),
                            std::vector<std::string>(10, "0"),
                            {"3", "1", "0", "9"}});
    run(
        [&](Pages& p) {
            showPage(p, 1);
            EXPECT_EQ(p.points.Values(), (std::vector<std::string>{"2", "1", "0"}));
        },
        true);
    EXPECT_EQ(section(5), (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(view->m_pointsWin, 2);
    EXPECT_EQ(view->m_pointsDraw, 1);
}

TEST_F(SettingsSheet, AFontButtonStoresItsRangeAtOnceAlsoWhenTheSheetIsCancelled)
{
    // The drop-down lists of the font page offer one place for each row of the team list, hence
    // the count of 4 checked below.
    for (int r = 0; r < 4; ++r)
        view->m_list.InsertItem(r, "");
    // A stored font of 12.5 pt opens the dialog at 12 pt; weight 600 is not bold.
    ASSERT_EQ(settingsfile::Write({{settingsfile::kFontRange2,
                                    {"Courier", "125", "1", "1", "0", "0", "0", "128", "0", "0"}}}),
              settings::WriteOutcome::Written);
    // The answer has to be queued before the sheet runs, because the button opens the font dialog
    // in the middle of `run`. Weight 600 tests the border: it is stored as 0 in the third value.
    ui().fontAnswers.push_back(font("Liberation Serif", 160, 600, 255));
    const int result = run(
        [&](Pages& p) {
            EXPECT_EQ(p.font.m_comboRange[1]->count(), 4) << "the places of the teams in the list";
            showPage(p, 1);
            p.points.m_editWin->setText("4");
            // The points page has been shown and edited by now, which is why its 4 reaches the
            // file although the sheet ends with Cancel.
            p.sheet.SetActivePage(0);
            // Button index 1 belongs to the second range, which is section 3 of the file. Its
            // sample takes on the chosen red as background at once.
            p.font.m_btnFontRange[1]->click();
            EXPECT_EQ(p.font.m_sampleRange[1]->palette().color(QPalette::Base), QColor(255, 0, 0));
        },
        false);
    EXPECT_EQ(result, plat::IDCANCEL);
    ASSERT_EQ(ui().fontRequests.size(), 1u);
    EXPECT_EQ(ui().fontRequests[0].face, "Courier");
    EXPECT_EQ(ui().fontRequests[0].sizeTenths, 120);
    // The stored 1 in the third value comes back to the dialog as weight 700, and the 1 after it
    // as italic.
    EXPECT_EQ(ui().fontRequests[0].weight, 700);
    EXPECT_TRUE(ui().fontRequests[0].italic);
    EXPECT_EQ(ui().fontRequests[0].green, 128);

    EXPECT_EQ(section(3), (std::vector<std::string>{"Liberation Serif", "160", "0", "0", "0", "0", "255", "0", "0",
                                                    "0"}));
    EXPECT_EQ(section(5), (std::vector<std::string>{"4", "1", "0"})) << "the points page had been shown";
    EXPECT_EQ(view->m_pointsWin, 4) << "the points are read after Cancel too";
    EXPECT_FALSE(view->m_listColouring) << "Cancel leaves the list font";

    // Cancel in the font dialog changes nothing.
    const std::string before = readFile(kFile);
    // The one queued answer went to the first dialog, so this one ends without a font. The whole
    // file is compared, not just the section of this range.
    run([&](Pages& p) { p.font.m_btnFontRange[0]->click(); }, false);
    EXPECT_EQ(readFile(kFile), before);
}

TEST_F(SettingsSheet, OkStoresThePlaceRangesAndThePrintoutBoxAsShown)
{
    // Empty places fall back one by one to the default of their own position. With the 9 typed
    // below, the row "", "", 7, 8, "", "" becomes 1, 2, 7, 8, 5, 9, and the box is written back as
    // 1, not 01.
    writeEnciphered(kFile, {{"", "", "7", "8", "", "", "01"}});
    run(
        [&](Pages& p) {
            EXPECT_EQ(p.font.m_comboRange[0]->currentText(), "1") << "an empty stored place shows its default";
            EXPECT_EQ(p.font.m_comboRange[2]->currentText(), "7");
            EXPECT_TRUE(p.font.m_checkShowInPrintout->isChecked()) << "01 reads as 1";
            // The team list has no rows here, so 9 is not among the items; the typed text alone
            // counts.
            p.font.m_comboRange[5]->setEditText("9");
        },
        true);
    EXPECT_EQ(section(1), (std::vector<std::string>{"1", "2", "7", "8", "5", "9", "1"}));
}

TEST_F(SettingsSheet, TheListPageFontDialogStartsFromTheStoredFontAndKeepsTheBoxes)
{
    ASSERT_EQ(settingsfile::Write({{settingsfile::kListView,
                                    {"Courier", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0"}}}),
              settings::WriteOutcome::Written);
    // The answers are used in order: the first click gets a font, the second an empty answer,
    // which stands for Cancel.
    ui().fontAnswers.push_back(font("Liberation Mono", 110, 700));
    ui().fontAnswers.push_back(std::nullopt);
    run(
        [&](Pages& p) {
            showPage(p, 2);
            // Ticked before the font is chosen: the box stays ticked.
            p.list.m_checkShowInList->setChecked(true);
            // Unlike the buttons of the font page, this one does not write to the file. The chosen
            // font lives only in the page until OK.
            p.list.m_btnFont->click();
            EXPECT_TRUE(p.list.m_checkShowInList->isChecked());
            EXPECT_EQ(p.list.m_strFaceName, "Liberation Mono");
            // A second dialog starts from the stored font; Cancel keeps that.
            p.list.m_btnFont->click();
            // Opening the dialog again has reloaded Courier from the file, so the first choice is
            // lost and OK stores Courier at 100, with just the ticked box changed.
            EXPECT_EQ(p.list.m_strFaceName, "Courier");
        },
        true);
    ASSERT_EQ(ui().fontRequests.size(), 2u);
    EXPECT_EQ(ui().fontRequests[1].face, "Courier");
    EXPECT_EQ(section(6), (std::vector<std::string>{"Courier", "100", "0", "0", "0", "0", "0", "0", "0", "1", "0"}));
    EXPECT_TRUE(view->m_listColouring);
    EXPECT_EQ(view->GetListView()->font().pixelSize(), 10);
}

TEST_F(SettingsSheet, TheStandardSettingsBoxResetsTheListFontAtOk)
{
    // Face, size, weight and colour all differ from the standard font, so each part would show up
    // in section 6 if OK kept the choice.
    ui().fontAnswers.push_back(font("Liberation Mono", 200, 700, 90));
    run(
        [&](Pages& p) {
            showPage(p, 2);
            p.list.m_btnFont->click();
            p.list.m_checkShowInList->setChecked(true);
            // Ticked last, after the font was chosen. The reset covers the font values only: both
            // boxes are stored as ticked.
            p.list.m_checkUseDefaults->setChecked(true);
        },
        true);
    EXPECT_EQ(section(6), (std::vector<std::string>{"Arial", "140", "0", "0", "0", "0", "0", "0", "0", "1", "1"}));
    EXPECT_EQ(view->GetListView()->font().family(), "Arial");
}

TEST_F(SettingsSheet, AFileThatCannotBeWrittenIsReportedWithItsReason)
{
    // Without its folder the file cannot even be opened for writing, so the failure comes at the
    // first step, with ENOENT as the reason.
    std::filesystem::remove_all(plat::fsPath(path("Sonstiges")));
    run({}, true);
    ASSERT_EQ(ui().messages.size(), 1u);
    // No folder is no missing right: the general message, and the system's reason.
    EXPECT_EQ(ui().messages[0].text, notWritten(kFile, 37, "Oeffnen", ENOENT) + "\n");
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Fehler"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);

    // A write that fails after the file was opened is reported as well; the
    // missing rights are said only where the system refused for them.
    std::filesystem::create_directory(plat::fsPath(path("Sonstiges")));
    // Gives both faults below a known starting point: 5 points for a win on disk, against the 3
    // that is typed into the sheet.
    ASSERT_EQ(settingsfile::Write({{settingsfile::kPoints, {"5", "1", "0"}}}), settings::WriteOutcome::Written);
    const std::string before = readFile(kFile);
    // Both faults strike when the file is replaced, but with different reasons: EIO brings the
    // general message, EPERM the one about missing rights.
    const std::pair<std::function<void()>, std::string> faults[] = {
        {[] { plat::setWriteFaultForTesting(plat::WriteStep::Rename); }, notWritten(kFile, 37, "Ersetzen", EIO)},
        {[] { plat::setFileRefusedForTesting("Eigenschafts_Werte.ini"); }, notWritten(kFile, 33, "Ersetzen", EPERM)},
    };
    for (const auto& [fault, expected] : faults) {
        // Clears the messages of the run before, so that the count of 1 below covers this fault
        // alone.
        ui().reset();
        fault();
        run(
            [&](Pages& p) {
                showPage(p, 1);
                p.points.m_editWin->setText("3");
            },
            true);
        // Both faults are lifted whichever one was set, so neither reaches the next round or a
        // later test.
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setFileRefusedForTesting({});
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, expected + "\n");
        // A failed replacement must leave the old file byte for byte, and the view must hold the
        // stored 5, not the typed 3.
        EXPECT_EQ(readFile(kFile), before);
        EXPECT_EQ(view->m_pointsWin, 5);
    }
}

TEST_F(SettingsSheet, TheSheetTakesItsTextsFromTheLanguageFile)
{
    chooseLanguage("englisch");
    // Set along with the language file, before the sheet is built, as the titles and labels are
    // checked as soon as it runs.
    view->m_languageName = "englisch";
    run(
        [&](Pages& p) {
            EXPECT_EQ(plat::fromQString(p.sheet.windowTitle()), text("EIGENSCHAFTEN", "DlgText", "englisch"));
            EXPECT_EQ(p.font.GetTitle(), text("EIGENSCHAFTEN", "Schrift_Tab_Titel", "englisch"));
            EXPECT_EQ(plat::fromQString(p.font.m_checkShowInPrintout->text()),
                      text("LEV_Sponsoren", "Static_Anzeige", "englisch"));
            showPage(p, 2);
            EXPECT_EQ(plat::fromQString(p.list.m_checkShowInList->text()),
                      text("EIGENSCHAFTEN", "ListView_Anzeige_in_Liste", "englisch"));
            EXPECT_EQ(plat::fromQString(p.list.m_btnFont->toolTip()), text("MAIL", "Button_Oeffnen", "englisch"));
        },
        false);
}

TEST_F(SettingsSheet, TheFirstPrintAndPreviewAfterTheSheetShowTheRangeFontsJustChosen)
{
    // Eight teams, ranked.
    view->SetupTeamGroupA();
    for (int i = 0; i < 8; ++i) {
        const int row = view->m_list.InsertItem(i, std::to_string(i + 1));
        view->m_list.SetItemText(row, 1, std::to_string(i + 1));
        view->m_list.SetItemText(row, 2, "Verein " + std::to_string(i + 1));
    }
    // The rows were put into the list directly, so the count is set by hand to match them.
    view->m_rowCount = 8;
    const QColor red(255, 0, 0);

    // The ranges in the printout, places 1 and 2 in red.
    ui().fontAnswers.push_back(font("Liberation Serif", 200, 700, 255));
    // No places are stored, so the first range covers its standard places 1 and 2. The font is
    // stored at once by the button, the printout box only with OK.
    run(
        [&](Pages& p) {
            p.font.m_checkShowInPrintout->setChecked(true);
            p.font.m_btnFontRange[0]->click();
        },
        true);

    // The result list printed from the print menu, the first job after the sheet.
    const std::string pdf = path("list.pdf");
    ui().printAnswers.push_back(testsupport::PrintAnswer{pdf});
    view->OnResultListPrint();
    QProcess render;
    // A resolution of 40 dpi keeps the picture small and is enough to find red pixels. The tool
    // adds the page number to the given name, which makes the first page of this short list
    // page-1.png.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                              QString::fromStdString(pdf), QString::fromStdString(path("page"))});
    // False also when the program could not be started, so a machine without pdftoppm fails here
    // and not at the picture.
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage printed(QString::fromStdString(path("page-1.png")));
    ASSERT_FALSE(printed.isNull());
    EXPECT_GT(pixelsOf(printed, red), 0);

    // Out of the printout again: its preview, the first after the sheet, is black.
    run([&](Pages& p) { p.font.m_checkShowInPrintout->setChecked(false); }, true);
    view->OnResultListPreview();
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_EQ(pixelsOf(view->Preview()->PageImage(1), red), 0);
    // Each preview is closed before the sheet runs again, so the next one is built anew from the
    // changed settings.
    view->OnEndPrintPreview();
    run([&](Pages& p) { p.font.m_checkShowInPrintout->setChecked(true); }, true);
    view->OnResultListPreview();
    ASSERT_NE(view->Preview(), nullptr);
    EXPECT_GT(pixelsOf(view->Preview()->PageImage(1), red), 0);
    view->OnEndPrintPreview();
}
