/*
 * Builds a finals event from the team files of two to four groups, or, in printout use, only
 * records which files were chosen. OnInitDialog sets the fields and texts, OnOpen takes the files
 * and opens the way to the next group, and OnBnClickedOk checks everything before it changes the
 * view. ReadGroupFile first gathers the teams in m_groupTeams; the list is then emptied, filled
 * group by group, numbered and switched to finals mode. The number of chosen files decides between
 * pairs and groups of three or four.
 */
#include "entry/finalssetuplogic.h"

#include "event/columnlayouts.h"
#include "event/columnsorter.h"
#include "event/eventframe.h"
#include "event/viewdata.h"
#include "eventfile/eventfilecodec.h"
#include "platform/ui.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "Mannschaftsschiessen_Finale";
constexpr const char* kLoadedTeamSection = "Open_INI_Mannschaft";
constexpr const char* kEventFileFilter = "DAT Files (*.dat)|*.dat||";
// Place, start number, club and country: what a group file gives each finals row.
constexpr size_t kValuesPerTeam = 4;

// "1" to "n" as a list sorted as text shows them ("1", "10", "11", "2", ...).
std::vector<std::string> numbersSortedAsText(int n)
{
    // For n below 1 the list stays empty, which happens when a chosen file holds no team section.
    std::vector<std::string> entries;
    for (int i = 1; i <= n; ++i)
        entries.push_back(std::to_string(i));
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

CFinalsSetupLogic::CFinalsSetupLogic(CGleitorViewData& view)
    : m_view(view)
{
}

bool CFinalsSetupLogic::PrintoutUse() const
{
    return m_view.m_finalsWithGroups;
}

int CFinalsSetupLogic::Count() const
{
    return ReadCellInteger(m_strAnzahl);
}

int CFinalsSetupLogic::Games() const
{
    return ReadCellInteger(m_strSpiele);
}

// ------------------------------------------------------------------ opening

void CFinalsSetupLogic::OnInitDialog()
{
    if (PrintoutUse()) {
        m_boxesEnabled = false;
        // The stored paths go only into the fields shown; OnBnClickedOk copies them to m_strFile.
        for (int g = GroupA; g <= GroupD; ++g) {
            const std::string& stored = m_view.m_finalsGroupFile[static_cast<size_t>(g)];
            if (!stored.empty())
                m_pathField[static_cast<size_t>(g)] = stored;
        }
        m_pickerEnabled = {true, true, true, true};
    } else {
        // Outside printout use the pickers open one after another: A opens B, B opens C and C
        // opens D.
        m_pickerEnabled = {true, false, false, false};
    }
    // These entries stand only until a file is chosen for group A or B, when FillCountBox puts in
    // the real number of teams.
    m_countEntries = numbersSortedAsText(5);
    m_strAnzahl = "1";
    m_gamesEntries = {"1", "2"};
    m_strSpiele = "1";
    ++m_countListRevision;
    // Printout use can confirm the stored files at once; otherwise OK waits until both A and B
    // have a file.
    m_okEnabled = PrintoutUse();
    LoadTexts();
}

bool CFinalsSetupLogic::LoadTexts()
{
    // m_IniFile stays loaded after this, as BuildFinalsColumns later takes the banner, the header
    // line and the column texts from it.
    const std::string language = lang::readLanguageName(m_IniFile, lang::SysFileMode::CreateAndKeep);
    if (!lang::loadLanguageFileOrReport(m_IniFile, language, false, m_owner))
        return false;
    auto text = [this](const char* key) { return m_IniFile.GetValue(kSection, key, ""); };
    m_texts.caption = text("DlgText");
    m_texts.count = text("Static_Anzahl");
    m_texts.games = text("Static_Spiele");
    m_texts.group = {text("Static_Gruppe_A"), text("Static_Gruppe_B"), text("Static_Gruppe_C"),
                     text("Static_Gruppe_D")};
    m_texts.cancel = text("Button_Cancel");
    m_texts.ok = text("Button_OK");
    m_texts.pickerIcons = true;
    m_texts.pickerTooltip = m_IniFile.GetValue("MAIL", "Button_Oeffnen", "");
    return true;
}

// ------------------------------------------------------------------ pickers

void CFinalsSetupLogic::OnOpen(Group group)
{
    const size_t g = static_cast<size_t>(group);
    plat::FileDialogRequest request;
    request.save = false;
    request.filter = kEventFileFilter;
    const auto chosen = plat::fileDialog(request, m_owner);

    // Cancelling the file dialog empties the field rather than keeping the earlier choice. Group D
    // cannot stand without C, so clearing C clears D as well.
    if (!chosen || chosen->empty()) {
        m_strFile[g].clear();
        m_pathField[g].clear();
        if (group == GroupC) {
            m_strFile[GroupD].clear();
            m_pathField[GroupD].clear();
        }
        if (group == GroupC || group == GroupD)
            m_pickerEnabled[GroupD] = false;
        return;
    }

    m_strFile[g] = *chosen;
    m_pathField[g] = *chosen;
    if (!m_strFile[GroupA].empty() && !m_strFile[GroupB].empty())
        m_okEnabled = true;
    if (group == GroupC)
        m_pickerEnabled[GroupD] = true;
    // Only the files of A and B set the count list; C and D are first opened when OK is pressed.
    if (group != GroupA && group != GroupB)
        return;

    CIniTextFile file(4);
    // A file that cannot be loaded keeps its path in the field, but the count list stays as it was
    // and the next picker is not opened. OnBnClickedOk then reports the file.
    if (!file.LoadPathReadOnly(*chosen, false))
        return;
    // The sections after the event-type section are the teams.
    const int teams = file.GetSectionCount() - 1;
    // The list follows the file chosen last, so after A with 12 teams and B with 8 it offers 1 to
    // 8. Whether each group has enough teams is checked in ReadGroupFile.
    FillCountBox(teams);
    if (teams >= 1)
        (group == GroupA ? m_nTeamsA : m_nTeamsB) = teams;
    m_pickerEnabled[group == GroupA ? GroupB : GroupC] = true;
}

void CFinalsSetupLogic::FillCountBox(int teams)
{
    m_countEntries = numbersSortedAsText(teams);
    // The earlier choice is dropped, since the new file may have fewer teams than it asked for.
    m_strAnzahl = teams >= 1 ? "1" : "";
    ++m_countListRevision;
}

// ----------------------------------------------------------- count and games

void CFinalsSetupLogic::OnCbnEditchangeAnzahl(const std::string& text)
{
    m_strAnzahl = text;
}

void CFinalsSetupLogic::OnCbnSelchangeAnzahl(int index)
{
    // An index outside the entries, such as -1 for no selection, leaves the text as it is.
    if (index >= 0 && index < static_cast<int>(m_countEntries.size()))
        m_strAnzahl = m_countEntries[static_cast<size_t>(index)];
}

void CFinalsSetupLogic::OnCbnEditchangeSpiele(const std::string& text)
{
    m_strSpiele = text;
    // Only numbers above 2 are reset while typing; those below 1 are refused by OnBnClickedOk.
    if (Games() > 2) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, m_view.m_languageName);
        ShowMessage(texts, lang::messageText(texts, 17), lang::Caption::Information,
                    plat::MB_OK | plat::MB_ICONEXCLAMATION);
        m_strSpiele = "1";
    }
}

void CFinalsSetupLogic::OnCbnSelchangeSpiele(int index)
{
    if (index >= 0 && index < static_cast<int>(m_gamesEntries.size()))
        m_strSpiele = m_gamesEntries[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------- OK

int CFinalsSetupLogic::GroupCount() const
{
    // C is asked first, so a path in D alone would still count as two groups.
    if (m_strFile[GroupC].empty())
        return 2;
    return m_strFile[GroupD].empty() ? 3 : 4;
}

bool CFinalsSetupLogic::OnBnClickedOk()
{
    // The fields are the final word: in printout use they may hold stored paths that never went
    // through OnOpen.
    m_strFile = m_pathField;

    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    // The enabled button is no proof of two files: printout use enables it from the start, and a
    // cancelled pick clears a path without disabling it.
    if (m_strFile[GroupA].empty() || m_strFile[GroupB].empty()) {
        ShowMessage(texts, lang::messageText(texts, 14), lang::Caption::Information,
                    plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    if (PrintoutUse()) {
        m_view.m_finalsGroupFile = m_strFile;
        return true;
    }

    // Every check comes before the first change: a refused OK leaves the
    // event shown, its file and the banner as they were.
    if (Games() < 1 || Games() > 2) {
        // Pairs play one game or two; the games decide the finals' columns.
        ShowMessage(texts, lang::messageText(texts, 17), lang::Caption::Information,
                    plat::MB_OK | plat::MB_ICONEXCLAMATION);
        m_strSpiele = "1";
        return false;
    }
    const int count = Count();
    // Teams read by an earlier OK that was refused would otherwise be added to again.
    for (auto& teams : m_groupTeams)
        teams.clear();
    // All groups are read with the same count, so each pair or group of the finals gets one team
    // from each file.
    for (int g = GroupA; g < GroupCount(); ++g) {
        switch (ReadGroupFile(static_cast<Group>(g), count)) {
        case ReadOutcome::Read:
            break;
        case ReadOutcome::Unreadable:
            ReportUnreadable(texts, m_strFile[static_cast<size_t>(g)]);
            return false;
        case ReadOutcome::TooFewTeams:
            ReportTooFewTeams(texts);
            return false;
        }
    }

    // The finals are a new event: the next save names its file as finals.
    m_view.EventReplaced();
    m_view.m_eventFilePath.clear();
    // The order of these calls is fixed: the list must be empty before rows go in, the groups must
    // be entered from A on, numbering needs all rows, and EnterFinalsMode takes the final row
    // count.
    BuildFinalsColumns();
    ReadGroupA();
    ReadGroupB();
    ReadGroupC();
    ReadGroupD();
    NumberFinalsRows();
    EnterFinalsMode();
    return true;
}

CFinalsSetupLogic::ReadOutcome CFinalsSetupLogic::ReadGroupFile(Group group, int count)
{
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(m_strFile[static_cast<size_t>(group)], false) || file.GetSectionCount() < 1)
        return ReadOutcome::Unreadable;
    // A count below 1 asks for no teams; the file must still load and have a section, and the
    // group stays empty.
    if (count < 1)
        return ReadOutcome::Read;
    // The sections after the event-type section are the teams.
    if (file.GetSectionCount() - 1 < count)
        return ReadOutcome::TooFewTeams;

    // Names and keys are enciphered with a fresh salt each: sections and keys
    // count by position, and only the values are deciphered.
    const eventfile::EventFileContent content = eventfile::readEventContent(
        file, m_view.m_cipher, {static_cast<size_t>(count) + 1, kValuesPerTeam});
    std::vector<TeamValues>& teams = m_groupTeams[static_cast<size_t>(group)];
    // Section 0 is the event-type section, so k starts at 1 and team k is also section k.
    for (int k = 1; k <= count; ++k) {
        const auto& section = content.sections.at(static_cast<size_t>(k));
        // A team section too short for its place, start number, club and
        // country is no saved team.
        if (!section || section->size() < kValuesPerTeam) {
            // A group is kept whole or not at all, so the teams read before the bad section are
            // dropped.
            teams.clear();
            return ReadOutcome::Unreadable;
        }
        teams.push_back(*section);
    }
    return ReadOutcome::Read;
}

// ----------------------------------------------------------- the finals list

void CFinalsSetupLogic::BuildFinalsColumns()
{
    if (PrintoutUse())
        return;
    mainframe::ShowEventBanner(m_IniFile.GetValue(kLoadedTeamSection, "Header", ""));
    mainframe::ShowHeaderLine(m_IniFile.GetValue(kLoadedTeamSection, "HeaderDefault_Finale", ""));

    plat::ReportList& list = *m_view.m_pList;
    list.DeleteAllItems();
    // Whatever layout the list held goes whole, as the counts may not know all of it.
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);

    // Groups of three or four use one set-up layout, while the columns for pairs depend on whether
    // one game or two are played, which OnBnClickedOk has already limited to 1 or 2.
    const std::vector<layouts::ColumnSpec> columns =
        FinalsInGroups() ? layouts::FinalsGroupSetUpColumns() : layouts::FinalsPairColumns(Games());
    m_view.m_teamColumnCount = layouts::InsertColumns(list, columns, m_IniFile, layouts::kTeamSection);
    // The old columns are gone from the list, so their counts and shown flags are reset with them;
    // left over, they would describe columns that no longer exist.
    m_view.m_targetColumnCount = 0;
    m_view.m_specialColumnCount = 0;
    m_view.m_teamColumnsShown = false;
    m_view.m_target1ColumnsShown = false;
    m_view.m_target2ColumnsShown = false;
    m_view.m_specialColumnsShown = false;
    m_view.SetLoadedListStyle();
}

void CFinalsSetupLogic::InsertGroupRows(Group group)
{
    if (PrintoutUse())
        return;
    plat::ReportList& list = *m_view.m_pList;
    const std::vector<TeamValues>& teams = m_groupTeams[static_cast<size_t>(group)];
    // k runs down and every insertion moves the rows below it, so group A
    // ends as A1 .. An and B, C and D fall in between at k, 2k and 3k.
    for (int k = static_cast<int>(teams.size()); k >= 1; --k) {
        const TeamValues& team = teams[static_cast<size_t>(k - 1)];
        // With two teams each, A gives A1 A2; B2 then goes in at 2 and B1 at 1, which makes A1 B1
        // A2 B2. Counting k upwards would put B2 at 2 before A2 and break up the pairs. The groups
        // before this one must already be in the list.
        const int row = list.InsertItem(static_cast<int>(group) * k, team[0]);
        for (int column = 1; column < static_cast<int>(kValuesPerTeam); ++column)
            list.SetItemText(row, column, team[static_cast<size_t>(column)]);
    }
}

void CFinalsSetupLogic::NumberFinalsRows()
{
    if (PrintoutUse())
        return;
    plat::ReportList& list = *m_view.m_pList;
    const int size = GroupCount();
    // The integer division gives all rows of one pair or group the same place: with size 2, rows 0
    // and 1 get 1 and rows 2 and 3 get 3; with size 4, rows 4 to 7 get 5.
    for (int r = 0; r < list.GetItemCount(); ++r) {
        // The group's own place is replaced by the place the pair or group plays for.
        list.SetItemText(r, 0, std::to_string(size * (r / size) + 1));
        if (size == 2)
            continue;
        // Only groups of three or four get new start numbers, running through the whole list;
        // pairs keep those from their group files.
        list.SetItemText(r, 1, std::to_string(r + 1));
        // The five starting values fill columns 4 to 8, right after the four columns taken from
        // the group file.
        const char* standings[] = {"0", "0", "0 : 0", "0", "0"};
        for (int c = 0; c < 5; ++c)
            list.SetItemText(r, 4 + c, standings[c]);
    }
}

void CFinalsSetupLogic::EnterFinalsMode()
{
    if (PrintoutUse())
        return;
    const int size = GroupCount();
    // With two groups both flags are false, which stands for finals in pairs.
    m_view.m_finals3 = size == 3;
    m_view.m_finals4 = size == 4;
    m_view.m_rowCount = m_view.m_pList->GetItemCount();
    // The finals replace whatever event was shown, a special schedule too.
    m_view.m_modeSpecialSchedule = false;
    m_view.m_noModeYet = false;
    m_view.m_teamLoaded = false;
}

// ----------------------------------------------------------------- messages

void CFinalsSetupLogic::ShowMessage(const CIniTextFile& texts, const std::string& text, lang::Caption caption,
                                    unsigned flags) const
{
    plat::messageBox(text, lang::captionText(texts, caption), flags, m_owner);
}

void CFinalsSetupLogic::ReportTooFewTeams(const CIniTextFile& texts) const
{
    // The count is shown between the two message parts exactly as it stands in the field.
    ShowMessage(texts, lang::messageText(texts, 15) + " " + m_strAnzahl + " " + lang::messageText(texts, 16),
                lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
}

void CFinalsSetupLogic::ReportUnreadable(const CIniTextFile& texts, const std::string& path) const
{
    ShowMessage(texts, texts.GetValue(kSection, "Datei_unlesbar", "") + "\n" + path, lang::Caption::Fehler,
                plat::MB_OK | plat::MB_ICONSTOP);
}
