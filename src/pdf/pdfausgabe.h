#pragma once
// The PDF report writer: made as a local object by the command that wants a
// document, it carries one method per document and the helpers they share.
// Every document is drawn in PDF points from the lower left corner, saved
// into memory and written whole into "Dokumente" beside the program.

#include "entry/startcardlogic.h"
#include "pdf/pdfdocument.h"
#include "platform/filewriter.h"

#include <QDate>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CGleitorViewData;
class CIniTextFile;
namespace plat {
class ReportList;
}

// The shared page values of the writer's documents that take their size
// from them (certificates, the club-data manager's lists): width, height and
// the top line, always the height less 10. They keep what was set last.
inline int g_pdfPageWidth = 830;
inline int g_pdfPageHeight = 580;
inline int g_pdfLinePosition = 570;

// What the referee report dialog hands on after OK.
struct RefereeReportInput {
    std::string organiser;
    std::string hostClub;
    std::array<std::string, 4> reportLines;
    bool showPermitNumber = false;
    std::string permitNumber;
    std::array<std::string, 3> absentClubs;
    std::array<std::string, 3> absentPlayers;
    std::array<QDate, 3> absentBirthDates;
    std::string offenderName;
    QDate offenderBirthDate;
    std::string offenderAddress;
    std::string offenceKind;
};

// What the target sheet dialog hands on after OK or "Drucken".
struct TargetCardsInput {
    std::string startNumber;
    std::string laneNumber;
    std::string name;
    std::string club;
    std::string competition;
    std::string venue;
    QDate date;
    std::string fromNumber;
    std::string toNumber;
};

// What the team start-card dialog hands on after OK.
struct StartCardInput {
    std::string startNumber;
    QDate date;
    std::string competition;
    std::string place;
    std::string club;
    std::string association;
    std::string teamName;
    std::string refereeEntries;
    std::string remarks;
    std::string passReason;
    std::string fontSize;
    // The captain, the deputy, players 1 to 4.
    startcard::PlayerRows players;
};

// The certificate settings dialog's choices after OK.
struct CertificateSettings {
    std::string placeFrom;
    std::string placeTo;
    std::string assocHeaderPicture;
    std::string assocFooterPicture;
    std::string clubHeaderPicture;
    std::string clubFooterPicture;
    int backRed = 255, backGreen = 255, backBlue = 255;
    int textRed = 0, textGreen = 0, textBlue = 0;
    int res800x600 = 0, res1024x768 = 0, res2048x1536 = 0;
    bool playerNames = false;
    bool background = false;
    bool noPointsQuotient = false;
    bool assocHeader = false;
    bool assocSponsors = false;
    bool clubHeader = false;
    bool clubSponsors = false;
    bool male = false;
    bool female = false;
    bool mixed = false;
    double topMargin = 0;
    double bottomMargin = 0;
    std::string photoPath;
};

class CPdfAusgabe {
public:
    // `view` is null when the club-data manager builds the writer.
    explicit CPdfAusgabe(CGleitorViewData* view);
    ~CPdfAusgabe() = default;
    CPdfAusgabe(const CPdfAusgabe&) = delete;
    CPdfAusgabe& operator=(const CPdfAusgabe&) = delete;

    // The club-data manager's list font from "Sonstiges\ZT_Daten_Manager_Schrift.ini".
    void LoadFontSettings();
    // The writer's error box of `kind` (1 to 4; others show nothing), in the
    // language "languageSys.dat" names.
    void ReportError(int kind, const std::string& path);
    // The box of a document that could not be written: its path and the
    // writer's reason.
    static void ReportWriteError(const std::string& path, const plat::WriteFailure& failure);

    // 10-point text in the text font with a rule under it: 480, 410 points
    // long, or 480 points and 130 points lower. The text ends where its rule
    // ends, or at `textRight` where another field follows on the rule: set
    // smaller where it must be, a name cut visibly only where 6 pt cannot
    // hold it, a value never (pdf::Canvas::textIn).
    void DrawTextOverRule(pdf::Canvas& canvas, double x, double y, const std::string& text);
    void DrawTextOverShortRule(pdf::Canvas& canvas, double x, double y, const std::string& text);
    void DrawTextOverLowRule(pdf::Canvas& canvas, double x, double y, const std::string& text,
                             plat::FitKind kind = plat::FitKind::Name);
    void DrawTextOverLowRule(pdf::Canvas& canvas, double x, double y, const std::string& text, double textRight,
                             plat::FitKind kind = plat::FitKind::Name);
    // 10-point text on a rule from x1 to x2, ending where the rule ends; the
    // fitted one starts at 9 points from 42 characters and at 8 from 44.
    void DrawTextOnLine(pdf::Canvas& canvas, double x1, double x2, double y, double lineWidth,
                        const std::string& text, plat::FitKind kind = plat::FitKind::Name);
    void DrawFittedTextOnLine(pdf::Canvas& canvas, double x1, double x2, double y, double lineWidth,
                              const std::string& text, int length, plat::FitKind kind = plat::FitKind::Name);
    static double FittedTextSize(int length);
    // A JPEG file at 1/1.5 of its pixel size, its lower left corner at (x, y);
    // nothing for an empty path. A file that cannot be placed fails the document.
    void PlaceJpegImage(pdf::Document& doc, pdf::Canvas& canvas, const std::string& path, double x, double y);
    // The ".jpg" file the documents place for a configured ".bmp" picture.
    static std::string JpegTwin(std::string bmpPath);

    // The rows the referee report's short report takes in `font`: each line
    // starts a row and wraps at blanks within the rule; and whether they
    // are no more than the form's four.
    static std::vector<std::string> ShortReportRows(pdf::Document& doc, HPDF_Font font,
                                                    const std::array<std::string, 4>& lines);
    static bool ShortReportFits(const std::array<std::string, 4>& lines);

    // The documents. Each takes the folder GetDocumentsFolder returned and
    // gives the path of the written file, or empty when nothing was written.
    std::string WriteRefereeReport(const std::string& baseFolder);
    std::string WriteTargetStartCards(const std::string& baseFolder);
    // The team start card's front, back, or both on one page; each runs the
    // start-card dialog first.
    std::string WriteStartCardFront(const std::string& baseFolder);
    std::string WriteStartCardBack(const std::string& baseFolder);
    std::string WriteStartCardBothSides(const std::string& baseFolder);
    // One certificate page per place of the range the settings dialog asks for.
    std::string WriteCertificates(const std::string& baseFolder);
    void AddCertificatePage(pdf::Document& doc, HPDF_Outline root, int place, const std::string& subtitle,
                            const CertificateSettings& settings, const CIniTextFile& texts);
    void DrawCertificate(pdf::Document& doc, pdf::Canvas& canvas, int row, const CertificateSettings& settings,
                         const CIniTextFile& texts);
    // The certificate photo: its pixel size divided by the resolution's divisor.
    void PlacePhoto(pdf::Document& doc, pdf::Canvas& canvas, const std::string& path, double x, double y,
                    const CertificateSettings& settings);
    static double PhotoDivisor(const CertificateSettings& settings);

    // The blank forms shipped in "Startkarten", drawn with the documents' own
    // code; each writes one one-page PDF. False when it could not be written.
    bool WriteBlankRefereeReport(const std::string& path);
    bool WriteBlankTargetCard(const std::string& path);
    bool WriteBlankPlayerPass(const std::string& path);
    bool WriteBlankTournamentForm(const std::string& path);
    bool WriteBlankStartCardFront(const std::string& path);
    bool WriteBlankStartCardBack(const std::string& path);

    // The club-data manager's documents, of the rows of `list` (the selected
    // ones when any are), into "Dokumente": the club overview (clubList 1)
    // or the member list, the fee list, and address labels of 24 to a
    // portrait page. The path, or empty after the writer's box (kind 3 for
    // lists, 1 for labels).
    std::string WriteClubOrMemberList(const std::string& baseFolder, const plat::ReportList& list, int clubList,
                                      bool portrait);
    std::string WriteFeeList(const std::string& baseFolder, const plat::ReportList& list, bool portrait);
    std::string WriteAddressLabels(const std::string& baseFolder, const plat::ReportList& list, int clubList);
    // The chosen columns (captions, in chosen order) that a list of these
    // rows would leave out on at least one of its pages, with the print font,
    // lines per page and orientation in force: what neither table of a page
    // holds. Empty when everything fits.
    std::vector<std::string> ColumnsThatDoNotFit(const plat::ReportList& list, bool portrait);
    // One page of a list: its bookmark under `parent`, its table, its title,
    // information block and footer.
    void AddListPage(pdf::Document& doc, HPDF_Outline parent, int first, int rows, int page, int pageCount,
                     const plat::ReportList& list, const std::string& title, const std::string& pageWord);
    void AddFeeListPage(pdf::Document& doc, HPDF_Outline parent, int first, int rows, int page, int pageCount,
                        const plat::ReportList& list, const std::string& title, const std::string& pageWord);
    // The ruled tables of a page: "Nr." and the chosen columns that fit the
    // width at the top, the columns after them in a second table at the
    // bottom when the page is high enough for both; the page's rows leave the
    // head of the selected-row list.
    void DrawListTable(pdf::Canvas& canvas, int first, int rows, const plat::ReportList& list);
    void DrawFeeTable(pdf::Canvas& canvas, int first, int rows, const plat::ReportList& list);
    void AddLabelPage(pdf::Document& doc, HPDF_Outline parent, int first, int count, int page,
                      const plat::ReportList& list, const std::string& pageWord, int clubList,
                      const CIniTextFile& texts);
    void DrawLabels(pdf::Canvas& canvas, int first, int count, const plat::ReportList& list, int clubList,
                    const CIniTextFile& texts);
    // The standard fonts of a print font: its face (Arial, Times New Roman,
    // Courier New; any other counts as Arial) with its slant and weight, and
    // the bold one of the same slant.
    struct ListFontNames {
        const char* regular;
        const char* bold;
    };
    static ListFontNames ChooseListFonts(const std::string& face, bool italic, bool bold);

    // The input dialogs the documents run first; nothing when cancelled.
    // Tests put their own in place (empty restores the program's).
    using RefereeDialogRunner = std::function<std::optional<RefereeReportInput>(
        CGleitorViewData& view, const std::string& presetHost, const std::string& presetOrganiser)>;
    using TargetDialogRunner = std::function<std::optional<TargetCardsInput>(
        CGleitorViewData& view, const std::string& from, const std::string& to)>;
    static void SetDialogRunners(RefereeDialogRunner referee, TargetDialogRunner target);
    using StartCardDialogRunner = std::function<std::optional<StartCardInput>(CGleitorViewData& view)>;
    static void SetStartCardRunner(StartCardDialogRunner runner);
    // Nothing unless the certificate settings were confirmed.
    using CertificateDialogRunner = std::function<std::optional<CertificateSettings>(CGleitorViewData& view)>;
    static void SetCertificateRunner(CertificateDialogRunner runner);
    // Page values as at program start.
    static void ResetPageValues();
    // "%d.%m.%Y" with two-digit day and month; empty for no date.
    static std::string FormatDate(const QDate& date);

    CGleitorViewData* m_pView = nullptr;
    std::vector<std::string> m_arrPrintColumns;
    int m_nRowsPerPage = 20;
    HPDF_Font m_pBoldFont = nullptr;
    HPDF_Font m_pTextFont = nullptr;
    HPDF_Font m_pBoldTextFont = nullptr;
    std::vector<int> m_listSelectedRows;
    // The list font: the manager's lists use all of it, the tournament's
    // documents none.
    std::string m_fontFace = "Arial";
    int m_nFontSize = 10;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    bool m_fontStrikeOut = false;
    bool m_fontUnderline = false;
    int m_nColorRed = 0;
    int m_nColorGreen = 0;
    int m_nColorBlue = 0;

private:
    enum class ListKind { Clubs, Members, Fees, ClubLabels, MemberLabels };
    std::string WriteListDocument(const std::string& baseFolder, const plat::ReportList& list, const char* titleKey,
                                  ListKind kind, bool portrait);
    HPDF_Page AddOutlinedPage(pdf::Document& doc, HPDF_Outline parent, const std::string& bookmark);
    // The page size of a list, its two fonts registered on `doc`.
    void BeginListDocument(pdf::Document& doc, bool portrait);
    // The rows a list prints, in order: the selected ones, else all; and
    // the rows a page holds.
    std::vector<int> ListPrintRows(const plat::ReportList& list) const;
    int ListRowsPerPage() const;
    // Where the chosen columns of a page of `pageRows` go: those that fit
    // the width in the top table, the next ones in the bottom table, the
    // rest nowhere. `width` measures a text in whole points.
    struct ListColumnPlan {
        struct Column {
            std::size_t caption; // index into the chosen captions
            int listColumn;
            double width;
        };
        double numberRight = 0; // the right edge of "Nr."
        std::vector<Column> top, bottom, dropped;
    };
    ListColumnPlan PlanListColumns(const std::vector<int>& pageRows, const plat::ReportList& list,
                                   const std::function<double(const std::string&)>& width) const;
    void DrawListFrame(pdf::Canvas& canvas, const std::string& title, const std::string& footer);
    void SetListColour(pdf::Canvas& canvas) const;
    // The list documents' page and fonts while one is written.
    double m_pageWidth = 830;
    double m_pageHeight = 580;
    HPDF_Font m_listFont = nullptr;
    HPDF_Font m_listBoldFont = nullptr;
    HPDF_Encoder m_outlineEncoder = nullptr;

    struct Fonts {
        std::array<HPDF_Font, 4> list{};
    };
    // The document frame: page mode, the four fonts in their order.
    Fonts BeginDocument(pdf::Document& doc, const char* regular = "Helvetica");
    void FillFontSlots(const Fonts& fonts);
    // Compressed page contents and the opened top bookmark of a document of
    // several pages.
    static HPDF_Outline BeginCompressedWithOutline(pdf::Document& doc, const std::string& title);
    // The language "languageSys.dat" names, loaded into `texts`; false after
    // the built-in box naming the file that is missing.
    static bool LoadLanguageOrReport(CIniTextFile& texts);
    static std::optional<RefereeReportInput> RunRefereeDialog(CGleitorViewData& view, const std::string& presetHost,
                                                              const std::string& presetOrganiser);
    static std::optional<TargetCardsInput> RunTargetDialog(CGleitorViewData& view, const std::string& from,
                                                           const std::string& to);
    static std::optional<StartCardInput> RunStartCardDialog(CGleitorViewData& view);
    static std::optional<CertificateSettings> RunCertificateDialog(CGleitorViewData& view);
    // Places a JPEG file scaled by 1 / divisor.
    void PlaceScaledJpeg(pdf::Document& doc, pdf::Canvas& canvas, const std::string& path, double x, double y,
                         double divisor);
    // Writes `data` to baseFolder + "/Dokumente/" + name; the path, or
    // nothing, after the box that says why, when it could not be written.
    static std::optional<std::string> WriteOutput(const std::string& baseFolder, const char* name,
                                                  const std::string& data);

    void DrawRefereeReport(pdf::Document& doc, pdf::Canvas& canvas, const RefereeReportInput& in, bool blank);
    struct TargetCard {
        std::string name, club, startNumber, laneNumber, competition, venue, date;
    };
    void DrawTargetCard(pdf::Document& doc, pdf::Canvas& canvas, const TargetCard& card, const std::string& picture);
    void DrawTargetHalf(pdf::Canvas& canvas, double left);
    // The start cards: which sides, then the page of each.
    enum class CardSides { Front, Back, Both };
    std::string WriteStartCard(const std::string& baseFolder, CardSides sides);
    // The front; false when the remarks were too long to print.
    bool DrawStartCardFront(pdf::Document& doc, pdf::Canvas& canvas, const StartCardInput& in, double size,
                            double refereeSize);
    // The remarks in their box, wrapped over its lines.
    void DrawRemarks(pdf::Document& doc, pdf::Canvas& canvas, const std::string& remarks, double size);
    void DrawDeclaration(pdf::Canvas& canvas, const StartCardInput& in, double size, double d);
    // Writes a one-page form drawn by `draw` to `path`.
    bool WriteForm(const std::string& path, double width, double height,
                   const std::function<void(pdf::Document&, pdf::Canvas&)>& draw);
};
