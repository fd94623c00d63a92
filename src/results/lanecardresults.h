#pragma once
// What the lane-card dialog does with its cards apart from drawing them:
// storing a card in the heat file and showing a stored one again, adding the
// heat to the standings on OK and taking it out before it is entered again,
// pairing schedule heats, and recording how far the entry has come. The
// dialog keeps one of these beside its widgets, sets the fields below from its
// own state before each call, copies m_card to its cells after a card was
// shown, and passes its one key file, which holds the language file, a heat
// file or the event file in turn.

#include "results/heatfiles.h"
#include "results/pairing.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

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
    // The net-entry mode: clearing the cells keeps the two net values.
    bool m_netEntry = false;
    // The dialog's pairing of teams to lanes (starting team of lane L at
    // 2(L-1), its opponent at 2(L-1)+1), and a schedule's lane and heat counts.
    PairingTable m_aPairing{};
    std::uint16_t m_nAnzahlBahnen = 0;
    int m_nAnzahlDurchgaenge = 0;
    // The heat files the dialog has entered in this run: their games are not
    // in the standings while it runs.
    std::vector<std::string> m_heatsNotCounted;

    // Opens the heat file of the heat shown and the view's round into the
    // dialog's key file (saved on close, created when missing). `finals`
    // chooses the finals folder. False when it could not be opened.
    bool OpenHeatFile(bool finals);
    // The number of lane sections of the file the key file holds.
    int SectionCount() const;

    // Appends the card shown as a new section (opening the heat file itself);
    // reports a file that cannot be opened. False when nothing was written.
    bool AppendCardSection();
    // The same; `heatFileOpen`: the key file holds that heat file as just
    // opened for writing, unchanged, and it is not read again.
    bool AppendCardSection(bool heatFileOpen);
    // Overwrites the values of section m_nBahn of the heat file the key file
    // holds; a damaged section there is replaced whole. False when there is
    // no such section (nothing is written).
    bool RewriteCardSection();
    // Writes the heat file the key file holds, with the card shown in it,
    // durable before it returns (named at the next Open should the program
    // stop before the file stands). False, after a message, when it could
    // not be written.
    bool WriteCard();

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
    // `rowsHoldLanes`: rows may count lanes of the heat stored before (a
    // status change finished at OK built them from every stored heat): the
    // heat's teams are built again instead, every game once.
    Outcome AddHeatToStandings(const std::string& bannerTitle, bool rowsHoldLanes = false);
    // The same for finals in pairs, without ranking.
    Outcome AddFinalHeatToStandings(const std::string& bannerTitle);
    // The card check of OK alone (told, the outcome filled where it fails):
    // both net values typed on a lane with a game.
    bool CheckCard(const std::string& bannerTitle, Outcome& outcome) const;

    // Empties the 36 end cells and the six totals of m_card, and the two net
    // values unless m_netEntry is set.
    void ClearScoreCells();

    // Which header update the dialog runs after showing a card.
    enum class Header { None, Card, ScheduleCard, FinalCard };
    struct CardShown {
        bool found = false;       // the lane's card was there and is shown
        bool notStored = false;   // the card held before could not be written: nothing was
                                  // loaded, the dialog stays on the lane it came from
        Header header = Header::None;
        bool disableNext = false; // no card on the last lane or beyond: the next-lane button goes off
    };
    // Shows the stored card of lane m_nBahn of heat m_nDurchgang in the view's
    // round in m_card (the start numbers are left to the header update): group
    // heats, special schedules, finals in groups. End cells take a stored value
    // only when it is not empty, totals and net values always. The heat file
    // stays in the dialog's key file. No card: a message and cleared cells.
    CardShown LoadCard();
    // The same for finals in pairs.
    CardShown LoadFinalCard();

    // Before a heat that holds games is entered again (the key file holds its
    // file): the heat leaves the standings. The rows of its teams are built
    // again from the other stored heats with the points and statuses of now,
    // and keep what lives in the list alone (penalties, games taken off for
    // an absent team); every other row keeps every cell. Then the list is
    // ranked and the event saved. False where that save failed (told).
    bool RemoveHeatFromStandings();
    // The rows of `teams` built again, as above, from every heat that
    // counts but the heat file at `leftOut` and those of m_heatsNotCounted.
    void RebuildStandings(const std::set<int>& teams, const std::string& leftOut);
    // Finals in pairs: the games of heat `heat` (1 or 2) go back into the
    // pairs' cells after the heat was taken out (the other heat's result
    // stays, difference and quotient cover both).
    void AddFinalHeatBack(const std::vector<heatfile::GameValues>& games, int heat);
    // The same for finals in pairs: the heat's result cells are emptied or go
    // back to game 1, the points are summed again over the games left.
    // False where the event's save failed (told).
    bool RemoveFinalHeatFromStandings();

    // Fills m_aPairing with the games of heat m_nDurchgang from the schedule
    // file of the mode, and sets m_nAnzahlBahnen and m_nAnzahlDurchgaenge.
    enum class ScheduleLoad { Read, NoFile, Refused };
    ScheduleLoad LoadScheduleXml();
    bool ParseScheduleXml(const std::string& path);

    // Records the heat and round reached (the combos' current texts) in the
    // round position file; nothing while a heat is only viewed, nor when the
    // heat folder is missing. False, after a message, when the file could not
    // be written (the position on disk stays as it was).
    bool WriteRoundPosition(const std::string& heatText, const std::string& roundText);
    // Where WriteRoundPosition writes: beside the mode's heat files (finals,
    // in pairs too, in the finals folder). Empty where kind and date make no
    // folder name or the place is refused.
    std::string RoundPositionPath() const;

private:
    // Card check, heat set, card stored. False (with the outcome filled) when
    // the dialog has to stay open.
    bool CheckAndStoreCard(const std::string& bannerTitle, bool finalsFolder, Outcome& outcome);
    std::string CardValue(int index) const;
    // Sets the 46 keys of the card shown, freshly enciphered, in the section
    // of that stored name, or else in a new one named `plainName`.
    void WriteCardKeys(const std::string& plainName, const std::string& storedName);
    // Reloads the language file into the key file; the header bar's text.
    std::string ReopenLanguageFile();
    // Names the damaged cards (lanes) of the heat shown that were left out.
    void ReportDamaged(const std::vector<int>& lanes);
    // Shows a message of section "Auswertung" with the error caption.
    void ReportError(const char* key, const std::string& detail);
    bool HeatFileExists(int heat, int round, bool finals) const;
    CardShown ShowCard(bool finalsFolder, Header header);
    void ReportNoCard(int lane);
    Header CardHeader() const;

    CGleitorViewData& m_view;
    CIniTextFile& m_IniFile;
};
