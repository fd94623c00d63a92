#pragma once
// What the lane-card dialog does with a card beyond showing it: storing it in
// the heat file, adding the heat to the standings on OK, and recording how
// far the entry has come. The dialog keeps one of these beside its widgets,
// sets the fields below from its own state before each call, and passes its
// one key file, which holds the language file, a heat file or the event file
// in turn.

#include "results/heatfiles.h"

#include <string>

class CGleitorViewData;
class CIniTextFile;
class QWidget;

class CLaneCardResults {
public:
    CLaneCardResults(CGleitorViewData& view, CIniTextFile& iniFile);
    virtual ~CLaneCardResults() = default;
    CLaneCardResults(const CLaneCardResults&) = delete;
    CLaneCardResults& operator=(const CLaneCardResults&) = delete;

    // --- The dialog's state, as it stands at the call
    int m_nDurchgang = 1;          // the heat shown
    int m_nBahn = 1;               // the lane shown
    bool m_bNurAnzeige = false;    // an entered heat only viewed: nothing is written
    int m_nStartnummerAnspieler = 0; // 0 on a lane without a game
    int m_nStartnummerGegner = 0;
    // The cells as shown, in record order; the two start-number entries are
    // taken from the fields above instead.
    heatfile::LaneCardRecord m_card;
    // The heat and round combos' texts when the dialog had set itself up.
    std::string m_strStartDurchgang;
    std::string m_strStartRunde;
    QWidget* m_owner = nullptr; // owner of message boxes

    // Opens the heat file of the heat shown and the view's round into the
    // dialog's key file (saved on close, created when missing). `finals`
    // chooses the finals folder. False when it could not be opened.
    bool OpenHeatFile(bool finals);
    // The number of lane sections of the file the key file holds.
    int SectionCount() const;

    // Appends the card shown as a new section (opening the heat file itself);
    // reports a file that cannot be opened. False when nothing was written.
    bool AppendCardSection();
    // Overwrites the values of section m_nBahn of the heat file the key file
    // holds. False when there is no such section (nothing is written).
    bool RewriteCardSection();

    // The net value the dialog sends the focus to after refusing OK.
    enum class Focus { None, StarterNet, OpponentNet }; // controls 1097 and 1131
    struct Outcome {
        bool close = false;     // the dialog may close
        Focus focus = Focus::None;
        // For the main frame's header bar (centred); empty when the language
        // file could not be read again.
        std::string headerText;
    };
    // OK in group heats, special schedules and finals in groups: checks and
    // stores the card, adds every game of the heat file to the standings,
    // ranks, saves the event. `bannerTitle` is the card's title line.
    Outcome AddHeatToStandings(const std::string& bannerTitle);
    // The same for finals in pairs, without ranking.
    Outcome AddFinalHeatToStandings(const std::string& bannerTitle);

    // Re-entering a heat: takes the games of the heat file the key file
    // holds out of the standings again, ranks and saves the event (finals in
    // pairs: their columns, without ranking). No sections, no change.
    void RemoveHeatFromStandings();
    void RemoveFinalHeatFromStandings();

    // Records the heat and round reached (the combos' current texts) in the
    // round position file; nothing while a heat is only viewed.
    void WriteRoundPosition(const std::string& heatText, const std::string& roundText);

private:
    // Card check, heat set, card stored. False (with the outcome filled) when
    // the dialog has to stay open.
    bool CheckAndStoreCard(const std::string& bannerTitle, bool finalsFolder, Outcome& outcome);
    std::string CardValue(int index) const;
    // Adds (+1) or takes out (-1) every game of the held heat file.
    void ApplyHeatGames(int sign);
    void ApplyFinalHeatGames(int sign);
    // Reloads the language file into the key file; the header bar's text.
    std::string ReopenLanguageFile();
    // Shows a message of section "Auswertung" with the error caption.
    void ReportError(const char* key, const std::string& detail);
    bool HeatFileExists(int heat, int round, bool finals) const;

    CGleitorViewData& m_view;
    CIniTextFile& m_IniFile;
};
