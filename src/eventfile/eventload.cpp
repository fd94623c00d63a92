// The loaders: each switches the view to its kind of event (mode flags,
// columns, banner texts), reads the header and one row per row section by
// position, and never writes the file.
#include "event/columnlayouts.h"
#include "event/eventframe.h"
#include "event/viewdata.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"
#include "platform/paths.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace eventfile;

namespace {

using layouts::ColumnSpec;

// The leading decimal digits of a text, 0 when it begins otherwise.
int leadingDigits(const std::string& text)
{
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
        if (n > 1000000)
            break;
    }
    return n;
}


// Every loader starts so: the list loses all rows and columns, and the active
// language is read afresh into `texts`.
void beginLoad(CGleitorViewData& view, CIniTextFile& texts)
{
    view.EventReplaced();
    plat::ReportList& list = *view.m_pList;
    if (list.GetItemCount() > 0) {
        list.DeleteAllItems();
        view.m_rowCount = 0;
    }
    // Every column goes, whatever the counts say, so the list never holds two layouts.
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(0);
    view.m_teamColumnsShown = false;

    view.m_languageName = lang::readLanguageName(texts, lang::SysFileMode::CreateAndKeep);
    lang::loadLanguageFile(texts, view.m_languageName);
}

int insertColumns(CGleitorViewData& view, const CIniTextFile& texts, const char* section,
                  const std::vector<ColumnSpec>& columns,
                  layouts::Captions captions = layouts::Captions::AsLaidOut)
{
    const int count = layouts::InsertColumns(*view.m_pList, columns, texts, section, captions);
    view.SetLoadedListStyle();
    return count;
}

void setBanner(const CIniTextFile& texts, const char* section)
{
    mainframe::ShowEventBanner(texts.GetValue(section, "Header", ""));
    mainframe::SetHeaderBarLeft();
}

EventFileContent readEvent(const CGleitorViewData& view, const std::string& path)
{
    // Open has read and checked this very file just now.
    if (view.m_openedEventFile && view.m_openedEventFile->FilePath() == path)
        return readEventContent(*view.m_openedEventFile, view.m_cipher);
    CIniTextFile file(4);
    // Read only: a missing file stays missing and nothing is ever written back.
    file.LoadPathReadOnly(path, true);
    return readEventContent(file, view.m_cipher);
}

// Adds one row per row section in file order; key i of a section goes into
// the column `columnOf(i)`, values beyond the last column are dropped. The
// header is read before.
void fillRows(CGleitorViewData& view, const EventFileContent& content, const std::function<int(int)>& columnOf)
{
    plat::ReportList& list = *view.m_pList;
    for (const std::vector<std::string>* values : content.rows()) {
        if (values->empty())
            continue;
        const int row = list.InsertItem(list.GetItemCount(), (*values)[0]);
        for (int i = 1; i < static_cast<int>(values->size()); ++i) {
            const int column = columnOf(i);
            if (column < list.GetColumnCount())
                list.SetItemText(row, column, (*values)[static_cast<size_t>(i)]);
        }
    }
    view.m_rowCount = list.GetItemCount();
    // Every loader ends with its rows: the event is now as its file holds it.
    eventfile::MarkEventSaved(view);
}

const std::vector<std::string>* acceptedHeader(const EventFileContent& content, std::initializer_list<size_t> sizes)
{
    const std::vector<std::string>* header = content.header();
    if (!header)
        return nullptr;
    for (size_t size : sizes)
        if (header->size() == size)
            return header;
    return nullptr;
}


int sameColumn(int key)
{
    return key;
}

// Target rows leave column 3 (and with 2 heats column 9) to the heat titles.
int target1Column(int key)
{
    return key < 3 ? key : key + 1;
}

int target2Column(int key)
{
    if (key < 3)
        return key;
    return key < 8 ? key + 1 : key + 2;
}

} // namespace

namespace {

// The team and special-schedule loaders share their columns and rows: the
// 11 team columns, a 19-key header and one row per row section.
void loadTeamTypeRows(CGleitorViewData& view, CIniTextFile& texts, const std::string& file, bool special)
{
    view.m_teamColumnCount = insertColumns(view, texts, layouts::kTeamSection, layouts::TeamColumns());
    view.m_targetColumnCount = 0;
    view.m_specialColumnCount = 0;
    view.m_teamColumnsShown = !special;
    view.m_specialColumnsShown = special;
    view.m_target1ColumnsShown = false;
    view.m_target2ColumnsShown = false;

    const std::string path = resolveEventPath(file);
    const EventFileContent content = readEvent(view, path);
    if (const auto* header = acceptedHeader(content, {19}))
        applyHeader(view, *header, 19);
    if (view.m_groupSwitchLoad || view.m_openingRecentFile)
        mainframe::SetHeaderBarText(view.m_Veranstaltungsart);
    fillRows(view, content, sameColumn);

    view.m_openByPath = false;
    view.ReadRoundState(path);
}

} // namespace

// A name without a folder always lies where the program writes, whatever
// `byName` and m_openByPath say; so the flag decides nothing here.
void eventfile::LoadTeamEvent(CGleitorViewData& view, std::string file, bool /*byName*/)
{
    view.m_modeTeam = true;
    view.m_modeTarget = false;
    view.m_modeTarget1 = false;
    view.m_modeTarget2 = false;
    view.m_modeTeamLayout = true;
    view.m_modeFinals = false;
    view.m_finals3 = false;
    view.m_finals4 = false;
    view.m_modeSpecialSchedule = false;
    view.m_noModeYet = false;
    view.m_teamLoaded = true;
    view.m_target1Loaded = false;
    view.m_target2Loaded = false;

    CIniTextFile texts(4);
    beginLoad(view, texts);
    mainframe::SetTitle(texts.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    setBanner(texts, "Open_INI_Mannschaft");
    if (!view.m_groupSwitchLoad)
        mainframe::SetHeaderBarText(texts.GetValue("Open_INI_Mannschaft", "HeaderDefault", ""));

    loadTeamTypeRows(view, texts, file, false);
}

namespace {

// The two target loaders differ only in the heat count.
template <typename ColumnOf>
void loadTargetEvent(CGleitorViewData& view, const std::string& file, bool twoHeats, const char* section,
                     ColumnOf columnOf)
{
    view.m_modeTeam = false;
    view.m_modeTarget = true;
    view.m_modeTarget1 = !twoHeats;
    view.m_modeTarget2 = twoHeats;
    view.m_modeTeamLayout = false;
    view.m_modeFinals = false;
    view.m_finals3 = false;
    view.m_finals4 = false;
    view.m_modeSpecialSchedule = false;
    view.m_noModeYet = false;
    // The set-up flag of the other heat count goes: the list now holds this layout.
    (twoHeats ? view.m_target1SetUp : view.m_target2SetUp) = false;

    CIniTextFile texts(4);
    beginLoad(view, texts);
    setBanner(texts, section);
    mainframe::SetHeaderBarText(texts.GetValue(section, "HeaderDefault", ""));

    // The target commands' layout, every caption (the lanes' too) from the loaded kind's section.
    view.m_targetColumnCount = insertColumns(view, texts, section,
                                             twoHeats ? layouts::Target2Columns() : layouts::Target1Columns(),
                                             layouts::Captions::KeyedByIndex);
    view.m_teamColumnCount = 0;
    view.m_specialColumnCount = 0;
    view.m_teamColumnsShown = false;
    (twoHeats ? view.m_target2ColumnsShown : view.m_target1ColumnsShown) = true;
    view.m_specialColumnsShown = false;

    const EventFileContent content = readEvent(view, resolveEventPath(file));
    if (const auto* header = acceptedHeader(content, {11, 19}))
        applyHeader(view, *header, static_cast<int>(header->size()));
    if (view.m_openingRecentFile)
        mainframe::SetHeaderBarText(view.m_Veranstaltungsart);
    fillRows(view, content, columnOf);
}

} // namespace

void eventfile::LoadTarget1Event(CGleitorViewData& view, std::string file, bool /*byName*/)
{
    loadTargetEvent(view, file, false, "Open_INI_1_Gang", target1Column);
}

void eventfile::LoadTarget2Event(CGleitorViewData& view, std::string file, bool /*byName*/)
{
    loadTargetEvent(view, file, true, "Open_INI_2_Gang", target2Column);
}

namespace {

// What both finals loaders set before their columns.
void setFinalsFlags(CGleitorViewData& view)
{
    view.m_modeTeam = false;
    view.m_modeTarget = false;
    view.m_noModeYet = false;
    view.m_target1Loaded = false;
    view.m_target2Loaded = false;
    view.m_modeTarget1 = false;
    view.m_modeTarget2 = false;
    view.m_modeSpecialSchedule = false;
    view.m_modeTeamLayout = true;
    view.m_teamLoaded = true;
    view.m_modeFinals = true;
    // None of the mode layouts is in the list any more.
    view.m_specialColumnsShown = false;
    view.m_target1ColumnsShown = false;
    view.m_target2ColumnsShown = false;
}

} // namespace

void eventfile::LoadFinalsEvent(CGleitorViewData& view, std::string file, bool /*byName*/)
{
    setFinalsFlags(view);
    CIniTextFile texts(4);
    beginLoad(view, texts);

    const std::string path = resolveEventPath(file);
    const EventFileContent content = readEvent(view, path);
    const auto* header = acceptedHeader(content, {12});
    // "Spaltenanzahl": the number of result columns.
    const int resultColumns = header ? leadingDigits((*header)[11]) : 0;

    mainframe::SetTitle(texts.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    setBanner(texts, "Open_INI_Mannschaft");
    view.m_teamColumnCount =
        insertColumns(view, texts, layouts::kTeamSection, layouts::FinalsPairColumns(resultColumns));
    view.m_targetColumnCount = 0;
    view.m_specialColumnCount = 0;
    mainframe::SetHeaderBarText(texts.GetValue("Open_INI_Mannschaft", "HeaderDefault_Finale", ""));

    if (header)
        applyHeader(view, *header, 11);
    if (view.m_openingRecentFile)
        mainframe::SetHeaderBarText(view.m_Veranstaltungsart);
    fillRows(view, content, sameColumn);

    view.m_openByPath = false;
    view.ReadRoundState(path);
}

void eventfile::LoadFinalsGroupsEvent(CGleitorViewData& view, std::string file, bool /*byName*/)
{
    setFinalsFlags(view);
    CIniTextFile texts(4);
    beginLoad(view, texts);

    mainframe::SetTitle(texts.GetValue("PROGRAM_HEADER", "MainHeader", ""));
    setBanner(texts, "Open_INI_Mannschaft");
    view.m_teamColumnCount = insertColumns(view, texts, layouts::kTeamSection, layouts::FinalsGroupColumns());
    view.m_targetColumnCount = 0;
    view.m_specialColumnCount = 0;
    mainframe::SetHeaderBarText(texts.GetValue("Open_INI_Mannschaft", "HeaderDefault_Finale", ""));

    const std::string path = resolveEventPath(file);
    const EventFileContent content = readEvent(view, path);
    if (const auto* header = acceptedHeader(content, {11}))
        applyHeader(view, *header, 11);
    if (view.m_openingRecentFile)
        mainframe::SetHeaderBarText(view.m_Veranstaltungsart);
    fillRows(view, content, sameColumn);

    view.m_openByPath = false;
    view.ReadRoundState(path);
}

void eventfile::LoadSpecialScheduleEvent(CGleitorViewData& view, std::string file, bool /*byName*/)
{
    view.m_modeSpecialSchedule = true;
    view.m_modeTeam = true;
    view.m_modeTeamLayout = true;
    view.m_teamLoaded = true;
    view.m_modeTarget = false;
    view.m_noModeYet = false;
    view.m_target1Loaded = false;
    view.m_target2Loaded = false;
    view.m_modeTarget1 = false;
    view.m_modeTarget2 = false;
    view.m_modeFinals = false;
    view.m_finals3 = false;
    view.m_finals4 = false;

    CIniTextFile texts(4);
    beginLoad(view, texts);
    mainframe::SetTitle(texts.GetValue("PROGRAM_HEADER", "MainHeader", "") + "   "
                       + layouts::SpecialScheduleCaption(texts, view.m_specialScheduleName));
    setBanner(texts, "Open_INI_Mannschaft");
    if (!view.m_groupSwitchLoad)
        mainframe::SetHeaderBarText(texts.GetValue("Open_INI_Mannschaft", "HeaderDefault_Besonderer_Spielplan", ""));

    loadTeamTypeRows(view, texts, file, true);
}

namespace {

// The Data menu's loads read the default file of their kind; event kind and
// date typed freely must not lead them into another folder.
bool defaultNameFor(const CGleitorViewData& view, const char* stem, std::string& name)
{
    name = defaultEventFileName(stem, view.m_Datum);
    if (plat::isSafePathComponent(name))
        return true;
    reportUnsafeName(view.m_languageName, name);
    return false;
}

} // namespace

void eventfile::OnDatenLoadMannschaft(CGleitorViewData& view)
{
    std::string name;
    if (defaultNameFor(view, "mannschaft", name))
        eventfile::LoadTeamEvent(view, name, true);
}

void eventfile::OnDatenLoadZielbewerb1Gang(CGleitorViewData& view)
{
    std::string name;
    if (!defaultNameFor(view, "zielschiessen_1_Gang", name))
        return;
    view.m_target1Loaded = true;
    view.m_target2Loaded = false;
    eventfile::LoadTarget1Event(view, name, true);
}

void eventfile::OnDatenLoadZielbewerb2Gaenge(CGleitorViewData& view)
{
    std::string name;
    if (!defaultNameFor(view, "zielschiessen_2_Gaenge", name))
        return;
    view.m_target2Loaded = true;
    view.m_target1Loaded = false;
    eventfile::LoadTarget2Event(view, name, true);
}
