// The association and club pictures dialog and its file
// "Sonstiges\Landesverband_Sponsoren_neu.ini".
#include "settings_fixture.h"

#include "controls/picturectrl.h"
#include "platform/filewriter.h"
#include "platform/text.h"
#include "platform/paths.h"
#include "settings/levsponsorenneudlg.h"
#include "settings/picturesettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTimer>
#include <cerrno>
#include <filesystem>

using settingstest::SettingsTest;

namespace {

const char* kFile = "Sonstiges/Landesverband_Sponsoren_neu.ini";

} // namespace

// Tests that need the dialog call its handlers directly instead of running it modally, so nothing
// blocks; the command test at the end is the exception. The helpers take and return plain values,
// while the file itself is enciphered.
class Pictures : public SettingsTest {
protected:
    // A bitmap file below the program folder; its full path.
    std::string bitmap(const std::string& rel, int width, int height)
    {
        const std::string full = path(rel);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(image.save(QString::fromStdString(plat::fsPath(full).string()), "BMP"));
        return full;
    }
    std::vector<std::string> values() const
    {
        // Without a section this gives an empty list, so a comparison with the expected values
        // fails cleanly instead of indexing past the end.
        const auto sections = deciphered(kFile);
        return sections.empty() ? std::vector<std::string>() : sections[0].values();
    }
    // The section and its keys get the names S1, K1, K2 and so on, not the real ones, so a test
    // that reads such a file back relies on position alone.
    void writeValues(const std::vector<std::string>& values) { writeEnciphered(kFile, {values}); }
};

TEST_F(Pictures, WithoutAFileTheDialogOpensEmptyAndOkWritesTheFirstFile)
{
    CLEVSponsorenNeuDlg dialog(*view);
    dialog.OnInitDialog();
    for (CPictureCtrl* preview : {dialog.m_previewAssocHeader, dialog.m_previewAssocFooter, dialog.m_previewClubHeader,
                                  dialog.m_previewClubFooter, dialog.m_previewAssocPdf})
        EXPECT_TRUE(preview->GetBitmap().isNull());
    for (QCheckBox* box : {dialog.m_checkShowAssocHeader, dialog.m_checkShowAssocFooter, dialog.m_checkShowClubHeader,
                           dialog.m_checkShowClubFooter})
        EXPECT_FALSE(box->isChecked());
    // This box is ticked although it is hidden: the user cannot change it here, and its state is
    // what OK stores as the tenth value.
    EXPECT_TRUE(dialog.m_checkShowAssocPdf->isChecked());
    EXPECT_TRUE(dialog.m_checkShowAssocPdf->isHidden());
    EXPECT_EQ(dialog.m_comboTopMargin->currentText(), "0.0");
    // Steps of a tenth of an inch from 0.0 to 3.0 make 31 entries, so entry 12 is 1.2.
    ASSERT_EQ(dialog.m_comboTopMargin->count(), 31);
    EXPECT_EQ(dialog.m_comboTopMargin->itemText(0), "0.0");
    EXPECT_EQ(dialog.m_comboTopMargin->itemText(12), "1.2");
    EXPECT_EQ(dialog.m_comboTopMargin->itemText(30), "3.0");
    EXPECT_EQ(plat::fromQString(dialog.windowTitle()), text("LEV_Sponsoren_Neu", "DlgText"));
    EXPECT_FALSE(exists(kFile));

    dialog.OnClickedOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto sections = deciphered(kFile);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "Landesverband");
    EXPECT_EQ(sections[0].keys(),
              (std::vector<std::string>{"Pfad_LEV_Kopfzeile", "Anzeige_LEV_Kopfzeile", "Pfad_LEV_Fusszeile",
                                        "Anzeige_LEV_Fusszeile", "Pfad_VEREIN_Kopfzeile", "Anzeige_VEREIN_Kopfzeile",
                                        "Pfad_VEREIN_Fusszeile", "Anzeige_VEREIN_Fusszeile", "Pfad_LEV_pdf",
                                        "Pfad_LEV_pdf_Anzeige", "Oberer_Rand"}));
    // Five pairs of path and flag, then the margin. The only "1" comes from the hidden box of the
    // PDF picture.
    EXPECT_EQ(sections[0].values(), (std::vector<std::string>{"", "0", "", "0", "", "0", "", "0", "", "1", "0.0"}));
    EXPECT_TRUE(view->m_sponsorShow[CGleitorViewData::AssocPdf]) << "read back into the view";
}

TEST_F(Pictures, ChosenPicturesShowAndOkHandsThemToTheView)
{
    const std::string club = bitmap("Sonstiges/verein.bmp", 60, 20);
    CLEVSponsorenNeuDlg dialog(*view);
    dialog.OnInitDialog();

    // Answers are queued before the call that opens the file dialog, and each browse uses up one.
    ui().fileAnswers.push_back(club);
    dialog.OnBrowseClubHeader();
    ASSERT_EQ(ui().fileRequests.size(), 1u);
    EXPECT_EQ(ui().fileRequests[0].filter, "BMP Files (*.bmp)|*.bmp||");
    EXPECT_EQ(dialog.m_strClubHeaderPicture, club);
    EXPECT_EQ(dialog.m_previewClubHeader->GetImageWidth(), 60);
    EXPECT_EQ(dialog.m_previewClubHeader->GetMode(), CPictureCtrl::ModeFitInside);

    // A file that is no bitmap keeps its path but shows nothing.
    writeFile("Sonstiges/logo.jpg", "\xFF\xD8\xFF\xE0 not a bitmap");
    ui().fileAnswers.push_back(path("Sonstiges/logo.jpg"));
    dialog.OnBrowseAssocPdf();
    EXPECT_EQ(dialog.m_strAssocPdfPicture, path("Sonstiges/logo.jpg"));
    EXPECT_TRUE(dialog.m_previewAssocPdf->GetBitmap().isNull());

    // Cancel in the file dialog takes a picture out.
    ui().fileAnswers.push_back(club);
    // One answer serves two calls: the first takes the club picture, the second finds the queue
    // empty, which counts as Cancel and clears path and preview.
    dialog.OnBrowseAssocFooter();
    dialog.OnBrowseAssocFooter();
    EXPECT_EQ(dialog.m_strAssocFooterPicture, "");
    EXPECT_TRUE(dialog.m_previewAssocFooter->GetBitmap().isNull());

    dialog.m_checkShowClubHeader->click();
    dialog.m_comboTopMargin->setEditText("1.25");
    dialog.OnClickedOk();
    // A picture's path stands at twice its position and its flag right after it: the club header
    // is third, so indexes 4 and 5, and the PDF picture fifth, so 8 and 9. The margin at index 10
    // keeps the text typed, though 1.25 is not in the list.
    EXPECT_EQ(values(), (std::vector<std::string>{"", "0", "", "0", club, "1", "", "0", path("Sonstiges/logo.jpg"),
                                                  "1", "1.25"}));
    EXPECT_EQ(view->m_sponsorPaths[CGleitorViewData::ClubHeader], club);
    EXPECT_TRUE(view->m_sponsorShow[CGleitorViewData::ClubHeader]);
    EXPECT_FALSE(view->m_sponsorShow[CGleitorViewData::AssocHeader]);
    EXPECT_FLOAT_EQ(static_cast<float>(view->m_topMargin), 1.25f);

    // Opened again, the dialog shows what was stored.
    CLEVSponsorenNeuDlg again(*view);
    // Nothing is carried over from the first dialog object; picture, tick and margin must come
    // from what OK stored.
    again.OnInitDialog();
    EXPECT_EQ(again.m_previewClubHeader->GetImageWidth(), 60);
    EXPECT_TRUE(again.m_checkShowClubHeader->isChecked());
    EXPECT_EQ(again.m_comboTopMargin->currentText(), "1.25");
}

TEST_F(Pictures, AMarginThatLeavesNoRoomForThePrintoutIsRefusedNamingTheLargestThatFits)
{
    // A letterhead 1.5 in high, sponsors 1.0 in high at the foot.
    const std::string head = bitmap("Sonstiges/kopf.bmp", 800, 150);
    const std::string foot = bitmap("Sonstiges/fuss.bmp", 800, 100);
    CLEVSponsorenNeuDlg dialog(*view);
    dialog.OnInitDialog();
    // The order matters: the first browse takes the letterhead, the second the foot picture. One
    // belongs to the association and the other to the club, but they are a header and a footer, so
    // both boxes can be ticked together.
    ui().fileAnswers = {head, foot};
    dialog.OnBrowseAssocHeader();
    dialog.OnBrowseClubFooter();
    dialog.m_checkShowAssocHeader->click();
    dialog.m_checkShowClubFooter->click();
    const std::string refusal = text("LEV_Sponsoren_Neu", "Meldung_Oberer_Rand");
    // A key that is not found reads as an empty text, and the comparison below would then expect
    // no more than the number.
    ASSERT_FALSE(refusal.empty());

    // A German decimal comma: 12.5 inches, more than the paper holds.
    dialog.m_comboTopMargin->setEditText("12,5");
    // Neither Accepted (1) nor Rejected (0) is -1, so the value survives only if the dialog was
    // not closed either way.
    dialog.setResult(-1);
    dialog.OnClickedOk();
    EXPECT_EQ(dialog.result(), -1) << "not closed";
    EXPECT_FALSE(exists(kFile));
    ASSERT_EQ(ui().messages.size(), 1u);
    // The footer picture's top at 10.4 in, less the header picture and the
    // room of a printout below it.
    EXPECT_EQ(ui().messages[0].text, refusal + " 5.4");
    // 10.4 less the 1.5 of the letterhead is 8.9; a limit of 5.4 thus keeps 3.5 inches for the
    // printout.
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Warnung"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONWARNING);
    EXPECT_EQ(dialog.m_comboTopMargin->currentText(), "12,5") << "kept to be mended";

    // The largest is taken as typed, with its comma; the printouts read it so.
    dialog.m_comboTopMargin->setEditText("5,4");
    dialog.OnClickedOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(values().at(10), "5,4");
    EXPECT_FLOAT_EQ(static_cast<float>(view->m_topMargin), 5.4f);
    // Still the one message of the refused try: the accepted margin added none.
    EXPECT_EQ(ui().messages.size(), 1u);

    // Without pictures the paper takes more; a text that is no number is no
    // margin; below 0 the printout would move up over the header picture.
    const std::string below0 = text("LEV_Sponsoren_Neu", "Meldung_Oberer_Rand_Negativ");
    // An empty refusal marks a case as taken, so a missing text would turn the negative cases into
    // accepted ones.
    ASSERT_FALSE(below0.empty());
    struct Case {
        const char* margin;
        std::string refusal; // empty: taken
    };
    // "7.6" and "7,5" lie on either side of the limit without pictures, once with a point and once
    // with a comma. "0" is the lowest margin taken, next to the refused "-0,5".
    for (const Case& c : {Case{"7.6", refusal + " 7.5"}, Case{"7,5", ""}, Case{"abc", ""}, Case{"-0,5", below0},
                          Case{"-3", below0}, Case{"0", ""}}) {
        // Messages are counted for each case, so those of the case before must go first.
        ui().reset();
        CLEVSponsorenNeuDlg plain(*view);
        plain.OnInitDialog();
        // A click toggles what the file holds. The save with "5,4" stored both boxes ticked, so
        // these clicks clear them for "7.6" and, as a refusal stores nothing, for "7,5" too. That
        // save stores them cleared, so the next case ticks them again: the order of the cases
        // matters.
        plain.m_checkShowAssocHeader->click();
        plain.m_checkShowClubFooter->click();
        plain.m_comboTopMargin->setEditText(c.margin);
        plain.setResult(-1);
        plain.OnClickedOk();
        const bool refused = !c.refusal.empty();
        EXPECT_EQ(plain.result(), refused ? -1 : int(QDialog::Accepted)) << c.margin;
        ASSERT_EQ(ui().messages.size(), refused ? 1u : 0u) << c.margin;
        if (refused) {
            EXPECT_EQ(ui().messages[0].text, c.refusal) << c.margin;
            EXPECT_EQ(plain.m_comboTopMargin->currentText(), c.margin) << "kept to be mended";
        }
    }
}

TEST_F(Pictures, AtMostOneBoxOfEachPairIsChecked)
{
    CLEVSponsorenNeuDlg dialog(*view);
    dialog.OnInitDialog();
    // click() sends the clicked signal as a user's click does, while setChecked() would not, and a
    // handler bound to it would not run.
    dialog.m_checkShowClubHeader->click();
    dialog.m_checkShowAssocHeader->click();
    EXPECT_TRUE(dialog.m_checkShowAssocHeader->isChecked());
    EXPECT_FALSE(dialog.m_checkShowClubHeader->isChecked());
    // Unlike radio buttons, a pair may have both boxes off: clicking the ticked one clears it and
    // does not bring the other back.
    dialog.m_checkShowAssocHeader->click();
    EXPECT_FALSE(dialog.m_checkShowAssocHeader->isChecked());
    EXPECT_FALSE(dialog.m_checkShowClubHeader->isChecked());

    // The other way round from the headers: here the club's box is clicked last and wins.
    dialog.m_checkShowAssocFooter->click();
    dialog.m_checkShowClubFooter->click();
    EXPECT_FALSE(dialog.m_checkShowAssocFooter->isChecked());
    EXPECT_TRUE(dialog.m_checkShowClubFooter->isChecked());
}

TEST_F(Pictures, CancelLeavesTheFileButTheViewFollowsItFromTheOpening)
{
    writeValues({"a.bmp", "1", "b.bmp", "0", "c.bmp", "0", "d.bmp", "1", "e.bmp", "0", "0.5"});
    const std::string before = readFile(kFile);
    // A value the file does not hold, so that the opening is seen to replace it.
    view->m_sponsorPaths[CGleitorViewData::AssocHeader] = "old.bmp";

    CLEVSponsorenNeuDlg dialog(*view);
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.m_checkShowAssocPdf->isChecked()) << "the file's flag replaces the opening's tick";
    // In the dialog this also clears the association's header box. The view must show neither
    // change: its flags stay 1, 0, 0, 1, 0 as in the file.
    dialog.m_checkShowClubHeader->click();
    dialog.reject();

    EXPECT_EQ(readFile(kFile), before);
    EXPECT_EQ(view->m_sponsorPaths,
              (std::array<std::string, 5>{"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}));
    EXPECT_EQ(view->m_sponsorShow, (std::array<bool, 5>{true, false, false, true, false}));
    EXPECT_FLOAT_EQ(static_cast<float>(view->m_topMargin), 0.5f);
}

TEST_F(Pictures, TheReaderTakesElevenKeysByPositionAndFlagsByTheirLeadingNumber)
{
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> sections;
        bool pathsRead;
        std::array<bool, 5> flags;
    };
    // Only a leading number equal to 1 sets a flag: "1" and "01" do, while "10" is ten, and "x1"
    // and "" have no leading number.
    const std::vector<std::string> eleven = {"a", "1", "b", "01", "c", "10", "d", "x1", "e", "", "abc"};
    std::vector<std::string> ten(eleven.begin(), eleven.end() - 1);
    std::vector<std::string> twelve = eleven;
    twelve.push_back("z");
    const std::vector<Case> cases = {
        {"eleven keys", {eleven}, true, {true, true, false, false, false}},
        {"ten keys", {ten}, false, {false, false, false, false, false}},
        {"twelve keys", {twelve}, false, {false, false, false, false, false}},
        {"only the first section counts", {ten, eleven}, false, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEnciphered(kFile, c.sections);
        // Start values unlike those in the file tell apart what was read, what was left alone and
        // what was cleared.
        view->m_sponsorPaths = {"p", "p", "p", "p", "p"};
        view->m_sponsorShow = {true, true, true, true, true};
        view->m_topMargin = 2;
        picturesettings::ApplyToView(picturesettings::Read(), *view);
        if (c.pathsRead) {
            EXPECT_EQ(view->m_sponsorPaths, (std::array<std::string, 5>{"a", "b", "c", "d", "e"}));
            EXPECT_EQ(view->m_topMargin, 0.0) << "a margin that is no number is 0 inches";
        } else {
            // With a wrong number of keys the paths and the margin stay as they were, but all five
            // flags are cleared.
            EXPECT_EQ(view->m_sponsorPaths[0], "p");
            EXPECT_EQ(view->m_topMargin, 2.0);
        }
        EXPECT_EQ(view->m_sponsorShow, c.flags);
    }

    // No file: nothing changes.
    std::filesystem::remove(plat::fsPath(path(kFile)));
    // The case before left the paths at "p" and the flags cleared, and a missing file leaves both
    // so.
    picturesettings::ApplyToView(picturesettings::Read(), *view);
    EXPECT_EQ(view->m_sponsorPaths[0], "p");
    EXPECT_EQ(view->m_sponsorShow, (std::array<bool, 5>{false, false, false, false, false}));
}

TEST_F(Pictures, ASaveKeepsNothingOfTheOldContent)
{
    writeEnciphered(kFile, {std::vector<std::string>(11, "x"), {"more"}});
    writeFile(kFile, "; vorne\r\n" + readFile(kFile));
    // Empty settings are written as eleven empty values; the "0" flags and the "0.0" margin of a
    // first file come from the dialog, not from the writer.
    ASSERT_EQ(picturesettings::Write({}), settings::WriteOutcome::Written);
    const auto sections = deciphered(kFile);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].values(), std::vector<std::string>(11, ""));
    EXPECT_EQ(readFile(kFile).find("vorne"), std::string::npos);

    // A file without any section keeps its loose lines above the new one.
    writeFile(kFile, "; vorne\r\n");
    ASSERT_EQ(picturesettings::Write({}), settings::WriteOutcome::Written);
    const std::string written = readFile(kFile);
    // rfind with position 0 looks only at the start, so this asks whether the file begins with the
    // loose line.
    EXPECT_EQ(written.rfind("; vorne", 0), 0u);
    EXPECT_EQ(deciphered(kFile).size(), 1u);
}

// A file that could not be written used to close the dialog (a write that
// failed after opening without a word): the choices were lost.
TEST_F(Pictures, AFailedSaveIsReportedAndTheDialogStaysOpenWithTheChoices)
{
    // The round without the folder comes first; the folder is made again at the end of the loop so
    // that the second round gets as far as the flush.
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "the write fails" : "the file cannot be created");
        ui().reset();
        if (!opens)
            std::filesystem::remove_all(plat::fsPath(path("Sonstiges")));
        else
            plat::setWriteFaultForTesting(plat::WriteStep::Flush);
        CLEVSponsorenNeuDlg dialog(*view);
        dialog.OnInitDialog();
        dialog.m_checkShowAssocHeader->click();
        dialog.setResult(-1);
        dialog.OnClickedOk();
        // Switched off before the checks, since a failed ASSERT leaves the test at once and the
        // fault would stay set.
        plat::setWriteFaultForTesting(plat::WriteStep::None);

        EXPECT_EQ(dialog.result(), -1) << "not closed";
        EXPECT_TRUE(dialog.m_checkShowAssocHeader->isChecked());
        EXPECT_FALSE(exists(kFile));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  opens ? notWritten(kFile, 37, "Sichern", EIO) : notWritten(kFile, 37, "Oeffnen", ENOENT));
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONSTOP);
        std::filesystem::create_directory(plat::fsPath(path("Sonstiges")));
    }
}

TEST_F(Pictures, TheCommandRunsTheDialog)
{
    bool seen = false;
    // Queued beforehand because the command does not return until the dialog closes; the timer
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // The cast gives null for another kind of window, which is closed below so that the test
        // fails instead of hanging.
        auto* dialog = qobject_cast<CLEVSponsorenNeuDlg*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog)
            dialog->reject();
        else if (QWidget* other = QApplication::activeModalWidget())
            other->close();
    });
    view->OnAssociationSponsors();
    EXPECT_TRUE(seen);
}
