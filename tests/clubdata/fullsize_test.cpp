// An association at full size: what is read once is not deciphered again,
// a value saved unchanged keeps its stored text, and the window paints
// while a list is read.
#include "clubdata_fixture.h"

#include "clubdata/beitraegelogic.h"
#include "clubdata/clubfields.h"
#include "clubdata/newmitgliedlogic.h"
#include "core/dataxmlfile.h"
#include "core/stringcipher.h"
#include "core/xmlplains.h"
#include "platform/paths.h"
#include "platform/steptimes.h"
#include "support/enciphered.h"

#include <gmock/gmock.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <map>
#include <regex>
#include <set>

using namespace clubtest;

namespace {

// These names are relative to the Sonstiges folder: raw reads put "Sonstiges/" in front, while
// storedAWhileAgo() resolves them through sonstiges().
const char* kMembers = "RURuvovUzudava_Mitglieder.xml";
const char* kFees = "RURuvovUzudava_Beitraege.xml";
const char* kClubs = "RURuvovUzudava_Vereine.xml";

// Gives day and month two digits, so date(1, 3, 1990) yields "01.03.1990". That is ten characters
// and the terminator, which the buffer of 16 holds for four-digit years.
std::string date(int day, int month, int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2d.%.2d.%d", day, month, year);
    return text;
}

class FullSize : public ClubDataTest {
protected:
    // Engines and the kept plain texts are switched for the whole process, so both go back to
    // their defaults here. The tests' engines are locals of the test body and are gone by now, so
    // the pointer has to be cleared before anything else deciphers.
    void TearDown() override
    {
        cipherengine::SetEngineForTesting(nullptr);
        xmlplains::SetEnabledForTesting(true);
        ClubDataTest::TearDown();
    }

    // `count` members as the manager stores them (their honours' due dates
    // filled), fees for three years, and a few clubs.
    void writeAssociation(int count)
    {
        CIniTextFile language(4);
        language.LoadPathReadOnly(path("Sprachen/deutsch.dll"), false);
        // The honour captions come from the language file and become field names in the stored
        // members. A test that wants a caption to differ from the stored one must change the
        // language file after this has run.
        const auto honours = clubdata::HonourColumns(language);
        // The texts are single bytes in the Windows code page, not UTF-8. "Stra\xDF" "er" is split
        // because a hex escape takes in all the hex digits that follow, and the "e" would
        // otherwise become part of it.
        const char* surnames[] = {"Gruber", "Huber", "Bauer", "M\xFCller", "Pichler", "Stra\xDF" "er", "Hofer"};
        const char* firstNames[] = {"Johann", "Maria", "Franz", "Anna", "J\xFCrgen", "Theresia"};
        std::vector<Record> members, fees;
        for (int m = 0; m < count; ++m) {
            // Everything derives from m, so a test can work out a member's values from its row.
            // Days stay within 1 to 28 and thus exist in each month. Member 30 joined on
            // 03.07.2005 and was born on 03.12.1975. Members 7, 27 and 47 have left, and of these
            // 7 and 47 came back.
            const clubdata::MemberDates dates{m % 10 == 0 ? date(1, 3, 1990 + m % 20) : "",
                                              date(m % 28 + 1, m % 12 + 1, 1975 + m % 40),
                                              m % 20 == 7 ? date(31, 12, 2018) : "", m % 40 == 7 ? date(1, 1, 2022) : "",
                                              date(m % 28 + 1, (m + 5) % 12 + 1, 1945 + m % 60)};
            // Seven surnames and six first names give 42 different pairs. From m = 42 on the pairs
            // repeat, so the number is added to the first name: member 42 is "Gruber", "Johann
            // 42". This keeps the names distinct, by which a fee record belongs to its member.
            Record r = member(surnames[m % 7], std::string(firstNames[m % 6]) + (m >= 42 ? " " + std::to_string(m) : ""),
                              dates.gebDat,
                              {{"Titel", m % 9 == 0 ? "Dr." : ""},
                               {"Plz", std::to_string(5000 + m)},
                               {"Ort", "Zell am See"},
                               {"Strasse", "Hauptstra\xDF" "e " + std::to_string(m % 90 + 1)},
                               {"Ausschussmitglied", dates.ausschussmitglied},
                               {"Ausschussfunktion", m % 10 == 0 ? "Kassier" : ""},
                               {"Eintritt", dates.eintritt},
                               {"Austritt", dates.austritt},
                               {"Wiedereintritt", dates.wiedereintritt},
                               {"Sektion", "Stocksport"},
                               {"Passnummer", "AT-" + std::to_string(100 + m)},
                               {"Telefon", "+43 6542 " + std::to_string(20000 + m)},
                               {"Handy", ""},
                               {"eMail", m % 4 ? "mitglied" + std::to_string(m) + "@example.at" : ""},
                               {"Foto", ""},
                               {"Bemerkung", m % 9 == 0 ? "Zahlt bar.\nSchl\xFCssel f\xFCr die Halle." : ""}});
            // In the order the manager writes its fields.
            Record ordered;
            // Walks the column table on the outside, so the table decides the order and a field it
            // does not list is dropped. The 20 fixed fields come out here; with the 11 honours
            // below a member has the 31 values the tests count.
            for (const auto& spec : clubdata::kMemberColumns)
                for (const auto& [name, value] : r)
                    if (name == spec.field)
                        ordered.emplace_back(name, value);
            // HonourApplies() fills `base`, and the conditional evaluates it before DueDate()
            // reads that date. Where an honour does not apply, members 7, 27, 47 and so on get
            // 01.01.2001 and the others an empty text, so stored dates that follow from no rule
            // occur too.
            for (const auto& honour : honours) {
                std::string base;
                ordered.emplace_back(honour.caption, clubdata::HonourApplies(honour.group, dates, base)
                                                         ? clubdata::DueDate(base, honour.caption)
                                                         : (m % 20 == 7 ? date(1, 1, 2001) : ""));
            }
            members.push_back(ordered);
            // Takes surname and first name by position from the record member() made, not from the
            // reordered one. Three names and the eleven years 2020 to 2030 make the 14 values of a
            // fee record.
            Record f = {{"Nachname", r[1].second}, {"Vorname", r[2].second}, {"Geb.Datum", dates.gebDat}};
            // Just 2023 to 2025 carry an amount, 20, 25 or 30 depending on m % 3: member 4 pays
            // 25, member 5 pays 30. The other years are stored as empty texts, so they count as
            // values to decipher as well.
            for (int year = 2020; year <= 2030; ++year)
                f.emplace_back("Year" + std::to_string(year),
                               year >= 2023 && year <= 2025 ? "\x80  " + std::to_string(20 + m % 3 * 5) + ".-" : "");
            fees.push_back(f);
        }
        writeRecords(kMembers, members);
        writeRecords(kFees, fees);
        std::vector<Record> clubs;
        for (int c = 0; c < 12; ++c)
            clubs.push_back({{"Vereinsname", "ESV Zell " + std::to_string(c)}, {"Bezirk", "Pinzgau"}, {"Herren", "x"}});
        writeRecords(kClubs, clubs);
    }

    // The fee dialog as the tree opens it (up to its modal run); with a
    // window, its fees follow while that waits.
    void installFeeDialog(CDatenManagerLogic& dlg, QWidget* window = nullptr)
    {
        // The hook holds the manager by reference and must not run after it is gone. m_window is
        // set before OnInitDialog() because that call fills the grid: without a window the fees
        // are there at once, with one they are left for StepGridFill().
        dlg.m_hooks.runFeeDialog = [this, &dlg, window] {
            fees = std::make_unique<CMitgliedsBeitraegeLogic>(dlg);
            fees->m_window = window;
            fees->OnInitDialog();
        };
    }

    // Ends each cell with a bar, the last one too, so cell n starts right after the nth bar. The
    // fee dialog test relies on this to replace a single cell in a line.
    static std::vector<std::string> gridLines(const plat::ReportList& grid)
    {
        std::vector<std::string> out;
        for (int r = 0; r < grid.GetItemCount(); ++r) {
            std::string line;
            for (const std::string& cell : grid.GetRow(r).cells)
                line += cell + "|";
            out.push_back(line);
        }
        return out;
    }

    // The files as stored a while ago: what was read of them holds while
    // they stand so.
    void storedAWhileAgo()
    {
        // Has to follow the writing of the files, since a write gives them a new time. The clock
        // is read afresh on each call, so a second call dates a file a little later than the first
        // did, though both times lie ten minutes back.
        for (const char* file : {kMembers, kFees, kClubs})
            std::filesystem::last_write_time(plat::fsPath(sonstiges(file)),
                                             std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10));
    }

    // The member dialog over row `row`, a new telephone number typed.
    static void editTelephone(CDatenManagerLogic& dlg, int row, const std::string& number)
    {
        dlg.m_list.SetSelected(row, true);
        dlg.m_list.SetSelectionMark(row);
        // Starts from the member's present values and changes one of them, so whatever else
        // differs after a save was not caused by the edit. The number is captured by value, the
        // manager by reference.
        dlg.m_hooks.runMemberDialog = [&dlg, number] {
            CNewMitgliedLogic edit(dlg);
            MemberForm form = edit.InitialForm();
            form.telefon = number;
            edit.TakeOver(form);
        };
        dlg.EditSelectedMember();
        // Hook and selection are taken back so that a later command neither types this number
        // again nor acts on this row as well.
        dlg.m_hooks.runMemberDialog = nullptr;
        dlg.m_list.SetSelected(row, false);
    }

    // Held by the fixture because it must outlive the hook that makes it: the tests look at the
    // grid after the tree command has returned. It is made over a manager, so tests that open
    // several managers reset it before the current one goes.
    std::unique_ptr<CMitgliedsBeitraegeLogic> fees;
};

} // namespace

TEST_F(FullSize, WhatWasReadAheadIsNotDecipheredAgainAndOnlyAChangedValueIsEnciphered)
{
    writeAssociation(60);
    storedAWhileAgo();
    // Set before the manager opens, so that the first reading of the files is counted as well.
    testsupport::CountingEngine engine;
    cipherengine::SetEngineForTesting(&engine);
    auto dlg = open();
    installFeeDialog(*dlg);
    showMembers(*dlg);
    // The fee file read while the window waits.
    while (dlg->StepFeeReadAhead()) {
    }
    // 60 members with 31 values and 60 fee records with 14 make 2700. Empty values are among them,
    // as they are stored enciphered too. The sum leaves no room for a value read twice or for the
    // club file.
    EXPECT_EQ(engine.decrypted, 60 * (31 + 14));
    EXPECT_EQ(engine.encrypted, 0);

    // Starts the counts again, so that what follows measures just the opening of the dialog, whose
    // values must all come from the reading ahead.
    engine.decrypted = engine.encrypted = 0;
    tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
    ASSERT_TRUE(fees);
    EXPECT_EQ(fees->m_grid.GetItemCount(), 60);
    EXPECT_EQ(engine.decrypted, 0);
    EXPECT_EQ(engine.encrypted, 0);

    // The save writes all 60 members, yet a single value may be enciphered: the other 1859 of the
    // 1860 go out with the text they were read with.
    editTelephone(*dlg, 30, "+43 664 1234567");
    dlg->OnSaveList();
    EXPECT_EQ(engine.decrypted, 0);
    EXPECT_EQ(engine.encrypted, 1);
}

TEST_F(FullSize, ASaveWritesAgainOnlyTheValueThatChanged)
{
    writeAssociation(40);
    // The raw bytes are kept, not the deciphered records: records would compare equal even if each
    // value had been enciphered anew.
    const std::string members = readFile(std::string("Sonstiges/") + kMembers);
    const std::string fees = readFile(std::string("Sonstiges/") + kFees);
    auto dlg = open();
    showMembers(*dlg);
    editTelephone(*dlg, 17, "+43 664 7654321");
    dlg->OnSaveList();

    // One line changed, and in it only the telephone's text.
    const std::string after = readFile(std::string("Sonstiges/") + kMembers);
    // Splits at CRLF and leaves out whatever follows the last one. Each member stands on a line of
    // its own, so the number of changed lines is the number of members written differently.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
            out.push_back(text.substr(from, at - from));
        return out;
    };
    const auto was = lines(members), is = lines(after);
    ASSERT_EQ(was.size(), is.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < was.size(); ++i)
        if (was[i] != is[i])
            changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u);
    // Matches a name and its non-empty upper-case hex text. The raw string needs its own delimiter
    // because the pattern contains a bracket followed by a quote, which would end a plain one.
    const std::regex field(R"re( ([^=]+)="([0-9A-F]+)")re");
    auto fields = [&](const std::string& line) {
        std::map<std::string, std::string> out;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
            out[(*it)[1]] = (*it)[2];
        return out;
    };
    const auto before = fields(was[changed[0]]), now = fields(is[changed[0]]);
    // All 31 fields match although some values are empty, since an empty value has a cipher text
    // as well. A field lost or written in another form would lower the count.
    ASSERT_EQ(before.size(), 31u);
    ASSERT_EQ(now.size(), 31u);
    // Compares two truths: the stored text must be the same for each field but Telefon, and must
    // differ for that one. A field missing after the save makes at() throw and fails the test.
    for (const auto& [name, text] : before)
        EXPECT_EQ(now.at(name) == text, name != "Telefon") << name;
    EXPECT_EQ(readRecords(kMembers)[17].at("Telefon"), "+43 664 7654321");
    // No member's names changed: the fee file stays as it was.
    EXPECT_EQ(readFile(std::string("Sonstiges/") + kFees), fees);
}

namespace {

// A run of commands over the association, with what the program keeps and
// skips or without it: everything it shows and stores, deciphered.
class Script {
public:
    // Keeps a reference to the caller's vector, which must outlive the script. Both runs fill
    // their vector through the same calls, so the lines can be compared one by one.
    explicit Script(std::vector<std::string>& seen)
        : m_seen(seen)
    {
    }
    void Cells(const CDatenManagerLogic& dlg, const char* after)
    {
        // The heading names the stage, so that the line number of a mismatch can be traced back to
        // the command before it.
        m_seen.push_back(std::string("-- cells after ") + after);
        for (int r = 0; r < dlg.m_list.GetItemCount(); ++r) {
            std::string line;
            for (const std::string& cell : dlg.m_list.GetRow(r).cells)
                line += cell + "|";
            m_seen.push_back(line);
        }
    }
    void Grid(const plat::ReportList& grid)
    {
        m_seen.push_back("-- fee grid");
        for (int r = 0; r < grid.GetItemCount(); ++r) {
            std::string line;
            for (const std::string& cell : grid.GetRow(r).cells)
                line += cell + "|";
            m_seen.push_back(line);
        }
    }
    void Files(const std::vector<PlainRecord>& records, const char* file)
    {
        m_seen.push_back(std::string("-- file ") + file);
        for (const PlainRecord& record : records) {
            std::string line;
            for (const auto& [name, value] : record)
                line += name + "=" + value + "|";
            m_seen.push_back(line);
        }
    }
    void Messages(testsupport::ScriptedUi& ui)
    {
        for (const auto& m : ui.messages)
            m_seen.push_back("message: " + m.caption + ": " + m.text);
        // Emptied once recorded, so a message appears a single time and under the stage that
        // raised it. A message coming later in one run than in the other therefore shows as a
        // difference.
        ui.messages.clear();
    }

private:
    std::vector<std::string>& m_seen;
};

} // namespace

TEST_F(FullSize, EveryStoredValueAndCellIsTheSameWithAndWithoutWhatIsKeptAndLeftForLater)
{
    writeAssociation(240);
    // A field under a caption the language file no longer has, and a value
    // the cipher did not make.
    {
        // Comes after writeAssociation(), which named the honour fields by the old captions. The
        // stored members now hold a field that matches no caption, and its value must survive the
        // saves in both runs.
        CIniTextFile file(4);
        ASSERT_TRUE(file.LoadPath(path("Sprachen/deutsch.dll"), false, false, false, false));
        file.SetValue("SPALTEN_BESCHRIFTUNG", "Ehrung_1", "25 Jahre dabei");
        file.Save(false);
    }
    // Holds the files as bytes, so that both runs start from the very same cipher texts, including
    // the damaged one.
    std::map<std::string, std::string> stored;
    for (const char* file : {kMembers, kFees, kClubs})
        stored[file] = readFile(std::string("Sonstiges/") + file);
    {
        // Goes to the first Telefon behind the second "<TASK". Telefon=" is nine characters long,
        // so at + 9 is the start of the value, and 40 characters are replaced by 40 others, which
        // keeps the length.
        std::string& text = stored[kMembers];
        const std::size_t at = text.find("Telefon=\"", text.find("<TASK", text.find("<TASK") + 1));
        text.replace(at + 9, 40, "0123456789ABCDEF0123456789ABCDEF01234567");
    }
    // A fixed day for both runs, so nothing that depends on today can differ between them.
    const QDate today(2025, 3, 14);

    auto run = [&](bool keep) {
        // The previous run saved over all three files, so they are put back first and dated back
        // afterwards.
        for (const auto& [file, bytes] : stored)
            writeFile(std::string("Sonstiges/") + file, bytes);
        storedAWhileAgo();
        xmlplains::SetEnabledForTesting(keep);
        ui().reset();
        std::vector<std::string> seen;
        Script script(seen);
        // With a window, the list's last cells and the fee file are read
        // while it waits; without, at once.
        QWidget window, feeWindow;
        auto dlg = open();
        dlg->m_clock = [today] { return today; };
        if (keep)
            dlg->m_owner = &window;
        installFeeDialog(*dlg, keep ? &feeWindow : nullptr);
        tree(*dlg, "Mitglieder", "Mitgliederliste");
        script.Messages(ui());
        if (keep) {
            // The first step must find something left to do. After two steps the list may still be
            // partly filled, and the edit that follows has to complete it by itself before it
            // works on a row.
            EXPECT_TRUE(dlg->StepListFill());
            dlg->StepListFill();
        }
        // A command finds the list whole.
        editTelephone(*dlg, 5, "+43 664 1111111");
        script.Cells(*dlg, "the load and an edit");
        // Reads the fee file to its end before the rename, so the save has to bring changed names
        // into fees that were already read.
        if (keep)
            while (dlg->StepFeeReadAhead()) {
            }

        // A rename, a member gone, a member added.
        dlg->m_list.SetSelected(8, true);
        dlg->m_list.SetSelectionMark(8);
        dlg->m_hooks.runMemberDialog = [&] {
            CNewMitgliedLogic edit(*dlg);
            MemberForm form = edit.InitialForm();
            form.nachname = "Neumann";
            edit.TakeOver(form);
        };
        dlg->EditSelectedMember();
        dlg->m_list.SetSelected(8, false);
        dlg->m_list.SetSelected(12, true);
        dlg->m_list.SetSelectionMark(12);
        dlg->OnDelete();
        dlg->m_list.SetSelected(12, false);
        // Replaces the hook of the rename: the tree's "Neu" runs the same hook, now with an empty
        // form instead of a member's values.
        dlg->m_hooks.runMemberDialog = [&] {
            CNewMitgliedLogic add(*dlg);
            MemberForm form = add.EmptyForm();
            form.nachname = "Zauner";
            form.vorname = "Eva";
            form.plz = "5700";
            form.ort = "Zell am See";
            form.strasse = "Seeweg 1";
            add.TakeOver(form);
        };
        tree(*dlg, "Mitglieder", "Neu");
        dlg->OnSaveList();
        script.Messages(ui());
        script.Files(readRecords(kMembers), kMembers);
        script.Files(readRecords(kFees), kFees);

        // The fees: the grid, one amount for two members, saved.
        tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
        // ASSERT_TRUE cannot be used here, as it returns without a value and the lambda returns a
        // vector. Leaving early keeps the null pointer from being used; the shorter result then
        // fails the size check below.
        EXPECT_TRUE(fees);
        if (!fees)
            return seen;
        if (keep) {
            // One step and then the rest in one go, so both ways of filling are passed through
            // before the grid is recorded.
            EXPECT_TRUE(fees->StepGridFill());
            fees->FinishGridFill();
        }
        script.Grid(fees->m_grid);
        for (int r : {3, 4})
            fees->m_grid.SetSelected(r, true);
        fees->m_grid.SetSelectionMark(3);
        fees->m_amountText = "40";
        fees->m_yearText = "2027";
        fees->OnApply();
        fees->SaveFees();
        script.Files(readRecords(kFees), kFees);

        // Sorted by surname and saved; read again; searched.
        dlg->OnColumnClick(2);
        dlg->MarkUnsaved();
        dlg->OnSaveList();
        script.Messages(ui());
        script.Files(readRecords(kMembers), kMembers);
        script.Files(readRecords(kFees), kFees);
        dlg->OnKeyDown(Qt::Key_L, true, CDatenManagerLogic::Focus::List);
        // The cells are read straight from the list here and not by a command that would complete
        // it, so the fill has to be finished first.
        dlg->FinishListFill();
        script.Cells(*dlg, "the reload");
        dlg->SearchMembers("H*");
        script.Cells(*dlg, "the search");
        script.Messages(ui());

        // A club changed and saved.
        tree(*dlg, "Vereine", "Uebersicht");
        // Writes into the list directly, past the manager's own editing, so the change has to be
        // marked by hand before the save.
        dlg->m_list.SetItemText(2, 1, "Pongau");
        dlg->MarkUnsaved();
        dlg->OnSaveList();
        script.Messages(ui());
        script.Files(readRecords(kClubs), kClubs);
        // The fee dialog refers to the manager and to feeWindow, both locals of this run, so it
        // has to go before they do.
        fees.reset();
        return seen;
    };
    const std::vector<std::string> kept = run(true);
    const std::vector<std::string> afresh = run(false);
    // Two runs that both stopped early would agree as well; the minimum shows that the commands
    // really produced their output.
    EXPECT_GT(kept.size(), 1000u);
    ASSERT_EQ(kept.size(), afresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], afresh[i]) << "line " << i;
}

namespace {

// The library's cipher, which on its first use off the UI thread has a
// window repainted and waits until it was (or a while passes); and which
// counts what it deciphers on the UI thread.
class PaintProbe : public QWidget {
public:
    // Guards the paint count and the cursor flag, which the UI thread writes while a worker waits
    // for them.
    std::mutex mutex;
    std::condition_variable paintedNow;
    int paints = 0;
    bool waitCursorAtPaint = false;

    // Waits (a few seconds at most) until the window painted.
    bool WaitForPaint()
    {
        // The condition is tested before waiting, so a paint that came first is not missed. After
        // five seconds without one the result is false, which fails the test instead of hanging
        // it.
        std::unique_lock lock(mutex);
        return paintedNow.wait_for(lock, std::chrono::seconds(5), [this] { return paints > 0; });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Painting happens on the UI thread, where the override cursor may be asked for. The flag
        // describes the latest paint, as each one overwrites it.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        std::lock_guard lock(mutex);
        ++paints;
        waitCursorAtPaint = cursor && cursor->shape() == Qt::WaitCursor;
        paintedNow.notify_all();
    }
};

class WaitingEngine : public cipherengine::Engine {
public:
    explicit WaitingEngine(PaintProbe& probe)
        : m_probe(probe)
    {
    }
    // Atomic because deciphering may run on several threads at once while the test's own thread
    // reads the results.
    std::atomic<int> onUiThread{0};
    std::atomic<bool> painted{false};
    std::atomic<bool> stillOpen{false};

    std::string Encrypt(const std::string& passphrase, const std::string& text) override
    {
        return cipherengine::LibraryEncrypt(passphrase, text);
    }
    cipherengine::Deciphered Decrypt(const std::string& passphrase, const std::string& text) override
    {
        // The UI thread must not wait for a paint, since it is the one that paints; it is just
        // counted. Among the workers the exchange lets a single one do the asking, even if several
        // arrive together.
        if (QThread::currentThread() == qApp->thread()) {
            ++onUiThread;
        } else if (!m_asked.exchange(true)) {
            // The window is asked to close and to repaint while the work runs.
            QMetaObject::invokeMethod(&m_probe, [this] {
                // Runs on the UI thread once that handles its events. close() comes first and
                // visibility is read right after it, which tells whether the close was refused.
                // update() merely asks for a paint, which follows in a later round of events.
                m_probe.close();
                stillOpen = m_probe.isVisible();
                m_probe.update();
            }, Qt::QueuedConnection);
            // Holds this worker until the paint. If the UI thread simply blocked until the list
            // was read, neither the queued call nor the paint could happen, and the wait would end
            // with false.
            painted = m_probe.WaitForPaint();
        }
        return cipherengine::LibraryDecrypt(passphrase, text);
    }

private:
    PaintProbe& m_probe;
    std::atomic<bool> m_asked{false};
};

} // namespace

TEST_F(FullSize, TheWindowPaintsWithTheWaitCursorAndStaysOpenWhileTheListIsRead)
{
    writeAssociation(30);
    PaintProbe probe;
    probe.resize(100, 100);
    probe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    // Lets the paints from showing the window happen before the count is cleared. Otherwise one of
    // them could satisfy the wait without the window having painted during the reading.
    QCoreApplication::processEvents();
    probe.paints = 0;
    WaitingEngine engine(probe);
    cipherengine::SetEngineForTesting(&engine);
    auto dlg = open();
    showMembers(*dlg);
    cipherengine::SetEngineForTesting(nullptr);

    EXPECT_EQ(engine.onUiThread.load(), 0);
    EXPECT_TRUE(engine.painted);
    EXPECT_TRUE(probe.waitCursorAtPaint);
    EXPECT_TRUE(engine.stillOpen);
    // The wait cursor seen during the reading must be taken back by its end.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Row 3 holds member 3, whose surname is entry 3 of the list. It shows that the values arrived
    // whole and in order although other threads deciphered them.
    EXPECT_EQ(dlg->m_list.GetItemText(3, clubdata::colNachname), "M\xFCller");
}

TEST_F(FullSize, TheFirstBoxNeedsOnlyTheDatesTheOtherCellsFollowAndAnyInputOrCommandFillsThemFirst)
{
    writeAssociation(50);
    testsupport::CountingEngine engine;
    cipherengine::SetEngineForTesting(&engine);
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Column numbers in the member list. The pass number names the member of a row, and the
    // telephone is one of the cells filled later.
    const int passnummer = 14, telephone = 15;

    struct Case {
        const char* name;
        std::function<void(CDatenManagerLogic&)> then;
    };
    // Three ways to the same full list: stepping while idle, a key sent to the window, and a
    // command that needs the cells. Each entry gets a manager whose list is half filled.
    const Case cases[] = {
        {"the steps", [](CDatenManagerLogic& dlg) { while (dlg.StepListFill()) {} }},
        {"a key in any window", [&window](CDatenManagerLogic&) { QTest::keyClick(&window, Qt::Key_Down); }},
        {"a command", [](CDatenManagerLogic& dlg) { dlg.OnColumnClick(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.decrypted = 0;
        // Plain texts kept from the previous case would make the counts below come out lower.
        xmlplains::ForgetAll();
        auto dlg = open();
        dlg->m_owner = &window;
        showMembers(*dlg);
        // Names, dates and honours: 9 fixed fields and 11 honours of each member.
        EXPECT_EQ(engine.decrypted, 50 * 20);
        // Member 1 does have a number, +43 6542 20001, so the empty cell means it has not been
        // filled yet.
        EXPECT_EQ(dlg->m_list.GetItemText(1, telephone), "");
        c.then(*dlg);
        // The remaining 11 values of each member are added to the first 20. A total of 1550 also
        // shows that none of the first 1000 was deciphered again.
        EXPECT_EQ(engine.decrypted, 50 * 31);
        // Each row whole, whatever its place now.
        for (int r = 0; r < 50; ++r) {
            // Sorting moves rows, so the member is found by its pass number: "AT-117" gives 117 -
            // 100 = 17, and its telephone must be +43 6542 20017. Cells filled into the wrong row
            // after a sort would show here.
            const int m = std::stoi(dlg->m_list.GetItemText(r, passnummer).substr(3)) - 100;
            ASSERT_EQ(dlg->m_list.GetItemText(r, telephone), "+43 6542 " + std::to_string(20000 + m));
        }
    }
}

TEST_F(FullSize, AFeeFileChangedAfterItWasReadAheadIsReadAgain)
{
    writeAssociation(20);
    storedAWhileAgo();
    auto dlg = open();
    showMembers(*dlg);
    while (dlg->StepFeeReadAhead()) {
    }
    // Another fee entered behind the manager's back, the file dated back.
    auto records = readRecords(kFees);
    std::vector<Record> changed;
    for (const PlainRecord& r : records)
        changed.push_back(Record(r.begin(), r.end()));
    // Member 4 had no fee for 2030, so the amount can come from nowhere but this new file.
    for (auto& [name, value] : changed[4])
        if (name == "Year2030")
            value = "\x80  99.-";
    writeRecords(kFees, changed);
    // Both versions of the file are about ten minutes old, so the new one has to be recognised
    // without looking recent.
    storedAWhileAgo();

    editTelephone(*dlg, 2, "+43 664 2222222");
    dlg->OnSaveList();
    // The save of the member list must not put the fees read earlier back over the changed file.
    EXPECT_EQ(readRecords(kFees)[4].at("Year2030"), "\x80  99.-");
    installFeeDialog(*dlg);
    tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
    ASSERT_TRUE(fees);
    // Three name columns come first, then the years from 2020, so 3 + 10 is the column of 2030.
    EXPECT_EQ(fees->m_grid.GetItemText(4, 3 + 10), "\x80  99.-");
}

TEST_F(FullSize, TheFeeDialogShowsItsNamesAtOnceItsFeesFollowAndAnyInputOrCommandFillsThemFirst)
{
    writeAssociation(40);
    storedAWhileAgo();
    // The grid as it stands filled, made without a window.
    std::vector<std::string> whole;
    {
        // Made by a manager of its own and without a window, so the grid is full at once and
        // serves as the measure for each case below. The dialog is reset before that manager goes.
        auto dlg = open();
        installFeeDialog(*dlg);
        showMembers(*dlg);
        tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
        ASSERT_TRUE(fees);
        whole = gridLines(fees->m_grid);
        fees.reset();
    }
    ASSERT_EQ(whole.size(), 40u);
    const std::string applied = "\x80  40.-";
    // 2020 is the first of the grid's years.
    const int year2024 = 3 + 4;
    testsupport::CountingEngine engine;
    cipherengine::SetEngineForTesting(&engine);
    QWidget window, feeWindow;
    feeWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&feeWindow));

    struct Case {
        const char* name;
        std::function<void(CDatenManagerLogic&, CMitgliedsBeitraegeLogic&)> then;
        // The rows whose 2024 fee the case changes; they are patched into the expected lines.
        // `sorted` says that the order of the rows may differ.
        std::vector<int> appliedRows;
        bool sorted = false;
    };
    auto apply = [](CMitgliedsBeitraegeLogic& f) {
        for (int r : {3, 4})
            f.m_grid.SetSelected(r, true);
        f.m_grid.SetSelectionMark(3);
        f.m_amountText = "40";
        f.m_yearText = "2024";
        f.OnApply();
    };
    const Case cases[] = {
        {"the steps", [](CDatenManagerLogic&, CMitgliedsBeitraegeLogic& f) { while (f.StepGridFill()) {} }, {}},
        {"a key in any window", [&](CDatenManagerLogic&, CMitgliedsBeitraegeLogic&) {
             QTest::keyClick(&feeWindow, Qt::Key_Down);
         }, {}},
        {"an amount applied", [&](CDatenManagerLogic&, CMitgliedsBeitraegeLogic& f) { apply(f); }, {3, 4}},
        {"a column sorted", [](CDatenManagerLogic&, CMitgliedsBeitraegeLogic& f) { f.OnGridColumnClick(1); }, {}, true},
        {"a step, then an amount applied and saved", [&](CDatenManagerLogic&, CMitgliedsBeitraegeLogic& f) {
             f.StepGridFill();
             apply(f);
             EXPECT_TRUE(f.SaveFees());
         }, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xmlplains::ForgetAll();
        // The case that saves alters the fee file, so each one starts with files written anew and
        // with nothing kept from before.
        writeAssociation(40);
        storedAWhileAgo();
        auto dlg = open();
        dlg->m_owner = &window;
        installFeeDialog(*dlg, &feeWindow);
        showMembers(*dlg);
        // As the list's box is answered: its other cells filled.
        dlg->FinishListFill();
        engine.decrypted = 0;
        tree(*dlg, "Mitglieder", "Mitgliedsbeitraege");
        ASSERT_TRUE(fees);
        // The names of the fee file, three of a member's fourteen values.
        EXPECT_EQ(engine.decrypted, 40 * 3);
        ASSERT_EQ(fees->m_grid.GetItemCount(), 40);
        EXPECT_EQ(fees->m_grid.GetItemText(3, 0), "M\xFCller");
        // Member 3 has a fee of 20 for 2024, so an empty cell means that the fees are still to
        // come.
        EXPECT_EQ(fees->m_grid.GetItemText(3, year2024), "");

        c.then(*dlg, *fees);
        // 40 times 14 is 560 in each case, even with a step taken first and a save at the end: the
        // names are not deciphered again, and saving needs no further reading.
        EXPECT_EQ(engine.decrypted, 40 * 14);
        std::vector<std::string> expected = whole;
        // Passes seven bars to reach the start of cell 7, the year 2024, and replaces the text up
        // to the next bar. The other cells keep the value they had in the full grid.
        for (int r : c.appliedRows) {
            std::string& line = expected[static_cast<std::size_t>(r)];
            std::size_t at = 0;
            for (int bar = 0; bar < year2024; ++bar)
                at = line.find('|', at) + 1;
            line.replace(at, line.find('|', at) - at, applied);
        }
        std::vector<std::string> shown = gridLines(fees->m_grid);
        // Sorting both sides compares the rows regardless of their order: what counts here is that
        // no row lost or mixed up its cells when the column was clicked.
        if (c.sorted) {
            std::sort(expected.begin(), expected.end());
            std::sort(shown.begin(), shown.end());
        }
        EXPECT_EQ(shown, expected);
        // The title mark tells the case that saved from the one that just applied an amount, whose
        // file still holds the old fees.
        if (!c.appliedRows.empty() && fees->IsTitleMarked() == false) {
            // Saved: the file holds every year as read, and the amounts.
            const auto records = readRecords(kFees);
            ASSERT_EQ(records.size(), 40u);
            EXPECT_EQ(records[3].at("Year2024"), applied);
            // Member 5 was not selected and keeps its own amount: 5 % 3 is 2, so 20 + 10 = 30.
            // Together with the empty 2020 it shows that values the user did not touch are stored
            // whole.
            EXPECT_EQ(records[5].at("Year2024"), "\x80  " + std::to_string(20 + 5 % 3 * 5) + ".-");
            EXPECT_EQ(records[5].at("Year2020"), "");
        }
        fees.reset();
    }
}

TEST_F(FullSize, ASaveShowsTheWaitCursorBeforeItBuildsItsDocument)
{
    writeAssociation(20);
    std::vector<std::string> log;
    struct Case {
        const char* name;
        const char* file;
        std::function<void(CDatenManagerLogic&)> save;
    };
    // Three separate ways to a save, each naming the file whose document it builds. Each loads
    // what it needs first, so the log also holds marks from the loading.
    const Case cases[] = {
        {"the member list", kMembers, [this](CDatenManagerLogic& dlg) {
             showMembers(dlg);
             editTelephone(dlg, 4, "+43 664 3333333");
             dlg.OnSaveList();
         }},
        {"the club list", kClubs, [this](CDatenManagerLogic& dlg) {
             showClubs(dlg);
             dlg.m_list.SetItemText(2, 1, "Pongau");
             dlg.MarkUnsaved();
             dlg.OnSaveList();
         }},
        {"the fees", kFees, [this](CDatenManagerLogic& dlg) {
             installFeeDialog(dlg);
             showMembers(dlg);
             tree(dlg, "Mitglieder", "Mitgliedsbeitraege");
             ASSERT_TRUE(fees);
             fees->SaveFees();
             fees.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = open();
        log.clear();
        // The log is a local of this test, so the pointer is taken back as soon as the save is
        // done.
        plat::setStepTimesLogForTesting(&log);
        c.save(*dlg);
        plat::setStepTimesLogForTesting(nullptr);
        const std::string built = std::string("document built ") + c.file;
        // Finds the point where this file's document was built. The search after it goes backwards
        // from there, so it meets the latest cursor mark before the building and not one left by
        // the loading.
        const auto at = std::find(log.begin(), log.end(), built);
        ASSERT_NE(at, log.end());
        // The wait cursor stands while the document is built.
        const auto cursor = std::find_if(std::make_reverse_iterator(at), log.rend(),
                                         [](const std::string& mark) { return mark.starts_with("wait cursor"); });
        ASSERT_NE(cursor, log.rend()) << testing::PrintToString(log);
        // The search accepts any mark that begins with these words; the nearest one must be
        // exactly this text. A longer mark in between means that the cursor's state had changed
        // again before the document was built.
        EXPECT_EQ(*cursor, "wait cursor") << testing::PrintToString(log);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}
