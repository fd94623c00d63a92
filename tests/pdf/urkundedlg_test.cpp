// The certificate settings dialog and its settings file.
#include "pdf_fixture.h"

#include "controls/controlid.h"
#include "core/inifile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "pdf/urkundedlg.h"
#include "pdf/urkundefile.h"
#include "platform/filewriter.h"
#include "settings/cipheredsettings.h"

#include "support/enciphered.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <clocale>
#include <functional>

using pdftest::PdfTest;

namespace {

// A German system's locale (decimal comma) for its scope. Where the system
// has not generated it, it is made with localedef into a folder of its own.
class GermanLocale {
public:
    // Copies the current locale name into a string at once, because a later setlocale call may
    // overwrite the buffer it returns.
    GermanLocale()
        : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        if (std::setlocale(LC_ALL, kName))
            return;
        // Both statics last until the program ends, so localedef runs at most once and later
        // objects reuse its folder and its result. The folder must be declared first, since the
        // lambda writes into it.
        static QTemporaryDir generated;
        static const bool made = [] {
            QProcess localedef;
            localedef.start(QStringLiteral("localedef"),
                            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                             QStringLiteral("UTF-8"), generated.filePath(QString::fromLatin1(kName))});
            return localedef.waitForFinished(-1) && localedef.exitCode() == 0;
        }();
        // Without a generated locale nothing has been changed, and active() lets the test notice
        // it.
        if (!made)
            return;
        m_savedLocPath = qgetenv("LOCPATH");
        m_setLocPath = true;
        // The variable must be set before setlocale, which looks there for the generated locale.
        qputenv("LOCPATH", generated.path().toLocal8Bit());
        std::setlocale(LC_ALL, kName);
    }
    ~GermanLocale()
    {
        // qgetenv gives an empty value for a variable that is unset as well as for one that is
        // empty. Either way it ends up unset.
        if (m_setLocPath && m_savedLocPath.isEmpty())
            qunsetenv("LOCPATH");
        else if (m_setLocPath)
            qputenv("LOCPATH", m_savedLocPath);
        std::setlocale(LC_ALL, m_saved.c_str());
    }
    // A copy would restore the locale and LOCPATH a second time, possibly in the middle of another
    // scope.
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // Asks for the decimal point in force instead of the locale's name, as that is what number
    // parsing depends on.
    static bool active() { return std::localeconv()->decimal_point == std::string(","); }

private:
    static constexpr const char* kName = "de_DE.UTF-8";
    std::string m_saved;
    QByteArray m_savedLocPath;
    bool m_setLocPath = false;
};

// Drives the dialog by calling OnInitDialog and OnClickedOk directly and then compares its
// members, the messages shown and the stored file. The list gets four entries, so valid places run
// from 1 to 4. Expected messages come from the same language file, not from literals.
class CertificateDialog : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        for (int i = 0; i < 4; ++i)
            view.m_list.InsertItem(i, std::to_string(i + 1));
        texts.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
    }
    void TearDown() override
    {
        // The write faults and the colour chooser are set outside the fixture object. Resetting
        // them here also covers a test that an ASSERT ended early, so the next one does not
        // inherit a fault.
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setFileRefusedForTesting({});
        CUrkundeDlg::SetColourChooser({});
        PdfTest::TearDown();
    }
    // Finds a control by its number. The cast gives null if the control is of another kind, so a
    // wrong number ends in a null pointer at the caller.
    QCheckBox* box(const QWidget* dialog, int id) { return qobject_cast<QCheckBox*>(FindDlgItem(dialog, id)); }
    QComboBox* combo(const QWidget* dialog, int id) { return qobject_cast<QComboBox*>(FindDlgItem(dialog, id)); }
    // Deciphers the file from disk at every call, so checks see what was saved and not what the
    // dialog holds.
    std::vector<testsupport::PlainSection> stored()
    {
        return testsupport::decipherFile(path("Sonstiges/Urkunde.ini"));
    }
    CIniTextFile texts{4};
};

TEST_F(CertificateDialog, FirstOkStoresTheTwentyTwoKeysInOrderAndConfirms)
{
    CUrkundeDlg dialog(view);
    dialog.OnInitDialog();
    EXPECT_EQ(combo(&dialog, 1351)->currentText(), QStringLiteral("1"));
    EXPECT_EQ(combo(&dialog, 1354)->currentText(), QStringLiteral("4"));
    EXPECT_EQ(combo(&dialog, 1361)->currentText(), QStringLiteral("10"));
    box(&dialog, 1376)->setChecked(true);
    // click() sends the clicked signal and setChecked() does not, so handlers tied to a click run
    // for this box but not for the one above.
    box(&dialog, 1192)->click();
    combo(&dialog, 1361)->setEditText("30");
    dialog.OnClickedOk();
    EXPECT_TRUE(dialog.m_bConfirmed);
    // OK leaves result() at Rejected. Code that opens the dialog has to look at m_bConfirmed.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.m_bClubHeader);
    EXPECT_DOUBLE_EQ(dialog.m_dTopMargin, 30);
    // No sponsor box: the lower margin is 0 whatever its field says.
    EXPECT_DOUBLE_EQ(dialog.m_dBottomMargin, 0);
    EXPECT_TRUE(dialog.Settings().noPointsQuotient);

    const auto sections = stored();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "Daten_Urkunde");
    // The names used as indices below are positions in kKeys, so the values can only be picked by
    // name while the stored order is the same.
    EXPECT_EQ(sections[0].keys(), std::vector<std::string>(urkundefile::kKeys.begin(), urkundefile::kKeys.end()));
    const auto values = sections[0].values();
    EXPECT_EQ(values[urkundefile::PunkteQuotientJa], "1");
    EXPECT_EQ(values[urkundefile::VereinKopf], "1");
    EXPECT_EQ(values[urkundefile::ObererRand], "30");
    // This colour and the resolution below were not touched in the test: the defaults are stored
    // as well.
    EXPECT_EQ(values[urkundefile::ColorRot], "255");
    EXPECT_EQ(values[urkundefile::Res1024x768], "1");
}

TEST_F(CertificateDialog, TheEarlierLayoutOfTwentyOneKeysIsReadAndOtherSizesAreNot)
{
    // Positions 13 to 21 of today's layout stand at 12 to 20 there.
    std::vector<const char*> keys(urkundefile::kKeys.begin(), urkundefile::kKeys.end());
    // Taking out position 12 moves the later keys down by one. The text's red value "10" is at 12
    // in this layout and at 13 in today's.
    keys.erase(keys.begin() + urkundefile::PunkteQuotientJa);
    std::vector<std::string> values = {"1", "0", "0", "0", "20", "10", "0", "0", "1", "0",
                                       "/bilder/team.jpg", "1", "10", "20", "30", "40", "50", "60", "1", "0", "0"};
    CIniTextFile file(4);
    ASSERT_TRUE(file.LoadPath(path("Sonstiges/Urkunde.ini"), false, true, true, false));
    settings::AppendSection(file, CStringCipher(), "Daten_Urkunde", keys, values);
    file.Save(false);

    CUrkundeDlg dialog(view);
    dialog.OnInitDialog();
    EXPECT_TRUE(box(&dialog, 1190)->isChecked());
    EXPECT_TRUE(box(&dialog, 1364)->isChecked());
    // The older layout has no key for this box, so it must stay off and not pick up a neighbouring
    // value.
    EXPECT_FALSE(box(&dialog, 1376)->isChecked());
    EXPECT_EQ(dialog.m_strPhotoPath, "/bilder/team.jpg");
    EXPECT_EQ(std::vector<int>({dialog.m_nTextRed, dialog.m_nTextGreen, dialog.m_nTextBlue, dialog.m_nBackRed,
                                dialog.m_nBackGreen, dialog.m_nBackBlue}),
              std::vector<int>({10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(dialog.m_nRes800x600, 1);
    EXPECT_EQ(dialog.m_nRes1024x768, 0);
    EXPECT_DOUBLE_EQ(CPdfAusgabe::PhotoDivisor(dialog.Settings()), 3);

    // A section of 20 keys is not read: the dialog keeps its defaults.
    keys.pop_back();
    // Keys and values lose their last entry together, so the pairs still match and only the count,
    // 20, is wrong.
    values.pop_back();
    CIniTextFile other(4);
    ASSERT_TRUE(other.LoadPath(path("Sonstiges/Urkunde.ini"), false, true, true, false));
    // The file still holds the section of 21 keys, which would otherwise remain beside the new
    // one.
    other.EmptyAll();
    settings::AppendSection(other, CStringCipher(), "Daten_Urkunde", keys, values);
    other.Save(false);
    CUrkundeDlg fresh(view);
    fresh.OnInitDialog();
    // The stored first value is "1", so a ticked box would mean that the short section had been
    // read after all.
    EXPECT_FALSE(box(&fresh, 1190)->isChecked());
    EXPECT_EQ(fresh.m_nRes1024x768, 1);
}

TEST_F(CertificateDialog, PlacesOutsideTheListAreRefusedAndSetBack)
{
    CUrkundeDlg dialog(view);
    dialog.OnInitDialog();
    // A place is digits alone: "3x" is refused like a letter.
    const std::pair<int, const char*> cases[] = {{1351, "0"}, {1351, "x"}, {1354, "9"}, {1354, "3x"}};
    for (const auto& [id, typed] : cases) {
        ui().reset();
        QLineEdit* edit = combo(&dialog, id)->lineEdit();
        edit->clear();
        // Goes through real key events, one character at a time, as the check runs while the user
        // types.
        QTest::keyClicks(edit, typed);
        ASSERT_EQ(ui().messages.size(), 1u) << typed;
        EXPECT_EQ(ui().messages[0].text, lang::messageText(texts, 29));
        // The field returns to its own end of the list, 1 for the first place and 4 for the last.
        // After "3x" it shows 4, not the 3 that was valid a moment before.
        EXPECT_EQ(edit->text(), QString::fromLatin1(id == 1351 ? "1" : "4")) << typed;
    }
    ui().reset();
    QLineEdit* to = combo(&dialog, 1354)->lineEdit();
    to->clear();
    // Reset once more after clearing, so only typing the 3 is counted.
    ui().reset();
    QTest::keyClicks(to, "3");
    EXPECT_EQ(ui().messages.size(), 0u);
}

TEST_F(CertificateDialog, TheMarginsTakeADecimalNumberOnly)
{
    CUrkundeDlg dialog(view);
    dialog.OnInitDialog();
    for (int id : {1361, 1368}) {
        // Unsuitable characters are dropped while the rest stays: "1a2,5x" leaves "12,5". The next
        // line shows that a point is kept and not turned into a comma.
        EXPECT_EQ(testsupport::typeOver(combo(&dialog, id), QStringLiteral("1a2,5x")), "12,5") << id;
        EXPECT_EQ(testsupport::typeOver(combo(&dialog, id), QStringLiteral("7.5")), "7.5") << id;
    }
}

TEST_F(CertificateDialog, PairsAndWordingsExcludeEachOtherAndColoursFallBackOnCancel)
{
    CUrkundeDlg dialog(view);
    dialog.OnInitDialog();
    box(&dialog, 1190)->click();
    box(&dialog, 1192)->click();
    EXPECT_FALSE(box(&dialog, 1190)->isChecked());
    box(&dialog, 1363)->click();
    box(&dialog, 1365)->click();
    EXPECT_FALSE(box(&dialog, 1363)->isChecked());
    EXPECT_TRUE(box(&dialog, 1365)->isChecked());
    // Choosing one resolution clears the other box and updates both fields, so exactly one of them
    // is 1.
    box(&dialog, 1372)->click();
    EXPECT_FALSE(box(&dialog, 1373)->isChecked());
    EXPECT_EQ(dialog.m_nRes800x600, 1);
    EXPECT_EQ(dialog.m_nRes1024x768, 0);

    CUrkundeDlg::SetColourChooser([](const QColor&, QWidget*) { return std::optional<QColor>(QColor(1, 2, 3)); });
    box(&dialog, 1360)->click();
    EXPECT_EQ(dialog.m_nBackBlue, 3);
    // An empty optional is a cancelled chooser. The background then returns to 255 and does not
    // keep the 1 chosen just before.
    CUrkundeDlg::SetColourChooser([](const QColor&, QWidget*) { return std::optional<QColor>(); });
    box(&dialog, 1360)->click();
    EXPECT_EQ(dialog.m_nBackRed, 255);
    qobject_cast<QPushButton*>(FindDlgItem(&dialog, 1370))->click();
    EXPECT_EQ(dialog.m_nTextRed, 0);
}

TEST_F(CertificateDialog, ASettingsFileThatCannotBeWrittenIsReportedWithItsReasonAndTheDialogStillConfirms)
{
    // The missing rights are said only where the system refused for them.
    struct Fault {
        std::function<void()> set;
        int message;
        const char* key;
        int error;
    };
    const Fault faults[] = {
        {[] { plat::setWriteFaultForTesting(plat::WriteStep::Write); }, 37, "Schreiben", EIO},
        {[] { plat::setFileRefusedForTesting("Urkunde.ini"); }, 33, "Ersetzen", EPERM},
    };
    for (const Fault& fault : faults) {
        ui().reset();
        CUrkundeDlg dialog(view);
        dialog.OnInitDialog();
        // Set only after the dialog has been initialised, so the fault meets the saving done by
        // OK.
        fault.set();
        dialog.OnClickedOk();
        // Lifted before the checks, so an assertion that ends the test leaves no fault behind.
        plat::setWriteFaultForTesting(plat::WriteStep::None);
        plat::setFileRefusedForTesting({});
        EXPECT_TRUE(dialog.m_bConfirmed);
        ASSERT_EQ(ui().messages.size(), 1u);
        std::string line = texts.GetValue("Schreibfehler", fault.key, "");
        // The language text has %1 where the path belongs. If it were missing, find would return
        // npos and replace would throw, which fails the test.
        line.replace(line.find("%1"), 2, path("Sonstiges/Urkunde.ini"));
        EXPECT_EQ(ui().messages[0].text, lang::messageText(texts, 24) + "\nSonstiges/Urkunde.ini\n"
                                             + lang::messageText(texts, fault.message) + "\n" + line + ": "
                                             + plat::systemErrorText(fault.error) + "\n");
    }
}

TEST_F(CertificateDialog, ASettingsFileWithAnEmptyFirstSectionTakesTheChoicesWhereTheyAreReadBack)
{
    // A section line without keys first: alone, or before a section of its own.
    for (const std::string crafted : {"[X]\r\n", "[X]\r\n[Daten]\r\nSchluessel=Wert\r\n"}) {
        writeFile("Sonstiges/Urkunde.ini", crafted);
        {
            // The inner scope destroys this dialog before the file is examined, so the reopened
            // one can get the choices only from disk.
            CUrkundeDlg dialog(view);
            dialog.OnInitDialog();
            box(&dialog, 1190)->click();
            combo(&dialog, 1361)->setEditText("40");
            ASSERT_NO_THROW(dialog.OnClickedOk()) << crafted;
            EXPECT_TRUE(dialog.m_bConfirmed);
        }
        // Nothing above the first section line: every key stands in a section.
        EXPECT_EQ(readFile("Sonstiges/Urkunde.ini").substr(0, 1), "[") << crafted;
        const auto sections = stored();
        ASSERT_EQ(sections.size(), 1u) << crafted;
        EXPECT_EQ(sections[0].keys(), std::vector<std::string>(urkundefile::kKeys.begin(), urkundefile::kKeys.end()));

        // The ticked box and the 40 both differ from the defaults, unticked and 10, so finding
        // them proves that the section was read.
        CUrkundeDlg reopened(view);
        reopened.OnInitDialog();
        EXPECT_TRUE(box(&reopened, 1190)->isChecked()) << crafted;
        EXPECT_EQ(combo(&reopened, 1361)->currentText(), QStringLiteral("40")) << crafted;
    }
}

TEST_F(CertificateDialog, MarginsReadTheSameWithAPointOrACommaOnAGermanSystem)
{
    // Point and comma must give the same number, a leading blank is ignored, and text without a
    // number counts as 0.
    const std::pair<const char*, double> cases[] = {{"12.5", 12.5}, {"12,5", 12.5}, {" 30", 30}, {"x", 0}};
    // In force for the rest of the test and undone on every way out. Under this locale strtod
    // would stop at the point and read "12.5" as 12.
    const GermanLocale german;
    ASSERT_TRUE(GermanLocale::active()) << "the German locale could not be set";
    for (const auto& [typed, margin] : cases) {
        CUrkundeDlg dialog(view);
        dialog.OnInitDialog();
        box(&dialog, 1192)->setChecked(true);
        // Without this box the lower margin would be 0 for every input, and the comparison would
        // say nothing about parsing.
        box(&dialog, 1191)->setChecked(true);
        // Sets the text without key events, so even "x", which cannot be typed into the field,
        // reaches the parsing in OnClickedOk.
        combo(&dialog, 1361)->setEditText(typed);
        combo(&dialog, 1368)->setEditText(typed);
        dialog.OnClickedOk();
        EXPECT_DOUBLE_EQ(dialog.m_dTopMargin, margin) << typed;
        EXPECT_DOUBLE_EQ(dialog.m_dBottomMargin, margin) << typed;
        // Stored as typed.
        EXPECT_EQ(stored().at(0).values()[urkundefile::ObererRand], typed);
    }
}

TEST_F(CertificateDialog, StoredColoursAreKeptToZeroTo255)
{
    // Values above the range end at 255, even 99999999999, which does not fit a 32-bit int and
    // must not wrap around. "-4" and the unreadable "x" become 0. The background's green is not
    // given here and is expected at 255.
    pdftest::writeCertificateSettings({{urkundefile::ColorRotSchrift, "300"},
                                       {urkundefile::ColorGruenSchrift, "-4"},
                                       {urkundefile::ColorBlauSchrift, "99999999999"},
                                       {urkundefile::ColorRot, "256"},
                                       {urkundefile::ColorBlau, "x"}});
    CUrkundeDlg dialog(view);
    dialog.OnInitDialog();
    EXPECT_EQ(std::vector<int>({dialog.m_nTextRed, dialog.m_nTextGreen, dialog.m_nTextBlue, dialog.m_nBackRed,
                                dialog.m_nBackGreen, dialog.m_nBackBlue}),
              std::vector<int>({255, 0, 255, 255, 255, 0}));
}

} // namespace
