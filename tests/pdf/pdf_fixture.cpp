/*
 * Runs poppler's command-line tools on written PDF files and turns their output into words with
 * positions, which the tests search, read by region and check for overlaps. words() yields the
 * list that the search, region and overlap helpers work on, while info() asks pdfinfo on its own.
 * The fixture's SetUp() puts in dialog runners that count their calls and answer from its members,
 * and keeps PATH. TearDown() takes the runners out and puts PATH back, so putOnPath() and
 * emptyPath() may change it freely in between.
 */
#include "pdf_fixture.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "pdf/urkundefile.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "settings/cipheredsettings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace pdftest {

std::string runTool(const std::string& tool, const std::vector<std::string>& arguments)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    // Found where the system keeps them, whatever PATH a test has set.
    const QString program = QStandardPaths::findExecutable(
        QString::fromStdString(tool), {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"), QStringLiteral("/bin")});
    QProcess process;
    process.start(program, args);
    // Waits up to a minute. The result is not looked at: a tool that cannot be started gives an
    // empty string, so words() finds no words and info() no field.
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

std::vector<Word> words(const std::string& file)
{
    const std::string html = runTool("pdftotext", {"-bbox", plat::fsPath(file).string(), "-"});
    std::vector<Word> out;
    // Starts at 0 because the first page line raises it to 1. A word takes the number and height
    // of the last page line read before it.
    int page = 0;
    double height = 0;
    // Both patterns are matched line by line, so they count on pdftotext writing a page tag or a
    // whole word on one line.
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    for (const QString& line : QString::fromStdString(html).split(QLatin1Char('\n'))) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            ++page;
            height = m.captured(2).toDouble();
            continue;
        }
        if (const auto m = wordRe.match(line); m.hasMatch()) {
            Word w;
            w.page = page;
            QString text = m.captured(5);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            w.text = text.toStdString();
            w.x = m.captured(1).toDouble();
            w.right = m.captured(3).toDouble();
            const double yMin = m.captured(2).toDouble();
            // Helvetica's box reaches from 0.207 below to 0.718 above the baseline.
            w.size = (m.captured(4).toDouble() - yMin) / 0.925;
            // pdftotext measures from the top of the page, Word from the bottom. On a page 842
            // high, a box from 100 to 109.25 has size 9.25 / 0.925 = 10 and baseline 842 - 100 -
            // 7.18 = 734.82.
            w.baseline = height - yMin - 0.718 * w.size;
            out.push_back(w);
        }
    }
    return out;
}

std::optional<Word> findWord(const std::vector<Word>& all, const std::string& text, int page)
{
    for (const Word& w : all)
        if (w.page == page && w.text == text)
            return w;
    return std::nullopt;
}

std::string textIn(const std::vector<Word>& all, const Region& region)
{
    // The left edge has half a point to spare, the other three only 0.01, so a word that runs out
    // of its field on the right, above or below is missing from the text.
    std::vector<Word> inside;
    for (const Word& w : all)
        if (w.page == region.page && w.x >= region.left - 0.5 && w.right <= region.right + 0.01 &&
            w.baseline - 0.207 * w.size >= region.bottom - 0.01 && w.baseline + 0.718 * w.size <= region.top + 0.01)
            inside.push_back(w);
    std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) {
        return std::abs(a.baseline - b.baseline) > 1 ? a.baseline > b.baseline : a.x < b.x;
    });
    std::string text;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        // "Ziel-" at baseline 700 and "bewerb" at 688 give "Ziel-bewerb": the hyphen stays and no
        // blank is put in. On one line a blank follows the hyphen as after other words.
        const bool runsOn = i > 0 && text.back() == '-' && std::abs(inside[i - 1].baseline - inside[i].baseline) > 1;
        text += (i == 0 || runsOn ? "" : " ") + inside[i].text;
    }
    return text;
}

std::string asRead(const std::string& text)
{
    // Reading word by word drops blanks at both ends and shrinks runs of them, which gives the
    // spacing textIn() joins its words with.
    std::istringstream words(plat::cp1252ToUtf8(text));
    std::string word;
    std::string read;
    while (words >> word)
        read += (read.empty() ? "" : " ") + word;
    return read;
}

void expectNoOverlap(const std::vector<Word>& all,
                     const std::function<bool(const Word& a, const Word& b)>& apartInHeight,
                     const std::string& context)
{
    // Page by page: a long document's words are not all set against each other.
    std::map<int, std::vector<const Word*>> pages;
    // The map points into `all`, which must stay unchanged until the pairs have been compared.
    for (const Word& w : all)
        pages[w.page].push_back(&w);
    for (const auto& [page, on] : pages)
        for (std::size_t i = 0; i < on.size(); ++i)
            for (std::size_t j = i + 1; j < on.size(); ++j) {
                const Word& a = *on[i];
                const Word& b = *on[j];
                if (apartInHeight(a, b))
                    continue;
                // Touching edges count as apart. EXPECT rather than ASSERT, so one run names each
                // overlapping pair.
                EXPECT_TRUE(a.right <= b.x + 0.01 || b.right <= a.x + 0.01)
                    << context << ": " << a.text << " and " << b.text << " on page " << page;
            }
}

void expectNoOverprint(const std::vector<Word>& all, const std::string& context)
{
    expectNoOverlap(
        all,
        [](const Word& a, const Word& b) {
            // At size 10 a word reaches from 2 below its baseline to 7 above, so two such words
            // are apart in height from a baseline distance of 9 on.
            auto bottom = [](const Word& w) { return w.baseline - 0.2 * w.size; };
            auto top = [](const Word& w) { return w.baseline + 0.7 * w.size; };
            return top(a) <= bottom(b) || top(b) <= bottom(a);
        },
        context);
}

std::string info(const std::string& file, const std::string& field)
{
    const std::string out = runTool("pdfinfo", {plat::fsPath(file).string()});
    const size_t at = out.find(field + ":");
    if (at == std::string::npos)
        return {};
    // Skips the colon and the blanks that pad the column: "Pages:          2" gives "2". A field
    // with nothing after its colon gives an empty string.
    size_t start = out.find_first_not_of(' ', at + field.size() + 1);
    return out.substr(start, out.find('\n', start) - start);
}

void writeCertificateSettings(const std::vector<std::pair<int, std::string>>& changes)
{
    using namespace urkundefile;
    std::vector<std::string> values(kKeyCount, "0");
    values[ObererRand] = values[UntererRand] = "10";
    values[PfadFoto] = "";
    values[ColorRot] = values[ColorGruen] = values[ColorBlau] = "255";
    // Applied last, so a change wins over the values above, and the later of two changes to one
    // position wins. A position outside the keys makes at() throw.
    for (const auto& [position, value] : changes)
        values.at(static_cast<size_t>(position)) = value;
    CIniTextFile file(4);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.Load(kFileName, false, true, true, false));
    file.EmptyAll();
    settings::AppendSection(file, CStringCipher(), "Daten_Urkunde", std::vector<const char*>(kKeys.begin(), kKeys.end()),
                            values);
    file.Save(false);
    ASSERT_FALSE(file.LastSaveFailed());
}

void PdfTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
    view.m_languageName = "deutsch";
    // The commands make it before they write.
    plat::createFolders(path("Dokumente"));
    // Read before a test can change PATH, for TearDown() to restore.
    m_savedPath = qgetenv("PATH");
    // Both runners return the member as it is at the time of the call, so a test can set or empty
    // refereeInput and targetInput beforehand. They hold `this` and must be taken out before the
    // fixture goes.
    CPdfAusgabe::SetDialogRunners(
        [this](CGleitorViewData&, const std::string& host, const std::string& organiser) {
            ++refereeRuns;
            refereePresetHost = host;
            refereePresetOrganiser = organiser;
            return refereeInput;
        },
        [this](CGleitorViewData&, const std::string& from, const std::string& to) {
            ++targetRuns;
            targetFrom = from;
            targetTo = to;
            return targetInput;
        });
}

void PdfTest::TearDown()
{
    CPdfAusgabe::SetDialogRunners({}, {});
    // A folder fault set by one test would otherwise reach the next one.
    plat::setCreateFolderFaultForTesting({});
    qputenv("PATH", m_savedPath);
    ProgramFolderTest::TearDown();
}

std::string PdfTest::putOnPath(const std::string& name)
{
    const std::string bin = path("bin");
    writeFile("bin/" + name, "#!/bin/sh\nexit 0\n");
    // The search for a program passes over files without the execute bit. A second call with
    // another name adds to the same folder, so both programs are then found.
    testsupport::setMode(bin + "/" + name, 0700);
    qputenv("PATH", QByteArray::fromStdString(plat::fsPath(bin).string()));
    return bin + "/" + name;
}

void PdfTest::emptyPath()
{
    // Writing a file brings the folder into being, so PATH names a real folder that holds no
    // program.
    writeFile("nothing/.keep", "");
    qputenv("PATH", QByteArray::fromStdString(plat::fsPath(path("nothing")).string()));
}

} // namespace pdftest
