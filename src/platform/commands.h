#pragma once
// Commands: every menu item, accelerator and toolbar button sends one number.
// A command is offered to the view first, then to the main frame, then to the
// application; the first that has a handler for the number runs it. Each
// command may also have an update handler that enables, disables and checks
// its item. It runs before a menu shows its items and before any command is
// carried out: a disabled command runs from no menu item, key or button.
//
// There is no automatic disabling: an item whose command has no handler
// anywhere stays enabled and does nothing when chosen. What must be greyed
// says so in an update handler (the edit commands, for one).

#include <QList>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace cmd {

enum : int {
    // File
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintDirect = 57608,
    FilePrintPreview = 57609,
    RecentFile1 = 57616,
    RecentFile2 = 57617,
    RecentFile3 = 57618,
    RecentFile4 = 57619,
    AppExit = 57665,
    // Edit
    EditUndo = 57643,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    // View
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    // Help and window
    AppAbout = 57664,
    HelpTopics = 57667,
    Help = 57670,
    ContextHelp = 57669,
    DefaultHelp = 57671,
    PreviousPane = 57681,
    // The print preview's toolbar
    PreviewClose = 58112,
    PreviewNumPage = 58113,
    PreviewNext = 58114,
    PreviewPrev = 58115,
    PreviewPrint = 58116,
    PreviewZoomIn = 58117,
    PreviewZoomOut = 58118,
    PreviewSnapshot = 58119,

    // Event
    ContestData = 32778,
    TeamGroupA = 32781,
    SwitchGroups = 32851,
    Finals = 32871,
    SpecialSchedule = 32924,
    TeamGroupB = 32782,
    Target1Heat = 32779,
    Target2Heats = 32780,
    TournamentAbort = 32918,
    ResetTournament = 32938,
    // Input
    InputTeams = 32773,
    InputTargetNames = 32777,
    InputLaneCards = 32798,
    // Print
    PrintPaymentConfirmation = 32818,
    PrintParticipantList = 32855,
    PrintSchedule = 32886,
    PrintLaneCards = 32822,
    PrintTeamStripes = 32829,
    PrintGameResults = 32831,
    PrintBlankTeamStripes = 32920,
    PrintAssociationResults = 32825,
    PdfRefereeReport = 32894,
    PdfStartCardFront = 32904,
    PdfStartCardBack = 32905,
    PdfStartCardBothSides = 32908,
    PdfTargetStartCards = 32910,
    PreviewResultList = 32931,
    PrintResultList = 32929,
    PdfCertificates = 32939,
    // Data
    DataSaveTeam = 32785,
    DataSaveTarget1 = 32788,
    DataSaveTarget2 = 32789,
    DataLoadTeam = 32791,
    DataLoadTarget1 = 32787,
    DataLoadTarget2 = 32790,
    Sort = 32792,
    // Language: item n of the language menu sends LanguageFirst + n; the
    // main frame handles the first 20 items (LanguageFirst to LanguageLast).
    LanguageFirst = 41348,
    LanguageLast = 41367,
    // Blank sheets
    SheetTeamCardFront = 32813,
    SheetTeamCardBack = 32884,
    SheetTarget = 32812,
    SheetRefereeReport = 32810,
    SheetPlayerPass = 32925,
    SheetTournaments = 32926,
    // Settings
    ShowQuotient = 32834,
    HideQuotient = 32836,
    ShowGameResults = 32889,
    HideGameResults = 32891,
    RefereeStacked = 32900,
    RefereeSideBySide = 32899,
    PromotionRelegation = 32853,
    AssociationSponsors = 32858,
    Properties = 32880,
    PdfReaderPath = 32941,
    // Miscellaneous
    ClubDataManager = 32922,
    Layout = 32932,
    // The row menu
    RowDisqualify = 32866,
    RowNotPresent = 32867,
    RowExcused = 32878,
    RowReadmit = 32877,
    RowDelete = 32869,
    RowSmallPenalty = 32913,
    RowBigPenalty = 32914,
    RowLiftSmallPenalty = 32915,
    RowLiftBigPenalty = 32916,
};

// The status-bar prompt of a command and, after a line break, its tooltip
// (UTF-8; the program's own German texts, not language texts). Empty when the
// command has none.
std::string prompt(int id);
std::string promptLine(int id);  // before the line break
std::string tooltipText(int id); // after it

} // namespace cmd

// What an update handler sets for one command. When a menu is being updated
// the item's action and its menu are given, so that a handler may rebuild
// items (the recent-file list does); otherwise both are null.
class CCmdUI {
public:
    explicit CCmdUI(int id, QAction* action = nullptr, QMenu* menu = nullptr)
        : m_nID(id), m_pAction(action), m_pMenu(menu)
    {
    }

    void Enable(bool on = true)
    {
        m_enabled = on;
        m_enableChanged = true;
    }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1)
    {
        m_check = check;
        m_checkChanged = true;
    }

    bool IsEnabled() const { return m_enabled; }
    int GetCheck() const { return m_check; }
    bool EnableChanged() const { return m_enableChanged; }
    bool CheckChanged() const { return m_checkChanged; }

    const int m_nID;
    QAction* const m_pAction;
    QMenu* const m_pMenu;

private:
    bool m_enabled = true;
    bool m_enableChanged = false;
    int m_check = 0;
    bool m_checkChanged = false;
};

using CommandHandler = std::function<void()>;
using RangeCommandHandler = std::function<void(int id)>;
using UpdateHandler = std::function<void(CCmdUI&)>;

// One object's command table. Entries are searched in the order added; the
// first entry for a number decides.
class CommandMap {
public:
    CommandMap& On(int id, CommandHandler handler, UpdateHandler update = {});
    CommandMap& OnRange(int first, int last, RangeCommandHandler handler);
    CommandMap& OnUpdate(int id, UpdateHandler update);
    CommandMap& OnUpdateRange(int first, int last, UpdateHandler update);

    bool HasHandler(int id) const;
    bool HasUpdateHandler(int id) const;
    // False when the map has no handler for the number.
    bool Run(int id) const;
    bool RunUpdate(CCmdUI& ui) const;

private:
    struct Entry {
        int first;
        int last;
        RangeCommandHandler handler;
        UpdateHandler update;
    };
    const Entry* findHandler(int id) const;
    const Entry* findUpdate(int id) const;
    std::vector<Entry> m_entries;
};

// Offers commands to the view's, the frame's and the application's tables in
// that order. Any of them may be missing.
class CommandRouter {
public:
    void SetViewCommands(const CommandMap* map) { m_view = map; }
    void SetFrameCommands(const CommandMap* map) { m_frame = map; }
    void SetAppCommands(const CommandMap* map) { m_app = map; }

    // Runs the first update handler for the command; false when none exists
    // (the item is then left as it is).
    bool Update(CCmdUI& ui) const;
    // Whether the command may run now: its update handler's answer, or true.
    bool IsEnabled(int id) const;
    // Runs the command unless it is disabled; true when a handler ran.
    bool Execute(int id) const;
    bool HasHandler(int id) const;

    // Updates the items of a menu that is about to show. Submenu items keep
    // the state the menu was built with.
    void UpdateMenu(QMenu* menu) const;
    // Updates free-standing actions such as toolbar buttons.
    void UpdateActions(const QList<QAction*>& actions) const;

    // The number a menu item, button or key action carries; 0 for none.
    static int CommandOf(const QAction* action);
    static void SetCommandOf(QAction* action, int id);

private:
    const CommandMap* m_view = nullptr;
    const CommandMap* m_frame = nullptr;
    const CommandMap* m_app = nullptr;
};
