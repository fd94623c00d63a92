// The association's address list: its import into the club list, its
// download over HTTP and the download dialog around them.
#include "clubdata_fixture.h"
#include "httpserver.h"

#include "clubdata/httpdownload.h"
#include "clubdata/httprequestdlg.h"
#include "controls/hoverbutton.h"
#include "core/language.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>

using namespace clubtest;

namespace {

// Two heading lines and one record with all eleven fields. The headings give district and
// association to the records below them, and the record's first two fields together make the club
// name "Eisstock Club Nord".
const std::string kList = "VERBAND Landesverband Test\r\n"
                          "BEZIRK Nord\r\n"
                          "Eisstock;Club Nord;Herr;Maier;Hans;1234;Dorf;Hauptstr. 1;Tel.: 0123 4567;"
                          "email: hans@example.org;http://www.ec-nord.example\r\n";

// Every test starts with the manager's club view open and fills it through a session of its own.
// The import works directly on dlg->m_list, so the tests read its result from the list cells and
// from the session's flags and counters.
class AddressList : public ClubDataTest {
protected:
    // The base class has to go first: open() and showClubs() need the program folder with its
    // resources and the chosen language.
    void SetUp() override
    {
        ClubDataTest::SetUp();
        dlg = open();
        showClubs(*dlg);
    }
    std::string local(const std::string& name) const { return path("Sonstiges/Internetdateien/" + name); }
    // Writes the bytes unchanged into the download folder and reads them from there, so an
    // encoding or a broken line reaches the import just as the test spelled it. A second call with
    // the same name replaces the file but leaves the rows of the list alone.
    bool import(const std::string& name, const std::string& data)
    {
        writeFile("Sonstiges/Internetdateien/" + name, data);
        return session.ImportAddressListCsv(local(name), dlg->m_list, nullptr, "");
    }
    std::unique_ptr<CDatenManagerLogic> dlg;
    HttpDownloadSession session;
};

} // namespace

// Checks the mapping from record fields to list columns, then that importing the same record again
// finds its row instead of adding one.
TEST_F(AddressList, AClubRecordFillsTheImportedColumnsAndASecondImportChangesNothing)
{
    ASSERT_TRUE(import("liste.csv", kList));
    ASSERT_EQ(dlg->m_list.GetItemCount(), 1);
    EXPECT_TRUE(session.m_bListChanged);
    // Pairs of column and cell. The markers "Tel.:" and "email:" are gone from the values and the
    // e-mail address is in capitals. Columns 2, 4 and 6 stay empty, as kList has nothing for them;
    // column 4 would need a BUNDESLAND line.
    const std::pair<int, std::string> expected[] = {
        {0, "Eisstock Club Nord"}, {1, "Nord"}, {3, "Landesverband Test"}, {5, "Herr"}, {7, "Maier"},
        {8, "Hans"}, {9, "1234"}, {10, "Dorf"}, {11, "Hauptstr. 1"}, {12, "0123 4567"},
        {13, "HANS@EXAMPLE.ORG"}, {14, "http://www.ec-nord.example"}, {2, ""}, {4, ""}, {6, ""},
    };
    for (const auto& [c, value] : expected)
        EXPECT_EQ(dlg->m_list.GetItemText(0, c), value) << "column " << c;

    ASSERT_TRUE(import("liste.csv", kList));
    EXPECT_EQ(dlg->m_list.GetItemCount(), 1);
    // The flag speaks for the last import alone: it was true after the first one and has to fall
    // back to false when no cell changes.
    EXPECT_FALSE(session.m_bListChanged);
}

// The row is found by its club name, and only the columns that come from the list may be written.
// A second row and five cells filled by hand show what the import must leave alone.
TEST_F(AddressList, AChangedRecordRewritesOnlyTheImportedColumnsOfItsRow)
{
    ASSERT_TRUE(import("liste.csv", kList));
    addRow(*dlg, {"Anderer Verein"});
    // What the user added to the club stays: number, title, teams and logo.
    const std::pair<int, std::string> kept[] = {{2, "4711"}, {6, "Dr."}, {15, "x"}, {21, "--"}, {22, "/l/logo.bmp"}};
    for (const auto& [c, value] : kept)
        dlg->m_list.SetItemText(0, c, value);
    std::string changed = kList;
    // The 9 is the length of "0123 4567", so exactly the number is exchanged and the "Tel.: "
    // before it stays.
    changed.replace(changed.find("0123 4567"), 9, "0999 1");
    // A second record of the same club without e-mail and homepage. Its tenth field carries the
    // "hy:" marker where the first record has the e-mail, so the marker and not the position
    // decides what the field is.
    changed += "Eisstock;Club Nord;Herr;Maier;Hans;1234;Dorf;Hauptstr. 1;Tel.: 0999 1;hy: 0170 2;\r\n";

    ASSERT_TRUE(import("liste.csv", changed));
    ASSERT_EQ(dlg->m_list.GetItemCount(), 2);
    EXPECT_TRUE(session.m_bListChanged);
    // The same club twice: the last record wins, the mobile joined to the telephone.
    EXPECT_EQ(dlg->m_list.GetItemText(0, 12), "0999 1 Handy:0170 2");
    // The last record has no e-mail, so the cell filled by the first import is emptied. An
    // imported column follows the list even when the list has nothing for it.
    EXPECT_EQ(dlg->m_list.GetItemText(0, 13), "");
    EXPECT_EQ(dlg->m_list.GetItemText(1, 0), "Anderer Verein");
    for (const auto& [c, value] : kept)
        EXPECT_EQ(dlg->m_list.GetItemText(0, c), value) << "column " << c;
}

// The cells hold Windows-1252 text whatever the file's encoding, so all three files are compared
// with the same expected bytes. The literals are split after some escapes because a hex escape
// takes in each hex digit that follows: "\xFCd" would be read as one oversized character.
TEST_F(AddressList, AListInUtf8ReadsAsTheSameListInWindows1252)
{
    // "Größen Schäfer" in Windows-1252, and the same list as UTF-8 with and
    // without its byte-order mark.
    const std::string list = "VERBAND Landesverband S\xFC" "d\r\n"
                             "Eisstock;Gr\xF6\xDF" "en Sch\xE4" "fer;Herr;M\xFC" "ller;J\xFC" "rgen;1234;"
                             "Au;Stra\xDF" "e 1;Tel.: 01;email: x@y.org;http://www.x.example\r\n";
    const std::string utf8 = plat::cp1252ToUtf8(list);
    for (const std::string& data : {list, utf8, "\xEF\xBB\xBF" + utf8}) {
        // Without clearing, the second and third file would only meet the row of the first one,
        // and a wrong decoding could hide behind cells that were already right.
        dlg->m_list.DeleteAllItems();
        ASSERT_TRUE(import("liste.csv", data));
        ASSERT_EQ(dlg->m_list.GetItemCount(), 1);
        EXPECT_EQ(dlg->m_list.GetItemText(0, 0), "Eisstock Gr\xF6\xDF" "en Sch\xE4" "fer");
        EXPECT_EQ(dlg->m_list.GetItemText(0, 3), "Landesverband S\xFC" "d");
        EXPECT_EQ(dlg->m_list.GetItemText(0, 7), "M\xFC" "ller");
        EXPECT_EQ(dlg->m_list.GetItemText(0, 11), "Stra\xDF" "e 1");
    }
}

// Ten records of different length share one file, so no field count taken from one line can fit
// them all. The e-mail, telephone and homepage have to be recognised by what they begin with,
// while name, postcode, town and street keep their places.
TEST_F(AddressList, EveryClubLineIsReadWhateverItsFieldCountWhereverItsMarkersStandAndInEachEncoding)
{
    // One association's clubs in the shapes such lists come in: all eleven
    // fields; no homepage; no e-mail and homepage; only name, postcode and
    // town; a second telephone or e-mail (the first counts); markers in
    // another order and in small letters.
    const struct {
        std::string line;
        std::vector<std::string> cells; // Verein, Bezirk, Ort, Strasse, Telefon, eMail, Internet
    } clubs[] = {
        {"ESV;Nord;Herr;Maier;Hans;1234;Dorf;Hauptstr. 1;Tel.: 01 23;Email: hans@nord.example;http://www.nord.example",
         {"ESV Nord", "Nord", "Dorf", "Hauptstr. 1", "01 23", "HANS@NORD.EXAMPLE", "http://www.nord.example"}},
        {"EC;S\xFC" "d;Frau;Huber;Eva;2345;Au;Weg 2;Tel.: 02;Email: eva@sued.example;http://sued.example",
         {"EC S\xFC" "d", "Nord", "Au", "Weg 2", "02", "EVA@SUED.EXAMPLE", "http://sued.example"}},
        {"ESC;Seeblick;Herr;Wolf;Jan;6789;See;Ufer 6;email: jan@see.example;tel.: 06",
         {"ESC Seeblick", "Nord", "See", "Ufer 6", "06", "JAN@SEE.EXAMPLE", ""}},
        {"EV;West;Herr;Gruber;Max;3456;Feld;Gasse 3;Tel.: 03;Email: max@west.example;http://west.example",
         {"EV West", "Nord", "Feld", "Gasse 3", "03", "MAX@WEST.EXAMPLE", "http://west.example"}},
        {"EC;Bergblick;Herr;Fuchs;Leo;7890;Alm;Steig 7;Tel.: 07",
         {"EC Bergblick", "Nord", "Alm", "Steig 7", "07", "", ""}},
        {"SV;Ost;Herr;Berger;Udo;4567;Berg;Platz 4;Tel.: 04;Email: udo@ost.example;http://ost.example",
         {"SV Ost", "S\xFC" "d", "Berg", "Platz 4", "04", "UDO@OST.EXAMPLE", "http://ost.example"}},
        {"ESV;Gr\xFCnau;;;;8901;Gr\xFCnau", {"ESV Gr\xFCnau", "S\xFC" "d", "Gr\xFCnau", "", "", "", ""}},
        {"TSV;Mitte;Frau;Bauer;Ida;5678;Tal;Ring 5;Tel.: 05;Email: ida@mitte.example;http://mitte.example",
         {"TSV Mitte", "S\xFC" "d", "Tal", "Ring 5", "05", "IDA@MITTE.EXAMPLE", "http://mitte.example"}},
        {"EV;Talblick;Herr;Koch;Tom;9012;M\xFChl;Bach 9;Tel.: 09;Tel.: 0170 9;Email: tom@tal.example;http://tal.example",
         {"EV Talblick", "S\xFC" "d", "M\xFChl", "Bach 9", "09", "TOM@TAL.EXAMPLE", "http://tal.example"}},
        {"SC;Waldrand;Frau;Lang;Uta;1357;Wald;Forst 10;Tel.: 10;Email: uta@wald.example;Email: kasse@wald.example;"
         "http://wald.example",
         {"SC Waldrand", "S\xFC" "d", "Wald", "Forst 10", "10", "UTA@WALD.EXAMPLE", "http://wald.example"}},
    };
    std::string list = "VERBAND Landesverband S\xFC" "d\r\nBUNDESLAND Tirol\r\n";
    std::vector<std::vector<std::string>> expected;
    for (std::size_t i = 0; i < std::size(clubs); ++i) {
        // A district heading holds for the records after it until the next one: clubs 0 to 4
        // belong to Nord, 5 to 9 to Süd. The club named "EC Süd" is number 1 and so has the
        // district Nord, which shows that the district comes from the heading and not from the
        // name.
        if (i == 0 || i == 5)
            list += i == 0 ? "BEZIRK Nord\r\n" : "BEZIRK S\xFC" "d\r\n";
        list += clubs[i].line + "\r\n";
        expected.push_back(clubs[i].cells);
    }
    // Reads the list back in the shape of the expected table. Association and state are the same
    // for the whole file, so they are checked here on each row instead of being repeated in the
    // table.
    auto imported = [&] {
        std::vector<std::vector<std::string>> got;
        for (int row = 0; row < dlg->m_list.GetItemCount(); ++row) {
            got.emplace_back();
            // The order of these columns must match the order of the cells in the table above:
            // club, district, town, street, telephone, e-mail, homepage.
            for (int c : {0, 1, 10, 11, 12, 13, 14})
                got.back().push_back(dlg->m_list.GetItemText(row, c));
            EXPECT_EQ(dlg->m_list.GetItemText(row, 3), "Landesverband S\xFC" "d");
            EXPECT_EQ(dlg->m_list.GetItemText(row, 4), "Tirol");
        }
        return got;
    };

    const std::string utf8 = plat::cp1252ToUtf8(list);
    const std::pair<const char*, std::string> encodings[] = {
        {"Windows-1252", list}, {"UTF-8", utf8}, {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8}};
    for (const auto& [encoding, data] : encodings) {
        // Each encoding has to build all ten rows itself; rows left over from the round before
        // would make the comparison pass without it.
        dlg->m_list.DeleteAllItems();
        ASSERT_TRUE(import("liste.csv", data)) << encoding;
        EXPECT_EQ(imported(), expected) << encoding;
        // Ten records counted and no line left over: the VERBAND, BUNDESLAND and BEZIRK headings
        // are neither clubs nor unread lines.
        EXPECT_EQ(session.m_clubsRead, 10) << encoding;
        EXPECT_TRUE(session.m_linesNotRead.empty()) << encoding;
    }

    // Where most clubs lack the homepage, the complete one is read as well.
    dlg->m_list.DeleteAllItems();
    // Three records of ten fields around one of eleven. The longer one must neither be dropped as
    // an odd line nor lose its last field.
    ASSERT_TRUE(import("liste.csv", "A;Eins;;;;1;Au;Weg 1;Tel.: 1;Email: a@eins.example\r\n" + clubs[0].line +
                                        "\r\nB;Zwei;;;;2;Au;Weg 2;Tel.: 2;Email: b@zwei.example\r\n"
                                        "C;Drei;;;;3;Au;Weg 3;Tel.: 3;Email: c@drei.example\r\n"));
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"A Eins", "ESV Nord", "B Zwei", "C Drei"}));
    EXPECT_EQ(dlg->m_list.GetItemText(1, 14), "http://www.nord.example");
}

// Sorts lines into three kinds: clubs, blank lines that are passed over silently, and lines with
// content but no club name, which are reported with their number and text.
TEST_F(AddressList, BlankLinesAddNothingAndLinesWithoutAClubAreNamedByTheirText)
{
    const std::string list = "VERBAND Landesverband Test\r\n"
                             "Adressliste Stand 1.3.2024\r\n"
                             "A;Eins;Herr;Maier;Hans;1;Dorf;Weg 1;Tel.: 1\r\n"
                             "   \r\n"
                             ";;;;;;;;;;\r\n"
                             "B;Zwei\r\n"
                             " ; ;;;;;;Weg 2;Tel.: 2;email: b@zwei.example\r\n"
                             "C;Drei;Herr;Maier;Hans;1;Dorf;Weg 1;Tel.: 1;;;;;;;;\r\n"
                             ";F\xFC" "nf;;;;;;;;;\r\n";
    ASSERT_TRUE(import("liste.csv", list));
    // "Fünf" stands without a leading blank: an empty first name field adds no separator to the
    // joined name.
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"A Eins", "B Zwei", "C Drei", "F\xFC" "nf"}));
    EXPECT_EQ(session.m_clubsRead, 4);
    using Line = HttpDownloadSession::LineNotRead;
    EXPECT_EQ(session.m_linesNotRead, (std::vector<Line>{{2, "Adressliste Stand 1.3.2024"},
                                                         {7, " ; ;;;;;;Weg 2;Tel.: 2;email: b@zwei.example"}}));

    // The window counts the clubs in its status line and names the other
    // lines in a box.
    dlg->m_list.DeleteAllItems();
    // The window reads the file that import() left in the download folder, so the same nine lines
    // are now judged through the dialog.
    CHttpRequestDlg window(*dlg);
    window.OnInitDialog();
    window.m_fileName->setText(QStringLiteral("liste.csv"));
    window.OnLocalImport();
    EXPECT_EQ(plat::fromQString(window.m_status->text()),
              text("HTTP_MELDUNGEN", "Erfolg_Datei") + " " + text("HTTP_MELDUNGEN", "Vereine_gelesen") + " 4.");
    EXPECT_EQ(dlg->m_list.GetItemCount(), 4);
    const std::string zeile = text("HTTP_MELDUNGEN", "Zeile");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].caption, caption("Titel_Warnung"));
    EXPECT_EQ(ui().messages[0].text, text("HTTP_MELDUNGEN", "Zeilen_nicht_gelesen") + "\n\n" + zeile +
                                         " 2: Adressliste Stand 1.3.2024\n" + zeile +
                                         " 7:  ; ;;;;;;Weg 2;Tel.: 2;email: b@zwei.example");

    // A list far out of shape: the box names the first lines, each cut to
    // what can be read, and counts the others.
    std::string shapeless;
    // The first line is padded to 207 characters to test the cut; the others are short and differ
    // only in their number.
    for (int i = 1; i <= 25; ++i)
        shapeless += "Zeile " + std::to_string(i) + std::string(i == 1 ? 200 : 0, '-') + "\r\n";
    writeFile("Sonstiges/Internetdateien/liste.csv", "A;Eins\r\n" + shapeless);
    ui().reset();
    window.OnLocalImport();
    ASSERT_EQ(ui().messages.size(), 1u);
    const std::string& box = ui().messages[0].text;
    // "Zeile 1" has 7 characters and 89 dashes follow, so 96 characters of the line remain, and
    // with " ..." the entry comes to 100.
    EXPECT_NE(box.find(zeile + " 2: Zeile 1" + std::string(89, '-') + " ...\n"), std::string::npos) << box;
    EXPECT_NE(box.find(zeile + " 21: Zeile 20\n" + text("HTTP_MELDUNGEN", "Zeilen_weitere") + " 5"), std::string::npos)
        << box;
    EXPECT_EQ(box.find(": Zeile 21"), std::string::npos) << box;
}

// The decision rests on the path and on whether the file has any content. The return value tells
// whether it was read; m_bListChanged does not, as it keeps its old value when nothing is read.
TEST_F(AddressList, OnlyReadableFilesWithCsvInTheirPathAreRead)
{
    const struct {
        const char* name;
        std::string data;
        bool read;
    } cases[] = {
        {"a.CSV", kList, false},    // the path must hold ".csv" as written
        {"a.csv.txt", kList, true}, // anywhere in the path
        {"leer.csv", "", false},    // no line at all
    };
    for (const auto& c : cases) {
        // A file not read leaves the flag of the last import as it was.
        session.m_bListChanged = true;
        // Just the middle case reaches the list. There the flag is true because the import adds
        // the club, in the two others because it was set before the call.
        EXPECT_EQ(import(c.name, c.data), c.read) << c.name;
        EXPECT_TRUE(session.m_bListChanged) << c.name;
    }
    EXPECT_EQ(dlg->m_list.GetItemCount(), 1);
    // A file that does not exist is reported by the return value, like one with the wrong name.
    EXPECT_FALSE(session.ImportAddressListCsv(local("fehlt.csv"), dlg->m_list, nullptr, ""));
}

// --- The download

namespace {

// Adds a local server that gives the answers queued with answer() and records the requests it
// gets. Tests queue the answers before they call download(), since the call returns only when the
// transfer is over.
class Download : public AddressList {
protected:
    // A negative port stands for the port of the test server. "GetWebFile" comes back in the
    // User-Agent header, and "vor" and "nach" are the words put around the folder name when the
    // file cannot be created.
    int download(const std::string& object, int port = -1)
    {
        return session.DownloadWebFile("GetWebFile", "127.0.0.1", port < 0 ? server.port() : port, object,
                                       dlg->m_list, nullptr, "", "vor", "nach");
    }
    static std::string ok(const std::string& body) { return ScriptedHttpServer::response("200 OK", "", body); }
    NoProxy noProxy;
    ScriptedHttpServer server;
};

} // namespace

// Follows one download from the request to the list: the request line and both headers in their
// order, the saved file byte for byte, and the import that comes after it.
TEST_F(Download, AFileIsAskedForWithTheTwoHeadersSavedWholeAndImported)
{
    // The extra line holds bytes above 0x7F that are not valid UTF-8, so any conversion on the way
    // to the disk would show in the comparison. The explicit length 4 covers the two bytes and the
    // line end.
    const std::string body = kList + std::string("\x80\xE4\r\n", 4);
    server.answer({ok(body)});
    EXPECT_EQ(download("/verband/liste.csv"), 200);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests that the request
    // begins with the line.
    EXPECT_EQ(requests[0].rfind("GET /verband/liste.csv HTTP/1.1\r\n", 0), 0u) << requests[0];
    const auto accept = requests[0].find(
        "\r\nAccept: audio/x-aiff, audio/basic, audio/midi, audio/mpeg, audio/wav, image/jpeg, image/gif, "
        "image/jpg, image/png, image/mng, image/bmp, text/plain, text/html, text/htm\r\n");
    const auto agent = requests[0].find("\r\nUser-Agent: GetWebFile/1.0\r\n");
    ASSERT_NE(accept, std::string::npos) << requests[0];
    ASSERT_NE(agent, std::string::npos) << requests[0];
    EXPECT_LT(accept, agent);

    EXPECT_EQ(readFile("Sonstiges/Internetdateien/liste.csv"), body);
    // The last line is no club: it has no field separator.
    EXPECT_EQ(dlg->m_list.GetItemCount(), 1);
    EXPECT_EQ(session.m_linesNotRead, (std::vector<HttpDownloadSession::LineNotRead>{{4, "\x80\xE4"}}));
    EXPECT_TRUE(session.m_bListChanged);
}

// The saved name comes from the object the caller asked for, not from the address the server sends
// it to. The caller sees the status of the second answer.
TEST_F(Download, ARedirectIsFollowedOnceAndTheFileKeepsTheNameAskedFor)
{
    const std::string there = "http://127.0.0.1:" + std::to_string(server.port()) + "/neu/anders.csv";
    server.answer({ScriptedHttpServer::response("301 Moved", "Location: " + there + "\r\n", "")});
    server.answer({ok(kList)});
    EXPECT_EQ(download("/liste.csv"), 200);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rfind("GET /neu/anders.csv ", 0), 0u);
    // The followed request does not carry the agent name that the first one sends.
    EXPECT_EQ(requests[1].find("GetWebFile"), std::string::npos);
    EXPECT_TRUE(plat::fileExists(local("liste.csv")));
    EXPECT_FALSE(plat::fileExists(local("anders.csv")));
}

// No answer here delivers a file. Where the redirect cannot be followed the result is 0, otherwise
// it is the status code of the last answer.
TEST_F(Download, RedirectsAndErrorsSaveNothing)
{
    const std::string here = "http://127.0.0.1:" + std::to_string(server.port());
    // The second redirect shows the limit: /b.csv is fetched, its 303 is returned as the result,
    // and /c.csv is not asked for, which makes two requests. An address that is not a web address
    // is not followed, so one request remains.
    const struct {
        const char* what;
        std::vector<std::string> answers;
        int result;
        std::size_t requests;
    } cases[] = {
        {"no location", {ScriptedHttpServer::response("302 Found", "", "")}, 0, 1},
        {"a second redirect",
         {ScriptedHttpServer::response("302 Found", "Location: " + here + "/b.csv\r\n", ""),
          ScriptedHttpServer::response("303 See Other", "Location: " + here + "/c.csv\r\n", "")},
         303, 2},
        {"not a web address", {ScriptedHttpServer::response("301 Moved", "Location: file:///etc/passwd\r\n", "")}, 0, 1},
        {"not found", {ScriptedHttpServer::response("404 Not Found", "", "nix")}, 404, 1},
        {"not allowed", {ScriptedHttpServer::response("401 Unauthorized", "", "")}, 401, 1},
    };
    // The server keeps the requests of all cases in one list, so each case is measured by how much
    // the list grows.
    std::size_t before = 0;
    for (const auto& c : cases) {
        for (const std::string& a : c.answers)
            server.answer({a});
        EXPECT_EQ(download("/liste.csv"), c.result) << c.what;
        EXPECT_EQ(server.requests().size() - before, c.requests) << c.what;
        before = server.requests().size();
        // The 404 comes with a body, which must not end up under the name of the list.
        EXPECT_FALSE(plat::fileExists(local("liste.csv"))) << c.what;
    }
    EXPECT_TRUE(ui().messages.empty());
}

// The name is checked before any connection is made. Refused are an empty name, the names for a
// folder and its parent, names with a backslash or a query, and program endings.
TEST_F(Download, ANameThatIsNoPlainFileOrAProgramIsNeverFetched)
{
    for (const char* object : {"/liste.exe", "/x/setup.com", "/a.bat", "/a/", "/a/..", "/.", "/liste.exe?x=1",
                               "/a\\..", "/treiber.dll"})
        EXPECT_EQ(download(object), HttpDownloadSession::kRefused) << object;
    // No request arrived for any of the names, so the refusal does not depend on what a server
    // answers.
    EXPECT_TRUE(server.requests().empty());
    // Only the last three letters as written count: saved, and not read in.
    server.answer({ok("")});
    EXPECT_EQ(download("/LISTE.EXE"), HttpDownloadSession::kSavedNotRead);
    EXPECT_TRUE(plat::fileExists(local("LISTE.EXE")));
}

// Creating the file fails because its folder is gone, and the box gives both the folder and the
// system's reason.
TEST_F(Download, WithoutTheFolderTheBoxNamesItAndNothingChanges)
{
    std::filesystem::remove_all(plat::fsPath(path("Sonstiges/Internetdateien")));
    server.answer({ok(kList)});
    // Set by hand to show that a download clears it. This differs from a direct import of an
    // unreadable file, which leaves the flag as it was.
    session.m_bListChanged = true;
    EXPECT_EQ(download("/liste.csv"), HttpDownloadSession::kNotCreated);
    EXPECT_FALSE(session.m_bListChanged);
    EXPECT_EQ(dlg->m_list.GetItemCount(), 0);
    ASSERT_EQ(ui().messages.size(), 1u);
    // Without a language file the reason line is the file and the system's reason.
    EXPECT_EQ(ui().messages[0].text, "vor " + path("Sonstiges/Internetdateien") + " nach\n"
                                         + local("liste.csv") + ": " + plat::systemErrorText(ENOENT));
}

// Two ways to lose a transfer: the connection ends too early, which gives 0, or it stays open
// without data, which gives kNoAnswer. In both the file of the same name must survive unchanged.
TEST_F(Download, ABrokenTransferKeepsTheOldCopy)
{
    writeFile("Sonstiges/Internetdateien/liste.csv", "alt");
    // The body stops half way; then a server that goes silent.
    std::string cut = ok(kList);
    // Leaves the headers as they are and takes the last 20 bytes off the body, so the end of the
    // club record is missing.
    cut.resize(cut.size() - 20);
    server.answer({cut});
    EXPECT_EQ(download("/liste.csv"), 0);
    // Announces 500 bytes, sends 11 and then keeps quiet with the connection open. Just the idle
    // time can end this transfer, so it is shortened to 300 ms for the test.
    server.answer({"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nVERBAND X\r\n", true});
    session.m_idleTimeoutMs = 300;
    EXPECT_EQ(download("/liste.csv"), HttpDownloadSession::kNoAnswer);
    // Host and port of the silent server are kept in the session so that a caller can name it.
    EXPECT_EQ(session.m_serverNotAnswering, "127.0.0.1:" + std::to_string(server.port()));

    EXPECT_EQ(readFile("Sonstiges/Internetdateien/liste.csv"), "alt");
    EXPECT_EQ(ui().messages.size(), 1u);
    for (const auto& m : ui().messages)
        EXPECT_FALSE(m.text.empty());
    EXPECT_EQ(dlg->m_list.GetItemCount(), 0);
    // Nothing is left beside the file.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(plat::fsPath(path("Sonstiges/Internetdateien"))))
        ++files;
    EXPECT_EQ(files, 1u);
}

// Drives one window through a download, a failed redirect and several local imports. The parts
// build on each other: the local import reads the file that the first download saved.
TEST_F(Download, TheDialogShowsTheResultAndWhetherTheListChanged)
{
    CHttpRequestDlg window(*dlg);
    window.OnInitDialog();
    EXPECT_EQ(window.m_address->text(), plat::toQString(text("SERVER_DATEN", "Name")));
    window.m_address->setText(QStringLiteral("127.0.0.1"));
    // The port is a number: letters typed into it are refused.
    EXPECT_EQ(testsupport::typeOver(window.m_port, QStringLiteral("8a0")), "80");
    window.m_port->setText(QString::number(server.port()));
    window.m_directory->setText(QStringLiteral("/verband/"));
    window.m_fileName->setText(QStringLiteral("liste.csv"));

    server.answer({ok(kList + "Stand: 1.3.2024\r\n")});
    window.OnDownload();
    EXPECT_TRUE(window.m_bImported);
    EXPECT_EQ(window.m_status->text(), plat::toQString(text("HTTP_MELDUNGEN", "Status_OK") + " " +
                                                       text("HTTP_MELDUNGEN", "Vereine_gelesen") + " 1."));
    // The line that holds no club is named in a box.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_NE(ui().messages[0].text.find(text("HTTP_MELDUNGEN", "Zeile") + " 4: Stand: 1.3.2024"), std::string::npos)
        << ui().messages[0].text;
    // The bar is back at its start once the download is over, not left standing at the end.
    EXPECT_EQ(window.m_progress->value(), 0);
    EXPECT_EQ(server.requests().at(0).rfind("GET /verband/liste.csv ", 0), 0u);

    // A redirect without a location gives the result 0, and the window shows that number between
    // the two halves of its status text.
    server.answer({ScriptedHttpServer::response("302 Found", "", "")});
    window.OnDownload();
    EXPECT_EQ(window.m_status->text(), plat::toQString(text("HTTP_MELDUNGEN", "Status_Code") + " 0 " +
                                                       text("HTTP_MELDUNGEN", "Status_Code_1")));

    // The local copy: only the last part of the typed name, from the download folder.
    window.m_fileName->setText(QStringLiteral("woanders/liste.csv"));
    window.OnLocalImport();
    // This import reads the same club again and changes nothing, yet m_bImported stays true from
    // the download before it.
    EXPECT_TRUE(window.m_bImported);
    EXPECT_EQ(window.m_status->text(), plat::toQString(text("HTTP_MELDUNGEN", "Erfolg_Datei") + " " +
                                                       text("HTTP_MELDUNGEN", "Vereine_gelesen") + " 1."));
    // Two refusals with different texts: a usable name without ".csv" in it, and a name that is no
    // file name at all.
    window.m_fileName->setText(QStringLiteral("liste.txt"));
    window.OnLocalImport();
    EXPECT_EQ(window.m_status->text(), plat::toQString(text("HTTP_MELDUNGEN", "Status_Dateiformat")));
    window.m_fileName->setText(QStringLiteral(".."));
    window.OnLocalImport();
    EXPECT_EQ(window.m_status->text(), plat::toQString(text("HTTP_MELDUNGEN", "Status_ungueltiges_Dateiformat")));
}

// During a search the list holds just the hits. An import into it would lose the other clubs at
// the next save, so the whole list has to be back before the dialog runs.
TEST_F(AddressList, ADownloadDuringASearchMergesIntoTheWholeClubListAndMarksIt)
{
    writeRecords("RURuvovUzudava_Vereine.xml", {{{"Vereinsname", "EC Sued"}, {"Nachname", "Huber"}, {"Ort", "Au"}},
                                                {{"Vereinsname", "EC West"}, {"Nachname", "Maier"}, {"Ort", "Feld"}}});
    // The manager from SetUp opened its list before the two records were written, so a new one is
    // needed to see them.
    dlg = open();
    showClubs(*dlg);
    dlg->SearchClubs(CDatenManagerLogic::ClubSearchField::Nachname, "Huber");
    ASSERT_EQ(dlg->m_list.GetItemCount(), 1);
    // With one hit shown, the manager no longer counts its list as the complete club list.
    ASSERT_FALSE(dlg->m_clubListLoaded);
    ui().reset();

    writeFile("Sonstiges/Internetdateien/liste.csv", kList);
    // Stands in for the modal window: it imports into the list as the window would and returns
    // whether the list changed, which is what the manager goes by when it marks its title.
    dlg->m_hooks.runDownloadDialog = [&] {
        session.ImportAddressListCsv(local("liste.csv"), dlg->m_list, nullptr, "");
        return session.m_bListChanged;
    };
    dlg->OnDownload();
    EXPECT_TRUE(dlg->m_clubListLoaded);
    EXPECT_FALSE(dlg->m_searchNachname);
    // "EC West" was hidden by the search and is there again, and the imported club follows the two
    // old ones.
    EXPECT_EQ(column(*dlg, 0), (std::vector<std::string>{"EC Sued", "EC West", "Eisstock Club Nord"}));
    EXPECT_TRUE(dlg->IsTitleMarked());
    EXPECT_TRUE(dlg->IsButtonEnabled(CDatenManagerLogic::idPrint));

    // The whole list can be saved with the new club.
    dlg->OnSaveList();
    // Two old clubs and the new one: nothing hidden by the search is missing from the saved file.
    EXPECT_EQ(readRecords("RURuvovUzudava_Vereine.xml").size(), 3u);
}

namespace {

// The download dialog over the manager's list, its fields set for the test server.
class DownloadWindow : public Download {
protected:
    static std::string status(const CHttpRequestDlg& window) { return plat::fromQString(window.m_status->text()); }
    // OnInitDialog has to come first, as it puts its own default into the address field and would
    // overwrite what is set here.
    void fill(CHttpRequestDlg& window)
    {
        window.OnInitDialog();
        window.m_address->setText(QStringLiteral("127.0.0.1"));
        window.m_port->setText(QString::number(server.port()));
        window.m_directory->setText(QStringLiteral("/verband/"));
        window.m_fileName->setText(QStringLiteral("liste.csv"));
    }
};

} // namespace

// The window's m_bImported must outlast later actions that change nothing or fail, although the
// session's own flag is set anew by each of them. If the window passed on the last result, the
// manager would not mark the list and the new club could be lost on closing.
TEST_F(DownloadWindow, TheListStaysChangedFromTheFirstImportUntilItIsSaved)
{
    const struct {
        const char* what;
        std::function<void(CHttpRequestDlg&)> then;
    } cases[] = {
        {"the same file again", [](CHttpRequestDlg& w) { w.OnLocalImport(); }},
        {"the same file downloaded",
         [&](CHttpRequestDlg& w) {
             server.answer({ok(kList)});
             w.OnDownload();
         }},
        {"a download that fails",
         [&](CHttpRequestDlg& w) {
             // Without the folder the download cannot create its file and clears the session's
             // flag, the hardest case for a result that has to stay true.
             std::filesystem::remove_all(plat::fsPath(path("Sonstiges/Internetdateien")));
             server.answer({ok(kList)});
             w.OnDownload();
         }},
    };
    for (const auto& c : cases) {
        plat::createFolders(path("Sonstiges/Internetdateien"));
        writeFile("Sonstiges/Internetdateien/liste.csv", kList);
        // The round before saved the club here. If the file stayed, the new manager would load it,
        // the first import would change nothing and the title would rightly stay unmarked.
        std::filesystem::remove(plat::fsPath(sonstiges("RURuvovUzudava_Vereine.xml")));
        dlg = open();
        showClubs(*dlg);
        dlg->m_hooks.runDownloadDialog = [&] {
            CHttpRequestDlg window(*dlg);
            fill(window);
            // This first import adds the club; what follows in the same window adds nothing more.
            window.OnLocalImport();
            c.then(window);
            return window.m_bImported;
        };
        dlg->OnDownload();
        EXPECT_EQ(dlg->m_list.GetItemCount(), 1) << c.what;
        EXPECT_TRUE(dlg->IsTitleMarked()) << c.what;

        // Closing asks, and Yes writes the imported club.
        ui().reset();
        // The answer has to be in place before the call, since the question is asked and answered
        // inside OnButtonCancel().
        ui().answers = {plat::IDYES};
        dlg->OnButtonCancel();
        ASSERT_FALSE(ui().messages.empty()) << c.what;
        EXPECT_EQ(ui().messages[0].text, msg(77)) << c.what;
        EXPECT_EQ(readRecords("RURuvovUzudava_Vereine.xml").size(), 1u) << c.what;
    }
}

TEST_F(DownloadWindow, AServerThatTakesTheRequestAndSaysNothingIsNamedWhenItsTimeIsUp)
{
    writeFile("Sonstiges/Internetdateien/liste.csv", kList);
    CHttpRequestDlg window(*dlg);
    fill(window);
    // The window downloads with a session of its own, so the fixture's session would be the wrong
    // one to set.
    window.m_session.m_idleTimeoutMs = 300;
    server.answer({"", true});
    // What the window shows while it waits.
    std::string waiting;
    int barMaximum = -1;
    // OnDownload() returns only at the end, but events are handled while it waits. The timer fires
    // after 100 ms, inside the 300 ms of idle time, and so sees the window in the middle of
    // waiting.
    QTimer::singleShot(100, &window, [&] {
        waiting = plat::fromQString(window.m_waitLine->text());
        barMaximum = window.m_progress->maximum();
    });
    window.OnDownload();

    const std::string named = "127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(waiting, text("HTTP", "Warten_auf_Server") + " " + named + " ...");
    // A QProgressBar with minimum and maximum both 0 shows a busy animation instead of a
    // percentage, which fits a wait of unknown length.
    EXPECT_EQ(barMaximum, 0) << "a bar that shows it waits";
    const std::string said = text("HTTP_MELDUNGEN", "Status_keine_Antwort") + " " + named + " " +
                             text("HTTP_MELDUNGEN", "Status_keine_Antwort_1");
    EXPECT_EQ(status(window), said);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, said);
    EXPECT_EQ(server.requests().size(), 1u);
    // Over: the buttons work again, and nothing was taken.
    EXPECT_TRUE(window.m_downloadButton->isEnabled());
    EXPECT_TRUE(window.m_waitLine->text().isEmpty());
    // The busy range must be undone, otherwise the bar would go on moving after the end.
    EXPECT_EQ(window.m_progress->maximum(), 100);
    EXPECT_EQ(dlg->m_list.GetItemCount(), 0);
    EXPECT_EQ(readFile("Sonstiges/Internetdateien/liste.csv"), kList);
    // text() gives an empty string for a missing key, and the comparisons above would hold even
    // then. This makes sure that the message exists.
    EXPECT_FALSE(text("HTTP_MELDUNGEN", "Status_keine_Antwort").empty());
}

// Return pressed in any of the four fields must start exactly one download. A field and a default
// button that both react to the key would give two requests or close the window.
TEST_F(DownloadWindow, OneEnterInAFieldIsOneDownload)
{
    CHttpRequestDlg window(*dlg);
    fill(window);
    window.show();
    // The key press needs a visible window, as the fields take the focus only there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QLineEdit* field : {window.m_address, window.m_port, window.m_directory, window.m_fileName}) {
        const std::size_t before = server.requests().size();
        server.answer({ok(kList)});
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(server.requests().size() - before, 1u) << field->objectName().toStdString();
        EXPECT_EQ(status(window),
                  text("HTTP_MELDUNGEN", "Status_OK") + " " + text("HTTP_MELDUNGEN", "Vereine_gelesen") + " 1.");
    }
    EXPECT_TRUE(window.isVisible());
}

// A server may answer 200 with a login or error page. The content has to be judged before the old
// file is replaced, so that both the saved list and the club list survive.
TEST_F(DownloadWindow, AnAnswerThatIsNoAddressListChangesNothing)
{
    writeFile("Sonstiges/Internetdateien/liste.csv", kList);
    CHttpRequestDlg window(*dlg);
    fill(window);
    // The second page has a script line with semicolons, which alone would look like a record with
    // several fields. The last one is an empty body.
    const std::string pages[] = {
        "<html>\r\n<body>\r\nBitte melden Sie sich an.\r\n</body>\r\n</html>\r\n",
        "<!DOCTYPE html>\n<html><head><script>\nvar a = 1; var b = 2;\n</script></head>\n<body>Fehler</body>\n</html>\n",
        "Service unavailable\r\n",
        "",
    };
    for (const std::string& page : pages) {
        server.answer({ScriptedHttpServer::response("200 OK", "Content-Type: text/html\r\n", page)});
        window.OnDownload();
        EXPECT_EQ(status(window), text("HTTP_MELDUNGEN", "Status_keine_Adressliste")) << page;
        EXPECT_FALSE(window.m_bImported) << page;
        EXPECT_EQ(dlg->m_list.GetItemCount(), 0) << page;
        EXPECT_EQ(readFile("Sonstiges/Internetdateien/liste.csv"), kList) << page;
    }
    EXPECT_FALSE(text("HTTP_MELDUNGEN", "Status_keine_Adressliste").empty());

    // Such a page lying there already is not read as clubs either.
    writeFile("Sonstiges/Internetdateien/seite.csv", pages[0]);
    EXPECT_FALSE(session.ImportAddressListCsv(local("seite.csv"), dlg->m_list, nullptr, ""));
    EXPECT_EQ(dlg->m_list.GetItemCount(), 0);

    // The list itself still comes in.
    server.answer({ok(kList)});
    window.OnDownload();
    EXPECT_TRUE(window.m_bImported);
    EXPECT_EQ(dlg->m_list.GetItemCount(), 1);
}

// With no ".csv" in the name the file is saved as it came and not imported, even if it holds a
// proper list. The status then has to name the folder instead of reporting a success.
TEST_F(DownloadWindow, ADownloadThatReadsNothingNeverSaysItWasRead)
{
    const std::string page = "<html><body>Anmeldung erforderlich</body></html>\r\n";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"mitglieder.html", page},     // a page asked for by a name that is no list's
        {"ADRESSLISTE.CSV", kList},    // a list whose name is not read in
        {"adressen.txt", kList},
    };
    CHttpRequestDlg window(*dlg);
    fill(window);
    for (const auto& c : cases) {
        window.m_fileName->setText(QString::fromLatin1(c.name));
        server.answer({ok(c.body)});
        window.OnDownload();
        EXPECT_EQ(status(window), text("HTTP_MELDUNGEN", "Status_nicht_eingelesen") + " "
                                      + path("Sonstiges/Internetdateien")) << c.name;
        EXPECT_FALSE(window.m_bImported) << c.name;
        EXPECT_EQ(dlg->m_list.GetItemCount(), 0) << c.name;
        EXPECT_EQ(readFile(std::string("Sonstiges/Internetdateien/") + c.name), c.body) << c.name;
    }
    EXPECT_FALSE(text("HTTP_MELDUNGEN", "Status_nicht_eingelesen").empty());
}

// The manager was opened while the file was still there, so the message comes from the window,
// which looks for its texts in OnInitDialog().
TEST_F(AddressList, WithoutItsLanguageFileTheDownloadWindowSaysSo)
{
    std::filesystem::remove(plat::fsPath(path("Sprachen/deutsch.dll")));
    CHttpRequestDlg window(*dlg);
    window.OnInitDialog();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, lang::missingLanguageFileText(lang::languageFilePath("deutsch")));
    // The captions are kept in the language file too, so a fixed English one has to do here.
    EXPECT_EQ(ui().messages[0].caption, "Error");
    // The default address comes from the language file as well, hence the empty field.
    EXPECT_TRUE(window.m_address->text().isEmpty());
}
