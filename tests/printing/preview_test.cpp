// The preview's toolbar in the active language, and the snapshot's dialog
// and picture file.
#include "controls/picturectrl.h"
#include "core/inifile.h"
#include "platform/text.h"
#include "printing/mypreviewview.h"
#include "printing/printerdefaults.h"
#include "printing/showcapture.h"
#include "printing/snapshotfile.h"

#include "support/fixtures.h"

#include <QBuffer>
#include <QPrinter>
#include <QPushButton>
#include <cstring>

namespace {

// Three empty pages.
class ThreePages : public CPrintView {
public:
    // The page count goes into the info before DoPreparePrinting receives it, and that call's
    // result is handed back as it stands.
    bool OnPreparePrinting(CPrintInfo& info) override
    {
        info.SetMaxPage(3);
        return DoPreparePrinting(info);
    }
    void OnPrepareDC(CPrintInfo&) override {}
    // Nothing is drawn, because these tests look only at buttons, captions and the number of pages
    // shown.
    void OnPrint(plat::DrawSurface&, CPrintInfo&) override {}
};

// Holds what each preview is built from. Every test gets a fresh object, and as members the pages
// and the printer outlive the previews that the tests create as locals.
class Preview : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // An override replaces the base's SetUp, so the base has to be called by name; it runs
        // before the resources are copied.
        ProgramFolderTest::SetUp();
        copyShippedResources();
    }
    // Reads an expected text straight from the language file, so the captions are compared with
    // the file itself and not with a copy of the words in the test. For "deutsch" it loads
    // Sprachen\deutsch.dll.
    std::string text(const std::string& language, const char* section, const char* key)
    {
        CIniTextFile file(4);
        file.Load("Sprachen\\" + language + ".dll", false, false, false, false);
        return file.GetValue(section, key, "");
    }
    // Converts the button's text to the string type that text() returns. The id has to belong to a
    // button of the view, since the pointer is used at once.
    std::string caption(CMyPreviewView& preview, int id) { return plat::fromQString(preview.Button(id)->text()); }

    ThreePages pages;
    QPrinter printer;
};

TEST_F(Preview, EveryButtonShowsItsTextAndThePageButtonNamesTheOtherChoice)
{
    // The page button is left out: its caption changes with the view, so it is followed separately
    // below.
    const std::pair<int, const char*> buttons[] = {
        {CMyPreviewView::IdPrint, "Seitenansicht_Drucken"},
        {CMyPreviewView::IdNext, "Seitenansicht_Naechste"},
        {CMyPreviewView::IdPrev, "Seitenansicht_Vorherige"},
        {CMyPreviewView::IdZoomIn, "Seitenansicht_vergroessern"},
        {CMyPreviewView::IdZoomOut, "Seitenansicht_verkleinern"},
        {CMyPreviewView::IdClose, "Seitenansicht_schliessen"},
        {CMyPreviewView::IdSnapshot, "Seitenansicht_Foto"},
    };
    for (const std::string language : {"deutsch", "englisch"}) {
        SCOPED_TRACE(language);
        // The language has to be chosen before the preview is built, as the captions are checked
        // without any later refresh.
        chooseLanguage(language);
        CMyPreviewView preview(pages, printer);
        EXPECT_EQ(preview.OnCreate(), 0);
        // The clicks below need an open view, so a failure here ends the whole test, including the
        // second language.
        ASSERT_TRUE(preview.SetPrintView());
        for (const auto& [id, key] : buttons) {
            // Two empty strings would also compare equal, so the caption must first be shown to
            // hold something.
            EXPECT_FALSE(caption(preview, id).empty()) << key;
            EXPECT_EQ(caption(preview, id), text(language, "LEISTE_SEITENANSICHT", key)) << key;
        }
        const std::string two = text(language, "LEISTE_SEITENANSICHT", "Seitenansicht_2_Seiten");
        const std::string one = text(language, "LEISTE_SEITENANSICHT", "Seitenansicht_1_Seite");
        // The button names what a click will bring. With one page showing it offers two, and after
        // the click it offers one.
        EXPECT_EQ(caption(preview, CMyPreviewView::IdNumPage), two);
        preview.Button(CMyPreviewView::IdNumPage)->click();
        EXPECT_EQ(preview.PagesShown(), 2);
        EXPECT_EQ(caption(preview, CMyPreviewView::IdNumPage), one);
        // Zoomed in, one page shows and the button is off, naming what
        // zooming out brings back.
        preview.Button(CMyPreviewView::IdZoomIn)->click();
        EXPECT_EQ(preview.PagesShown(), 1);
        EXPECT_FALSE(preview.Button(CMyPreviewView::IdNumPage)->isEnabled());
        EXPECT_EQ(caption(preview, CMyPreviewView::IdNumPage), one);
        preview.Button(CMyPreviewView::IdZoomOut)->click();
        // The choice of two pages survives the zoom: it is set aside while zoomed in and comes
        // back without another click on the page button.
        EXPECT_EQ(preview.PagesShown(), 2);
        preview.Button(CMyPreviewView::IdNumPage)->click();
        EXPECT_EQ(caption(preview, CMyPreviewView::IdNumPage), two);
    }
    // Checked after both languages, so neither of them may have raised a message box.
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(Preview, WithoutTheLanguageTheButtonsShowTheirKeysAndEnglishSaysWhy)
{
    // The expected parts come from the English file, because the message has to be readable when
    // no chosen language can be loaded.
    const std::string missing = text("englisch", "Meldung_Fehler_Veranstaltung", "msgFehler5");
    const std::string why = text("englisch", "Meldung_Fehler_Veranstaltung", "msgFehler6");
    {
        CMyPreviewView preview(pages, printer); // no "languageSys.dat"
        preview.OnCreate();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, missing + "\nlanguageSys.dat\n" + why);
        EXPECT_EQ(ui().messages[0].caption, "Error");
        EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONERROR);
        // A caption that cannot be looked up shows its key, so the button is never blank.
        EXPECT_EQ(caption(preview, CMyPreviewView::IdNext), "Seitenansicht_Naechste");
        EXPECT_TRUE(preview.SetPrintView()) << "the preview opens all the same";
        // The page button differs from the others here: it shows the fixed words "2 Seiten" and
        // not the key Seitenansicht_2_Seiten.
        EXPECT_EQ(caption(preview, CMyPreviewView::IdNumPage), "2 Seiten");
    }
    // Emptied so that the count of one below belongs to the second preview alone.
    ui().messages.clear();
    // Now a language is chosen, but there is no file for it, so the message names the language
    // file instead of languageSys.dat.
    chooseLanguage("fehlt");
    CMyPreviewView preview(pages, printer);
    preview.OnCreate();
    ASSERT_EQ(ui().messages.size(), 1u);
    // Unlike the first message, this one has a blank after the second line break.
    EXPECT_EQ(ui().messages[0].text, missing + "\nSprachen\\fehlt.dll\n " + why);
    EXPECT_EQ(caption(preview, CMyPreviewView::IdSnapshot), "Seitenansicht_Foto");
}

TEST_F(Preview, TheSnapshotDialogFitsThePictureBelowItsButtons)
{
    chooseLanguage("deutsch");
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    CShowCapture dialog;
    // Picture and size are set before OnInitDialog, which lays out the window from them.
    dialog.m_hBitmap = picture;
    dialog.m_nWidth = 300;
    dialog.m_nHeight = 200;
    dialog.OnInitDialog();
    EXPECT_EQ(plat::fromQString(dialog.windowTitle()),
              text("deutsch", "LEISTE_SEITENANSICHT", "Seitenansicht_Dialog_DlgText"));
    EXPECT_EQ(plat::fromQString(dialog.SaveButton()->text()),
              text("deutsch", "LEISTE_SEITENANSICHT", "Seitenansicht_Dialog_Ok"));
    EXPECT_EQ(plat::fromQString(dialog.CloseButton()->text()),
              text("deutsch", "LEISTE_SEITENANSICHT", "Seitenansicht_Dialog_Abbrechen"));
    // The width is taken as given, while the height gains 100 for the rest of the dialog: 200 +
    // 100 = 300.
    EXPECT_EQ(dialog.size(), QSize(300, 300));
    ASSERT_NE(dialog.Picture(), nullptr);
    // The control takes the size asked for, 300 by 200, and not the bitmap's 400 by 100; it starts
    // 30 below the top, under the buttons.
    EXPECT_EQ(dialog.Picture()->geometry(), QRect(0, 30, 300, 200));
    EXPECT_EQ(dialog.Picture()->GetMode(), CPictureCtrl::ModeFitInside);
    // The control keeps the picture unscaled, as QImage's comparison would fail on a different
    // size.
    EXPECT_EQ(dialog.Picture()->GetBitmap(), picture);
    dialog.SaveButton()->click();
    EXPECT_TRUE(dialog.m_bSave);

    // After a failed snapshot there is nothing to save.
    CShowCapture failed;
    failed.m_nWidth = 300;
    failed.m_nHeight = 200;
    failed.OnInitDialog();
    EXPECT_FALSE(failed.SaveButton()->isEnabled());
}

// Copies the bytes because header fields such as the one at offset 2 are not aligned for a 32-bit
// read. The value comes out in the machine's byte order, so the checks rely on a little-endian
// one. At least four bytes must follow the offset.
std::uint32_t read32(const std::string& file, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, file.data() + at, 4);
    return value;
}

TEST(SnapshotFile, AnRle8BmpThatDecodesToThePicture)
{
    // Runs, single pixels and absolute runs of odd and even length.
    QImage picture(37, 5, QImage::Format_RGB32);
    const auto& palette = snapshot::Palette();
    // The first ten pixels of a row share colour 3 and form a run. From x = 10 the index grows by
    // 7 a pixel (70, 77, 84 in row 0), so no two neighbours are alike.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, palette[static_cast<std::size_t>((x < 10 ? 3 : x * 7 + y) % 256)]);
    const std::string file = snapshot::BmpFile(picture);
    // 14 bytes of file header, 40 of info header and 256 colours of 4 bytes make 1078. Stopping
    // here on a shorter file keeps the reads below within the string.
    ASSERT_GT(file.size(), 1078u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(read32(file, 2), file.size());
    EXPECT_EQ(read32(file, 10), 1078u);
    EXPECT_EQ(read32(file, 14), 40u);
    EXPECT_EQ(read32(file, 18), 37u);
    EXPECT_EQ(read32(file, 22), 5u);
    EXPECT_EQ(file[28], 8);
    // Compression 1 is RLE8. The size of the packed pixels therefore has to be stated, and is
    // whatever follows the 1078 bytes.
    EXPECT_EQ(read32(file, 30), 1u);
    EXPECT_EQ(read32(file, 34), file.size() - 1078);
    EXPECT_EQ(read32(file, 46), 0u);

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()), "BMP"));
    ASSERT_EQ(decoded.size(), picture.size());
    // Qt's own reader is the judge. Its result is converted first, since images of different
    // formats never compare equal; the match is exact because every pixel came from the palette.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), picture);

    // Other colours take the nearest of the palette.
    QImage grey(4, 4, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    const std::string greyFile = snapshot::BmpFile(grey);
    decoded.loadFromData(reinterpret_cast<const uchar*>(greyFile.data()), static_cast<int>(greyFile.size()), "BMP");
    // The grey need not be in the palette, so the decoded value may lie up to 4 levels away, from
    // 124 to 132.
    EXPECT_LE(std::abs(qGray(decoded.pixel(2, 2)) - 128), 4);
    EXPECT_TRUE(snapshot::BmpFile(QImage()).empty());
}

TEST(SnapshotFile, TheNameGetsBmpUnlessItHoldsIt)
{
    EXPECT_EQ(snapshot::WithBmpExtension("Seite1"), "Seite1.bmp");
    // The search minds upper and lower case, so ".BMP" does not count and a second extension is
    // added.
    EXPECT_EQ(snapshot::WithBmpExtension("Seite1.BMP"), "Seite1.BMP.bmp");
    // Finding ".bmp" anywhere in the name is enough; it need not be at the end.
    EXPECT_EQ(snapshot::WithBmpExtension("x.bmp.old"), "x.bmp.old");
    EXPECT_EQ(snapshot::WithBmpExtension("Seite1.bmp"), "Seite1.bmp");
}

} // namespace
