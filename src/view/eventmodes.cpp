// The event-mode commands with their column layouts, New, and the captions
// and banner texts after a language change.
#include "core/language.h"
#include "event/columnlayouts.h"
#include "event/columnsorter.h"
#include "eventfile/eventfiles.h"
#include "platform/ui.h"
#include "results/schedulename.h"
#include "results/schedulexml.h"
#include "view/gleitorview.h"
#include "view/mainframeaccess.h"

#include <cstdio>

using namespace layouts;

namespace {

constexpr const char* kLoadedTeamSection = "Open_INI_Mannschaft";
// The texts the main frame shows before any event has its kind.
constexpr const char* kStartTextSection = "HeaderText";

using mainframe::ShowEventBanner;
using mainframe::ShowHeaderLine;

} // namespace

// Reads the language name again before the texts, so a language chosen since the last call takes
// effect. The set-up and relabel methods call this before they fetch any caption from
// m_languageFile.
void CGleitorView::ReloadLanguageFile()
{
    m_languageName = lang::readLanguageName(m_languageFile);
    lang::loadLanguageFile(m_languageFile, m_languageName);
}

// Title, banner and heading come from m_languageFile as it stands, so ReloadLanguageFile has to
// run first. The title is the same for each mode; the section picks the other two.
void CGleitorView::ShowModeTexts(const char* bannerSection, const char* headerKey)
{
    mainframe::SetTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    ShowEventBanner(m_languageFile.GetValue(bannerSection, "Header", ""));
    ShowHeaderLine(m_languageFile.GetValue(bannerSection, headerKey, ""));
}

// Deletes from the left: after each deletion the next column moves to index 0. The path is cleared
// inside the loop, so a count of 0 leaves m_eventFilePath alone even when forgetFile is true.
// Callers rely on this to pass the counts of layouts that may not be in the list.
void CGleitorView::RemoveColumns(int count, bool forgetFile)
{
    for (int i = 0; i < count; ++i) {
        m_pList->DeleteColumn(0);
        if (forgetFile)
            m_eventFilePath.clear();
    }
}

// ------------------------------------------------------------------ the modes

void CGleitorView::SetupTeamGroupA()
{
    SetupTeamGroup(false);
}

void CGleitorView::SetupTeamGroupB()
{
    SetupTeamGroup(true);
}

// Sets up the team event for group A or B. When the team columns already stand in the list, the
// rows stay and only modes and texts change; otherwise the list is emptied and built anew from
// TeamColumns.
void CGleitorView::SetupTeamGroup(bool groupB)
{
    // Has to come first: KeepsTeamLayout reads m_modeFinals, the shown flag and the column count,
    // all of which change below.
    StartAnotherEventUnless(KeepsTeamLayout());
    m_groupAFilePath.clear();
    m_groupBFilePath.clear();

    m_groupA = !groupB;
    m_groupB = groupB;
    if (groupB)
        m_modeTeam = false;
    else
        m_modeTeamLayout = true;
    m_noModeYet = false;
    m_teamLoaded = false;
    m_target1Loaded = false;
    m_modeTarget1 = false;
    m_modeTarget2 = false;
    m_modeSpecialSchedule = false;

    if (m_modeFinals) {
        // The finals' columns are counted in m_teamColumnCount. Once they are gone, the column
        // count no longer matches TeamColumns, so the test further down drops the shown flag and
        // the layout is rebuilt.
        RemoveColumns(m_teamColumnCount, true);
        m_modeFinals = false;
        m_finals3 = false;
        m_finals4 = false;
    }

    ReloadLanguageFile();
    ShowModeTexts(groupB ? kTeamGroupBSection : kTeamSection, "HeaderDefault");

    m_modeTeam = true;
    if (groupB)
        m_modeTeamLayout = true;
    m_modeTarget = false;
    m_target1ColumnsShown = false;
    m_target2ColumnsShown = false;
    m_specialColumnsShown = false;

    // The flag alone proves nothing once other columns have gone or come.
    if (m_teamColumnsShown && GetColumnCount() != static_cast<int>(TeamColumns().size()))
        m_teamColumnsShown = false;
    if (!m_teamColumnsShown) {
        // Rows go before the columns do, and m_rowCount is reset with them so that it agrees with
        // the empty list.
        m_pList->DeleteAllItems();
        m_rowCount = 0;
    }

    update();
    AddExtendedStyle(LVS_EX_FULLROWSELECT);

    // With a kept team layout these counts are normally 0 from the last build, so nothing is
    // deleted and the event keeps its file.
    RemoveColumns(m_targetColumnCount, true);
    RemoveColumns(m_specialColumnCount, true);

    if (!m_teamColumnsShown) {
        // Columns the counts did not know of go as well, and the file of the
        // event that had them: the new event has none yet.
        RemoveColumns(GetColumnCount(), true);
        m_eventFilePath.clear();
        InsertColumns(*m_pList, TeamColumns(), m_languageFile, kTeamSection);
        // The counts record which layout owns the columns in the list. One is set and the other
        // two are zeroed, so that the next mode change removes the right number.
        m_teamColumnCount = static_cast<int>(TeamColumns().size());
        m_targetColumnCount = 0;
        m_specialColumnCount = 0;
        m_teamColumnsShown = true;
        m_target1ColumnsShown = false;
        m_specialColumnsShown = false;
        SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
    }
}

// Reports the former event as replaced, but only if the list holds a column or a row; an empty
// list has no event to replace. Callers pass the result of a Keeps... method, worked out before
// they touch any flag or column.
void CGleitorView::StartAnotherEventUnless(bool keepsLayout)
{
    if (!keepsLayout && (GetColumnCount() > 0 || RowCount() > 0))
        EventReplaced();
}

bool CGleitorView::KeepsTeamLayout() const
{
    // The special schedule uses the same 11 columns, so the count alone cannot tell the two apart;
    // the shown flag does. The count in turn catches a flag that outlived its columns.
    return !m_modeFinals && m_teamColumnsShown && GetColumnCount() == static_cast<int>(TeamColumns().size());
}

// Answers ahead of time whether SetupTargetEvent will keep the rows. It has to test the same
// conditions as that method: the other heat count set up, the own shown flag, and the column
// count, 10 for one heat or 17 for two. If the two drift apart, EventReplaced is called for an
// event that stays, or left out for one that goes.
bool CGleitorView::KeepsTargetLayout(int heats) const
{
    const bool one = heats == 1;
    const bool otherSetUp = one ? m_target2SetUp : m_target1SetUp;
    const bool ownShown = one ? m_target1ColumnsShown : m_target2ColumnsShown;
    const size_t columns = (one ? Target1Columns() : Target2Columns()).size();
    return !otherSetUp && ownShown && GetColumnCount() == static_cast<int>(columns);
}

bool CGleitorView::KeepsSpecialScheduleLayout() const
{
    return !m_modeFinals && m_specialColumnsShown && GetColumnCount() == static_cast<int>(TeamColumns().size());
}

void CGleitorView::SetupTarget1Event()
{
    SetupTargetEvent(1);
}

void CGleitorView::SetupTarget2Event()
{
    SetupTargetEvent(2);
}

// Serves both target events; a value of heats other than 1 means two heats. Like SetupTeamGroup,
// it keeps the rows if its own columns are in the list and rebuilds otherwise.
void CGleitorView::SetupTargetEvent(int heats)
{
    const bool one = heats == 1;
    const std::vector<ColumnSpec>& columns = one ? Target1Columns() : Target2Columns();
    // A reference, so the assignments below change the member flag of the chosen layout.
    bool& ownShown = one ? m_target1ColumnsShown : m_target2ColumnsShown;
    // A copy taken before this method sets its own set-up flag.
    const bool otherSetUp = one ? m_target2SetUp : m_target1SetUp;

    StartAnotherEventUnless(KeepsTargetLayout(heats));
    m_noModeYet = false;
    m_teamLoaded = false;
    m_target1Loaded = false;
    m_modeFinals = false;
    m_finals3 = false;
    m_finals4 = false;
    m_modeSpecialSchedule = false;

    ReloadLanguageFile();
    ShowModeTexts(one ? kTarget1Section : kTarget2Section, "HeaderDefault");

    m_modeTarget = true;
    m_modeTeam = false;
    m_modeTeamLayout = false;
    m_modeTarget1 = one;
    m_modeTarget2 = !one;
    m_specialColumnsShown = false;

    if (otherSetUp) {
        ownShown = false;
        // The target columns in the list may be those of the other heat count, so they go whatever
        // their number. The path is not touched here; the rebuild below clears it.
        RemoveColumns(m_targetColumnCount, false);
    }
    // A loaded event of the other heat count may have left the flag set.
    if (ownShown && GetColumnCount() != static_cast<int>(columns.size()))
        ownShown = false;
    // Tested again after the columns have gone; both tests see the same value, so rows are dropped
    // exactly when the columns are rebuilt.
    if (!ownShown) {
        m_pList->DeleteAllItems();
        m_rowCount = 0;
    }

    (one ? m_target1SetUp : m_target2SetUp) = true;
    update();
    AddExtendedStyle(LVS_EX_FULLROWSELECT);

    RemoveColumns(m_teamColumnCount, true);
    RemoveColumns(m_specialColumnCount, true);

    if (!ownShown) {
        // The emptied list is a new event: it must not be saved over the file
        // of the one whose rows just went.
        RemoveColumns(GetColumnCount(), true);
        m_eventFilePath.clear();
        InsertColumns(*m_pList, columns, m_languageFile, one ? kTarget1Section : kTarget2Section);
        // Both target layouts share this one count, which is why a change between one and two
        // heats is recognised by the set-up flags and the column count.
        m_targetColumnCount = static_cast<int>(columns.size());
        m_teamColumnCount = 0;
        m_specialColumnCount = 0;
        SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
        m_teamColumnsShown = false;
        m_specialColumnsShown = false;
        ownShown = true;
    }
}

// Lets the user choose a schedule, checks its name and only then changes the event. Cancelling or
// a refused name returns before any mode flag, column or row is touched.
void CGleitorView::OnSpecialSchedule()
{
    // Kept so that a refused choice can be undone: the dialog leaves its result in these two
    // members.
    const std::string formerMode = m_specialScheduleMode;
    const std::string formerName = m_specialScheduleName;
    if (RunModalDialog(ViewDialog::SpecialScheduleChoice) != plat::IDOK)
        return;
    // The name becomes the schedule's file name.
    if (!IsValidScheduleName(m_specialScheduleName)) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, m_languageName);
        std::string message = texts.GetValue("BESONDERER_SPIELPLAN", "Ungueltiger_Name", "");
        // Shown when the language file has no such text, so the box is never without an
        // explanation. The \xFC is the u umlaut as a single Latin-1 byte.
        if (message.empty())
            message = "Kein g\xFCltiger Spielplan / No valid schedule:";
        plat::messageBox(message + "\n" + m_specialScheduleName, lang::captionText(texts, lang::Caption::Fehler),
                         plat::MB_OK | plat::MB_ICONSTOP, this);
        m_specialScheduleMode = formerMode;
        m_specialScheduleName = formerName;
        return;
    }

    // Comes after the name check, since a refused name must not count as a replaced event, and
    // before the flags that KeepsSpecialScheduleLayout reads.
    StartAnotherEventUnless(KeepsSpecialScheduleLayout());
    m_groupAFilePath.clear();
    m_groupBFilePath.clear();
    m_modeSpecialSchedule = true;
    m_modeTeamLayout = true;
    m_noModeYet = false;
    m_teamLoaded = false;
    m_target1Loaded = false;
    m_groupA = false;
    m_groupB = false;
    m_modeTarget1 = false;
    m_modeTarget2 = false;

    if (m_modeFinals) {
        RemoveColumns(m_teamColumnCount, true);
        // Zeroed at once, because the removal of team columns further down would otherwise count
        // the same columns a second time.
        m_teamColumnCount = 0;
        // Whatever the flag says, the finals' columns stood in the list.
        m_specialColumnsShown = false;
        m_modeFinals = false;
        m_finals3 = false;
        m_finals4 = false;
    }

    ReloadLanguageFile();
    const std::string caption = FormatSpecialScheduleCaption();
    // The title carries the schedule's numbers behind the program header, unlike the other modes,
    // so ShowModeTexts is not used here.
    mainframe::SetTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", "") + "   " + caption);
    ShowEventBanner(m_languageFile.GetValue(kTeamSection, "Header", ""));
    ShowHeaderLine(m_languageFile.GetValue(kTeamSection, "HeaderDefault_bes_Spielplan", ""));

    m_modeTeam = true;
    m_modeTarget = false;
    m_target1ColumnsShown = false;
    m_target2ColumnsShown = false;

    // The schedule borrows TeamColumns, so 11 columns are expected; another number means the flag
    // is out of date and the list is rebuilt.
    if (m_specialColumnsShown && GetColumnCount() != static_cast<int>(TeamColumns().size()))
        m_specialColumnsShown = false;
    if (!m_specialColumnsShown) {
        m_pList->DeleteAllItems();
        m_rowCount = 0;
    }

    update();
    AddExtendedStyle(LVS_EX_FULLROWSELECT);

    if (m_specialColumnsShown) {
        // The schedule's columns stay with their rows, also when a loaded
        // event counted them as team columns.
        m_specialColumnCount = static_cast<int>(TeamColumns().size());
        m_teamColumnCount = 0;
        m_targetColumnCount = 0;
        return;
    }
    RemoveColumns(m_teamColumnCount, true);
    RemoveColumns(m_targetColumnCount, true);
    // The emptied list is a new event, without the file of the one before.
    RemoveColumns(GetColumnCount(), true);
    // Cleared outright as well, since RemoveColumns leaves the path alone when there was no column
    // to delete.
    m_eventFilePath.clear();
    InsertColumns(*m_pList, TeamColumns(), m_languageFile, kTeamSection);
    m_specialColumnCount = static_cast<int>(TeamColumns().size());
    m_targetColumnCount = 0;
    m_teamColumnCount = 0;
    m_teamColumnsShown = false;
    m_target1ColumnsShown = false;
    m_specialColumnsShown = true;
    SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
}

void CGleitorView::LoadSpecialSchedule()
{
    // A file that is not there, or a name that is not a schedule's, leaves
    // the counts and games of the last read.
    schedule::LoadIntoView(*this);
}

// Puts the view back to a state without an event kind: texts, paths, modes, rows, columns and
// competition data are cleared in turn, and the competition data are then asked for. EventReplaced
// is called without a condition here, even for an empty list.
void CGleitorView::OnNewEvent()
{
    // The competition data that open below are the new event's.
    EventReplaced();
    ReloadLanguageFile();
    mainframe::SetTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    // The new event has no kind yet: the banner and heading of the former one
    // go, and the header bar asks for the kind as it does at the start.
    ShowEventBanner("");
    ShowHeaderLine(m_languageFile.GetValue(kStartTextSection, "HeaderDefaultVoll", ""));

    m_eventFilePath.clear();
    m_groupAFilePath.clear();
    m_groupBFilePath.clear();
    m_Aufsteiger_Eingabe.clear();
    m_Absteiger_Eingabe.clear();
    m_Aufsteiger_Symbol.clear();
    m_Absteiger_Symbol.clear();
    for (std::string& path : m_finalsGroupFile)
        path.clear();

    m_modeTeam = false;
    m_modeTarget1 = false;
    m_modeTarget2 = false;
    m_modeTarget = false;
    m_groupA = false;
    m_groupB = false;
    m_modeFinals = false;
    m_finals3 = false;
    m_finals4 = false;
    m_specialColumnsShown = false;
    m_modeSpecialSchedule = false;

    m_pairing.fill(-1);

    // Rows are deleted while the columns still exist, and the view is updated before the columns
    // go.
    m_pList->DeleteAllItems();
    m_rowCount = 0;
    update();

    // The counts keep their values; the list keeps no column of any layout.
    RemoveColumns(m_teamColumnCount, false);
    // With false the path is not cleared again; that has already happened above.
    RemoveColumns(m_targetColumnCount, false);
    RemoveColumns(m_specialColumnCount, false);
    // Takes whatever columns the three counts did not cover, so the list ends with none.
    RemoveColumns(GetColumnCount(), false);
    m_teamColumnsShown = false;
    m_target1ColumnsShown = false;
    m_target2ColumnsShown = false;
    m_specialColumnsShown = false;

    // Replaces the grid lines and full-row selection of the event layouts; each set-up method sets
    // those again when it builds its columns.
    SetExtendedStyle(LVS_EX_REGIONAL);

    m_Veranstaltungsort.clear();
    m_VeranstaltungsVerein.clear();
    m_Spielleiter.clear();
    m_Wettbewerbsleiter.clear();
    m_Wettkampfauswertung.clear();
    m_Datum.clear();
    m_BeginnZeit.clear();
    // The byte \x80 is the euro sign in Windows-1252, so the field starts as an amount of zero
    // with its currency.
    m_Startgeld = "00,00  \x80";
    // The new event has nothing to save yet.
    eventfile::MarkEventSaved(*this);

    // Comes last, when the fields are cleared and the event is marked as saved, so what is entered
    // there belongs to the new event.
    OnContestData();
}

// ------------------------------------------------------- after a language change

void CGleitorView::RelabelCaptions(const char* section, const std::function<std::string(int)>& keyOf)
{
    // Captions are replaced in place, so rows and widths stay. keyOf gets the column index from 0;
    // a key the section does not have gives an empty caption.
    for (int c = 0; c < GetColumnCount(); ++c)
        m_pList->SetColumnCaption(c, m_languageFile.GetValue(section, keyOf(c), ""));
}

void CGleitorView::RelabelTeamColumns()
{
    ReloadLanguageFile();
    mainframe::SetTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    RelabelCaptions(kTeamSection, ColumnKey);
    ShowEventBanner(m_languageFile.GetValue(kTeamSection, "Header", ""));
    // The last that applies wins.
    if (m_groupB)
        ShowHeaderLine(m_languageFile.GetValue(kTeamGroupBSection, "HeaderDefault", ""));
    // Later calls overwrite the heading of earlier ones. With m_groupA and m_teamLoaded both set,
    // the text for a loaded event is the one that remains.
    if (m_groupA)
        ShowHeaderLine(m_languageFile.GetValue(kTeamSection, "HeaderDefault", ""));
    if (m_teamLoaded)
        ShowHeaderLine(m_languageFile.GetValue(kLoadedTeamSection, "HeaderDefault", ""));
}

// Differs from RelabelTeamColumns in the title, which carries the schedule's numbers, and in the
// heading; the column captions come from the same section and keys.
void CGleitorView::RelabelSpecialScheduleColumns()
{
    ReloadLanguageFile();
    const std::string caption = FormatSpecialScheduleCaption();
    mainframe::SetTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", "") + "   " + caption);
    RelabelCaptions(kTeamSection, ColumnKey);
    ShowEventBanner(m_languageFile.GetValue(kTeamSection, "Header", ""));
    ShowHeaderLine(m_teamLoaded ? m_languageFile.GetValue(kLoadedTeamSection, "HeaderDefault_Besonderer_Spielplan", "")
                              : m_languageFile.GetValue(kTeamSection, "HeaderDefault_bes_Spielplan", ""));
}

void CGleitorView::RelabelFinalsColumns()
{
    ReloadLanguageFile();
    mainframe::SetTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    // By the finals layout in the list: in groups the team captions stand
    // where the pairs have their results.
    const int columns = GetColumnCount();
    const bool groups = m_finals3 || m_finals4;
    // Column 6 of an 11-column list shows the choice: for pairs it is the total,
    // Spalte_Finale_Gesamtpunkte, and for groups of 3 or 4 it is Spalte6. Column 0 is the finals
    // place in both.
    RelabelCaptions(kTeamSection, [columns, groups](int c) { return FinalsCaptionKey(c, columns, groups); });
    ShowEventBanner(m_languageFile.GetValue(kTeamSection, "Header", ""));
    ShowHeaderLine(m_languageFile.GetValue(kTeamSection, "HeaderDefault_Finale", ""));
}

// Common part of the four target variants, which differ only in section and flag. The captions and
// banner change in any case, but the heading only with modeSet, so a variant whose mode is not
// active leaves the heading as it is.
void CGleitorView::RelabelTargetColumns(const char* section, bool modeSet)
{
    ReloadLanguageFile();
    mainframe::SetTitle(m_languageFile.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    RelabelCaptions(section, ColumnKey);
    ShowEventBanner(m_languageFile.GetValue(section, "Header", ""));
    if (modeSet)
        ShowHeaderLine(m_languageFile.GetValue(section, "HeaderDefault", ""));
}

void CGleitorView::RelabelTarget1Columns()
{
    RelabelTargetColumns(kTarget1Section, m_modeTarget1);
}

void CGleitorView::RelabelTarget2Columns()
{
    RelabelTargetColumns(kTarget2Section, m_modeTarget2);
}

void CGleitorView::RelabelLoadedTarget1Columns()
{
    // A loaded event takes its texts from a section of its own and goes by the loaded flag instead
    // of m_modeTarget1.
    RelabelTargetColumns("Open_INI_1_Gang", m_target1Loaded);
}

void CGleitorView::RelabelLoadedTarget2Columns()
{
    RelabelTargetColumns("Open_INI_2_Gang", m_target2Loaded);
}

// Reloads the language file first, so the words between the numbers follow the current language.
// This changes m_languageFile and m_languageName, which is why the method is not const.
std::string CGleitorView::FormatSpecialScheduleCaption()
{
    ReloadLanguageFile();
    return layouts::SpecialScheduleCaption(m_languageFile, m_specialScheduleName);
}
