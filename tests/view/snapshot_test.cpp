// The preview's snapshot: the picture of the pages shown, its dialog, and
// the BMP file it is saved as.
#include "view_fixture.h"

#include "platform/filewriter.h"
#include "printing/mypreviewview.h"
#include "printing/snapshotfile.h"

#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <cerrno>
#include <functional>
#include <utility>

namespace {

using Kind = CGleitorView::ViewDialog;

// Takes snapshots of an open preview and follows the picture from the view's m_hBackground through
// the capture dialog to the BMP on disk. A scripted dialog returns `answer` and counts itself in
// `dialogs`; with IDOK the view goes on to ask for a file name, with IDCANCEL it does not. The
// tests cover a good save, a failed capture and a failed write. Write faults are set outside the
// view, so they have to be lifted again after use.
class Snapshot : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view->SetupTarget2Event();
        view->m_list.InsertItem(0, "");
        // The runner reads `answer` when the dialog opens, so a test can change it between two
        // snapshots. Other dialogs are cancelled and not counted.
        view->SetModalRunner([this](Kind kind) -> int {
            if (kind != Kind::ShowCapture)
                return plat::IDCANCEL;
            ++dialogs;
            return answer;
        });
        view->PreviewList();
        ASSERT_NE(view->Preview(), nullptr);
        view->Preview()->setGeometry(0, 0, 600, 400);
    }
    void TearDown() override
    {
        // The faults do not belong to the view and would outlast it, so they are lifted even when
        // an ASSERT ended the test early.
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setFileRefusedForTesting({});
        ViewTest::TearDown();
    }
    std::string message(const char* key) { return text("Meldung_Fehler_Veranstaltung", key); }

    int answer = plat::IDOK; // "Speichern"
    int dialogs = 0;
};

TEST_F(Snapshot, SpeichernWritesAnRle8BmpOfThePagesShown)
{
    // The name is given without an extension; the file is expected as Seite1.bmp.
    ui().fileAnswers.push_back(path("Seite1"));
    view->SnapshotPreview();
    EXPECT_EQ(dialogs, 1);
    const QImage shown = view->m_hBackground;
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), view->Preview()->PreviewWindow()->size());
    ASSERT_EQ(ui().fileRequests.size(), 1u);
    EXPECT_TRUE(ui().fileRequests[0].save);

    ASSERT_TRUE(exists("Seite1.bmp"));
    const std::string file = readFile("Seite1.bmp");
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 256 palette
    // entries of 4 bytes: 14 + 40 + 1024 = 1078. The offset is little-endian, and its two low
    // bytes are enough for this value.
    EXPECT_EQ(static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8, 1078);
    // Byte 28 holds the bits per pixel, byte 30 the compression, where 1 is RLE8.
    EXPECT_EQ(file[28], 8);
    EXPECT_EQ(file[30], 1);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size())));
    // The file holds palette colours, so it is compared with the shown picture after its reduction
    // to the palette, not with the picture's own colours.
    const snapshot::IndexedPicture indexed = snapshot::ToPalette(shown);
    ASSERT_EQ(decoded.size(), shown.size());
    int wrong = 0;
    // Mismatches are counted so that a broken picture gives one failure, not one for each pixel.
    // The indices lie row by row from the top, without padding.
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            wrong += decoded.pixel(x, y) !=
                     snapshot::Palette()[indexed.pixels[static_cast<std::size_t>(y * decoded.width() + x)]];
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(ui().messages.empty());

    // What reaches past the screen's right edge is not on the picture.
    const QRect screen = view->Preview()->screen()->geometry();
    view->Preview()->move(screen.right() - 300, 0);
    answer = plat::IDCANCEL;
    view->SnapshotPreview();
    const int left = view->Preview()->PreviewWindow()->mapToGlobal(QPoint(0, 0)).x();
    // QRect::right() is the last column inside, hence the + 1: with right() at 1919 and the
    // window's left at 1620, 300 columns remain.
    EXPECT_EQ(view->m_hBackground.width(), screen.right() + 1 - left);

    // "Schliessen" saves nothing; the preview's close releases the picture.
    EXPECT_EQ(ui().fileRequests.size(), 1u);
    EXPECT_FALSE(view->m_hBackground.isNull());
    view->Preview()->Button(CMyPreviewView::IdClose)->click();
    EXPECT_TRUE(view->m_hBackground.isNull());
}

TEST_F(Snapshot, AFailedSnapshotSavesNothingNotEvenThePictureBefore)
{
    // This answer stays queued: were the failed snapshot to reach the save, the older picture
    // would land in Seite1.bmp and the last check would find it.
    ui().fileAnswers.push_back(path("Seite1"));
    answer = plat::IDCANCEL;
    view->SnapshotPreview();
    ASSERT_FALSE(view->m_hBackground.isNull());

    answer = plat::IDOK;
    // The null second argument makes the capture fail while a picture from the first snapshot is
    // still held.
    view->CaptureAndShowSnapshot(view->Preview()->PreviewWindow(), nullptr);
    EXPECT_EQ(dialogs, 2) << "the dialog opens all the same";
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, message("msgFehler44"));
    EXPECT_EQ(ui().messages[0].caption, text("MESSAGE_BOX", "Titel_Fehler"));
    EXPECT_TRUE(ui().fileRequests.empty());
    EXPECT_FALSE(exists("Seite1.bmp"));
}

TEST_F(Snapshot, AFailedWriteIsReportedWithItsReasonAndKeepsTheFileThere)
{
    writeFile("Seite1.bmp", "old picture");
    // The words of the writer's step with the path, then the system's reason.
    auto why = [&](const char* key, const std::string& what, int error) {
        // The text must contain "%1": without it find gives npos and replace throws.
        std::string line = text("Schreibfehler", key);
        return line.replace(line.find("%1"), 2, what) + ": " + plat::systemErrorText(error);
    };
    // Each fault is paired with the reason expected in the message; the reasons are built here,
    // before a fault is set.
    const std::pair<std::function<void()>, std::string> faults[] = {
        {[] { plat::setWriteFaultForTesting(plat::WriteStep::Write); }, why("Schreiben", path("Seite1.bmp"), EIO)},
        // As for a picture that may not be replaced.
        {[] { plat::setFileRefusedForTesting("Seite1.bmp"); }, why("Ersetzen", path("Seite1.bmp"), EPERM)},
    };
    for (const auto& [fault, reason] : faults) {
        ui().reset();
        fault();
        ui().fileAnswers.push_back(path("Seite1.bmp"));
        view->SnapshotPreview();
        // Lifted before the checks, so that an ASSERT leaving the loop leaves no fault behind.
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setFileRefusedForTesting({});
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, message("msgFehler47") + "\n" + reason);
        EXPECT_EQ(readFile("Seite1.bmp"), "old picture");
    }

    // A cancelled file dialog writes nothing.
    plat::setWriteFaultForTesting(plat::WriteStep::None);
    // No file answer is queued, which stands for the cancelled dialog. With the faults lifted, a
    // write made by mistake would succeed and change the file.
    view->SnapshotPreview();
    EXPECT_EQ(readFile("Seite1.bmp"), "old picture");
}

} // namespace
