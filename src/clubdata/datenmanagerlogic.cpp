/*
 * Holds the state and the commands of the club-data manager without touching a widget. One table
 * shows either clubs or members: the column flags say which, the loaded flags whether it is the
 * whole list, and only a whole list is written back to its file. Unsaved changes are known by the
 * title alone, which ends in " *" while there are some. Commands that work on the rows first let a
 * running fill finish, and ConfirmSaveChanges settles open changes before a switch, a search, a
 * sort or the end. Windows are reached through hooks, state changes announced through Notify.
 */
#include "clubdata/datenmanagerlogic.h"

#include "clubdata/beitraegelogic.h"
#include "clubdata/clubfields.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "pdf/pdfausgabe.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <Qt>
#include <algorithm>

using clubdata::kManagerSection;
using clubdata::kTreeSection;

namespace {

void runHook(const std::function<void()>& hook)
{
    // Calling an empty std::function throws. An unset hook is passed over instead, and the command
    // goes on as if the dialog had closed at once.
    if (hook)
        hook();
}

} // namespace


CDatenManagerLogic::CDatenManagerLogic()
{
    for (int id : {idCancel, idSave, idDelete, idMail, idFont, idChangePassword, idDownload, idPrint, idLabels})
        m_buttons[id] = true;
}

CDatenManagerLogic::~CDatenManagerLogic()
{
    // A fill still under way must not go on into a table that is about to be destroyed.
    CancelListFill();
}

// --- Start-up and the end

bool CDatenManagerLogic::OnInitDialog()
{
    m_hasWindow = true;

    // Without its texts the window has no columns to read a list into, so
    // nothing it could write is offered: only Cancel stays.
    auto withoutLanguage = [this] {
        for (auto& [id, enabled] : m_buttons)
            enabled = id == idCancel;
        Notify();
        return false;
    };
    const std::string languageName = lang::readLanguageName(lang::SysFileMode::ReadOnly);
    if (languageName.empty()) {
        lang::showMissingLanguageFile(CIniTextFile::PathForName(lang::kLanguageSysFile), m_owner);
        return withoutLanguage();
    }
    if (!lang::loadLanguageFileOrReport(m_language, languageName, false, m_owner))
        return withoutLanguage();

    m_windowText = PlainTitle();
    // There are no rows yet to save, delete or print; OnTreeActivate turns these on again once a
    // command gives them something to work on.
    for (int id : {idSave, idDelete, idPrint, idLabels, idDownload})
        m_buttons[id] = false;
    ShowPicture("");
    BuildTree();
    BuildClubColumns();
    // Most commands return at once while this is false, so it is set only when texts, tree and
    // columns stand. The notices sent by the builders above came too early for the window to take
    // over the list's visibility, so one more follows.
    m_initialised = true;
    Notify();
    return true;
}

void CDatenManagerLogic::EndDialog(int result)
{
    // Only notes the end. The window closes itself when the command that led here has returned to
    // it.
    m_ended = true;
    m_result = result;
    Notify();
}

// --- Column sets and tree

void CDatenManagerLogic::BuildClubColumns()
{
    // A fill still running would go on adding rows to columns that are being removed, so it is
    // stopped first.
    CancelListFill();
    m_clubColumns = true;
    m_memberColumns = false;
    m_list.DeleteAllItems();
    // Deleting column 0 moves the others up, so this ends with an empty header however many honour
    // columns the member list had.
    while (m_list.GetColumnCount() > 0)
        m_list.DeleteColumn(0);
    int column = 0;
    for (const auto& spec : clubdata::kClubColumns)
        m_list.InsertColumn(column++, Text(clubdata::kCaptionSection, spec.captionKey), plat::Align::Left,
                            spec.width);
    // Start-up leaves the list hidden until there is something to show; the overview command shows
    // it itself right after this.
    m_listVisible = false;
    ApplyListFont();
    Notify();
}

void CDatenManagerLogic::BuildMemberColumns()
{
    CancelListFill();
    m_clubColumns = false;
    m_memberColumns = true;
    // The club rows go with their columns, so the club list no longer counts as loaded; otherwise
    // Save would write the club file from a member table.
    m_clubListLoaded = false;
    m_list.DeleteAllItems();
    while (m_list.GetColumnCount() > 0)
        m_list.DeleteColumn(0);
    int column = 0;
    for (const auto& spec : clubdata::kMemberColumns)
        m_list.InsertColumn(column++, Text(clubdata::kCaptionSection, spec.captionKey), plat::Align::Left,
                            spec.width);
    // How many honour columns there are depends on the language file. They have to come last and
    // in group order, because ShowDueReminder finds them by counting back from the end of the
    // header.
    for (const auto& honour : clubdata::HonourColumns(m_language))
        m_list.InsertColumn(column++, honour.caption, plat::Align::Left, clubdata::HonourColumnWidth(honour.group));
    m_listVisible = true;
    Notify();
}

void CDatenManagerLogic::BuildTree()
{
    // The key is the same in every language, the text is what the tree shows. "Bearbeiten" and
    // "Suchen" stand in both branches under the same key and so with the same text; OnTreeActivate
    // cannot tell the two apart and goes by the list on show.
    auto item = [this](const char* key) { return TreeItem{key, Text(kTreeSection, key), {}}; };
    TreeItem clubs = item("Vereine");
    for (const char* key : {"Uebersicht", "Neuer_Verein", "Bearbeiten", "Suchen"})
        clubs.children.push_back(item(key));
    TreeItem members = item("Mitglieder");
    for (const char* key : {"Mitgliederliste", "Neu", "Bearbeiten", "Mitgliedsbeitraege", "Suchen"})
        members.children.push_back(item(key));
    m_tree = {clubs, members};
    Notify();
}

bool CDatenManagerLogic::SelectTreeItem(const std::string& topKey, const std::string& childKey)
{
    for (const auto& top : m_tree) {
        if (top.key != topKey)
            continue;
        // Without a child key the top item itself is selected. An unknown key gives false and
        // leaves the selection as it was.
        if (childKey.empty()) {
            m_selectedTreeText = top.text;
            return true;
        }
        for (const auto& child : top.children) {
            if (child.key == childKey) {
                m_selectedTreeText = child.text;
                return true;
            }
        }
    }
    return false;
}

// --- Title and controls

std::string CDatenManagerLogic::PlainTitle() const
{
    return Text(kManagerSection, "DlgText");
}

std::string CDatenManagerLogic::MarkedTitle() const
{
    return PlainTitle() + " *";
}

void CDatenManagerLogic::SetWindowText(const std::string& text)
{
    m_windowText = text;
    Notify();
}

bool CDatenManagerLogic::IsTitleMarked() const
{
    // This comparison is the only record of unsaved changes: setting any other text as the title
    // drops the mark, and the save question with it.
    return m_windowText == MarkedTitle();
}

bool CDatenManagerLogic::IsButtonEnabled(int id) const
{
    const auto it = m_buttons.find(id);
    return it != m_buttons.end() && it->second;
}

void CDatenManagerLogic::EnableButton(int id, bool enable)
{
    m_buttons[id] = enable;
    Notify();
}

void CDatenManagerLogic::ShowList(bool show)
{
    m_listVisible = show;
    Notify();
}

void CDatenManagerLogic::Notify()
{
    if (m_stateChanged)
        m_stateChanged();
}

// --- Language texts and messages

std::string CDatenManagerLogic::Text(const char* section, const std::string& key) const
{
    return m_language.GetValue(section, key, "");
}

std::string CDatenManagerLogic::SaveFailureText(const char* section, const char* key,
                                                const plat::WriteFailure& failure) const
{
    return Text(section, key) + "\n" + lang::writeFailureText(m_language, failure);
}

std::string CDatenManagerLogic::Message(int number) const
{
    return lang::messageText(m_language, number);
}

int CDatenManagerLogic::ShowMessage(const std::string& text, const char* captionKey, unsigned flags)
{
    return plat::messageBox(text, Text(lang::kCaptionSection, captionKey), flags, m_owner);
}

void CDatenManagerLogic::ShowMessages(std::initializer_list<int> numbers)
{
    // One box for all of them: {67, 66} shows text 67, a line break and text 66.
    std::string text;
    for (int n : numbers)
        text += (text.empty() ? "" : "\n") + Message(n);
    ShowMessage(text, "Titel_Information", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// --- Tree commands

void CDatenManagerLogic::OnTreeActivate()
{
    // The tests below go by the rows and the loaded flags, so a fill still under way is completed
    // first.
    FinishListFill();
    if (!m_initialised)
        return;
    // A copy, so that all the tests below see the same command whatever happens to the selection
    // while a dialog runs. They compare captions in the current language, not keys.
    const std::string text = m_selectedTreeText;
    EnableButton(idSave, true);
    auto is = [&](const char* key) { return text == Text(kTreeSection, key); };

    if (is("Neuer_Verein")) {
        if (!m_memberColumns) {
            m_editClub = false;
            // The new club joins the whole list, the only one that can be saved, so that list is
            // read first if it is not there. When reading fails, the dialog does not open.
            if (!m_clubListLoaded) {
                m_list.DeleteAllItems();
                m_searchVereinsname = m_searchNachname = m_searchBezirk = m_searchLand = false;
                // LoadDataFile takes no arguments: what it is to read is set beforehand in this
                // flag, in m_loadMembers and in the search flags.
                m_loadClubs = true;
                LoadDataFile();
                if (m_lastLoadFailed) {
                    m_loadClubs = false;
                    return;
                }
            }
            m_loadClubs = false;
            ShowList(true);
            runHook(m_hooks.runClubDialog);
        } else {
            ShowMessages({67, 66});
        }
    }

    if (is("Uebersicht") && !m_clubListLoaded) {
        ShowPicture("");
        // Asked before any flag or column changes, since saving relies on the columns and loaded
        // flags still matching the rows. A failed save leaves the old list in place.
        if (ConfirmSaveChanges() == SaveAnswer::Failed)
            return;
        m_searchMember = m_searchVereinsname = m_searchNachname = m_searchBezirk = m_searchLand = false;
        m_loadMembers = m_memberListLoaded = false;
        m_loadClubs = true;
        EnableButton(idDownload, true);
        // Building the columns empties the table, so it has to come before the load.
        BuildClubColumns();
        ShowList(true);
        LoadDataFile();
    }

    if (is("Mitgliederliste") && !m_memberListLoaded) {
        if (ConfirmSaveChanges() == SaveAnswer::Failed)
            return;
        ShowPicture("");
        m_clubListLoaded = m_loadClubs = m_searchVereinsname = m_searchMember = false;
        m_loadMembers = true;
        // The import goes into the club list, so it is not offered while members are shown.
        EnableButton(idDownload, false);
        BuildMemberColumns();
        LoadDataFile();
    }

    if (is("Neu")) {
        if (!m_clubColumns) {
            // A search result is replaced by the whole member list first, so that the new row
            // joins the list that Save writes.
            if (m_searchMember) {
                m_list.DeleteAllItems();
                m_searchMember = false;
                LoadDataFile();
                if (m_lastLoadFailed)
                    return;
            }
            m_editMember = m_editClub = m_clubListLoaded = m_loadClubs = m_searchVereinsname = false;
            runHook(m_hooks.runMemberDialog);
        } else {
            ShowMessages({67, 69});
        }
    }

    if (is("Suchen") && m_clubColumns) {
        if (!m_clubListLoaded) {
            ShowMessages({66});
            return;
        }
        const SaveAnswer answer = ConfirmSaveChanges();
        if (answer == SaveAnswer::Failed)
            return;
        // After No the rows still hold the declined changes, so the list is read afresh and the
        // search works on what the file says.
        if (answer == SaveAnswer::Declined)
            ReloadClubList();
        ShowList(true);
        m_editClub = false;
        m_loadClubs = false;
        runHook(m_hooks.runClubSearch);
    } else if (is("Suchen") && m_memberColumns) {
        if (!m_memberListLoaded) {
            ShowMessages({69});
            return;
        }
        const SaveAnswer answer = ConfirmSaveChanges();
        if (answer == SaveAnswer::Failed)
            return;
        if (answer == SaveAnswer::Declined) {
            m_list.DeleteAllItems();
            m_loadMembers = true;
            LoadDataFile();
        }
        ShowList(true);
        m_editMember = false;
        m_loadClubs = false;
        runHook(m_hooks.runMemberSearch);
    }

    if (is("Bearbeiten")) {
        // Goes by the list that is loaded as a whole, not by the branch clicked. A search result
        // or an empty table sets neither flag and gets the hint instead.
        if (m_clubListLoaded)
            EditSelectedClub();
        else if (m_memberListLoaded)
            EditSelectedMember();
        else
            ShowMessages({70, 71});
    }

    if (is("Mitgliedsbeitraege")) {
        const SaveAnswer answer = ConfirmSaveChanges();
        if (answer == SaveAnswer::Failed)
            return;
        if (!m_memberColumns) {
            // The declined changes go, as the unmarked title now says.
            if (answer == SaveAnswer::Declined && m_clubListLoaded)
                ReloadClubList();
            ShowMessages({70, 71});
        } else {
            m_loadMembers = true;
            if (m_searchMember || answer == SaveAnswer::Declined) {
                m_list.DeleteAllItems();
                m_searchMember = false;
                LoadDataFile();
            }
            // The fees follow only the whole member list, and only when that
            // worked does the fee dialog open on them.
            std::shared_ptr<DataXmlFile> synced;
            if (!m_memberListLoaded || !SyncFeesFile(&synced))
                return;
            const int from = clubdata::ReadYearNumber(Text(clubdata::kFeeSection, "Jahr_von"));
            const int to = clubdata::ReadYearNumber(Text(clubdata::kFeeSection, "Jahr_bis"));
            // The span is limited to a difference of 17: 2007 to 2024 passes, 2006 to 2024 is
            // refused. An end before the start is refused below.
            if (to - from > 17) {
                ShowMessages({100});
                return;
            }
            if (to - from < 0) {
                ShowMessages({101});
                return;
            }
            // The dialog reads the fee file as the synchronisation left it.
            m_syncedFees = std::move(synced);
            runHook(m_hooks.runFeeDialog);
            // The hook returns when the dialog has closed, so the file is not held any longer, and
            // the next opening works with the result of its own synchronisation.
            m_syncedFees.reset();
        }
    }

    // The early returns above skip this, so a command that broke off does not enable these three.
    if (m_list.GetItemCount() > 0) {
        EnableButton(idDelete, true);
        EnableButton(idPrint, true);
        EnableButton(idLabels, true);
    }
}

void CDatenManagerLogic::ReloadClubList()
{
    // Drops the rows with whatever was changed in them and reads the club file again. Columns,
    // search flags and title stay as they are; m_loadClubs is set for this one load only.
    m_list.DeleteAllItems();
    m_loadClubs = true;
    LoadDataFile();
    m_loadClubs = false;
}

// --- Saving, the save question and the end

void CDatenManagerLogic::OnSaveList()
{
    FinishListFill();
    if (!m_initialised)
        return;
    if (m_memberListLoaded) {
        if (!SaveMembersFile())
            return;
        // The mark goes only after the file has been written: when saving fails it stays, and the
        // question comes again at the next switch or at the end.
        SetWindowText(PlainTitle());
        SyncFeesFile();
    } else if (m_clubListLoaded) {
        if (!SaveClubsFile())
            return;
        SetWindowText(PlainTitle());
    } else {
        // A search result or nothing: writing it would replace the file by the selection.
        ShowMessages({96});
        return;
    }
    ShowMessage(Message(76), "Titel_Information", plat::MB_OK | plat::MB_ICONINFORMATION);
}

CDatenManagerLogic::SaveAnswer CDatenManagerLogic::ConfirmSaveChanges()
{
    // Continue means that nothing was open or that it has been saved. Declined means that the
    // changes were not written, and the title is already plain again: a caller that goes on with
    // these rows has to reload them. After Failed the rows and the mark stay, and the caller has
    // to stop.
    FinishListFill();
    if (!IsTitleMarked())
        return SaveAnswer::Continue;
    if (ShowMessage(Message(77), "Titel_Frage", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
        SetWindowText(PlainTitle());
        return SaveAnswer::Declined;
    }
    // The loaded flag has to belong to the columns on show. Without either set of columns nothing
    // counts as whole.
    const bool whole = m_clubColumns ? m_clubListLoaded : m_memberColumns && m_memberListLoaded;
    if (!whole) {
        ShowMessages({96});
        SetWindowText(PlainTitle());
        return SaveAnswer::Declined;
    }
    if (!(m_clubColumns ? SaveClubsFile() : SaveMembersFile()))
        return SaveAnswer::Failed;
    SetWindowText(PlainTitle());
    // Every save of the member list brings the fees along, so that a rename
    // saved here is not lost to them.
    if (m_memberColumns)
        SyncFeesFile();
    return SaveAnswer::Continue;
}

void CDatenManagerLogic::OnClose()
{
    FinishListFill();
    if (ConfirmSaveChanges() == SaveAnswer::Failed)
        return;
    // Asks a second time, but the first answer has left the title plain, so no second question
    // appears.
    OnButtonCancel();
}

void CDatenManagerLogic::OnButtonCancel()
{
    FinishListFill();
    if (ConfirmSaveChanges() == SaveAnswer::Failed)
        return;
    EndDialog(plat::IDCANCEL);
}

// --- Rows

void CDatenManagerLogic::OnDelete()
{
    FinishListFill();
    if (m_list.GetFirstSelected() == -1)
        return;
    // A row must be selected, and the selection mark must lie within the table; it is the marked
    // row that goes, one for each call. In a search result nothing is deleted, and the file keeps
    // the row until the list is saved.
    const int row = m_list.GetSelectionMark();
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    if (m_memberListLoaded || m_clubListLoaded) {
        m_list.DeleteItem(row);
        MarkUnsaved();
    }
}

void CDatenManagerLogic::EditSelectedClub()
{
    FinishListFill();
    // The same dialog serves for new clubs and for changes; this flag tells it that m_selectedRow
    // and m_editRowTexts are to be used.
    m_editClub = true;
    m_selectedRow = m_list.GetSelectionMark();
    if (m_list.GetFirstSelected() != -1 && m_selectedRow != -1) {
        m_editRowTexts.clear();
        for (int c = 0; c < clubdata::kClubColumnCount; ++c)
            m_editRowTexts.push_back(m_list.GetItemText(m_selectedRow, c));
        // Taken before the dialog runs, as it may replace the row; AfterEdit needs the old value
        // to see whether that happened.
        const std::intptr_t data = m_list.GetItemData(m_selectedRow);
        runHook(m_hooks.runClubDialog);
        AfterEdit(data);
    } else {
        ShowMessage(Message(79), "Titel_Information", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
}

void CDatenManagerLogic::EditSelectedMember()
{
    FinishListFill();
    m_editMember = true;
    m_selectedRow = m_list.GetSelectionMark();
    if (m_list.GetFirstSelected() != -1 && m_selectedRow != -1) {
        m_editRowTexts.clear();
        // Only the fixed columns are handed to the dialog this way; the honour columns behind them
        // vary in number with the language file.
        for (int c = 0; c < clubdata::kFixedMemberColumns; ++c)
            m_editRowTexts.push_back(m_list.GetItemText(m_selectedRow, c));
        const std::intptr_t data = m_list.GetItemData(m_selectedRow);
        runHook(m_hooks.runMemberDialog);
        AfterEdit(data);
    } else {
        ShowMessage(Message(78), "Titel_Information", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
}

void CDatenManagerLogic::AfterEdit(std::intptr_t editedData)
{
    // The edit dialogs put a new row in the old one's place: what the old row
    // held besides its cells (its member's fees, fields not shown) goes with it.
    if (editedData == 0 || m_selectedRow < 0 || m_selectedRow >= m_list.GetItemCount())
        return;
    // A row that still carries the value means that the old row was not replaced, as after a
    // cancelled dialog. Otherwise the value moves to the row now in its place, unless that one has
    // data of its own. A value of 0 means there was nothing to hand on.
    for (int r = 0; r < m_list.GetItemCount(); ++r)
        if (m_list.GetItemData(r) == editedData)
            return;
    if (m_list.GetItemData(m_selectedRow) == 0)
        m_list.SetItemData(m_selectedRow, editedData);
}

void CDatenManagerLogic::OnListDblClk()
{
    FinishListFill();
    if (m_clubListLoaded)
        EditSelectedClub();
    else if (m_memberListLoaded)
        EditSelectedMember();
    else
        ShowMessages({96});
}

namespace {

std::string picturePath(const CDatenManagerLogic& dlg, int row)
{
    // The path is an ordinary cell of the row, in a column that differs between members and clubs.
    // Without columns it is empty, which clears the picture.
    if (dlg.m_memberColumns)
        return dlg.m_list.GetItemText(row, clubdata::colFoto);
    if (dlg.m_clubColumns)
        return dlg.m_list.GetItemText(row, clubdata::kClubLogoColumn);
    return {};
}

} // namespace

void CDatenManagerLogic::OnListClick()
{
    FinishListFill();
    ShowPicture(picturePath(*this, m_list.GetSelectionMark()));
}

void CDatenManagerLogic::OnListItemChanged(int row)
{
    FinishListFill();
    m_lastChangedRow = row;
    ShowPicture(picturePath(*this, row));
}

void CDatenManagerLogic::ShowPicture(const std::string& path)
{
    m_pictureAttached = true;
    if (m_hooks.showPicture)
        m_hooks.showPicture(path);
}

// --- Buttons handed to other windows

void CDatenManagerLogic::OnMail()
{
    FinishListFill();
    if (!m_initialised)
        return;
    runHook(m_hooks.onMail);
}

void CDatenManagerLogic::OnChangePassword()
{
    if (!m_initialised)
        return;
    runHook(m_hooks.runChangePassword);
}

void CDatenManagerLogic::OnDownload()
{
    FinishListFill();
    if (!m_initialised)
        return;
    // The import merges into the whole club list, the only one Save writes:
    // a search result or a list not yet read is replaced by it first.
    if (!m_clubListLoaded) {
        m_list.DeleteAllItems();
        m_searchVereinsname = m_searchNachname = m_searchBezirk = m_searchLand = false;
        m_loadClubs = true;
        LoadDataFile();
        // LoadDataFile returns nothing, so the loaded flag tells whether the whole list has
        // arrived. Without it the import has nothing to merge into and does not start.
        if (!m_clubListLoaded)
            return;
        ShowList(true);
    }
    // The hook says whether something was imported. Imported data is in the table only, so it
    // counts as unsaved until the list is written.
    if (m_hooks.runDownloadDialog && m_hooks.runDownloadDialog())
        MarkUnsaved();
    if (m_list.GetItemCount() > 0) {
        EnableButton(idDelete, true);
        EnableButton(idPrint, true);
        EnableButton(idLabels, true);
    }
    Notify();
}

namespace {

// The folder the documents go below, empty when there is none.
std::string DocumentsFolder(const CDatenManagerHooks& hooks)
{
    return hooks.documentsFolder ? hooks.documentsFolder() : std::string();
}

void OpenWritten(const CDatenManagerHooks& hooks, const std::string& path)
{
    if (!path.empty() && hooks.openPdf)
        hooks.openPdf(path);
}

} // namespace

void CDatenManagerLogic::OnPrintList()
{
    FinishListFill();
    if (!m_initialised)
        return;
    // Null stands for the list in the manager's own table. A cancelled set-up ends the command
    // before anything is written; m_printColumns and m_portrait are read after it, so that what it
    // changes in them counts.
    if (!m_hooks.runPrintSetup || !m_hooks.runPrintSetup(nullptr))
        return;
    const std::string folder = DocumentsFolder(m_hooks);
    if (folder.empty())
        return;
    CPdfAusgabe writer(nullptr);
    writer.m_arrPrintColumns = m_printColumns;
    // m_loadMembers outlives the load it was set for: the print commands take from it whether
    // members (0) or clubs (1) are shown. Clearing it after a load would print a member list as
    // clubs.
    OpenWritten(m_hooks, writer.WriteClubOrMemberList(folder, m_list, m_loadMembers ? 0 : 1, m_portrait));
}

void CDatenManagerLogic::OnPrintLabels()
{
    FinishListFill();
    if (!m_initialised)
        return;
    const std::string folder = DocumentsFolder(m_hooks);
    if (folder.empty())
        return;
    CPdfAusgabe writer(nullptr);
    OpenWritten(m_hooks, writer.WriteAddressLabels(folder, m_list, m_loadMembers ? 0 : 1));
}

void CDatenManagerLogic::OnPrintFees(CMitgliedsBeitraegeLogic& fees)
{
    FinishListFill();
    // The fee grid has a fill of its own; rows that have not arrived yet would be missing from the
    // print.
    fees.FinishGridFill();
    if (!m_hooks.runPrintSetup || !m_hooks.runPrintSetup(&fees))
        return;
    const std::string folder = DocumentsFolder(m_hooks);
    if (folder.empty())
        return;
    CPdfAusgabe writer(nullptr);
    writer.m_arrPrintColumns = fees.m_printColumns;
    OpenWritten(m_hooks, writer.WriteFeeList(folder, fees.m_grid, m_portrait));
}

// --- Due-honour reminders

void CDatenManagerLogic::ShowDueOfficialsHonours()
{
    ShowDueReminder("Anzahl_Funktionaers_Ehrungen", "Funktionaers_Ehrung_%d", "Text_Funktionaers_Ehrungen",
                    "MsgBox_Funktionaers_Ehrungen", 0);
}

void CDatenManagerLogic::ShowDueHonours()
{
    ShowDueReminder("Anzahl_Ehrungen", "Ehrung_%d", "Text_Ehrungen", "MsgBox_Ehrungen", 1);
}

void CDatenManagerLogic::ShowDueJubilees()
{
    ShowDueReminder("Anzahl_Jubilaeum", "Jubilaeum_%d", "Text_Jubilaeum", "MsgBox_Jubilaeum", 2);
}

// groupOffset: 0 officials' honours, 1 honours, 2 jubilees (the order of
// their columns after the fixed member columns).
void CDatenManagerLogic::ShowDueReminder(const char* countKey, const char* captionKey, const char* firstLineKey,
                                         const char* boxCaptionKey, int groupOffset)
{
    using clubdata::kCaptionSection;
    std::string text = Text(kCaptionSection, firstLineKey) + "\n";
    const QDate today = m_clock();
    bool any = false;
    for (int i = 0; i < ReadCellInteger(Text(kCaptionSection, countKey)); ++i) {
        const int counts[3] = {ReadCellInteger(Text(kCaptionSection, "Anzahl_Funktionaers_Ehrungen")),
                               ReadCellInteger(Text(kCaptionSection, "Anzahl_Ehrungen")),
                               ReadCellInteger(Text(kCaptionSection, "Anzahl_Jubilaeum"))};
        // The group's columns stand at the end of the header, in group order.
        int column = m_list.GetColumnCount() + i;
        // Takes off the counts of this group and of those after it. With counts 2, 3 and 1 and 21
        // columns in all, honours (offset 1) start at 21 - 3 - 1 = 17: the officials' honours
        // stand at 15 and 16, the jubilee at 20.
        for (int g = groupOffset; g < 3; ++g)
            column -= counts[g];
        std::string key = captionKey;
        // The columns are numbered from 0, so "Ehrung_%d" becomes "Ehrung_0" first. Each caption
        // key passed in must contain "%d", or replace throws.
        key.replace(key.find("%d"), 2, std::to_string(i));
        const std::string caption = Text(kCaptionSection, key);
        bool headed = false;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            const std::string cell = m_list.GetItemText(row, column);
            // In "15.06.2024" the last four characters give the year 2024 and the two from
            // position 3 the month 6. The size tests keep both cuts within short or empty cells.
            // The day is not compared, so a date is due throughout its month.
            const int year = ReadCellInteger(cell.size() > 4 ? cell.substr(cell.size() - 4) : cell);
            const int month = ReadCellInteger(cell.size() > 3 ? cell.substr(3, 2) : std::string());
            if (month != today.month() || year != today.year())
                continue;
            // The caption is written before the first hit only, so a column without due dates
            // leaves no empty heading.
            if (!headed) {
                text += "\n" + caption + ":\n";
                headed = true;
            }
            text += cell + " - " + m_list.GetItemText(row, 0) + " " + m_list.GetItemText(row, 1) + " " +
                    m_list.GetItemText(row, 2) + " " + m_list.GetItemText(row, 3) + "\n";
            any = true;
        }
    }
    // No box at all when nothing is due this month.
    if (any)
        plat::messageBox(text, Text(kCaptionSection, boxCaptionKey), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                         m_owner);
}

// --- Keyboard

bool CDatenManagerLogic::OnKeyDown(int qtKey, bool ctrl, Focus focus)
{
    FinishListFill();
    // The result tells the window whether the key is used up: true keeps it from the focused
    // control, false lets it through.
    if (!m_initialised)
        return false;
    // A Ctrl key not used up in here goes on to the tests below, so Ctrl+Delete and Ctrl+Space act
    // like the plain keys.
    if (ctrl) {
        switch (qtKey) {
        case Qt::Key_S:
            // Follows the button, so the key cannot save while the button is off. The key is
            // passed on to the control either way.
            if (IsButtonEnabled(idSave))
                OnSaveList();
            return false;
        case Qt::Key_N:
            if (m_clubListLoaded) {
                m_editClub = m_loadClubs = false;
                runHook(m_hooks.runClubDialog);
                return true;
            }
            if (m_memberListLoaded) {
                m_editMember = false;
                runHook(m_hooks.runMemberDialog);
                return true;
            }
            break;
        case Qt::Key_L:
            // Brings back the whole list, be it from a search result or from a list already whole.
            // The search flag is cleared before the load, which would otherwise still find a
            // search set.
            if (m_clubListLoaded || m_searchVereinsname) {
                m_list.DeleteAllItems();
                m_searchVereinsname = false;
                m_loadClubs = true;
                LoadDataFile();
                m_loadClubs = false;
                return true;
            }
            if (m_memberListLoaded || m_searchMember) {
                m_list.DeleteAllItems();
                m_searchMember = false;
                m_loadMembers = true;
                LoadDataFile();
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (qtKey == Qt::Key_Delete) {
        OnDelete();
        return true;
    }
    if (qtKey == Qt::Key_Space) {
        if (focus == Focus::List) {
            if (m_clubListLoaded)
                EditSelectedClub();
            else if (m_memberListLoaded)
                EditSelectedMember();
        } else if (focus == Focus::Tree) {
            OnTreeActivate();
        }
        // Used up wherever the focus is, so Space never presses a focused button in this window.
        return true;
    }
    return false;
}

// --- Column sort

void CDatenManagerLogic::OnColumnClick(int column)
{
    FinishListFill();
    if (!m_initialised)
        return;
    if (IsTitleMarked()) {
        const SaveAnswer answer = ConfirmSaveChanges();
        if (answer == SaveAnswer::Failed)
            return;
        // After Yes the save question has brought the fees along already.
        if (answer == SaveAnswer::Declined) {
            m_list.DeleteAllItems();
            if (m_memberColumns) {
                m_loadMembers = true;
                LoadDataFile();
                if (m_memberListLoaded)
                    SyncFeesFile();
            } else if (m_clubColumns) {
                m_loadClubs = true;
                LoadDataFile();
                m_loadClubs = false;
            }
        }
    }
    // Each column keeps its own direction: its first click passes false to Sort, the second true,
    // the third false again. A click on another column in between does not reset it.
    const bool wasDescending = IsSortDescending(column);
    CColumnSorter sorter(m_list, column, IsSpecialSortColumn(column));
    sorter.Sort(wasDescending);
    SetSortDescending(column, !wasDescending);
}

bool CDatenManagerLogic::IsSortDescending(int column) const
{
    // A column that has never been sorted has no entry yet and counts as not descending.
    return column >= 0 && static_cast<std::size_t>(column) < m_sortDescending.size() &&
           m_sortDescending[static_cast<std::size_t>(column)];
}

void CDatenManagerLogic::SetSortDescending(int column, bool value)
{
    if (column < 0)
        return;
    const auto index = static_cast<std::size_t>(column);
    // Grows only as far as needed: setting column 5 in an empty vector makes six entries, of which
    // 0 to 4 are false.
    if (index >= m_sortDescending.size())
        m_sortDescending.resize(index + 1, false);
    m_sortDescending[index] = value;
}

bool CDatenManagerLogic::IsSpecialSortColumn(int column) const
{
    return std::find(m_numericColumns.begin(), m_numericColumns.end(), column) != m_numericColumns.end();
}
