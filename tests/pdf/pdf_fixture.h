#pragma once
// A program folder with the shipped files, German chosen, a plain view, and
// readers of written PDF files through poppler's command-line tools.

#include "event/viewdata.h"
#include "pdf/pdfausgabe.h"

#include "support/fixtures.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pdftest {

// One word of `pdftotext -bbox`: x is its left edge, right its right edge,
// baseline its baseline from the bottom of the page, size the font size, in
// PDF points.
struct Word {
    int page = 0;
    std::string text; // UTF-8
    double x = 0;
    double right = 0;
    double baseline = 0;
    double size = 0;
};

// The output of a poppler tool run on `file`.
std::string runTool(const std::string& tool, const std::vector<std::string>& arguments);
std::vector<Word> words(const std::string& file);
// The first word with that text (UTF-8) on `page` (from 1).
std::optional<Word> findWord(const std::vector<Word>& all, const std::string& text, int page = 1);
// A field of a page, in PDF points.
struct Region {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
    int page = 1;
};
// The words wholly inside `region` (letters from 0.207 of their size below
// the baseline to 0.718 above), line by line from the top and left to
// right, joined by blanks; a word that ends a line in a hyphen runs on into
// the next line's first.
std::string textIn(const std::vector<Word>& all, const Region& region);
// A Windows-1252 text as a PDF's words read back: UTF-8, its blanks and
// line breaks one blank each.
std::string asRead(const std::string& text);
// Expects no two words on one page to overlap: those that `apartInHeight`
// does not keep apart must stand side by side (0.01 pt to spare). A failure
// names `context` and the two words.
void expectNoOverlap(const std::vector<Word>& all,
                     const std::function<bool(const Word& a, const Word& b)>& apartInHeight,
                     const std::string& context);
// The same for words set on lines: letters from 0.2 of their size below
// the baseline to 0.7 above.
void expectNoOverprint(const std::vector<Word>& all, const std::string& context);
// "Pages", "Page size" and the like of pdfinfo.
std::string info(const std::string& file, const std::string& field);

// "Sonstiges/Urkunde.ini" in the program folder as the certificate settings
// dialog writes it: every box "0", both margins "10", no photo, black text
// on white, then `changes` (by key position) over that.
void writeCertificateSettings(const std::vector<std::pair<int, std::string>>& changes);

class PdfTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stand-in reader program on PATH's place: `name` in a folder of its
    // own, and PATH set to that folder only.
    std::string putOnPath(const std::string& name);
    void emptyPath();

    CGleitorViewData view;
    std::optional<RefereeReportInput> refereeInput = RefereeReportInput{};
    std::optional<TargetCardsInput> targetInput = TargetCardsInput{};
    int refereeRuns = 0;
    int targetRuns = 0;
    std::string refereePresetHost, refereePresetOrganiser, targetFrom, targetTo;

private:
    QByteArray m_savedPath;
};

} // namespace pdftest
