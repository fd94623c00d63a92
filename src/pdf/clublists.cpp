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
    m_pageWidth = labels || portrait ? kLabelWidth : kLabelHeight;
    m_pageHeight = labels || portrait ? kLabelHeight : kLabelWidth;

    try {
        pdf::Document doc;
        HPDF_SetPageMode(doc.handle(), HPDF_PAGE_MODE_USE_OUTLINE);
        HPDF_SetCompressionMode(doc.handle(), HPDF_COMP_ALL);
        doc.check();
        const ListFontNames names = ChooseListFonts(m_fontFace, m_fontItalic, m_fontBold);
        m_listFont = doc.font(names.regular, "WinAnsiEncoding");
        m_listBoldFont = doc.font(names.bold, "WinAnsiEncoding");
        m_outlineEncoder = HPDF_GetEncoder(doc.handle(), "WinAnsiEncoding");
        doc.check();
        HPDF_Outline root = doc.bookmark(nullptr, title, m_outlineEncoder, true);

        m_listSelectedRows.clear();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.IsSelected(row))
                m_listSelectedRows.push_back(row);
        const int n = m_listSelectedRows.empty() ? list.GetItemCount() : static_cast<int>(m_listSelectedRows.size());
        // Lines per page below one would never end a page: such a file counts as the default.
        const int perPage = labels ? kLabelsPerPage : (m_nRowsPerPage < 1 ? 20 : m_nRowsPerPage);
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
                AddListPage(doc, root, first, rows, page, pages, list, title, pageWord,
                            kind == ListKind::Clubs ? 1 : 0);
        }
        const std::optional<std::string> path = WriteOutput(folder, fileName.c_str(), doc.saveToMemory());
        if (!path) {
            ReportError(errorKind, plat::joinPath(plat::joinPath(folder, "Dokumente"), fileName));
            return {};
        }
        return *path;
    } catch (const pdf::Failure&) {
        ReportError(errorKind, "");
        return {};
    }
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
                              const plat::ReportList& list, const std::string& title, const std::string& pageWord,
                              int clubList)
{
    pdf::Canvas canvas(doc, AddOutlinedPage(doc, parent, pageWord + " " + std::to_string(page)));
    DrawListTable(canvas, first, rows, list, clubList);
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
    DrawListTable(canvas, first, rows, list, 0);
}

void CPdfAusgabe::DrawListTable(pdf::Canvas& canvas, int first, int rows, const plat::ReportList& list,
                                int clubList)
{
    const double s = m_nFontSize;
    const double pitch = s + 5;
    SetListColour(canvas);
    canvas.setLineWidth(0.5);

    // The page's rows: the next selected ones, or the rows from `first` on.
    std::vector<int> pageRows;
    for (int k = 0; k < rows; ++k)
        pageRows.push_back(m_listSelectedRows.empty() ? first + k : m_listSelectedRows[static_cast<std::size_t>(k)]);
    const double e0 = Whole(canvas.textWidth(m_listFont, s, "Nr.")) + 40;

    // One table from its top rule down; the captions from `fromCaption` on,
    // each matched against list columns from `minColumn` on. Returns the
    // number of columns placed before one did not fit, or -1 when all fit.
    auto table = [&](double top, std::size_t fromCaption, int minColumn) {
        double right = e0;
        int placed = 0;
        for (std::size_t c = fromCaption; c < m_arrPrintColumns.size(); ++c) {
            for (int column = std::max(0, minColumn); column < list.GetColumnCount(); ++column) {
                const std::string header = list.GetColumnCaption(column);
                if (header != m_arrPrintColumns[c])
                    continue;
                double w = Whole(canvas.textWidth(m_listFont, s, header));
                for (int row : pageRows)
                    w = std::max(w, Whole(canvas.textWidth(m_listFont, s, list.GetItemText(row, column))));
                const double left = right;
                if (right + w + 10 > m_pageWidth - 10)
                    return placed;
                right += w + 10;
                const double bottom = top - pitch * rows;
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
                ++placed;
                canvas.text(m_listBoldFont, s, left + 3, top + 2, header);
                for (int k = 0; k < rows; ++k)
                    canvas.text(m_listFont, s, left + 3, top - s - 2 - pitch * k,
                                list.GetItemText(pageRows[static_cast<std::size_t>(k)], column));
            }
        }
        return -1;
    };

    const int fitted = table(m_pageHeight - 70, 0, 0);
    // The club overview goes on below with the columns that did not fit.
    if (clubList == 1 && fitted > 0)
        table(70 + pitch * rows, static_cast<std::size_t>(fitted), fitted);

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
    SetListColour(canvas);
    const std::string to = texts.GetValue(kTreeSection, "An", "");
    // Anrede, Titel, Nachname, Vorname, PLZ, Ort, Strasse in the list's column set.
    const int base = clubList == 1 ? 5 : 0;
    auto cell = [&](int row, int offset) { return list.GetItemText(row, base + offset); };
    // The column position whose presence brings each line.
    const int triggers[4] = {clubList == 1 ? 0 : 6, clubList == 1 ? 8 : 3, clubList == 1 ? 12 : 7,
                             clubList == 1 ? 10 : 5};
    auto has = [&](int line) { return list.GetColumnCount() > triggers[line - 1]; };

    for (int k = 0; k < count; ++k) {
        const int row = m_listSelectedRows.empty() ? first + k : m_listSelectedRows[static_cast<std::size_t>(k)];
        const double x = 27 + 200 * (k % 3);
        auto y = [&](int line) { return kLabelHeight - 40 - 10 * line - 100 * (k / 3); };
        if (has(1))
            canvas.text(m_listFont, s, x, y(1), to + " " + cell(row, 0));
        if (has(2)) {
            const std::string titel = cell(row, 1);
            const double titelWidth = Whole(canvas.textWidth(m_listFont, s, titel));
            const std::string surname = (titelWidth == 0 ? "" : " ") + cell(row, 2);
            if (!titel.empty())
                canvas.text(m_listFont, s, x, y(2), titel);
            canvas.text(m_listBoldFont, s, x + titelWidth, y(2), surname);
            const double surnameWidth = Whole(canvas.textWidth(m_listBoldFont, s, surname));
            canvas.text(m_listFont, s, x + titelWidth + surnameWidth, y(2), " " + cell(row, 3));
        }
        if (has(3))
            canvas.text(m_listFont, s, x, y(3), cell(row, 6));
        if (has(4))
            canvas.text(m_listFont, s, x, y(4), cell(row, 4) + " " + cell(row, 5));
    }
    if (!m_listSelectedRows.empty())
        m_listSelectedRows.erase(m_listSelectedRows.begin(),
                                 m_listSelectedRows.begin() + std::min<std::size_t>(m_listSelectedRows.size(),
                                                                                    static_cast<std::size_t>(count)));
}
