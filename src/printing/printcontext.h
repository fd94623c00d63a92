#pragma once
// What a print, preview or PDF job reads once, at its start, from the files
// beside the program and from the event: the language texts, the letterhead
// (pictures, top margin, how far the rule under the header reaches), the
// place ranges with their fonts, the event's print options, the round state,
// the schedule's lanes, heats and games, the payment texts and the tables of
// the qualifying groups. The painters take the event and the context, both
// const, and change neither: a job prints what the event and the files held
// at its start, whatever ran before it or between its pages. What belongs to
// the page being drawn (its number, the page flow) is the job's.

#include "core/inifile.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CGleitorViewData;

class PrintContext {
public:
    // Reads everything every printout may need, but the place ranges and the
    // group tables, which only their printouts read (ReadPlaceRanges,
    // ReadGroupTables).
    explicit PrintContext(const CGleitorViewData& event);
    PrintContext(const PrintContext&) = delete;
    PrintContext& operator=(const PrintContext&) = delete;

    // --- Language: the active language ("languageSys.dat", created when
    // missing) and its file.
    std::string languageName;
    CIniTextFile texts{4};
    std::string Text(const char* section, const char* key) const;

    // --- Letterhead: the association's and the club's pictures with their
    // show flags (indexed by CGleitorViewData::SponsorPicture), the top
    // margin in inches, and the right edge of the view's window in screen
    // pixels, which sets how far the rule under the header picture reaches.
    std::array<std::string, 5> pictures;
    std::array<bool, 5> showPicture{};
    double topMargin = 0;
    bool topMarginCut = false;
    int ruleRight = 0;
    // Takes them as the event holds them; the job reads the pictures' file
    // into the event first.
    void TakePictures(const CGleitorViewData& event);

    // --- Place ranges: from and to of the three ranges as texts, whether
    // they print in their fonts, and the font of each (none where its section
    // cannot be read: the row prints as the others do).
    struct PlaceFont {
        std::string face;
        int size = 12; // points (the settings file keeps tenths)
        bool bold = false;
        bool italic = false;
        bool strikeOut = false;
        bool underline = false;
        int red = 0;
        int green = 0;
        int blue = 0;
    };
    std::array<std::string, 6> placeRange;
    bool placeFontsInPrint = false;
    std::array<std::optional<PlaceFont>, 3> rangeFont;
    // Section 1 of "Sonstiges\Eigenschafts_Werte.ini" (the ranges and the
    // flag) and sections 2 to 4 (the fonts of range 1 to 3). A file, section
    // or key count that does not fit keeps what was read before.
    void ReadPlaceRanges();

    // --- The print options the team entry writes beside the player files,
    // as stored: whether the file could be read, how many teams print with
    // their players, and whether they stand one below the other or side by
    // side (1 each when chosen; 0 where the file holds no such values).
    bool printOptionsFile = false;
    int printOptionCount = 0;
    int printOptionOneBelowOther = 0;
    int printOptionSideBySide = 0;
    // The players stand side by side: one below the other wins where both are set.
    bool PlayersSideBySide() const { return printOptionOneBelowOther != 1 && printOptionSideBySide == 1; }

    // --- Round state: the heat and round last worked on (the round position
    // file; a file without both values leaves the event's), and whether the
    // tournament was broken off.
    int heat = 0;
    int round = 0;
    bool aborted = false;

    // --- The schedule of a special schedule or a final in groups: its lanes
    // and heats as its file gives them (without the file, the counts the
    // event holds), and the games of the heat last worked on, start numbers
    // two to a lane (none without the file).
    int scheduleLanes = 0;
    int scheduleHeats = 0;
    // The games of heat `heat` (from 1); none for a heat not read.
    const std::vector<int>& ScheduleGames(int heat) const;
    // The games of every heat of the schedule, for the printed schedule.
    void ReadScheduleGames(const CGleitorViewData& event);

    // --- The payment confirmations' texts of "Sonstiges\Zahlungsbestaetigung.txt"
    // for the kind of competition and the language; none when the file
    // cannot be read.
    struct PaymentTexts {
        std::string title;
        std::string title2;
        std::string line1;
        std::string line2;
        std::string on;
        std::string cashier;
    };
    std::optional<PaymentTexts> payment;
    static constexpr const char* kPaymentFile = "Sonstiges\\Zahlungsbestaetigung.txt";
    // Says that the payment texts' file cannot be read.
    void ReportMissingPaymentTexts() const;

    // --- The tables of the qualifying groups A to D of a final
    // (m_finalsGroupFile), as their saved event files read.
    struct GroupTeam {
        std::string rank, club, points, quotient, status;
    };
    struct GroupTable {
        enum class Read {
            Missing,  // no file, or it cannot be read: reported
            Empty,    // no section in it
            NotAGroup, // the file holds no round robin or special schedule: reported
            Table,
        };
        Read read = Read::Missing;
        std::string title;
        std::vector<GroupTeam> teams;
    };
    std::array<GroupTable, 4> groupTables;
    // Reads groups A and B and, for a final in groups, C and D where named;
    // says once of each file what is wrong with it.
    void ReadGroupTables(const CGleitorViewData& event);

private:
    void ReadPrintOptions(const CGleitorViewData& event);
    void ReadRoundState(const CGleitorViewData& event);
    void ReadSchedule(const CGleitorViewData& event);
    void ReadPaymentTexts(const CGleitorViewData& event);

    std::map<int, std::vector<int>> m_scheduleGames;
};
