/*
 * Holds what the PDF documents share: the list font settings, the error boxes, text set on rules,
 * JPEG placement, and the steps that open a document and write it out. BeginDocument registers
 * four fonts on a document and FillFontSlots keeps three of them in members, which the text
 * helpers then use, so both must run before anything is drawn. Finished bytes go to disk through
 * WriteOutput, which shows a box on failure, or through WriteForm, which only returns false. The
 * dialog runners are shared by all writers in the process; while one is empty, the program's own
 * dialog runs.
 */
#include "pdf/pdfausgabe.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "pdf/pdfdialogs.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "settings/cipheredsettings.h"
#include "settings/fontfields.h"

#include <cstdio>

namespace {

constexpr const char* kFontFile = "Sonstiges\\ZT_Daten_Manager_Schrift.ini";
// LoadFontSettings reads index 9 for the rows per page, so this must not drop below 10.
constexpr size_t kFontKeyCount = 10;

// A static inside the function is built on the first call, so a setter may run at any time, even
// during static initialisation. The reference lets the setters assign straight into it; the other
// three runners work the same way.
CPdfAusgabe::RefereeDialogRunner& refereeRunner()
{
    static CPdfAusgabe::RefereeDialogRunner runner;
    return runner;
}

CPdfAusgabe::TargetDialogRunner& targetRunner()
{
    static CPdfAusgabe::TargetDialogRunner runner;
    return runner;
}

CPdfAusgabe::StartCardDialogRunner& startCardRunner()
{
    static CPdfAusgabe::StartCardDialogRunner runner;
    return runner;
}

CPdfAusgabe::CertificateDialogRunner& certificateRunner()
{
    static CPdfAusgabe::CertificateDialogRunner runner;
    return runner;
}

} // namespace


// The font settings are read once here; a later change to the file reaches this writer only
// through another call of LoadFontSettings.
CPdfAusgabe::CPdfAusgabe(CGleitorViewData* view)
    : m_pView(view)
{
    LoadFontSettings();
}

// Replaces both runners together: to change one and keep the other, the caller has to pass the
// other again, as an empty argument clears it.
void CPdfAusgabe::SetDialogRunners(RefereeDialogRunner referee, TargetDialogRunner target)
{
    refereeRunner() = std::move(referee);
    targetRunner() = std::move(target);
}

void CPdfAusgabe::SetStartCardRunner(StartCardDialogRunner runner)
{
    startCardRunner() = std::move(runner);
}

std::optional<StartCardInput> CPdfAusgabe::RunStartCardDialog(CGleitorViewData& view)
{
    // Calling an empty std::function throws, so it is tested first.
    if (startCardRunner())
        return startCardRunner()(view);
    return RunStartCardDialogOf(view);
}

void CPdfAusgabe::SetCertificateRunner(CertificateDialogRunner runner)
{
    certificateRunner() = std::move(runner);
}

std::optional<CertificateSettings> CPdfAusgabe::RunCertificateDialog(CGleitorViewData& view)
{
    if (certificateRunner())
        return certificateRunner()(view);
    return RunCertificateDialogOf(view);
}

void CPdfAusgabe::ResetPageValues()
{
    g_pdfPageWidth = 830;
    g_pdfPageHeight = 580;
    g_pdfLinePosition = 570;
}

// ---------------------------------------------------------------- font settings

void CPdfAusgabe::LoadFontSettings()
{
    // The defaults come first so that the early return below leaves a complete set, also when the
    // method is called again on a writer that already holds other values.
    m_fontFace = "Arial";
    m_nFontSize = 10;
    m_fontBold = m_fontItalic = m_fontStrikeOut = m_fontUnderline = false;
    m_nColorRed = m_nColorGreen = m_nColorBlue = 0;
    m_nRowsPerPage = 20;

    const settings::SectionsRead read = settings::ReadSections(kFontFile, {{1, kFontKeyCount}});
    if (!read.opened || read.values.empty() || !read.values[0])
        return;
    const std::vector<std::string>& v = *read.values[0];
    settings::FontFields font;
    font.ReadFont(v);
    m_fontFace = font.m_strFaceName;
    // The file keeps the size in tenths of a point and the fraction is dropped: 100 gives 10, 95
    // gives 9.
    m_nFontSize = font.m_nSize / 10;
    m_fontBold = font.m_bBold;
    m_fontItalic = font.m_bItalic;
    m_fontStrikeOut = font.m_bStrikeOut;
    m_fontUnderline = font.m_bUnderline;
    m_nColorRed = font.m_nRed;
    m_nColorGreen = font.m_nGreen;
    m_nColorBlue = font.m_nBlue;
    m_nRowsPerPage = ReadCellInteger(v[9]);
}

// ---------------------------------------------------------------- error box

bool CPdfAusgabe::LoadLanguageOrReport(CIniTextFile& texts)
{
    // The wording is built in because no language text is loaded yet at this point. It returns
    // false so that both failures can hand its result straight on.
    auto missing = [](const std::string& name) {
        plat::messageBox("File \n" + name + "\ndoesn't exist!", "Error", plat::MB_OK | plat::MB_ICONSTOP);
        return false;
    };
    // Two steps share `texts`: first the system file yields the language's name, then that
    // language's file is loaded. The box names whichever of the two failed.
    const std::string name = lang::readLanguageName(texts, lang::SysFileMode::ReadOnly);
    if (name.empty())
        return missing(lang::kLanguageSysFile);
    if (!lang::loadLanguageFile(texts, name))
        return missing(lang::languageFileName(name));
    return true;
}

void CPdfAusgabe::ReportError(int kind, const std::string& path)
{
    CIniTextFile file(4);
    // Without a language there are no texts for the box; the user has then seen only the message
    // about the missing file, not the error itself.
    if (!LoadLanguageOrReport(file))
        return;
    auto msg = [&file](int number) { return lang::messageText(file, number); };
    std::string text;
    switch (kind) {
    case 1:
        text = msg(50) + "\n" + msg(51);
        break;
    case 2:
        text = msg(52);
        break;
    // The only kind that shows `path`; the others ignore it.
    case 3:
        text = msg(5) + " " + path + " " + msg(55) + "\n" + msg(56) + "\n" + msg(57);
        break;
    case 4:
        text = msg(53) + "\n" + msg(54) + "\n" + msg(51);
        break;
    // An unknown kind is noticed only after the language was loaded, so a missing language file
    // still brings up its own box.
    default:
        return;
    }
    plat::messageBox(text, lang::captionText(file, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP);
}

void CPdfAusgabe::ReportWriteError(const std::string& path, const plat::WriteFailure& failure)
{
    CIniTextFile file(4);
    if (!LoadLanguageOrReport(file))
        return;
    plat::messageBox(lang::messageText(file, 50) + "\n" + file.GetValue(lang::kMessageSection, "PDF_nicht_geschrieben", "")
                         + "\n" + path + "\n" + lang::writeFailureText(file, failure),
                     lang::captionText(file, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP);
}

// ---------------------------------------------------------------- drawing helpers

void CPdfAusgabe::DrawTextOverRule(pdf::Canvas& canvas, double x, double y, const std::string& text)
{
    // The baseline sits one point above the rule: for y = 570 the text is at 556 and the rule at
    // 555.
    canvas.textIn(m_pTextFont, 10, x, y - 14, x + 480, text);
    canvas.line(x, y - 15, x + 480, y - 15);
}

void CPdfAusgabe::DrawTextOverShortRule(pdf::Canvas& canvas, double x, double y, const std::string& text)
{
    canvas.textIn(m_pTextFont, 10, x, y - 14, x + 410, text);
    canvas.line(x, y - 15, x + 410, y - 15);
}

void CPdfAusgabe::DrawTextOverLowRule(pdf::Canvas& canvas, double x, double y, const std::string& text,
                                      plat::FitKind kind)
{
    DrawTextOverLowRule(canvas, x, y, text, x + 480, kind);
}

void CPdfAusgabe::DrawTextOverLowRule(pdf::Canvas& canvas, double x, double y, const std::string& text,
                                      double textRight, plat::FitKind kind)
{
    canvas.textIn(m_pTextFont, 10, x, y - 144, textRight, text, kind);
    // The rule keeps its 480 points even when `textRight` ends the text earlier, since another
    // field may follow on it.
    canvas.line(x, y - 145, x + 480, y - 145);
}

void CPdfAusgabe::DrawTextOnLine(pdf::Canvas& canvas, double x1, double x2, double y, double lineWidth,
                                 const std::string& text, plat::FitKind kind)
{
    // Length 0 selects the full 10 points in FittedTextSize.
    DrawFittedTextOnLine(canvas, x1, x2, y, lineWidth, text, 0, kind);
}

// Gives the starting size by character count: 41 gives 10, 42 and 43 give 9, 44 and more give 8.
double CPdfAusgabe::FittedTextSize(int length)
{
    return length < 42 ? 10 : length < 44 ? 9 : 8;
}

// `length` comes from the caller and is not measured from `text`; it affects only the starting
// size.
void CPdfAusgabe::DrawFittedTextOnLine(pdf::Canvas& canvas, double x1, double x2, double y, double lineWidth,
                                       const std::string& text, int length, plat::FitKind kind)
{
    canvas.textIn(m_pTextFont, FittedTextSize(length), x1, y + 1, x2, text, kind);
    canvas.setLineWidth(lineWidth);
    canvas.line(x1, y, x2, y);
}

std::string CPdfAusgabe::FormatDate(const QDate& date)
{
    // An invalid QDate reports 0 for day, month and year and would otherwise print as 00.00.0000.
    if (!date.isValid())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day(), date.month(), date.year());
    return text;
}

std::string CPdfAusgabe::JpegTwin(std::string bmpPath)
{
    // Replaces every lower-case ".bmp", wherever it stands in the path; ".BMP" stays as it is. The
    // search goes on behind each replacement, so "a.bmp.bmp" becomes "a.jpg.jpg".
    for (size_t at = bmpPath.find(".bmp"); at != std::string::npos; at = bmpPath.find(".bmp", at + 4))
        bmpPath.replace(at, 4, ".jpg");
    return bmpPath;
}

void CPdfAusgabe::PlaceJpegImage(pdf::Document& doc, pdf::Canvas& canvas, const std::string& path, double x,
                                 double y)
{
    PlaceScaledJpeg(doc, canvas, path, x, y, 1.5);
}

void CPdfAusgabe::PlaceScaledJpeg(pdf::Document& doc, pdf::Canvas& canvas, const std::string& path, double x,
                                  double y, double divisor)
{
    if (path.empty())
        return;
    // A missing file or one that is no JPEG fails inside the library; the
    // document holds what it made and frees it with itself.
    HPDF_Image image = HPDF_LoadJpegImageFromFile(doc.handle(), plat::fsPath(path).string().c_str());
    doc.check();
    // Covers a null handle for which the check above raised nothing, before the size is asked of
    // it. It throws the type WriteForm catches.
    if (!image)
        throw pdf::Failure{HPDF_INVALID_JPEG_DATA, 0};
    const double width = HPDF_Image_GetWidth(image);
    const double height = HPDF_Image_GetHeight(image);
    doc.check();
    // Pixels become points through the divisor: 300 x 150 pixels at 1.5 take 200 x 100 points.
    canvas.image(image, x, y, width / divisor, height / divisor);
}

// ---------------------------------------------------------------- document frame

HPDF_Outline CPdfAusgabe::BeginCompressedWithOutline(pdf::Document& doc, const std::string& title)
{
    // The library applies this mode to a page when the page is added, so it has to be set before
    // the first one. It compresses page contents, not images.
    HPDF_SetCompressionMode(doc.handle(), HPDF_COMP_TEXT);
    doc.check();
    return doc.bookmark(nullptr, title, nullptr, true);
}

CPdfAusgabe::Fonts CPdfAusgabe::BeginDocument(pdf::Document& doc, const char* regular)
{
    HPDF_SetPageMode(doc.handle(), HPDF_PAGE_MODE_USE_OUTLINE);
    doc.check();
    Fonts fonts;
    // The order is fixed, as FillFontSlots picks by index: regular and bold in the default
    // encoding, then both in WinAnsiEncoding, which has the German umlauts. `regular` changes
    // slots 0 and 2 only; the bold ones stay Helvetica.
    fonts.list[0] = doc.font(regular, nullptr);
    fonts.list[1] = doc.font("Helvetica-Bold", nullptr);
    fonts.list[2] = doc.font(regular, "WinAnsiEncoding");
    fonts.list[3] = doc.font("Helvetica-Bold", "WinAnsiEncoding");
    return fonts;
}

// The handles belong to the document they were registered on, so each new document must fill the
// slots again, and they must not be used once it is gone.
void CPdfAusgabe::FillFontSlots(const Fonts& fonts)
{
    m_pBoldFont = fonts.list[1];
    m_pTextFont = fonts.list[2];
    m_pBoldTextFont = fonts.list[3];
}

std::optional<std::string> CPdfAusgabe::WriteOutput(const std::string& baseFolder, const char* name,
                                                    const std::string& data)
{
    const std::string path = plat::joinPath(plat::joinPath(baseFolder, "Dokumente"), name);
    if (const plat::WriteResult written = plat::writeFileAtomic(path, data); !written) {
        ReportWriteError(path, written.failure);
        return std::nullopt;
    }
    return path;
}

// `draw` runs with the fonts in place and the page size set. A pdf::Failure thrown while drawing
// or saving leaves before the write, so `path` is not touched. Other exceptions pass through to
// the caller.
bool CPdfAusgabe::WriteForm(const std::string& path, double width, double height,
                            const std::function<void(pdf::Document&, pdf::Canvas&)>& draw)
{
    try {
        pdf::Document doc;
        FillFontSlots(BeginDocument(doc));
        HPDF_Page page = doc.addPage();
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(width));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
        // The size setters record an error in the document instead of throwing, so it is checked
        // before drawing starts.
        doc.check();
        pdf::Canvas canvas(doc, page);
        draw(doc, canvas);
        return plat::writeFileAtomic(path, doc.saveToMemory()).ok;
    } catch (const pdf::Failure&) {
        return false;
    }
}

std::optional<RefereeReportInput> CPdfAusgabe::RunRefereeDialog(CGleitorViewData& view, const std::string& host,
                                                    const std::string& organiser)
{
    if (refereeRunner())
        return refereeRunner()(view, host, organiser);
    return RunRefereeReportDialog(view, host, organiser);
}

std::optional<TargetCardsInput> CPdfAusgabe::RunTargetDialog(CGleitorViewData& view, const std::string& from,
                                                 const std::string& to)
{
    if (targetRunner())
        return targetRunner()(view, from, to);
    return RunTargetSheetDialog(view, from, to);
}
