#pragma once
// Everything the lane-card dialog decides, without a widget: the rules of the
// 44 score cells, the set-up of the first card, the header over the card,
// moving from lane to lane, choosing heat and round, and what OK and Cancel
// write. The dialog (CBahnkartenDlg) inherits this class, mirrors its state
// into the widgets and hands every widget event to it; tests drive it alone.
//
// The cells are addressed by their place in the heat file's lane record
// (heatfile::LaneCardRecord): 1..22 the starting team, 24..45 the opponent;
// 0 and 23 are the start numbers, which are no cells.

#include "core/inifile.h"
#include "core/language.h"
#include "eventfile/changenote.h"
#include "platform/reportlist.h"
#include "platform/reportlistsnapshot.h"
#include "results/deletedteams.h"
#include "results/entrynote.h"
#include "results/heatfiles.h"
#include "results/lanecardresults.h"
#include "results/pairing.h"
#include "results/readahead.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standings {
struct StatusTexts;
}

class CGleitorViewData;
class QWidget;

class CBahnkartenLogic {
public:
    explicit CBahnkartenLogic(CGleitorViewData& view);
    virtual ~CBahnkartenLogic();
    CBahnkartenLogic(const CBahnkartenLogic&) = delete;
    CBahnkartenLogic& operator=(const CBahnkartenLogic&) = delete;

    // ----- Cells
    static constexpr int kCellCount = heatfile::kRecordSize;
    static constexpr int kLimit = 54;
    enum class CellKind { None, ScoreEnd, PenaltyEnd, RowSum, PenaltySum, Net };
    static CellKind KindOf(int cell);
    // The first cell of a side (1 or 24); the row sums follow its 18 end
    // cells at +18, +19, +20 and the net value at +21.
    static int SideBase(int cell) { return cell >= heatfile::kOpponentNumber ? 24 : 1; }
    static constexpr int kStarterNet = heatfile::kStarterNet;
    static constexpr int kOpponentNet = heatfile::kOpponentNet;
    // The end cell of `side` (0 starting team, 1 opponent), `row` (0 plus,
    // 1 minus, 2 penalty) and `end` (1..6); the row sum of `row` (3 = net).
    static int EndCell(int side, int row, int end) { return (side ? 24 : 1) + 6 * row + end - 1; }
    static int SumCell(int side, int row) { return (side ? 24 : 1) + 18 + row; }

    const std::string& Cell(int cell) const { return m_cells[static_cast<size_t>(cell)]; }
    // The user changed the cell to `text`: its rule runs. A deleted end or
    // sum counts 0 from then on, its row sum and net value follow. Data
    // exchange with the widgets never comes here.
    void OnCellUpdate(int cell, const std::string& text);
    // Empties the cells for the next lane; net values the header preset for
    // a team with a status stay.
    void ClearScoreCells();
    // A text whose value lies in 0..4 unchanged, otherwise "".
    static std::string CheckEndValue(const std::string& text);
    // Not empty; after one optional leading '-' nothing but digits.
    static bool IsNumber(const std::string& text);

    // ----- Set-up. False when the dialog ended (m_end tells how) or has no card.
    bool OnInitDialog();

    // ----- Buttons, combos and lanes
    void OnWeiter();
    void OnZurueck();
    void OnErgebnisse();
    // The heat combo's text was typed (already in m_heatText). The set-up
    // calls it with the text empty when every heat of the round holds cards.
    void OnEditchangeDurchgang(bool everyHeatHoldsCards = false);
    // Entry `index` of the heat list was chosen.
    void OnSelchangeDurchgang(int index);
    // The round combo's text was typed (already in m_strRunde).
    void OnEditchangeRunde();
    void OnSelchangeRunde(int index);
    void OnButtonOk();
    void OnButtonCancel();
    void OnClose() { OnButtonCancel(); }

    // ----- A heat entered again, taken out as the program waits
    // With steps, a heat entered again does not hold up its choice: its
    // games are taken out of the standings and its file emptied by
    // StepRemoval (the other heats' games read a file a step, the last step
    // the rest), which the dialog calls while it waits for the user. Every
    // command of the dialog finishes what is left before it does its own
    // work, so it finds what it would find without steps. Until then the
    // event file and the heat file stay as they were: a heat counted and
    // still whole.
    void SetRemovalInSteps(bool steps) { m_removalInSteps = steps; }
    bool RemovalPending() const { return m_removalPending; }
    // One step; false when nothing is left.
    bool StepRemoval();

    // ----- What the widgets show
    struct Buttons {
        bool weiter = true;
        bool zurueck = false;
        bool ergebnisse = false;
        bool ok = false;
    };
    struct Banner {
        std::string title;
        std::string description[5];
        bool red = false;
        int height = 0;
        int titleSize = 16;
        int descriptionSize = 16;
        int textMargin = 0;
        int descriptionIndent = 0;
        int alignment = 0;
        bool operator==(const Banner&) const = default;
    };
    struct Texts {
        std::string caption, ok, zurueck, weiter, cancel, ergebnisse, durchgang, runde;
    };
    enum class Focus { None, StarterNet, StarterPenaltyLabel, OpponentPenaltyLabel };
    enum class End { None, Accepted, Cancelled };

    Buttons m_buttons;
    Banner m_banner;
    Texts m_texts;
    Focus m_focus = Focus::None; // taken by the dialog once it moved the focus
    End m_end = End::None;
    std::string m_heatText; // heat combo
    std::vector<std::string> m_heatItems;
    std::string m_strRunde = "1"; // round combo
    std::vector<std::string> m_roundItems;
    // The dialog's client width in pixels; the header indents its texts by it.
    int m_clientWidth = 760;
    QWidget* m_owner = nullptr; // owner of message boxes

    // ----- The card's state
    int m_nDurchgang = 1;
    int m_nBahn = 1;
    int m_nFinalPair = 0;
    int m_nStartNrAnspieler = 0;
    int m_nStartNrGegner = 0;
    bool m_bShowSavedCards = false;
    bool m_bReadOnly = false;
    bool m_bNetPreset = false;
    bool m_bScheduleXml = false;
    PairingTable m_Pairing{};
    int m_nScheduleDurchgaenge = 0;
    int m_nScheduleBahnen = 0;
    std::string m_strStartDurchgang;
    std::string m_strStartRunde;

    // The number of lanes of the heat shown.
    int LaneCount() const;
    // The highest heat a typed heat may name.
    int HighestHeat() const;

protected:
    // The modeless result list of the heat; the dialog makes and destroys it.
    virtual void OpenResultList() {}
    virtual void ReleaseResultList() {}
    virtual bool HasResultList() const { return false; }
    // The schedule's pairing of heat m_nDurchgang, its number of heats and of
    // lanes, from the schedule file of the mode.
    virtual void LoadScheduleXml();

    CGleitorViewData& m_view;
    CIniTextFile m_IniFile{4};
    CLaneCardResults m_results;

private:
    enum class HeaderKind { Computed, Schedule, Final };
    bool FinalsInPairs() const;
    bool ScheduleMode() const;
    HeaderKind GeneralHeaderKind() const;

    // Cell rules.
    void RunCellRule(int cell);
    // `noneWhenEmpty`: a row (a side) without any value gets an empty sum
    // (net value) rather than "0".
    void RecomputeRowSum(int cell, bool noneWhenEmpty = false);
    void RecomputeNet(int base, bool noneWhenEmpty = false);
    // The program sets the cell's text: its rule runs, but an emptied cell
    // changes nothing else.
    void SetCellText(int cell, const std::string& text);

    // Set-up.
    bool InitCommon(HeaderKind kind);
    bool OpenLanguageFile();
    void WarnEventNotSaved();
    bool EnsureHeatFolder();
    void EndWithoutSteps();

    // Header.
    void UpdateHeader(HeaderKind kind);
    void UpdateCardHeader(HeaderKind kind);
    void UpdateFinalCardHeader(int row);
    void ShowGame(const std::string& heatLine, const std::string& laneLine);
    void ShowNoGame();
    int TextWidth() const;
    bool IsNoShow(const standings::StatusTexts& texts, const std::string& status) const;

    // Heat files.
    bool LoadHeatFile(bool create);
    int HeatSections() const;
    bool HoldsCards() const { return HeatSections() >= 1; }
    bool LoadCard();
    // `heatFileOpen`: as CLaneCardResults::AppendCardSection takes it. The
    // card is on disk, durable, when it returns true; false after a message,
    // the lane and its cells as they were.
    bool StoreCard(bool append, bool heatFileOpen = false);
    void SyncResults();
    bool NetCheck(bool noGameException);
    bool TakeHeatFromCombo();
    std::optional<int> ValidHeat(const std::string& text) const;
    std::string HeatFilePath() const;
    // Why the heat file at `path`, or its folder, may not be written; none
    // where it may.
    static plat::WriteFailure HeatFileRefused(const std::string& path);

    // Heat and round choice.
    void ChooseCommon(bool pairs);
    void EnterHeat(bool pairs, bool heldCards);
    // What is left of the removal, now: the heat's games out of the
    // standings, then its file emptied. False where that save failed now:
    // the heat is only shown, and the command that asked does nothing more.
    bool FinishRemoval();
    void ViewStoredHeat(bool pairs);
    void EmptyHeldHeatFile();
    void ArriveAtLastLane();

    // Nothing typed is lost unasked: every heat file this run enters is
    // remembered as it was. A heat entered again (its games taken out of the
    // standings) that is not stored again by OK is given back, file and
    // standings, whenever the dialog ends; the heat shown goes back to what it
    // held when its cards are discarded.
    struct HeatSnapshot {
        std::string path;
        int heat = 0;
        int round = 0;
        bool existed = false;
        std::string bytes;
        bool reentered = false; // its games were in the standings
        entrynote::State noteBefore = entrynote::State::None;
        std::string noteEventBefore; // the event file that note named
    };
    const HeatSnapshot* EnteredHeat(const std::string& path) const;
    // Remembers the heat shown (its file as it is on disk now); a heat
    // entered again also the standings, once per run.
    void RememberHeat(bool reentered);
    // Writes a remembered file back (removes it when it was not there), and
    // its note as it was.
    void RestoreFile(const HeatSnapshot& heat);
    // The note of the heat's entry (not in finals in pairs, whose standings
    // are not built from the heat files). `starting`: as the heat is
    // entered, the note made durable; else as the entry ends.
    void SetNote(const HeatSnapshot& heat, entrynote::State state, bool starting = false);
    // The dialog ends without OK: every heat entered again, file and
    // standings as before.
    void RestoreReenteredHeats();
    // OK stored heat `storedPath` (or the run ends without it, empty):
    // every other heat entered again comes back, its games into the
    // standings of now; the cards stored on any other heat of the run count
    // as every stored game does.
    void GiveBackReenteredHeats(const std::string& storedPath);
    // Tells which heats were given back.
    void ReportRestored(const std::vector<HeatSnapshot>& heats);
    // "Durchgang <heat>, Runde <round>" as the messages name a heat.
    std::string HeatLine(int heat, int round) const;
    // A stored heat keyed again is one change from the question to the end
    // of the run (eventfile/changenote.h): before the event is saved
    // without it, what the run may write for it is kept beside the event,
    // so a program ended before the run ends opens with the heat as it
    // stood. False, told, where that cannot be kept: the heat is then only
    // shown.
    bool KeepForReentry();
    // After the save at the question without the heat (`saved`: it
    // succeeded). Where it failed (told): the rows as they were, the heat
    // only shown, its file untouched, and false.
    bool RemovalSaved(bool pairs, bool saved);
    // The run ends: the change is done where the event file holds what the
    // run leaves; where it could not be saved after Cancel, every file goes
    // back to what the event file holds (as before the run).
    void EndChange(End end);
    // Cancel, Escape or the close box would throw away cards typed on the
    // lane shown or stored in this run for the heat shown.
    bool HasCardsToLose() const;
    void Leave(End end);
    // Every check that can refuse OK, made before OK changes anything (told,
    // true where one refuses): the card; then the heat file's rights and
    // the records the rows are counted from, each read, and written where
    // OK writes it (the record of games taken off where OK builds rows
    // again from the stored games, that of deleted teams where the heat
    // shown was keyed anew).
    bool OkRefused();
    // OK refused: the focus goes where the outcome says the card lacks a value.
    void StayOn(const CLaneCardResults::Outcome& outcome);
    // A status change left to finish later is finished now (false, told,
    // while it cannot be). Its walk builds every row from every stored
    // heat: from then on the rows may count the lanes this run stored.
    bool FinishWaitingChange();
    // OK on a heat entered again: the record of deleted teams forgets their
    // games there, before the rows count the heat, through `writes`, which
    // puts it back as it stood should the heat not be counted. False, told,
    // where it cannot be written.
    bool RecordKeyedAnew(heatfile::WritesTogether& writes, bool changeFinished);

    // Messages (texts from a key file of their own).
    std::string Text(const char* section, const char* key) const;
    std::string Msg(int number) const;
    int Show(const std::string& text, lang::Caption caption, unsigned flags) const;

    heatfile::LaneCardRecord m_cells;
    // The cells as the program showed them on the lane: what differs is typed.
    heatfile::LaneCardRecord m_cellsShown;
    void CardShown() { m_cellsShown = m_cells; }

    bool m_removalInSteps = false;
    bool m_removalPending = false;
    heatfile::ReadAhead m_removalReading;

    std::vector<HeatSnapshot> m_heatsBefore;
    changenote::Change m_change;
    // The rows as the question found them, until the save without the heat.
    std::optional<plat::ReportListSnapshot> m_rowsAtQuestion;
    // A heat entered again could not be written back: its change stays for
    // the next Open, which puts it back.
    bool m_restoreFailed = false;
    // The rows as the first heat entered again found them.
    std::optional<plat::ReportListSnapshot> m_rowsBefore;
    // A status change was finished in this run: its walk counted every
    // stored heat, so the rows may count lanes this run stored. OK then
    // builds the heat's teams again instead of adding its games, and a run
    // that ends without OK builds every row again from the heat files as
    // it leaves them.
    bool m_rowsCountEntered = false;
};
