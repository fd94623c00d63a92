// The team start card: its front (event data, players, the referee's boxes
// and remarks), its back (the players' declaration), or both on one page.
#include "pdf/pdfausgabe.h"

#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"


namespace {

constexpr HPDF_REAL kPageHeight = 842;
// Counted in bytes of the remarks, not in printed lines. Longer remarks are left out whole, see
// DrawStartCardFront.
constexpr size_t kRemarkLimit = 360;
// The remarks' box: 41 to 375 wide, up to 531, its caption at its foot.
constexpr double kRemarkLeft = 44;
// Three points inside the frame's right edge at 375, the same margin the other boxes keep.
constexpr double kRemarkRight = 375 - 3;
constexpr double kRemarkBoxTop = 531;
constexpr double kRemarkFirst = 518;
// Distance between baselines: the lines stand at 518, 510 and so on downwards, as far as the
// caption leaves room.
constexpr double kRemarkPitch = 8;
constexpr double kRemarkCaptionY = 497;
constexpr double kRemarkCaptionSize = 8;
// The referee's entries' box: 375 to 536 wide, 667 to 707 high, its label
// at its head.
constexpr double kRefereeLabelY = 700;
constexpr double kRefereeLabelSize = 8;
constexpr double kRefereeBoxBottom = 667;
// Baseline of the first line, below the label at 700 and above the frame's bottom at 667.
constexpr double kRefereeFirst = 685;
// Clear of a box's rule.
constexpr double kInside = 1.5;

// Takes CardSides as a number and does not check the range: the enumeration must run front, back,
// both from 0 to 2, in the order of this table.
const char* fileName(int sides)
{
    static const char* const names[] = {"Mannschaftsstartkarte_Vorderseite.pdf", "Mannschaftsstartkarte_Rueckseite.pdf",
                                        "Mannschaftsstartkarte_Vor_Rueckseite.pdf"};
    return names[sides];
}

// The rows' baselines: letter, role labels, values; and the box's bottom.
struct RowLayout {
    // Texts point to literals and are not owned. label2 is null where a role has a single label;
    // its y is then unused.
    const char* letter;
    double letterY;
    const char* label1;
    double label1Y;
    const char* label2;
    double label2Y;
    double valueY;
    double boxY;
};
// One entry for each player, in the order of StartCardInput's players. The boxes are 20 high and
// their bottoms 20 apart, so they join without gaps: the first reaches up to 655, where the
// heading row begins, and the last ends at 535, on top of the signature box. Letter, labels and
// value have their own baselines within the box and must be moved with it.
const RowLayout kRows[6] = {
    {"A", 642, "Mannschafts-", 647, "f\xFChrer(in) = c", 637, 637, 635},
    {"B", 621, "Ersatz- Ma.-", 627, "f\xFChrer(in)", 617, 616, 615},
    {"C", 601, "Spieler(in)", 602, nullptr, 0, 596, 595},
    {"D", 581, "Spieler(in)", 582, nullptr, 0, 576, 575},
    {"E", 562, "Spieler(in)", 563, nullptr, 0, 557, 555},
    {"F", 542, "Spieler(in)", 543, nullptr, 0, 537, 535},
};

// The five boxes of a table row: left edge and width.
constexpr double kColumnX[5] = {41, 123, 206, 289, 375};
// The last column ends at 375 + 161 = 536, in line with the head fields above. For the first four,
// the limit of the text comes from the next column's left edge, not from these widths.
constexpr double kColumnWidth[5] = {82, 83, 83, 83, 161};

} // namespace

std::string CPdfAusgabe::WriteStartCardFront(const std::string& baseFolder)
{
    return WriteStartCard(baseFolder, CardSides::Front);
}

std::string CPdfAusgabe::WriteStartCardBack(const std::string& baseFolder)
{
    return WriteStartCard(baseFolder, CardSides::Back);
}

std::string CPdfAusgabe::WriteStartCardBothSides(const std::string& baseFolder)
{
    return WriteStartCard(baseFolder, CardSides::Both);
}

// Common path of the three public writers, which differ only in the sides they ask for. It returns
// the written file's path, or an empty string without a view, after Cancel, on a PDF failure or
// when nothing was written.
std::string CPdfAusgabe::WriteStartCard(const std::string& baseFolder, CardSides sides)
{
    if (!m_pView)
        return {};
    // The dialog first: nothing is begun after Cancel.
    const auto input = RunStartCardDialog(*m_pView);
    if (!input)
        return {};
    // The dialog hands the size on as text. It applies to the entered values, while the captions
    // keep fixed sizes that suit their boxes.
    const double size = TeamPlayerFile::TextNumber(input->fontSize);
    try {
        pdf::Document doc;
        const Fonts fonts = BeginDocument(doc);
        // Both drawing methods read their fonts from the members, so the slots must be filled
        // first.
        FillFontSlots(fonts);
        HPDF_Page page = doc.addPage();
        HPDF_Page_SetWidth(page, 596);
        HPDF_Page_SetHeight(page, kPageHeight);
        doc.openAt(page, kPageHeight);
        pdf::Canvas canvas(doc, page);
        // Two separate tests instead of a choice, so that Both passes each of them. The referee's
        // entries are set at 8 points on a front of its own and at the dialog's size on the
        // combined page.
        if (sides != CardSides::Back)
            DrawStartCardFront(doc, canvas, *input, size, sides == CardSides::Both ? size : 8);
        // On the combined page the declaration moves down by 350: its heading goes from 782 to
        // 432, clear of the front, whose lowest frame ends at 495.
        if (sides != CardSides::Front)
            DrawDeclaration(canvas, *input, size, sides == CardSides::Both ? 350 : 0);
        const auto path = WriteOutput(baseFolder, fileName(static_cast<int>(sides)), doc.saveToMemory());
        return path.value_or(std::string());
    } catch (const pdf::Failure&) {
        ReportError(1, "");
        return {};
    }
}

// Draws the front at fixed positions and returns false when the remarks were too long to print.
// The rest of the card is complete even then, and WriteStartCard writes it all the same.
bool CPdfAusgabe::DrawStartCardFront(pdf::Document& doc, pdf::Canvas& canvas, const StartCardInput& in, double size,
                                     double refereeSize)
{
    HPDF_Font R = m_pTextFont;
    HPDF_Font B = m_pBoldTextFont;
    // The picture lies beneath everything else.
    if (m_pView && !m_pView->m_sponsorPaths[CGleitorViewData::AssocPdf].empty())
        PlaceJpegImage(doc, canvas, JpegTwin(m_pView->m_sponsorPaths[CGleitorViewData::AssocPdf]), 0, 742);

    const std::string title = "STARTKARTE : MANNSCHAFTSSPIEL";
    const double titleWidth = canvas.textWidth(B, 14, title);
    // Centres the title on the 596-point page by its measured width: 250 points wide, it starts at
    // 173 and its underline ends at 423. The width must be measured with the same font and size as
    // the drawing.
    const double titleX = (596 - titleWidth) / 2;
    canvas.text(B, 14, titleX, 792, title);
    canvas.setLineWidth(1.5);
    canvas.line(titleX, 790, titleX + titleWidth, 790);
    canvas.setLineWidth(1);
    canvas.setColour(0, 0, 0);

    // Head fields
    canvas.text(B, 10, 478, 760, "Start - Nr.");
    canvas.text(B, 22, 488, 775, in.startNumber);
    canvas.rect(466, 757, 70, 45);
    canvas.text(B, 10, 336, 732, "Datum:");
    // The number after the position is the right limit of the text, 533 here: three points inside
    // the frame, which ends at 336 + 200 = 536. A moved frame needs a new limit.
    canvas.textIn(R, size, 376, 732, 533, FormatDate(in.date), plat::FitKind::Value);
    canvas.text(B, 10, 338, 710, "Ort:");
    canvas.textIn(R, size, 359, 710, 533, in.place);
    canvas.rect(336, 707, 200, 20);
    canvas.text(B, 10, 44, 710, "Wettbewerb:");
    canvas.textIn(R, size, 106, 710, 333, in.competition);
    canvas.rect(41, 707, 295, 20);
    canvas.text(B, kRefereeLabelSize, 377, kRefereeLabelY, "Eintragungen des Schiedsrichters");
    // Over the lines of the box below its label, all of it.
    pdf::TextBox referee;
    referee.left = 377;
    referee.right = 533;
    // The top lies below the label's descenders. The descent counts as a positive share of the
    // size: at 0.2 this gives 700 - 1.6 - 1.5 = 696.9.
    referee.top = kRefereeLabelY - doc.descent(B) * kRefereeLabelSize - kInside;
    referee.bottom = kRefereeBoxBottom + kInside;
    referee.first = kRefereeFirst;
    canvas.textInBox(R, refereeSize, referee, in.refereeEntries, plat::FitKind::Value);
    canvas.rect(375, kRefereeBoxBottom, 161, 40);
    canvas.text(B, 8, 44, 698, "Verein/Verband,");
    canvas.text(B, 8, 44, 685, "Mannschafts-");
    canvas.text(B, 8, 44, 671, "bezeichnung:");
    canvas.rect(41, 667, 82, 40);
    canvas.textIn(R, size, 134, 695, 369, in.club);
    canvas.textIn(R, size, 134, 682, 369, in.association);
    canvas.textIn(R, size, 134, 671, 369, in.teamName);
    canvas.rect(123, 667, 249, 40);

    // Player table
    for (int c = 0; c < 5; ++c)
        canvas.rect(kColumnX[c], 655, kColumnWidth[c], 12);
    canvas.text(R, 8, 151, 658, "Name");
    canvas.text(R, 8, 231, 658, "Vorname");
    canvas.text(R, 8, 302, 658, "Spielerpass - Nr.");
    canvas.text(R, 8, 412, 658, "Strafen / Bussgeld etc.");
    // The same index picks the layout row and the player, so six players must be present; an empty
    // player still gets the boxes and labels.
    for (size_t r = 0; r < 6; ++r) {
        const RowLayout& row = kRows[r];
        const startcard::PlayerRow& player = in.players[r];
        for (int c = 0; c < 5; ++c)
            canvas.rect(kColumnX[c], row.boxY, kColumnWidth[c], 20);
        canvas.text(B, 10, 44, row.letterY, row.letter);
        canvas.text(R, 8, 56, row.label1Y, row.label1);
        // Only rows A and B carry a second label; the test keeps a null pointer from being drawn
        // as text.
        if (row.label2)
            canvas.text(R, 8, 56, row.label2Y, row.label2);
        // Each in its box of the row.
        canvas.textIn(R, size, 126, row.valueY, kColumnX[2] - 3, player.surname);
        canvas.textIn(R, size, 208, row.valueY, kColumnX[3] - 3, player.firstName);
        // A pass number is a value and is set smaller rather than cut, unlike the names beside it.
        canvas.textIn(R, size, 291, row.valueY, kColumnX[4] - 3, player.passNumber, plat::FitKind::Value);
        // A fine without a penalty is not shown; beside one, the fine is kept whole.
        if (!player.penalty.empty())
            canvas.textIn(R, size, 378, row.valueY, kColumnX[4] + kColumnWidth[4] - 3, player.penalty,
                          plat::FitKind::Name, player.fine.empty() ? std::string() : "  " + player.fine);
    }

    // The referee's signature and the remarks
    canvas.text(R, 8, 405, 496, "Unterschrift des Schiedsrichters:");
    canvas.rect(375, 495, 161, 40);
    // Exactly 360 bytes still print; from 361 on the box stays empty and the user gets the error
    // instead of a shortened text.
    const bool remarksFit = in.remarks.size() <= kRemarkLimit;
    if (remarksFit)
        DrawRemarks(doc, canvas, in.remarks, size);
    else
        ReportError(2, "");
    canvas.text(R, 8, 96, 497, "Bemerkungen,Verletzungen,einbehaltene Spielerp\xE4sse etc.:");
    canvas.rect(41, 495, 334, 36);
    // Reaches from 495 up to 595, the bottom of row C, and so frames rows D to F together with the
    // remarks.
    canvas.rect(41, 495, 334, 100);
    return remarksFit;
}

void CPdfAusgabe::DrawRemarks(pdf::Document& doc, pdf::Canvas& canvas, const std::string& remarks, double size)
{
    // Lines eight points apart from 518 down, above the box's caption; typed
    // line breaks are not kept, the box has too few lines to spare. All of
    // the remarks print: set smaller where the box needs it.
    pdf::TextBox box;
    box.left = kRemarkLeft;
    box.right = kRemarkRight;
    box.top = kRemarkBoxTop - kInside;
    // Keeps the lines above the caption's capitals: with an ascent of 0.7 the bottom is 497 + 5.6
    // + 1.5 = 504.1, which leaves the baselines 518 and 510, while 502 would run into the caption.
    box.bottom = kRemarkCaptionY + doc.ascent(m_pTextFont) * kRemarkCaptionSize + kInside;
    box.first = kRemarkFirst;
    box.pitch = kRemarkPitch;
    canvas.textInBox(m_pTextFont, size, box, remarks, plat::FitKind::Value);
}

// Draws the back. `d` moves the whole declaration down the page, so each y below subtracts it; an
// added line that left it out would be misplaced on the combined page only.
void CPdfAusgabe::DrawDeclaration(pdf::Canvas& canvas, const StartCardInput& in, double size, double d)
{
    HPDF_Font R = m_pTextFont;
    HPDF_Font B = m_pBoldTextFont;
    // Set here as well because the back may be drawn alone, without the front having set a width.
    canvas.setLineWidth(1);
    // Bold text with a rule of exactly its own width, `below` points under the baseline.
    auto underlined = [&](double x, double y, double fontSize, const std::string& text, double below) {
        canvas.text(B, fontSize, x, y, text);
        canvas.line(x, y - below, x + canvas.textWidth(B, fontSize, text), y - below);
    };

    underlined(41, 782 - d, 11, "E R K L \xC4 R U N G:", 2);
    underlined(41, 722 - d, 9, "Vereines:", 2);
    canvas.textIn(B, size, 116, 720 - d, 536, in.club);
    canvas.line(116, 718 - d, 536, 718 - d);
    canvas.text(R, 9, 41, 700 - d, "versichert, dass der (die)");

    // Five lines: player 4 has none.
    for (size_t k = 0; k < 5; ++k) {
        // Baselines at 680, 660, 640, 620 and 600 on a page of its own, or 330 down to 250 on the
        // combined page.
        const double t = 680 - 20.0 * static_cast<double>(k) - d;
        // Takes the first five players, which are rows A to E of the front.
        const startcard::PlayerRow& player = in.players[k];
        underlined(41, t, 9, "Spieler(in):", 2);
        canvas.textIn(R, size, 116, t - 2, 346, player.surname + " " + player.firstName);
        canvas.line(116, t - 4, 346, t - 4);
        underlined(386, t - 2, 9, "geb:", 2);
        canvas.line(416, t - 4, 536, t - 4);
        // Without a surname the date is left out and the bare rule remains, to be filled in by
        // hand.
        if (!player.surname.empty())
            canvas.textIn(R, size, 416, t - 2, 536, FormatDate(player.birthDate), plat::FitKind::Value);
    }

    canvas.text(R, 9, 41, 583 - d,
                "f\xFCr den oben bezeichneten Verein Startrecht hat und der betreffende Spielerpass oder die "
                "Bescheinigung");
    canvas.text(R, 9, 41, 568 - d, "des Landeseissportverbandes f\xFCr einen Spielerpass");
    canvas.text(R, 9, 41, 553 - d, "wegen");
    // The reason often carries a date: it is never cut, only set smaller.
    canvas.textIn(R, size, 116, 553 - d, 346, in.passReason, plat::FitKind::Value);
    // Two points under the reason's baseline and just as wide as its limits, 116 to 346, like the
    // rules of the names above.
    canvas.line(116, 551 - d, 346, 551 - d);
    canvas.text(R, 9, 386, 553 - d, "nicht vorgelegt werden kann.");
    canvas.text(R, 9, 41, 538 - d,
                "Der Mannschaft ist bekannt, dass sie nachtr\xE4glich aus der Wertung genommen werden muss, wenn "
                "eine \xDC" "ber-");
    canvas.text(R, 9, 41, 523 - d,
                "pr\xFC" "fung ergibt, dass die SpielerInnen nicht f\xFCr den Verein startberechtigt waren. Alle "
                "Ehrenpreise und Sieger-");
    canvas.text(R, 9, 41, 508 - d,
                "auszeichnungen des Vereins m\xFCssen dem Veranstalter zur\xFC" "ckgegeben werden.");
    canvas.text(R, 9, 41, 493 - d,
                "F\xFCr jeden nicht vorgelegten Spielerpass sind laut VIZ - Spielordnung CHF 10.-- Bu\xDF" "geld zu "
                "entrichten .");
    canvas.line(366, 456 - d, 536, 456 - d);
    canvas.text(R, 8, 421, 448 - d, "Mannschaftsf\xFChrer(in)");
}

bool CPdfAusgabe::WriteBlankStartCardFront(const std::string& path)
{
    return WriteForm(path, 596, kPageHeight, [this](pdf::Document& doc, pdf::Canvas& canvas) {
        // An empty input leaves frames and captions alone. The 8 for the referee's box is the same
        // as on a filled front of its own.
        DrawStartCardFront(doc, canvas, StartCardInput{}, 10, 8);
    });
}

bool CPdfAusgabe::WriteBlankStartCardBack(const std::string& path)
{
    // No shift, since the form has the page to itself. The document parameter is unnamed because
    // the declaration needs no font measures beyond those of the canvas.
    return WriteForm(path, 596, kPageHeight,
                     [this](pdf::Document&, pdf::Canvas& canvas) { DrawDeclaration(canvas, StartCardInput{}, 10, 0); });
}
