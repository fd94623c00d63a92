/*
 * Wraps libharu so that its error callback becomes C++ exceptions, and lays out text on pages with
 * it. Document owns the library handle and the error record; Canvas borrows a Document and one
 * page, so it must not outlive them. Text to be fitted goes from Canvas through Document::fitText
 * to plat::FitText, which measures with the document's own font widths, and comes back as lines
 * and a size that Canvas::text draws. Library calls may run in a row before one check, since the
 * first failure stays recorded.
 */
#include "pdf/pdfdocument.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pdf {

// The library keeps this object's address for its error callback, so the object must stay where it
// is; copying is deleted for that reason too. A throw here skips the destructor, but there is no
// handle to free then.
Document::Document()
{
    m_doc = HPDF_New(&Document::onError, this);
    if (!m_doc)
        throw Failure{HPDF_FAILD_TO_ALLOC_MEM, 0};
}

Document::~Document()
{
    if (m_doc)
        HPDF_Free(m_doc);
}

// Must not throw: the exception would have to unwind through the library's C frames. Code 0 stands
// for no failure, and later errors do not overwrite the first.
void HPDF_STDCALL Document::onError(HPDF_STATUS error, HPDF_STATUS detail, void* self)
{
    // Called from inside the library: only note the first failure.
    auto* doc = static_cast<Document*>(self);
    if (doc && doc->m_error == 0) {
        doc->m_error = error;
        doc->m_detail = detail;
    }
}

// Does not clear the record, so after one failure each later check throws the same Failure again.
void Document::check() const
{
    if (m_error != 0)
        throw Failure{m_error, m_detail};
}

HPDF_Font Document::font(const char* name, const char* encoding)
{
    HPDF_Font font = HPDF_GetFont(m_doc, name, encoding);
    check();
    if (!font)
        throw Failure{HPDF_INVALID_FONT_NAME, 0};
    return font;
}

// The library gives widths in thousandths of the font size: 2500 at 12 pt is 2500 * 12 / 1000 = 30
// points.
double Document::textWidth(HPDF_Font font, double size, const std::string& text) const
{
    const HPDF_TextWidth width =
        HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text.c_str()), static_cast<HPDF_UINT>(text.size()));
    check();
    return width.width * size / 1000.0;
}

std::size_t Document::fit(HPDF_Font font, double size, const std::string& text, double width, bool atBlank) const
{
    // Written as a negation so that NaN is caught along with zero and negative widths.
    if (!(width > 0))
        return 0;
    const HPDF_UINT n = HPDF_Font_MeasureText(font, reinterpret_cast<const HPDF_BYTE*>(text.data()),
                                              static_cast<HPDF_UINT>(text.size()), static_cast<HPDF_REAL>(width),
                                              static_cast<HPDF_REAL>(size), 0, 0, atBlank ? HPDF_TRUE : HPDF_FALSE,
                                              nullptr);
    check();
    return n;
}

std::vector<std::string> Document::rows(HPDF_Font font, double size, const std::string& text, double width) const
{
    std::vector<std::string> rows;
    std::string rest = text;
    // The body runs once even for an empty text, which gives the one empty row. At least one byte
    // is taken in each pass over a non-empty rest, even at width 0, so the loop ends.
    do {
        std::size_t n = fit(font, size, rest, width, true);
        // A word longer than a row is cut where the row ends.
        if (n == 0)
            n = std::max<std::size_t>(1, fit(font, size, rest, width, false));
        // If 4 bytes of "aaa  bbb" fit, the row "aaa " is trimmed to "aaa" and the rest " bbb"
        // becomes "bbb". A row of blanks alone finds no other character, and npos + 1 wraps to 0,
        // which empties it. The last row keeps its trailing blanks.
        std::string row = rest.substr(0, n);
        rest.erase(0, n);
        // The blanks where a line breaks belong to neither row.
        if (!rest.empty())
            row.erase(std::min(row.size(), row.find_last_not_of(' ') + 1));
        rest.erase(0, std::min(rest.size(), rest.find_first_not_of(' ')));
        rows.push_back(row);
    } while (!rest.empty());
    return rows;
}

// The lambda measures each part at whatever size FitText asks for. A Failure thrown while
// measuring passes out through FitText.
plat::FittedText Document::fitText(HPDF_Font font, const std::string& text, const plat::TextField& field) const
{
    return plat::FitText(text, field, [this, font](double size, std::string_view part) {
        return textWidth(font, size, std::string(part));
    });
}

double Document::ascent(HPDF_Font font) const
{
    const double value = HPDF_Font_GetAscent(font);
    check();
    return value / 1000.0;
}

// The library's value is negative below the baseline; the sign is turned so that callers can add
// it to a bottom edge. For example, -212 becomes 0.212.
double Document::descent(HPDF_Font font) const
{
    const double value = HPDF_Font_GetDescent(font);
    check();
    return -value / 1000.0;
}

HPDF_Page Document::addPage()
{
    HPDF_Page page = HPDF_AddPage(m_doc);
    check();
    if (!page)
        throw Failure{HPDF_INVALID_PAGE, 0};
    return page;
}

HPDF_Outline Document::bookmark(HPDF_Outline parent, const std::string& title, HPDF_Encoder encoder, bool opened)
{
    HPDF_Outline item = HPDF_CreateOutline(m_doc, parent, title.c_str(), encoder);
    check();
    if (opened) {
        HPDF_Outline_SetOpened(item, HPDF_TRUE);
        check();
    }
    return item;
}

void Document::linkTo(HPDF_Outline bookmark, HPDF_Page page, double top)
{
    HPDF_Destination destination = HPDF_Page_CreateDestination(page);
    check();
    // Zoom 1 is actual size. This call and the next share one check.
    HPDF_Destination_SetXYZ(destination, 0, static_cast<HPDF_REAL>(top), 1);
    HPDF_Outline_SetDestination(bookmark, destination);
    check();
}

void Document::openAt(HPDF_Page page, double top)
{
    HPDF_Destination open = HPDF_Page_CreateDestination(page);
    check();
    HPDF_Destination_SetXYZ(open, 0, static_cast<HPDF_REAL>(top), 1);
    HPDF_SetOpenAction(m_doc, open);
    check();
}

std::string Document::saveToMemory()
{
    HPDF_SaveToStream(m_doc);
    check();
    // Back to the start of the stream, or the reads below would not begin with the first byte of
    // the file.
    HPDF_ResetStream(m_doc);
    check();
    std::string out;
    std::vector<HPDF_BYTE> buffer(64 * 1024);
    for (;;) {
        // In: the room in the buffer; out: the bytes read. It is set anew for each pass because
        // the call overwrites it.
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(buffer.size());
        const HPDF_STATUS status = HPDF_ReadFromStream(m_doc, buffer.data(), &size);
        // Appended before the status is looked at, because the last block arrives together with
        // the end-of-stream status. A file of 150000 bytes comes as 65536, 65536 and 18928 bytes.
        out.append(reinterpret_cast<const char*>(buffer.data()), size);
        if (status == HPDF_STREAM_EOF)
            break;
        check();
        if (status != HPDF_OK)
            throw Failure{status, 0};
    }
    // The end of the stream is reported through the handler too.
    m_error = 0;
    return out;
}

void Canvas::text(HPDF_Font font, double size, double x, double y, const std::string& text)
{
    HPDF_Page_BeginText(m_page);
    HPDF_Page_SetFontAndSize(m_page, font, static_cast<HPDF_REAL>(size));
    // The move is relative, but a new text object starts at the origin, so x and y act as page
    // coordinates.
    HPDF_Page_MoveTextPos(m_page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
    HPDF_Page_ShowText(m_page, text.c_str());
    HPDF_Page_EndText(m_page);
    m_doc.check();
}

namespace {

// The lines of a fitted text on one line: a value that even the smallest
// size cannot hold at whole words runs on rather than losing any of it.
std::string OnOneLine(const plat::FittedText& fitted)
{
    std::string line;
    for (const std::string& part : fitted.lines)
        line += (line.empty() ? "" : " ") + part;
    return line;
}

plat::TextField LineField(double width, double size, plat::FitKind kind, const std::string& end)
{
    plat::TextField field;
    field.width = width;
    field.size = size;
    field.kind = kind;
    field.end = end;
    return field;
}

} // namespace

int TextBox::lineCount(double size, double ascent, double descent) const
{
    // Also keeps a zero or NaN size out of the division below.
    if (!(size > 0))
        return 1;
    const double formPitch = std::max(pitch, size);
    const double formFirst = firstBelow ? first - formPitch : first;
    // The highest baseline allowed: where the letters touch the top, or the form's own first line
    // if that is higher. The lowest one is where the descenders touch the bottom. baselines() uses
    // the same two limits, so both must change together.
    const double high = std::max(formFirst, top - ascent * size);
    const double low = bottom + descent * size;
    if (high < low)
        return 1;
    // With top 108, bottom 68, first 95, size 10, ascent 0.8 and descent 0.2, the limits are 100
    // and 70, which gives 1 + 30 / 10 = 4 lines. The small addend keeps an exact quotient from
    // being rounded down to one line less.
    return 1 + static_cast<int>(std::floor((high - low) / size + 1e-9));
}

std::vector<double> TextBox::baselines(double size, int count, double ascent, double descent) const
{
    const double formPitch = std::max(pitch, size);
    const double formFirst = firstBelow ? first - formPitch : first;
    double step = formPitch;
    // When growing up, the last line stands at the form's line: two lines with first 95 and pitch
    // 12 start at 107 and end at 95.
    double start = growsUp ? formFirst + (count - 1) * step : formFirst;
    // In the box of the lineCount example with pitch 12, three lines stay at 95, 83 and 71. Four
    // would end at 59, so they are raised to start at 106, held at 100 by the top, and closed up
    // to a step of 10: 100, 90, 80, 70.
    if (count > 1) {
        const double low = bottom + descent * size;
        const double high = std::max(formFirst, top - ascent * size);
        // Up as far as the lowest line needs; closer only where the top stops it.
        if (start - (count - 1) * step < low)
            start = low + (count - 1) * step;
        if (start > high) {
            start = high;
            if (start - (count - 1) * step < low) {
                step = std::max(size, (high - low) / (count - 1));
                // With more lines than lineCount allows, the step stays at the size and the block
                // passes the upper limit, so that the last line still stands at the lower one.
                start = std::max(high, low + (count - 1) * step);
            }
        }
    }
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(start - step * i);
    return out;
}

double Canvas::textIn(HPDF_Font font, double size, double x, double y, double right, const std::string& text,
                      plat::FitKind kind, const std::string& end)
{
    // A size the library refuses fails there, as any other text would.
    if (!(size > 0)) {
        // Here `end` is joined on by hand; on the fitted path it travels in the field instead.
        this->text(font, size, x, y, text + end);
        return size;
    }
    const plat::FittedText fitted = m_doc.fitText(font, text, LineField(right - x, size, kind, end));
    this->text(font, fitted.size, x, y, OnOneLine(fitted));
    return fitted.size;
}

double Canvas::textCentredIn(HPDF_Font font, double size, double left, double right, double y,
                             const std::string& text, plat::FitKind kind)
{
    if (!(size > 0)) {
        this->text(font, size, left, y, text);
        return size;
    }
    const plat::FittedText fitted = m_doc.fitText(font, text, LineField(right - left, size, kind, {}));
    const std::string line = OnOneLine(fitted);
    this->text(font, fitted.size, (left + right) / 2 - textWidth(font, fitted.size, line) / 2, y, line);
    return fitted.size;
}

plat::FittedText Canvas::textInBox(HPDF_Font font, double size, const TextBox& box, const std::string& text,
                                   plat::FitKind kind)
{
    if (!(size > 0)) {
        this->text(font, size, box.left, box.first, text);
        return {};
    }
    const double up = m_doc.ascent(font);
    const double down = m_doc.descent(font);
    plat::TextField field = LineField(box.right - box.left, size, kind, {});
    // FitText can ask for the line count at each size it tries. Holding `box` by reference is
    // enough because the field does not leave this call.
    field.lines = [&box, up, down](double at) { return box.lineCount(at, up, down); };
    const plat::FittedText fitted = m_doc.fitText(font, text, field);
    const std::vector<double> ys =
        box.baselines(fitted.size, static_cast<int>(fitted.lines.size()), up, down);
    for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
        const std::string& line = fitted.lines[i];
        // Nothing is drawn, but the empty line still uses up its baseline, so the lines after it
        // keep their places.
        if (line.empty())
            continue;
        const double x = box.centred ? (box.left + box.right) / 2 - textWidth(font, fitted.size, line) / 2
                                     : box.left;
        this->text(font, fitted.size, x, ys[i], line);
    }
    return fitted;
}

double Canvas::textWidth(HPDF_Font font, double size, const std::string& text) const
{
    return m_doc.textWidth(font, size, text);
}

void Canvas::setLineWidth(double width)
{
    HPDF_Page_SetLineWidth(m_page, static_cast<HPDF_REAL>(width));
    m_doc.check();
}

void Canvas::line(double x1, double y1, double x2, double y2)
{
    HPDF_Page_MoveTo(m_page, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(y1));
    HPDF_Page_LineTo(m_page, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(y2));
    HPDF_Page_Stroke(m_page);
    m_doc.check();
}

void Canvas::rect(double x, double y, double width, double height)
{
    HPDF_Page_Rectangle(m_page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                        static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
    HPDF_Page_Stroke(m_page);
    m_doc.check();
}

void Canvas::setColour(double red, double green, double blue)
{
    // Lines are painted in the stroke colour and text in the fill colour, so both are set. The
    // components run from 0 to 1, and the colour holds for what is drawn on the page afterwards.
    HPDF_Page_SetRGBStroke(m_page, static_cast<HPDF_REAL>(red), static_cast<HPDF_REAL>(green),
                           static_cast<HPDF_REAL>(blue));
    HPDF_Page_SetRGBFill(m_page, static_cast<HPDF_REAL>(red), static_cast<HPDF_REAL>(green),
                         static_cast<HPDF_REAL>(blue));
    m_doc.check();
}

void Canvas::image(HPDF_Image image, double x, double y, double width, double height)
{
    // An image is drawn into a unit square, which the matrix stretches to width by height and
    // moves to (x, y). Saving and restoring the state around it keeps that scaling off everything
    // drawn later.
    HPDF_Page_GSave(m_page);
    HPDF_Page_Concat(m_page, static_cast<HPDF_REAL>(width), 0, 0, static_cast<HPDF_REAL>(height),
                     static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
    HPDF_Page_ExecuteXObject(m_page, image);
    HPDF_Page_GRestore(m_page);
    m_doc.check();
}

} // namespace pdf
