// The target start cards: one landscape card per participant, two like
// halves side by side on which the lane judge ticks the points of six
// attempts in four heats.
#include "pdf/pdfausgabe.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "pdf/pdfreader.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kFileName = "Zielbewerb.pdf";
constexpr const char* kSection = "Zielbewerb eingeben";
constexpr double kCardWidth = 842;
constexpr double kCardHeight = 640;
// The outline's destinations point at the top of the library's default
// page, above the card's own top edge.
constexpr double kDefaultPageHeight = 842;
// The highest position a card may have when the list is shorter.
constexpr int kHighestPosition = 999;

} // namespace

// Returns the path of the written file. An empty string stands for every way out without one: no
// view, no texts, no input from the dialog, a refused range or a failure while the document is
// built or written. The whole document is built in memory first, so a failure on one card leaves
// this call with no file to write.
std::string CPdfAusgabe::WriteTargetStartCards(const std::string& baseFolder)
{
    if (!m_pView)
        return {};
    CGleitorViewData& view = *m_pView;

    CIniTextFile texts(4);
    if (!LoadLanguageOrReport(texts))
        return {};

    // The list counts rows from 0 and the dialog counts positions from 1, so a mark on row 4
    // presets "5" in both fields. A mark of -1 presets "0" twice, which is taken below as the
    // whole list.
    const std::string preset = std::to_string(view.m_pList->GetSelectionMark() + 1);
    auto input = RunTargetDialog(view, preset, preset);
    if (!input)
        return {};
    int first = ReadCellInteger(input->fromNumber);
    int last = ReadCellInteger(input->toNumber);
    // Two zeros stand for the whole list. The dialog's start number, name and club are cleared
    // because they would otherwise override the list's own on every card. An empty list gives the
    // range 1 to 0, which the check for a range without a card refuses.
    if (first == 0 && last == 0) {
        first = 1;
        last = view.m_pList->GetItemCount();
        input->startNumber.clear();
        input->name.clear();
        input->club.clear();
    }
    // Positions past the list make cards from the dialog's texts alone, but
    // not without end: each card is a page held in memory until the file is
    // written.
    const int highest = std::max(view.m_pList->GetItemCount(), kHighestPosition);
    if (first < 0 || last < 0 || first > highest || last > highest) {
        plat::messageBox(texts.GetValue(kSection, "msg_Bereich", "") + "\n" + std::to_string(highest),
                         lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP);
        return {};
    }
    // A range without a card would give a document without pages.
    if (first > last) {
        plat::messageBox(lang::messageText(texts, 29), lang::captionText(texts, lang::Caption::Fehler),
                         plat::MB_OK | plat::MB_ICONSTOP);
        return {};
    }

    // Declared outside the try block so that the handler can tell how far the work got: a failure
    // while pages are drawn is reported without a file name, one from saving on with it.
    bool writing = false;
    try {
        pdf::Document doc;
        const Fonts fonts = BeginDocument(doc);
        HPDF_Outline root = BeginCompressedWithOutline(doc, texts.GetValue(kSection, "pdf_Titel", ""));
        const std::string picture = JpegTwin(view.m_sponsorPaths[CGleitorViewData::AssocPdf]);
        for (int p = first; p <= last; ++p) {
            const std::string title = texts.GetValue(kSection, "pdf_Rang", "") + " " + std::to_string(p);
            FillFontSlots(fonts);
            HPDF_Page page = doc.addPage();
            doc.linkTo(doc.bookmark(root, title, nullptr), page, kDefaultPageHeight);
            HPDF_Page_SetWidth(page, kCardWidth);
            HPDF_Page_SetHeight(page, kCardHeight);
            doc.check();

            // Positions count from 1, rows from 0: position 1 reads row 0.
            const int row = p - 1;
            // Column 2 holds name and club in one text. "A (B)" splits at the bracket into "A ",
            // with its blank, and "B)", whose last character is then dropped to leave "B". Without
            // a bracket the find gives npos, so the whole cell becomes the name and the club stays
            // empty. The empty check covers a cell that ends in "(", because pop_back on an empty
            // string is undefined.
            const std::string cell = view.m_pList->GetItemText(row, 2);
            const size_t bracket = cell.find('(');
            std::string listClub;
            if (bracket != std::string::npos) {
                listClub = cell.substr(bracket + 1);
                if (!listClub.empty())
                    listClub.pop_back();
            }
            TargetCard card;
            // A text typed in the dialog wins over the list and goes on every card of the range;
            // an empty one lets each card take its own row's value.
            card.name = !input->name.empty() ? input->name : cell.substr(0, bracket);
            card.club = !input->club.empty() ? input->club : listClub;
            // Column 0 is the running number, or the rank once sorted.
            card.startNumber = !input->startNumber.empty() ? input->startNumber : view.m_pList->GetItemText(row, 1);
            card.laneNumber = input->laneNumber;
            card.competition = input->competition;
            card.venue = input->venue;
            card.date = FormatDate(input->date);
            pdf::Canvas canvas(doc, page);
            DrawTargetCard(doc, canvas, card, picture);
        }
        // Set before saveToMemory runs, as that call belongs to the saving stage too and its
        // failure should carry the file name.
        writing = true;
        const auto path = WriteOutput(baseFolder, kFileName, doc.saveToMemory());
        if (!path)
            return {};
        pdf::OpenPdfInReader(view, *path);
        return *path;
    } catch (const pdf::Failure&) {
        ReportError(3, writing ? kFileName : "");
        ReportError(4, "");
        return {};
    }
}

// The blank form goes through the same drawing as the filled cards, so a change of layout reaches
// both. The temporary card lives until the call returns, which matters because DrawTargetCard
// holds references into it.
bool CPdfAusgabe::WriteBlankTargetCard(const std::string& path)
{
    return WriteForm(path, kCardWidth, kCardHeight,
                     [this](pdf::Document& doc, pdf::Canvas& canvas) { DrawTargetCard(doc, canvas, {}, ""); });
}

// Coordinates are absolute points with the origin at the lower left, so a larger y is higher on
// the card. Line widths stay in force until the next setLineWidth; moving a block without its own
// setting changes how its lines look.
void CPdfAusgabe::DrawTargetCard(pdf::Document& doc, pdf::Canvas& canvas, const TargetCard& card,
                                 const std::string& picture)
{
    HPDF_Font R = m_pTextFont;
    HPDF_Font BW = m_pBoldTextFont;
    canvas.setColour(0, 0, 0);

    const char* title = "ZIELBEWERB - STARTKARTE";
    canvas.text(BW, 11, 342, 580, title);
    canvas.setLineWidth(2);
    // The underline is measured with the same font and size as the title, so it fits when the
    // wording changes; a new font or size must be changed in both calls.
    canvas.line(342, 578, 342 + canvas.textWidth(BW, 11, title), 578);

    // The value is a reference into the card, not a copy, so the table must not outlive the card.
    // ruleTo serves twice: as the end of the ruled line and as the right limit handed to textIn.
    struct Field {
        const char* label;
        double labelX, valueX, y;
        const std::string& value;
        double ruleFrom, ruleTo;
        plat::FitKind kind = plat::FitKind::Name;
    };
    const Field fields[] = {
        {"Name:", 42, 82, 540, card.name, 82, 372},
        {"Ort:", 433, 470, 540, card.venue, 471, 702},
        {"Verein:", 42, 82, 520, card.club, 82, 372},
        {"Datum:", 433, 470, 520, card.date, 471, 702, plat::FitKind::Value},
        {"Bewerb:", 42, 82, 500, card.competition, 82, 372},
    };
    canvas.setLineWidth(1);
    for (const Field& f : fields) {
        canvas.text(R, 9, f.labelX, f.y, f.label);
        canvas.textIn(BW, 11, f.valueX, f.y, f.ruleTo, f.value, f.kind);
        canvas.line(f.ruleFrom, f.y - 2, f.ruleTo, f.y - 2);
    }

    // The result area under both halves.
    canvas.setLineWidth(0.6);
    for (double left : {0.0, 397.0}) {
        canvas.text(R, 8, 147 + left, 90, "Anerkanntes");
        canvas.text(R, 8, 159 + left, 75, "Ergebnis:");
        canvas.text(R, 8, 220 + left, 90, "Gesamtpunkte");
    }
    // The right half is no fixed shift of the left one here: 220 goes to 617, which is 397, but
    // 362 goes to 757, which is 395. A change on one side has to be worked out for the other by
    // hand.
    canvas.line(220, 89, 272, 89);
    canvas.line(617, 89, 670, 89);
    canvas.text(R, 8, 362, 90, "Platzierung");
    canvas.line(362, 89, 402, 89);
    canvas.text(R, 8, 757, 90, "Platzierung");
    canvas.line(757, 89, 798, 89);
    canvas.setLineWidth(1.5);
    canvas.rect(196, 60, 100, 40);
    canvas.rect(352, 60, 60, 40);
    canvas.rect(591, 60, 100, 40);
    canvas.rect(747, 60, 60, 40);

    // Signatures
    canvas.setLineWidth(1);
    struct Signature {
        double from, to, textX;
        const char* who;
    };
    // The second and fourth lines end at 412 and 807, the right edges of the two halves: 42 + 370
    // and 437 + 370.
    for (const Signature& s : {Signature{42, 162, 87, "Spieler"}, Signature{292, 412, 332, "Bahnrichter"},
                               Signature{442, 562, 492, "Spieler"}, Signature{692, 807, 732, "Bahnrichter"}}) {
        canvas.line(s.from, 30, s.to, 30);
        canvas.text(R, 9, s.textX, 22, s.who);
    }

    // The picture's point comes from the card size, here (672, 540), so it moves when the card
    // constants change while the fixed coordinates around it stay.
    PlaceJpegImage(doc, canvas, picture, kCardWidth - 170, kCardHeight - 100);

    DrawTargetHalf(canvas, 42);
    DrawTargetHalf(canvas, 437);

    // The number boxes: the start number on the left, the lane on the right.
    canvas.setLineWidth(0.6);
    canvas.text(R, 8, 372, 476, "Start-Nr:");
    canvas.line(372, 475, 402, 475);
    canvas.text(m_pBoldFont, 18, 372, 456, card.startNumber);
    canvas.text(R, 8, 767, 476, "Bahn-Nr:");
    canvas.line(767, 475, 800, 475);
    canvas.text(m_pBoldFont, 18, 773, 456, card.laneNumber);
}

// L is the left edge of the half and shifts x alone; y values are absolute, so both halves stand
// at the same height. A half is 370 wide: a table of 254 and the heat notes with the number box to
// its right.
void CPdfAusgabe::DrawTargetHalf(pdf::Canvas& canvas, double L)
{
    HPDF_Font B = m_pBoldFont;
    HPDF_Font R = m_pTextFont;
    HPDF_Font BW = m_pBoldTextFont;

    canvas.text(R, 8, L + 3, 477, "Ver-");
    canvas.text(R, 8, L + 3, 462, "such");
    canvas.text(R, 8, L + 38, 469, "Erreichte Punkte ankreuzen");
    canvas.text(R, 8, L + 165, 469, "Wertung");
    canvas.text(R, 8, L + 215, 469, "Summe");
    canvas.setLineWidth(0.6);
    // The header's columns must match the rows below: 22 for the attempt number and six ring
    // columns of 22 make 154, where the score column starts; two columns of 50 then end at 254.
    canvas.rect(L, 460, 254, 25);
    canvas.setLineWidth(1);
    canvas.rect(L, 460, 22, 25);
    canvas.rect(L + 154, 460, 50, 25);
    canvas.rect(L + 204, 460, 50, 25);
    canvas.setLineWidth(1.5);
    canvas.rect(L + 320, 445, 50, 40);

    struct Text {
        HPDF_Font font;
        double size, dx, y;
        const char* text;
    };
    const Text heatTexts[] = {
        {B, 9, 283, 435, "Mittlere Zielringe"},
        {R, 8, 288, 423, "gewertet werden"},
        {R, 8, 291, 412, "alle 6 Versuche"},
        {B, 9, 288, 375, "1. Durchgang"},
        {BW, 9, 305, 345, "St\xF6" "cke"},
        {R, 8, 280, 334, "vorne: 1. links, 2. rechts"},
        {R, 8, 279, 324, "hinten: 3. links, 4. rechts"},
        {R, 8, 284, 314, "mitte: 5. links, 6. rechts"},
        {B, 9, 288, 285, "2. Durchgang"},
        {BW, 9, 281, 255, "Seitliche Zielringe"},
        {R, 8, 288, 244, "3 links und 3 rechts"},
        {R, 8, 288, 234, "gewertet werden"},
        {R, 8, 291, 223, "alle 6 Versuche"},
        {B, 9, 288, 194, "3. Durchgang"},
        {BW, 9, 281, 160, "Kombinieren"},
        {R, 8, 273, 150, "ablenken links und rechts"},
        {R, 8, 273, 140, "aufgeben links und rechts"},
        {B, 9, 288, 104, "4. Durchgang"},
    };
    for (const Text& t : heatTexts)
        canvas.text(t.font, t.size, L + t.dx, t.y, t.text);
    canvas.setLineWidth(1.5);
    // These are the bottoms of the four heats, the same y as each heat's sixth row, so the sum box
    // spans that heat's last two rows of 15.
    for (double y : {370, 280, 190, 100})
        canvas.rect(L + 204, y, 50, 30);

    static const char* const rings[] = {"0", "2", "4", "6", "8", "10"};
    static const char* const stockRings[] = {"0", "2", "5", "10"};
    for (int h = 1; h <= 4; ++h) {
        canvas.setLineWidth(1);
        for (int a = 1; a <= 6; ++a) {
            // Rows run downwards from the header at 460, six of 15 to a heat of 90: the first row
            // of heat 1 lies at 445, the last row of heat 4 at 460 - 90 - 270 = 100.
            const double y = 460 - 15 * a - 90 * (h - 1);
            canvas.rect(L, y, 22, 15);
            char number[8];
            std::snprintf(number, sizeof number, "%i", a);
            canvas.text(B, 10, L + 8, y + 3, number);
            // The second heat has four ring values. Its cells end at L + 110, and the space up to
            // the score column at L + 154 stays without cells.
            const int columns = h == 2 ? 4 : 6;
            for (int c = 0; c < columns; ++c) {
                const double x = L + 22 * (c + 1);
                const std::string value = h == 2 ? stockRings[c] : rings[c];
                canvas.rect(x, y, 22, 15);
                // One digit starts 9 into the cell and "10" starts 5 in, which keeps both roughly
                // centred in a width of 22.
                canvas.text(R, 10, x + (value.size() == 1 ? 9 : 5), y + 3, value);
            }
            canvas.rect(L + 154, y, 50, 15);
        }
        canvas.setLineWidth(1.5);
        // The frame is drawn after the cells so that its thicker line lies on top. The first one
        // also takes in the header: 90 + 25 = 115, from 370 up to 485. The others start at 280,
        // 190 and 100 for heats 2, 3 and 4.
        if (h == 1)
            canvas.rect(L, 370, 370, 115);
        else
            canvas.rect(L, 100 + 90 * (4 - h), 370, 90);
    }
}
