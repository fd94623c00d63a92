// Every printout of the list, drawn by a job of a fresh program whose settings
// files are written, and again after other jobs in between: a preview of
// another printout, the picture dialog saved, the settings sheet saved,
// another event opened and this one opened again. Both times the same
// drawing operations.
#include "view_fixture.h"

#include "controls/controlid.h"
#include "controls/propertysheet.h"
#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "printing/printdialogs.h"
#include "printing/printerdefaults.h"
#include "results/heatfiles.h"
#include "settings/levsponsorenneudlg.h"
#include "settings/picturesettings.h"
#include "settings/settingsfile.h"
#include "support/bmpbuilder.h"
#include "support/recordingsurface.h"

#include <QCheckBox>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Surface = testsupport::RecordingSurface;

// The folder names end in the `Liga` and `12.10.2024` that header() puts into the view, so a
// change there has to be made here too. `\xE4` is the windows-1252 byte of an umlaut; the escape
// ends at the `n` because that is no hex digit.
const std::string kGroupFolder = "ev/Durchg\xE4nge_Liga_12.10.2024";
const std::string kPlayerFolder = "ev/Spieler_Liga_12.10.2024";

// What a page drew, one line an operation.
std::string Dump(const Surface& surface)
{
    // The page becomes plain text so that two jobs can be compared as strings and a failed
    // comparison shows the operations that differ.
    std::ostringstream out;
    auto rect = [&out](const plat::DrawRect& r) { out << r.left << "," << r.top << "," << r.right << "," << r.bottom; };
    auto points = [&out](const std::vector<QPoint>& ps) {
        for (const QPoint& p : ps)
            out << " " << p.x() << "," << p.y();
    };
    auto pen = [&out](const plat::Pen& p) { out << " pen " << int(p.style) << "/" << p.width << "/" << p.colour; };
    // The operations keep the order in which they were recorded, so the same shapes drawn in
    // another order give another text. An operation that matches none of the branches still leaves
    // an empty line.
    for (const Surface::Op& op : surface.ops()) {
        if (const auto* t = std::get_if<Surface::Text>(&op)) {
            // The quotes make empty texts and blanks at either end visible.
            out << "text \"" << t->text << "\" ";
            rect(t->rect);
            out << " " << t->format << " " << t->font.face << "/" << t->font.height << "/" << t->font.weight << "/"
                << t->font.italic << t->font.underline << t->font.strikeOut << " " << t->colour << " "
                << int(t->bkMode);
        } else if (const auto* l = std::get_if<Surface::Line>(&op)) {
            out << "line";
            points(l->points);
            pen(l->pen);
        } else if (const auto* p = std::get_if<Surface::Polygon>(&op)) {
            out << "polygon";
            points(p->points);
            pen(p->pen);
            out << " " << int(p->brush);
        } else if (const auto* r = std::get_if<Surface::Rectangle>(&op)) {
            out << "rectangle ";
            rect(r->rect);
            pen(r->pen);
            out << " " << int(r->brush);
        } else if (const auto* f = std::get_if<Surface::Fill>(&op)) {
            out << "fill ";
            rect(f->rect);
            out << " " << int(f->brush);
        } else if (const auto* i = std::get_if<Surface::Image>(&op)) {
            out << "image ";
            rect(i->rect);
            // An image counts by its size and its top-left pixel, which keeps the dump short.
            out << " " << i->image.width() << "x" << i->image.height() << " " << i->image.pixel(0, 0);
        }
        out << "\n";
    }
    return out.str();
}

// A heat-file record of the game of `starter` against `opponent`.
std::vector<std::string> Game(int starter, int opponent, const std::string& starterNet, const std::string& opponentNet)
{
    std::vector<std::string> record(heatfile::kRecordSize);
    // Each field first gets a filler that names its index, `x0`, `x1` and so on, so a printed
    // field can be traced to its place in the record. The four fields given by the caller must be
    // written after this loop, or the filler would replace them.
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = "x" + std::to_string(i);
    record[heatfile::kStarterNumber] = std::to_string(starter);
    record[heatfile::kOpponentNumber] = std::to_string(opponent);
    record[heatfile::kStarterNet] = starterNet;
    record[heatfile::kOpponentNet] = opponentNet;
    return record;
}

} // namespace

// Fixture that writes settings and event files once, then puts a new view in place of the one that
// wrote them. A printout is chosen by its setUp, drawn by drawJob() as text and ended by its
// close; the test compares the texts of two such passes.
class SameJobs : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The base class comes first because writeEvents() already works through `view`.
        // freshProgram() comes last, so the view under test is made after the files exist and
        // holds nothing left over from filling them.
        ViewTest::SetUp();
        PrinterDefaults().SetOrientation(1);
        writeSettingsFiles();
        writeEvents();
        freshProgram();
    }
    void TearDown() override
    {
        // The orientation is shared by whoever asks PrinterDefaults(), so it is put back to 1 for
        // the tests that follow.
        PrinterDefaults().SetOrientation(1);
        ViewTest::TearDown();
    }

    void freshProgram()
    {
        // The old view is destroyed before the new one is built. Assigning the result of
        // make_unique alone would construct the second view while the first still lived.
        view.reset();
        view = std::make_unique<CGleitorView>();
        view->OnInitialUpdate();
        // A fixed time keeps the clock out of the comparison: a printed time would otherwise
        // differ between the two passes.
        view->m_printClock = [] { return CGleitorViewData::PrintTime{9, 5, 7}; };
        // Dialogs that the view runs through this seam are answered with Cancel at once, so no job
        // waits for a user. The runner belongs to the view and has to be set again for each new
        // one.
        view->SetModalRunner([](CGleitorView::ViewDialog) { return static_cast<int>(plat::IDCANCEL); });
    }

    // The pictures (the association's letterhead, the club's footer, a top
    // margin), the place ranges with their fonts, the points and the list
    // font, as their dialogs write them.
    void writeSettingsFiles()
    {
        writeFile("Sonstiges/kopf.bmp", testsupport::solidBmp(600, 90, 0x3060A0));
        writeFile("Sonstiges/fuss.bmp", testsupport::solidBmp(500, 60, 0xA06030));
        picturesettings::Values pictures;
        pictures.paths[CGleitorViewData::AssocHeader] = path("Sonstiges/kopf.bmp");
        pictures.paths[CGleitorViewData::ClubFooter] = path("Sonstiges/fuss.bmp");
        pictures.flags = {"1", "0", "0", "1", "0"};
        pictures.topMargin = "0.3";
        ASSERT_EQ(picturesettings::Write(pictures), settings::WriteOutcome::Written);
        // The three fonts differ in face and size, so a text drawn with the font of the wrong
        // range shows up in the dump.
        ASSERT_EQ(settingsfile::Write({{settingsfile::kPlaceRanges, {"1", "2", "3", "3", "6", "6", "1"}},
                                       {settingsfile::kFontRange1,
                                        {"Times New Roman", "160", "1", "0", "0", "0", "200", "0", "0", "1"}},
                                       {settingsfile::kFontRange2,
                                        {"Courier New", "120", "0", "1", "0", "1", "0", "0", "150", "1"}},
                                       {settingsfile::kFontRange3,
                                        {"Arial", "100", "0", "0", "1", "0", "0", "90", "0", "1"}},
                                       {settingsfile::kPoints, {"3", "1", "0"}}}),
                  settings::WriteOutcome::Written);
    }

    // A finished round robin of six teams with the last heat's games, its
    // players and print options; and two target competitions.
    void writeEvents()
    {
        plat::createFolders(path("ev"));
        view->SetupTeamGroupA();
        header();
        for (int r = 0; r < 6; ++r) {
            const int row = view->m_list.InsertItem(r, std::to_string(r + 1));
            // Cells go to columns 1 to 8, as column 0 is filled by InsertItem. Row 0 gets 1,
            // Verein 1, AUT, 10, 0, 90, 1,5 and 30; row 5 gets 6, Verein 6, AUT, 0, 10, 85, 1,5
            // and 5.
            const std::vector<std::string> cells = {std::to_string(r + 1), "Verein " + std::to_string(r + 1), "AUT",
                                                    std::to_string(10 - 2 * r), std::to_string(2 * r),
                                                    std::to_string(90 - r), "1,5", std::to_string(30 - 5 * r)};
            for (size_t c = 0; c < cells.size(); ++c)
                view->m_list.SetItemText(row, static_cast<int>(c) + 1, cells[c]);
        }
        // Row 4 is the fifth team; its mark is taken from the program's text table, so it matches
        // the wording in use.
        view->m_list.SetItemText(4, 9, text("KONTEXT", "Disqualifizieren"));
        view->m_Aufsteiger_Platz = "1";
        view->m_Aufsteiger_Symbol = "+";
        view->m_Aufsteiger_Eingabe = "Aufstieg";
        view->m_Absteiger_Platz = "6";
        view->m_Absteiger_Symbol = "-";
        save("ev/team.dat");
        // The two values return in the name of the next file, `6_1`. That file holds a win of the
        // starter (12 to 3), a draw (7 to 7) and a win of the opponent (0 to 9), with each of the
        // six teams in one game.
        writeEnciphered(kGroupFolder + "/Durchgang_Runde.dat", {{"6", "1"}});
        writeEnciphered(kGroupFolder + "/Durchgang_Liga_6_1.dat",
                        {Game(1, 6, "12", "3"), Game(2, 5, "7", "7"), Game(3, 4, "0", "9")});
        writeEnciphered(kPlayerFolder + "/Einstellungen_Ausdruck.ini", {{"2", "1", "0"}});
        // The file name starts with the name of the first team in the list, `Verein 1`, so the two
        // must be changed together.
        writeEnciphered(kPlayerFolder + "/Verein 1_1.dat",
                        {{"Anna", "Bert", "", "", "", "11", "", "", "", ""}});

        for (int heats : {1, 2}) {
            heats == 1 ? view->SetupTarget1Event() : view->SetupTarget2Event();
            header();
            for (int r = 0; r < 30; ++r) {
                const int row = view->m_list.InsertItem(r, std::to_string(r + 1));
                view->m_list.SetItemText(row, 1, std::to_string(100 + r));
                view->m_list.SetItemText(row, 2, "Name" + std::to_string(r + 1));
                // Column 3 and the last two columns are left alone. The bound comes from the list
                // itself, so one loop serves both set-ups. The digits are (r + c) % 10: row 0 has
                // 4 in column 4, row 7 has 2 in column 5.
                for (int c = 4; c < view->m_list.GetColumnCount() - 2; ++c)
                    view->m_list.SetItemText(row, c, std::to_string((r + c) % 10));
            }
            save(heats == 1 ? "ev/ziel1.dat" : "ev/ziel2.dat");
        }
    }
    void header()
    {
        // The kind of event and the date are also part of the folder names at the top. `\x80` is
        // the euro sign in windows-1252.
        view->m_VeranstaltungsVerein = "EV Seeblick";
        view->m_Veranstaltungsart = "Liga";
        view->m_Datum = "12.10.2024";
        view->m_Veranstaltungsort = "Seeblick";
        view->m_Bahnanlage = "Halle 2";
        view->m_Wettbewerbsleiter = "Anna Berger";
        view->m_Spielleiter = "Karl Huber";
        view->m_Wettkampfauswertung = "Eva Lang";
        view->m_Startgeld = "20,00 \x80";
    }
    void save(const std::string& rel)
    {
        // The list was filled directly, so the row count is brought into line before saving.
        // OnFileSave gets only the view, which is why the path has to be in it beforehand.
        view->m_rowCount = view->m_list.GetItemCount();
        view->m_eventFilePath = path(rel);
        ASSERT_TRUE(eventfile::OnFileSave(*view)) << rel;
    }
    void open(const std::string& rel) { ASSERT_TRUE(eventfile::OpenEventFile(*view, path(rel))) << rel; }

    // A final in pairs (`groupSize` 0) or in groups of 3, with or without the
    // tables of its two qualifying groups, as the finals set-up leaves it.
    void final(int groupSize, bool withGroupTables)
    {
        view->SetupTeamGroupA();
        header();
        // The mode flags are changed after SetupTeamGroupA(), which has set the view up for a team
        // event. This event exists only in the view and is not saved to a file.
        view->m_modeTeam = false;
        view->m_modeFinals = true;
        // Only 3 selects groups; any other size gives pairs.
        view->m_finals3 = groupSize == 3;
        for (int r = 0; r < 6; ++r) {
            const int row = view->m_list.InsertItem(r, std::to_string(r + 1));
            view->m_list.SetItemText(row, 1, std::to_string(r + 1));
            view->m_list.SetItemText(row, 2, "Team " + std::to_string(r + 1));
            view->m_list.SetItemText(row, 4, std::to_string(6 - r));
            view->m_list.SetItemText(row, 5, std::to_string(r));
        }
        view->m_rowCount = 6;
        view->m_finalsWithGroups = withGroupTables;
        // The first group file is the standings saved by writeEvents(); `fehlt.dat` is not written
        // by this fixture, and two entries stay empty. The names are set in both cases, so only
        // m_finalsWithGroups tells the variants apart.
        view->m_finalsGroupFile = {path("ev/team.dat"), path("ev/fehlt.dat"), "", ""};
    }

    // The round robin of six teams played along a special schedule of five
    // heats on three lanes.
    void specialSchedule()
    {
        // Indexed by heat, lane, then starter (0) and opponent (1). Each team plays once in a
        // heat, and the 15 games are the 15 pairings of six teams, each once. Keep both properties
        // when changing a pair.
        const int games[5][3][2] = {{{1, 6}, {2, 5}, {3, 4}}, {{6, 4}, {5, 3}, {1, 2}}, {{2, 6}, {3, 1}, {4, 5}},
                                    {{6, 5}, {1, 4}, {2, 3}}, {{3, 6}, {4, 2}, {5, 1}}};
        std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<SPIELPLAN>\n"
                          "<ART MANNSCHAFTEN=\"6\" BAHNEN=\"3\">\n";
        for (int h = 0; h < 5; ++h) {
            // Heats and lanes count from 1 in the file and from 0 in the array: h = 1, l = 0 gives
            // heat 2, lane 1 with starter 6 and opponent 4.
            xml += "<DURCHGANG DURCHGANG=\"" + std::to_string(h + 1) + "\">\n";
            for (int l = 0; l < 3; ++l)
                xml += "<BAHN BAHN=\"" + std::to_string(l + 1) + "\" ANSPIELER=\"" + std::to_string(games[h][l][0])
                       + "\" GEGNER=\"" + std::to_string(games[h][l][1]) + "\"/>\n";
            xml += "</DURCHGANG>\n";
        }
        writeFile("Spielplan/besondererSpielplan/6-3-5-0.xml", xml + "</ART>\n</SPIELPLAN>\n");
        // The event is opened before the schedule fields are set, so they hold whatever opening
        // puts into the view. Mode and name repeat the folder and the file name written above.
        open("ev/team.dat");
        view->m_modeSpecialSchedule = true;
        view->m_specialScheduleMode = "besondererSpielplan";
        view->m_specialScheduleName = "6-3-5-0";
    }

    // A job of the printout the view chooses now, drawn page by page through
    // the view's paint seam.
    std::string drawJob()
    {
        CPrintInfo info;
        info.m_bPreview = true;
        info.m_pPrinter = &view->JobPrinter();
        // A job that is turned down yields a text without any drawing operation, which the check
        // for `text` in the test then catches.
        if (!view->OnPreparePrinting(info))
            return "refused";
        std::string out = "pages " + std::to_string(info.GetMaxPage()) + "\n";
        // The page count is known only after OnPreparePrinting() and is asked for again on each
        // turn, so a count changed while drawing is followed.
        for (int page = 1; page <= info.GetMaxPage(); ++page) {
            // The page number must be set before OnPrepareDC() and OnPrint(), as both get it
            // through `info`.
            info.m_nCurPage = page;
            view->OnPrepareDC(info);
            Surface::Options options;
            // Orientation 2 is landscape, so width and height change places. It is read after
            // OnPrepareDC() and for each page, and the surface is new each time, so a dump holds
            // the operations of one page only.
            if (PrinterDefaults().Orientation() == 2)
                std::swap(options.pageWidth, options.pageHeight);
            Surface surface(options);
            info.m_rectDraw = {0, 0, surface.pageWidth(), surface.pageHeight()};
            view->OnPrint(surface, info);
            out += "page " + std::to_string(page) + "\n" + Dump(surface);
        }
        return out;
    }

    struct Printout {
        std::string name;
        std::function<void()> setUp;
        // Printouts without a dialog keep this empty default, so the caller can run close without
        // a check.
        std::function<void()> close = [] {};
    };
    // Building the list runs nothing: the steps are stored as functions that look up `view` when
    // called. The order matters, since each setUp starts from the state its predecessor left.
    std::vector<Printout> printouts()
    {
        auto participants = [this](bool schedule) {
            open("ev/team.dat");
            schedule ? view->OnPrintSchedule() : view->OnPrintParticipantList();
            // The command must have opened its dialog before the state can be set. The dialog
            // stays open during the job, until the entry's close runs.
            ASSERT_NE(view->ParticipantListPrintDialog(), nullptr);
            view->ParticipantListPrintDialog()->ParticipantListPrintState().m_chk1ListPerPage = true;
        };
        // The lane-card dialog's job: its box of `perPage` (1067 one, 1068
        // two a page) checked as a click checks it.
        auto laneCards = [this](void (CGleitorView::*command)(), int perPage) {
            (view.get()->*command)();
            ASSERT_NE(view->LaneCardPrintDialog(), nullptr);
            auto* box = qobject_cast<QCheckBox*>(GetDlgItem(view->m_pLaneCardPrintDlg, perPage));
            ASSERT_NE(box, nullptr);
            // click() also emits clicked(), which setChecked() would not, so handlers tied to a
            // click run as well.
            box->click();
        };
        auto closeLaneCards = [this] { view->CloseLaneCardPrintDialog(); };
        return {
            {"team standings", [this] { open("ev/team.dat"); }},
            {"lane cards",
             [=, this] {
                 // `[=, this]` copies laneCards into the stored function. A reference would
                 // dangle, because the functions run after printouts() has returned.
                 open("ev/team.dat");
                 laneCards(&CGleitorView::OnPrintLaneCards, 1067);
             },
             closeLaneCards},
            {"team stripes",
             [=, this] {
                 open("ev/team.dat");
                 laneCards(&CGleitorView::OnPrintTeamStripes, 1068);
             },
             closeLaneCards},
            {"lane cards of a special schedule",
             [=, this] {
                 specialSchedule();
                 laneCards(&CGleitorView::OnPrintLaneCards, 1068);
             },
             closeLaneCards},
            {"lane cards of a final in groups",
             [=, this] {
                 final(3, false);
                 laneCards(&CGleitorView::OnPrintLaneCards, 1068);
             },
             closeLaneCards},
            {"schedule", [=] { participants(true); }, [this] { view->CloseParticipantListDialog(); }},
            {"participant list", [=] { participants(false); }, [this] { view->CloseParticipantListDialog(); }},
            {"payment confirmations",
             [this] {
                 open("ev/team.dat");
                 view->OnPrintPaymentConfirmation();
                 ASSERT_NE(view->PaymentPrintDialog(), nullptr);
                 view->PaymentPrintDialog()->PaymentPrintState().m_chkNamesPerPage[4] = true;
             },
             [this] { view->ClosePaymentDialog(); }},
            {"target list of one heat", [this] { open("ev/ziel1.dat"); }},
            {"target list of two heats",
             [this] {
                 open("ev/ziel2.dat");
                 // Both lists come from the same event file, so the flag is set explicitly each
                 // time and does not depend on which of the two was drawn before.
                 view->m_printAssociationList = false;
             }},
            {"association list",
             [this] {
                 open("ev/ziel2.dat");
                 view->m_printAssociationList = true;
             }},
            {"final in pairs", [this] { final(0, false); }},
            {"final in pairs with the group tables", [this] { final(0, true); }},
            {"final in groups", [this] { final(3, false); }},
            {"final in groups with the group tables", [this] { final(3, true); }},
        };
    }
    std::vector<std::string> drawEveryPrintout()
    {
        // One entry per printout, in the order of printouts(), so equal indexes mean equal
        // printouts in both passes. A failed ASSERT in a setUp leaves only that function; the loop
        // goes on and the trace names the printout.
        std::vector<std::string> drawn;
        for (const Printout& printout : printouts()) {
            SCOPED_TRACE(printout.name);
            printout.setUp();
            drawn.push_back(drawJob());
            printout.close();
        }
        return drawn;
    }
};

TEST_F(SameJobs, EveryPrintoutDrawsTheSameInAFreshProgramAndAfterOtherJobs)
{
    // All printouts of this pass run one after another in the view made by SetUp(), before any
    // settings dialog has been saved.
    const std::vector<std::string> fresh = drawEveryPrintout();

    // A preview of another printout: the standings of another round robin.
    view->SetupTeamGroupA();
    // Kind of event and number of rows differ from the saved round robin (Pokal and 9 against Liga
    // and 6), so remains of this event would show in the second pass.
    view->m_Veranstaltungsart = "Pokal";
    for (int r = 0; r < 9; ++r)
        view->m_list.InsertItem(r, std::to_string(r + 1));
    view->m_rowCount = 9;
    view->OnFilePrintPreview();
    view->OnEndPrintPreview();
    // The picture dialog saved as it opens.
    {
        // Nothing is edited between loading and saving, so writing the settings back must not
        // change what is printed. The block destroys the dialog before the sheet opens.
        CLEVSponsorenNeuDlg pictures(*view);
        pictures.OnInitDialog();
        ASSERT_TRUE(pictures.SaveSettings());
    }
    // The settings sheet saved as it opens.
    bool sheetSaved = false;
    // This runner takes the place of the cancelling one and operates the sheet while
    // OnProperties() waits for its result. It holds a reference to the local sheetSaved and is
    // replaced again right after use.
    view->SetModalRunner([this, &sheetSaved](CGleitorView::ViewDialog kind) {
        if (kind != CGleitorView::ViewDialog::Properties || !view->m_pPropertySheet)
            return static_cast<int>(plat::IDCANCEL);
        CMyPropertySheet& sheet = *view->m_pPropertySheet;
        // Each page is made active once before accept(), so the save covers pages that have been
        // shown, not just the first.
        for (int page = 0; page < sheet.GetPageCount(); ++page)
            sheet.SetActivePage(page);
        sheet.accept();
        sheetSaved = sheet.result() == QDialog::Accepted;
        return static_cast<int>(plat::IDOK);
    });
    view->OnProperties();
    // Fails if the runner was not called for the sheet or the sheet did not accept; without it the
    // second pass could run with nothing saved.
    ASSERT_TRUE(sheetSaved);
    view->SetModalRunner([](CGleitorView::ViewDialog) { return static_cast<int>(plat::IDCANCEL); });
    // Another event opened, and each printout's own opened again.
    open("ev/ziel2.dat");

    const std::vector<std::string> again = drawEveryPrintout();
    // Built again only for the names in the messages; no setUp is run here.
    const std::vector<Printout> names = printouts();
    ASSERT_EQ(again.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        // Two refused or empty jobs would be equal as well, so each first dump must contain at
        // least one text before the comparison means anything.
        EXPECT_NE(fresh[i].find("text"), std::string::npos) << names[i].name << " draws";
        EXPECT_EQ(again[i], fresh[i]) << names[i].name;
    }
}
