// An event file damaged inside, its length unchanged: Open refuses it as it
// refuses a file cut short, naming the line and where in the event it
// stands, and the event shown stays. Every file the writers write opens, and
// so does one whose lines the key file reads as it reads the writers' own.
#include "eventfile_support.h"

#include "eventfile/eventfiles.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <algorithm>
#include <cctype>
#include <functional>

using eventfile::EventKind;
using namespace eftest;

namespace {

class DamagedEvent : public EventFileTest {
protected:
    // A saved event of six teams (or `count`), as the organiser has it on disk.
    std::string savedTeamEvent(int count = 6)
    {
        CGleitorViewData saved;
        fillHeader(saved);
        setMode(saved, EventKind::Team);
        saved.m_eventFilePath = path("sechs.dat");
        Cells teams;
        for (int r = 0; r < count; ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < 11; ++c)
                cells.push_back(std::to_string(r) + "." + std::to_string(c));
            teams.push_back(cells);
        }
        fillList(saved, 11, teams);
        EXPECT_TRUE(eventfile::OnFileSave(saved));
        return readFile("sechs.dat");
    }

    // The start of line `n` (from 1) of `text`.
    static size_t lineStart(const std::string& text, int n)
    {
        size_t at = 0;
        for (int i = 1; i < n; ++i)
            at = text.find('\n', at) + 1;
        return at;
    }

    // Line `n` of `text` with its line end.
    static std::string lineAt(const std::string& text, int n)
    {
        return text.substr(lineStart(text, n), lineStart(text, n + 1) - lineStart(text, n));
    }
};

} // namespace

TEST_F(DamagedEvent, AFileDamagedInsideIsRefusedNamingWhere)
{
    const std::string whole = savedTeamEvent();
    // Line 21 is the section line of the first row, lines 22 to 32 its keys.
    ASSERT_EQ(whole[lineStart(whole, 21)], '[');
    const size_t points = lineStart(whole, 26); // the first row's "Punkte"
    const size_t value = whole.find('=', points) + 1;

    struct Damage {
        const char* name;
        std::string text;
        std::string where;
    };
    std::string altered = whole;
    altered[value + 40] = altered[value + 40] == 'A' ? 'B' : 'A'; // still hex
    std::string merged = whole;
    merged.replace(whole.find("\r\n", points), 2, "00"); // two lines in one
    std::string split = whole;
    split.replace(value + 30, 2, "\r\n");
    std::string overwritten = whole;
    unsigned seed = 59;
    for (size_t i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        overwritten[points + 100 + i] = static_cast<char>(seed >> 16);
    }
    const std::string before = "x=1\r\n" + whole;
    // Lines the key file reads in the row, each moving the keys after it.
    const size_t afterPoints = lineStart(whole, 27);
    std::string blank = whole;
    blank.insert(afterPoints, "\r\n");
    std::string note = whole;
    note.insert(afterPoints, "Notiz\r\n");
    std::string twice = whole;
    twice.insert(afterPoints, lineAt(whole, 26));
    // Row 2 under the first row's name reads as the first row again.
    std::string sameName = whole;
    sameName.replace(lineStart(whole, 33), lineAt(whole, 33).size(), lineAt(whole, 21));
    // The second row's section gone, its section line and keys; or the
    // second and third rows' sections in each other's place.
    std::string missing = whole;
    missing.erase(lineStart(whole, 33), lineStart(whole, 45) - lineStart(whole, 33));
    std::string swapped = whole.substr(0, lineStart(whole, 33))
                          + whole.substr(lineStart(whole, 45), lineStart(whole, 57) - lineStart(whole, 45))
                          + whole.substr(lineStart(whole, 33), lineStart(whole, 45) - lineStart(whole, 33))
                          + whole.substr(lineStart(whole, 57));
    // A value ends before its last ";": here that leaves text of the comment.
    std::string comment = whole;
    comment.insert(whole.find("\r\n", points), "; alte Wertung; neu");
    const Damage damages[] = {
        {"a value altered", altered, "Zeile 26 Mannschaft_1: Punkte: der Wert l\xE4sst sich nicht entschl\xFCsseln"},
        {"two lines run together", merged, "Zeile 26"},
        {"a line broken in two", split, "Zeile 26"},
        {"200 bytes overwritten", overwritten, "Zeile 2"},
        {"a line before the first section", before, "Zeile 1: keine Zeile"},
        {"a blank line between two keys", blank, "Zeile 27: keine Zeile"},
        {"a note between two keys", note, "Zeile 27: keine Zeile"},
        {"a line given twice", twice, "Zeile 27: keine Zeile"},
        {"a row under the name of another", sameName, "Zeile 33: keine Zeile"},
        {"a comment holding a \";\"", comment, "Zeile 26 Mannschaft_1: Punkte: der Wert"},
        {"a team's section missing", missing, "Zeile 33 Mannschaft_2: hier m\xFCsste dieser Abschnitt stehen"},
        {"two teams' sections swapped", swapped, "Zeile 33 Mannschaft_2: hier m\xFCsste dieser Abschnitt stehen"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        writeFile("kaputt.dat", d.text);
        ui().reset();
        CGleitorViewData v;
        v.m_languageName = "deutsch";
        v.m_eventFilePath = "/alt/alt.dat";
        EXPECT_FALSE(eventfile::OpenEventFile(v, path("kaputt.dat")));
        ASSERT_EQ(ui().messages.size(), 1u);
        const std::string& text = ui().messages[0].text;
        EXPECT_NE(text.find("besch\xE4" "digt"), std::string::npos) << text;
        EXPECT_NE(text.find(path("kaputt.dat")), std::string::npos);
        EXPECT_NE(text.find(d.where), std::string::npos) << text;
        EXPECT_EQ(v.m_list.GetItemCount(), 0);
        EXPECT_EQ(v.m_eventFilePath, "/alt/alt.dat");
    }

    // The whole file opens with its six teams.
    ui().reset();
    CGleitorViewData v;
    EXPECT_TRUE(eventfile::OpenEventFile(v, path("sechs.dat")));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(v.m_list.GetItemText(0, 4), "0.4");
}

TEST_F(DamagedEvent, EveryFileTheWritersWriteOpens)
{
    // Every kind, every field: all of them empty, and all of them filled.
    const std::pair<EventKind, int> kinds[] = {
        {EventKind::Team, 11},         {EventKind::SpecialSchedule, 11}, {EventKind::FinalsPairs, 11},
        {EventKind::FinalsPairs, 10},  {EventKind::FinalsGroups3, 11},   {EventKind::FinalsGroups4, 11},
        {EventKind::Target1, 10},      {EventKind::Target2, 17},
    };
    for (const auto& [kind, columns] : kinds) {
        for (const bool empty : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (empty ? " empty" : " filled"));
            CGleitorViewData saved;
            if (!empty)
                fillHeader(saved);
            setMode(saved, kind);
            saved.m_specialScheduleMode = "besondererSpielplan_8-7-4-0";
            saved.m_eventFilePath = path("alle.dat");
            Cells rows(4, std::vector<std::string>(static_cast<size_t>(columns)));
            for (size_t r = 0; r < rows.size() && !empty; ++r)
                for (size_t c = 0; c < rows[r].size(); ++c)
                    rows[r][c] = "x\xE4;=[" + std::to_string(r * 100 + c);
            fillList(saved, columns, rows);
            ASSERT_TRUE(eventfile::OnFileSave(saved));
            saved.m_eventLock.ReleaseAll(); // closed, as by a copy that ended
            ui().reset();
            CGleitorViewData v;
            EXPECT_TRUE(eventfile::OpenEventFile(v, path("alle.dat")));
            EXPECT_TRUE(ui().messages.empty());
            EXPECT_EQ(v.m_list.GetItemCount(), 4);
        }
    }
}

TEST_F(DamagedEvent, LinesTheKeyFileReadsAsTheWritersOwnOpenAsThey)
{
    using Edit = std::function<std::string(const std::string&)>;
    // Every key line (not the section lines) with `tail` behind it.
    auto behindEveryValue = [](std::string tail) -> Edit {
        return [tail](const std::string& text) {
            std::string out;
            for (size_t at = 0; at < text.size();) {
                const size_t end = text.find("\r\n", at);
                const std::string line = text.substr(at, end - at);
                out += line + (line.front() == '[' ? "" : tail) + "\r\n";
                at = end + 2;
            }
            return out;
        };
    };
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::pair<const char*, Edit> edits[] = {
        {"a blank line at the end", [](const std::string& t) { return t + "\r\n"; }},
        {"blank and comment lines at the end", [](const std::string& t) { return t + "\r\n; gesichert\r\n \t\r\n"; }},
        {"a blank line after every section",
         [&](const std::string& t) { return replaceAll(t, "\r\n[", "\r\n\r\n[") + "\r\n"; }},
        {"comment and blank lines before the first section",
         [](const std::string& t) { return "; Sicherung vom Turniertag\r\n\r\n" + t; }},
        {"a blank after every value", behindEveryValue(" ")},
        {"a comment after every value", behindEveryValue(" ; alt")},
        {"hex digits in small letters",
         [](std::string t) {
             std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
             return t;
         }},
        {"lines ending in LF alone", [&](const std::string& t) { return replaceAll(t, "\r\n", "\n"); }},
    };
    // With rows, and the header alone (whose key count decides whether it is read).
    for (const int teams : {6, 0}) {
        const std::string whole = savedTeamEvent(teams);
        std::string expected;
        {
            CGleitorViewData v;
            ASSERT_TRUE(eventfile::OpenEventFile(v, path("sechs.dat")));
            expected = eventfile::eventState(v);
            ASSERT_EQ(v.m_list.GetItemCount(), teams);
        }
        for (const auto& [name, edit] : edits) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(teams) + " teams");
            writeFile("bearbeitet.dat", edit(whole));
            ui().reset();
            CGleitorViewData v;
            v.m_languageName = "deutsch";
            EXPECT_TRUE(eventfile::OpenEventFile(v, path("bearbeitet.dat")));
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text;
            EXPECT_EQ(eventfile::eventState(v), expected);
        }
    }
}
