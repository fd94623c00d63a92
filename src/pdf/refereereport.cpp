// The referee report: one portrait page with the event's data, what the
// referee typed and the fixed German texts of the form.
#include "pdf/pdfausgabe.h"

#include "event/viewdata.h"

#include <algorithm>
#include <cstdio>

namespace {

// Used for the filled report alone; the blank form is written to the path its caller gives.
constexpr const char* kFileName = "Spielbericht_Schiedsrichter.pdf";
// Sizes and positions are in PDF points with the origin at the lower left, so a larger y lies
// higher on the page. 596 by 842 is A4, rounded.
constexpr double kPageWidth = 596;
constexpr double kPageHeight = 842;
// The short report's rows: 10-point text on rules 480 points long.
constexpr std::size_t kReportRows = 4;
// ShortReportRows wraps at this size and width. DrawRefereeReport gives the rows their place, so a
// change here must be matched by the rules drawn there, which start at 55 and end at 55 + 480 =
// 535.
constexpr double kReportSize = 10;
constexpr double kReportWidth = 480;

} // namespace

// Turns the dialog's four lines into printed rows. Both the check of what fits and the drawing
// come through here, so they break lines by the same rule.
std::vector<std::string> CPdfAusgabe::ShortReportRows(pdf::Document& doc, HPDF_Font font,
                                                      const std::array<std::string, 4>& lines)
{
    // Empty lines at the end are dropped, while those between filled ones are kept: "a", "", "b",
    // "" gives used = 3, and the second line still goes through the wrapping. Four empty lines
    // give no rows at all, which the drawing takes as "no report".
    std::size_t used = lines.size();
    while (used > 0 && lines[used - 1].empty())
        --used;
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < used; ++i) {
        const std::vector<std::string> wrapped = doc.rows(font, kReportSize, lines[i], kReportWidth);
        rows.insert(rows.end(), wrapped.begin(), wrapped.end());
    }
    return rows;
}

// Tells whether the typed lines wrap into at most four rows, four included. The document made here
// serves only to measure the font and is dropped without being saved.
bool CPdfAusgabe::ShortReportFits(const std::array<std::string, 4>& lines)
{
    try {
        pdf::Document doc;
        return ShortReportRows(doc, doc.font("Helvetica", "WinAnsiEncoding"), lines).size() <= kReportRows;
    } catch (const pdf::Failure&) {
        // Nothing measured: the report itself will say what failed.
        return true;
    }
}

// Runs the dialog, draws one page and writes it, returning the written file's path. The result is
// empty without a view, after Cancel, when a PDF step fails or when WriteOutput hands back no
// path; callers must test for that.
std::string CPdfAusgabe::WriteRefereeReport(const std::string& baseFolder)
{
    if (!m_pView)
        return {};
    CGleitorViewData& view = *m_pView;
    const auto input = RunRefereeDialog(view, view.m_VeranstaltungsVerein, view.m_strAssocTitle);
    if (!input)
        return {};
    try {
        pdf::Document doc;
        // DrawRefereeReport takes its fonts from the members and not as parameters, so the fonts
        // are begun and their slots filled before anything is drawn.
        const Fonts fonts = BeginDocument(doc);
        HPDF_Page page = doc.addPage();
        HPDF_Page_SetWidth(page, kPageWidth);
        HPDF_Page_SetHeight(page, kPageHeight);
        doc.openAt(page, HPDF_Page_GetHeight(page));
        FillFontSlots(fonts);
        pdf::Canvas canvas(doc, page);
        DrawRefereeReport(doc, canvas, *input, false);
        // The document is built completely in memory before WriteOutput is called. If saving it
        // throws, control goes to the handler below and no output has been started.
        const auto path = WriteOutput(baseFolder, kFileName, doc.saveToMemory());
        return path.value_or(std::string());
    } catch (const pdf::Failure&) {
        ReportError(1, "");
        ReportError(3, "");
        return {};
    }
}

// Goes through the same drawing as the filled report, with an empty input and the blank mark set,
// so a moved label or rule changes both alike.
bool CPdfAusgabe::WriteBlankRefereeReport(const std::string& path)
{
    return WriteForm(path, kPageWidth, kPageHeight,
                     [this](pdf::Document& doc, pdf::Canvas& canvas) { DrawRefereeReport(doc, canvas, {}, true); });
}

// Draws the whole page from top to bottom at fixed positions. `blank` does two things: it keeps
// the view's data and pictures out, and it stops empty sections from being struck through, since
// those are to be filled in by hand.
void CPdfAusgabe::DrawRefereeReport(pdf::Document& doc, pdf::Canvas& canvas, const RefereeReportInput& in,
                                    bool blank)
{
    // The blank form carries none of the event's data.
    auto field = [this, blank](std::string CGleitorViewData::*member) {
        // An empty text still goes to the drawing helpers, so labels and rules stay in place on
        // the blank form. The test for a null view also lets the form be drawn with no event
        // loaded.
        return blank || !m_pView ? std::string() : m_pView->*member;
    };
    auto picture = [this, blank](CGleitorViewData::SponsorPicture which) {
        return blank || !m_pView ? std::string() : JpegTwin(m_pView->m_sponsorPaths[which]);
    };
    HPDF_Font B = m_pBoldFont;
    HPDF_Font R = m_pTextFont;
    HPDF_Font BW = m_pBoldTextFont;

    // Header and title
    canvas.text(B, 16, 145, 777, field(&CGleitorViewData::m_strAssocTitle));
    canvas.text(R, 8, 145, 767, field(&CGleitorViewData::m_strAssocFoundingYear));
    canvas.text(R, 8, 145, 757, field(&CGleitorViewData::m_strAssocHomepage));
    PlaceJpegImage(doc, canvas, picture(CGleitorViewData::AssocHeader), 0, 742);
    canvas.setLineWidth(3);
    DrawTextOverRule(canvas, 55, 747, "");
    canvas.text(B, 16, 250, 702, "Spielbericht");
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFCber"
    // would be read as \xFCbe, too large for a char. The other split literals here need it for the
    // same reason.
    canvas.text(R, 12, 350, 702, "\xFC" "ber");
    canvas.text(R, 12, 195, 687, "Mannschaftsspiel, Ziel- und Weitenwettbewerb");
    canvas.text(R, 10, 130, 672,
                "(gilt gegebenenfalls auch als Anlage zur Einleitung eines Verfahrens im Sinne der");
    canvas.text(R, 10, 235, 657, "Sportgerichtsordnung des ZOD)");

    // Event data
    canvas.text(B, 10, 55, 632, "Wettbewerb:");
    // The line width holds until it is set again; without this the rules below would keep the 3
    // points of the header's rule.
    canvas.setLineWidth(1);
    DrawTextOverShortRule(canvas, 125, 645, field(&CGleitorViewData::m_Veranstaltungsart));
    canvas.text(B, 10, 55, 612, "Ort:");
    DrawTextOnLine(canvas, 80, 300, 610, 1, field(&CGleitorViewData::m_Veranstaltungsort));
    canvas.text(B, 10, 310, 612, "Datum:");
    // FitKind::Value marks a text that must not be cut, only set smaller: a shortened date, fee or
    // permit number would read as a different one.
    DrawTextOnLine(canvas, 360, 535, 610, 1, field(&CGleitorViewData::m_Datum), plat::FitKind::Value);
    canvas.text(B, 10, 55, 592, "Veranstalter:");
    DrawFittedTextOnLine(canvas, 125, 300, 590, 1, in.organiser, static_cast<int>(in.organiser.size()));
    canvas.text(BW, 10, 310, 592, "Durchf\xFChrer:");
    DrawTextOnLine(canvas, 380, 535, 590, 1, in.hostClub);
    canvas.text(B, 10, 55, 572, "Wettbewerbsleiter");
    canvas.text(R, 10, 140, 572, "  (Name/Verein):");
    DrawTextOnLine(canvas, 225, 535, 570, 1, field(&CGleitorViewData::m_Wettbewerbsleiter));
    canvas.text(B, 10, 55, 552, "Schiedsrichter");
    canvas.text(R, 10, 125, 552, " (Name/Verein):");
    DrawTextOnLine(canvas, 210, 535, 550, 1, field(&CGleitorViewData::m_Spielleiter));

    // 1. Short report
    canvas.text(B, 10, 55, 532, "1. Kurzbericht:");
    canvas.text(R, 10, 125, 532,
                " Einspr\xFC" "che, Spielerp\xE4sse, Platzverh\xE4ltnisse, Presse, Rundfunk, besondere Ereignisse und");
    canvas.text(R, 10, 55, 522, "ausgesprochene Strafen:");
    // The dialog's lines wrap within the rows; the dialog hands on no more
    // than they hold.
    std::vector<std::string> rows = ShortReportRows(doc, R, in.reportLines);
    // Must be noted before the resize, which pads the rows so that they are never empty
    // afterwards.
    const bool reportEmpty = rows.empty();
    // Short reports are filled up to four rows so that all four rules are drawn; the maximum
    // ensures that nothing is ever cut off. One row of text becomes that row and three empty ones.
    rows.resize(std::max(rows.size(), kReportRows));
    for (std::size_t i = 0; i < rows.size(); ++i)
        DrawTextOverLowRule(canvas, 55, 645 - 20 * static_cast<double>(i), rows[i]);
    // Strikes the section through from lower left to upper right when nothing was reported.
    if (reportEmpty && !blank)
        canvas.line(55, 440, 535, 500);
    // 0x80 is the euro sign in the Windows-1252 encoding.
    canvas.text(BW, 10, 55, 412, "1a. Startgeld: \x80");
    DrawTextOnLine(canvas, 140, 230, 410, 1, field(&CGleitorViewData::m_Startgeld), plat::FitKind::Value);
    // Label and rule belong together: without the mark, point 1b is left out altogether.
    if (in.showPermitNumber) {
        canvas.text(BW, 10, 240, 412, "1b. Turnierbewilligungsnummer:");
        DrawTextOnLine(canvas, 405, 535, 410, 1, in.permitNumber, plat::FitKind::Value);
    }

    // 2. Absent entitled players
    canvas.text(B, 10, 55, 392, "2. Nicht angetretene Startberechtigte:");
    canvas.text(R, 10, 55, 382, "Name des Vereins:");
    canvas.text(R, 10, 250, 382, "Name des Spielers:");
    canvas.text(R, 10, 450, 382, "Geburtsdatum:");
    bool clubsEmpty = true;
    for (int n = 1; n <= 3; ++n) {
        // Gives 361, 341 and 321 for the three rows. DrawTextOverLowRule takes a y 144 higher for
        // the same row (505 for the first), so both formulas must be moved together.
        const double y = 381 - 20 * n;
        const std::string& club = in.absentClubs[n - 1];
        // Club, player and birth date share the rule: each keeps its column.
        DrawTextOverLowRule(canvas, 55, 525 - 20 * n, club, 247);
        canvas.textIn(R, 10, 250, y, 447, in.absentPlayers[n - 1]);
        // The club decides whether a row counts as used: an unused row shows no date, and one
        // named club is enough to keep the section from being struck through.
        if (!club.empty())
            canvas.text(R, 10, 450, y, FormatDate(in.absentBirthDates[n - 1]));
        clubsEmpty = clubsEmpty && club.empty();
    }
    if (clubsEmpty && !blank)
        canvas.line(55, 320, 535, 360);

    // 3. Offences
    canvas.text(BW, 10, 55, 302, "3. Verst\xF6\xDF" "e");
    canvas.text(R, 10, 115, 302,
                "gegen die geltende Bestimmungen, Regeln und Anordnungen, die sich aus den Satzungen,");
    canvas.text(R, 10, 55, 292,
                "Rechtsgrundlagen des ZOD sowie aus den Gegebenheiten des Wettbewerbs ergeben (\xA7 3 und 4 der");
    canvas.text(R, 10, 55, 282, "Sportgerichtsordnung).");
    canvas.text(R, 8, 55, 242, "Vor- und Zuname (oder Verein)");
    canvas.text(R, 8, 450, 242, "Geburtsdatum");
    // The name ends at 447, three points before the birth date's column at 450. The 398 here and
    // the 254 of the date are again the same row, 144 apart.
    DrawTextOverLowRule(canvas, 55, 398, in.offenderName, 447);
    if (!in.offenderName.empty())
        canvas.text(R, 10, 450, 254, FormatDate(in.offenderBirthDate));
    canvas.text(R, 8, 280, 212, "Adresse");
    DrawTextOverLowRule(canvas, 55, 365, in.offenderAddress, plat::FitKind::Value);
    canvas.text(R, 8, 260, 182, "Art des Verstosses");
    DrawTextOverLowRule(canvas, 55, 335, in.offenceKind, plat::FitKind::Value);
    // The name alone decides here; address and kind of offence are not looked at.
    if (in.offenderName.empty() && !blank)
        canvas.line(55, 190, 535, 253);

    // Dispatch and signature
    const std::string toAssociation = "An Norvand - Schiedsrichterobmann senden:";
    // Both recipients are held in variables because their widths are needed before either is
    // drawn.
    const std::string toDistrict = "An Bezirksschiedsrichterobmann senden:";
    // What to send follows the wider recipient, never over it.
    const double sendX = std::max(260.0, 55 + 6 + std::max(canvas.textWidth(B, 10, toAssociation),
                                                           canvas.textWidth(B, 10, toDistrict)));
    canvas.text(B, 10, 55, 162, toAssociation);
    canvas.text(R, 10, sendX, 162, "1 Spielbericht - 2 Ergebnislisten - Turnierbewilligungskarte");
    canvas.text(B, 10, 55, 152, toDistrict);
    canvas.text(R, 10, sendX, 152, "1 Spielbericht und Ergebnisliste");
    canvas.text(R, 10, 55, 142,
                "Hinweis: Name und Adresse in Blockschrift. Bei Platzmangel bitte R\xFC" "ckseite verwenden.");
    // An empty text leaves the bare rule for the signature.
    DrawTextOnLine(canvas, 180, 420, 110, 1, "");
    canvas.text(R, 8, 240, 102, "Unterschrift des Schiedsrichters");
    PlaceJpegImage(doc, canvas, picture(CGleitorViewData::AssocFooter), 20, 17);
}
