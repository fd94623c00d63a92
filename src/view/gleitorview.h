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

#include "app/commands.h"
#include "results/standings.h"
#include "view/multicolumnsortlistview.h"
#include "view/viewdata.h"

#include <QColor>
#include <QPixmap>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CCaptionedPopupMenu;
class QAction;
class QMenu;
class QPainter;

namespace plat {
class ReportListView;
}

class CGleitorView : public CMultiColumnSortListView, public CGleitorViewData {
    Q_OBJECT
public:
    explicit CGleitorView(QWidget* parent = nullptr);
    // Destroys the dialogs still open in the modeless slots, each once.
    ~CGleitorView() override;

    using CGleitorViewData::GetColumnCount;

    // The folder of the running program (no trailing separator).
    static std::string GetProgramFolder();

    void SetLoadedListStyle() override;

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
    static void PaintBitmap(QPainter& painter, const QRect& destination, const QPixmap& bitmap, const QRect& source);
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
    // Takes the games won against the absent team of `row` off its opponents.
    void DeductAbsentTeamGames(int row);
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

    // The print preview's toolbar buttons, forwarded by the main frame.
    void ReleaseViewResources();
    void SnapshotPreview();

    // A picture drawn as the view's background (set by the preview snapshot).
    bool m_hasBackground = false;
    QPixmap m_hBackground;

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
    // `run` runs the dialog that is built; without it a stand-in shows.
    int RunModalDialog(ViewDialog kind, const std::function<int()>& run = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

    CommandMap m_commands;

private:
    SlotDialogFactory m_slotDialogFactory;
    ModalRunner m_modalRunner;
    PopupMenuRunner m_popupMenuRunner;

    // Creates the dialog into an empty slot; a dialog whose window could not
    // be made does not stay there. True when a dialog was created and shown.
    bool OpenDialogInSlot(DialogSlot& slot, ViewDialog kind);
    void CloseDialogInSlot(DialogSlot& slot);
    void CloseDialog(ViewDialog kind);
    std::string DialogTitle(ViewDialog kind) const;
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
    void MarkAndRecompute(RowStatus status);
    // Saves after a status change: the team save, or Save in finals groups.
    void SaveAfterStatusChange();
    void ChangePenalty(int pointsDelta, bool lift);
    // The heats of one round the status walks visit.
    int HeatsPerRound();

    int RowCount() const;
    bool IsUiThread() const;
};
