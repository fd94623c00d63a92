#pragma once
// What the target entry dialogs do, without their windows: start number, name
// and the four lane scores of one or two heats of a participant, with the sum
// of each heat and the total following the lanes. CZielschiessen1Dlg and
// CZielschiessen2Dlg copy their fields into these members before a handler
// and show them afterwards.
//
// The mode is fixed when the dialog opens. Opened from the menu it appends
// participant after participant to the view's list; opened by a row
// activation it shows that row, and Weiter and Zurück write it back and walk
// on. The row shown is known by its item data, so it is followed through the
// view's sorts, inserts and deletes, and the values of a row that is gone
// are never written into another row. Of the row shown only what was typed
// is written back: a start number, name or lane not typed into since the
// window showed it takes what the row holds now, and so does the sum of a
// heat none of whose lanes was typed (a status set from the row menu, with
// its sort key in the sum, stays). Whenever a participant's scores change
// (appended, rewritten or deleted) the list is ranked at once as Sortieren
// ranks it, so the places always fit the scores. Once another event
// is shown than the one the dialog was filled from, it writes nothing and
// closes.

#include "entry/shownrow.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CGleitorViewData;
class CIniTextFile;

class CTargetEntryLogic {
public:
    // `heats` is 1 or 2.
    CTargetEntryLogic(CGleitorViewData& view, int heats);
    ~CTargetEntryLogic();
    CTargetEntryLogic(const CTargetEntryLogic&) = delete;
    CTargetEntryLogic& operator=(const CTargetEntryLogic&) = delete;

    // Whether the dialog stays open after a handler, or is to be closed
    // through the view (nothing of it may be touched afterwards).
    enum class Result { Stay, Close };

    // The dialog's section of the language file.
    static const char* Section(int heats);
    int Heats() const { return m_heats; }

    // Fills the members when the window exists: the highest lane score from
    // the dialog's section of `texts`, the name list, then the mode (read
    // here, once) with the first participant to show.
    void Fill(const CIniTextFile& texts);

    bool IsEditMode() const { return m_editMode; }
    // The list row shown in row-editing mode; -1 in new-entry mode and once
    // the row shown is gone.
    int ShownRow() const { return m_shown.Row(); }
    // Start number, name, lanes and sums that were not typed into since the
    // row showed them take what the row holds now.
    void FollowShownRow();
    // Called whenever a cell that the window shows may have changed behind
    // it (the window follows the row once the change is over).
    std::function<void()> m_shownRowChanged;

    // --- Handlers (the members hold what the fields show)
    // Lane `lane` (0 to 3) of heat `heat` (0 or 1) was changed.
    void OnChangeLane(int heat, int lane);
    void OnChangeStartNumber();
    // delta -1 is the up arrow, every other delta the down arrow.
    void OnDeltaPosStartNumber(int delta);
    Result OnOK();
    Result OnNext();
    Result OnBack();
    Result OnDelete();

    // --- Members exchanged with the fields
    std::string m_startNumber;
    std::string m_participantName;
    // Lanes 1 to 4 of heat 1 and of heat 2 (the second unused with one heat).
    std::array<std::array<std::string, 4>, 2> m_laneScore;
    std::array<int, 2> m_heatSum{};
    int m_totalSum = 0;
    // Column 0 of the row shown as it was loaded; the dialog never writes
    // a place, the ranking does.
    std::string m_rankText;
    int m_maxLaneScore = 60;

    // The name field's item list (sorted without regard to case); the
    // revision rises whenever it changes.
    std::vector<std::string> m_nameItems;
    int m_itemsRevision = 0;
    // Set by a handler after which the name field takes the keyboard focus.
    bool m_focusName = false;
    // Set when a store was refused for the start number, which takes it.
    bool m_focusStartNumber = false;

private:
    enum class Command { Next, Back, OK };
    Result Step(Command command);
    Result ShowRowOrClose(int row);
    void ClearParticipant();
    void LoadRow(int row);
    // True when a lane score or a sum of the row changed.
    bool WriteRow(int row);
    // The fields of the columns shown, in their order; the sums are not
    // among them (nullptr): they follow the lanes.
    std::vector<std::string*> ShownFields();
    // Whether a lane of `heat` was typed into since the row showed it.
    bool HeatTyped(int heat) const;
    // Follows the row and shows its sums: those of the heats in `typed`
    // from their lanes, the others as the row holds them.
    void FollowWithSums(const std::array<bool, 2>& typed);
    // Ranks the list as Sortieren does, since a place that no longer fits
    // the scores must not be shown or printed; the row where the participant
    // at `row` stands afterwards (`row` itself when there is none).
    int RankFollowing(int row);
    void AppendRow();
    void RecomputeHeatSum(int heat);
    void RecomputeSums();
    // The first row other than `except` whose start number names the
    // participant `number` names, or -1.
    int RowWithStartNumber(const std::string& number, int except = -1) const;
    // The next new participant's number: the one after the rows counted,
    // or the next that no row holds.
    std::string ProposeStartNumber() const;
    void WarnStartNumberTaken() const;
    void CheckStartNumber() const;
    // Whether the start number typed may be written for the participant at
    // `ownRow` (-1 for a new one), and then in its plain form ("012" as
    // "12"). False after the warning when another row holds it.
    bool AcceptStartNumber(int ownRow);
    // The participant shown was deleted behind the window.
    void ReportShownRowGone() const;
    // The event the dialog was filled from is still shown, in its mode;
    // otherwise false after a message.
    bool EventStillFits() const;
    void FillNameList();
    void AddNameToHistory();
    // Puts `name` into the name list unless it stands there.
    void Offer(const std::string& name);

    // Null once the list is gone.
    plat::ReportList* List() const { return m_shown.List(); }

    CGleitorViewData& m_view;
    const int m_heats;
    // The view's event count when the dialog was filled.
    unsigned m_filledFor = 0;
    bool m_editMode = false;
    // The row shown in row-editing mode: start number, name, and per heat
    // its lanes and sum, then the total of two heats.
    CShownRow m_shown;
    // Names the history file could not keep: offered while the dialog is open.
    std::vector<std::string> m_namesNotKept;
};
