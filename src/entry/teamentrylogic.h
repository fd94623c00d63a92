#pragma once
// What the team entry dialog does, without its window: the fields its
// controls exchange, the item lists of its combo boxes, and every handler
// that checks, stores, browses, deletes, completes lists and keeps the player
// files and the printout settings. CMannschaftenEingebenDlg copies its
// controls into these fields before a handler and shows them afterwards.
//
// The dialog holds on to the team it shows: it finds that team's row by the
// row's item data wherever the list moved it (rows inserted, deleted, sorted
// or exchanged by a ranking), and a store only ever replaces that row. Of
// the row's rank, start number, club and country it writes back only what
// was typed: a value the program changed behind the dialog (the rank after a
// ranking) is taken as the row holds it. It belongs to the event it was
// filled from: once another event is shown it writes nothing, neither rows
// nor player files nor printout settings. A team deleted behind it stays
// deleted: nothing typed for it is stored.
//
// Teams are found by the values of their start numbers (heat files,
// pairings, status changes, printouts), so no store gives a team a number
// another row holds, "05" beside "5" neither, nor a number that names no
// team.

#include "entry/shownrow.h"
#include "platform/filewriter.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CGleitorViewData;

class CTeamEntryLogic {
public:
    explicit CTeamEntryLogic(CGleitorViewData& view);
    ~CTeamEntryLogic();
    CTeamEntryLogic(const CTeamEntryLogic&) = delete;
    CTeamEntryLogic& operator=(const CTeamEntryLogic&) = delete;

    // Whether the dialog stays open after a handler, or is to be closed
    // through the view (nothing of it may be touched afterwards).
    enum class Result { Stay, Close };
    // Where the handler asks the focus to go.
    enum class Focus { None, Dialog, StartNumber, Captain };

    // Fills the fields and lists when the window exists: completion lists,
    // then the mode (read once, here) with its row, printout settings and
    // players. Close when the player folder cannot be made.
    Result Fill();

    bool IsEditMode() const { return m_editMode; }
    // The list row shown in edit mode; -1 in new-team mode and once the row
    // shown was deleted.
    int ShownRow() const { return m_shown.Row(); }
    // Rank, start number, club and country that were not typed into since
    // the row showed them take what the row holds now.
    void FollowShownRow();
    // Called whenever a cell that the window shows may have changed behind
    // it (the window follows the row once the change is over).
    std::function<void()> m_shownRowChanged;

    // --- Handlers (the fields hold what the controls show)
    void OnUpdateStartnummer();
    // delta -1 is the up arrow, every other delta the down arrow.
    void OnDeltaposStartnummer(int delta);
    void OnChangeRang(const std::string& text) { m_strRang = text; }
    Result OnWeiter();
    Result OnZurueck();
    Result OnOK();
    void OnLoeschen();
    void OnUntereinander();
    void OnNebeneinander();
    void OnSelchangeAnzahl(int index);
    void OnEditchangeAnzahl();
    // The club name's check while it is typed (the completion is the combo's).
    void OnEditchangeVereinsname();

    // --- Completion lists ("Sonstiges\Mannschaften.ini", "Sonstiges\Spieler.ini")
    void LoadCountryList();
    void LoadClubList();
    void LoadPlayerLists();
    void AddClubAndCountryToLists();
    void AddPlayersToLists();

    // --- Player file and printout settings
    bool WritePlayerFile();
    void ReadPlayerFile(int row);
    bool LoadPrintSettings();
    void SavePrintSettings();

    // --- Fields exchanged with the controls
    std::string m_strVereinsname;
    std::string m_strStartnummer;
    std::string m_strLand;
    std::string m_strRang;
    std::array<std::string, 5> m_strSpieler;
    std::array<std::string, 5> m_strPassNr;
    std::string m_strFilePath;
    // The event file the dialog was filled from: its player folder lies beside it.
    std::string m_strEventPath;
    // The count combo's text and the two check boxes of the printout settings.
    std::string m_strAnzahl;
    bool m_bUntereinander = false;
    bool m_bNebeneinander = false;

    // --- Item lists of the combo boxes, in the order the boxes show them
    // (sorted without regard to case; the count box keeps its own order). All
    // five player-name boxes share one list, and so do the pass-number boxes.
    std::vector<std::string> m_countryItems;
    std::vector<std::string> m_clubItems;
    std::vector<std::string> m_playerItems;
    std::vector<std::string> m_passItems;
    std::vector<std::string> m_anzahlItems;
    // Raised whenever one of the item lists changes.
    int m_itemsRevision = 0;

    Focus m_focus = Focus::None;

private:
    enum class Command { Weiter, Zurueck, OK };
    Result Store(Command command);
    Result StoreNewTeam(Command command);
    Result StoreShownTeam(Command command);
    // A row at `index` with the fields' team and a new team's standings.
    int InsertTeamRow(int index);
    // After a store under another club name or start number: the file of
    // the former name waits for the event's save.
    void KeepFormerPlayerFile(const std::string& club, const std::string& number);
    Result ShowRow(Command command, int row);
    void ReloadLists();
    void Extend();
    void AddItem(std::vector<std::string>& items, const std::string& item);
    // The first row other than `except` whose start number is `number`, or -1.
    int RowWithStartNumber(const std::string& number, int except = -1) const;
    bool StartNumberTaken() const { return RowWithStartNumber(m_strStartnummer) >= 0; }
    // The warning on a start number that a row holds.
    void WarnStartNumberTaken() const;
    // After the warning the field shows the team's own number again: the
    // shown team's in edit mode, the number proposed in new-team mode.
    void ResetStartNumber();
    std::string OwnStartNumber() const;
    // The next new team's number: the one after the rows counted, or the
    // next that no row holds.
    std::string ProposeStartNumber() const;
    // Whether the start number typed may be stored for the team at `ownRow`
    // (-1 for a team not in the list yet), and then in its plain form
    // ("012" as "12"). False after a message when it names no team (none, or
    // 0) or a row other than `ownRow` holds it: a store would give two teams
    // one number. A number the row holds already is kept as it stands.
    bool AcceptStartNumber(int ownRow);
    // The team shown went from the list, and not by the window's own
    // "Löschen": nothing typed for it may change the list.
    bool ShownTeamGoneMeanwhile() const { return m_editMode && m_shown.Gone() && !m_deletedHere; }
    void ReportShownTeamGone() const;
    // Opened but not written (a full disk): the file and the system's reason;
    // otherwise the file could not be opened or made at all.
    void ReportPlayerFileFailure(const std::string& path);
    // The name typed still holds the players of a team the saved event
    // carries under it: nothing is stored before that save.
    void ReportPlayersOfAnotherTeam();
    bool MakePlayerFolder();
    // False, after a message, when another event is shown than the one the
    // dialog was filled from.
    bool StillSameEvent() const;
    // Why the last player file or printout settings write failed after the
    // file was opened; none when the open itself failed.
    plat::WriteFailure m_writeFailure;

    // The fields the row's columns 0 to 3 fill.
    std::vector<std::string*> RowFields();
    // Null once the list is gone.
    plat::ReportList* List() const { return m_shown.List(); }

    CGleitorViewData& m_view;
    // The view's event count when the dialog was filled.
    unsigned m_filledFor = 0;
    bool m_editMode = false;
    // The row shown (rank, start number, club and country) in edit mode.
    CShownRow m_shown;
    // The row shown was deleted by the window's own "Löschen".
    bool m_deletedHere = false;
    // The start number offered to the next new team.
    std::string m_proposedNumber;
};
