#pragma once
// The event as the main view holds it: the report list (one row per team or
// participant, every value a cell text), the header, the mode flags and the
// layout bookkeeping, heats and rounds, points, print state and the dialog
// slots. It is a plain class so that event files, the results engine and the
// printouts work on it without a window; CGleitorView inherits it.

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/reportlist.h"
#include "results/pairing.h"

#include <array>
#include <cstdint>
#include <string>

class QWidget;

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
    std::int16_t m_scheduleLaneCount = 0;
    int m_scheduleHeatCount = 0;
    std::array<int, 256> m_schedulePairs{};
    int m_scheduleHeat = 0;

    // --- Points for a win, a draw and a loss
    int m_pointsWin = 2;
    int m_pointsDraw = 1;
    int m_pointsLoss = 0;

    // --- Printing, PDF and display settings
    bool m_printing = false;
    int m_currentPage = 0;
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
    std::array<std::string, 7> m_paymentTexts;
    int m_paymentCounter1 = 0;
    int m_paymentCounter2 = 0;
    std::array<std::string, 5> m_sponsorPaths;
    std::array<bool, 5> m_sponsorShow{};
    double m_topMargin = 0;
    std::string m_externalProgramPath;
    bool m_pdfPrintOnly = false;

    struct PlaceFont {
        std::string face;
        int size = 120; // tenths of a point
        bool bold = false;
        bool italic = false;
        bool strikeOut = false;
        bool underline = false;
        int red = 0;
        int green = 0;
        int blue = 0;
    };
    std::array<std::string, 6> m_placeRange;
    bool m_placeFontsInPrint = false;
    PlaceFont m_placeFont;

    struct ListFont {
        int red = 0;
        int green = 0;
        int blue = 0;
        std::string face = "Arial";
        int size = 120; // tenths of a point
        bool bold = false;
        bool italic = false;
        bool strikeOut = false;
        bool underline = false;
        int weight = 400;
    };
    ListFont m_listFont;
    bool m_listColouring = false;

    // --- Modeless dialog slots and row activation
    DialogSlot m_pTeamEntryDlg = nullptr;
    DialogSlot m_pTarget1Dlg = nullptr;
    DialogSlot m_pTarget2Dlg = nullptr;
    DialogSlot m_pContestDataDlg = nullptr;
    DialogSlot m_pPaymentDlg = nullptr;
    DialogSlot m_pLaneCardPrintDlg = nullptr;
    DialogSlot m_pParticipantListDlg = nullptr;
    bool m_saveOnDialogClose = false;
    int m_activatedRow = 0;

    // The list's column count (every user asks the list, not a kept count).
    int GetColumnCount() const { return m_list.GetColumnCount(); }

    // Operations of the view that other subsystems define in their own
    // folders. Each block belongs to one folder; keep additions inside it.

    // ===== Event files (src/eventfile/) =====
    // Writes the event file of the current mode (silently, as the Save command does).
    bool SaveEvent();
    // ===== end of event files =====

    // ===== Results engine (src/results/) =====
    // Reads the current heat and round of the event at `eventPath` from its
    // round position file into m_currentHeat and m_currentRound.
    void ReadRoundState(std::string eventPath);
    // ===== end of results engine =====
};
