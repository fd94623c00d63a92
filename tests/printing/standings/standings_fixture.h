#pragma once
// The printouts of an event "<tmp>/ev/x.dat" (kind "Liga", 12.10.2024, the
// shipped language files, German chosen) drawn on a recording surface with
// fixed metrics, or through Qt into a PDF file read back with poppler.

#include "printing/printlayout.h"
#include "results/results_fixture.h"
#include "support/recordingsurface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace standingstest {

using Surface = testsupport::RecordingSurface;
using Text = Surface::Text;

class StandingsTest : public resultstest::ResultsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    using Painter = std::function<void(CPrintLayout&)>;
    // Draws page `page` with `paint` on a fresh recording surface, portrait
    // (8.0 x `paperHeight` in) or landscape (10.5 x 8.0 in), 600 dpi.
    Surface& draw(const Painter& paint, int page = 1, bool landscape = false);
    double paperHeight = 11.0;
    // The number of the page being drawn.
    int pageNumber = 1;
    // The texts of the last drawing that read exactly `text`, in order.
    std::vector<Text> textsReading(const std::string& text) const;
    // The one text that reads `text` (a failure when there is none or more).
    Text only(const std::string& text) const;
    bool drawn(const std::string& text) const { return !textsReading(text).empty(); }

    // A ruled table's headings in order, with their left and right edges:
    // the topmost bold, vertically centred one-line texts.
    struct Heading {
        std::string text;
        int left, right, top;
    };
    std::vector<Heading> headings() const;

    // The text of the shipped German language file.
    std::string german(const char* section, const char* key) const;

    // The event's promotion and relegation settings.
    void promote(const std::string& from, const std::string& to, const std::string& mark,
                 const std::string& note = "");
    void relegate(const std::string& from, const std::string& to, const std::string& mark,
                  const std::string& note = "");

    // A target list of `rows` participants, one or two heats: place r + 1,
    // start number 100 + r, name "Name<r + 1>", lanes and sums by row.
    void makeTargetList(int rows, int heats);

    // Every page of a printout written into a PDF file through Qt; the
    // result of pdftotext -layout per page, and what pdfinfo says.
    struct Pdf {
        std::vector<std::string> pages; // text of each page
        std::string info;
    };
    Pdf renderPdf(const Painter& paint, int pages, bool landscape);

    static int dev(double inches) { return static_cast<int>(inches * 600); }
    // A point size as a font height on the recording surface.
    static int height(int points) { return plat::mulDiv(points, 600, 72); }

    std::unique_ptr<Surface> surface;
};

} // namespace standingstest
