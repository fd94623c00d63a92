// The blank forms shipped in "Startkarten" that no document fills in: the
// player's pass application and the tournament entry form. The blank target
// card and referee report are drawn by their documents' own code.
#include "pdf/pdfausgabe.h"

namespace {

// Page size in PDF points, about A4 upright. The positions below count from the lower left corner,
// so a smaller y is further down.
constexpr double kPageWidth = 596;
constexpr double kPageHeight = 842;

} // namespace

// The drawing runs as a callback inside WriteForm, whose result is returned unchanged. The fonts
// are read from the members when the callback runs, not when it is created.
bool CPdfAusgabe::WriteBlankPlayerPass(const std::string& path)
{
    return WriteForm(path, kPageWidth, kPageHeight, [this](pdf::Document&, pdf::Canvas& canvas) {
        canvas.text(m_pBoldTextFont, 16, 55, 770, "Antrag auf einen Spielerpass");
        canvas.setLineWidth(2);
        canvas.line(55, 762, 535, 762);
        // Back to the thin width, or the photo box and the writing lines would be as heavy as the
        // title's rule.
        canvas.setLineWidth(1);
        // The photo box beside the personal data.
        canvas.rect(415, 560, 120, 160);
        // The box reaches from 415 to 535 across and from 560 to 720 up, so this caption stands
        // near its middle height.
        canvas.text(m_pTextFont, 8, 453, 636, "Lichtbild");
        const char* const fields[] = {"Nachname:", "Vorname:", "Geburtsdatum:", "Verein:", "Passnummer:"};
        // Five rows 30 apart: 700, 670, 640, 610 and 580. Their lines end at 395, which keeps 20
        // points clear of the photo box.
        double y = 700;
        for (const char* label : fields) {
            canvas.text(m_pBoldTextFont, 10, 55, y + 2, label);
            canvas.line(145, y, 395, y);
            y -= 30;
        }
        canvas.text(m_pBoldTextFont, 10, 55, 507, "Anschrift:");
        // Below the photo box, whose lower edge is 560, the lines may use the full width to 535.
        canvas.line(145, 505, 535, 505);
        canvas.line(55, 475, 535, 475);
        // The umlaut is a single Windows-1252 byte. The escape ends at the "t" because that is no
        // hex digit; a following letter from a to f would be read into it.
        canvas.text(m_pTextFont, 10, 55, 420,
                    "Der Antragsteller best\xE4tigt die Richtigkeit der Angaben und erkennt die Satzung");
        canvas.text(m_pTextFont, 10, 55, 406, "und die Sportordnung des Verbandes an.");
        DrawTextOnLine(canvas, 55, 235, 330, 1, "");
        DrawTextOnLine(canvas, 300, 535, 330, 1, "");
        canvas.text(m_pTextFont, 8, 55, 320, "Ort, Datum");
        canvas.text(m_pTextFont, 8, 300, 320, "Unterschrift des Spielers");
        DrawTextOnLine(canvas, 300, 535, 260, 1, "");
        canvas.text(m_pTextFont, 8, 300, 250, "Unterschrift und Stempel des Vereins");
    });
}

bool CPdfAusgabe::WriteBlankTournamentForm(const std::string& path)
{
    return WriteForm(path, kPageWidth, kPageHeight, [this](pdf::Document&, pdf::Canvas& canvas) {
        canvas.text(m_pBoldTextFont, 16, 55, 770, "Anmeldung zum Turnier");
        canvas.setLineWidth(2);
        canvas.line(55, 762, 535, 762);
        canvas.setLineWidth(1);
        struct Field {
            const char* label;
            double x1, x2, y;
        };
        // Place and date share the row at 690, so the first line stops at 330 to leave room for
        // the second label.
        const Field fields[] = {
            {"Turnier:", 125, 535, 720}, {"Ort:", 125, 330, 690}, {"Datum:", 400, 535, 690},
            {"Verein:", 125, 535, 660},  {"Mannschaft:", 125, 535, 630},
        };
        for (const Field& f : fields) {
            // Only the date's line starts at 400, and that value picks the label position 350; the
            // other labels start at 55. Moving that line means changing this test too.
            canvas.text(m_pBoldTextFont, 10, f.x1 == 400 ? 350 : 55, f.y + 2, f.label);
            canvas.line(f.x1, f.y, f.x2, f.y);
        }
        canvas.text(m_pBoldTextFont, 10, 55, 580, "Spieler");
        canvas.text(m_pTextFont, 10, 85, 562, "Name, Vorname");
        canvas.text(m_pTextFont, 10, 330, 562, "Passnummer");
        canvas.text(m_pTextFont, 10, 450, 562, "Geburtsdatum");
        const char* const roles[] = {"1", "2", "3", "4", "5", "6"};
        double y = 535;
        // The three lines of a row start at 85, 330 and 450, under the column headings. Six rows
        // run from 535 down to 395.
        for (const char* role : roles) {
            canvas.text(m_pBoldFont, 10, 60, y + 2, role);
            canvas.line(85, y, 320, y);
            canvas.line(330, y, 440, y);
            canvas.line(450, y, 535, y);
            y -= 28;
        }
        // After the sixth row y has gone one step further, to 367, so the note stands at 375, 20
        // below the last line.
        canvas.text(m_pTextFont, 9, 85, y + 8, "Spieler 1 ist der Mannschaftsf\xFChrer, Spieler 2 sein Stellvertreter.");
        DrawTextOnLine(canvas, 55, 235, 300, 1, "");
        DrawTextOnLine(canvas, 300, 535, 300, 1, "");
        canvas.text(m_pTextFont, 8, 55, 290, "Ort, Datum");
        canvas.text(m_pTextFont, 8, 300, 290, "Unterschrift des Mannschaftsf\xFChrers");
    });
}
