#pragma once
// The working state of the printouts that go with a team competition: lane
// cards one, two or four to a page for the computed round robin, the final in
// pairs and schedules read from XML, and the hand-over of the same pages to
// the team stripes, blank stripes and game-result sheets. The lane-card print
// dialog (druckenbahnkartendlg.h) is this class with a window; the schedule
// printout uses it without one, for its pairing table.
//
// Every layouter lays out the job's page it is given. A preview draws its
// pages in any order (one step, a jump, two pages side by side), so each page
// is placed by its number alone, exactly as the print run places it; the
// counters below are left as the page leaves them.

#include "printing/printdialogs.h"
#include "results/pairing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGleitorViewData;
class CIniTextFile;
class CPrintLayout;
class PrintContext;
class QWidget;
namespace schedule {
struct ScheduleLane;
struct ScheduleVariant;
} // namespace schedule

class CLaneCardPrint : public ILaneCardPrintDialog {
public:
    static constexpr int kGameStrings = 512;
    static constexpr int kPauseEntries = 30;

    explicit CLaneCardPrint(const CGleitorViewData& view);
    ~CLaneCardPrint() override = default;
    CLaneCardPrint(const CLaneCardPrint&) = delete;
    CLaneCardPrint& operator=(const CLaneCardPrint&) = delete;

    CLaneCardPrintState& LaneCardPrintState() override { return m_state; }
    const CGleitorViewData& View() const { return m_view; }

    // --- The choices, as the dialog's controls hold them.
    CLaneCardPrintState m_state; // per-page boxes, "von", "bis", team count, heat counter
    bool m_chkCutLine = false;   // "Schneidlinie"
    bool m_chkPortrait = true;   // "Hochformat"
    std::string m_cbLineHeight = "0.2";
    std::string m_cbFontSize = "9";
    std::string m_cbRunde;

    // --- Working state.
    ::PairingTable m_PairingTable{};
    std::array<std::string, kGameStrings> m_GameStrings;
    std::vector<std::string> GameList;
    int LanesPerHeat = 0;
    int LaneCounter = 1;
    int LaneAfterLastPage = 0;
    int PairingIndex = 0;
    int StripeCounter = 0; // the stripe and result-sheet layouters' own
    int FirstHeat = 1;
    int StepScratch = 0;
    // The page laid out last; 0 before the first of a preview.
    int m_lastPage = 0;
    // The heat of the card being laid out (the view's page count sets it to "von").
    int& HeatCounter() { return m_state.m_nHeat; }
    int HeatCounter() const { return m_state.m_nHeat; }
    // Working texts of the result sheets.
    bool m_bRowHasStatus = false;
    std::string m_strTeamStatus;
    std::string m_strTeamPoints;
    std::string m_strTeamLostPoints;
    std::string m_strTeamStockPoints;
    std::string m_strTeamQuotient;
    // An XML schedule's pauses (-2: no entry) and values.
    std::array<int, kPauseEntries> m_PauseTable{};
    int m_nScheduleHeatCount = 0;
    std::uint16_t m_nScheduleLanes = 0;
    std::uint16_t m_nScheduleTeams = 0;

    // --- What the view's modes mean here.
    // A special schedule read from XML (not a final).
    bool IsXmlSchedule() const;
    // A final in groups of 3 or 4, played along its XML schedule.
    bool IsFinalInGroups() const;
    // The teams the computed pairing is for: the typed count while blank
    // stripes are chosen, else the list's rows.
    int PairingTeamCount() const;
    // Games per heat by the print kind and mode as they stand now.
    int ComputeLanesPerHeat() const;
    // The first list row names a team.
    bool ListHasTeams() const;
    // The heats the schedule's cards are laid out from: three for a final
    // in groups, else the schedule's as the job read it.
    int ScheduleHeats(const PrintContext& context) const;

    // A print job begins: what the last one read of the heat files goes.
    // (PrepareRun begins one; so does the first page drawn without it.)
    void StartJob();

    // --- Drucken and Seitenansicht, before the view's print or preview.
    // The stepping of a new preview starts at lane 1 of the "von" heat.
    void ResetStepping();
    // Lanes per heat, the heats chosen and the game tables. False, with the
    // reason shown, when nothing may be printed: the last heat lies before
    // the first ("msgFehler42"), or the pairing cannot hold the team count.
    bool PrepareRun(QWidget* owner);
    void PrepareGameTables();

    // --- The computed round robin.
    // The pairing table for HeatCounter; false when the team count does not fit.
    bool FillPairingForHeat();
    void ComputeFirstRoundLanes();
    void ComputeRoundPairing();
    void BuildGameListOdd(int teams);
    void BuildGameListEven(int teams);
    // Places the card of page `number` (one per page): sets HeatCounter and
    // LaneCounter from the page number and returns the pairing-table
    // position of the lane's game; -1 when the heat has no lane.
    int NextLaneIndex(int number);

    // --- XML schedules: the loaders read the mode's file through
    // schedule::ChooseFile; a file that is missing or refused changes nothing.
    void LoadScheduleXml();          // heat HeatCounter into the pairing, game and pause tables
    void LoadScheduleXmlForPrint();  // heats "von" to "bis" into the game table
    void LoadFinalScheduleXml();     // the same from the file of the final in groups
    void ParseScheduleXml(const std::string& path);
    void ParseScheduleXmlForPrint(const std::string& path);
    void ParseFinalScheduleXml(const std::string& path);

    // --- The layouters of the view's page dispatch.
    void PrintLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintLaneCards4PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintFinalLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintFinalLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintFinalLaneCards4PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintScheduleLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintScheduleLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number) override;
    void PrintScheduleLaneCards4PerPage(const PrintContext& context, CPrintLayout& page, int number) override;

    // --- Team stripes, blank stripes and game-result sheets (teamstripes.cpp).
    // Page p carries team p (two to a page: 2p - 1 and 2p), whatever was laid
    // out before, so a preview shows what printing puts on the page. A sheet
    // whose heats do not fit its page goes on to further pages, each with
    // the sheet's titles and column headings; then every sheet takes as many
    // pages, and two to a page lay out each sheet on pages of its own.
    int SheetPages(CPrintLayout& paper, int sheets, bool twoPerPage) override;
    virtual void PrintTeamStripes1PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintTeamStripes2PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintGameResults1PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintGameResults2PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintBlankTeamStripes1PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintBlankTeamStripes2PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintScheduleTeamStripes1PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintScheduleTeamStripes2PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintScheduleGameResults1PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintScheduleGameResults2PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintScheduleBlankTeamStripes1PerPage(const PrintContext& context, CPrintLayout& page, int number);
    virtual void PrintScheduleBlankTeamStripes2PerPage(const PrintContext& context, CPrintLayout& page, int number);

    // The band metrics of the line-height box and the cell size of the
    // font-size box.
    struct StripeMetrics {
        double band = 0.2, text = 0.04, strike = 0.12;
        int cellSize = 0;
    };
    StripeMetrics ReadStripeMetrics() const;

    // What one heat holds for a team: its games (a faulty schedule may list
    // more than one) and whether it pauses.
    struct HeatGame {
        int lane = 0, starter = 0, opponent = 0;
    };
    struct TeamHeat {
        std::vector<HeatGame> games;
        bool pause = false;
    };
    // The heats of the printout: the pairing's team count, or the schedule's
    // heat count (loaded for heat 1).
    int SheetHeatCount(bool schedule);
    // Team `team` in heat HeatCounter: from the computed pairing (a team
    // without a game pauses) or from the loaded schedule (it pauses only when
    // the heat lists it among its pauses).
    TeamHeat LookUpTeamInHeat(int team, bool schedule);
    // The games of `team` in a computed pairing of `teams` teams.
    static TeamHeat TeamInPairing(const ::PairingTable& table, int teams, int team);

    // The stored game of start number `startNumber` in `heat`, as one row of
    // fifteen cells at rowTop + offset. Each heat file is read and its games
    // found by team once a job (see StartJob).
    void ReadRoundResults(CPrintLayout& page, int heat, std::string startNumber, double rowTop, float offset,
                          int pointSize);
    // Deciphers together what ReadRoundResults shows of the team in heats 1
    // to `heats`, so that the rows of a sheet need not wait for each other.
    void ReadSheetResults(const std::string& startNumber, int heats);
    // Why the stored game of `startNumber` on lane `lane` (0: not known) of
    // `heat` cannot be shown: the heat file stands there but cannot be read,
    // or the game's card is damaged or cut off a finished heat. Its row
    // then says so, and names the file (StoredHeatName).
    enum class GameMissing { No, FileUnreadable, CardDamaged };
    GameMissing MissingGame(int heat, const std::string& startNumber, int lane);
    // The name of the heat file of `heat` in the chosen round, without its folder.
    std::string StoredHeatName(int heat) const;

    // --- The card's texts and teams.
    struct CardTexts {
        std::string event, date; // the view's "Veranstaltungsart" and "Datum"
        std::string heat;        // the heat line's label
        std::string lane, starter, opponent, number, sum, signature, referee;
    };
    // The heat line's label is "zeile1" of "Mannschaft_Durchgang_Header" on
    // one card per page, else "Header_Durchgang" of "Bahnkarten eingeben".
    CardTexts ReadCardTexts(bool onePerPage) const;
    struct CardTeams {
        std::string numberA, nameA, numberB, nameB;
    };
    // The rows whose start number (column 1) is `starter` and `opponent`;
    // a later row wins, none leaves the texts empty.
    CardTeams LookUpTeams(int starter, int opponent) const;
    // The teams of final pair `pair` (from 1): its two rows.
    CardTeams FinalPair(int pair) const;

    // One card of the one- and two-per-page layouts with its top at `top`;
    // the referee's line `refereeRow` below the top. No heat line without
    // `heat`. Returns the row below the referee's text.
    static double DrawLargeCard(CPrintLayout& page, double top, double refereeRow, const CardTexts& texts,
                                std::optional<int> heat, int lane, const CardTeams& teams);
    // One card of the four-per-page layouts; the cut line below it with
    // `cutLine`. Returns the row below team B's signature text.
    static double DrawSmallCard(CPrintLayout& page, double top, const CardTexts& texts, std::optional<int> heat,
                                int lane, const CardTeams& teams, bool cutLine);

    // A rule across the page between cards.
    static void DrawCutLine(CPrintLayout& page, double row);

    // A game text "heat;lane;starter;opponent"; missing fields read 0.
    struct Game {
        int heat = 0, lane = 0, starter = 0, opponent = 0;
        bool hasSeparator = false;
        bool played() const { return starter != opponent; }
    };
    static Game ParseGame(const std::string& text);

private:
    struct BahnGame {
        int lane, starter, opponent;
    };
    static BahnGame readBahn(const schedule::ScheduleLane& bahn);
    void AppendChosenHeats(const schedule::ScheduleVariant& art, size_t& n, int laneLimit);
    // The heat and lane of game `index` (from 0) of the heats from FirstHeat
    // on; false when the heat has no lane.
    bool PlaceGame(int index, int& heat, int& lane) const;
    // The card of computed game `index` may be drawn: its heat lies within
    // the teams' heats and the chosen last heat.
    bool ComputedHeatShown(int heat) const;
    void DispatchOtherPrintout(const PrintContext& context, CPrintLayout& page, int number, bool twoPerPage,
                               bool schedule);

    // The stripes and sheets of one page (SheetLayout lays them out).
    enum class SheetKind { Stripes, BlankStripes, Results };
    class SheetLayout;
    // The per-team printout the print command chose, as the pages hand it on:
    // none when it needs team names and the list has none.
    std::optional<SheetKind> ChosenSheetKind() const;
    void LayOutSheetPage(CPrintLayout& page, int number, SheetKind kind, bool twoPerPage, bool schedule);
    // The heat files of the job.
    struct JobHeat;
    struct JobHeats;
    struct DropJobHeats {
        void operator()(JobHeats* heats) const;
    };
    std::unique_ptr<JobHeats, DropJobHeats> m_jobHeats;
    // The heat file of `heat` in the chosen round as it stands (see its
    // state); null when kind and date make no heat file name.
    JobHeat* StoredHeat(int heat);
    // StoredHeat, when it was read.
    JobHeat* ReadHeat(int heat);

    const CGleitorViewData& m_view;
};
