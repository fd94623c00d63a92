// The old association and sponsor dialog and its file
// "Sonstiges\Landesverband_Sponsoren.ini".
#include "settings_fixture.h"

#include "controls/hoverbutton.h"
#include "controls/picturectrl.h"
#include "platform/filewriter.h"
#include "platform/text.h"
#include "settings/associationfile.h"
#include "settings/levsponsordlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <cerrno>
#include <filesystem>

using settingstest::SettingsTest;

namespace {

const char* kFile = "Sonstiges/Landesverband_Sponsoren.ini";

} // namespace

// Each test opens the dialog on the fixture's view, works its widgets as a user would, then
// compares the view, the deciphered file and the count of close callbacks. Files to be read are
// put in place before open(), so that the dialog starts from them.
class Association : public SettingsTest {
protected:
    // The callback captures the fixture, so the returned dialog, which the caller owns, must not
    // outlive the test. The check on Create() doesn't abort, since a fatal assertion can't be used
    // in a function that returns a value.
    std::unique_ptr<CLEVSponsorDlg> open()
    {
        auto dialog = std::make_unique<CLEVSponsorDlg>(*view, [this] { ++closed; });
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    // Runs of the dialog's close callback: 1 after a stored OK or a Cancel, still 0 after a failed
    // save.
    int closed = 0;
};

TEST_F(Association, SavedTwiceTheFileKeepsItsShapeAndPlainValues)
{
    auto dialog = open();
    EXPECT_EQ(plat::fromQString(dialog->windowTitle()), text("LEV_Sponsoren", "DlgText"));
    // The first five go into the particulars in this order, the sixth into the left logo's field.
    const std::vector<std::string> texts = {"Eisstockverband Nord", "1952", "www.example.org", "Nord",
                                            "Hauptstr. 1",          "/logos/links.bmp"};
    for (size_t i = 0; i < 5; ++i)
        dialog->m_editParticulars[i]->setText(QString::fromStdString(texts[i]));
    dialog->m_editLogoLeft->setText(QString::fromStdString(texts[5]));
    dialog->m_editSponsor[2]->setText("/sponsoren/drei.bmp");
    dialog->m_checkShowAssociation->click();
    EXPECT_TRUE(view->m_bShowAssociation) << "the box goes to the view at once";
    dialog->m_btnOk->click();
    EXPECT_EQ(closed, 1);

    const auto first = deciphered(kFile);
    const std::string firstText = readFile(kFile);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, "Landesverband");
    // The right logo's key stands last, behind the printout flag, so the values end with the left
    // logo, "1" for the ticked box and an empty right logo.
    EXPECT_EQ(first[0].keys(), (std::vector<std::string>{"Titel", "Gruendungsjahr", "Homepage",
                                                         "Zustaendigkeitsbereich", "Anschrift", "File_LEV",
                                                         "Anzeige_in_Ausdruck", "File_LEV_Rechts"}));
    EXPECT_EQ(first[0].values(), (std::vector<std::string>{"Eisstockverband Nord", "1952", "www.example.org", "Nord",
                                                           "Hauptstr. 1", "/logos/links.bmp", "1", ""}));
    EXPECT_EQ(first[1].name, "Sponsoren");
    // Five sponsor paths, then two flags. Filling index 2 alone must leave the other paths present
    // but empty, as the reader goes by the number of keys.
    EXPECT_EQ(first[1].values(),
              (std::vector<std::string>{"", "", "/sponsoren/drei.bmp", "", "", "0", "0"}));
    EXPECT_EQ(view->m_strAssocTitle, "Eisstockverband Nord");
    EXPECT_EQ(view->m_strAssocSponsorPaths[2], "/sponsoren/drei.bmp");
    EXPECT_EQ(associationfile::ReadTitle(), "Eisstockverband Nord");

    // Opened again and saved unchanged: other text, same values.
    auto again = open();
    EXPECT_EQ(again->m_editParticulars[0]->text(), "Eisstockverband Nord");
    EXPECT_TRUE(again->m_checkShowAssociation->isChecked());
    again->OnButtonOk();
    const auto second = deciphered(kFile);
    // Equal values don't give equal bytes in the file, so two saves can only be compared after
    // deciphering.
    EXPECT_NE(readFile(kFile), firstText);
    ASSERT_EQ(second.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(second[i].entries, first[i].entries);
}

TEST_F(Association, SectionsOfAnotherKeyCountAreSkipped)
{
    view->m_strAssocTitle = "bisher";
    // One less and one more than the eight keys the association section is written with. The
    // sponsors' section keeps its proper seven.
    for (const size_t count : {7u, 9u}) {
        SCOPED_TRACE(count);
        writeEnciphered(kFile, {std::vector<std::string>(count, "neu"), std::vector<std::string>(7, "s")});
        EXPECT_FALSE(associationfile::ReadTitle());
        auto dialog = open();
        EXPECT_EQ(view->m_strAssocTitle, "bisher");
        EXPECT_EQ(dialog->m_editParticulars[0]->text(), "bisher");
        EXPECT_EQ(view->m_strAssocSponsorPaths[0], "s") << "the sponsors' section is read on its own";
    }
}

TEST_F(Association, AFlagCountsByItsLeadingNumber)
{
    // Only a leading number of exactly 1 sets a flag: "01" and "1abc" give 1, "2" is a number but
    // not 1, and "" and "x1" have no leading number.
    const std::vector<std::pair<std::string, bool>> flags = {{"1", true},  {"01", true}, {"1abc", true}, {"0", false},
                                                             {"2", false}, {"", false},  {"x1", false}};
    for (const auto& [value, set] : flags) {
        SCOPED_TRACE(value);
        // The value stands in all three flag places at once: seventh in the first section, sixth
        // and seventh in the second.
        writeEnciphered(kFile, {{"T", "", "", "", "", "", value, ""}, {"", "", "", "", "", value, value}});
        auto dialog = open();
        EXPECT_EQ(dialog->m_checkShowAssociation->isChecked(), set);
        EXPECT_EQ(view->m_bShowSponsors, set);
        EXPECT_EQ(dialog->m_checkPreview->isChecked(), set);
    }
}

TEST_F(Association, ThePreviewShowsChosenPicturesOnlyWhileItIsOn)
{
    // The width of 30 differs from the blank picture's 48, so the width alone tells which one is
    // shown.
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::string picture = path("Sonstiges/sponsor.bmp");
    ASSERT_TRUE(image.save(QString::fromStdString(plat::fsPath(picture).string()), "BMP"));

    auto dialog = open();
    EXPECT_EQ(dialog->m_picture->GetImageWidth(), 48) << "the blank picture";
    ui().fileAnswers.push_back(picture);
    dialog->m_btnPicture[0]->click();
    EXPECT_EQ(dialog->m_editSponsor[0]->text().toStdString(), picture);
    EXPECT_EQ(dialog->m_picture->GetImageWidth(), 48) << "preview off";

    dialog->m_checkPreview->click();
    // One queued answer serves one file dialog. The second click on this button finds none left,
    // which counts as Cancel.
    ui().fileAnswers.push_back(picture);
    dialog->m_btnPicture[6]->click();
    EXPECT_EQ(dialog->m_editLogoRight->text().toStdString(), picture);
    EXPECT_EQ(dialog->m_picture->GetImageWidth(), 30);

    // Cancel in the file dialog keeps the path.
    dialog->m_btnPicture[6]->click();
    EXPECT_EQ(dialog->m_editLogoRight->text().toStdString(), picture);

    // Switching the preview off brings the blank picture back, though the paths stay filled in.
    dialog->m_checkPreview->click();
    EXPECT_EQ(dialog->m_picture->GetImageWidth(), 48);
}

TEST_F(Association, AFailedSaveIsReportedAndTheDialogStaysOpen)
{
    auto dialog = open();
    dialog->m_editParticulars[0]->setText("Verband");
    // Rename is the writer's last step, so the new content has already been written elsewhere when
    // the save fails.
    plat::setWriteFaultForTesting(plat::WriteStep::Rename);
    dialog->OnButtonOk();
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    EXPECT_EQ(closed, 0);
    // There was no file before, so a failed save must not leave one behind.
    EXPECT_FALSE(exists(kFile));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, notWritten(kFile, 37, "Ersetzen", EIO));
    EXPECT_EQ(dialog->m_editParticulars[0]->text(), "Verband");

    // Cancel closes without saving; the count of 1 comes from it alone, as the failed OK added
    // nothing.
    dialog->OnButtonCancel();
    EXPECT_EQ(closed, 1);
}
