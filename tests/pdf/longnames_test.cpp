// The tournament's PDF documents with names as long as the entry fields take:
// each stays in its field, read back with pdftotext.
#include "pdf_fixture.h"

#include "eventfile/teamplayerfile.h"
#include "core/inifile.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pdftest;

namespace {

const std::string kClub = "Eisstocksportverein Unterwaldbach-Hinterhollenstein-Sankt Margarethen im Lungau 1923";
const std::string kTeam = "ESC Tauernblick-Oberhollenstein Sektion Eisstock Damen und Herren II";
// A reference rather than a copy: the text is read only when a test runs, so the order in which
// global strings are set up does not matter.
const std::string& kPerson = testsupport::kLongPersonName;
const std::string kSurname = "Albrecht-Schumacher-Oberhollensteiner";
const std::string kFirstName = "Maximilian-Alexander-Bartholomaeus";
const std::string kPlace = "Sankt Margarethen im Lungau-Oberhollenstein am Tauernblick";

// A field of a form: the words on its baseline from its left edge on must
// end at its right edge; a box of lines takes the baselines down to its
// lowest.
struct Field {
    // Values are points with y growing upwards, so a box of lines starts at baseline and goes down
    // to lowest. The remarks, for instance, run from 527 to 504; a lowest of 0 means a single
    // line.
    const char* name;
    double baseline, left, right;
    double lowest = 0;
};

// Fills each source the documents draw on, the view, its list and the dialogs' answers, so that
// the one test can write all of them in turn without a dialog.
class LongNames : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        view.m_VeranstaltungsVerein = kClub;
        view.m_Veranstaltungsart = "Landesmeisterschaft Mannschaftsspiel Herren Allgemeine Klasse Tauernblick";
        view.m_Veranstaltungsort = kPlace;
        view.m_Datum = "12.01.2025";
        view.m_Bahnanlage = "Eisstockhalle Raiffeisenbank Oberhollenstein-Tauernblick Bahnen 1 bis 16";
        view.m_Wettbewerbsleiter = kPerson + " (" + kClub + ")";
        view.m_Spielleiter = kPerson + " (" + kTeam + ")";
        view.m_modeTeam = true;
        for (int c = 0; c < 11; ++c)
            view.m_list.InsertColumn(c, "c" + std::to_string(c));
        view.m_list.InsertItem(0, "1");
        view.m_list.SetItemText(0, 1, "1");
        // Team and club share one cell, with the club in brackets.
        view.m_list.SetItemText(0, 2, kTeam + " (" + kClub + ")");
        view.m_list.SetItemText(0, 4, "14");
        view.m_list.SetItemText(0, 7, "1,250");

        RefereeReportInput report;
        report.organiser = kClub;
        report.hostClub = kTeam;
        for (size_t i = 0; i < 3; ++i) {
            report.absentClubs[i] = kClub;
            report.absentPlayers[i] = kPerson;
            report.absentBirthDates[i] = QDate(1980, 1, 2);
        }
        report.offenderName = kPerson + " (" + kClub + ")";
        report.offenderBirthDate = QDate(1980, 1, 2);
        report.offenderAddress = kPlace;
        refereeInput = report;

        targetInput->fromNumber = "1";
        targetInput->toNumber = "1";
        targetInput->competition = view.m_Veranstaltungsart;
        targetInput->venue = kPlace;

        StartCardInput card;
        card.startNumber = "7";
        card.date = QDate(2025, 1, 12);
        card.competition = view.m_Veranstaltungsart;
        card.place = kPlace;
        card.club = kClub;
        card.association = kClub;
        card.teamName = kTeam;
        card.passReason = kPerson;
        card.refereeEntries = "Verwarnung " + kPerson + "\nDisqualifikation " + kPerson;
        // As long as the card prints remarks.
        while (card.remarks.size() < 360)
            card.remarks += "Verletzung " + kPerson + ", Spielerpass einbehalten; ";
        // The loop stops only once 360 characters are reached and usually overshoots, so the text
        // is cut back to exactly that length.
        card.remarks.resize(360);
        card.fontSize = "10";
        // All players get the same long values. \x80 is the euro sign in the Windows character
        // set, a single byte here.
        for (auto& player : card.players)
            player = {kSurname, kFirstName, "P-1234567890-AT", QDate(1980, 1, 2), "Gelbe Karte", "50,00  \x80"};
        // The card is captured by value, because the runner is called after SetUp has returned and
        // its local variables are gone.
        CPdfAusgabe::SetStartCardRunner([card](CGleitorViewData&) { return card; });

        CertificateSettings settings;
        settings.placeFrom = settings.placeTo = "1";
        CPdfAusgabe::SetCertificateRunner([settings](CGleitorViewData&) { return settings; });
        putOnPath("xdg-open");
    }
    void TearDown() override
    {
        // The runners and page values belong to the class and not to one writer. Left in place,
        // they would feed this test's data to the tests that follow.
        CPdfAusgabe::SetStartCardRunner({});
        CPdfAusgabe::SetCertificateRunner({});
        CPdfAusgabe::ResetPageValues();
        PdfTest::TearDown();
    }
};

} // namespace

TEST_F(LongNames, EveryNameOfTheDocumentsStaysInItsField)
{
    struct Case {
        const char* name;
        // The writers share one signature, folder in and path out, so a pointer to the member is
        // enough to run them all through the same checks.
        std::string (CPdfAusgabe::*write)(const std::string&);
        double pageRight; // the page's, or the frame's, right edge
        std::vector<Field> fields;
    };
    // Fields on the same baseline are told apart by their left and right edges: on the referee
    // report the organiser ends at 300 and the host starts at 380. The certificate lists no fields
    // and is checked only for its frame and for overprinting.
    const Case cases[] = {
        {"referee report",
         &CPdfAusgabe::WriteRefereeReport,
         596,
         {{"competition", 631, 125, 535},
          {"place", 611, 80, 300},
          {"organiser", 591, 125, 300},
          {"host", 591, 380, 535},
          {"competition manager", 571, 225, 535},
          {"referee", 551, 210, 535},
          {"absent club", 361, 55, 250},
          {"absent player", 361, 250, 450},
          {"offender", 254, 55, 450},
          {"address", 221, 55, 535}}},
        {"team start card, front",
         &CPdfAusgabe::WriteStartCardFront,
         596,
         {{"competition", 710, 106, 336},
          {"place", 710, 359, 536},
          {"referee entries", 693, 377, 536, 668},
          {"club", 695, 134, 372},
          {"association", 682, 134, 372},
          {"team", 671, 134, 372},
          {"surname", 637, 126, 206},
          {"first name", 637, 208, 289},
          {"pass number", 637, 291, 375},
          {"penalty", 637, 378, 536},
          {"remarks", 527, 44, 375, 504}}},
        {"team start card, back",
         &CPdfAusgabe::WriteStartCardBack,
         596,
         {{"club", 720, 116, 536}, {"player", 678, 116, 346}, {"reason", 553, 116, 346}}},
        {"target sheet",
         &CPdfAusgabe::WriteTargetStartCards,
         842,
         {{"name", 540, 82, 372}, {"club", 520, 82, 372}, {"competition", 500, 82, 372}, {"place", 540, 470, 702}}},
        {"certificate", &CPdfAusgabe::WriteCertificates, 560, {}},
    };
    for (const Case& c : cases) {
        CPdfAusgabe writer(&view);
        const std::string file = (writer.*c.write)(folder());
        ASSERT_FALSE(file.empty()) << c.name;
        const std::vector<Word> all = words(file);
        ASSERT_FALSE(all.empty()) << c.name;
        // Holds for every word of the document, also those outside the listed fields. The 0.01
        // absorbs rounding in the coordinates read back.
        for (const Word& w : all)
            EXPECT_LE(w.right, c.pageRight + 0.01) << c.name << ": " << w.text;
        for (const Field& f : c.fields) {
            bool found = false;
            for (const Word& w : all) {
                const double lowest = f.lowest > 0 ? f.lowest : f.baseline;
                // A word belongs to a field by where it starts. On the start card's baseline 710,
                // a word at 359 is the place's and is skipped for the competition, which spans 106
                // to 336. One starting at 330 and ending at 340 does count, and fails the check on
                // its right edge.
                if (w.baseline > f.baseline + 1.5 || w.baseline < lowest - 1.5 || w.x < f.left - 0.5 ||
                    w.x >= f.right)
                    continue;
                found = true;
                EXPECT_LE(w.right, f.right + 0.01) << c.name << ", " << f.name << ": " << w.text;
            }
            // A field left blank has no word that could stick out, so without this check it would
            // pass.
            EXPECT_TRUE(found) << c.name << ", " << f.name;
        }
        // Nor does a text run into another one on its line.
        expectNoOverprint(all, c.name);
    }
}
