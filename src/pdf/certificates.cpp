// The certificates: one page per place of the chosen range, each drawn from
// one row of the list with the choices of the certificate settings dialog.
#include "pdf/pdfausgabe.h"

#include "controls/bmpfile.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/heatfolder.h"
#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"
#include "platform/ui.h"

#include <cstdio>

namespace {

constexpr const char* kSection = "URKUNDE";
constexpr const char* kFileName = "Urkunde.pdf";
// Inside the frame (20 to 560), and the half of it right of the photo,
// around x 440.
constexpr double kFrameLeft = 24;
constexpr double kFrameRight = 556;
// The middle of 324 and 556 is 440; the whole frame's, from 24 to 556, is 290, the middle of the
// 580 point page.
constexpr double kBesidePhotoLeft = 324;

// A BMP's height in pixels; 0 for a file that is no readable BMP.
int bmpHeight(const std::string& path)
{
    const QImage image = LoadBmpFile(path);
    return image.isNull() ? 0 : image.height();
}

HPDF_REAL component(int value)
{
    // The cast comes before the division, so no integer division cuts the result: 51 gives 0.2 and
    // 255 gives 1.
    return static_cast<HPDF_REAL>(value) / 255;
}

// The place of a row: a row that shares the place above has none of its
// own in the list and takes the one it shares.
std::string SharedPlace(const plat::ReportList& list, int row)
{
    // With the places "1", "" and "3", row 1 goes up to row 0 and gets "1". If no row up to the
    // top has a place, the result is empty.
    for (int r = row; r >= 0; --r) {
        std::string place = list.GetItemText(r, 0);
        if (!place.empty())
            return place;
    }
    return {};
}

} // namespace

// Returns the written file's path. An empty string stands for every other end: no view, no
// settings from the dialog, no language file, a reversed range, a PDF failure or output without a
// path.
std::string CPdfAusgabe::WriteCertificates(const std::string& baseFolder)
{
    if (!m_pView)
        return {};
    // Set before any page is added, because AddCertificatePage takes its page size from these
    // globals. The fixed positions in DrawCertificate count on 580 by 830.
    g_pdfPageWidth = 580;
    g_pdfPageHeight = 830;
    g_pdfLinePosition = 820;
    const auto settings = RunCertificateDialog(*m_pView);
    if (!settings)
        return {};
    CIniTextFile texts(4);
    if (!LoadLanguageOrReport(texts))
        return {};
    const int first = TeamPlayerFile::TextNumber(settings->placeFrom);
    const int last = TeamPlayerFile::TextNumber(settings->placeTo);
    // A range without a place would give a document without pages.
    if (first > last) {
        plat::messageBox(lang::messageText(texts, 29), lang::captionText(texts, lang::Caption::Fehler),
                         plat::MB_OK | plat::MB_ICONSTOP);
        return {};
    }
    try {
        pdf::Document doc;
        BeginDocument(doc, "Helvetica-Oblique");
        HPDF_Outline root = BeginCompressedWithOutline(doc, texts.GetValue(kSection, "pdf_Titel", ""));
        // Both ends are included, so a range from 3 to 3 gives one page.
        for (int place = first; place <= last; ++place)
            AddCertificatePage(doc, root, place, texts.GetValue(kSection, "pdf_Subtitel", ""), *settings, texts);
        // The document is complete in memory before it is written, so a failure while drawing
        // leaves no half-written file.
        const auto path = WriteOutput(baseFolder, kFileName, doc.saveToMemory());
        return path.value_or(std::string());
    } catch (const pdf::Failure&) {
        ReportError(3, "");
        return {};
    }
}

void CPdfAusgabe::AddCertificatePage(pdf::Document& doc, HPDF_Outline root, int place, const std::string& subtitle,
                                     const CertificateSettings& settings, const CIniTextFile& texts)
{
    const std::string title = std::to_string(place) + ". " + subtitle;
    HPDF_Page page = doc.addPage();
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(g_pdfPageWidth));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(g_pdfPageHeight));
    doc.check();
    // DrawCertificate takes its two fonts from these members, so they must be set before it is
    // called.
    m_pBoldFont = doc.font("Helvetica-Bold", "WinAnsiEncoding");
    m_pTextFont = doc.font("Helvetica-Oblique", "WinAnsiEncoding");
    doc.linkTo(doc.bookmark(root, title, nullptr), page, HPDF_Page_GetHeight(page));
    pdf::Canvas canvas(doc, page);
    // Places count from 1 and list rows from 0: place 3 is drawn from row 2.
    DrawCertificate(doc, canvas, place - 1, settings, texts);
}

// The divisors belong to the picture widths: 800 / 3, 1024 / 3.84 and 2048 / 7.68 all give about
// 266.7. A photo set at x 30 thus ends near 297, left of the text half that starts at 324. The
// first flag set wins, and without one the middle size counts.
double CPdfAusgabe::PhotoDivisor(const CertificateSettings& settings)
{
    if (settings.res800x600 == 1)
        return 3;
    if (settings.res1024x768 == 1)
        return 3.84;
    if (settings.res2048x1536 == 1)
        return 7.68;
    return 3.84;
}

void CPdfAusgabe::PlacePhoto(pdf::Document& doc, pdf::Canvas& canvas, const std::string& path, double x, double y,
                             const CertificateSettings& settings)
{
    PlaceScaledJpeg(doc, canvas, path, x, y, PhotoDivisor(settings));
}

// Draws one page from top to bottom. Filled areas come before the text that stands on them, since
// later drawing covers earlier. The view and its list must exist, as both are dereferenced
// unchecked.
void CPdfAusgabe::DrawCertificate(pdf::Document& doc, pdf::Canvas& canvas, int row,
                                  const CertificateSettings& settings, const CIniTextFile& texts)
{
    const CGleitorViewData& view = *m_pView;
    const plat::ReportList& list = *view.m_pList;
    HPDF_Page page = canvas.page();
    HPDF_Font B = m_pBoldFont;
    HPDF_Font O = m_pTextFont;
    auto text = [&texts](const char* key) { return texts.GetValue(kSection, key, ""); };
    auto cell = [&list, row](int column) { return list.GetItemText(row, column); };
    auto fill = [&](int r, int g, int b) {
        HPDF_Page_SetRGBFill(page, component(r), component(g), component(b));
        doc.check();
    };
    auto stroke = [&](int r, int g, int b) {
        HPDF_Page_SetRGBStroke(page, component(r), component(g), component(b));
        doc.check();
    };
    auto textColour = [&] { fill(settings.textRed, settings.textGreen, settings.textBlue); };
    // PDF uses one fill colour for areas and letters, so textColour has to be called again after
    // this and before the next text.
    auto background = [&] {
        if (settings.background)
            fill(settings.backRed, settings.backGreen, settings.backBlue);
        else
            fill(255, 255, 255);
    };
    // Centred in the frame (20 to 560), or in the half right of the photo;
    // a text too wide for them is set smaller (pdf::Canvas::textCentredIn).
    auto centred = [&](HPDF_Font font, double size, double y, const std::string& s,
                       plat::FitKind kind = plat::FitKind::Name) {
        canvas.textCentredIn(font, size, kFrameLeft, kFrameRight, y, s, kind);
    };
    auto placed = [&](bool right, HPDF_Font font, double size, double y, const std::string& s,
                      plat::FitKind kind = plat::FitKind::Name) {
        canvas.textCentredIn(font, size, right ? kBesidePhotoLeft : kFrameLeft, kFrameRight, y, s, kind);
    };
    auto filledRect = [&](double x, double y, double w, double h) {
        HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), static_cast<HPDF_REAL>(w),
                            static_cast<HPDF_REAL>(h));
        HPDF_Page_FillStroke(page);
        doc.check();
    };
    auto renderMode = [&](HPDF_TextRenderingMode mode) {
        HPDF_Page_SetTextRenderingMode(page, mode);
        doc.check();
    };

    const bool photo = !settings.photoPath.empty();
    const bool names = settings.playerNames;

    // Header: a picture, or the band with the organising club.
    double used = 0;
    // The association's picture goes before the club's when both are chosen. A chosen header with
    // an empty path draws neither picture nor band and leaves the used height at 0.
    const std::string* header = settings.assocHeader  ? &settings.assocHeaderPicture
                                : settings.clubHeader ? &settings.clubHeaderPicture
                                                      : nullptr;
    if (header) {
        if (!header->empty()) {
            // The height comes from the BMP, while its JPEG twin is what gets drawn. A pixel
            // counts as a point here: a height of 120 puts the picture at y 710.
            const int h = bmpHeight(*header);
            PlaceJpegImage(doc, canvas, JpegTwin(*header), 0, 830 - h);
            used = h + settings.topMargin;
        }
    } else {
        canvas.setLineWidth(3);
        stroke(208, 207, 183);
        background();
        filledRect(20, 740, 540, 50);
        textColour();
        centred(B, 27, 755, view.m_VeranstaltungsVerein);
        used = settings.topMargin + 150;
    }

    // The frame
    canvas.setLineWidth(3);
    stroke(208, 207, 183);
    background();
    // The bottom margin cancels out of the upper edge, which lies at 870 - used. With the band, no
    // top margin and a bottom margin of 30, the frame starts at 70, is 650 high and ends at 720,
    // below the band's lower edge at 740.
    filledRect(20, 40 + settings.bottomMargin, 540, 830 - (used + settings.bottomMargin));

    textColour();
    centred(B, 20, 680, view.m_Veranstaltungsart);
    // Without a facility a blank is set instead of an empty pair of brackets.
    centred(B, 20, 650, view.m_Bahnanlage.empty() ? std::string(" ") : "( " + view.m_Bahnanlage + " )");
    centred(B, 20, 620, view.m_Datum, plat::FitKind::Value);
    centred(B, 20, 590, view.m_Veranstaltungsort);

    // The title in outlined letters
    HPDF_Page_GSave(page);
    doc.check();
    textColour();
    // This mode also adds the letters to the clipping path. The saved state must be restored right
    // after the title, or all later drawing would show only inside its letters.
    renderMode(HPDF_FILL_STROKE_CLIPPING);
    centred(O, 50, 510, text("pdf_Urkunde"));
    HPDF_Page_GRestore(page);
    doc.check();
    renderMode(HPDF_FILL);

    textColour();
    const bool target = view.m_modeTarget1 || view.m_modeTarget2;
    const char* wording = "pdf_Mannschaft";
    // The feminine wording needs female chosen without male; every other choice takes the
    // masculine one.
    if (target)
        wording = settings.female && !settings.male ? "pdf_Ziel_Spieler_weibl" : "pdf_Ziel_Spieler_maennl";
    centred(B, 18, 450, text(wording));
    centred(O, 30, 410, cell(2));

    // The players, from the team's player file
    int k = 0;
    // Draws the heading and five name rows and moves k, which all positions further down subtract.
    // If the player file cannot be opened, k stays 0 and those lines keep their places.
    auto drawPlayers = [&](bool right) {
        CIniTextFile file(4);
        const auto rel = TeamPlayerFile::FileName(view.m_Veranstaltungsart, view.m_Datum, cell(2), cell(1));
        // A name that is no harmless file name counts as a file that cannot
        // be opened. Only read here, so a read-only file opens too.
        if (!rel || !file.LoadPathReadOnly(heatfile::BesideEvent(view.m_eventFilePath, *rel), false))
            return;
        textColour();
        TeamPlayerFile::Players players{};
        if (file.GetSectionCount() > 0) {
            const char* heading = settings.male     ? "pdf_Spieler"
                                  : settings.female ? "pdf_Spielerinnen"
                                  : settings.mixed  ? "pdf_Spieler_mixed"
                                                    : "pdf_Spieler";
            placed(right, B, 18, 380, text(heading));
            // Players that cannot be read count as five empty names, so the page is still made.
            players = TeamPlayerFile::ReadPlayers(file, view.m_cipher).value_or(TeamPlayerFile::Players{});
        }
        // The rows stand at 350, 330, 310, 290 and 270. Empty names move k as well, so it ends at
        // 100 however many players the team has.
        for (size_t i = 0; i < 5; ++i) {
            placed(right, B, 15, 830 - (480 + k), players[i]);
            k += 20;
        }
    };
    const bool showPlayers = names && (view.m_modeTeam || view.m_modeFinals);
    // At most one of the two calls runs, so k moves only once. Beside a photo the names go into
    // the right half, after the photo is placed.
    if (showPlayers && !photo)
        drawPlayers(false);
    if (photo)
        PlacePhoto(doc, canvas, JpegTwin(settings.photoPath), 30, 200, settings);
    if (showPlayers && photo)
        drawPlayers(true);

    // What was achieved
    textColour();
    // With a photo but no names, the closing lines stay beside the photo. With five name rows they
    // drop by 100, the first of them to 180, below the photo's lower edge at 200, and can use the
    // whole frame.
    const bool closingRight = photo && !names;
    if (!settings.noPointsQuotient) {
        std::string points;
        std::string quotient;
        // Each mode keeps its results in other list columns. The target modes have no quotient,
        // and their line below does not use one.
        if (view.m_modeTeam) {
            points = cell(4);
            quotient = cell(7);
        } else if (view.m_modeFinals) {
            // A finals list of 11 columns has its points and quotient one column further right.
            const bool twoResults = list.GetColumnCount() == 11;
            points = cell(twoResults ? 6 : 5);
            quotient = cell(twoResults ? 7 : 6);
        } else if (view.m_modeTarget1) {
            points = cell(8);
        } else if (view.m_modeTarget2) {
            points = cell(15);
        }
        const bool one = TeamPlayerFile::TextNumber(points) == 1;
        std::string line;
        if (target)
            line = points + " " + text(one ? "pdf_Ziel_Punkt" : "pdf_Ziel_Punkte") + " "
                   + text(view.m_modeTarget1 ? "pdf_Ziel_1_Durchgang" : "pdf_Ziel_2_Durchgang");
        else
            line = points + " " + text(one ? "pdf_Punkt_Quote" : "pdf_Punkten_Quote") + " " + quotient;
        placed(photo, B, 15, 340 - k, text("pdf_erreichte"));
        // Points and quotient whole: over the lines between the line above
        // and the closing line, in the half beside a photo, then smaller;
        // a second line stands above the form's, as far apart as theirs.
        pdf::TextBox room;
        room.left = photo ? kBesidePhotoLeft : kFrameLeft;
        room.right = kFrameRight;
        room.top = 340 - k - doc.descent(B) * 15 - 1;
        room.bottom = 280 - k + doc.ascent(B) * 15 + 1;
        // With k at 0 the result stands at 300, between the lines at 340 and 280, and a second
        // line would go in at 320. With k at 100 all of these lie 100 lower.
        room.first = 300 - k;
        room.pitch = 20;
        room.growsUp = true;
        room.centred = true;
        canvas.textInBox(B, photo ? 15 : 18, room, line, plat::FitKind::Value);
        placed(closingRight, B, 15, 280 - k, text("pdf_den"));
    } else {
        placed(photo, B, 20, 340 - k, text("pdf_erreichte_ohne_Punkte"));
        placed(closingRight, B, 20, 300 - k, text("pdf_erreichte_ohne_Punkte_den"));
    }

    // The place in red outlined letters
    HPDF_Page_GSave(page);
    doc.check();
    stroke(255, 0, 0);
    fill(255, 0, 0);
    // Only the outlines are drawn, in the red stroke colour. Restoring the state afterwards also
    // takes back both red colours.
    renderMode(HPDF_STROKE);
    // The printed place comes from the list, so teams that share a place get the same number.
    placed(closingRight, B, 30, 240 - k, SharedPlace(list, row) + ". " + text("pdf_Subtitel"), plat::FitKind::Value);
    HPDF_Page_GRestore(page);
    doc.check();
    renderMode(HPDF_FILL);

    // The competition leader's signature
    const double signature = closingRight ? 130 : 160 - k;
    canvas.setLineWidth(0.5);
    stroke(0, 0, 0);
    // From 230 to 350 the line's middle is 290, where the centred caption below it has its own.
    canvas.line(350, signature, 230, signature);
    fill(0, 0, 0);
    centred(B, 10, signature - 10, text("pdf_Wettbewerbsleiter"));

    // The sponsors' footer picture
    const std::string* footer = settings.assocSponsors  ? &settings.assocFooterPicture
                                : settings.clubSponsors ? &settings.clubFooterPicture
                                                        : nullptr;
    // Here too the association's picture goes before the club's, and an empty path leaves the
    // footer out.
    if (footer && !footer->empty())
        PlaceJpegImage(doc, canvas, JpegTwin(*footer), 0, bmpHeight(*footer) - settings.bottomMargin);
}
