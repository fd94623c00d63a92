// The club-data manager's PDF documents: the club overview, the member list
// and the fee list as ruled tables, and the address labels.
#include "pdf/pdfausgabe.h"

#include "core/inifile.h"
#include "platform/paths.h"
#include "platform/reportlist.h"
#include "platform/text.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTreeSection = "BAUM";
constexpr int kLabelsPerPage = 24;
constexpr double kLabelWidth = 580;
constexpr double kLabelHeight = 830;

// Widths are counted in whole points, as the table's and the labels' layout have them.
double Whole(double width)
{
    return std::trunc(width);
}

// A label's lines end this far inside its right edge: the next label's left
// edge, or the paper's edge for the right-hand column.
constexpr double kLabelMargin = 10;
constexpr double kLabelPitch = 200;
constexpr double kLabelRowPitch = 100;
// The form's lines of a label: the first 40 points and one line below the
// label's top, 10 points apart or as far apart as the size needs.
constexpr double kLabelHead = 40;
constexpr double kLabelLinePitch = 10;
// A label's letters keep this clear of its edges.
constexpr double kLabelInside = 1;
// Put before each word of a line that is set in the bold font.
constexpr char kBoldWord = '\x01';

// One line of a label as it is set: its pieces, each in its font, one
// after the other, each piece's width counted in whole points.
struct LabelPiece {
    HPDF_Font font;
    std::string text;
};

std::vector<LabelPiece> LabelPieces(std::string_view line, HPDF_Font regular, HPDF_Font bold)
{
    std::vector<LabelPiece> pieces;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t blank = line.find(' ', at);
        const std::size_t stop = blank == std::string_view::npos ? line.size() : blank;
        std::string word(line.substr(at, stop - at));
        const bool isBold = !word.empty() && word.front() == kBoldWord;
        if (isBold)
            word.erase(0, 1);
        HPDF_Font font = isBold ? bold : regular;
        // A blank belongs to the piece of the word after it.
        const std::string before = at == 0 ? "" : " ";
        if (!pieces.empty() && pieces.back().font == font)
            pieces.back().text += before + word;
        else
            pieces.push_back({font, before + word});
        at = stop + 1;
    }
    return pieces;
}

// How far the pieces reach: each but the last by its whole points.
double LabelLineWidth(const pdf::Canvas& canvas, const std::vector<LabelPiece>& pieces, double size)
{
    double width = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double w = canvas.textWidth(pieces[i].font, size, pieces[i].text);
        width += i + 1 < pieces.size() ? Whole(w) : w;
    }
    return width;
}

// A line of a label as typed, and whether it is a name (cut visibly where
// 6 pt cannot hold it) or an address line (never cut).
struct LabelText {
    std::string text;
    plat::FitKind kind;
};

// The label's texts fitted into its box: every text on one line at the
// print size where it fits; the lines the label has to spare go, one at a
// time, to the text that is set smallest, which wraps over them; a print
// size whose lines the label cannot hold is set smaller for all of them.
struct FittedLabel {
    double size = 0; // the largest its lines are set at
    std::vector<plat::FittedText> texts;
};

FittedLabel FitLabel(const pdf::Canvas& canvas, const std::vector<LabelText>& texts, const pdf::TextBox& box,
                     double size, double ascent, double descent, HPDF_Font regular, HPDF_Font bold)
{
    const int count = static_cast<int>(texts.size());
    double labelSize = size;
    while (labelSize > plat::TextField{}.minSize && box.lineCount(labelSize, ascent, descent) < count)
        labelSize = std::max(plat::TextField{}.minSize, labelSize - plat::TextField{}.step);
    const plat::TextMeasure measure = [&](double at, std::string_view line) {
        return LabelLineWidth(canvas, LabelPieces(line, regular, bold), at);
    };
    auto fit = [&](int i, int lines) {
        plat::TextField field;
        field.width = box.right - box.left;
        field.size = labelSize;
        field.kind = texts[static_cast<std::size_t>(i)].kind;
        if (lines > 1)
            field.lines = [lines](double) { return lines; };
        return plat::FitText(texts[static_cast<std::size_t>(i)].text, field, measure);
    };
    // A cut text is worse than a whole one, and shows less of itself with
    // fewer lines; a whole one is worse when it is set smaller.
    auto shown = [](const plat::FittedText& f) {
        std::size_t n = 0;
        for (const std::string& line : f.lines)
            n += line.size();
        return n;
    };
    auto worse = [&shown](const plat::FittedText& a, const plat::FittedText& b) {
        if (a.cut != b.cut)
            return a.cut;
        return a.cut && a.size == b.size ? shown(a) < shown(b) : a.size < b.size;
    };
    std::vector<int> given(static_cast<std::size_t>(count), 1);
    std::vector<bool> helped(static_cast<std::size_t>(count), true);
    std::vector<plat::FittedText> fitted;
    for (int i = 0; i < count; ++i)
        fitted.push_back(fit(i, 1));
    for (int spare = box.lineCount(labelSize, ascent, descent) - count; spare > 0;) {
        int neediest = -1;
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const bool whole = !fitted[n].cut && fitted[n].size >= labelSize;
            if (helped[n] && !whole && (neediest < 0 || worse(fitted[n], fitted[static_cast<std::size_t>(neediest)])))
                neediest = i;
        }
        if (neediest < 0)
            break;
        const auto n = static_cast<std::size_t>(neediest);
        plat::FittedText again = fit(neediest, given[n] + 1);
        if (!worse(fitted[n], again)) {
            // A line more does not help it: it keeps what it has.
            helped[n] = false;
            continue;
        }
        ++given[n];
        --spare;
        fitted[n] = std::move(again);
    }
    return {labelSize, std::move(fitted)};
}

} // namespace

CPdfAusgabe::ListFontNames CPdfAusgabe::ChooseListFonts(const std::string& face, bool italic, bool bold)
{
    const std::string upper = plat::toUpperCp1252(face);
    auto startsWith = [&upper](const char* prefix) { return upper.rfind(prefix, 0) == 0; };
    struct Family {
        const char* prefix;
        const char* names[4]; // plain, bold, italic, bold italic
    };
    static const Family families[] = {
        {"ARIAL", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
        {"TIMES NEW ROMAN", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
        {"COURIER NEW", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    };
    for (const Family& f : families) {
        if (!startsWith(f.prefix))
            continue;
        const int slant = italic ? 2 : 0;
        return {f.names[slant + (bold ? 1 : 0)], f.names[slant + 1]};
    }
    return {"Helvetica", "Helvetica-Bold"};
}

void CPdfAusgabe::SetListColour(pdf::Canvas& canvas) const
{
    canvas.setColour(m_nColorRed / 255.0, m_nColorGreen / 255.0, m_nColorBlue / 255.0);
}

// --- Documents

std::string CPdfAusgabe::WriteClubOrMemberList(const std::string& folder, const plat::ReportList& list, int clubList,
                                               bool portrait)
{
    return WriteListDocument(folder, list, clubList == 1 ? "Uebersicht" : "Mitgliederliste",
                             clubList == 1 ? ListKind::Clubs : ListKind::Members, portrait);
}

std::string CPdfAusgabe::WriteFeeList(const std::string& folder, const plat::ReportList& list, bool portrait)
{
    return WriteListDocument(folder, list, "Mitgliedsbeitraege", ListKind::Fees, portrait);
}

std::string CPdfAusgabe::WriteAddressLabels(const std::string& folder, const plat::ReportList& list, int clubList)
{
    return WriteListDocument(folder, list, clubList == 1 ? "Etiketten_Vereine" : "Etiketten_Mitglieder",
                             clubList == 1 ? ListKind::ClubLabels : ListKind::MemberLabels, true);
}

void CPdfAusgabe::BeginListDocument(pdf::Document& doc, bool portrait)
{
    m_pageWidth = portrait ? kLabelWidth : kLabelHeight;
    m_pageHeight = portrait ? kLabelHeight : kLabelWidth;
    const ListFontNames names = ChooseListFonts(m_fontFace, m_fontItalic, m_fontBold);
    m_listFont = doc.font(names.regular, "WinAnsiEncoding");
    m_listBoldFont = doc.font(names.bold, "WinAnsiEncoding");
}

std::vector<int> CPdfAusgabe::ListPrintRows(const plat::ReportList& list) const
{
    std::vector<int> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.IsSelected(row))
            rows.push_back(row);
    if (rows.empty())
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(row);
    return rows;
}

int CPdfAusgabe::ListRowsPerPage() const
{
    // Lines per page below one would never end a page: such a file counts as the default.
    return m_nRowsPerPage < 1 ? 20 : m_nRowsPerPage;
}

std::string CPdfAusgabe::WriteListDocument(const std::string& folder, const plat::ReportList& list,
                                           const char* titleKey, ListKind kind, bool portrait)
{
    CIniTextFile texts(4);
    if (!LoadLanguageOrReport(texts))
        return {};
    const bool labels = kind == ListKind::ClubLabels || kind == ListKind::MemberLabels;
    const int errorKind = labels ? 1 : 3;
    const std::string title = texts.GetValue(kTreeSection, titleKey, "");
    const std::string pageWord = texts.GetValue(kTreeSection, "Seite", "");
    // The title names the file: a text that is no plain file name writes nothing.
    const std::string fileName = title + ".pdf";
    if (title.empty() || !plat::isSafePathComponent(fileName)) {
        ReportError(errorKind, fileName);
        return {};
    }

    try {
        pdf::Document doc;
        HPDF_SetPageMode(doc.handle(), HPDF_PAGE_MODE_USE_OUTLINE);
        HPDF_SetCompressionMode(doc.handle(), HPDF_COMP_ALL);
        doc.check();
        BeginListDocument(doc, labels || portrait);
        m_outlineEncoder = HPDF_GetEncoder(doc.handle(), "WinAnsiEncoding");
        doc.check();
        HPDF_Outline root = doc.bookmark(nullptr, title, m_outlineEncoder, true);

        m_listSelectedRows.clear();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.IsSelected(row))
                m_listSelectedRows.push_back(row);
        const int n = static_cast<int>(ListPrintRows(list).size());
        const int perPage = labels ? kLabelsPerPage : ListRowsPerPage();
        // Counted without rounding up by adding, which overflows for a huge lines value.
        const int pages = n / perPage + (n % perPage != 0 ? 1 : 0);
        for (int first = 0, page = 1, rows = 0; first < n; first += rows, ++page) {
            rows = std::min(perPage, n - first);
            if (labels)
                AddLabelPage(doc, root, first, rows, page, list, pageWord, kind == ListKind::ClubLabels ? 1 : 0,
                             texts);
            else if (kind == ListKind::Fees)
                AddFeeListPage(doc, root, first, rows, page, pages, list, title, pageWord);
            else
                AddListPage(doc, root, first, rows, page, pages, list, title, pageWord);
        }
        const std::optional<std::string> path = WriteOutput(folder, fileName.c_str(), doc.saveToMemory());
        return path.value_or(std::string());
    } catch (const pdf::Failure&) {
        ReportError(errorKind, "");
        return {};
    }
}

std::vector<std::string> CPdfAusgabe::ColumnsThatDoNotFit(const plat::ReportList& list, bool portrait)
{
    std::vector<bool> lost(m_arrPrintColumns.size(), false);
    try {
        pdf::Document doc;
        BeginListDocument(doc, portrait);
        const double s = m_nFontSize;
        auto width = [&](const std::string& text) { return Whole(doc.textWidth(m_listFont, s, text)); };
        // Page by page as the document is written: the widths follow each page's rows.
        const std::vector<int> rows = ListPrintRows(list);
        const std::size_t perPage = static_cast<std::size_t>(ListRowsPerPage());
        for (std::size_t first = 0; first < rows.size(); first += perPage) {
            const std::vector<int> pageRows(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                            rows.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min(rows.size(), first + perPage)));
            for (const ListColumnPlan::Column& column : PlanListColumns(pageRows, list, width).dropped)
                lost[column.caption] = true;
        }
    } catch (const pdf::Failure&) {
        // Nothing can be measured: the document itself will report the failure.
        return {};
    }
    std::vector<std::string> captions;
    for (std::size_t c = 0; c < lost.size(); ++c)
        if (lost[c])
            captions.push_back(m_arrPrintColumns[c]);
    return captions;
}

// --- List pages

HPDF_Page CPdfAusgabe::AddOutlinedPage(pdf::Document& doc, HPDF_Outline parent, const std::string& bookmark)
{
    HPDF_Page page = doc.addPage();
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(m_pageWidth));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(m_pageHeight));
    doc.check();
    doc.linkTo(doc.bookmark(parent, bookmark, m_outlineEncoder), page, HPDF_Page_GetHeight(page));
    return page;
}

void CPdfAusgabe::AddListPage(pdf::Document& doc, HPDF_Outline parent, int first, int rows, int page, int pageCount,
                              const plat::ReportList& list, const std::string& title, const std::string& pageWord)
{
    pdf::Canvas canvas(doc, AddOutlinedPage(doc, parent, pageWord + " " + std::to_string(page)));
    DrawListTable(canvas, first, rows, list);
    DrawListFrame(canvas, title, pageWord + " " + std::to_string(page) + "/" + std::to_string(pageCount));
}

void CPdfAusgabe::AddFeeListPage(pdf::Document& doc, HPDF_Outline parent, int first, int rows, int page,
                                 int pageCount, const plat::ReportList& list, const std::string& title,
                                 const std::string& pageWord)
{
    pdf::Canvas canvas(doc, AddOutlinedPage(doc, parent, pageWord + " " + std::to_string(page)));
    DrawFeeTable(canvas, first, rows, list);
    DrawListFrame(canvas, title, pageWord + " " + std::to_string(page) + "/" + std::to_string(pageCount));
}

void CPdfAusgabe::DrawListFrame(pdf::Canvas& canvas, const std::string& title, const std::string& footer)
{
    const double w = m_pageWidth;
    const double h = m_pageHeight;
    canvas.text(m_listBoldFont, m_nFontSize, 25, h - 40, title);
    const std::string info[5] = {"Velmora", VELMORA_VERSION, plat::fromQString(QDate::currentDate().toString(
                                                                 QStringLiteral("dd.MM.yyyy"))),
                                 "", ""};
    for (int i = 0; i < 5; ++i)
        if (!info[i].empty())
            canvas.text(m_listFont, 7, w - 150, h - 10 - 10 * i, info[i]);
    canvas.line(w - 151, h - 52, w - 13, h - 52);
    canvas.text(m_listFont, 8, w / 2, 10, footer);
    canvas.text(m_listFont, 7, w - 150, 10, "Velmora");
}

void CPdfAusgabe::DrawFeeTable(pdf::Canvas& canvas, int first, int rows, const plat::ReportList& list)
{
    DrawListTable(canvas, first, rows, list);
}

CPdfAusgabe::ListColumnPlan CPdfAusgabe::PlanListColumns(const std::vector<int>& pageRows,
                                                         const plat::ReportList& list,
                                                         const std::function<double(const std::string&)>& width) const
{
    const double s = m_nFontSize;
    const double pitch = s + 5;
    const auto rows = static_cast<double>(pageRows.size());
    ListColumnPlan plan;
    plan.numberRight = width("Nr.") + 40;

    // Every list column under each chosen caption, in chosen order.
    std::vector<ListColumnPlan::Column> chosen;
    for (std::size_t c = 0; c < m_arrPrintColumns.size(); ++c)
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            const std::string header = list.GetColumnCaption(column);
            if (header != m_arrPrintColumns[c])
                continue;
            double w = width(header);
            for (int row : pageRows)
                w = std::max(w, width(list.GetItemText(row, column)));
            chosen.push_back({c, column, w});
        }

    // Each table takes the columns that follow in order as long as the width
    // holds them, so the order stays the chosen one across both.
    auto next = chosen.begin();
    auto fill = [&](std::vector<ListColumnPlan::Column>& table) {
        for (double right = plan.numberRight; next != chosen.end(); ++next) {
            if (right + next->width + 10 > m_pageWidth - 10)
                return;
            right += next->width + 10;
            table.push_back(*next);
        }
    };
    fill(plan.top);
    // The bottom table ends at 70 points; its captions need a row's room
    // under the top table, which it would otherwise run into.
    const bool roomBelow = pitch * (2 * rows + 1) <= m_pageHeight - 140;
    if (!plan.top.empty() && roomBelow)
        fill(plan.bottom);
    plan.dropped.assign(next, chosen.end());
    return plan;
}

void CPdfAusgabe::DrawListTable(pdf::Canvas& canvas, int first, int rows, const plat::ReportList& list)
{
    const double s = m_nFontSize;
    const double pitch = s + 5;
    SetListColour(canvas);
    canvas.setLineWidth(0.5);

    // The page's rows: the next selected ones, or the rows from `first` on.
    std::vector<int> pageRows;
    for (int k = 0; k < rows; ++k)
        pageRows.push_back(m_listSelectedRows.empty() ? first + k : m_listSelectedRows[static_cast<std::size_t>(k)]);
    const ListColumnPlan plan = PlanListColumns(
        pageRows, list, [&](const std::string& text) { return Whole(canvas.textWidth(m_listFont, s, text)); });
    const double e0 = plan.numberRight;

    // One table from its top rule down.
    auto table = [&](double top, const std::vector<ListColumnPlan::Column>& columns) {
        double right = e0;
        const double bottom = top - pitch * rows;
        for (std::size_t placed = 0; placed < columns.size(); ++placed) {
            const ListColumnPlan::Column& column = columns[placed];
            const double left = right;
            right += column.width + 10;
            for (int n = 0; n <= rows; ++n)
                canvas.line(25, top - pitch * n, right, top - pitch * n);
            if (placed == 0) {
                canvas.line(25, top, 25, bottom);
                canvas.line(e0, top, e0, bottom);
                // The running numbers once, with the first column.
                canvas.text(m_listBoldFont, s, 27, top + 2, "Nr.");
                for (int k = 0; k < rows; ++k)
                    canvas.text(m_listFont, s, 27, top - s - 2 - pitch * k, std::to_string(first + k + 1));
            }
            canvas.line(right, top, right, bottom);
            canvas.text(m_listBoldFont, s, left + 3, top + 2, list.GetColumnCaption(column.listColumn));
            for (int k = 0; k < rows; ++k)
                canvas.text(m_listFont, s, left + 3, top - s - 2 - pitch * k,
                            list.GetItemText(pageRows[static_cast<std::size_t>(k)], column.listColumn));
        }
    };
    table(m_pageHeight - 70, plan.top);
    // Its last rule lies at 70 points.
    table(70 + pitch * rows, plan.bottom);

    if (!m_listSelectedRows.empty())
        m_listSelectedRows.erase(m_listSelectedRows.begin(),
                                 m_listSelectedRows.begin() + std::min<std::size_t>(m_listSelectedRows.size(),
                                                                                    static_cast<std::size_t>(rows)));
}

// --- Labels

void CPdfAusgabe::AddLabelPage(pdf::Document& doc, HPDF_Outline parent, int first, int count, int page,
                               const plat::ReportList& list, const std::string& pageWord, int clubList,
                               const CIniTextFile& texts)
{
    pdf::Canvas canvas(doc, AddOutlinedPage(doc, parent, pageWord + " " + std::to_string(page)));
    DrawLabels(canvas, first, count, list, clubList, texts);
}

void CPdfAusgabe::DrawLabels(pdf::Canvas& canvas, int first, int count, const plat::ReportList& list, int clubList,
                             const CIniTextFile& texts)
{
    const double s = m_nFontSize;
    // How far the letters of either font reach above and below the baseline.
    const pdf::Document& doc = canvas.doc();
    const double ascent = std::max(doc.ascent(m_listFont), doc.ascent(m_listBoldFont));
    const double descent = std::max(doc.descent(m_listFont), doc.descent(m_listBoldFont));
    SetListColour(canvas);
    const std::string to = texts.GetValue(kTreeSection, "An", "");
    // Anrede, Titel, Nachname, Vorname, PLZ, Ort, Strasse in the list's column set.
    const int base = clubList == 1 ? 5 : 0;
    auto cell = [&](int row, int offset) { return list.GetItemText(row, base + offset); };
    // The column position whose presence brings each line.
    const int triggers[4] = {clubList == 1 ? 0 : 6, clubList == 1 ? 8 : 3, clubList == 1 ? 12 : 7,
                             clubList == 1 ? 10 : 5};
    auto has = [&](int line) { return list.GetColumnCount() > triggers[line - 1]; };
    // The surname's words in bold.
    auto bold = [](const std::string& text) {
        std::string out;
        bool wordStart = true;
        for (char c : text) {
            if (wordStart && c != ' ')
                out += kBoldWord;
            out += c;
            wordStart = c == ' ';
        }
        return out;
    };

    for (int k = 0; k < count; ++k) {
        const int row = m_listSelectedRows.empty() ? first + k : m_listSelectedRows[static_cast<std::size_t>(k)];
        const int column = k % 3;
        const double labelTop = kLabelHeight - kLabelRowPitch * (k / 3);
        // Every line stays on its own label, and the right-hand column's on the paper.
        pdf::TextBox box;
        box.left = 27 + kLabelPitch * column;
        box.right = std::min(kLabelPitch * (column + 1), m_pageWidth) - kLabelMargin;
        box.top = labelTop - kLabelInside;
        box.bottom = labelTop - kLabelRowPitch + kLabelInside;
        box.first = labelTop - kLabelHead;
        box.pitch = kLabelLinePitch;
        box.firstBelow = true;

        std::vector<LabelText> lines;
        if (has(1))
            lines.push_back({to + " " + cell(row, 0), plat::FitKind::Value});
        if (has(2))
            // Title, surname in bold, first name: a blank before the surname only after a title.
            lines.push_back({cell(row, 1) + " " + bold(cell(row, 2)) + " " + cell(row, 3), plat::FitKind::Name});
        if (has(3))
            lines.push_back({cell(row, 6), plat::FitKind::Value});
        if (has(4))
            lines.push_back({cell(row, 4) + " " + cell(row, 5), plat::FitKind::Value});
        if (lines.empty())
            continue;

        const FittedLabel fitted = FitLabel(canvas, lines, box, s, ascent, descent, m_listFont, m_listBoldFont);
        int total = 0;
        for (const plat::FittedText& f : fitted.texts)
            total += static_cast<int>(f.lines.size());
        const std::vector<double> baselines = box.baselines(fitted.size, total, ascent, descent);
        std::size_t at = 0;
        for (const plat::FittedText& f : fitted.texts)
            for (const std::string& line : f.lines) {
                double x = box.left;
                for (const LabelPiece& piece : LabelPieces(line, m_listFont, m_listBoldFont)) {
                    if (!piece.text.empty())
                        canvas.text(piece.font, f.size, x, baselines[at], piece.text);
                    x += Whole(canvas.textWidth(piece.font, f.size, piece.text));
                }
                ++at;
            }
    }
    if (!m_listSelectedRows.empty())
        m_listSelectedRows.erase(m_listSelectedRows.begin(),
                                 m_listSelectedRows.begin() + std::min<std::size_t>(m_listSelectedRows.size(),
                                                                                    static_cast<std::size_t>(count)));
}
