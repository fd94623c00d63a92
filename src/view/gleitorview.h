#pragma once
// The main view: the window that shows the event's list. Its fields are the
// plain CGleitorViewData it inherits; its commands are entries of its command
// table, which the main frame asks before itself and the application. Only
// the UI thread enters it.
//
// Commands are added to the table in RegisterCommands():
//     m_commands.On(cmd::TeamGroupA, [this] { SetupTeamGroupA(); });
//     m_commands.On(cmd::InputTeams, [this] { OnInputTeams(); },
//                   [this](CCmdUI& ui) { OnUpdateInputTeams(ui); });

#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "platform/commands.h"
#include "printing/printjob.h"
#include "results/readahead.h"
#include "results/standings.h"
#include "view/multicolumnsortlistview.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CCaptionedPopupMenu;
class CMyPreviewView;
class CPrintLayout;
class ILaneCardPrintDialog;
class IListPrintouts;
class IParticipantListPrintDialog;
class IPaymentPrintDialog;
class PrintContext;
class QAction;
class QMenu;
class QPainter;
class QPrinter;

namespace plat {
class ReportListView;
}

namespace deductions {
class Record;
}

namespace statuswalk {
struct CountedGames;
}

class CGleitorView : public CMultiColumnSortListView, public CGleitorViewData, public CPrintView {
    Q_OBJECT
public:
    explicit CGleitorView(QWidget* parent = nullptr);
    // Destroys the dialogs still open in the modeless slots, each once.
    ~CGleitorView() override;

    using CGleitorViewData::GetColumnCount;

    // The folder of the running program (no trailing separator).
    static std::string GetProgramFolder();

    void SetLoadedListStyle() override;
    // The right edge of the view's window on screen, in pixels.
    int ViewWindowRight() const override;

    // Runs once, when the main frame first shows the view.
    virtual void OnInitialUpdate();
    // The points for a win, a draw and a loss from the settings file.
    void ReadPoints();
    // The list font and its colour from the settings file, set on `list`.
    void ReadListFont(plat::ReportListView* list);
    // The text colour every row is drawn in; none while the list-font
    // settings are not to be shown in the list.
    std::optional<QColor> ListTextColour() const;

    // Paints the background picture, when one is set, over the client area;
    // otherwise nothing. The list's rows are drawn on top.
    void OnDraw(QPainter& painter, const QRect& client);
    // Paints `source` of the picture into `destination`, stretched when the
    // sizes differ.
    static void PaintBitmap(QPainter& painter, const QRect& destination, const QImage& bitmap, const QRect& source);
    // Widths that fit caption and contents, of every column or of one.
    void AutoSizeAllColumns();
    void AutoSizeColumn(int column);

    // --- Event modes and their column layouts
    void OnNewEvent();
    void SetupTeamGroupA();
    void SetupTeamGroupB();
    void SetupTarget1Event();
    void SetupTarget2Event();

    // The list's captions and the banner bars in the language just chosen,
    // one operation per kind of list layout; the main frame's language switch
    // calls the ones that fit the mode.
    void RelabelTeamColumns();
    void RelabelSpecialScheduleColumns();
    void RelabelFinalsColumns();
    void RelabelTarget1Columns();
    void RelabelTarget2Columns();
    void RelabelLoadedTarget1Columns();
    void RelabelLoadedTarget2Columns();
    // "12 Mannschaften - 11 Durchgänge - 6 Bahnen - 0 Pause" for the special
    // schedule named in m_specialScheduleName.
    std::string FormatSpecialScheduleCaption();

    // --- Input commands and the modeless dialog slots
    void OnInputTeams();
    void OnInputTargetNames();
    void OnInputLaneCards();
    void OnContestData();
    void OnUpdateInputTeams(CCmdUI& ui);
    void OnUpdateInputTargetNames(CCmdUI& ui);
    void OnUpdateInputLaneCards(CCmdUI& ui);

    // Each closes the dialog of its slot, deletes it and empties the slot; a
    // dialog calls its own as its last action and touches nothing afterwards.
    void CloseTeamEntryDialog();
    void CloseTarget1NamesDialog();
    void CloseTarget2NamesDialog();
    void CloseContestDataDialog();
    // Another event takes the place of the one shown: every modeless window
    // of the slots closes, a names window opened from a row without its save.
    void OnEventReplaced() override;
    // A heat folder or heat file that is not what it should be is named; a
    // status change that a stopped program left unfinished is finished; then
    // the event's heat files are read ahead while the program waits for the
    // user (one file each time the event loop is idle).
    void OnEventOpened(const std::string& path) override;
    // Runs what is left of the read-ahead at once (the benchmark's "after a
    // while"), a status change left to steps first; true when something of
    // the read-ahead was left.
    bool FinishReadAhead();
    void ClosePaymentDialog();
    void CloseLaneCardPrintDialog();
    void CloseParticipantListDialog();
    // The old association dialog's slot, which nothing fills.
    void CloseSponsorDialog();

    // --- The row menu: status and penalties of the selected row
    // The list layouts the row menu tells apart, and what it marks a row with.
    enum class RowLayout { None, Team, Pairs1, Pairs2, Target1, Target2 };
    enum class RowStatus { Disqualified, Absent, Excused, Readmitted };
    // A right click: shows the row menu at `globalPos` and carries out the
    // command chosen.
    void BuildRowContextMenu(const QPoint& globalPos);
    // The row menu for the selected row; null when no event mode is set or
    // no row is selected.
    std::unique_ptr<CCaptionedPopupMenu> CreateRowContextMenu();
    void OnRowDisqualify();
    void OnRowNotPresent();
    void OnRowExcused();
    void OnRowReadmit();
    void OnRowDelete();
    // With steps (the program's window), a team's disqualification or excuse
    // shows the row's mark at once and leaves the rest to the steps the
    // program takes while it waits: the heat files' games read, the "0"s to
    // write made, then the team's games zeroed in the heat files and the
    // standings rebuilt and ranked, and last the event saved, as without
    // steps at once. The user's next input (platform/inputguard.h), every command of
    // the view, another status change and another event finish it first.
    void SetStatusChangeInSteps(bool steps) { m_statusChangeInSteps = steps; }
    bool StatusChangePending() const { return m_pendingStatus != nullptr; }
    // One step; false when nothing is left.
    bool StepStatusChange();
    // What is left, at once; true when a change was pending.
    bool FinishStatusChange();
    // Takes the games won against the absent team of `row` off its
    // opponents: each game of `counted` (the games the rows were just built
    // from) that an opponent without a status won, or drew, against it, and
    // writes that down in `record` (what the rebuild kept of the record).
    // What failed where it cannot be written: the caller puts the rows back.
    plat::WriteResult DeductAbsentTeamGames(int row, const statuswalk::CountedGames& counted,
                                            deductions::Record& record);
    void OnRowSmallPenalty();
    void OnRowBigPenalty();
    void OnRowLiftSmallPenalty();
    void OnRowLiftBigPenalty();

    // A double click on a row or Enter: the row's entry dialog.
    void OnRowActivate(int row);

    // --- Special schedule
    void OnSpecialSchedule();
    // Reads the schedule file of the mode into m_scheduleLaneCount,
    // m_scheduleHeatCount and the games of heat m_scheduleHeat.
    void LoadSpecialSchedule();

    // --- Group switch and the settings dialogs
    void OnSwitchGroups();
    void OnPromotionRelegation();
    void OnAssociationSponsors();
    void OnFinals();
    void OnPdfReaderPath();
    void OnProperties();

    // --- Recent files and the tournament reset
    // Entry `index` (0 to 3) of the recent-file list.
    void OnOpenRecentFile(int index);
    void OnResetTournament();

    // --- The club-data manager, behind its log-in
    void OnClubDataManager();

    // --- The layout program
    void OnLayout();
    void StartLayoutProgram();

    // --- Print commands that open a modeless print dialog
    void OnPrintPaymentConfirmation();
    void OnPrintParticipantList();
    void OnPrintSchedule();
    void OnPrintLaneCards();
    void OnPrintTeamStripes();
    void OnPrintBlankTeamStripes();
    void OnPrintGameResults();

    // --- PDF documents: each writes its file into "Dokumente" and shows it
    void OnPdfRefereeReport();
    void OnPdfStartCardFront();
    void OnPdfStartCardBack();
    void OnPdfStartCardBothSides();
    void OnPdfTargetStartCards();
    void OnPdfCertificates();

    // --- Display settings
    void OnShowQuotient();
    void OnHideQuotient();
    void OnShowGameResults();
    void OnHideGameResults();
    void OnRefereeStacked();
    void OnRefereeSideBySide();

    // --- Update handlers: enable, disable and check from the event's state
    void OnUpdateDisabled(CCmdUI& ui);
    void OnUpdateSwitchGroups(CCmdUI& ui);
    void OnUpdateTournamentAbort(CCmdUI& ui);
    void OnUpdateResetTournament(CCmdUI& ui);
    void OnUpdateCertificate(CCmdUI& ui);
    void OnUpdateSort(CCmdUI& ui);
    void OnUpdatePromotionRelegation(CCmdUI& ui);
    void OnUpdatePrintPaymentConfirmation(CCmdUI& ui);
    void OnUpdatePrintParticipantList(CCmdUI& ui);
    void OnUpdatePrintSchedule(CCmdUI& ui);
    void OnUpdatePrintLaneCards(CCmdUI& ui);
    void OnUpdatePrintTeamStripes(CCmdUI& ui);
    void OnUpdatePrintGameResults(CCmdUI& ui);
    void OnUpdatePrintBlankTeamStripes(CCmdUI& ui);
    void OnUpdatePrintAssociationResults(CCmdUI& ui);
    void OnUpdateShowQuotient(CCmdUI& ui);
    void OnUpdateHideQuotient(CCmdUI& ui);
    void OnUpdateShowGameResults(CCmdUI& ui);
    void OnUpdateHideGameResults(CCmdUI& ui);
    void OnUpdateRefereeStacked(CCmdUI& ui);
    void OnUpdateRefereeSideBySide(CCmdUI& ui);

    CommandMap& GetCommandMap() { return m_commands; }

    // --- Printing and the print preview (viewprint.cpp)
    // Print (57607) and the print dialogs' Drucken: the finals question,
    // then the print dialog and the pages.
    void OnFilePrint();
    void PrintList();
    // Direct print (57608): the pages on the printer as it is set, without
    // the print dialog and the finals question.
    void OnFilePrintDirect();
    // Preview (57609). Every job, whatever command started it, reads the
    // picture settings first, and one that prints the team standings the
    // place ranges (ReadJobSettings).
    void OnFilePrintPreview();
    void PreviewList();
    // The association's short list of a two-heat target event (32825).
    void OnAssociationResults();
    void OnResultListPrint();
    void OnResultListPreview();
    // In finals mode with no print dialog open: whether the finals are
    // printed with the group tables, and the finals set-up after OK. In a
    // preview a cancelled set-up means without them.
    void AskFinalsWithGroups(bool preview);

    // Who draws the pages of a job.
    enum class PagePainter {
        None,
        TeamStandings,
        FinalPairsStandings,
        FinalPairsWithGroupTables,
        FinalGroupsStandings,
        FinalGroupsWithGroupTables,
        TargetOneHeatResults,
        TargetAssociationResults,
        TargetTwoHeatsResults,
        PaymentConfirmations1,
        PaymentConfirmations2,
        PaymentConfirmations3,
        Schedule,
        ParticipantList,
        LaneCards1PerPage,
        LaneCards2PerPage,
        LaneCards4PerPage,
        FinalLaneCards1PerPage,
        FinalLaneCards2PerPage,
        FinalLaneCards4PerPage,
        ScheduleLaneCards1PerPage,
        ScheduleLaneCards2PerPage,
        ScheduleLaneCards4PerPage,
    };
    // The print context of a job of `printout`, made at its start, so that
    // it prints what the event and the settings files hold, whatever ran
    // before it: everything every printout reads (printing/printcontext.h),
    // the header and footer pictures with the top margin (read into the
    // event too, for the PDF documents), for the standings of a team event
    // the place ranges and their fonts, and for a final with the group
    // tables those tables.
    std::shared_ptr<PrintContext> ReadJobSettings(PagePainter printout);
    // The job's context (ReadJobSettings), then the page count: the rules
    // for the mode and the open print dialog, each leaving m_pageCount as it
    // was where it has nothing to count.
    bool OnPreparePrinting(CPrintInfo& info) override;
    // Once a job: the stored top margin did not fit the paper, and the
    // printout, which uses it, begins at the nearest that does.
    void ReportTopMarginCut(const PrintContext& context);
    void CountPages(const PrintContext& context);
    // Each page: the orientation of the mode or dialog (the page number
    // goes to the painter with the page).
    void OnPrepareDC(CPrintInfo& info) override;
    // 1 portrait, 2 landscape, 0 leaves the printer's orientation.
    int PageOrientation() const;
    // One page object for the page, handed to exactly one painter.
    void OnPrint(plat::DrawSurface& dc, CPrintInfo& info) override;
    void OnEndPrintPreview();

    PagePainter ChoosePagePainter() const;
    // A printout that shows games read from the heat files (the game-result
    // sheets, the team standings with the heat's games) shows them only once
    // a status change left waiting is finished in them: false (told) while it
    // cannot be, and nothing is printed.
    bool HeatFilesReadyFor(PagePainter painter);
    // The main window's print commands print what an open lane-card print
    // dialog shows, as its own buttons do: its choices taken, false (told)
    // when it refuses them.
    bool TakeLaneCardPrintChoices(bool preview);
    // Page `number` of the job with `context`.
    void PaintPage(PagePainter painter, const PrintContext& context, CPrintLayout& page, int number);

    // The open print dialogs as printing sees them; null while closed or
    // when the dialog in the slot has no print record.
    IPaymentPrintDialog* PaymentPrintDialog() const;
    ILaneCardPrintDialog* LaneCardPrintDialog() const;
    IParticipantListPrintDialog* ParticipantListPrintDialog() const;
    // The printouts of the list; tests put their own in place.
    IListPrintouts& Printouts() { return *m_printouts; }
    void SetPrintouts(std::unique_ptr<IListPrintouts> printouts);
    // The printer of print jobs and previews: the application's, or the
    // view's own without the application.
    QPrinter& JobPrinter();
    // The preview while one is shown.
    CMyPreviewView* Preview() const;

    // --- The preview's snapshot (viewsnapshot.cpp)
    // The preview toolbar's close and snapshot buttons, forwarded by the main
    // frame: the snapshot is kept until the preview closes.
    void ReleaseViewResources();
    void SnapshotPreview();
    // Captures `window` (the window under the centre of the preview's page
    // area `preview`), shows the picture and saves it on "Speichern".
    void CaptureAndShowSnapshot(QWidget* preview, QWidget* window);
    // The part of `window` inside `clip` that the screen shows; null when
    // there is no window or nothing of it is on the screen.
    static QImage CaptureWindowBitmap(QWidget* window, QWidget* clip);
    // The save dialog and the picture file of the snapshot.
    void SaveSnapshotAs();

    // The picture of the last snapshot, held until the preview closes.
    bool m_hasBackground = false;
    QImage m_hBackground;

    // The dialogs the view creates.
    enum class ViewDialog {
        TeamEntry,
        Target1Names,
        Target2Names,
        ContestData,
        Payment,
        LaneCardPrint,
        ParticipantList,
        // modal
        LaneCards,
        SpecialScheduleChoice,
        Finals,
        PromotionRelegation,
        AssociationSponsors,
        PdfReaderPath,
        Properties,
        ClubDataManager,
        ShowCapture,
    };
    // A modeless dialog just constructed, and how to create its window.
    struct SlotDialog {
        QWidget* dialog = nullptr;
        std::function<bool()> createAndInit;
    };

    // Construct the modeless dialog of a slot (owned by the view), run a
    // modal dialog (plat::IDOK when it ended with OK) and run a popup menu
    // (the action chosen, or null). Tests put their own in place; empty
    // restores the program's.
    using SlotDialogFactory = std::function<SlotDialog(ViewDialog)>;
    using ModalRunner = std::function<int(ViewDialog)>;
    using PopupMenuRunner = std::function<QAction*(QMenu&, const QPoint&)>;
    void SetSlotDialogFactory(SlotDialogFactory factory) { m_slotDialogFactory = std::move(factory); }
    void SetModalRunner(ModalRunner runner) { m_modalRunner = std::move(runner); }
    void SetPopupMenuRunner(PopupMenuRunner runner) { m_popupMenuRunner = std::move(runner); }

protected:
    virtual void RegisterCommands();
    SlotDialog CreateSlotDialog(ViewDialog kind);
    // `run` runs a dialog the view does not know by its kind.
    int RunModalDialog(ViewDialog kind, const std::function<int()>& run = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

    CommandMap m_commands;

private:
    void ScheduleReadAhead();
    heatfile::ReadAhead m_readAhead;
    bool m_readAheadScheduled = false;

    // When the last click on the list ended (the event's time stamp).
    std::optional<quint64> m_lastListClick;

    bool DoPrintPreview();
    void RunPrint(bool direct);
    void RunPreview(bool associationList);
    // The preview's commands when no main frame shows it.
    void OnPreviewCommand(int id);
    void CountLaneCardPages(ILaneCardPrintDialog& dialog, int rows);
    // The pages of a printout that goes on as long as its rows: the
    // standings, the target lists, the schedule, the participant list and
    // the payment confirmations; 1 for any other.
    int CountListPages(PagePainter printout, const PrintContext& context);
    // What `count` makes of a page on the job's paper, which stays blank.
    int CountOnJobPaper(const std::function<int(CPrintLayout&)>& count);

    std::unique_ptr<IListPrintouts> m_printouts;
    QPointer<CMyPreviewView> m_preview;
    std::unique_ptr<QPrinter> m_ownPrinter;

    SlotDialogFactory m_slotDialogFactory;
    // Whether the participant-list window is made for the schedule.
    bool m_participantListForSchedule = false;
    ModalRunner m_modalRunner;
    PopupMenuRunner m_popupMenuRunner;

    // Creates the dialog into an empty slot; a dialog whose window could not
    // be made does not stay there. True when a dialog was created and shown.
    bool OpenDialogInSlot(DialogSlot& slot, ViewDialog kind);
    // The same for the print commands, which say so when the window could
    // not be made ("Dialog_nicht_erstellt").
    bool OpenPrintDialog(DialogSlot& slot, ViewDialog kind);
    void CloseDialogInSlot(DialogSlot& slot);
    // One print dialog for lane cards, team stripes and game results.
    void OpenLaneCardPrintDialog(bool& printout);

    // Reads the active language's name and loads its file into m_languageFile.
    void ReloadLanguageFile();
    // The mode's title and banner texts from m_languageFile.
    void ShowModeTexts(const char* bannerSection, const char* headerKey);
    void SetupTeamGroup(bool groupB);
    void SetupTargetEvent(int heats);
    // Whether the mode command keeps the rows of the list: its layout is
    // there already. Otherwise it empties the list for a new event.
    bool KeepsTeamLayout() const;
    bool KeepsTargetLayout(int heats) const;
    bool KeepsSpecialScheduleLayout() const;
    // A mode command that lays the list out anew puts another event in place
    // of the one shown (EventReplaced). Right after New or at the start the
    // list holds no layout, and the command only gives the new event its mode.
    void StartAnotherEventUnless(bool keepsLayout);
    // Removes column 0 `count` times; with `forgetFile` each removal also
    // forgets the event file.
    void RemoveColumns(int count, bool forgetFile);
    // Rewrites every caption from `section`; `keyOf` gives the key of a column.
    void RelabelCaptions(const char* section, const std::function<std::string(int)>& keyOf);
    void RelabelTargetColumns(const char* section, bool modeSet);

    RowLayout CurrentRowLayout() const;
    // The row the row menu's commands act on, or -1.
    int CommandRow() const;
    void MarkRow(RowLayout layout, int row, RowStatus status, const std::string& text);
    // Loads the language file into m_languageFile and returns the three status
    // texts; refuses with a message (nullopt) when they cannot tell a status.
    using StatusTextSet = standings::StatusTexts;
    std::optional<StatusTextSet> StatusTextsOrRefuse();
    // Without `inSteps` the heat files are walked before it returns.
    void MarkAndRecompute(RowStatus status, bool inSteps = true);
    // The heat files walked for the team marked at the selection mark, whose
    // row held `formerRow` before its mark; the list ranked and the event
    // saved, unless the heat files did not all take the change.
    void CompleteStatusChange(const std::vector<std::string>& formerRow);
    // A status change left to steps: kept by start number, for the
    // selection may move before the last step.
    struct PendingStatusChange {
        std::string startNumber;
        std::vector<std::string> formerRow;
        std::string eventPath;
        heatfile::ReadAhead reading;
        // The heat files walked and the list ranked: the save is left.
        bool walked = false;
        // The heat files took the change: the event is to be saved.
        bool save = true;
        // A step walks the heat files now; its message boxes take the user's
        // input, which asks for the rest of the change (finishAsked): the
        // step does that as soon as the walk is back.
        bool walking = false;
        bool finishAsked = false;
        // A failed save or the change left unfinished told, in any step.
        SaveTroubleTold told;
        // What the walk replaces, kept beside the event until the save.
        changenote::Change change;
    };
    // The same without the save; false when the team has no row any more.
    bool WalkStatusChange(PendingStatusChange& pending);
    // Shared with the step that walks it, which holds it through its
    // message boxes.
    std::shared_ptr<PendingStatusChange> m_pendingStatus;
    bool m_statusChangeInSteps = false;
    // A status change's heat files are walked and the list ranked after
    // them now. Finals in groups save as they rank: such a save must not
    // walk the change again, for that walk ranks and saves in turn.
    bool m_walkingStatusChange = false;
    // The start number of each row as the list was last painted: a press on
    // a row means the team the user saw there, though the steps may have
    // ranked the list anew since.
    std::vector<std::string> m_paintedStartNumbers;
    void RememberPaintedRows();
    // The event file as Open found it: the notes of changes left midway
    // are told apart by it (results/statusnote.h), also once one finisher
    // has saved the event.
    struct EventAsOpened {
        std::string digest;
        std::optional<plat::FileStamp> stamp;
    };
    // A status change whose note (results/statusnote.h) the event's heat
    // folder still holds is run again and saved, and the user is told.
    // With `leftForLater` (a record it counts from cannot be read), the
    // change waits for a later Open, nothing changed: its line goes there.
    void FinishInterruptedStatusChange(const EventAsOpened& opened, std::vector<std::string>* leftForLater);
    // A deletion of a row stopped between its records and the event's save:
    // each row whose team the record of deleted teams holds as deleted goes,
    // what was taken off for its wins goes where that record still holds
    // it, and the event is saved, whatever was saved since and with or
    // without the deletion's note (results/statusnote.h). A note whose row
    // no record holds never began: the row stays. Told either way; a record
    // that cannot be written deletes nothing. With `leftForLater` (a record
    // it decides by cannot be read) it waits for a later Open, nothing
    // changed, and a save meanwhile keeps its note for the file it wrote.
    void FinishStoppedDeletion(const EventAsOpened& opened, std::vector<std::string>* leftForLater);
    // Open: the cards a lane-card entry stored before the program stopped
    // count in the standings, which are built again from the heat files and
    // saved (told). With `leftForLater`, as above: a line for each heat
    // whose cards wait, the notes as they are.
    void CountStoppedEntry(std::vector<std::string>* leftForLater = nullptr);
    // Saves after a status change: the team save, or Save in finals groups.
    // An event left unsaved with a status change's note is told. With the
    // `change` of the command, what the save settles beside the event is
    // kept with it first.
    void SaveAfterStatusChange(changenote::Change* change = nullptr);
    // What was taken off for teams readmitted, disqualified or excused is
    // forgotten in its record once the event is saved so, by the save that
    // saves it (told where it cannot be written): the event file and the
    // record agree. So are the entry notes of heats that save counts.
    // Another event in place forgets what waited.
    void OnEventSaved(const std::string& savedPath) override;
    void ForgetLiftedDeductions();
    // The heat files a status change could not all write are written before
    // the event is; false (told) while they cannot be.
    bool FinishStatusChangeBeforeSave() override;
    // Before a command builds on the event: a change whose heat files are
    // not all written is walked, and the event saved as the status command
    // would have; false (told once) while the heat files still cannot be.
    // The selection mark stays on the team it was on.
    bool FinishStatusChangeFirst() override;
    bool FinishDeletionFirst() override;
    // Runs `finish`, which may walk and rank the list, and gives the row the
    // team at `row` stands in afterwards (`row` while it still holds it, and
    // a row outside the list as it is); none when `finish` fails or that
    // team has no row any more.
    std::optional<int> RowAfter(int row, const std::function<bool()>& finish);
    // The same for the team at the selection mark, which the mark follows.
    bool ForChosenTeam(const std::function<bool()>& finish);
    // The note of that change, written again where it is lost since (told);
    // `row` is the team's, -1 where no row carries its start number.
    void KeepStatusChangeNote(const StatusChangeLeft& change, int row);
    void ChangePenalty(int pointsDelta, bool lift);

    int RowCount() const;
    bool IsUiThread() const;
};
