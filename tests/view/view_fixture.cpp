#include "view_fixture.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "entry/bahnkartenlogic.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"

#include <QProcess>

namespace viewtest {

int pdfPageCount(const std::string& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    // waitForFinished is also false when the tool could not be started, so a missing pdfinfo gives
    // -1 just as a run of over 30 seconds does.
    if (!info.waitForFinished(30000))
        return -1;
    // From a line such as "Pages:   3", mid(6) drops the six characters of the label and trimming
    // leaves "3".
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

std::string pdfPageText(const std::string& path, int page)
{
    QProcess text;
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to that page; the closing "-" sends
    // the text to standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                                             QStringLiteral("-l"), number, QString::fromStdString(path),
                                             QStringLiteral("-")});
    if (!text.waitForFinished(30000))
        return {};
    return text.readAllStandardOutput().toStdString();
}

std::vector<std::string> pdfPageTexts(const std::string& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    if (!text.waitForFinished(30000))
        return {};
    // Each page ends in a form feed.
    std::vector<std::string> pages;
    std::string all = text.readAllStandardOutput().toStdString();
    // "a\fb\f" gives "a" and "b". A page without text stays as an empty string, so index n is
    // always page n + 1; text after the last form feed is dropped.
    for (size_t from = 0, end; (end = all.find('\f', from)) != std::string::npos; from = end + 1)
        pages.push_back(all.substr(from, end - from));
    return pages;
}

void ViewTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
    // The frame has to be registered before the view is built and initialised, so that it can be
    // reached from there.
    SetMainFrameAccess(&frame);
    view = std::make_unique<CGleitorView>();
    view->OnInitialUpdate();
}

std::vector<std::string> heatGame(int starter, int opponent, int starterNet, int opponentNet)
{
    // Two halves of 23 values, one per side: 0 to 22 for the starter and 23 to 45 for the
    // opponent, each with the start number first and the net value last.
    std::vector<std::string> values(46, "1");
    values[0] = std::to_string(starter);
    values[22] = std::to_string(starterNet);
    values[23] = std::to_string(opponent);
    values[45] = std::to_string(opponentNet);
    return values;
}

void ViewTest::TearDown()
{
    // The view goes first, while the frame is still registered.
    view.reset();
    SetMainFrameAccess(nullptr);
    ProgramFolderTest::TearDown();
}

std::string ViewTest::text(const std::string& section, const std::string& key, const std::string& language)
{
    CIniTextFile file(4);
    // A failed load marks the test as failed but does not end it; the lookup below still runs.
    EXPECT_TRUE(file.Load("Sprachen\\" + language + ".dll", false, false, false, false));
    return file.GetValue(section, key, "");
}

std::vector<std::string> ViewTest::captions() const
{
    std::vector<std::string> out;
    for (int c = 0; c < view->m_list.GetColumnCount(); ++c)
        out.push_back(view->m_list.GetColumnCaption(c));
    return out;
}

void ViewTest::addRows(const std::vector<std::string>& startNumbers)
{
    for (const std::string& number : startNumbers) {
        const int row = view->m_list.InsertItem(view->m_list.GetItemCount(), "");
        view->m_list.SetItemText(row, 1, number);
    }
    // The view keeps a row count of its own, which rows inserted directly into the list must be
    // carried over to.
    view->m_rowCount = view->m_list.GetItemCount();
}

std::string ViewTest::column(int c) const
{
    std::string out;
    // Empty cells stay visible: "1", "" and "3" give "1,,3". An empty list gives "".
    for (int r = 0; r < view->m_list.GetItemCount(); ++r)
        out += (r ? "," : "") + view->m_list.GetItemText(r, c);
    return out;
}

int ViewTest::rowOf(const CGleitorView& in, const std::string& startNumber)
{
    // Compares as text and returns the first match, so "01" does not find "1".
    for (int r = 0; r < in.m_list.GetItemCount(); ++r)
        if (in.m_list.GetItemText(r, 1) == startNumber)
            return r;
    return -1;
}

void ViewTest::select(CGleitorView& in, int row)
{
    // Deselects every other row too, so a row of -1 clears the selection. The mark is separate
    // state and is set on its own.
    for (int r = 0; r < in.m_list.GetItemCount(); ++r)
        in.m_list.SetSelected(r, r == row);
    in.m_list.SetSelectionMark(row);
}

void ViewTest::ligaEvent(int teams, const std::string& folder)
{
    view->SetupTeamGroupA();
    view->m_list.DeleteAllItems();
    view->m_Veranstaltungsart = "Liga";
    view->m_Datum = "12.10.2024";
    view->m_eventFilePath = path(folder + "/liga.dat");
    plat::createFolders(path(folder));
    for (int r = 0; r < teams; ++r) {
        const int row = view->m_list.InsertItem(r, std::to_string(r + 1));
        view->m_list.SetItemText(row, 1, std::to_string(r + 1));
        view->m_list.SetItemText(row, 2, "Verein " + std::to_string(r + 1));
        view->m_list.SetItemText(row, 3, "AT");
    }
    view->m_rowCount = teams;
    view->m_currentRound = 1;
}

void ViewTest::keyHeats(const Nets& nets, int from, int to, bool again)
{
    using L = CBahnkartenLogic;
    // Without `again` the heat number only counts the passes; which heat is keyed is up to the
    // dialog as it opens.
    for (int heat = from; heat <= to; ++heat) {
        L logic(*view);
        EXPECT_TRUE(logic.OnInitDialog());
        if (again) {
            // The answer must be queued before the heat is chosen. The choice counts from 0, so
            // heat 3 is index 2.
            testsupport::scriptedUi().answers.push_back(plat::IDOK);
            logic.OnSelchangeDurchgang(heat - 1);
        }
        keyLanes(logic, nets);
    }
}

void ViewTest::keyLanes(CBahnkartenLogic& logic, const Nets& nets)
{
    using L = CBahnkartenLogic;
    const int heat = logic.m_nDurchgang;
    const int lanes = view->m_list.GetItemCount() / 2;
    for (int lane = 1; lane <= lanes; ++lane) {
        // Read anew for each lane, since OnWeiter moves the logic on to the next one.
        const int a = logic.m_nStartNrAnspieler, b = logic.m_nStartNrGegner;
        // A lane the pairing leaves without a game takes nothing.
        if (a != 0 || b != 0) {
            // With starter 7, opponent 2 and nets {2, 7} -> {10, 14}, low is 10 and high is 14; as
            // 7 is not below 2, the starter gets 14 and the opponent 10.
            const auto found = nets.find({std::min(a, b), std::max(a, b)});
            if (found == nets.end()) {
                ADD_FAILURE() << "heat " << heat << ": no game " << a << " : " << b;
                // Leaves before OK, so a heat with an unknown game is not confirmed.
                return;
            }
            const auto [low, high] = found->second;
            logic.OnCellUpdate(L::kStarterNet, std::to_string(a < b ? low : high));
            logic.OnCellUpdate(L::kOpponentNet, std::to_string(a < b ? high : low));
        }
        // The last lane is followed by OK, not by another step forward.
        if (lane < lanes)
            logic.OnWeiter();
    }
    logic.OnButtonOk();
    EXPECT_EQ(logic.m_end, L::End::Accepted) << heat;
}

void ViewTest::writeEnciphered(const std::string& rel, const std::vector<std::vector<std::string>>& sections)
{
    const CStringCipher cipher;
    std::string text;
    for (const auto& values : sections) {
        // All sections share one plain name and all keys another, so values can be told apart only
        // by their position.
        text += "[" + cipher.Encrypt("Abschnitt") + "]\r\n";
        for (const auto& value : values)
            text += cipher.Encrypt("Schluessel") + "=" + cipher.Encrypt(value) + "\r\n";
    }
    writeFile(rel, text);
}

} // namespace viewtest
