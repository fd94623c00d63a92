#pragma once
// A thin hold on one libharu document. The library reports every failure
// to the handler given at its creation and stays failed afterwards; the
// handler only records it, and each step here looks at the record when the
// library has returned and throws pdf::Failure from our own code. The
// document is freed by the destructor on every path.

#include "platform/textfit.h"

#include <cstddef>
#include <hpdf.h>
#include <string>
#include <vector>

namespace pdf {

struct Failure {
    unsigned long error = 0;
    unsigned long detail = 0;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    HPDF_Doc handle() const { return m_doc; }
    // Throws Failure when the library has reported one.
    void check() const;
    bool failed() const { return m_error != 0; }

    // A standard font; `encoding` null for the font's built-in encoding.
    HPDF_Font font(const char* name, const char* encoding);
    // The width of `text` in points in that font and size; no page needed.
    double textWidth(HPDF_Font font, double size, const std::string& text) const;
    // How many bytes of `text` fit `width` points in that font and size; with
    // `atBlank` only whole words (0 when not even the first one fits).
    std::size_t fit(HPDF_Font font, double size, const std::string& text, double width, bool atBlank) const;
    // `text` broken into rows of at most `width` points after blanks, a word
    // longer than a row broken where the row ends; an empty text is one empty row.
    std::vector<std::string> rows(HPDF_Font font, double size, const std::string& text, double width) const;
    // `text` fitted to `field` in that font, by the rule every printed text
    // follows (plat::FitText).
    plat::FittedText fitText(HPDF_Font font, const std::string& text, const plat::TextField& field) const;
    // How far the font's letters reach above and below the baseline, in ems.
    double ascent(HPDF_Font font) const;
    double descent(HPDF_Font font) const;
    HPDF_Page addPage();
    // A bookmark under `parent` (null: at the top level), its title in
    // `encoder` (null: the standard one); `opened` shows the ones below it.
    HPDF_Outline bookmark(HPDF_Outline parent, const std::string& title, HPDF_Encoder encoder, bool opened = false);
    // `bookmark` leads to row `top` (points from the bottom) of `page`, unzoomed.
    void linkTo(HPDF_Outline bookmark, HPDF_Page page, double top);
    // The document opens at row `top` of `page`.
    void openAt(HPDF_Page page, double top);
    // The whole file, saved into memory.
    std::string saveToMemory();

private:
    static void HPDF_STDCALL onError(HPDF_STATUS error, HPDF_STATUS detail, void* self);

    HPDF_Doc m_doc = nullptr;
    unsigned long m_error = 0;
    unsigned long m_detail = 0;
};

// Where the lines of a text may go in a box of a form: from `left` to
// `right`, no letter above `top` nor below `bottom`. The form sets the first
// line at `first` and the next ones `pitch` apart, or the size apart where
// that is more. A text that needs more lines than fit below `first` rises
// towards the top, and its lines come closer, down to the size apart,
// before it is set smaller.
struct TextBox {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double first = 0;
    double pitch = 0;
    // The first line stands one pitch below `first`: a larger size moves it down.
    bool firstBelow = false;
    // More lines stand above the form's line at `first` rather than below it.
    bool growsUp = false;
    bool centred = false;

    // How many lines of `size` it holds, a line's letters reaching `ascent`
    // above and `descent` below its baseline (in ems); at least one.
    int lineCount(double size, double ascent, double descent) const;
    // The baselines of `count` such lines, from the top.
    std::vector<double> baselines(double size, int count, double ascent, double descent) const;
};

// One page to draw on: every text its own text object at an absolute
// position, every step checked.
class Canvas {
public:
    Canvas(Document& doc, HPDF_Page page)
        : m_doc(doc)
        , m_page(page)
    {
    }

    Document& doc() const { return m_doc; }
    HPDF_Page page() const { return m_page; }

    void text(HPDF_Font font, double size, double x, double y, const std::string& text);
    // The text on one line from `x` on, ending before `right`: set smaller
    // when it does not fit, down to 6 pt; a name that 6 pt cannot hold is
    // cut with a visible mark, a value never (plat::FitText). `end` is kept
    // whole after it. Returns the size it was set at.
    double textIn(HPDF_Font font, double size, double x, double y, double right, const std::string& text,
                  plat::FitKind kind = plat::FitKind::Name, const std::string& end = {});
    // The same, centred between `left` and `right`.
    double textCentredIn(HPDF_Font font, double size, double left, double right, double y, const std::string& text,
                         plat::FitKind kind = plat::FitKind::Name);
    // The text over the lines `box` holds: wrapped at the size first, then
    // set smaller, by the same rule.
    plat::FittedText textInBox(HPDF_Font font, double size, const TextBox& box, const std::string& text,
                               plat::FitKind kind);
    // The width of `text` in points in that font and size.
    double textWidth(HPDF_Font font, double size, const std::string& text) const;
    void setLineWidth(double width);
    void line(double x1, double y1, double x2, double y2);
    // Stroked, never filled.
    void rect(double x, double y, double width, double height);
    void setColour(double red, double green, double blue);
    // The image with its lower left corner at (x, y), `width` x `height` points.
    void image(HPDF_Image image, double x, double y, double width, double height);

private:
    Document& m_doc;
    HPDF_Page m_page;
};

} // namespace pdf
