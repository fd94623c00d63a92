/*
 * Sets up an event, draws its printouts and reads the result back for the tests. draw() paints one
 * page on a fresh recording surface, which textsReading(), only() and headings() then search, so a
 * drawing must come first. renderPdf() takes the same kind of paint function through Qt into a PDF
 * file and reads it back with command line tools. Both set the printer orientation and pageNumber
 * before painting, because the paint functions take the page from that member.
 */
#include "standings_fixture.h"

#include "core/inifile.h"
#include "printing/printerdefaults.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace standingstest {

namespace {

// Gives standard output alone. A program that cannot start or takes longer than 60 seconds yields
// an empty string, which the caller sees as missing text.
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

} // namespace

void StandingsTest::SetUp()
{
    ResultsTest::SetUp();
    // 1 is portrait, 2 landscape. The setting lives outside the fixture, so it is set here and put
    // back in TearDown.
    PrinterDefaults().SetOrientation(1);
    view.m_viewWindowRight = 850;
    // A fixed time of 09:05:07 keeps printed times the same in each run.
    view.m_printClock = [] { return CGleitorViewData::PrintTime{9, 5, 7}; };
}

void StandingsTest::TearDown()
{
    PrinterDefaults().SetOrientation(1);
    ResultsTest::TearDown();
}

// paperHeight applies to portrait alone; landscape has its fixed size. The new surface replaces
// the last one, so a reference returned by an earlier call is no longer valid.
Surface& StandingsTest::draw(const Painter& paint, int page, bool landscape)
{
    PrinterDefaults().SetOrientation(landscape ? 2 : 1);
    Surface::Options options;
    options.pageHeight = dev(paperHeight);
    if (landscape) {
        options.pageWidth = dev(10.5);
        options.pageHeight = dev(8.0);
    }
    surface = std::make_unique<Surface>(options);
    pageNumber = page;
    {
        // The block ends the layout before the surface it draws on is handed to the caller.
        CPrintLayout layout(0, 0, options.pageWidth, options.pageHeight, surface.get());
        paint(layout);
    }
    return *surface;
}

std::vector<Text> StandingsTest::textsReading(const std::string& text) const
{
    std::vector<Text> out;
    for (const Text& t : surface->texts()) {
        if (t.text == text)
            out.push_back(t);
    }
    return out;
}

// A wrong count is recorded but does not stop the test: the caller goes on with the first match,
// or with an empty Text when there is none.
Text StandingsTest::only(const std::string& text) const
{
    const std::vector<Text> found = textsReading(text);
    EXPECT_EQ(found.size(), 1u) << "texts reading \"" << text << "\"";
    return found.empty() ? Text{} : found.front();
}

// One pass finds the topmost row whatever the drawing order: a lower text is skipped, a higher one
// throws away what was gathered, an equal one is added. Tops of 300, 300, 200, 200, 400 leave the
// two at 200.
std::vector<StandingsTest::Heading> StandingsTest::headings() const
{
    std::vector<Heading> out;
    for (const Text& t : surface->texts()) {
        if (!t.bold() || !(t.format & plat::DT_VCENTER))
            continue;
        if (!out.empty() && t.rect.top > out.front().top)
            continue;
        if (!out.empty() && t.rect.top < out.front().top)
            out.clear();
        out.push_back({t.text, t.rect.left, t.rect.right, t.rect.top});
    }
    return out;
}

std::string StandingsTest::german(const char* section, const char* key) const
{
    // Read from the file on each call; a missing key gives an empty string.
    CIniTextFile file(4);
    file.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false);
    return file.GetValue(section, key, "");
}

void StandingsTest::promote(const std::string& from, const std::string& to, const std::string& mark,
                            const std::string& note)
{
    view.m_Aufsteiger_Platz = from;
    view.m_Aufsteiger_Platz_2 = to;
    view.m_Aufsteiger_Symbol = mark;
    view.m_Aufsteiger_Eingabe = note;
}

void StandingsTest::relegate(const std::string& from, const std::string& to, const std::string& mark,
                             const std::string& note)
{
    view.m_Absteiger_Platz = from;
    view.m_Absteiger_Platz_2 = to;
    view.m_Absteiger_Symbol = mark;
    view.m_Absteiger_Eingabe = note;
}

// heats must be 1 or 2, as other values set neither heat mode. Columns are added, not replaced, so
// the list must be empty. The sums fall with the row, which keeps the list in order of place; they
// are not the totals of the lane values.
void StandingsTest::makeTargetList(int rows, int heats)
{
    const int columns = heats == 1 ? 10 : 17;
    for (int c = 0; c < columns; ++c)
        view.m_list.InsertColumn(c, "c" + std::to_string(c));
    for (int r = 0; r < rows; ++r) {
        view.m_list.InsertItem(r, std::to_string(r + 1));
        view.m_list.SetItemText(r, 1, std::to_string(100 + r));
        view.m_list.SetItemText(r, 2, "Name" + std::to_string(r + 1));
        if (heats == 1) {
            for (int lane = 0; lane < 4; ++lane)
                view.m_list.SetItemText(r, 4 + lane, std::to_string(lane + 1));
            view.m_list.SetItemText(r, 8, std::to_string(300 - r));
        } else {
            for (int lane = 0; lane < 4; ++lane) {
                view.m_list.SetItemText(r, 4 + lane, std::to_string(lane + 1));
                view.m_list.SetItemText(r, 10 + lane, std::to_string(lane + 5));
            }
            view.m_list.SetItemText(r, 8, std::to_string(200 - r));
            view.m_list.SetItemText(r, 14, std::to_string(100 - r));
            // The total of both heats: row index 2 has 198 + 98 = 296, which is 300 - 2 * 2.
            view.m_list.SetItemText(r, 15, std::to_string(300 - 2 * r));
        }
    }
    view.m_rowCount = rows;
    view.m_modeTarget = true;
    view.m_modeTarget1 = heats == 1;
    view.m_modeTarget2 = heats == 2;
}

// The caller says how many pages to write. The paper is Letter whatever paperHeight says, and the
// temporary folder goes with the file on return, so the texts are kept in the result.
StandingsTest::Pdf StandingsTest::renderPdf(const Painter& paint, int pages, bool landscape)
{
    PrinterDefaults().SetOrientation(landscape ? 2 : 1);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/printout.pdf");
    {
        QPdfWriter writer(file);
        // The same 600 dpi as the recording surface, so device units mean the same length in both.
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        // Painter and writer end with this block, which finishes the file; the tools below could
        // not read it before that.
        QPainter painter(&writer);
        for (int p = 1; p <= pages; ++p) {
            // The writer starts with its first page open, so a new page is asked for from the
            // second on.
            if (p > 1)
                writer.newPage();
            pageNumber = p;
            plat::PainterSurface pageSurface(painter);
            CPrintLayout layout(0, 0, pageSurface.pageWidth(), pageSurface.pageHeight(), &pageSurface);
            paint(layout);
        }
    }
    Pdf pdf;
    pdf.info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QString::number(pages), file});
    // One run per page, with first and last page the same, keeps the texts apart; "-" sends them
    // to standard output.
    for (int p = 1; p <= pages; ++p) {
        pdf.pages.push_back(run(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p),
                                 QStringLiteral("-l"), QString::number(p), file, QStringLiteral("-")}));
    }
    return pdf;
}

} // namespace standingstest
