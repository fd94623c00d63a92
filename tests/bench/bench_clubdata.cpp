// How long the club-data manager's commands take through its own command
// paths, against the floor: every value of the member and fee files
// deciphered once, on one core. An association of 160 clubs with 300, 1,000
// and 3,000 members, their honours as the manager stores them and fees for
// three years.
//
//   build/bench/bench_clubdata [member count ...]
//   BENCH_ONLY=<part of a row's name> build/bench/bench_clubdata 3000
//   BENCH_KEEP_FILES=<folder> build/bench/bench_clubdata 3000   (writes the files there, measures nothing)
//
// Every command runs three times on the files as they were stored a while
// ago; the table gives the shortest run in seconds and as a ratio to the
// floor (a run longer than two seconds is not repeated). The machine's load
// is printed with it: other work on the machine lengthens every figure.

#include "clubdata/beitraegedlg.h"
#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerdlg.h"
#include "clubdata/newmitgliedlogic.h"
#include "core/dataxmlfile.h"
#include "core/language.h"
#include "core/stringcipher.h"
#include "core/xmlplains.h"
#include "platform/inputguard.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/ui.h"

#include "benchsupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::Clock;
using bench::loadAverage;
using bench::secondsSince;

// Answers every box as the secretary would (OK, Yes) and notes when the
// first one came.
class BenchUi : public bench::AnsweringUi {
public:
    // Only meaningful once boxes is above zero. Restore resets the count but not this time, so it
    // keeps the stamp of the previous run until the next box comes.
    Clock::time_point firstBox{};
    int boxes = 0;

protected:
    void OnBox(const std::string&) override
    {
        // The old count is tested, so only the box that finds zero takes the time. Later boxes of
        // the same command leave it alone.
        if (boxes++ == 0)
            firstBox = Clock::now();
    }
};

// One object for the whole program: main registers its address as the handler, Restore zeroes its
// count and the first-box row reads its time.
BenchUi ui;

// Names as an association's lists hold them (Windows-1252).
const char* const kSurnames[] = {
    "Gruber",  "Huber",     "Bauer",        "Wagner",   "M\xFCller", "Pichler",  "Steiner",  "Moser",
    "Mayer",   "Hofer",     "Leitner",      "Berger",   "Fuchs",     "Eder",     "Fischer",  "Schmid",
    "Winkler", "Weber",     "Schwarz",      "Maier",    "Schneider", "Reiter",   "Mayr",     "Schmidt",
    "Wimmer",  "Egger",     "Brunner",      "Lang",     "Baumgartner", "Auer",   "Binder",   "Lechner",
    "Wolf",    "Wallner",   "Aigner",       "Ebner",    "Koller",    "Lehner",   "Haas",     "Schuster",
    "Holzer",  "Albrecht-Schumacher", "Stra\xDF" "er", "Rainer", "Kaiser", "Sch\xF6n", "Hackl", "Sch\xE4" "fer"};
// The order matters to Build: it takes women's names from positions 6, 8, 16 and 18 (Anna,
// Theresia, Monika, Helga), so names put in before these would shift that choice.
const char* const kFirstNames[] = {
    "Johann",  "Josef",  "Franz",  "Karl",   "Anton",   "Maria",   "Anna",     "Elisabeth", "Theresia", "Margarete",
    "Michael", "Thomas", "Andreas", "Peter", "Markus",  "Christine", "Monika", "Brigitte",  "Helga",    "Gerhard",
    "Herbert", "Walter", "Alois",  "Stefan", "J\xFCrgen", "Martina", "Sabine",  "Renate",    "Ingrid",   "Friedrich"};
// Six of the ten entries are empty, so six of ten consecutive members have no title. Build steps
// through the list by 3, which shares no factor with 10, and so meets each entry once in ten.
const char* const kTitles[] = {"", "", "", "", "", "", "Mag.", "Dr.", "Ing.", "Dipl.-Ing."};
// Sixteen entries, which the club names in Build count on. The literal with \xF6 is split because
// a hex escape takes in every hex digit that follows, and the c after it is one.
const char* const kPlaces[] = {"Oberhollenstein", "Tauernblick", "St. Johann im Pongau", "Bad Hofgastein",
                               "Zell am See",     "Saalfelden",  "Bischofshofen",        "Radstadt",
                               "Schladming",      "Liezen",      "Gmunden",              "V\xF6" "cklabruck",
                               "Wels",            "Steyr",       "Kirchdorf an der Krems", "Braunau am Inn"};
const char* const kClubKinds[] = {"ESV", "EC", "EV", "ESC", "EisstockClub", "SV"};
const char* const kFunctions[] = {"Obmann", "Obmann-Stellvertreter", "Kassier", "Schriftf\xFChrer", "Sportwart",
                                  "Jugendwart"};

// The length is deduced from the array and the index wraps round, so the callers may pass any
// running number and a list may grow. Index 50 in the 48 surnames gives entry 2.
template <typename T, std::size_t N> const char* pick(const T (&names)[N], std::size_t i)
{
    return names[i % N];
}

// Day and month are padded to two digits: 1, 3, 1985 becomes 01.03.1985.
std::string date(int day, int month, int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2d.%.2d.%d", day, month, year);
    return text;
}

// Records of one file, values in plain text, fields in the order written.
using Record = std::vector<std::pair<std::string, std::string>>;

// Writes the file as the manager's writers do, every value enciphered.
void writeFile(const std::string& path, const std::vector<Record>& records)
{
    const CStringCipher cipher;
    // These are views into the records, not copies. The records must stay unchanged until
    // EncryptMany has read them.
    std::vector<std::string_view> plains;
    for (const Record& r : records)
        for (const auto& field : r)
            plains.push_back(field.second);
    // All values of the file go through the cipher in one call. The second loop relies on getting
    // one result for each value, in the same order.
    const std::vector<std::string> stored = cipher.EncryptMany(plains);
    CXmlFile xml(clubdata::kRootName);
    xml.SetDeclaration(clubdata::kDeclaration);
    // Runs on across the records without a reset. The loop below must walk records and fields
    // exactly as the collecting loop did, or values would land under the wrong names.
    std::size_t at = 0;
    for (const Record& r : records) {
        XmlItem* task = xml.AddItem(clubdata::kRecordName, "");
        // Only the value is enciphered; the field name goes into the file as plain text.
        for (const auto& field : r)
            task->AddItem(field.first, stored[at++]);
    }
    if (!xml.Save(path, CXmlFile::kAttributeLimit))
        std::fprintf(stderr, "%s could not be written\n", path.c_str());
}

// Holds one association in a temporary folder of its own. Build comes first and once, then
// MeasureFloor or KeepFilesIn, and Restore before each timed command, because the commands change
// the files and the dialogs' state.
class Bench {
public:
    explicit Bench(int members)
        : m_members(members)
    {
        m_folder = plat::fromFsPath(fs::path(m_dir.path().toStdString()));
    }

    void Build();
    void KeepFilesIn(const std::string& folder) const;
    double MeasureFloor() const;
    // The files as stored a while ago, and a manager started on them.
    void Restore();
    double Measure(const std::function<void()>& prepare, const std::function<void()>& timed);

    // Null until the first Restore. logic() and Tree dereference it unchecked, so neither may be
    // used before that.
    std::unique_ptr<CDatenManagerDlg> dialog;
    // Filled by the hook Restore sets, when a command opens the fee dialog. It works on the logic
    // of the manager above, so it has to be destroyed first.
    std::unique_ptr<CMitgliedsBeitraege> feeDialog;
    CDatenManagerLogic& logic() { return dialog->Logic(); }
    // Goes the way of a double click in the tree: the entry is selected, then activated. The
    // command has run when this returns.
    void Tree(const char* top, const char* item)
    {
        logic().SelectTreeItem(top, item);
        logic().OnTreeActivate();
    }

private:
    // The live files, which the commands read and write. The untouched copies lie in the folder
    // "stored" and are only read after Build.
    std::string Sonstiges(const char* file) const { return m_folder + "/Sonstiges/" + file; }

    int m_members;
    // The folder is deleted with this member. As it is declared after the dialogs it would go
    // before them, which is why main resets the dialogs itself at the end of each size.
    QTemporaryDir m_dir;
    std::string m_folder;
};

// Every value is computed from the running number, without chance, so the same member count gives
// the same plain values on each start. Run it once per object: the copies it makes do not
// overwrite existing files.
void Bench::Build()
{
    plat::setProgramFolder(m_folder);
    plat::setSettingsFolder(plat::joinPath(m_folder, ".settings"));
    for (const char* data : {"Sprachen", "Sonstiges", "Spielplan", "Startkarten"})
        fs::copy(fs::path(VELMORA_SHIPPED_DIR) / data, plat::fsPath(m_folder + "/" + data), fs::copy_options::recursive);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the language is chosen.
    std::ofstream(plat::fsPath(m_folder + "/languageSys.dat")) << "[choosen]\r\nlanguage=deutsch\r\n";
    lang::setChosenLanguage("deutsch");

    CIniTextFile language(4);
    language.LoadPathReadOnly(m_folder + "/Sprachen/deutsch.dll", false);
    // The honours' captions come from the language file and serve as field names in the member
    // records below, so the language file must be loaded before any record is built.
    const auto honours = clubdata::HonourColumns(language);
    const auto years = clubdata::FeeYears(language);

    std::fprintf(stderr, "%d members: writing 160 clubs, the members and their fees...\n", m_members);
    std::vector<Record> clubs;
    for (std::size_t c = 0; c < 160; ++c) {
        // 7 and 16 share no factor, so each block of 16 clubs uses every place once, and c / 16
        // shifts the next block by one.
        const std::string place = pick(kPlaces, c * 7 + c / 16);
        // The block number after the place keeps the names distinct. Club 17: place (119 + 1) % 16
        // = 8, kind 17 % 6 = 5, which gives "SV Schladming 1". The district changes every ten
        // clubs, so 160 clubs fill 16 districts.
        Record r = {{"Vereinsname", std::string(pick(kClubKinds, c)) + " " + place + (c >= 16 ? " " + std::to_string(c / 16) : "")},
                    {"Bezirk", pick(kPlaces, c / 10)},
                    {"VereinsNr", std::to_string(4000 + c)},
                    {"Verband", "Landeseisstockverband"},
                    {"Land", "AT"},
                    {"Anrede", c % 3 ? "Herr" : "Frau"},
                    {"Titel", pick(kTitles, c)},
                    {"Nachname", pick(kSurnames, c * 5)},
                    {"Vorname", pick(kFirstNames, c * 3)},
                    {"Plz", std::to_string(5000 + c * 13 % 4000)},
                    {"Ort", place},
                    {"Strasse", "Sportplatzweg " + std::to_string(c % 40 + 1)},
                    {"Tel", "+43 6412 " + std::to_string(10000 + c * 37)},
                    {"eMail", "obmann@verein" + std::to_string(c) + ".at"},
                    {"Internet", "www.verein" + std::to_string(c) + ".at"}};
        // The mark depends on the club number and the category's first letter, so Senioren and
        // Schueler always agree, as do Junioren and Jugend. For club 0 only Herren gets "--",
        // since 'H' is 72 and divides by 3.
        for (const char* category : {"Mixed", "Damen", "Herren", "Senioren", "Junioren", "Jugend", "Schueler"})
            r.emplace_back(category, (c + category[0]) % 3 ? "x" : "--");
        r.emplace_back("Logo", "");
        clubs.push_back(std::move(r));
    }
    writeFile(Sonstiges(clubdata::kClubFile), clubs);

    std::vector<Record> members, fees;
    for (std::size_t m = 0; m < static_cast<std::size_t>(m_members); ++m) {
        // Two of every five members are women: those with remainder 1 or 3, which the choice of
        // the first name below builds on.
        const bool woman = m % 5 == 1 || m % 5 == 3;
        // Each block of 48 members uses every surname once, as 7 and 48 share no factor. Member
        // 50: 350 + 1 = 351, remainder 15, Schmid.
        const std::string nachname = pick(kSurnames, m * 7 + m / 48);
        // For a woman the position is 5 plus 1 or 3, and 10 more in every second group of five.
        // Member 8: 5 + 3 + 10 = 18, Helga.
        const std::string vorname = woman ? pick(kFirstNames, 5 + m % 5 + (m / 5) % 2 * 10) : pick(kFirstNames, m * 3);
        // Days run from 1 to 28 so that each is valid in every month. The birth years run from
        // 1940 to 2005.
        const std::string gebDat = date(int(m % 28) + 1, int(m % 12) + 1, 1940 + int(m % 66));
        // The factors 3 and 5 keep the entry date from moving in step with the birth date. The
        // years run from 1970 to 2023.
        const std::string eintritt = date(int(m * 3 % 28) + 1, int(m * 5 % 12) + 1, 1970 + int(m % 54));
        const bool committee = m % 10 == 0;
        // One member in twenty has left. Member 7 left on 31.12.2022 (2015 + 7) and, by the next
        // condition, came back on 01.01.2023.
        const bool left = m % 20 == 7;
        const bool back = m % 50 == 7;
        // Filled by position, so the order here must follow the declaration of MemberDates: all
        // five are dates, and a swap would still compile.
        clubdata::MemberDates dates{committee ? date(1, 3, 1985 + int(m % 35)) : "", eintritt,
                                    left ? date(31, 12, 2015 + int(m % 8)) : "",
                                    back ? date(1, 1, 2023) : "", gebDat};
        // Some fields stay empty on purpose of the data's shape: no mobile number for every third
        // member, no mail address for every fourth, and a remark of two lines only for every
        // ninth. Empty values are enciphered and stored like the others.
        Record r = {{"Anrede", woman ? "Frau" : "Herr"},
                    {"Titel", pick(kTitles, m * 3 + 1)},
                    {"Nachname", nachname},
                    {"Vorname", vorname},
                    {"Plz", std::to_string(5000 + m * 17 % 4000)},
                    {"Ort", pick(kPlaces, m)},
                    {"Strasse", std::string(m % 2 ? "Kirchengasse " : "Hauptstra\xDF" "e ") + std::to_string(m % 90 + 1)},
                    {"GebDat", gebDat},
                    {"Sektion", std::string(pick(kClubKinds, m)) + " " + pick(kPlaces, m / 19)},
                    {"Ausschussmitglied", dates.ausschussmitglied},
                    {"Ausschussfunktion", committee ? pick(kFunctions, m / 10) : ""},
                    {"Eintritt", eintritt},
                    {"Austritt", dates.austritt},
                    {"Wiedereintritt", dates.wiedereintritt},
                    {"Passnummer", "AT-" + std::to_string(100000 + m)},
                    {"Telefon", "+43 6412 " + std::to_string(20000 + m * 7)},
                    {"Handy", m % 3 ? "+43 664 " + std::to_string(1000000 + m * 131) : ""},
                    {"eMail", m % 4 ? std::string(pick(kFirstNames, m * 3)) + "." + nachname + "@example.at" : ""},
                    {"Foto", ""},
                    {"Bemerkung", m % 9 == 0 ? "Zahlt bar beim Vereinsabend.\nSchl\xFCssel f\xFCr die Halle." : ""}};
        // The honours as the manager stores them after its first load: the
        // due date of each that applies.
        for (const auto& honour : honours) {
            // A fresh text for each honour, handed first to HonourApplies and then to DueDate. The
            // condition of ?: is finished before its branch starts, so DueDate sees the text as
            // HonourApplies left it.
            std::string base;
            r.emplace_back(honour.caption,
                           clubdata::HonourApplies(honour.group, dates, base) ? clubdata::DueDate(base, honour.caption) : "");
        }
        members.push_back(std::move(r));

        // Each member gets one fee record, at the same position and with the same surname, first
        // name and birth date as in the member file.
        Record fee = {{clubdata::kFeeNachname, nachname}, {clubdata::kFeeVorname, vorname}, {clubdata::kFeeGebDatum, gebDat}};
        for (int n : years) {
            const int year = 2000 + n;
            // \x80 is the euro sign in Windows-1252. Only 2023 to 2025 carry an amount of 20, 25
            // or 30: member 4 has 20 + 1 * 5 = 25. The field of any other year is present but
            // empty.
            fee.emplace_back(clubdata::FeeYearField(n),
                             year >= 2023 && year <= 2025 ? "\x80  " + std::to_string(20 + m % 3 * 5) + ".-" : "");
        }
        fees.push_back(std::move(fee));
    }
    writeFile(Sonstiges(clubdata::kMemberFile), members);
    writeFile(Sonstiges(clubdata::kFeeFile), fees);
    // The copies are made before any command runs, so Restore can bring back the same state as
    // often as needed.
    fs::create_directories(plat::fsPath(m_folder + "/stored"));
    for (const char* file : {clubdata::kClubFile, clubdata::kMemberFile, clubdata::kFeeFile})
        fs::copy_file(plat::fsPath(Sonstiges(file)), plat::fsPath(m_folder + "/stored/" + file));
}

// Needs Build first, since it takes the stored copies. Files of the same names from an earlier run
// are replaced.
void Bench::KeepFilesIn(const std::string& folder) const
{
    fs::create_directories(plat::fsPath(folder));
    for (const char* file : {clubdata::kClubFile, clubdata::kMemberFile, clubdata::kFeeFile})
        fs::copy_file(plat::fsPath(m_folder + "/stored/" + file), plat::fsPath(folder + "/" + file),
                      fs::copy_options::overwrite_existing);
    std::fprintf(stderr, "%d members: the files are in %s\n", m_members, folder.c_str());
}

// Call it after Build and before any command has changed the live files, since those are what it
// reads. One value is deciphered at a time, whereas writeFile hands the cipher a whole batch.
double Bench::MeasureFloor() const
{
    const CStringCipher cipher;
    std::size_t values = 0;
    const double best = bench::floorOf(
        [&](std::size_t& count) {
            for (const char* file : {clubdata::kMemberFile, clubdata::kFeeFile}) {
                DataXmlFile xml(clubdata::kRootName, "");
                xml.Load(Sonstiges(file), true);
                for (const XmlItem* task = xml.m_root.GetItemConst(clubdata::kRecordName); task;
                     task = task->GetNextSibling()) {
                    XmlItem::Position pos = task->GetFirstChildPosition();
                    // GetNextChild moves the position on as it returns the child, which is what
                    // ends this loop. It may therefore be called only once per round.
                    while (pos) {
                        // The comparison gives the deciphered text a use. No value written by
                        // Build comes near 1000 characters, so nothing is printed for these files.
                        if (cipher.Decrypt(task->GetNextChild(pos)->GetValue()).size() > 1000)
                            std::fprintf(stderr, "?");
                        ++count;
                    }
                }
            }
        },
        values);
    std::fprintf(stderr, "%d members: floor %zu values deciphered in %.3f s\n", m_members, values, best);
    return best;
}

void Bench::Restore()
{
    // The fee dialog goes first: it was built on the manager's logic and with the manager as its
    // parent.
    feeDialog.reset();
    dialog.reset();
    // A manager started afresh: nothing of the files known yet.
    xmlplains::ForgetAll();
    for (const char* file : {clubdata::kClubFile, clubdata::kMemberFile, clubdata::kFeeFile}) {
        // The files of the previous run are overwritten, so a saved change does not reach the next
        // run.
        fs::copy_file(plat::fsPath(m_folder + "/stored/" + file), plat::fsPath(Sonstiges(file)),
                      fs::copy_options::overwrite_existing);
        // Stored a while ago, as a secretary's files are when a command comes.
        fs::last_write_time(plat::fsPath(Sonstiges(file)), fs::file_time_type::clock::now() - std::chrono::minutes(10));
    }
    // Created only after the files are back in place, so the new manager cannot meet those of the
    // run before.
    dialog = std::make_unique<CDatenManagerDlg>();
    dialog->OnInitDialog();
    // The fee dialog as the manager opens it, up to its modal run.
    logic().m_hooks.runFeeDialog = [this] {
        // The object stays in the Bench after the command returns, so that later steps and saves
        // can work on it. The hook belongs to the manager's logic and must be set again for each
        // new manager.
        feeDialog = std::make_unique<CMitgliedsBeitraege>(logic(), dialog.get());
        feeDialog->OnInitDialog();
    };
    // Zeroed last, so that a box shown while the manager starts does not count as the command's
    // first.
    ui.boxes = 0;
}

// The preparation runs before each repetition and stays out of the figure; it must bring back the
// whole starting state, as the timed part may change it.
double Bench::Measure(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    // What the prepared state posted is done before the command comes.
    return bench::shortestRun(
        [&] {
            prepare();
            QCoreApplication::processEvents();
        },
        timed);
}

struct Row {
    std::string name;
    // Keyed by member count. A size without an entry is printed as a dash, and a row without any
    // entry is left out of the table.
    std::map<int, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Must come before QApplication is created, which reads its environment when it starts.
    bench::prepareEnvironment(home);
    QApplication app(argc, argv);
    // The figures below are printed with a full stop on any desktop; the
    // program's own number texts do not depend on this.
    std::setlocale(LC_NUMERIC, "C");
    plat::setUiHandler(&ui);

    const std::vector<int> counts = bench::sizesFrom(argc, argv, {300, 1000, 3000});
    const auto wanted = bench::wantedRows();

    const std::string loadBefore = loadAverage();
    std::map<int, double> floors;
    // The names are the keys by which results are filed, so a text passed to measure or row must
    // match its entry here letter for letter.
    std::vector<Row> rows = {
        {"member list loaded (Mitgliederliste): to its first box", {}},
        {"member list loaded: the whole command, its boxes answered at once", {}},
        {"member list loaded, its last box answered by a key: to the list whole", {}},
        {"the list's other cells filled while the window waits (every step)", {}},
        {"the longest of those steps", {}},
        {"then the fee file read ahead while the window waits (every step)", {}},
        {"the longest of the fee file's steps", {}},
        {"member search by surname (\"H*\")", {}},
        {"fee dialog opened (Mitgliedsbeitraege), a while after the member list was loaded", {}},
        {"fee dialog opened right after the member list's last box was answered", {}},
        {"then the fee dialog's fees filled while it waits (every step)", {}},
        {"the longest of the fee dialog's steps", {}},
        {"save of one changed member (Speichern, the fees brought along)", {}},
        {"fee dialog: save after one fee entered", {}},
    };
    auto row = [&rows](const std::string& name) -> Row& {
        for (Row& r : rows)
            if (r.name == name)
                return r;
        // Reached only by a name that is not in the table; its figure would then be filed under
        // the first row.
        return rows.front();
    };

    for (const int members : counts) {
        Bench bench(members);
        bench.Build();
        if (const QString keep = qEnvironmentVariable("BENCH_KEEP_FILES"); !keep.isEmpty()) {
            bench.KeepFilesIn(keep.toStdString() + "/" + std::to_string(members));
            continue;
        }
        // Taken before the first Restore, on the files just as Build left them. Every ratio of
        // this size divides by it.
        floors[members] = bench.MeasureFloor();
        auto measure = [&](const std::string& name, const std::function<void()>& prepare,
                           const std::function<void()>& timed) {
            // For a row that is not wanted neither the preparation nor the command runs, so code
            // after a measure call cannot count on the state it would have left.
            if (wanted(name))
                row(name).seconds[members] = bench.Measure(prepare, timed);
        };
        auto loadMembers = [&] { bench.Tree("Mitglieder", "Mitgliederliste"); };
        // What the program does while the secretary reads the boxes and
        // looks at the list.
        auto aWhileLater = [&] {
            // Each call returns early when nothing is pending, and 100 ms is its limit. The
            // repetition lets work that posts further work get on, within about five seconds of
            // limits in all.
            for (int i = 0; i < 50; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        };

        const std::string firstBox = "member list loaded (Mitgliederliste): to its first box";
        if (wanted(firstBox)) {
            double best = 1e9;
            // The repetition rule of the other rows, written out here because the time ends at the
            // first box and not when the command returns. A first run of 2.4 s is the only one.
            for (int run = 0; run < 3 && (run == 0 || best < 2.0); ++run) {
                bench.Restore();
                const auto start = Clock::now();
                loadMembers();
                if (ui.boxes == 0)
                    std::fprintf(stderr, "the member list showed no box\n");
                // What the command does after its first box is not part of this figure, though it
                // has run to its end by now.
                best = std::min(best, std::chrono::duration<double>(ui.firstBox - start).count());
            }
            row(firstBox).seconds[members] = best;
        }
        measure("member list loaded: the whole command, its boxes answered at once", [&] { bench.Restore(); },
                [&] { loadMembers(); });
        // A box answered by a key is input: the list's other cells are
        // filled before the key reaches the box.
        auto answerBox = [] { plat::finishHeldWork(); };
        measure("member list loaded, its last box answered by a key: to the list whole", [&] { bench.Restore(); },
                [&] {
                    loadMembers();
                    answerBox();
                });
        const std::string fill = "the list's other cells filled while the window waits (every step)";
        // The maximum within a run, then the minimum across the runs: longest steps of 12, 9 and
        // 11 ms are reported as 9. The start value lies above any real time.
        double longestStep = 1e9;
        measure(
            fill,
            [&] {
                bench.Restore();
                loadMembers();
            },
            [&] {
                double longest = 0;
                for (bool more = true; more;) {
                    const auto start = Clock::now();
                    // True means more is left to do. The last call, which returns false, is timed
                    // as well.
                    more = bench.logic().StepListFill();
                    longest = std::max(longest, secondsSince(start));
                }
                longestStep = std::min(longestStep, longest);
            });
        // Asks for the name of the row it is derived from: without that measurement the start
        // value 1e9 would be shown as a result.
        if (wanted(fill))
            row("the longest of those steps").seconds[members] = longestStep;
        const std::string ahead = "then the fee file read ahead while the window waits (every step)";
        longestStep = 1e9;
        measure(
            ahead,
            [&] {
                bench.Restore();
                loadMembers();
                // The list is filled first, untimed, so that the steps measured next are those of
                // the fee file alone.
                while (bench.logic().StepListFill()) {
                }
            },
            [&] {
                double longest = 0;
                for (bool more = true; more;) {
                    const auto start = Clock::now();
                    more = bench.logic().StepFeeReadAhead();
                    longest = std::max(longest, secondsSince(start));
                }
                longestStep = std::min(longestStep, longest);
            });
        if (wanted(ahead))
            row("the longest of the fee file's steps").seconds[members] = longestStep;
        measure(
            "member search by surname (\"H*\")",
            [&] {
                bench.Restore();
                loadMembers();
                // The list is searched after the waiting work has had its turn, so this row does
                // not pay for it.
                aWhileLater();
            },
            [&] { bench.logic().SearchMembers("H*"); });
        measure(
            "fee dialog opened (Mitgliedsbeitraege), a while after the member list was loaded",
            [&] {
                bench.Restore();
                loadMembers();
                aWhileLater();
            },
            [&] { bench.Tree("Mitglieder", "Mitgliedsbeitraege"); });
        measure(
            "fee dialog opened right after the member list's last box was answered",
            [&] {
                bench.Restore();
                loadMembers();
                // Unlike the row before, only the held work is finished here; no time passes in
                // which more could be done ahead.
                answerBox();
            },
            [&] { bench.Tree("Mitglieder", "Mitgliedsbeitraege"); });
        const std::string feeSteps = "then the fee dialog's fees filled while it waits (every step)";
        longestStep = 1e9;
        measure(
            feeSteps,
            [&] {
                bench.Restore();
                loadMembers();
                answerBox();
                // Opens the fee dialog through the hook, which is what makes bench.feeDialog valid
                // for the timed steps.
                bench.Tree("Mitglieder", "Mitgliedsbeitraege");
            },
            [&] {
                double longest = 0;
                for (bool more = true; more;) {
                    const auto start = Clock::now();
                    more = bench.feeDialog->Logic().StepGridFill();
                    longest = std::max(longest, secondsSince(start));
                }
                longestStep = std::min(longestStep, longest);
            });
        if (wanted(feeSteps))
            row("the longest of the fee dialog's steps").seconds[members] = longestStep;
        // Looks at the dialog left by the last run above, so it has to stay before the next
        // measure call, whose Restore destroys it. The grid must hold one row for each member.
        if (wanted("fee dialog opened") && (!bench.feeDialog || bench.feeDialog->Logic().m_grid.GetItemCount() != members))
            std::fprintf(stderr, "the fee dialog did not show every member\n");

        measure(
            "save of one changed member (Speichern, the fees brought along)",
            [&] {
                bench.Restore();
                loadMembers();
                aWhileLater();
                // The member dialog over the row in the middle: a new mobile number.
                CDatenManagerLogic& logic = bench.logic();
                const int chosen = logic.m_list.GetItemCount() / 2;
                logic.m_list.SetSelected(chosen, true);
                logic.m_list.SetSelectionMark(chosen);
                // Stands in for the modal dialog: it takes the form as the dialog would first show
                // it, changes one field and hands it back. The captured logic lives until the next
                // Restore.
                logic.m_hooks.runMemberDialog = [&logic] {
                    CNewMitgliedLogic member(logic);
                    MemberForm form = member.InitialForm();
                    form.handy = "+43 664 5550123";
                    member.TakeOver(form);
                };
                logic.EditSelectedMember();
                // The mark in the title tells that a change is waiting to be saved. Without it the
                // timed save would not be the one this row is named for.
                if (!logic.IsTitleMarked())
                    std::fprintf(stderr, "the member was not changed\n");
            },
            [&] { bench.logic().OnSaveList(); });

        measure(
            "fee dialog: save after one fee entered",
            [&] {
                bench.Restore();
                loadMembers();
                aWhileLater();
                bench.Tree("Mitglieder", "Mitgliedsbeitraege");
                CMitgliedsBeitraegeLogic& fees = bench.feeDialog->Logic();
                // Row 7 exists only with eight members or more, which a count given on the command
                // line has to respect.
                fees.m_grid.SetSelected(7, true);
                fees.m_grid.SetSelectionMark(7);
                fees.m_amountText = "30";
                // Build stores amounts for 2023 to 2025 only, so this fee is a new one and not a
                // repeat of a stored value.
                fees.m_yearText = "2026";
                fees.OnApply();
            },
            [&] { bench.feeDialog->Logic().SaveFees(); });

        // Both dialogs go while their temporary folder and the program's folder settings still
        // exist, the fee dialog before the manager it works on.
        bench.feeDialog.reset();
        bench.dialog.reset();
        plat::setProgramFolder({});
        plat::setSettingsFolder({});
    }

    // With files only written there are no floors and no figures, so no table is printed.
    if (!qEnvironmentVariableIsEmpty("BENCH_KEEP_FILES"))
        return 0;
    std::printf("\nload average before: %s, after: %s\n", loadBefore.c_str(), loadAverage().c_str());
    std::printf("\n| command |");
    for (const int members : counts)
        std::printf(" %d members |", members);
    // The output is a Markdown table: one separator for the column of names, then one for each
    // size.
    std::printf("\n|---|");
    for (std::size_t i = 0; i < counts.size(); ++i)
        std::printf("---|");
    std::printf("\n| floor: every value of the member and fee files deciphered once, one core |");
    for (const int members : counts)
        std::printf(" %.3f s |", floors[members]);
    std::printf("\n");
    for (const Row& r : rows) {
        if (r.seconds.empty())
            continue;
        std::printf("| %s |", r.name.c_str());
        for (const int members : counts) {
            // Looked up with find, so that a missing size does not turn into an entry of 0 s. With
            // a floor of 0.210 s, a run of 0.840 s is printed as "0.840 s (4.000)".
            const auto it = r.seconds.find(members);
            if (it == r.seconds.end())
                std::printf(" - |");
            else
                std::printf(" %.3f s (%.3f) |", it->second, it->second / floors[members]);
        }
        std::printf("\n");
    }
    std::printf("\nEach figure: the shortest of three runs (one when it took over two seconds); in brackets its "
                "ratio to the floor.\n");
    plat::setUiHandler(nullptr);
    return 0;
}
