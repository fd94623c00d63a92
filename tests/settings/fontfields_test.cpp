// A font chosen in the font-and-colour dialog, stored in the settings file's
// nine values, and the dialog opened on them again: it shows the face chosen,
// and OK without a second look stores the same values.
#include "platform/fontdialog.h"
#include "platform/qtlanguage.h"
#include "settings/fontfields.h"

#include "support/fixtures.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QRawFont>

namespace {

class FontRoundTrip : public testsupport::ProgramFolderTest {
protected:
    // The program speaks German, and so do Qt's own dialogs.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(plat::setQtLanguage("deutsch"));
    }
    void TearDown() override
    {
        plat::setQtLanguage("englisch");
        ProgramFolderTest::TearDown();
    }

    // Whether two fonts are drawn with the same face: its header table holds
    // the face file's checksum and dates.
    static bool sameFace(const QFont& a, const QFont& b)
    {
        const QByteArray head = QRawFont::fromFont(a).fontTable("head");
        return !head.isEmpty() && head == QRawFont::fromFont(b).fontTable("head");
    }
    static std::string named(const QFont& font)
    {
        const QRawFont face = QRawFont::fromFont(font);
        return (face.familyName() + QStringLiteral(" / ") + face.styleName()).toStdString();
    }
};

TEST_F(FontRoundTrip, AStoredFontReopensWithTheStyleChosen)
{
    struct Case {
        const char* family;
        const char* style;
        const char* bold; // as stored
        const char* italic;
    };
    // Faces with styles of their own for another width (fonts-dejavu-extra).
    for (const Case& c : {Case{"DejaVu Serif", "Condensed Bold Italic", "1", "1"},
                          Case{"DejaVu Sans", "Condensed Bold Oblique", "1", "1"},
                          Case{"DejaVu Sans", "Condensed", "0", "0"}, Case{"DejaVu Serif", "Bold Italic", "1", "1"},
                          Case{"Liberation Serif", "Bold", "1", "0"}}) {
        SCOPED_TRACE(std::string(c.family) + " " + c.style);
        ASSERT_TRUE(QFontDatabase::styles(c.family).contains(c.style));
        const QFont chosen = QFontDatabase::font(c.family, c.style, 12);

        settings::FontFields fields;
        fields.SetStandardFont();
        plat::CFontColourDialog first(fields.DialogFont());
        first.FontPart()->setCurrentFont(chosen);
        fields.TakeDialogFont(first.GetChoice());
        const std::vector<std::string> stored = fields.FontValues(0, 0, 0);
        EXPECT_EQ(stored[2], c.bold);
        EXPECT_EQ(stored[3], c.italic);

        // Reopened from the stored values: the face chosen, by whatever name
        // of family and style it stands in the dialog's lists.
        settings::FontFields again;
        again.ReadFont(stored);
        plat::CFontColourDialog second(again.DialogFont());
        const QFont shown = second.FontPart()->currentFont();
        EXPECT_TRUE(sameFace(shown, chosen)) << named(shown) << " for " << named(chosen);
        again.TakeDialogFont(second.GetChoice());
        EXPECT_EQ(again.FontValues(0, 0, 0), stored);
    }
}

} // namespace
