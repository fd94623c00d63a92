// fuzz_seeds FOLDER: writes the seed corpora of the fuzz targets into
// FOLDER/<target>/, each seed a file the program itself writes (or its plain
// form, for the targets that encipher their input), kept small.
//   build-fuzz/fuzz/bin/fuzz_seeds tests/fuzz/corpus
#include "app/recentfilelist.h"
#include "core/base64coder.h"
#include "core/inifile.h"
#include "core/language.h"
#include "core/regvaluestring.h"
#include "core/xmlfile.h"
#include "entry/teamentrylogic.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/teamplayerfile.h"
#include "fuzz_support.h"
#include "event/viewdata.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/plugin.h"
#include "platform/settingsstore.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "settings/associationfile.h"
#include "settings/picturesettings.h"
#include "settings/settingsfile.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds starting inputs by running the program's own writers in the temporary program folder,
// reading back the files they leave and storing them under g_out. Where a target expects them,
// selector bytes go in front of the content; plain-text variants are put together by hand or from
// the same sections. The groups share that temporary folder, so a file has to be read back before
// its folder is removed or its name is used again. main calls init first, because paths and
// settings depend on it, and sets g_out before the first group runs.
std::string g_out;

// The path is g_out/target/name, so a name must be unique within its target. A failed write ends
// the run through std::exit, which still runs the handler that init registered to remove the
// temporary folder.
void seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const std::string p = plat::joinPath(g_out, target + "/" + name);
    plat::createFolders(plat::folderOf(p));
    if (!plat::writeFileAtomic(p, bytes).ok) {
        std::fprintf(stderr, "cannot write %s\n", p.c_str());
        std::exit(1);
    }
}

// A file that cannot be read gives an empty string and no error; the seed is then written with
// just its selector bytes.
std::string readBack(const std::string& rel)
{
    return plat::readFile(fuzzsupport::path(rel)).value_or(std::string());
}

// The plain key-file text of sections, as encipherKeyFile takes it.
std::string plainText(const std::vector<eventfile::Section>& sections)
{
    // A section "A" with the entry k=v becomes "[A]", "k=v", both closed by CR LF. An empty value
    // leaves "k=" and the line stays.
    std::string text;
    for (const auto& section : sections) {
        text += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.entries)
            text += key + "=" + value + "\r\n";
    }
    return text;
}

// Column 0 holds the row number from 1, column 2 a club name and the others r + c: the second row
// of four columns reads "2", "2", "Verein ä", "4". The bytes \x80 and \xE4 are the euro sign and ä
// in Windows-1252, so text beyond ASCII reaches the writers too.
void fillView(CGleitorViewData& view, int columns, int rows)
{
    view.m_Veranstaltungsart = "Liga";
    view.m_Datum = "1.1.2024";
    view.m_Veranstaltungsort = "Au";
    view.m_Startgeld = "10,00 \x80";
    view.m_Aufsteiger_Platz = "1";
    for (int c = 0; c < columns; ++c)
        view.m_list.InsertColumn(c, "c" + std::to_string(c));
    for (int r = 0; r < rows; ++r) {
        view.m_list.InsertItem(r, std::to_string(r + 1));
        for (int c = 1; c < columns; ++c)
            view.m_list.SetItemText(r, c, c == 2 ? "Verein \xE4" : std::to_string(r + c));
    }
    // The row count is kept apart from the list and must match the rows inserted above.
    view.m_rowCount = rows;
}

// Stores the same sections twice for each kind: as the enciphered file behind a 0 byte and as
// plain text behind a 1 byte.
void eventSeeds()
{
    using eventfile::EventKind;
    struct Kind {
        const char* name;
        EventKind kind;
        int columns;
    };
    const Kind kinds[] = {
        {"team", EventKind::Team, 11},          {"target1", EventKind::Target1, 10},
        {"target2", EventKind::Target2, 17},    {"pairs", EventKind::FinalsPairs, 11},
        {"groups3", EventKind::FinalsGroups3, 11}, {"groups4", EventKind::FinalsGroups4, 11},
        {"special", EventKind::SpecialSchedule, 11},
    };
    const CStringCipher cipher;
    for (const Kind& k : kinds) {
        CGleitorViewData view;
        view.m_specialScheduleMode = "besondererSpielplan_8-7-4-0";
        fillView(view, k.columns, 2);
        eventfile::WriteOptions options;
        options.kind = k.kind;
        options.rowCount = 2;
        // Takes the same column count that fillView has just inserted, so the options and the list
        // agree.
        options.pairsColumnCount = k.columns;
        const auto sections = eventfile::buildEventSections(view, options);
        // The kinds share the one name x.dat, so the seed below must be read back before the next
        // turn of the loop.
        eventfile::writeEventFile(fuzzsupport::path("x.dat"), cipher, sections, false);
        // The count constructor is needed for the zero byte: "\0" as a plain literal would convert
        // to an empty string and the selector would be lost.
        seed("eventfile", std::string("open-") + k.name, std::string(1, '\0') + readBack("x.dat"));
        seed("eventfile", std::string("plain-") + k.name, std::string(1, '\1') + plainText(sections));
        if (k.kind != EventKind::Team)
            continue;
        // The same file as an editor may leave it: a comment line first, a
        // blank and a comment after every value, a blank line after every
        // section, hex digits in small letters.
        std::string edited = "; Sicherung\r\n";
        const std::string written = readBack("x.dat");
        // Without a closing CR LF, find gives npos and min cuts it to the size, which ends the
        // loop after that line. For "[A]\r\nB=C\r\n" the lines start at 0 and 5, and at becomes
        // 10, the size.
        for (size_t at = 0; at < written.size();) {
            const size_t end = std::min(written.find("\r\n", at), written.size());
            std::string line = written.substr(at, end - at);
            // The blank line goes in front of a section header rather than behind the section. The
            // at > 0 test leaves it out before the first header, and the last section gets none.
            if (!line.empty() && line.front() == '[' && at > 0)
                edited += "\r\n";
            else if (!line.empty() && line.front() != '[')
                line += " ; alt";
            // Lowers whole lines, headers included. The cast to unsigned char matters because
            // tolower is undefined for negative char values.
            for (char& c : line)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            edited += line + "\r\n";
            at = end + 2;
        }
        seed("eventfile", "open-team-edited", std::string(1, '\0') + edited);
    }
    // The Data menu's loads of the three kinds, in plain form.
    CGleitorViewData view;
    // One view serves the three kinds below, so it gets 17 columns, the largest count in the table
    // above.
    fillView(view, 17, 1);
    eventfile::WriteOptions options;
    options.rowCount = 1;
    options.kind = EventKind::Team;
    // The selectors 3, 7 and 11 have their two lowest bits set and count 0, 1, 2 in the bits
    // above, for team, target1 and target2.
    seed("eventfile", "data-team", std::string(1, '\3') + plainText(eventfile::buildEventSections(view, options)));
    options.kind = EventKind::Target1;
    // Stays false for Target2 as well, because the options object is carried on and not reset.
    options.promotionKeys = false;
    seed("eventfile", "data-target1", std::string(1, '\7') + plainText(eventfile::buildEventSections(view, options)));
    options.kind = EventKind::Target2;
    seed("eventfile", "data-target2", std::string(1, '\x0B') + plainText(eventfile::buildEventSections(view, options)));
}

// Lane cards stored as the lane-card dialog stores them.
void heatSeeds()
{
    CGleitorViewData view;
    view.m_languageName = "deutsch";
    fillView(view, 11, 4);
    view.m_modeTeam = true;
    // No event file is written here; the path places the heat files, which are read back from a
    // folder beside it.
    view.m_eventFilePath = fuzzsupport::path("ev/x.dat");
    view.m_currentRound = 1;
    // The event name and date must equal those fillView sets, or the folder made here is not the
    // one the cards are stored in.
    const std::string folder = *heatfile::HeatFolderName("Liga", "1.1.2024", false);
    plat::createFolders(fuzzsupport::path("ev/" + folder));
    {
        // The cards work on this iniFile: sections appended through them reach the disk with
        // iniFile.Save, so that call has to follow the loop.
        CIniTextFile iniFile(4);
        CLaneCardResults cards(view, iniFile);
        cards.m_nDurchgang = 1;
        for (int lane = 1; lane <= 1; ++lane) {
            cards.m_nBahn = lane;
            // Lane n takes start numbers 2n - 1 and 2n: lane 1 gets 1 and 2, and a second lane
            // would get 3 and 4, which the view's four rows still cover.
            cards.m_nStartnummerAnspieler = 2 * lane - 1;
            cards.m_nStartnummerGegner = 2 * lane;
            // Fields 1 to 5 become 1, 2, 3, 0, 1, so a zero is among the results.
            for (int i = 1; i < 6; ++i)
                cards.m_card[static_cast<size_t>(i)] = std::to_string(i % 4);
            cards.m_card[heatfile::kStarterNet] = std::to_string(10 + lane);
            cards.m_card[heatfile::kOpponentNet] = "9";
            cards.OpenHeatFile(false);
            cards.AppendCardSection();
        }
        iniFile.Save(false);
        cards.WriteRoundPosition("1", "1");
    }
    const std::string heat = readBack("ev/" + folder + "/Durchgang_Liga_1_1.dat");
    // Byte 0: the operation in bits 2 and 3, finals in pairs in bit 1.
    for (int operation = 0; operation < 4; ++operation) {
        // Operations 0 to 3 give 0, 4, 8 and 12; the pairs seeds add 2, giving 2, 6, 10 and 14.
        const char op = static_cast<char>(operation << 2);
        // Three more header bytes follow the selector. The explicit length 3 keeps the last one, a
        // zero, at which the literal would otherwise end.
        seed("heatfile", "cards-" + std::to_string(operation), std::string(1, op) + std::string("\x02\x01\x00", 3) + heat);
        seed("heatfile", "cards-pairs-" + std::to_string(operation),
             std::string(1, static_cast<char>(op | 2)) + std::string("\x02\x01\x01", 3) + heat);
    }
    // Bit 4 marks the dialog seeds; 0x12 adds the pairs bit to it.
    seed("heatfile", "dialog", std::string("\x10\x02\x02\x00", 4) + heat);
    seed("heatfile", "dialog-pairs", std::string("\x12\x02\x02\x00", 4) + heat);

    // The plain form of one card.
    std::string plain = "[Bahn_1]\r\n";
    // Writes a line for each record key, with an empty value where none is chosen. The later tests
    // override the earlier ones.
    for (int i = 0; i < heatfile::kRecordSize; ++i) {
        std::string value = i == heatfile::kStarterNumber ? "1" : i == heatfile::kOpponentNumber ? "2" : "";
        if (i == heatfile::kStarterNet)
            value = "12";
        if (i == heatfile::kOpponentNet)
            value = "8";
        if (i == 1 || i == 25)
            value = "3";
        plain += std::string(heatfile::kRecordKeys[static_cast<size_t>(i)]) + "=" + value + "\r\n";
    }
    for (int operation = 0; operation < 4; ++operation) {
        // The shift binds tighter than the or, so this gives 1, 5, 9 and 13: the operation in bits
        // 2 and 3, and bit 0 for plain text.
        const char op = static_cast<char>(operation << 2 | 1);
        seed("heatfile", "plain-" + std::to_string(operation), std::string(1, op) + std::string("\x04\x02\x00", 3) + plain);
        seed("heatfile", "plain-pairs-" + std::to_string(operation),
             std::string(1, static_cast<char>(op | 2)) + std::string("\x04\x02\x01", 3) + plain);
    }

    // This file comes from WriteRoundPosition above and has to be read before "ev" is removed
    // below.
    const std::string position = readBack("ev/" + folder + "/Durchgang_Runde.dat");
    seed("roundposition", "position", std::string(1, '\0') + position);
    seed("roundposition", "position-finals", std::string(1, '\2') + position);
    seed("roundposition", "plain", "\x01[Durchgang_Runde]\r\nDurchgang=3\r\nRunde=1\r\n");
    seed("keyfile", "heat", heat);
    fuzzsupport::removeAll("ev");
}

void keyFileSeeds()
{
    // init has already put a hand-written languageSys.dat in place; the seed is read after the
    // program's own writer has run.
    CIniTextFile file(4);
    lang::writeLanguageName(file, "deutsch");
    seed("keyfile", "languageSys", readBack("languageSys.dat"));
    // Gathers the odd cases of the format: a comment line, a semicolon inside a value, an empty
    // value, an empty key, a section name used twice, a blank after a header and a line without an
    // equals sign.
    seed("keyfile", "settings",
         "; Einstellungen\r\n[Abschnitt]\r\nName=Wert;Notiz\r\nLeer=\r\n=ohne\r\n[Abschnitt]\r\nName=zwei\r\n"
         "[Zweiter] \r\nOhne Gleich\r\n");
}

// A small schedule as the schedule generator writes it.
std::string schedule(bool finals)
{
    // The tree belongs to file. AddItem hands back the new item, and nesting comes from calling
    // AddItem on that pointer. Finals differ by six teams instead of four and a pause inside each
    // lane.
    CXmlFile file("SPIELPLAN");
    XmlItem* art = file.AddItem("ART");
    art->AddItem("MANNSCHAFTEN", finals ? 6 : 4);
    art->AddItem("DURCHGAENGE", 2);
    art->AddItem("BAHNEN", 2);
    art->AddItem("PAUSE", 0);
    for (int heat = 1; heat <= 2; ++heat) {
        XmlItem* round = art->AddItem("DURCHGANG");
        round->AddItem("DURCHGANG", heat);
        for (int lane = 1; lane <= 1; ++lane) {
            XmlItem* game = round->AddItem("BAHN");
            game->AddItem("BAHN", lane);
            game->AddItem("ANSPIELER", lane);
            // Lane 1 pairs 1 with 4, so both numbers stay within the teams declared above.
            game->AddItem("GEGNER", 5 - lane);
            if (finals)
                game->AddItem("PAUSE_1", 5);
        }
        round->AddItem("PAUSE")->AddItem("PAUSE_1", 6);
    }
    file.Save(fuzzsupport::path("s.xml"), CXmlFile::kAttributeLimit);
    // Returns the content and not the path, since the next call saves to the same s.xml.
    return readBack("s.xml");
}

void xmlSeeds()
{
    const std::string special = schedule(false);
    // The explicit length is needed here because the first of the three bytes is zero and would
    // end the literal at once.
    seed("schedule", "special", std::string("\0\x04\x01", 3) + special);
    seed("schedule", "finals3", std::string("\x01\x06\x02", 3) + schedule(true));
    seed("schedule", "finals4", std::string("\x02\x04\x01", 3) + schedule(true));
    // No selector byte here: fuzz_xml.cpp picks the root name by the parity of the input's length,
    // so one byte more or less makes it load the seed under the other root.
    seed("xml", "schedule", special);

    // Club data as its writers save it: one TASK per record.
    CXmlFile club("RURUVOVUZUDAVA");
    club.SetDeclaration("?xml version='1.0' encoding='windows-1252' ?");
    // The names hold an umlaut, an ampersand, Windows-1252 quotation marks and angle brackets, so
    // the writer has to escape some and pass others. A hex escape takes in any hex digit after it,
    // so a letter from a to f must not follow one directly.
    for (const char* name : {"M\xFCller", "Berger & S\xF6hne", "\x93Zitat\x94 <x>"}) {
        XmlItem* task = club.AddItem("TASK");
        task->AddItem("Nachname", name);
        task->AddItem("Mitgliedsnummer", 7);
        task->AddItem("Notiz", std::string(40, 'n'));
    }
    // Item names that open with "!" stand for markup, here a CDATA block and a comment. The "]]"
    // in the text does not end the block, as no ">" follows it.
    club.AddItem("![CDATA[", "roh ]] text");
    club.AddItem("!--", " Kommentar ");
    club.Save(fuzzsupport::path("c.xml"), CXmlFile::kAttributeLimit);
    seed("xml", "club", readBack("c.xml"));

    // The encrypted form of the schedule, and its clear text.
    std::error_code ec;
    // The plug-in has to lie in the program folder before it is loaded. It is copied after the
    // schedules and the club data have been saved.
    std::filesystem::copy_file(VELMORA_TEST_ENCRYPTION_PLUGIN,
                               plat::fsPath(fuzzsupport::path(plat::kEncryptionPluginFile)),
                               std::filesystem::copy_options::overwrite_existing, ec);
    const VelmoraEncryptionInterface* plugin = plat::loadEncryptionInterface();
    const std::string clear = "<ART MANNSCHAFTEN=\"4\">\n  <DURCHGANG DURCHGANG=\"1\">\n"
                              "    <BAHN BAHN=\"1\" ANSPIELER=\"1\" GEGNER=\"4\"/>\n  </DURCHGANG>\n</ART>\n";
    std::string text = clear;
    // The closing zero byte is encrypted as part of the text, as encryptedFile in
    // fuzz_xml_encrypted.cpp does.
    text.push_back('\0');
    unsigned char* out = nullptr;
    std::size_t length = 0;
    if (!plugin || !plugin->Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size(), "", &out, &length)) {
        std::fprintf(stderr, "the plug-in does not encrypt\n");
        std::exit(1);
    }
    CBase64Coder coder;
    coder.Encode(out, length);
    // The plug-in allocated the buffer and must free it, but not before Encode has read it.
    // DATALEN below takes length, the size before Base64.
    plugin->FreeBuffer(&out);
    seed("xml_encrypted", "file",
         std::string(1, '\0') + "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SPIELPLAN DATALEN=\"" +
             std::to_string(length) + "\">\r\n  <![CDATA[" + coder.GetEncoded() + "]]>\r\n</SPIELPLAN>\r\n");
    // Bit 0 makes the target encrypt the text itself, so the clear text goes in without the
    // closing zero or the root element. In the next seed bit 1 is set as well, which answers the
    // password question with Yes.
    seed("xml_encrypted", "clear", std::string(1, '\1') + clear);
    seed("xml_encrypted", "clear-retry", std::string(1, '\3') + clear);
}

// The settings file of the settings sheet (four font sections, the points,
// the list font), the completion lists, a player file and the printout
// settings, written by the team entry.
void settingsSeeds()
{
    std::string plain;
    for (int font = 0; font < 4; ++font) {
        plain += "[Schrift_" + std::to_string(font) + "]\r\n";
        // Only "Facename" begins with F, so it gets "Arial" and the other keys "1".
        for (const char* key : {"Facename", "Size", "Bold", "Italic", "Strikeout", "Underline", "Platz"})
            plain += std::string(key) + "=" + (key[0] == 'F' ? "Arial" : "1") + "\r\n";
    }
    plain += "[Punkte]\r\nPunkte_Sieg=2\r\nPunkte_Unentschieden=1\r\nPunkte_Niederlage=0\r\n";
    plain += "[ListView]\r\nFacename=Courier\r\nSize=95\r\nBold=1\r\nItalic=0\r\nStrikeout=0\r\nUnderline=1\r\n"
             "ColorRot=200\r\nColorGruen=10\r\nColorBlau=10\r\nAnzeige_in_ListView=1\r\nStandardeinstellungen=0\r\n";
    seed("settings", "properties-plain", std::string(1, '\1') + plain);
    // Bit 0 of the selector marks plain text and the bits above it number the kind of file: 0 for
    // these properties, then 2, 4, 6 and so on up to 0x0E for the association file.
    seed("settings", "properties", std::string(1, '\0') + fuzzsupport::encipherKeyFile(plain));

    CGleitorViewData view;
    view.m_languageName = "deutsch";
    view.m_Veranstaltungsart = "Liga";
    view.m_Datum = "1.1.2024";
    view.m_eventFilePath = fuzzsupport::path("ev/x.dat");
    fillView(view, 11, 1);
    // Must be given the view's event name and date, so that the player file lands in the folder
    // created here.
    const std::string players = *TeamPlayerFile::FolderName("Liga", "1.1.2024");
    plat::createFolders(fuzzsupport::path("ev/" + players));
    {
        CTeamEntryLogic entry(view);
        entry.m_strVereinsname = "Verein";
        entry.m_strStartnummer = "1";
        entry.m_strLand = "D";
        // Five places, two of them empty; the third player has a name but no pass number.
        entry.m_strSpieler = {"Huber", "Maier", "M\xFCller", "", ""};
        entry.m_strPassNr = {"11", "12", "", "", ""};
        entry.AddClubAndCountryToLists();
        entry.AddPlayersToLists();
        entry.WritePlayerFile();
        // Loaded before the count is set, so that loading cannot replace the 3 that is to be
        // saved.
        entry.LoadPrintSettings();
        entry.m_strAnzahl = "3";
        entry.SavePrintSettings();
    }
    seed("settings", "teams", std::string(1, '\2') + readBack("Sonstiges/Mannschaften.ini"));
    seed("settings", "players", std::string(1, '\4') + readBack("Sonstiges/Spieler.ini"));
    // The file name is made of the club name and start number set above and has to change with
    // them.
    seed("settings", "player-file", std::string(1, '\6') + readBack("ev/" + players + "/Verein_1.dat"));
    seed("settings", "print-settings", std::string(1, '\x08') + readBack("ev/" + players + "/Einstellungen_Ausdruck.ini"));
    seed("settings", "print-settings-plain", "\x09[Einstellungen]\r\nAnzahl=2\r\nUntereinander=1\r\nNebeneinander=0\r\n");
    fuzzsupport::removeAll("ev");

    // The settings sheet's file as its writer leaves it, the pictures and
    // the association file as their dialogs write them.
    plat::createFolders(fuzzsupport::path("Sonstiges"));
    // The values go by position. The eleven list values match the [ListView] lines of the plain
    // text above, in the same order.
    settingsfile::Write({{settingsfile::kPoints, {"3", "1", "0"}},
                         {settingsfile::kListView,
                          {"Courier", "95", "1", "0", "0", "1", "200", "10", "10", "1", "0"}}});
    seed("settings", "sheet", std::string(1, '\x0A') + readBack("Sonstiges/Eigenschafts_Werte.ini"));
    picturesettings::Values pictures;
    pictures.paths = {"C:\\Bilder\\lev.bmp", "", "/bilder/verein.bmp", "", ""};
    pictures.flags = {"1", "0", "0", "0", "1"};
    pictures.topMargin = "0.5";
    picturesettings::Write(pictures);
    seed("settings", "pictures", std::string(1, '\x0C') + readBack("Sonstiges/Landesverband_Sponsoren_neu.ini"));
    associationfile::Write({"Verband", "1950", "www.example.org", "Nord", "Hauptstr. 1", "links.bmp", "1", ""},
                           {"s1.bmp", "", "", "", "", "1", "0"});
    seed("settings", "association", std::string(1, '\x0E') + readBack("Sonstiges/Landesverband_Sponsoren.ini"));
    fuzzsupport::removeAll("Sonstiges");
}

// Bitmaps as Qt writes them, in the depths the decoder reads.
void bmpSeeds()
{
    // BMP rows are padded to a multiple of four bytes, and a width of 5 makes that padding appear:
    // at 8 bits a row has 5 bytes and takes 8. The largest colour parts, 40 * 4 and 80 * 2, are
    // both 160 and fit a byte.
    QImage colours(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgb(40 * x, 80 * y, 200));
    // The buffer writes into out and must be open before save. toStdString goes by length, so zero
    // bytes in the image are kept.
    auto bytesOf = [](const QImage& image) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return out.toStdString();
    };
    seed("bmp", "rgb", bytesOf(colours));
    seed("bmp", "indexed", bytesOf(colours.convertToFormat(QImage::Format_Indexed8)));
    seed("bmp", "mono", bytesOf(colours.convertToFormat(QImage::Format_Mono)));
    seed("bmp", "alpha", bytesOf(colours.convertToFormat(QImage::Format_ARGB32)));
}

// "languageSys.dat" and a small language file of each of the two.
void languageSeeds()
{
    seed("language", "languagesys", std::string(1, '\0') + "[choosen]\r\nlanguage=englisch\r\n");
    std::string texts;
    // Five sections are taken instead of the whole language file, which keeps the seed small.
    for (const char* section : {"PROGRAM_HEADER", "HeaderText", "MESSAGE_BOX", "ID_VER_MANNSCHAFTEN1",
                                "ID_VER_ZIELSCHIESSEN_1_DURCHGANG"}) {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, "deutsch");
        std::vector<std::string> keys;
        language.GetKeys(section, keys);
        texts += "[" + std::string(section) + "]\r\n";
        for (const std::string& key : keys)
            texts += key + "=" + language.GetValue(section, key, "") + "\r\n";
    }
    // The "/t" is two characters, a slash and a t, and not a tab.
    texts += "[Menue_Leiste]\r\nDatei=&Datei\r\nNeu=&Neu/tStrg+N\r\nSprache=&Sprache\r\n";
    seed("language", "deutsch", "\1" + texts);
    // Carries the same German texts as the seed before; just the selector byte differs.
    seed("language", "englisch", "\6" + texts);
}

// Store files as the program writes them.
void settingsStoreSeeds()
{
    // init has pointed this at a folder beside the temporary program folder, so the entries
    // written below stay out of the user's own settings.
    const std::string folder = plat::settingsFolder();
    CRecentFileList recent("Software\\Velmora\\Velmora\\Recent File List", "File%d", 4, 30);
    recent.Add("/home/verein/Turniere/Meisterschaft 2024/mannschaft-12.10.2024.dat");
    recent.Add("/home/verein/x.dat");
    plat::SettingsStore::writeString(plat::RegRoot::CurrentUser, "Software\\Velmora\\Cipher", "Passphrase", "Eis");
    plat::SettingsStore::writeString(plat::RegRoot::CurrentUser, "Software\\Velmora\\Layout", "StartText", "Kopf");
    CRegValueString user("Software\\Velmora\\RURuvovUzudava\\User");
    user.SetValue("Anna");
    auto store = [&folder](const char* name) {
        // A store file that does not exist gives an empty string, and its seed is then the
        // selector byte alone.
        return plat::readFile(plat::joinPath(folder, name)).value_or(std::string());
    };
    seed("settingsstore", "current-user", std::string(1, '\0') + store("HKEY_CURRENT_USER.ini"));
    seed("settingsstore", "classes-root", "\1" + store("HKEY_CLASSES_ROOT.ini"));
}

} // namespace

// Returns 2 for a wrong argument count, while a seed that cannot be written ends the run with 1.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    fuzzsupport::init();
    // A relative folder is resolved against the current directory here, once for the whole run.
    g_out = plat::fromFsPath(std::filesystem::absolute(argv[1]));
    keyFileSeeds();
    eventSeeds();
    heatSeeds();
    // Leaves the encryption plug-in in the program folder, so the groups after it run with it
    // there.
    xmlSeeds();
    settingsSeeds();
    bmpSeeds();
    languageSeeds();
    settingsStoreSeeds();
    return 0;
}
