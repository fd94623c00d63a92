// The one-page standings of a final: in pairs (one or two legs) or in groups
// of 3 or 4, each on its own or with the tables of the qualifying groups read
// from their saved event files. What does not fit on the page is left off.
#include "core/inifile.h"
#include "core/language.h"
#include "entry/teamplayerfile.h"
#include "eventfile/eventfilecodec.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "printing/printlayout.h"
#include "printing/standings/standingsprint.h"
#include "view/viewdata.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kColumnSection = "ID_VER_MANNSCHAFTEN1";

enum class FinalKind { Pairs, Groups };

// A text in a box from `row` to half an inch below it.
void Box(CPrintLayout& page, double row, double left, double right, int flags, int pointSize, const std::string& text)
{
    page.PrintInRect(row, left, row + 0.5, right, flags, pointSize, text);
}

double Blank(CPrintLayout& page, double row)
{
    return page.Print(row, 0.0, " ");
}

// Where a group table stands: the left half of the page, or the right one
// (4.0 in further, its title and status ending at 7.7).
struct Placement {
    double shift;
    double titleRight;
    double statusRight;
};
constexpr Placement kLeft{0.0, 4.0, 4.0};
constexpr Placement kRight{4.0, 7.7, 7.7};

class FinalsPage {
public:
    FinalsPage(CGleitorViewData& view, CPrintLayout& page, FinalKind kind)
        : m_view(view)
        , m_page(page)
        , m_kind(kind)
    {
    }

    // Blocks A to G: header, title bar, column heads and the team rows with
    // their players. `totalSize`: the point size of a two-leg total.
    double FinalList(int totalSize);
    // One group table from `row`; returns the row where it ends.
    double GroupTable(const std::string& path, Placement at, double row);
    // Block H: three blank lines are the caller's; the officials, the time
    // and the footer picture.
    void Foot(double row);

private:
    double Players(int row, double y);
    void Report(const std::string& text);

    CGleitorViewData& m_view;
    CPrintLayout& m_page;
    FinalKind m_kind;
    std::string m_playersLabel;
    std::string m_passLabel;
};

double FinalsPage::FinalList(int totalSize)
{
    CGleitorViewData& v = m_view;
    v.LoadPrintLanguage();
    standingsprint::DrawTextsTransparent(m_page);
    auto text = [&v](const char* section, const char* key) { return v.m_languageFile.GetValue(section, key, ""); };
    m_playersLabel = text("Mannschaft eingeben", "Text6");
    m_passLabel = text("Mannschaft eingeben", "Text8");

    double y = v.PrintHeaderPicture(m_page) + v.m_topMargin;
    y = Blank(m_page, y);
    y = v.PrintEventTitleBlock(m_page, y, 11);

    // The winner in a grey bar; nothing when the bar does not fit on the page.
    const int rows = v.m_list.GetItemCount();
    if (CPrintRegion* bar = m_page.CreateRegion(y, 0.05, y + 0.2, 7.9, PF_LIGHTGREY)) {
        const std::string winner = rows > 0 ? v.m_list.GetItemText(0, 2) : std::string();
        bar->DrawTitle(text(kColumnSection, "Titel_Turniersieger") + "  " + winner, 16,
                       PT_BOLD | PT_ITALIC | PT_BOXED | PT_CENTER, PF_LIGHTGREY);
        for (int i = 0; i < 3; ++i)
            y = Blank(m_page, y);
    }

    auto head = [&](double left, double right, int flags, const char* key) {
        Box(m_page, y, left, right, flags, 11, text(kColumnSection, key));
    };
    const bool twoLegs = m_kind == FinalKind::Pairs && v.GetColumnCount() == 11;
    head(0.0, 0.5, PT_CENTER, "Spalte0");
    head(0.7, 2.9, PT_PLAIN, "Spalte2");
    head(2.9, 3.6, PT_CENTER, "Spalte1");
    head(3.6, 4.3, PT_CENTER, "Spalte3");
    if (m_kind == FinalKind::Pairs) {
        head(4.3, 5.0, PT_CENTER, "Spalte_Finale_1_Gang");
        if (twoLegs) {
            head(5.0, 5.7, PT_CENTER, "Spalte_Finale_2_Gang");
            head(5.7, 7.0, PT_CENTER, "Spalte_Finale_Gesamtpunkte");
        } else {
            head(5.2, 6.3, PT_CENTER, "Spalte_Finale_Gesamtpunkte");
        }
        // The quotient's own head: "Spalte8" names the difference, which a
        // final in pairs does not print.
        if (v.m_showQuotient)
            twoLegs ? head(7.0, 7.7, PT_PLAIN, "Spalte7") : head(6.5, 7.3, PT_PLAIN, "Spalte7");
    } else {
        head(4.3, 5.0, PT_CENTER, "Spalte4");
        head(5.0, 5.8, PT_CENTER, "Spalte5");
        if (v.m_showQuotient) {
            head(5.8, 6.9, PT_CENTER, "Spalte6");
            head(7.0, 7.8, PT_PLAIN, "Spalte8");
        }
    }

    // A rule under every pair, or under every group of 3 or 4 (dotted).
    const int groupSize = m_kind == FinalKind::Pairs ? 2 : v.m_finals3 ? 3 : 4;
    for (int i = 0; i < rows; ++i) {
        auto cell = [&v, i](int column) { return v.m_list.GetItemText(i, column); };
        y = Blank(m_page, y + 0.1);
        Box(m_page, y, 0.1, 0.4, PT_BOLD | PT_RIGHT, 11, cell(0));
        Box(m_page, y, 0.7, 2.9, PT_PLAIN, 11, cell(2));
        Box(m_page, y, 2.9, 3.6, PT_CENTER, 11, cell(1));
        Box(m_page, y, 3.6, 4.3, PT_CENTER, 11, cell(3));
        const std::string status = m_kind == FinalKind::Pairs && !twoLegs ? cell(8) : cell(9);
        if (!status.empty()) {
            Box(m_page, y, 4.3, 6.9, PT_BOLD | PT_CENTER, 11, status);
        } else if (m_kind == FinalKind::Pairs) {
            Box(m_page, y, 4.3, 5.0, PT_CENTER, 11, cell(4));
            if (twoLegs) {
                Box(m_page, y, 5.0, 5.7, PT_CENTER, 11, cell(5));
                Box(m_page, y, 5.7, 7.0, PT_BOLD | PT_CENTER, totalSize, cell(6));
                if (v.m_showQuotient)
                    Box(m_page, y, 7.0, 7.7, PT_PLAIN, 11, cell(7));
            } else {
                Box(m_page, y, 5.2, 6.3, PT_BOLD | PT_CENTER, 11, cell(5));
                if (v.m_showQuotient)
                    Box(m_page, y, 6.5, 7.3, PT_PLAIN, 11, cell(6));
            }
        } else {
            Box(m_page, y, 4.3, 5.0, PT_BOLD | PT_CENTER, 11, cell(4));
            Box(m_page, y, 5.0, 5.8, PT_CENTER, 11, cell(5));
            if (v.m_showQuotient) {
                Box(m_page, y, 5.8, 6.9, PT_CENTER, 11, cell(6));
                Box(m_page, y, 7.0, 7.8, PT_PLAIN, 11, cell(8));
            }
        }
        y = Players(i, y);
        if ((i + 1) % groupSize == 0)
            m_page.Line(y + 0.2, 0.0, y + 0.2, 9.0, 3, m_kind == FinalKind::Pairs ? PL_SOLID : PL_DOT);
    }
    return y;
}

double FinalsPage::Players(int row, double y)
{
    CGleitorViewData& v = m_view;
    if (!v.HasPrintOptionsFile() || row >= v.ReadPrintOptionCount())
        return y;
    // The file's name is made of kind, date and club: a name that is no
    // harmless file name reads as no players.
    const TeamPlayerFile::Players players =
        TeamPlayerFile::Read(v, v.m_list.GetItemText(row, 2), v.m_list.GetItemText(row, 1));
    auto name = [&players](int n) { return players[static_cast<size_t>(n)]; };
    auto pass = [&players](int n) { return players[static_cast<size_t>(n) + 5]; };
    bool anyName = false;
    for (int n = 0; n < 5; ++n)
        anyName = anyName || !name(n).empty();
    if (!anyName)
        return y;

    const bool sideBySide = v.ReadPrintOptionOneBelowOther() != 1 && v.ReadPrintOptionSideBySide() == 1;
    // The German labels are longer.
    const double x = plat::toLowerAscii(v.m_languageName) == "deutsch" ? 2.2 : 1.4;
    y = Blank(m_page, y + 0.1);
    Box(m_page, y, 0.7, x, PT_PLAIN, 10, m_playersLabel);
    if (sideBySide) {
        std::string line = name(0);
        if (!pass(0).empty())
            line += " (" + pass(0) + ")";
        for (int n = 1; n < 5; ++n) {
            if (name(n).empty())
                continue;
            line += ", " + name(n);
            if (!pass(n).empty())
                line += " (" + pass(n) + ")";
        }
        Box(m_page, y, x, 7.0, PT_PLAIN, 10, line);
        // A long line wraps within its box.
        if (line.size() > 80)
            y = Blank(m_page, y);
        return y;
    }
    auto withPass = [&](int n) {
        return pass(n).empty() ? name(n) : name(n) + "     " + m_passLabel + "   " + pass(n);
    };
    Box(m_page, y, x, 7.0, PT_PLAIN, 10, withPass(0));
    for (int n = 1; n < 5; ++n) {
        if (name(n).empty())
            continue;
        y = Blank(m_page, y);
        Box(m_page, y, x, 7.0, PT_PLAIN, 10, withPass(n));
    }
    return y;
}

void FinalsPage::Report(const std::string& text)
{
    // The preview draws its page again and again; each job says it once.
    if (m_view.m_groupFilesReported)
        return;
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    plat::messageBox(text, lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR);
}

// A qualifying group's file: a round robin, or a special schedule.
bool IsGroupEventType(const std::string& type)
{
    return type == "Mannschaftsschiessen" || type.find("bes") != std::string::npos;
}

double FinalsPage::GroupTable(const std::string& path, Placement at, double row)
{
    CIniTextFile file(4);
    CIniTextFile texts(4);
    auto message = [&](int number) {
        if (texts.GetSectionCount() == 0)
            lang::loadLanguageFile(texts, m_view.m_languageName);
        return lang::messageText(texts, number);
    };
    if (!file.LoadPath(path, false, false, false, false)) {
        Report(message(24) + " " + path + " " + message(25) + " " + message(22));
        return row;
    }
    eventfile::ReadLimits limits;
    limits.values = 10;
    const eventfile::EventFileContent content = eventfile::readEventContent(file, m_view.m_cipher, limits);
    if (content.sections.empty())
        return row;
    auto value = [](const std::optional<std::vector<std::string>>& section, size_t key) {
        return section && key < section->size() ? (*section)[key] : std::string();
    };

    row = Blank(m_page, row);
    const auto& type = content.sections.front();
    if (!IsGroupEventType(value(type, 0))) {
        Report(message(58) + " " + path + " " + message(59));
        return row;
    }
    const double s = at.shift;
    Box(m_page, row, 0.2 + s, at.titleRight, PT_BOLD | PT_CENTER, 10, value(type, 1));
    for (size_t i = 1; i < content.sections.size(); ++i) {
        // A section with fewer values prints empty cells.
        const auto& team = content.sections[i];
        row = Blank(m_page, row + 0.05);
        Box(m_page, row, 0.2 + s, 0.5 + s, PT_PLAIN, 10, value(team, 0));
        Box(m_page, row, 0.5 + s, 2.7 + s, PT_PLAIN, 10, value(team, 2));
        const std::string status = value(team, 9);
        if (status.empty()) {
            Box(m_page, row, 2.7 + s, 3.0 + s, PT_BOLD | PT_CENTER, 10, value(team, 4));
            Box(m_page, row, 3.2 + s, 3.9 + s, PT_PLAIN, 10, value(team, 7));
        } else {
            Box(m_page, row, 2.5 + s, at.statusRight, PT_BOLD | PT_PLAIN, 10, status);
        }
    }
    return row;
}

void FinalsPage::Foot(double row)
{
    // The labels come from the language file, whatever the tables read.
    lang::loadLanguageFile(m_view.m_languageFile, m_view.m_languageName);
    m_view.PrintOfficialsBlock(m_page, row, 11);
    m_view.PrintFooterPicture(m_page);
}

double ThreeBlankLines(CPrintLayout& page, double row)
{
    for (int i = 0; i < 3; ++i)
        row = Blank(page, row);
    return row;
}

// Groups A and B side by side from the current row; with `lowerBand`, C and
// D one blank line below the longer of them.
double GroupBands(FinalsPage& finals, CGleitorViewData& view, CPrintLayout& page, double row, bool lowerBand)
{
    const auto& files = view.m_finalsGroupFile;
    const double s = row;
    const double endA = finals.GroupTable(files[0], kLeft, s);
    const double endB = finals.GroupTable(files[1], kRight, s);
    const double t = std::max(endA, endB);
    if (!lowerBand || (files[2].empty() && files[3].empty()))
        return t;
    double endC = t;
    double endD = t;
    if (!files[2].empty())
        endC = finals.GroupTable(files[2], kLeft, Blank(page, t));
    if (!files[3].empty())
        endD = finals.GroupTable(files[3], kRight, Blank(page, t));
    return std::max(endC, endD);
}

void PrintFinal(CGleitorViewData& view, CPrintLayout& page, FinalKind kind, bool withGroups)
{
    if (!view.m_modeFinals)
        return;
    FinalsPage finals(view, page, kind);
    // With the group tables a two-leg total is no larger than the rest.
    double row = finals.FinalList(withGroups ? 11 : 14);
    row = ThreeBlankLines(page, row);
    if (withGroups) {
        row = GroupBands(finals, view, page, row, kind == FinalKind::Groups);
        view.m_groupFilesReported = true;
        row = ThreeBlankLines(page, row);
    }
    finals.Foot(row);
}

} // namespace

void CGleitorViewData::PrintFinalPairsStandings(CPrintLayout& page, int /*pageCount*/)
{
    PrintFinal(*this, page, FinalKind::Pairs, false);
}

void CGleitorViewData::PrintFinalGroupsStandings(CPrintLayout& page, int /*pageCount*/)
{
    PrintFinal(*this, page, FinalKind::Groups, false);
}

void CGleitorViewData::PrintFinalPairsWithGroupTables(CPrintLayout& page, int /*pageCount*/)
{
    PrintFinal(*this, page, FinalKind::Pairs, true);
}

void CGleitorViewData::PrintFinalGroupsWithGroupTables(CPrintLayout& page, int /*pageCount*/)
{
    PrintFinal(*this, page, FinalKind::Groups, true);
}
