#pragma once
// A thin hold on one libharu document. The library reports every failure
// to the handler given at its creation and stays failed afterwards; the
// handler only records it, and each step here looks at the record when the
// library has returned and throws pdf::Failure from our own code. The
// document is freed by the destructor on every path.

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
    // longer than a row cut where the row ends; an empty text is one empty row.
    std::vector<std::string> rows(HPDF_Font font, double size, const std::string& text, double width) const;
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
    // The text from `x` on as far as it ends before `right`: a long name
    // stays in its field, cut at its edge.
    void textIn(HPDF_Font font, double size, double x, double y, double right, const std::string& text);
    // The text centred between `left` and `right`; one wider than that
    // begins at `left` and is cut at `right`.
    void textCentredIn(HPDF_Font font, double size, double left, double right, double y, const std::string& text);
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
