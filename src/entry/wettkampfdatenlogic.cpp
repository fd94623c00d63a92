/*
 * Converts the event header between the texts the view keeps and the fields a dialog edits, and
 * stores the edited header. The helpers in contestdata split and join kind and group, read and
 * write dates and times and complete the fee. Fill loads the fields and item lists and notes which
 * event they came from; OnOk stores nothing if another event is shown by then. Kind, group and
 * date name folders on disk, so OnOk renames these before it saves, and puts folders and header
 * back if saving an event that has a file fails.
 */
#include "entry/wettkampfdatenlogic.h"

#include "controls/datefield.h"
#include "entry/entrytexts.h"
#include "entry/histories.h"
#include "event/viewdata.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"
#include "eventfile/eventhold.h"
#include "eventfile/teamplayerfile.h"
#include "platform/text.h"
#include "results/heatfiles.h"

#include <QDate>
#include <array>
#include <cstdio>

namespace contestdata {

namespace {

constexpr std::string_view kGroupOpen = " ( ";

} // namespace

// Splits at the first " ( ". "Bundesliga ( Herren )" gives the kind "Bundesliga" and the rest
// "Herren )", whose last two characters are cut off to leave "Herren". Without an opening the
// whole text is the kind and the group stays empty; a rest shorter than two characters gives an
// empty group too.
KindAndGroup SplitEventKind(std::string_view veranstaltungsart)
{
    const size_t open = veranstaltungsart.find(kGroupOpen);
    if (open == std::string_view::npos)
        return {std::string(veranstaltungsart), {}};
    std::string_view group = veranstaltungsart.substr(open + kGroupOpen.size());
    // The closing " )".
    group = group.substr(0, group.size() >= 2 ? group.size() - 2 : 0);
    return {std::string(veranstaltungsart.substr(0, open)), std::string(group)};
}

// The reverse of SplitEventKind. An empty group adds no brackets, so the text is then the kind
// alone.
std::string JoinEventKind(std::string_view kind, std::string_view group)
{
    if (group.empty())
        return std::string(kind);
    return std::string(kind) + std::string(kGroupOpen) + std::string(group) + " )";
}

std::optional<Date> ParseDate(std::string_view text)
{
    // Text that cannot be read gives no value instead of an invented date; Fill then puts today in
    // its place.
    const std::optional<QDate> date = datefield::ReadDate(text);
    if (!date)
        return std::nullopt;
    return Date{date->day(), date->month(), date->year()};
}

std::optional<Time> ParseTime(std::string_view text)
{
    const std::optional<QTime> time = datefield::ReadTime(text, 3);
    if (!time)
        return std::nullopt;
    return Time{time->hour(), time->minute(), time->second()};
}

// Day and month are padded to two digits: day 5, month 3, year 2024 gives "05.03.2024". OnOk uses
// this text both for the header and for folder names, so a change of format changes the names as
// well.
std::string FormatDate(const Date& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
    return text;
}

std::string FormatStartTime(const Time& time)
{
    char text[32];
    // Only the minute is padded: 9 hours, 5 minutes and 30 seconds give "9:05:30", and 14 hours,
    // 20 minutes and 0 seconds give "14:20:0".
    if (time.minute < 10)
        std::snprintf(text, sizeof text, "%d:0%d:%d", time.hour, time.minute, time.second);
    else
        std::snprintf(text, sizeof text, "%d:%d:%d", time.hour, time.minute, time.second);
    return text;
}

// A fee that already contains kEuro is kept as it is, so completing it twice changes nothing.
// Otherwise "5" gets ",00" and then two spaces and the sign, while "5,50" has its comma and gets
// only the spaces and the sign.
std::string CompleteEntryFee(std::string_view fee)
{
    std::string text(fee);
    if (text.find(kEuro) != std::string::npos)
        return text;
    if (text.find(',') == std::string::npos)
        text += ",00";
    return text + "  " + kEuro;
}

std::vector<std::string> EntryFeeItems()
{
    std::vector<std::string> items;
    // A hundred amounts from "00,00" to "99,00". Two digits make the order of the texts the order
    // of the amounts. The items carry kEuro already, so CompleteEntryFee leaves a picked one
    // alone.
    for (int amount = 0; amount < 100; ++amount) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d,00  ", amount);
        items.push_back(std::string(text) + kEuro);
    }
    return items;
}

const std::vector<std::string>& FixedEventKinds()
{
    // Built on the first call and kept, so the reference stays valid. The umlauts are single
    // Latin-1 bytes written as hex escapes. A hex escape runs on over every hex digit after it, so
    // a letter from a to f straight after one would need the literal split.
    static const std::vector<std::string> kinds{
        "DUO-Turnier",          "TRIO-Turnier",
        "Bezirksmeisterschaft", "Unterliga",
        "Oberliga",             "Landesmeisterschaft",
        "Landesliga",           "Bundesliga",
        "Vereinsmeisterschaft", "Norvander Meisterschaft",
        "\xD6sterreichische Meisterschaft", "Jubil\xE4umsturnier",
        "Wettbewerbstraining",  "Mannschaftsturnier"};
    return kinds;
}

const std::vector<std::string>& FixedLaneTypes()
{
    static const std::vector<std::string> types{"Asphaltbahn", "Natureisbahn", "Kunsteisbahn", "Halle (Kunsteis)"};
    return types;
}

// Refuses the characters Windows does not allow in file names, and round brackets as well, because
// SplitEventKind would take " ( " inside a kind for the start of the group.
bool HasForbiddenCharacter(std::string_view text)
{
    return text.find_first_of("/\\:*?\"<>|()") != std::string_view::npos;
}

} // namespace contestdata

// ---------------------------------------------------------------- the dialog's logic

namespace {

constexpr const char* kDialogSection = "Wettkampfdaten eingeben";
constexpr const char* kEventFileSection = "Veranstaltungsdatei";

// The list of a history file, or `fixed` while the file holds none.
std::vector<std::string> sortedList(const history::CHistoryFile& file, const char* list,
                                    const std::vector<std::string>* fixed)
{
    std::vector<std::string> values = file.List(list);
    // The fixed values are not mixed with those of the file: one entry in the file is enough to
    // leave them out. With a null pointer an empty list stays empty.
    if (values.empty() && fixed)
        values = *fixed;
    std::vector<std::string> sorted;
    for (const auto& value : values)
        history::InsertSorted(sorted, value);
    return sorted;
}

} // namespace

CWettkampfdatenLogic::CWettkampfdatenLogic(CGleitorViewData& view)
    : m_view(view)
{
}

void CWettkampfdatenLogic::Fill(const contestdata::Date& today, const contestdata::Time& now)
{
    using namespace contestdata;
    m_place = m_view.m_Veranstaltungsort;
    m_clubName = m_view.m_VeranstaltungsVerein;
    m_referee = m_view.m_Spielleiter;
    m_competitionLeader = m_view.m_Wettbewerbsleiter;
    m_evaluation = m_view.m_Wettkampfauswertung;
    m_entryFee = m_view.m_Startgeld;
    // Missing or unreadable text is replaced by the values passed in. The fields then hold them
    // like typed ones, and OK writes them to the header.
    m_eventDate = ParseDate(m_view.m_Datum).value_or(today);
    m_startTime = ParseTime(m_view.m_BeginnZeit).value_or(now);
    const KindAndGroup split = SplitEventKind(m_view.m_Veranstaltungsart);
    m_eventKind = split.kind;
    m_groupName = split.group;
    m_laneType = m_view.m_Bahnanlage;

    history::CHistoryFile competition;
    competition.OpenForReading(history::kCompetitionFile);
    m_kindItems = sortedList(competition, history::kKindList, &FixedEventKinds());
    m_laneTypeItems = sortedList(competition, history::kLaneTypeList, &FixedLaneTypes());
    m_placeItems = sortedList(competition, history::kPlaceList, nullptr);
    m_groupItems = sortedList(competition, history::kGroupList, &history::FixedGroupNames());
    m_feeItems = EntryFeeItems();
    history::CHistoryFile teams;
    teams.OpenForReading(history::kTeamFile);
    m_clubItems = sortedList(teams, history::kClubList, nullptr);
    // Raised once all six lists are ready; the dialog compares it with the revision it last showed
    // and then hands the lists to its boxes.
    ++m_itemsRevision;
    // OnOk compares this with the view's count to tell whether the fields still belong to the
    // event shown.
    m_filledFor = m_view.m_eventSerial;
}

void CWettkampfdatenLogic::ShowNameRefusal() const
{
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.msg(105) + "\n" + t.msg(106) + "\n" + t.msg(107), lang::Caption::Fehler,
           plat::MB_OK | plat::MB_ICONSTOP);
}

bool CWettkampfdatenLogic::CheckTypedName(const std::string& text) const
{
    if (!contestdata::HasForbiddenCharacter(text))
        return true;
    ShowNameRefusal();
    return false;
}

std::string CWettkampfdatenLogic::NewVeranstaltungsart() const
{
    return contestdata::JoinEventKind(m_eventKind, m_groupName);
}

std::string CWettkampfdatenLogic::NewDatum() const
{
    return contestdata::FormatDate(m_eventDate);
}

// Renames the event's folders from the view's former kind and date to those in the fields, so it
// must run before OnOk writes the new header to the view. False means that the user has been told
// and OK must stop. On success `made` holds the steps and `change` the note of them, both of which
// the caller needs if the save fails.
bool CWettkampfdatenLogic::MoveEventFolders(std::vector<contestdata::RenameStep>& made, changenote::Change& change)
{
    using contestdata::RenamePlan;
    const std::string folder = heatfile::EventFolder(m_view.m_eventFilePath);
    const RenamePlan plan = contestdata::PlanEventFolderRenames(
        folder, m_view.m_modeFinals, {m_view.m_Veranstaltungsart, m_view.m_Datum},
        {NewVeranstaltungsart(), NewDatum()});
    if (plan.status == RenamePlan::Status::UnsafeName) {
        ShowNameRefusal();
        return false;
    }
    const CEntryTexts t(m_view.m_languageName);
    auto report = [&t](const std::string& text) {
        t.show(text + "\n" + t.get(kEventFileSection, "Umbenennen_nichts_geaendert"), lang::Caption::Fehler,
               plat::MB_OK | plat::MB_ICONSTOP);
    };
    if (plan.status == RenamePlan::Status::TargetExists) {
        report(t.get(kEventFileSection, "Umbenennen_Ziel_vorhanden") + "\n" + plan.problem);
        return false;
    }
    // The event file and the folders name each other: a program ended
    // between the renames and the save finds them put back at Open.
    if (!plan.steps.empty()) {
        // With no steps there is nothing to put back, so no note is begun.
        std::vector<changenote::Change::Move> moves;
        for (const contestdata::RenameStep& step : plan.steps)
            moves.emplace_back(step.from, step.to);
        plat::WriteResult begun = change.Begin(m_view.m_eventFilePath, "Wettkampfdaten");
        // The moves are added only if the note could be begun; a failure of either ends in the one
        // branch below.
        if (begun)
            begun = change.KeepMoves(moves);
        if (!begun) {
            // Without its note the event cannot be saved safely: told as its save.
            change.PutBack();
            eventfile::reportSaveFailure(m_view.m_languageName, m_view.m_eventFilePath, begun.failure);
            t.show(t.get(kEventFileSection, "Umbenennen_nichts_geaendert"), lang::Caption::Fehler,
                   plat::MB_OK | plat::MB_ICONSTOP);
            return false;
        }
    }
    const contestdata::RenameOutcome outcome = contestdata::ExecuteRenames(plan.steps);
    if (!outcome.done) {
        change.PutBackOrLeave(m_view);
        report(t.get(kEventFileSection, "Umbenennen_fehlgeschlagen") + "\n"
               + lang::writeFailureText(t.file(), outcome.failure));
        return false;
    }
    // Filled only after all renames are done, so on each earlier return the caller's list is still
    // empty.
    made = plan.steps;
    // The note of a status change went along with its heat folder: the save
    // that finishes the change removes it in its new place.
    if (!m_view.m_waiting.statusChangeNote.empty())
        m_view.m_waiting.statusChangeNote = contestdata::PathAfterRenames(made, m_view.m_waiting.statusChangeNote);
    return true;
}

// Called last in OnOk, when the header is already in the view. A history that cannot be opened or
// saved is reported and nothing more: it does not undo the event. The club is not added here, as
// its list is in the team file that OnOk writes itself.
void CWettkampfdatenLogic::AddToHistories()
{
    using history::EmptyValue;
    history::CHistoryFile competition;
    if (!competition.OpenForAdding(history::kCompetitionFile)) {
        history::ReportNotSaved(m_view.m_languageName, kDialogSection, competition);
        return;
    }
    competition.Add(history::kKindList, m_eventKind, EmptyValue::StartsList);
    competition.Add(history::kLaneTypeList, m_laneType, EmptyValue::StartsList);
    competition.Add(history::kPlaceList, m_place, EmptyValue::Skipped);
    competition.AddGroup(m_groupName);
    if (!competition.Save())
        history::ReportNotSaved(m_view.m_languageName, kDialogSection, competition);
}

// The order matters. First come the checks that change nothing in the header: same event, waiting
// status change, usable names, hold on the folders. Then the folders are renamed, the former
// header is kept aside, the new one is written to the view and the event is saved. Only after that
// are the change finished and the hold committed. Stay leaves the dialog open with its fields;
// Close is returned after storing, and also when the fields belong to another event.
CWettkampfdatenLogic::Result CWettkampfdatenLogic::OnOk()
{
    // The fields hold another event's header: its kind, date and folders
    // must not reach the event shown now.
    if (m_view.m_eventSerial != m_filledFor) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.get(kDialogSection, "Andere_Veranstaltung"), lang::Caption::Warnung,
               plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return Result::Close;
    }
    // The heat folders are renamed as they stand: a status change left
    // waiting is finished in them first, or nothing changes.
    const SaveTroubleOnce once(m_view);
    if (!m_view.FinishStatusChangeFirst())
        return Result::Stay;
    // Kind, group and date name folders and files, whether typed, picked
    // from a list or taken from the event.
    const std::string kind = NewVeranstaltungsart();
    const std::string date = NewDatum();
    // Tries out the heat folder, the player folder and a sample heat file name before anything is
    // renamed. Each must be possible, since one kind and date serve for all three.
    if (!heatfile::HeatFolderName(kind, date, false) || !TeamPlayerFile::FolderName(kind, date)
        || !heatfile::HeatFileName(kind, date, false, 1, 1)) {
        ShowNameRefusal();
        return Result::Stay;
    }
    // Folders of this kind and date that another copy's event holds stay its own.
    if (!eventfile::PrepareEventHold(m_view, m_view.m_eventFilePath, kind, date))
        return Result::Stay;
    // Commit comes only at the end, so each return before it leaves this scope with the hold
    // uncommitted.
    eventfile::PreparedHold hold(m_view);
    // Asked before the save, so it tells whether the event had a file when OK was pressed. Without
    // one there are no folders to rename.
    const bool ownFile = !m_view.m_eventFilePath.empty();
    std::vector<contestdata::RenameStep> renamed;
    changenote::Change change;
    if (ownFile && !MoveEventFolders(renamed, change))
        return Result::Stay;

    // An empty club name is not offered to the history. Trouble with this file is reported but
    // does not stop the store.
    if (!m_clubName.empty()) {
        history::CHistoryFile teams;
        if (!teams.OpenForAdding(history::kTeamFile)) {
            history::ReportNotSaved(m_view.m_languageName, kDialogSection, teams);
        } else {
            teams.Add(history::kClubList, m_clubName, history::EmptyValue::Skipped);
            if (!teams.Save())
                history::ReportNotSaved(m_view.m_languageName, kDialogSection, teams);
        }
    }

    // Pointers to the header fields let one loop copy the values out and another copy them back by
    // the same index. A field assigned below must also be listed here, or it would keep its new
    // value after a failed save.
    const std::array<std::string*, 10> header = {
        &m_view.m_Bahnanlage,          &m_view.m_Veranstaltungsart,    &m_view.m_Veranstaltungsort,
        &m_view.m_VeranstaltungsVerein, &m_view.m_Spielleiter,         &m_view.m_Wettbewerbsleiter,
        &m_view.m_Wettkampfauswertung, &m_view.m_Datum,                &m_view.m_BeginnZeit,
        &m_view.m_Startgeld};
    std::array<std::string, 10> former;
    for (size_t i = 0; i < header.size(); ++i)
        former[i] = *header[i];
    m_view.m_Bahnanlage = m_laneType;
    m_view.m_Veranstaltungsart = kind;
    m_view.m_Veranstaltungsort = m_place;
    m_view.m_VeranstaltungsVerein = m_clubName;
    m_view.m_Spielleiter = m_referee;
    m_view.m_Wettbewerbsleiter = m_competitionLeader;
    m_view.m_Wettkampfauswertung = m_evaluation;
    m_view.m_Datum = date;
    m_view.m_BeginnZeit = contestdata::FormatStartTime(m_startTime);
    m_view.m_Startgeld = contestdata::CompleteEntryFee(m_entryFee);
    // A failed save is rolled back only for an event that had a file. Without one the view keeps
    // the new header and the code goes on to the end.
    if (!eventfile::SaveEvent(m_view) && ownFile) {
        // The save said why. The file keeps the former header, so the
        // folders and the view go back to it: the heat files stay found.
        change.PutBackOrLeave(m_view);
        // MoveEventFolders changed this path along with the folders. The same steps, with true as
        // the last argument, lead it back, so it points into the folder under its former name
        // again.
        if (!m_view.m_waiting.statusChangeNote.empty())
            m_view.m_waiting.statusChangeNote = contestdata::PathAfterRenames(renamed, m_view.m_waiting.statusChangeNote, true);
        for (size_t i = 0; i < header.size(); ++i)
            *header[i] = former[i];
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.get(kEventFileSection, "Umbenennen_nichts_geaendert"), lang::Caption::Fehler,
               plat::MB_OK | plat::MB_ICONSTOP);
        return Result::Stay;
    }

    // Comes after the save because until then the note is what the folders are put back from.
    change.FinishAndTell(m_view, nullptr);
    hold.Commit();
    AddToHistories();
    return Result::Close;
}
