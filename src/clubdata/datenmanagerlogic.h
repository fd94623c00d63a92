#pragma once
// The club-data manager without its window: the report list that holds the
// club or member list (every row a record, every cell a field), the mode
// flags, the tree's texts, the title with its unsaved marker, the loading and
// saving of the club, member and fee files, and every command of the main
// dialog. CDatenManagerDlg shows this state and forwards its controls'
// events here; tests drive it without a window.
//
// The other windows of the manager (club, member, search, fee, mail, print
// and download dialogs, the list font and the row tooltip) plug in through
// CDatenManagerHooks; a hook that is not set does nothing.

#include "core/inifile.h"
#include "clubdata/clock.h"
#include "core/stringcipher.h"
#include "core/xmlplains.h"
#include "platform/filewriter.h"
#include "platform/reportlist.h"
#include "settings/fontfields.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clubdata {
struct RowsToFill;
}

class CMitgliedsBeitraegeLogic;
class DataXmlFile;
class QWidget;
class XmlItem;


// The one-byte mode flags of the main dialog, named as the other windows
// read and set them.
struct CDatenManagerFlags {
    bool m_clubListLoaded = false;   // the whole club file is in the list
    bool m_memberListLoaded = false; // the whole member file is in the list
    bool m_loadClubs = false;        // the next load reads the club file
    bool m_loadMembers = false;      // the next load reads the member file
    bool m_clubColumns = false;      // the club column set is up
    bool m_memberColumns = false;    // the member column set is up
    bool m_editClub = false;         // the club dialog edits the selected row
    bool m_editMember = false;       // the member dialog edits the selected row
    bool m_searchVereinsname = false;
    bool m_searchNachname = false;
    bool m_searchBezirk = false;
    bool m_searchLand = false;
    bool m_searchMember = false;
    bool m_pictureAttached = false;
};

struct CDatenManagerHooks {
    std::function<void()> runClubDialog;   // new or edit, as m_editClub says
    std::function<void()> runMemberDialog; // new or edit, as m_editMember says
    std::function<void()> runClubSearch;
    std::function<void()> runMemberSearch;
    std::function<void()> runFeeDialog;
    // Sets the font and text colour of m_listFont on the list's window.
    std::function<void()> applyListFont;
    // Button "HTTP-Verbindung": the download dialog over the club list;
    // true when it changed rows.
    std::function<bool()> runDownloadDialog;
    // The list print setup over the main list, or over the fee grid when
    // `fees` is given; true after OK.
    std::function<bool(CMitgliedsBeitraegeLogic* fees)> runPrintSetup;
    // The tournament view's services: the folder "Dokumente" stands in
    // (empty when it cannot be made), and the reader for a written PDF.
    std::function<std::string()> documentsFolder;
    std::function<void(const std::string& path)> openPdf;
    std::function<void()> onMail;           // button "eMail"
    std::function<void()> runChangePassword;
    std::function<void(const std::string& path)> showPicture;
};

class CDatenManagerLogic : public CDatenManagerFlags {
public:
    // Control numbers of the main dialog.
    enum Control {
        idCancel = 2,
        idTree = 2003,
        idList = 2005,
        idSave = 2043,
        idDelete = 2044,
        idMail = 2045,
        idFont = 2084,
        idPicture = 2087,
        idInfo = 2089,
        idChangePassword = 2118,
        idDownload = 2119,
        idPrint = 2120,
        idLabels = 2121,
    };
    // Where the keyboard focus is when a key arrives.
    enum class Focus { List, Tree, Other };
    // What the save question leaves the caller to do.
    enum class SaveAnswer {
        Continue, // saved, or nothing to save: go on with the list as it is
        Declined, // the user said No (or the shown list cannot be written)
        Failed,   // the file could not be written: the caller stops
    };

    CDatenManagerLogic();
    ~CDatenManagerLogic();
    CDatenManagerLogic(const CDatenManagerLogic&) = delete;
    CDatenManagerLogic& operator=(const CDatenManagerLogic&) = delete;

    CDatenManagerHooks m_hooks;
    // The window message boxes belong to (none in tests).
    QWidget* m_owner = nullptr;
    // Called whenever the title, the list's visibility, the columns or a
    // button's state changed, so that a window can show it.
    std::function<void()> m_stateChanged;

    // --- Start-up and the end
    // False when the language file is missing: the dialog then stays up
    // without tree and columns, every button but Cancel disabled, and no
    // command loads or writes anything.
    bool OnInitDialog();
    bool IsInitialised() const { return m_initialised; }
    bool HasWindow() const { return m_hasWindow && !m_ended; }
    bool HasEnded() const { return m_ended; }
    int Result() const { return m_result; }
    void EndDialog(int result);

    // --- Column sets and tree
    void BuildClubColumns();
    void BuildMemberColumns();
    struct TreeItem {
        std::string key; // the language key of its text
        std::string text;
        std::vector<TreeItem> children;
    };
    void BuildTree();
    const std::vector<TreeItem>& Tree() const { return m_tree; }
    // The text of the selected tree item ("" for none).
    void SelectTreeText(const std::string& text) { m_selectedTreeText = text; }
    // Selects a child by its key ("" picks the top item itself).
    bool SelectTreeItem(const std::string& topKey, const std::string& childKey);
    const std::string& SelectedTreeText() const { return m_selectedTreeText; }

    // --- Title and controls
    std::string PlainTitle() const;
    std::string MarkedTitle() const;
    const std::string& WindowText() const { return m_windowText; }
    void SetWindowText(const std::string& text);
    bool IsTitleMarked() const;
    // The unsaved marker, as the club, member and download windows set it.
    void MarkUnsaved() { SetWindowText(MarkedTitle()); }
    bool IsButtonEnabled(int id) const;
    void EnableButton(int id, bool enable);
    bool IsListVisible() const { return m_listVisible; }
    void ShowList(bool show);

    // --- Files (club and member lists)
    // Where a club data file is read: the user's copy where the program
    // writes in the user's folder and the copy is there, else the program
    // folder's. Makes nothing; empty after the box for an over-long path.
    std::string BuildDataFilePath(const std::string& fileName);
    // Where it is written: below the folder this run writes in. Makes nothing.
    std::string BuildDataFileWritePath(const std::string& fileName);
    // Writes a whole club data file at `path` (from BuildDataFileWritePath),
    // its folder in the user's own folder made first (PrepareDataFolder).
    plat::WriteResult SaveDataFile(DataXmlFile& document, xmlplains::EncipheredFields& fields,
                                   const std::string& path,
                                   std::function<plat::WriteResult(std::string_view bytes)> beforeWrite = {});
    void LoadDataFile();
    // Whether the last LoadDataFile read a file that exists but did not load.
    bool LastLoadFailed() const { return m_lastLoadFailed; }
    bool SaveMembersFile();
    bool SaveClubsFile();

    // --- Fee file
    // Brings the fee file into line with the member list. False when it
    // could not (after a message); the fee file then holds what it held.
    // With `synced`, the file as it now stands goes there (none when there
    // is no fee file).
    bool SyncFeesFile(std::shared_ptr<DataXmlFile>* synced = nullptr);
    // The rows in the order the member file holds them, rows not written
    // to it yet after them in list order. The fee file keeps its members'
    // records in this order, so that after a restart the n-th member of a
    // name finds the n-th record of that name.
    std::vector<int> RowsInFileOrder();

    // --- Work done while the window waits, a step at a time
    // A full member list shows at once what its dates, honours and
    // reminders need; its other cells are read in steps, and every command,
    // and any input in the window, fills what is left first. One step;
    // false when nothing is left.
    bool StepListFill();
    // The rest at once; false when nothing was left.
    bool FinishListFill();
    // Then the fee file is read and deciphered, so that the fee dialog and
    // the next save find its values known. One step; false when none is left.
    bool StepFeeReadAhead();
    // A window opened over the manager that fills itself in steps (the fee
    // dialog's grid): its steps run before the manager's own. `step` returns
    // false when nothing is left; none ends them.
    void StepWhileWaiting(std::function<bool()> step);

    // --- Commands
    void OnTreeActivate();
    void OnSaveList();
    SaveAnswer ConfirmSaveChanges();
    void OnClose();
    void OnButtonCancel();
    void OnDelete();
    void EditSelectedClub();
    void EditSelectedMember();
    void OnListDblClk();
    void OnListClick();
    void OnListItemChanged(int row);
    void ShowPicture(const std::string& path);
    void OnMail();
    void OnChangePassword();
    // Button "HTTP-Verbindung": the download over the whole club list.
    void OnDownload();
    // Buttons "Drucken" and "Etiketten drucken": the shown list as a PDF
    // table after the print setup, or as address labels.
    void OnPrintList();
    void OnPrintLabels();
    // Button "Drucken" of the fee dialog: its grid as the PDF fee list.
    void OnPrintFees(CMitgliedsBeitraegeLogic& fees);
    // A key pressed with the focus in the dialog; true when it was used up.
    bool OnKeyDown(int qtKey, bool ctrl, Focus focus);

    // --- Reminders after every full member load: one box per group naming
    // the members whose honours of that group fall due this month.
    void ShowDueOfficialsHonours();
    void ShowDueHonours();
    void ShowDueJubilees();
    // Today, as the reminders see it.
    clubdata::Clock m_clock = clubdata::SystemClock();

    // --- Searches: each replaces the rows by the records of the file at
    // `path` whose field matches `text` (see SearchMatches).
    int ReadClubsByVereinsname(const std::string& path, std::string text);
    int ReadClubsByNachname(const std::string& path, std::string text);
    int ReadClubsByBezirk(const std::string& path, std::string text);
    int ReadClubsByLand(const std::string& path, std::string text);
    int ReadMembersByNachname(const std::string& path, std::string text);
    // The search dialogs' "Suchen": the flags of the one search, the text as
    // typed, then the load through the reader of that field.
    enum class ClubSearchField { Vereinsname, Nachname, Bezirk, Land };
    void SearchClubs(ClubSearchField field, const std::string& text);
    void SearchMembers(const std::string& text);
    // Whether a stored value matches a search text: equal, or beginning with
    // the text's part before its first "*", letter case aside.
    static bool SearchMatches(const std::string& value, const std::string& text);

    // --- List font, colour and row tooltip
    // Button "Schrift": the font-and-colour dialog, then the font anew.
    void OnListFont();
    // Reads the settings and hands them to the window.
    void ApplyListFont();
    void LoadListFontSettings();
    // False after the error box when the file could not be written.
    bool SaveListFontSettings();
    // The row under the mouse, as the list reports it.
    void OnListHotTrack(int row) { m_tooltipRow = row; }
    int TooltipRow() const { return m_tooltipRow; }
    // Every caption and cell of the tooltip row, the first half of the
    // columns in the left table, the rest in the right one.
    std::string BuildRowTooltip() const;
    // The same two tables for any list (the fee grid's too).
    static std::string BuildTooltipTable(const plat::ReportList& list, int row);
    static std::string FormatTooltipRow(const std::string& caption, const std::string& value);
    static std::string ShortenTooltipValue(std::string text);
    // The background colours of the tooltip, top to bottom (RGB values).
    static constexpr unsigned kTooltipColours[3] = {0x7B9EC6, 0xADCFF7, 0xC6EFFF};

    // --- Column sort
    void OnColumnClick(int column);
    bool IsSortDescending(int column) const;
    void SetSortDescending(int column, bool value);
    bool IsSpecialSortColumn(int column) const;

    // --- Language texts
    std::string Text(const char* section, const std::string& key) const;
    std::string Message(int number) const;
    // A write that failed: the text of `key`, then what failed, where and why
    // (the line names the file, so the text does not).
    std::string SaveFailureText(const char* section, const char* key, const plat::WriteFailure& failure) const;

    // --- State the other windows read and write
    plat::ReportList m_list;
    CIniTextFile m_language{4};
    CStringCipher m_cipher;
    int m_selectedRow = -1;
    std::vector<std::string> m_editRowTexts;
    std::string m_searchText;
    // The fee file as the tree command's synchronisation left it, for the
    // fee dialog that command opens.
    std::shared_ptr<DataXmlFile> m_syncedFees;
    int m_lastChangedRow = 0;
    int m_memberCount = 0;
    std::vector<std::string> m_printColumns;
    bool m_portrait = false;
    // The list font and colour (the list-font settings fill them). The
    // colour is the one last chosen, as 0xBBGGRR; red, green and blue are
    // what the list shows.
    struct ListFont : settings::FontFields {
        ListFont() { SetStandardFont(); }
        unsigned colour = 0;
    } m_listFont;
    // Column numbers compared as whole numbers; nothing adds one.
    std::vector<int> m_numericColumns;

private:
    // A member as the fee file knows it.
    struct Identity {
        std::string nachname, vorname, gebDat;
    };
    static bool SameTexts(const Identity& a, const Identity& b);
    // The names as one text, each name's length first, so that no two
    // members share a key by accident; in capitals where case does not count.
    static std::string MemberKey(const Identity& member, bool caseAside);
    Identity CurrentIdentity(int row) const;
    // What a row holds besides its cells, kept under its item data: the
    // member it was loaded or last synchronised as (to find its fees after
    // a rename), and the stored fields the list does not show.
    struct RowRecord {
        bool hasIdentity = false;
        Identity identity;
        // Which of the fee records under exactly those names is the member's,
        // counted from 0 in file order: namesakes keep their own fees when
        // one of them is deleted, renamed or sorted past the other.
        int namesake = 0;
        // Where the row stands in the member file, as last read or written;
        // -1 while it is not written there.
        int filePlace = -1;
        std::vector<std::pair<std::string, std::string>> hiddenFields;
        // Every field as the file holds it: a value written back unchanged
        // keeps its text.
        std::vector<xmlplains::StoredField> storedFields;
    };
    RowRecord* RecordOf(int row);
    RowRecord& MakeRecord(int row);
    void ForgetUnusedRecords();
    const std::string* HiddenValue(const RowRecord* record, const std::string& name) const;
    static const xmlplains::StoredField* StoredField(const RowRecord* record, std::string_view name);

    int ReadDataFile(const std::string& path, bool clubFile);
    bool ReadFullList(const std::string& path, bool clubFile);
    void ReportUnreadable(const std::string& path);
    int ReadClubSearch(const std::string& path, const std::string& text, const char* field, const char* captionKey);
    void ReportNothingFound(const char* captionKey, const std::string& text);
    void AppendClubRow(const XmlItem& task);
    // The member's row; the cells the list reads later (ListedLater) stay
    // empty when `later` is set.
    bool AppendMemberRow(const XmlItem& task, bool later = false);
    // Writes the document whose rows `tasks` are, in list order; every row
    // then holds the texts written.
    bool SaveListFile(DataXmlFile& document, xmlplains::EncipheredFields& fields, const std::vector<XmlItem*>& tasks,
                      const char* fileName, std::function<plat::WriteResult(std::string_view bytes)> beforeWrite = {});
    void ReloadClubList();
    void ShowDueReminder(const char* countKey, const char* captionKey, const char* firstLineKey,
                         const char* boxCaptionKey, int groupOffset);

    void StartListFill(std::shared_ptr<clubdata::RowsToFill> fill);
    void CancelListFill();
    void StartFeeReadAhead();
    // Posts the next step of the work above while there is any.
    void ScheduleIdleWork();
    std::shared_ptr<clubdata::RowsToFill> m_listFill;
    struct FeeReadAhead;
    std::shared_ptr<FeeReadAhead> m_feeReadAhead;
    std::function<bool()> m_windowSteps;
    bool m_idleStepPosted = false;
    // Tells a step posted for later whether the logic still stands.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    enum class RewriteResult { Written, Unchanged, NoRecords, NotLoaded, SaveFailed };
    // The fee file at `path` read (into `read`) and made anew for the list
    // (into `made`): Written where the two differ, nothing written yet.
    RewriteResult RemakeFeesFile(const std::string& path, std::shared_ptr<DataXmlFile>& read,
                                 std::shared_ptr<DataXmlFile>& made);
    // The fee file made anew from the work file; `result` gets the document
    // that stands when it is Written or Unchanged, `failure` why it was not
    // written when SaveFailed.
    RewriteResult RewriteFeesFile(const std::string& workPath, std::shared_ptr<DataXmlFile>& result,
                                  plat::WriteFailure& failure);
    // The fee file the member list asks for, made from the records of `old`:
    // one record per row, in the member file's order (RowsInFileOrder), then
    // the surplus records that hold fees. Its values are enciphered. Nothing
    // when `old` holds no record.
    std::shared_ptr<DataXmlFile> MakeFeesFile(const DataXmlFile& old);
    // The fee file as the read-ahead read it, while the file stands as it was
    // then (its stamp the same, and old enough to show a change).
    struct KnownFees {
        std::shared_ptr<DataXmlFile> file;
        std::string path;
        plat::FileStamp stamp;
        long long takenAt = 0;
    };
    std::shared_ptr<DataXmlFile> KnownFeeFile(const std::string& path);
    // `stamp`: the file's before it was read, at `takenAt`; the file is known
    // only while it still stands so.
    void KnowFeeFile(std::shared_ptr<DataXmlFile> file, const std::string& path,
                     const std::optional<plat::FileStamp>& stamp, long long takenAt);
    std::optional<KnownFees> m_knownFees;
    // Every row is now the member its cells name, the how-manieth of its
    // namesakes in the member file's order: the fee file just made, or
    // about to be made, holds their records in that order.
    void AdoptCurrentIdentities();
    // The loaded member list's rows as the fee file knows them; the note
    // beside the member file at `path` says so for a save the fee file has
    // not followed (a run ended or the sync refused).
    void TakeLoadedIdentities(const std::string& path);
    void FeeMessage(const char* key, const std::string& path, bool error = true);
    void FeeFailure(const char* key, const plat::WriteFailure& failure);

    void AfterEdit(std::intptr_t editedData);
    void Notify();
    int ShowMessage(const std::string& text, const char* captionKey, unsigned flags);
    void ShowError(const std::string& text);
    // `path`, or empty after the box that tells it is too long.
    std::string CheckedDataPath(std::string path);
    void ShowMessages(std::initializer_list<int> numbers);

    bool m_initialised = false;
    bool m_hasWindow = false;
    bool m_ended = false;
    int m_result = 0;
    bool m_lastLoadFailed = false;
    int m_tooltipRow = 0;
    bool m_listVisible = false;
    std::string m_windowText;
    std::map<int, bool> m_buttons;
    std::vector<TreeItem> m_tree;
    std::string m_selectedTreeText;
    std::vector<bool> m_sortDescending;
    std::map<std::intptr_t, RowRecord> m_records;
    // The member file's rows, in its order, as the fee file knows them while
    // it has not been brought along since the member file was saved: the
    // names saved, and the row's member in the fee file (none for a member
    // added since). A reload takes them up again.
    struct SavedRow {
        Identity saved;
        bool hasIdentity = false;
        Identity identity;
        int namesake = 0;
    };
    std::vector<SavedRow> m_savedRows;
    // The checksum of the member file m_savedRows describe.
    std::string m_savedChecksum;
    // The rename note (kRenameNote) keeps m_savedRows and m_heldRecords on
    // disk, as far as they differ from what a load derives from the names
    // alone, for the member file of a checksum and the fee file of one: a
    // save writes it before the member file, naming both the file it
    // replaces and the new one, and the next sync that brings the fee file
    // along removes it. Its names are enciphered.
    // The lines for these rows; empty where a load derives them all.
    std::string RenameNoteLines(const std::vector<SavedRow>& rows) const;
    // The checksum of the fee file the sync would read now; none without one,
    // or when it does not read (then `unread`, when given, says why).
    std::optional<std::string> FeeFileChecksum(plat::WriteFailure* unread = nullptr) const;
    // m_savedRows and m_heldRecords from the note, where it was written for
    // the member file of `memberChecksum` and the fee file as it stands.
    bool ReadRenameNote(const std::string& memberChecksum);
    void RemoveRenameNote();
    // A note the last full load found but could not read: until it reads or
    // is gone, no sync nor save writes over what it may hold.
    std::string m_damagedNote;
    // Tells of it and says no while it stands.
    bool RefusedForDamagedNote();
    // Per member key (exact), how many of the fee file's records under it
    // belonged to rows when the list was read or last synchronised. The
    // records after them are surplus: no member held them (a second record
    // of one member, as older versions wrote them).
    std::map<std::string, int> m_heldRecords;
    std::intptr_t m_nextRecord = 1;
};
