#pragma once
// The event as the main view holds it: the report list (one row per team or
// participant, every value a cell text), the header, the mode flags and the
// layout bookkeeping, heats and rounds, points, print state and the dialog
// slots. It is a plain class so that event files, the results engine and the
// printouts work on it without a window; CGleitorView inherits it. What those
// do with the event are functions of their own folders that take it, const
// where they only read (docs/ARCHITECTURE.md, "The event's room").

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/heatfolder.h"
#include "event/pairingtable.h"
#include "platform/filewriter.h"
#include "platform/eventlock.h"
#include "platform/reportlist.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class CMyPropertySheet;

// The modeless dialogs of the view's slots are QWidgets owned by the view.
using DialogSlot = QWidget*;

class CGleitorViewData {
public:
    CGleitorViewData();
    virtual ~CGleitorViewData() = default;
    CGleitorViewData(const CGleitorViewData&) = delete;
    CGleitorViewData& operator=(const CGleitorViewData&) = delete;

    // --- List and files
    plat::ReportList m_list;
    plat::ReportList* m_pList = &m_list;
    int m_rowCount = 0;
    std::string m_eventFilePath;
    std::string m_groupAFilePath;
    std::string m_groupBFilePath;
    bool m_groupSwitchLoad = false;
    bool m_openByPath = false;
    bool m_openingRecentFile = false;
    // The lock files by which this view holds the event it shows, so that no
    // other copy of the program (nor another view) changes it meanwhile
    // (eventfile/eventhold.h). A new event lets go of them at EventReplaced,
    // unless the one coming took its own first.
    plat::EventLock m_eventLock;

    // --- Language
    CIniTextFile m_languageFile{4};
    std::string m_languageName;
    CStringCipher m_cipher;

    // --- Event header
    std::string m_Veranstaltungsart = "Mannschaftsbewerb";
    std::string m_Datum;
    std::string m_BeginnZeit;
    std::string m_Veranstaltungsort;
    std::string m_VeranstaltungsVerein;
    std::string m_Bahnanlage = "Asphaltbahn";
    std::string m_Wettbewerbsleiter;
    std::string m_Spielleiter;
    std::string m_Wettkampfauswertung;
    std::string m_Startgeld = "00,00  \x80";
    std::string m_Aufsteiger_Platz;
    std::string m_Aufsteiger_Platz_2;
    std::string m_Absteiger_Platz;
    std::string m_Absteiger_Platz_2;
    std::string m_Aufsteiger_Symbol;
    std::string m_Absteiger_Symbol;
    std::string m_Aufsteiger_Eingabe;
    std::string m_Absteiger_Eingabe;

    // --- Event mode and column layout
    bool m_modeTeam = false;
    bool m_groupA = false;
    bool m_groupB = false;
    bool m_modeTarget1 = false;
    bool m_modeTarget2 = false;
    bool m_modeTarget = false;
    bool m_modeFinals = false;
    bool m_finals3 = false;
    bool m_finals4 = false;
    bool m_modeTeamLayout = false;
    bool m_modeSpecialSchedule = false;
    bool m_noModeYet = false;
    bool m_teamLoaded = false;
    bool m_target1Loaded = false;
    bool m_target2Loaded = false;
    bool m_teamColumnsShown = false;
    bool m_target1ColumnsShown = false;
    bool m_target2ColumnsShown = false;
    bool m_specialColumnsShown = false;
    bool m_target1SetUp = false;
    bool m_target2SetUp = false;
    int m_teamColumnCount = 0;
    int m_targetColumnCount = 0;
    int m_specialColumnCount = 0;

    // --- Heats, rounds and schedules
    PairingTable m_pairing{};
    int m_currentHeat = 0;
    int m_currentRound = 0;
    std::array<std::string, 4> m_finalsGroupFile;
    bool m_finalsWithGroups = false;
    std::string m_specialScheduleMode;
    std::string m_specialScheduleName;
    std::uint16_t m_scheduleLaneCount = 0;
    int m_scheduleHeatCount = 0;
    std::array<int, 256> m_schedulePairs{};
    int m_scheduleHeat = 0;

    // --- Points for a win, a draw and a loss
    int m_pointsWin = 2;
    int m_pointsDraw = 1;
    int m_pointsLoss = 0;

    // --- Printing, PDF and display settings
    bool m_printing = false;
    int m_pageCount = 1;
    bool m_printLaneCards = false;
    bool m_printTeamStripes = false;
    bool m_printGameResults = false;
    bool m_printBlankTeamStripes = false;
    bool m_showQuotient = true;
    bool m_hideQuotient = false;
    bool m_showGameResults = true;
    bool m_hideGameResults = false;
    bool m_refereeStacked = true;
    bool m_refereeSideBySide = false;
    bool m_printAssociationList = false;
    // The association's and the club's pictures for the printouts and the
    // PDF documents, their show flags and the top margin in inches, as the
    // pictures dialog and the start of every print, preview and PDF job take
    // them from "Sonstiges\Landesverband_Sponsoren_neu.ini"; indexed by
    // SponsorPicture. A job's printouts draw them from its print context.
    enum SponsorPicture { AssocHeader, AssocFooter, ClubHeader, ClubFooter, AssocPdf };
    std::array<std::string, 5> m_sponsorPaths;
    std::array<bool, 5> m_sponsorShow{};
    double m_topMargin = 0;
    // The stored margin was below 0 or left no room below the pictures:
    // m_topMargin is the nearest that fits.
    bool m_topMarginCut = false;
    // The association's particulars, logos and sponsors of
    // "Sonstiges\Landesverband_Sponsoren.ini" (the old association dialog).
    std::string m_strAssocTitle;
    std::string m_strAssocFoundingYear;
    std::string m_strAssocHomepage;
    std::string m_strAssocArea;
    std::string m_strAssocAddress;
    std::string m_strAssocLogoLeft;
    std::string m_strAssocLogoRight;
    std::array<std::string, 5> m_strAssocSponsorPaths;
    std::string m_strAssocShowFlag;
    std::string m_strSponsorsShowFlag;
    bool m_bShowAssociation = false;
    bool m_bShowSponsors = false;
    // The right edge of the view's window in screen pixels: it sets how far
    // the rule under the header picture of a job's printouts reaches.
    // Without a window the field stands in for it.
    int m_viewWindowRight = 0;
    virtual int ViewWindowRight() const { return m_viewWindowRight; }
    // The time of day the printouts show; the local time unless a test sets
    // a clock.
    struct PrintTime {
        int hour = 0;
        int minute = 0;
        int second = 0;
    };
    std::function<PrintTime()> m_printClock;
    std::string m_externalProgramPath;
    bool m_pdfPrintOnly = false;

    struct ListFont {
        int red = 0;
        int green = 0;
        int blue = 0;
        std::string face = "Arial";
        int size = 14; // the font's height: the stored tenths of a point divided by 10
        bool bold = false;
        bool italic = false;
        bool strikeOut = false;
        bool underline = false;
        int weight = 400;
    };
    ListFont m_listFont;
    bool m_listColouring = false;
    // The settings sheet while it runs.
    CMyPropertySheet* m_pPropertySheet = nullptr;

    // --- Modeless dialog slots and row activation
    DialogSlot m_pTeamEntryDlg = nullptr;
    DialogSlot m_pTarget1Dlg = nullptr;
    DialogSlot m_pTarget2Dlg = nullptr;
    DialogSlot m_pContestDataDlg = nullptr;
    DialogSlot m_pPaymentDlg = nullptr;
    DialogSlot m_pLaneCardPrintDlg = nullptr;
    DialogSlot m_pParticipantListDlg = nullptr;
    // The old association dialog's slot; nothing opens that dialog.
    DialogSlot m_pSponsorDlg = nullptr;
    bool m_saveOnDialogClose = false;
    int m_activatedRow = 0;
    // Counts the events the view has shown: New, Open and every loader, the
    // finals set-up, and a mode command or special schedule that lays the
    // list out anew put another event in place of the one shown. A modeless
    // window that writes into the event keeps the count it was filled at and
    // writes nothing once it has changed.
    unsigned m_eventSerial = 0;
    // Called before anything of the next event is set; the heat and round
    // reached go back to none.
    void EventReplaced();
    // The view closes every window of the former event here.
    virtual void OnEventReplaced() {}
    // The event at `path` was opened and is shown.
    virtual void OnEventOpened(const std::string& /*path*/) {}
    // The event was written to the file at `savedPath` (after Save As the
    // new one, before the view takes its path): from EventSaved, which
    // settles the status change's note first; the view settles the rest of
    // what waited (m_waiting) here.
    virtual void OnEventSaved(const std::string& /*savedPath*/) {}

    // The list's column count (every user asks the list, not a kept count).
    int GetColumnCount() const { return m_list.GetColumnCount(); }

    // --- Event files (their commands: eventfile/eventfiles.h)
    // Each loader, after its columns: the list's extended style of an event
    // (grid lines, full-row selection, activation by two clicks). The list
    // control is the view's; the data alone has none.
    virtual void SetLoadedListStyle() {}
    // What Save would have written at the last eventfile::MarkEventSaved;
    // empty while the event was never marked (it then compares with a fresh
    // event, which has nothing to lose).
    std::string m_savedEventState;
    // While Open hands an event file to its loader: the file as Open read
    // and checked it, so the loader need not read it again.
    const CIniTextFile* m_openedEventFile = nullptr;

    // --- Heats and rounds
    // Reads the current heat and round of the event at `eventPath` from its
    // round position file (event/heatfolder.h) into m_currentHeat and
    // m_currentRound.
    void ReadRoundState(std::string eventPath);
    // What ReadRoundState would set, leaving the event as it is.
    std::pair<int, int> RoundStateAt(const std::string& eventPath) const;
    // Where the mode records its round position and every reader takes it.
    heatfile::PositionPlace RoundPositionPlace() const;

    // Some heat files of a status change do not hold it yet: the team's
    // start number and its status (the key of section "KONTEXT"), whatever
    // becomes of the change's note, and the event is not saved with that
    // status until they do.
    struct StatusChangeLeft {
        std::string startNumber;
        std::string statusKey;
        // Left by an Open that could not read a record the walk counts
        // from: the row does not carry the status yet, and gets it where
        // the change is finished.
        bool markRow = false;
    };
    // Called before every write of the event: false keeps the event from
    // being written. The view finishes the heat files of such a change here.
    virtual bool FinishStatusChangeBeforeSave() { return !m_waiting.statusChangeFilesLeft; }
    // Called before a command builds on the event (its rows, heat files,
    // deductions or place): such a change is finished first, as the status
    // command would have finished it. False (told) while it cannot be: the
    // command then changes nothing.
    virtual bool FinishStatusChangeFirst() { return !m_waiting.statusChangeFilesLeft; }
    // Called before a command builds on the rows: a deletion an Open left
    // for later (a record it could not read) is finished first, from the
    // records, as that Open would have. False (told) while it cannot be.
    virtual bool FinishDeletionFirst() { return true; }

    // A lane-card entry (results/entrynote.h) of a heat whose cards the
    // rows count now while the event file does not yet.
    struct EntryNoteWaiting {
        std::string folderName; // the heat folder's name beside the event
        int heat = 0;
        int round = 0;
        bool inPart = false; // the heat holds cards on some of its lanes only
    };

    // --- What waits for a save
    // What the event's commands left for the next save that succeeds: that
    // save settles all of it beside the file it wrote (EventSaved). Another
    // event in its place forgets all of it at once, after the former
    // event's last step ran (EventReplaced): the notes on disk finish or
    // count it at that event's next Open.
    struct WaitingForSave {
        // The note of a status change whose event is not saved yet: it goes
        // with that save (StatusChangeSaved).
        std::string statusChangeNote;
        // The heat files of that change not all written yet.
        std::optional<StatusChangeLeft> statusChangeFilesLeft;
        // The entry notes of heats the rows count: the save settles them.
        std::vector<EntryNoteWaiting> entryNotes;
        // What was taken off for teams readmitted, disqualified or excused:
        // its record forgets it once the event file holds the change.
        bool liftedDeductions = false;
        // The start number of a deletion an Open left for later (a record
        // it could not read): each save writes its note again beside the
        // file it wrote.
        std::string deletionLeftForOpen;
        // The notes of commands left beside the event file: the next Open
        // would put back what they name over any later save, so each save
        // settles them first, and is refused while it cannot
        // (changenote::SettleNoteLeft).
        struct ChangeNoteLeft {
            std::string eventPath;
            // Not every file of a command taken back went back: the save
            // puts them back first. Else the command ended and only its
            // note could not be removed (changenote::Change::FinishAndTell).
            bool putBack = false;
        };
        std::vector<ChangeNoteLeft> changeNotesLeft;
        // Teams stored under another club name or start number: the player
        // file of the former name (its club and number) is what the event
        // file's row still finds until the save that holds the new name,
        // which removes it (TeamPlayerFile::SettleWaiting). Without that
        // save it stays; the new name's file is left as one no saved row
        // names. `nowClub` and `nowNumber`: the name that team carries now.
        struct FormerPlayerFile {
            std::string club;
            std::string startNumber;
            std::string nowClub;
            std::string nowNumber;
        };
        std::vector<FormerPlayerFile> formerPlayerFiles;
    };
    WaitingForSave m_waiting;
    // The status change is saved: its note goes. What failed where it stays.
    plat::WriteResult StatusChangeSaved();
    // The event was written to `savedPath`: what waited is settled there.
    void EventSaved(const std::string& savedPath);

    // --- One failure, one message
    // While a command runs (SaveTroubleOnce), a failed write of an event
    // file, and a status change that is not finished, are told once each:
    // finals in groups save whenever they rank, and every save of one
    // command to one file fails alike. Outside a command every one is told.
    struct SaveTroubleTold {
        std::vector<std::string> eventFiles; // whose failed write was told
        bool statusChange = false;           // that a status change is not finished
        // The event was saved: a later failure of the command cannot say it
        // is unchanged (the commands that fail after a save are those that
        // finish a status change waiting from before first).
        bool eventSaved = false;
    };
    // Whether to tell it now; each marks it told.
    bool TellEventWriteFailure(const std::string& path);
    bool TellStatusChangeLeft();
    // Whether the command under way has told that already.
    bool StatusChangeLeftTold() const { return m_saveTroubleTold && m_saveTroubleTold->statusChange; }
    // Whether the command under way saved the event already.
    bool EventSavedInCommand() const { return m_saveTroubleTold && m_saveTroubleTold->eventSaved; }
    // The key of a failure message that says the event is unchanged, or,
    // where the command saved the event first with a status change that
    // waited, of the one that says so ("<key>_Abschluss").
    std::string UnchangedKey(const char* key) const;
    // The user answered a question of the command: a write that fails in
    // what the answer asked for is told again, though it failed before.
    void QuestionAnswered();
    SaveTroubleTold* m_saveTroubleTold = nullptr;
};

// Marks the span of one command for TellSaveTrouble. A command inside
// another joins it; `told`, when given, keeps the state of a command that
// runs in several steps between which none is under way.
class SaveTroubleOnce {
public:
    explicit SaveTroubleOnce(CGleitorViewData& view, CGleitorViewData::SaveTroubleTold* told = nullptr);
    ~SaveTroubleOnce();
    SaveTroubleOnce(const SaveTroubleOnce&) = delete;
    SaveTroubleOnce& operator=(const SaveTroubleOnce&) = delete;

private:
    CGleitorViewData& m_view;
    bool m_began = false;
    CGleitorViewData::SaveTroubleTold m_told;
};
