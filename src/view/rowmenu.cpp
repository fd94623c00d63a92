// The row menu of the main view: a team's or participant's status
// (disqualified, not present, excused, readmitted), deleting the row, the
// penalties, and opening the row's entry dialog on a double click.
#include "controls/captionedpopupmenu.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfiles.h"
#include "eventfile/teamplayerfile.h"
#include "platform/filewriter.h"
#include "platform/idlestep.h"
#include "platform/inputguard.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "platform/reportlistsnapshot.h"
#include "platform/steptimes.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/entrynote.h"
#include "results/heatfiles.h"
#include "results/ranking.h"
#include "results/standings.h"
#include "results/statusnote.h"
#include "results/statuswalk.h"
#include "view/gleitorview.h"

#include <QMenu>
#include <QScopedValueRollback>
#include <algorithm>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kMenuSection = "KONTEXT";

// The note of a status change in the event's heat folder, beside the event;
// none where kind and date make no folder name.
std::optional<std::string> statusNoteRel(const CGleitorViewData& view)
{
    const bool finalsGroups = view.m_modeFinals && (view.m_finals3 || view.m_finals4);
    const auto folder = heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, finalsGroups);
    if (!folder)
        return std::nullopt;
    return *folder + "/" + statusnote::kFileName;
}

// Where a layout keeps what a status changes.
struct StatusColumns {
    // The result cells a status zeroes (or empties, on disqualification),
    // with the value each gets when zeroed.
    std::vector<std::pair<int, const char*>> results;
    int sortKey;  // "Differenz" or the sum of the last heat
    int status;
    int penalty;  // -1 where the layout has none
    bool target;  // sort keys -3/-2/-1 instead of -11000/-10000/-9000
};

const StatusColumns* columnsOf(CGleitorView::RowLayout layout)
{
    using L = CGleitorView::RowLayout;
    // team competition, special schedule, finals in groups of 3 or 4
    static const StatusColumns team{{{4, "0"}, {5, "0"}, {6, "0 : 0"}, {7, "0"}}, 8, 9, 10, false};
    static const StatusColumns pairs1{{{4, "0 : 0"}, {5, "0"}, {6, "0"}}, 7, 8, 9, false};
    static const StatusColumns pairs2{{{4, "0 : 0"}, {5, "0 : 0"}, {6, "0"}, {7, "0"}}, 8, 9, 10, false};
    static const StatusColumns target1{{{4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}}, 8, 9, -1, true};
    // Column 9 of two heats is never touched.
    static const StatusColumns target2{
        {{4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "0"}, {10, "0"}, {11, "0"}, {12, "0"}, {13, "0"}, {14, "0"}},
        15,
        16,
        -1,
        true};
    switch (layout) {
    case L::Team:
        return &team;
    case L::Pairs1:
        return &pairs1;
    case L::Pairs2:
        return &pairs2;
    case L::Target1:
        return &target1;
    case L::Target2:
        return &target2;
    case L::None:
        break;
    }
    return nullptr;
}

// With VELMORA_TIMES set, a status change marks when its mark and its
// standings are made and when they reached the screen: the idle step after
// a change comes after the repaint it asked for.
void markShown(QObject* view, const char* what)
{
    if (!plat::stepTimesOn())
        return;
    plat::markStep(what, "made");
    plat::postIdleStep(view, [what] { plat::markStep(what, "on the screen"); });
}

std::string number(int value)
{
    return std::to_string(value);
}

// The row of the team `startNumber` names, or -1: the first row that shows
// it as written ("05"), else the first whose start number names that team.
// A number that names no team (none, 0: the free side of a lane) finds none.
int rowOfStartNumber(const plat::ReportList& list, const std::string& startNumber)
{
    if (startnumber::Digits(startNumber).empty())
        return -1;
    int same = -1;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        const std::string& number = list.GetItemText(r, standings::kColStartNumber);
        if (number == startNumber)
            return r;
        if (same < 0 && startnumber::Same(number, startNumber))
            same = r;
    }
    return same;
}

// The walk of a status change at `row`: the walk takes the team at the
// selection mark, which is put back after it.
statuswalk::WalkResult walkAtRow(CGleitorViewData& event, int row, const statuswalk::WalkOptions& options)
{
    plat::ReportList& list = *event.m_pList;
    const int formerMark = list.SetSelectionMark(row);
    const statuswalk::WalkResult walked = statuswalk::ApplyStatusToHeatFiles(event, options);
    list.SetSelectionMark(formerMark < list.GetItemCount() ? formerMark : -1);
    return walked;
}

// Whether the event was saved after `note` was written: the event is never
// saved while a change is not finished, and a save removes the note of the
// change it holds. A note whose event file is no longer the one it recorded
// is one such a save missed, and the event holds what became of its change
// since. Content decides, not file times, which a copy or a clock changes.
// The event file is taken as Open found it (its digest and stamp), before
// any change left midway was finished and saved.
bool savedAfterNote(const std::string& eventDigest, const std::optional<plat::FileStamp>& event,
                    const statusnote::Note& note, const std::string& notePath)
{
    if (note.eventDigest)
        return eventDigest != *note.eventDigest;
    // The earlier program's note records no content: its file times are
    // all it leaves to go by, as that program went by them.
    const std::optional<plat::FileStamp> noted = plat::fileStamp(notePath);
    return event && noted
           && std::tie(event->mtimeSeconds, event->mtimeNanoseconds)
                  > std::tie(noted->mtimeSeconds, noted->mtimeNanoseconds);
}

// The games the team `number` names played in the heats every rebuild
// counts, by round, heat and lane: not those of a team deleted before
// under its number, which the record of deleted teams keeps apart.
std::vector<deletedteams::Game> gamesOfTeam(CGleitorViewData& event, const std::string& number,
                                            const standings::StatusTexts& status)
{
    std::vector<deletedteams::Game> games;
    if (startnumber::Digits(number).empty())
        return games;
    const statuswalk::StoredGames stored = statuswalk::ReadStoredGames(event, statuswalk::CountedHeats(event));
    const standings::GameRule count =
        statuswalk::CountedGames{stored.games, stored.keptOut, stored.deleted}.Rule(event.m_list, status);
    for (size_t i = 0; i < stored.files.size(); ++i)
        for (const heatfile::GameValues& values : stored.games[i]) {
            const standings::GameRule::Game game = count.Of(i, values);
            for (const int side : {0, 1})
                if (game.IsTeams(side, number))
                    games.push_back({stored.files[i].round, stored.files[i].heat, values.position});
        }
    return games;
}

// Whether the row at `row` is that of a team the record holds as deleted:
// a deletion stopped before the event was saved without it. Its games are
// all the record's, it has the status recorded, and without a status it
// shows the games it played: a team entered later under that number has
// games of its own, or none yet.
bool heldAsDeleted(CGleitorViewData& event, const deletedteams::Record& record, int row,
                   const standings::StatusTexts& status)
{
    const plat::ReportList& list = *event.m_pList;
    const std::string number = list.GetItemText(row, standings::kColStartNumber);
    const std::string statusKey = deletedteams::StatusKeyOf(status, list.GetItemText(row, standings::kColStatus));
    // Points, lost points and stock points: a new row's, and those of a row
    // without a game counted, are 0, 0 and "0 : 0".
    const bool played = ReadCellInteger(list.GetItemText(row, standings::kColPoints)) != 0
                        || ReadCellInteger(list.GetItemText(row, standings::kColLostPoints)) != 0
                        || list.GetItemText(row, standings::kColStockPoints) != "0 : 0";
    const auto& teams = record.Teams();
    const bool recorded = std::any_of(teams.begin(), teams.end(), [&](const deletedteams::DeletedTeam& team) {
        return startnumber::Same(team.number, number) && team.statusKey == statusKey
               && (!statusKey.empty() || played);
    });
    return recorded && gamesOfTeam(event, number, status).empty();
}

// Where the note of a deletion under way lies: beside the record of deleted
// teams. None where that record has no place of the event's own.
std::string deletionNotePath(const CGleitorViewData& event)
{
    const bool finalsGroups = event.m_modeFinals && (event.m_finals3 || event.m_finals4);
    const std::string record = deletedteams::RecordPlace(event, finalsGroups).Path();
    return record.empty() ? std::string() : plat::joinPath(plat::folderOf(record), statusnote::kDeletionFileName);
}

// The note found at `notePath` where it is this event's. One not read whole
// tells neither which row nor whether a save held it: nothing is done from
// it, and the user hears what to do (the text of `damagedKey`). One of
// another event that keeps its heat files here is that event's own.
std::optional<statusnote::Note> noteOfEvent(const statusnote::FoundNote& found, const std::string& notePath,
                                            const CGleitorViewData& event, const char* damagedKey, QWidget* owner)
{
    if (found.state == statusnote::NoteState::None)
        return std::nullopt;
    if (found.state == statusnote::NoteState::Damaged) {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, event.m_languageName);
        plat::messageBox(language.GetValue("Auswertung", damagedKey, "") + "\n" + notePath,
                         lang::captionText(language, lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                         owner);
        return std::nullopt;
    }
    if (!found.note.eventName.empty()
        && found.note.eventName != CIniTextFile::WithoutLineBreaks(plat::fileNameOf(event.m_eventFilePath)))
        return std::nullopt;
    return found.note;
}

// Begins the change of a row command on the event's files, told at the
// next Open by `command` and the row's team should it be put back: the
// event file and `paths` are kept (what the save settles beside the event
// is kept by SaveAfterStatusChange). Nothing to keep for an event without
// a file.
plat::WriteResult beginRowChange(CGleitorViewData& event, changenote::Change& change, const char* command, int row,
                                 const std::vector<std::string>& paths)
{
    if (event.m_eventFilePath.empty())
        return {true, {}};
    const plat::ReportList& list = *event.m_pList;
    return change.Begin(event.m_eventFilePath, command,
                        {list.GetItemText(row, standings::kColStartNumber) + " " + list.GetItemText(row, 2)}, paths);
}

// A text of the language file, or the built-in one when the file has none.
std::string textOr(const CIniTextFile& file, const char* section, const char* key, const char* builtIn)
{
    const std::string text = file.GetValue(section, key, "");
    return text.empty() ? std::string(builtIn) : text;
}

} // namespace

CGleitorView::RowLayout CGleitorView::CurrentRowLayout() const
{
    if (m_modeTeam)
        return RowLayout::Team;
    if (m_modeTarget1)
        return RowLayout::Target1;
    if (m_modeTarget2)
        return RowLayout::Target2;
    if (m_modeFinals) {
        if (m_finals3 || m_finals4)
            return RowLayout::Team;
        if (GetColumnCount() == 10)
            return RowLayout::Pairs1;
        if (GetColumnCount() == 11)
            return RowLayout::Pairs2;
    }
    return RowLayout::None;
}

int CGleitorView::CommandRow() const
{
    const int row = m_pList->GetSelectionMark();
    return row >= 0 && row < m_pList->GetItemCount() ? row : -1;
}

void CGleitorView::MarkRow(RowLayout layout, int row, RowStatus status, const std::string& text)
{
    const StatusColumns* columns = columnsOf(layout);
    if (!columns)
        return;
    plat::ReportList& list = *m_pList;
    for (const auto& [column, zero] : columns->results)
        list.SetItemText(row, column, status == RowStatus::Disqualified ? std::string() : std::string(zero));
    const char* key = "0";
    switch (status) {
    case RowStatus::Disqualified:
        key = columns->target ? "-3" : "-11000";
        break;
    case RowStatus::Absent:
        key = columns->target ? "-2" : "-10000";
        break;
    case RowStatus::Excused:
        key = columns->target ? "-1" : "-9000";
        break;
    case RowStatus::Readmitted:
        break;
    }
    list.SetItemText(row, columns->sortKey, key);
    list.SetItemText(row, columns->status, status == RowStatus::Readmitted ? std::string() : text);
    if (columns->penalty >= 0)
        list.SetItemText(row, columns->penalty, "");
    // A target participant's status is its score: the places are ranked
    // again at once, so no place is shown or printed that no longer fits.
    if (columns->target)
        ranking::RankList(*this);
}

std::optional<CGleitorView::StatusTextSet> CGleitorView::StatusTextsOrRefuse()
{
    lang::loadLanguageFile(m_languageFile, m_languageName);
    StatusTextSet texts = standings::ReadStatusTexts(m_languageFile);
    // A status is told only by its text: texts that are missing or alike
    // would take every row, or none, for marked.
    const bool usable = !texts.disqualified.empty() && !texts.absent.empty() && !texts.excused.empty()
                        && texts.disqualified != texts.absent && texts.disqualified != texts.excused
                        && texts.absent != texts.excused;
    if (usable)
        return texts;
    plat::messageBox(textOr(m_languageFile, kMenuSection, "Statustexte_fehlen",
                            "Die Sprachdatei enth\xE4lt keine drei verschiedenen Statustexte. "
                            "Es wurde nichts ge\xE4ndert.\n"
                            "The language file holds no three different status texts. Nothing was changed."),
                     textOr(m_languageFile, lang::kCaptionSection, "Titel_Fehler", "Fehler / Error"),
                     plat::MB_OK | plat::MB_ICONSTOP, this);
    return std::nullopt;
}

// ------------------------------------------------------------------ the menu

std::unique_ptr<CCaptionedPopupMenu> CGleitorView::CreateRowContextMenu()
{
    if (!(m_modeTeam || m_groupA || m_groupB || m_modeTarget1 || m_modeTarget2 || m_modeFinals))
        return nullptr;
    if (m_pList->GetFirstSelected() < 0)
        return nullptr;

    // The key file may hold a heat file from the last status command.
    lang::loadLanguageFile(m_languageFile, m_languageName);
    const CIniTextFile& texts = m_languageFile;

    auto menu = std::make_unique<CCaptionedPopupMenu>(this);
    menu->SetGradientEndColor(QColor(0, 255, 255));
    menu->AddCaption(texts.GetValue(kMenuSection, "Titel", ""));

    const int row = CommandRow();
    const StatusColumns* columns = columnsOf(CurrentRowLayout());
    auto cellEmpty = [&](int column) {
        return row < 0 || column < 0 || m_pList->GetItemText(row, column).empty();
    };
    auto add = [&](int id, const char* key, bool greyed) {
        QAction* action = menu->addAction(plat::toQString(texts.GetValue(kMenuSection, key, "")));
        CommandRouter::SetCommandOf(action, id);
        action->setEnabled(!greyed);
    };

    add(cmd::RowDisqualify, "Menue_Disqualifizieren", false);
    add(cmd::RowNotPresent, "Menue_Nicht_Angetreten", false);
    add(cmd::RowExcused, "Menue_Entschuldigt", false);
    add(cmd::RowReadmit, "Menue_Wieder_Aufnehmen", cellEmpty(columns ? columns->status : -1));
    add(cmd::RowDelete, "Menue_Loeschen", false);
    // By the event's mode: the target commands leave the group flags set.
    if (m_modeTeam || m_modeFinals) {
        // The penalties stand apart from the status commands.
        menu->addSeparator();
        const bool noPenalty = cellEmpty(columns ? columns->penalty : -1);
        add(cmd::RowSmallPenalty, "Menue_Kleine_Strafe", false);
        add(cmd::RowBigPenalty, "Menue_Grosse_Strafe", false);
        add(cmd::RowLiftSmallPenalty, "Menue_Kleine_Strafe_Aufheben", noPenalty);
        add(cmd::RowLiftBigPenalty, "Menue_Grosse_Strafe_Aufheben", noPenalty);
    }
    return menu;
}

void CGleitorView::BuildRowContextMenu(const QPoint& globalPos)
{
    std::unique_ptr<CCaptionedPopupMenu> menu = CreateRowContextMenu();
    if (!menu)
        return;
    QAction* chosen = m_popupMenuRunner ? m_popupMenuRunner(*menu, globalPos) : menu->exec(globalPos);
    const int id = chosen ? CommandRouter::CommandOf(chosen) : 0;
    menu.reset();
    if (id)
        m_commands.Run(id);
}

// --------------------------------------------------------- status commands

void CGleitorView::SaveAfterStatusChange(changenote::Change* change)
{
    const SaveTroubleOnce once(*this);
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    // What was taken off for a team readmitted, disqualified or excused is
    // forgotten in its record by the save that holds the change
    // (OnEventSaved): the event file and the record agree, also when the
    // program ends without another save.
    bool lifted = false;
    if (m_modeTeam || finalsGroups) {
        deductions::Record record = deductions::Record::Load(*this, finalsGroups);
        lifted = !record.Teams().empty() && record.ForgetLifted(*m_pList, standings::LoadStatusTexts(m_languageName));
        if (lifted)
            m_waiting.liftedDeductions = true;
    }
    // A copy that cannot be kept leaves that file out of a put-back; the
    // save that follows tells what the folder refuses.
    if (change)
        change->Keep(statuswalk::FilesTheSaveSettles(*this));
    if (m_modeTeam)
        eventfile::OnDatenSaveMannschaft(*this);
    else if (finalsGroups)
        eventfile::OnFileSave(*this);
    // Unsaved, the event file still holds the marks the record keeps: it
    // waits for the next save that succeeds, and the user hears of it.
    if (lifted && m_waiting.liftedDeductions) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, m_languageName);
        plat::messageBox(texts.GetValue(kMenuSection, "Abzug_Aufhebung_wartet", "") + "\n"
                             + deductions::RecordPlace(*this, finalsGroups).Shown(),
                         lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, this);
    }
    // Heat files changed, the event not saved: its note finishes it later.
    // A failed write said so already.
    if (!m_waiting.statusChangeNote.empty() && !m_waiting.statusChangeFilesLeft && TellStatusChangeLeft()) {
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, m_languageName);
        plat::messageBox(texts.GetValue("Auswertung", "Status_Veranstaltung_nicht_gespeichert", ""),
                         lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR, this);
    }
}

void CGleitorView::ForgetLiftedDeductions()
{
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    if (!m_modeTeam && !finalsGroups)
        return;
    deductions::Record record = deductions::Record::Load(*this, finalsGroups);
    if (record.Teams().empty() || !record.ForgetLifted(*m_pList, standings::LoadStatusTexts(m_languageName)))
        return;
    if (const plat::WriteResult written = record.Save(*this, finalsGroups); !written)
        deductions::ReportNotRecorded(*this, written.failure, "Abzug_nicht_aufgehoben");
}

void CGleitorView::OnEventSaved(const std::string& savedPath)
{
    // What waited for this save is written beside the file it wrote: after
    // Save As the new event's, whose heat folders came along, while the
    // former event's records stay as its file holds them.
    const std::string formerPath = m_eventFilePath;
    const QScopedValueRollback savedEvent(m_eventFilePath, savedPath);
    entrynote::SettleWaiting(*this, savedPath, formerPath, this);
    TeamPlayerFile::SettleWaiting(*this, savedPath, formerPath);
    if (std::exchange(m_waiting.liftedDeductions, false))
        ForgetLiftedDeductions();
    // A deletion that waits for a later Open is held by no save of the row:
    // its note records the file this save wrote, so that Open can still
    // tell a deletion that never began. One that cannot be written is told:
    // the records alone finish it then.
    if (!m_waiting.deletionLeftForOpen.empty())
        if (const std::string notePath = deletionNotePath(*this); !notePath.empty())
            if (const plat::WriteResult noted =
                    statusnote::Write(notePath, {CIniTextFile::WithoutLineBreaks(plat::fileNameOf(savedPath)),
                                                 m_waiting.deletionLeftForOpen, statusnote::kDeletionKey,
                                                 statusnote::EventFileDigest(savedPath)});
                !noted) {
                CIniTextFile texts(4);
                lang::loadLanguageFile(texts, m_languageName);
                plat::messageBox(texts.GetValue("Auswertung", "Loeschen_Notiz_nicht_geschrieben", "") + "\n"
                                     + m_waiting.deletionLeftForOpen + "\n" + lang::writeFailureText(texts, noted.failure),
                                 lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP,
                                 this);
            }
}

bool CGleitorView::FinishStatusChangeBeforeSave()
{
    if (!m_waiting.statusChangeFilesLeft)
        return true;
    // Asked by the ranking inside a walk of the change: that walk tells
    // what became of it, and the event waits for the next save.
    if (m_walkingStatusChange)
        return false;
    // Found unfinished by this command already (and told): another save of
    // the same command does not walk it again.
    if (StatusChangeLeftTold())
        return false;
    // Walked with a record it counts from that cannot be read, it would
    // count without what that record holds: it waits (told once).
    if (statuswalk::RecordsRefused(*this, this)) {
        TellStatusChangeLeft();
        return false;
    }
    // The change as the view made it decides, not its note: that may be
    // gone or spoiled since.
    const StatusChangeLeft change = *m_waiting.statusChangeFilesLeft;
    const std::optional<StatusTextSet> texts = StatusTextsOrRefuse();
    if (!texts)
        return false;
    plat::ReportList& list = *m_pList;
    const int row = rowOfStartNumber(list, change.startNumber);
    const standings::Status status =
        change.statusKey == "Entschuldigt" ? standings::Status::Excused : standings::Status::Disqualified;
    KeepStatusChangeNote(change, row);
    const QScopedValueRollback walking(m_walkingStatusChange, true);
    // Left by an Open that could not read a record: the row gets the status
    // that Open would have given it, and the change is walked as there.
    if (change.markRow && row >= 0 && texts->StatusOf(list.GetItemText(row, standings::kColStatus)) != status) {
        const std::vector<std::string> former = list.GetRow(row).cells;
        MarkRow(RowLayout::Team, row, status == standings::Status::Excused ? RowStatus::Excused : RowStatus::Disqualified,
                status == standings::Status::Excused ? texts->excused : texts->disqualified);
        return walkAtRow(*this, row, {former, true}).outcome == statuswalk::Outcome::Done;
    }
    if (row >= 0 && texts->StatusOf(list.GetItemText(row, standings::kColStatus)) == status)
        return walkAtRow(*this, row, {list.GetRow(row).cells, true}).outcome == statuswalk::Outcome::Done;
    // The row is gone, carries another start number or no longer this
    // status: the heat files still get what the change began to write,
    // or some would keep the team's games for good.
    statuswalk::WalkOptions options;
    options.finishing = true;
    options.teamWithoutRow = change;
    return statuswalk::ApplyStatusToHeatFiles(*this, options).outcome == statuswalk::Outcome::Done;
}

bool CGleitorView::FinishDeletionFirst()
{
    if (m_waiting.deletionLeftForOpen.empty())
        return true;
    // Judged from the records as Open judges it: while one cannot be read,
    // nothing builds on rows that may still hold a deleted team.
    if (statuswalk::RecordsRefused(*this, this))
        return false;
    const std::string number = std::exchange(m_waiting.deletionLeftForOpen, std::string());
    FinishStoppedDeletion({statusnote::EventFileDigest(m_eventFilePath), plat::fileStamp(m_eventFilePath)}, nullptr);
    // Still held as deleted: its deductions record could not be written (told).
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    const int row = rowOfStartNumber(*m_pList, number);
    if (row >= 0
        && heldAsDeleted(*this, deletedteams::Record::Load(*this, finalsGroups), row,
                         standings::LoadStatusTexts(m_languageName))) {
        m_waiting.deletionLeftForOpen = number;
        return false;
    }
    return true;
}

bool CGleitorView::FinishStatusChangeFirst()
{
    if (!FinishDeletionFirst())
        return false;
    // A change in steps is whole first.
    FinishStatusChange();
    if (!m_waiting.statusChangeFilesLeft)
        return true;
    const SaveTroubleOnce once(*this);
    return ForChosenTeam([this] {
        if (!FinishStatusChangeBeforeSave())
            return false;
        // As the status command ends: the event saved with the change (an
        // event without a file is saved by the command's own save, if any).
        if (!m_eventFilePath.empty() && !m_waiting.statusChangeNote.empty())
            SaveAfterStatusChange();
        return true;
    });
}

std::optional<int> CGleitorView::RowAfter(int row, const std::function<bool()>& finish)
{
    const bool inList = row >= 0 && row < m_pList->GetItemCount();
    const std::string team = inList ? m_pList->GetItemText(row, standings::kColStartNumber) : "";
    if (!finish())
        return std::nullopt;
    if (!inList || (row < m_pList->GetItemCount() && m_pList->GetItemText(row, standings::kColStartNumber) == team))
        return row;
    int moved = rowOfStartNumber(*m_pList, team);
    // A row without a team number is found by its text while no other
    // row shows the same.
    if (startnumber::Digits(team).empty()) {
        for (int r = 0; r < m_pList->GetItemCount(); ++r) {
            if (m_pList->GetItemText(r, standings::kColStartNumber) != team)
                continue;
            if (moved >= 0)
                return std::nullopt;
            moved = r;
        }
    }
    return moved >= 0 ? std::optional<int>(moved) : std::nullopt;
}

bool CGleitorView::ForChosenTeam(const std::function<bool()>& finish)
{
    const int chosen = CommandRow();
    const std::optional<int> row = RowAfter(chosen, finish);
    if (!row)
        return false;
    if (chosen >= 0)
        m_pList->SetSelectionMark(*row);
    return true;
}

void CGleitorView::KeepStatusChangeNote(const StatusChangeLeft& change, int row)
{
    const std::optional<std::string> noteRel = statusNoteRel(*this);
    if (!noteRel)
        return;
    const std::string& rel = *noteRel;
    // None where a link or a folder stands in its place: nothing is written
    // through it, and the walk names it.
    const std::string path = heatfile::PathBesideEvent(m_eventFilePath, rel);
    const std::optional<statusnote::Note> note = path.empty() ? std::nullopt : statusnote::Read(path);
    if (note && note->startNumber == change.startNumber && note->statusKey == change.statusKey)
        return;
    // Lost (removed, spoiled, something else in its place): written again,
    // so that a program stopped before the heat files are finished still
    // finishes the change at the next Open. The user hears of it. The event
    // is not saved while the change waits: its file is still the one the
    // change began on.
    plat::WriteResult written;
    if (!path.empty())
        written = statusnote::Write(path, {CIniTextFile::WithoutLineBreaks(plat::fileNameOf(m_eventFilePath)),
                                           change.startNumber, change.statusKey,
                                           statusnote::EventFileDigest(m_eventFilePath)});
    // The save that finishes the change removes it.
    if (written)
        m_waiting.statusChangeNote = path;
    std::vector<std::string> lines{change.startNumber + (row >= 0 ? " " + m_pList->GetItemText(row, 2) : ""),
                                   path.empty() ? heatfile::DisplayPath(m_eventFilePath, rel) : path};
    if (written.failure.failed())
        lines.push_back(heatfile::WriteFailureLine(m_languageName, written.failure));
    heatfile::ReportError(m_languageName, written ? "Statusaenderung_Notiz_neu" : "Statusaenderung_Notiz_verloren",
                          lines, this);
}

void CGleitorView::MarkAndRecompute(RowStatus status, bool inSteps)
{
    const SaveTroubleOnce once(*this);
    // The first change is whole before the second looks at the list; the
    // second is for the team chosen, wherever the ranking put its row.
    // Still walked by a step that waits for a message box: not begun.
    if (m_pendingStatus && !ForChosenTeam([this] {
            FinishStatusChange();
            return !m_pendingStatus;
        }))
        return;
    int row = CommandRow();
    const RowLayout layout = CurrentRowLayout();
    if (row < 0 || layout == RowLayout::None)
        return;
    const std::optional<StatusTextSet> texts = StatusTextsOrRefuse();
    if (!texts)
        return;
    // One change at a time is under way: an earlier one that is not saved
    // yet is finished first, or this one is not begun.
    if (layout == RowLayout::Team && !m_waiting.statusChangeNote.empty()) {
        if (!ForChosenTeam([this] {
                SaveAfterStatusChange();
                return m_waiting.statusChangeNote.empty();
            }))
            return;
        row = CommandRow();
    }
    // The standings are built again from the heat files and the records
    // beside them: one that cannot be read would be counted as empty.
    if (layout == RowLayout::Team && statuswalk::RecordsRefused(*this, this))
        return;
    const std::vector<std::string> former = m_pList->GetRow(row).cells;
    MarkRow(layout, row, status, status == RowStatus::Disqualified ? texts->disqualified : texts->excused);
    if (layout != RowLayout::Team)
        return;
    markShown(this, "status change: the mark");
    if (!inSteps || !m_statusChangeInSteps) {
        CompleteStatusChange(former);
        return;
    }
    // The mark is on the screen before the first step; the heat files'
    // games are read a file a step, then the marked team's games whole,
    // ahead of the general read-ahead.
    auto pending = std::make_shared<PendingStatusChange>();
    pending->startNumber = m_pList->GetItemText(row, standings::kColStartNumber);
    pending->formerRow = former;
    pending->eventPath = m_eventFilePath;
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    pending->reading.Start(m_eventFilePath, m_Veranstaltungsart, m_Datum, finalsGroups, nullptr, false);
    pending->reading.AddTeamGames(pending->startNumber);
    m_pendingStatus = std::move(pending);
    // The list as it stands is on the screen next; each paint after it
    // says anew what the user sees.
    RememberPaintedRows();
    // The steps end with the list ranked anew: a press on a row meant the
    // team it showed on the screen, and goes nowhere when another team
    // stands there now. The list may be ranked before it is painted again.
    plat::holdUntilInput(this, [this] { FinishStatusChange(); },
                         [this](QObject* receiver, const QPointF& at) -> std::function<bool()> {
                             QAbstractItemView* list = GetListView();
                             if (receiver != list->viewport())
                                 return {};
                             auto teamAt = [this, list, point = at.toPoint()]() -> std::optional<std::string> {
                                 const QModelIndex index = list->indexAt(point);
                                 if (!index.isValid())
                                     return std::nullopt;
                                 return m_pList->GetItemText(index.row(), standings::kColStartNumber);
                             };
                             std::optional<std::string> seen = teamAt();
                             const QModelIndex index = list->indexAt(at.toPoint());
                             if (index.isValid() && static_cast<size_t>(index.row()) < m_paintedStartNumbers.size())
                                 seen = m_paintedStartNumbers[static_cast<size_t>(index.row())];
                             return [teamAt, seen] { return teamAt() == seen; };
                         });
    ScheduleReadAhead();
}

void CGleitorView::RememberPaintedRows()
{
    const int rows = m_pList->GetItemCount();
    m_paintedStartNumbers.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        m_paintedStartNumbers[static_cast<size_t>(r)] = m_pList->GetItemText(r, standings::kColStartNumber);
}

void CGleitorView::CompleteStatusChange(const std::vector<std::string>& formerRow)
{
    // Every row without a status, and the teams that played the marked
    // one, are built again from the heat files.
    statuswalk::WalkResult walked;
    changenote::Change change;
    {
        const QScopedValueRollback walking(m_walkingStatusChange, true);
        walked = statuswalk::ApplyStatusToHeatFiles(*this, {formerRow, false, std::nullopt, &change});
        // Undone, every row is as it was: so are the ranks shown.
        if (walked.outcome != statuswalk::Outcome::Undone)
            ranking::RankList(*this);
    }
    // Undone, or not all heat files written: the event is not saved (told).
    if (walked.SavesEvent())
        SaveAfterStatusChange(&change);
    // Unsaved, or not all heat files written, the status note finishes the
    // change at a later save or Open.
    change.FinishAndTell(*this, this);
    // The "0"s of the next one are made while the program waits.
    ScheduleReadAhead();
}

bool CGleitorView::WalkStatusChange(PendingStatusChange& pending)
{
    plat::ReportList& list = *m_pList;
    const int row = rowOfStartNumber(list, pending.startNumber);
    if (row < 0)
        return false;
    // The walk takes the team at the selection mark.
    const int formerMark = list.SetSelectionMark(row);
    {
        const QScopedValueRollback walking(m_walkingStatusChange, true);
        const statuswalk::WalkResult walked =
            statuswalk::ApplyStatusToHeatFiles(*this, {pending.formerRow, false, std::nullopt, &pending.change});
        pending.save = walked.SavesEvent();
        if (walked.outcome != statuswalk::Outcome::Undone)
            ranking::RankList(*this);
    }
    list.SetSelectionMark(formerMark < list.GetItemCount() ? formerMark : -1);
    markShown(this, "status change: the standings");
    return true;
}

bool CGleitorView::StepStatusChange()
{
    // Held here for the step: a message box of the walk lets the user's
    // input and the idle steps through, and they may finish the change.
    const std::shared_ptr<PendingStatusChange> pending = m_pendingStatus;
    // Nothing, or a step whose walk waits for the answer to a message box.
    if (!pending || pending->walking)
        return false;
    const SaveTroubleOnce once(*this, &pending->told);
    if (pending->reading.Pending()) {
        pending->reading.Step(m_cipher);
        return true;
    }
    // The "0"s the change writes, a few a step.
    if (!pending->walked && statuswalk::MakeZerosAhead(*this))
        return true;
    // The new standings are on the screen a step before the event's save:
    // each of the two waits for the disk.
    if (!pending->walked && pending->eventPath == m_eventFilePath) {
        pending->walking = true;
        const bool walked = WalkStatusChange(*pending);
        pending->walking = false;
        // Finished meanwhile, or another change in its place (which the
        // next step takes up): nothing of this one is left to do here.
        if (m_pendingStatus != pending)
            return m_pendingStatus != nullptr;
        if (walked) {
            pending->walked = true;
            // The input that answered a message asked for the rest: now.
            if (!pending->finishAsked)
                return true;
        }
    }
    FinishStatusChange();
    return false;
}

bool CGleitorView::FinishStatusChange()
{
    if (!m_pendingStatus)
        return false;
    // Asked from within the walk of a step, by the answer to one of its
    // message boxes: that step finishes it once the walk is back.
    if (m_pendingStatus->walking) {
        m_pendingStatus->finishAsked = true;
        return true;
    }
    const std::shared_ptr<PendingStatusChange> pending = std::move(m_pendingStatus);
    const SaveTroubleOnce once(*this, &pending->told);
    plat::releaseHeldWork(this);
    // Left for another event, the change is not carried into it: the heat
    // files are as they were (or, walked, their note finishes the change at
    // that event's next Open), and the mark goes with the list.
    if (pending->eventPath != m_eventFilePath) {
        pending->change.Finish();
        return true;
    }
    if (!pending->walked && !WalkStatusChange(*pending))
        return true;
    if (pending->save)
        SaveAfterStatusChange(&pending->change);
    pending->change.FinishAndTell(*this, this);
    // The "0"s of the next one are made while the program waits.
    ScheduleReadAhead();
    return true;
}

void CGleitorView::FinishInterruptedStatusChange(const EventAsOpened& opened, std::vector<std::string>* leftForLater)
{
    if (CurrentRowLayout() != RowLayout::Team)
        return;
    const SaveTroubleOnce once(*this);
    const std::optional<std::string> noteRel = statusNoteRel(*this);
    if (!noteRel)
        return;
    // None is read through a heat folder that is a link: it has no path.
    const std::string notePath = heatfile::PathBesideEvent(m_eventFilePath, *noteRel);
    statusnote::FoundNote foundNote = statusnote::Find(notePath);
    // Nor through a link or from a folder in the note's own place: that is
    // told as a note not read whole.
    const std::string place = heatfile::BesideEvent(m_eventFilePath, *noteRel);
    if (notePath.empty() && heatfile::RefusedPath(m_eventFilePath, *noteRel) == place)
        foundNote.state = statusnote::NoteState::Damaged;
    // One not read whole is neither marked, finished nor removed.
    const std::optional<statusnote::Note> found = noteOfEvent(
        foundNote, notePath.empty() ? place : notePath, *this, "Statusaenderung_Notiz_beschaedigt", this);
    if (!found)
        return;
    const statusnote::Note& note = *found;
    // Saved with the change, the note goes; one that names no team of the
    // event or no status has nothing to finish.
    m_waiting.statusChangeNote = notePath;
    plat::ReportList& list = *m_pList;
    const int row = rowOfStartNumber(list, note.startNumber);
    // The team's club as it stands before the walk ranks the list.
    const std::string club = list.GetItemText(row, 2);
    // `noteLeft`: the note could not be removed (why), and stays.
    auto tell = [&](const char* what, const plat::WriteResult& noteLeft = {true, {}}) {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, m_languageName);
        std::string text = language.GetValue("Auswertung", noteLeft ? what : "Statusaenderung_Notiz_bleibt", "")
                           + "\n" + note.startNumber + " " + club;
        if (!noteLeft)
            text += "\n" + lang::writeFailureText(language, noteLeft.failure);
        plat::messageBox(text, lang::captionText(language, lang::Caption::Information),
                         plat::MB_OK | (noteLeft ? plat::MB_ICONINFORMATION : plat::MB_ICONEXCLAMATION), this);
    };
    if (row < 0 || (note.statusKey != "Disqualifizieren" && note.statusKey != "Entschuldigt")) {
        StatusChangeSaved();
        return;
    }
    // Saved since, the event is as the user left it: a team readmitted or
    // renumbered since is not marked from the note.
    if (savedAfterNote(opened.digest, opened.stamp, note, notePath)) {
        tell("Statusaenderung_nur_Notiz", StatusChangeSaved());
        return;
    }
    // Walked with a record it counts from that cannot be read, it would
    // zero and count what that record keeps apart: it waits as it is, the
    // row unmarked and the note kept, for an Open that reads the record.
    // Until then it is a change that waits, so nothing is saved without it.
    if (leftForLater) {
        m_waiting.statusChangeFilesLeft = StatusChangeLeft{note.startNumber, note.statusKey, true};
        CIniTextFile language(4);
        lang::loadLanguageFile(language, m_languageName);
        leftForLater->push_back(language.GetValue("Auswertung", "Zaehlen_wartet_Statusaenderung", "") + " "
                                + note.startNumber + " " + club);
        return;
    }
    const std::optional<StatusTextSet> texts = StatusTextsOrRefuse();
    if (!texts)
        return;
    const bool excused = note.statusKey == "Entschuldigt";
    const std::string status = excused ? texts->excused : texts->disqualified;
    // Stopped after the event's save, the event holds the change already
    // (in the words of the language chosen then).
    const bool eventHoldsIt = texts->StatusOf(list.GetItemText(row, standings::kColStatus))
                              == (excused ? standings::Status::Excused : standings::Status::Disqualified);
    const std::vector<std::string> former = list.GetRow(row).cells;
    if (!eventHoldsIt)
        MarkRow(RowLayout::Team, row, excused ? RowStatus::Excused : RowStatus::Disqualified, status);
    // The heat files that hold the change already stay as they are, without
    // another numbered copy.
    statuswalk::WalkResult walked;
    {
        const QScopedValueRollback walking(m_walkingStatusChange, true);
        walked = walkAtRow(*this, row, {former, true});
        ranking::RankList(*this);
    }
    // Heat files still left: the note stays for the next save or Open (told).
    if (walked.outcome == statuswalk::Outcome::Unfinished)
        return;

    const char* what = "Statusaenderung_beendet";
    if (walked.filesWritten > 0)
        what = "Statusaenderung_Dateien_beendet";
    if (eventHoldsIt && walked.filesWritten == 0) {
        // Only the note was left.
        tell("Statusaenderung_nur_Notiz", StatusChangeSaved());
        return;
    }
    SaveAfterStatusChange();
    // Unsaved, the note stays for the next save or Open; that was told.
    if (!m_waiting.statusChangeNote.empty())
        return;
    tell(what);
}

void CGleitorView::FinishStoppedDeletion(const EventAsOpened& opened, std::vector<std::string>* leftForLater)
{
    if (CurrentRowLayout() != RowLayout::Team)
        return;
    const std::string notePath = deletionNotePath(*this);
    // One not read whole deletes and removes nothing. One of another event
    // that keeps its heat files here is left as it is.
    const statusnote::FoundNote foundNote = statusnote::FindDeletion(notePath);
    const std::optional<statusnote::Note> note =
        noteOfEvent(foundNote, notePath, *this, "Loeschen_Notiz_beschaedigt", this);
    if (foundNote.state == statusnote::NoteState::Damaged)
        return;
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_languageName);
    plat::ReportList& list = *m_pList;
    const int noteRow = note ? rowOfStartNumber(list, note->startNumber) : -1;
    auto numberAndClub = [&](int row) {
        return list.GetItemText(row, standings::kColStartNumber) + " " + list.GetItemText(row, 2);
    };
    // Whether the records hold it is read from them: one that cannot be
    // read leaves it for a later Open, row and note as they are.
    if (leftForLater) {
        if (noteRow >= 0) {
            m_waiting.deletionLeftForOpen = note->startNumber;
            leftForLater->push_back(language.GetValue("Auswertung", "Zaehlen_wartet_Loeschen", "") + " "
                                    + numberAndClub(noteRow));
        }
        return;
    }
    // The record of deleted teams decides, not the note nor any save since:
    // the rows of the teams it holds as deleted go, also where a save
    // dropped the note or the earlier program, which writes none, stopped.
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    const deletedteams::Record record = deletedteams::Record::Load(*this, finalsGroups);
    const standings::StatusTexts status = standings::LoadStatusTexts(m_languageName);
    std::vector<int> going;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (heldAsDeleted(*this, record, row, status))
            going.push_back(row);
    // The note's row where no record holds it: its deletion never began,
    // unless the event was saved past the note, which was only left over.
    const bool noteRowStays = noteRow >= 0 && std::find(going.begin(), going.end(), noteRow) == going.end();
    const std::string notBegun = noteRowStays && !savedAfterNote(opened.digest, opened.stamp, *note, notePath)
                                     ? numberAndClub(noteRow)
                                     : std::string();
    auto tell = [&](const char* key, const std::string& team) {
        plat::messageBox(language.GetValue("Auswertung", key, "") + "\n" + team,
                         lang::captionText(language, lang::Caption::Information),
                         plat::MB_OK | plat::MB_ICONINFORMATION, this);
    };
    if (!going.empty()) {
        std::vector<std::string> teams;
        for (const int row : going)
            teams.push_back(numberAndClub(row));
        // What was taken off the teams for their wins goes, where the stop
        // came before that record; one that cannot be written stops it
        // before a row goes, and a later Open finishes it.
        deductions::Record deducted = deductions::Record::Load(*this, finalsGroups);
        bool forgot = false;
        for (const int row : going)
            forgot = deducted.ForgetOpponent(list.GetItemText(row, standings::kColStartNumber)) || forgot;
        if (forgot)
            if (const plat::WriteResult written = deducted.Save(*this, finalsGroups); !written) {
                std::string message = language.GetValue("Auswertung", "Loeschen_Abzug_wartet", "");
                for (const std::string& team : teams)
                    message += "\n" + team;
                message += "\n" + lang::writeFailureText(language, written.failure);
                plat::messageBox(message, lang::captionText(language, lang::Caption::Fehler),
                                 plat::MB_OK | plat::MB_ICONSTOP, this);
                return;
            }
        for (auto row = going.rbegin(); row != going.rend(); ++row)
            list.DeleteItem(*row);
        SaveAfterStatusChange();
        // Not saved (told): the rows stay deleted on the screen, as the
        // records hold them, and the note stays; the next Open finishes it.
        if (eventfile::IsEventModified(*this))
            return;
        for (const std::string& team : teams)
            tell("Loeschen_beendet", team);
    }
    if (!note)
        return;
    statusnote::Remove(notePath);
    if (!notBegun.empty())
        tell("Loeschen_nicht_begonnen", notBegun);
}

void CGleitorView::CountStoppedEntry(std::vector<std::string>* leftForLater)
{
    // Finals in pairs build no standings from the heat files.
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    if (!m_modeTeam && !finalsGroups)
        return;
    const auto folderName = heatfile::HeatFolderName(m_Veranstaltungsart, m_Datum, finalsGroups);
    if (!folderName)
        return;
    const std::string folder = heatfile::PathBesideEvent(m_eventFilePath, *folderName);
    // One that cannot be read is named: whose it is waits for an Open that reads it.
    std::vector<std::string> unreadable;
    for (const entrynote::Heat& heat : entrynote::Read(folder).entering)
        if (entrynote::Unreadable(folder, heat))
            unreadable.push_back(entrynote::NotePaths(folder, heat).front());
    if (!unreadable.empty())
        heatfile::ReportError(m_languageName, "Eingabe_Notiz_unlesbar", unreadable, this);
    // The notes of another event beside it wait for that one's rows.
    const entrynote::Notes notes = entrynote::ReadFor(folder, m_eventFilePath);
    if (notes.entering.empty())
        return;
    // The heats of the stopped entry that hold cards: the standings may lack
    // them. One that holds every lane was stored whole by OK.
    const int lanes = heatfile::FinishedHeats::Of(*this).lanes;
    std::vector<entrynote::Heat> holding, whole, unread;
    auto heatRel = [&](const entrynote::Heat& heat) {
        return heatfile::HeatFileName(m_Veranstaltungsart, m_Datum, finalsGroups, heat.heat, heat.round);
    };
    // The heat's file as read here; false where there is none to read.
    auto loadHeat = [&](CIniTextFile& file, const entrynote::Heat& heat) {
        const auto rel = heatRel(heat);
        return rel && file.LoadPathReadOnly(heatfile::PathBesideEvent(m_eventFilePath, *rel), true);
    };
    for (const entrynote::Heat& heat : notes.entering) {
        CIniTextFile file(4);
        if (!loadHeat(file, heat)) {
            // One that stands but cannot be read (told with the heat files)
            // may hold the cards: its note waits for an Open that reads it.
            if (const auto rel = heatRel(heat);
                rel && plat::entryKind(heatfile::BesideEvent(m_eventFilePath, *rel)) != plat::EntryKind::Missing)
                unread.push_back(heat);
            continue;
        }
        if (file.GetSectionCount() == 0)
            continue;
        holding.push_back(heat);
        if (lanes > 0 && file.GetSectionCount() >= lanes)
            whole.push_back(heat);
    }
    auto isUnread = [&](const entrynote::Heat& heat) {
        return std::find(unread.begin(), unread.end(), heat) != unread.end();
    };
    auto inPart = [&](const entrynote::Heat& heat) {
        return std::find(holding.begin(), holding.end(), heat) != holding.end()
               && std::find(whole.begin(), whole.end(), heat) == whole.end();
    };
    auto heatLine = [](const CIniTextFile& language, const entrynote::Heat& heat) {
        auto word = [&](const char* key) { return language.GetValue("Bahnkarten eingeben", key, ""); };
        return word("StaticDurchgang") + " " + std::to_string(heat.heat) + ", " + word("StaticRunde") + " "
               + std::to_string(heat.round);
    };
    // Counted from a record that cannot be read, they would count wrongly:
    // the notes stay for a later Open, and nothing changes.
    if (leftForLater) {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, m_languageName);
        for (const entrynote::Heat& heat : holding)
            leftForLater->push_back(heatLine(language, heat));
        return;
    }
    // Counted once: rows that count these cards already (OK stored the heat
    // and its note stayed, or an Open before this one counted them) leave
    // nothing to save or to tell, and stay as the event file holds them. Only
    // what the rows count is compared: the lane-card window rounds the
    // quotient, a rebuild cuts it.
    bool counted = false;
    if (!holding.empty()) {
        using Counted = std::tuple<std::string, int, int, int, int>;
        auto countedBy = [](const std::vector<std::string>& cells) {
            auto at = [&](int c) { return c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : ""; };
            int plus = 0, minus = 0;
            standings::SplitPair(at(standings::kColStockPoints), plus, minus);
            return Counted{at(standings::kColStartNumber), ReadCellInteger(at(standings::kColPoints)),
                           ReadCellInteger(at(standings::kColLostPoints)), plus, minus};
        };
        const plat::ReportListSnapshot before(*m_pList);
        std::vector<Counted> was, is;
        for (const plat::ReportRow& row : before.Rows())
            was.push_back(countedBy(row.cells));
        statuswalk::RebuildAll(*this);
        ranking::RankList(*this);
        for (int r = 0; r < m_pList->GetItemCount(); ++r)
            is.push_back(countedBy(m_pList->GetRow(r).cells));
        std::sort(was.begin(), was.end());
        std::sort(is.begin(), is.end());
        counted = was != is;
        if (!counted) {
            before.Restore(*m_pList);
        } else {
            // A team marked not present keeps only the games keyed after
            // its mark, which no rebuild touches: the stopped entry's games
            // go onto its row as the lane-card OK would have added them.
            const standings::StatusTexts status = standings::LoadStatusTexts(m_languageName);
            auto absentRow = [&](int r) { return status.IsAbsent(m_pList->GetItemText(r, standings::kColStatus)); };
            for (const entrynote::Heat& heat : holding) {
                CIniTextFile file(4);
                if (loadHeat(file, heat))
                    standings::AddGames(*m_pList, heatfile::ReadGames(file, m_cipher), status, standings::PointsOf(*this),
                                        standings::RowMatch::Every, standings::QuotientStyle::Rounded, absentRow);
            }
            ranking::RankList(*this);
            SaveAfterStatusChange();
            // Not saved (told): the notes wait for the first save that holds
            // these rows, or else the next Open, which counts them again.
            if (eventfile::IsEventModified(*this)) {
                for (const entrynote::Heat& heat : notes.entering)
                    if (!isUnread(heat))
                        entrynote::WaitForSave(*this, folder, heat, inPart(heat));
                return;
            }
        }
    }
    std::vector<plat::WriteFailure> notSettled;
    for (const entrynote::Heat& heat : notes.entering) {
        if (isUnread(heat))
            continue;
        if (const plat::WriteResult set = entrynote::SetState(
                folder, heat, inPart(heat) ? entrynote::State::InPart : entrynote::State::None);
            !set)
            notSettled.push_back(set.failure);
    }
    if (counted) {
        CIniTextFile language(4);
        lang::loadLanguageFile(language, m_languageName);
        std::string text = language.GetValue("Auswertung", "Eingabe_nicht_beendet", "");
        for (const entrynote::Heat& heat : holding)
            text += "\n" + heatLine(language, heat);
        plat::messageBox(text, lang::captionText(language, lang::Caption::Information),
                         plat::MB_OK | plat::MB_ICONINFORMATION, this);
    }
    // Told whether this Open counted anything or not: a note that stays
    // keeps a lane its heat lacks from being named, one not made has a lane
    // never stored named as a damaged card.
    for (const plat::WriteFailure& failure : notSettled)
        heatfile::ReportNotWritten(m_languageName, "Auswertung",
                                   failure.kind == plat::WriteFailure::Kind::Remove ? "Notiz_nicht_entfernt"
                                                                                    : "Notiz_nicht_angelegt",
                                   failure, this);
}

void CGleitorView::OnRowDisqualify()
{
    MarkAndRecompute(RowStatus::Disqualified);
}

void CGleitorView::OnRowExcused()
{
    MarkAndRecompute(RowStatus::Excused);
}

void CGleitorView::OnRowNotPresent()
{
    const SaveTroubleOnce once(*this);
    if (!FinishStatusChangeFirst())
        return;
    const int row = CommandRow();
    const RowLayout layout = CurrentRowLayout();
    if (row < 0 || layout == RowLayout::None)
        return;
    const std::optional<StatusTextSet> texts = StatusTextsOrRefuse();
    if (!texts)
        return;
    if (layout != RowLayout::Team) {
        MarkRow(layout, row, RowStatus::Absent, texts->absent);
        return;
    }
    // The games against this team are taken off its opponents once: a
    // question cancelled before took nothing off, so it is asked again.
    plat::ReportList& list = *m_pList;
    const std::string formerStatus = list.GetItemText(row, standings::kColStatus);
    const std::string number = list.GetItemText(row, standings::kColStartNumber);
    const bool finalsGroupsMode = m_modeFinals && (m_finals3 || m_finals4);
    // The rows are built again from the heat files and the records beside
    // them, and what is taken off is recorded: a record that cannot be read
    // would be counted as empty, and written over.
    if (statuswalk::RecordsRefused(*this, this))
        return;
    deductions::Record record = deductions::Record::Load(*this, finalsGroupsMode);
    // All or nothing: where the record cannot be written, the rows, the heat
    // files and the event stay as they were, and the user hears why.
    auto notRecorded = [this](const plat::WriteFailure& failure) {
        deductions::ReportNotRecorded(*this, failure, UnchangedKey("Abzug_nicht_vermerkt").c_str());
    };
    if (record.Has(number)) {
        if (texts->IsAbsent(formerStatus)) {
            MarkRow(layout, row, RowStatus::Absent, texts->absent);
            plat::messageBox(textOr(m_languageFile, kMenuSection, "Abzug_schon_gemacht",
                                    "Die Spiele gegen diese Mannschaft wurden schon abgezogen.\n"
                                    "The games against this team were taken off before."),
                             lang::captionText(m_languageFile, lang::Caption::Information),
                             plat::MB_OK | plat::MB_ICONINFORMATION, this);
            statuswalk::RebuildAfterStatus(*this, row, formerStatus);
            ranking::RankList(*this);
            SaveAfterStatusChange();
            return;
        }
        // Left from before the team was readmitted (the lifting could not be
        // written then): it took nothing off since, and the team is asked
        // about as the first time.
        record.Forget(number);
        if (const plat::WriteResult written = record.Save(*this, finalsGroupsMode); !written) {
            notRecorded(written.failure);
            return;
        }
    }

    bool anyPoints = false;
    for (int r = 0; r < list.GetItemCount(); ++r)
        anyPoints = anyPoints || ReadCellInteger(list.GetItemText(r, standings::kColPoints)) > 0;
    // Where there is nothing to take off yet, and always in finals in groups,
    // the mark comes first: the question only decides the deduction.
    const bool finalsGroups = !m_modeTeam;
    const bool markedFirst = finalsGroups || !anyPoints;
    const plat::ReportListSnapshot before(list);
    if (markedFirst)
        MarkRow(layout, row, RowStatus::Absent, texts->absent);

    const int answer = plat::messageBox(m_languageFile.GetValue(kMenuSection, "Spielpunkte_Abzug", ""),
                                        lang::captionText(m_languageFile, lang::Caption::Information),
                                        plat::MB_OKCANCEL | plat::MB_ICONINFORMATION, this);
    // Cancel declines the deduction only: a row marked above stays marked,
    // unsaved, and the rows count its games as they count those of a team
    // that did not appear (a draw against it is a win), as every later
    // rebuild from the heat files counts them.
    if (answer == plat::IDCANCEL) {
        if (markedFirst) {
            statuswalk::RebuildAfterStatus(*this, row, formerStatus);
            ranking::RankList(*this);
        }
        return;
    }
    QuestionAnswered();
    // What is taken off is recorded: a record its rights keep from being
    // written refuses the deduction before it is made.
    if (const std::string key = UnchangedKey("Abzug_nicht_vermerkt");
        !startnumber::Digits(number).empty()
        && statuswalk::RecordsRefused(
            *this, this, {{deductions::RecordPlace(*this, finalsGroupsMode), kMenuSection, key.c_str()}})) {
        before.Restore(list);
        return;
    }
    // What the record and the event's save change is kept first: a program
    // ended before both are written opens as before the command.
    changenote::Change change;
    if (const plat::WriteResult noted = beginRowChange(*this, change, "Nicht_Angetreten", row,
                                                       {deductions::RecordPlace(*this, finalsGroupsMode).Path()});
        !noted) {
        before.Restore(list);
        notRecorded(noted.failure);
        return;
    }
    MarkRow(layout, row, RowStatus::Absent, texts->absent);
    // The rows count the games with the absent team as the standings count
    // them from now on (a draw against it is a win) before the games won
    // against it are taken off, from the very games the rows were built of:
    // the standings built again from the heat files later give the same rows.
    // The record is written once, with what the rebuild kept of it.
    statuswalk::CountedGames counted;
    statuswalk::RebuildAfterStatus(*this, row, formerStatus, nullptr, &counted, &record);
    if (const plat::WriteResult written = DeductAbsentTeamGames(row, counted, record); !written) {
        change.PutBackOrLeave(*this);
        before.Restore(list);
        notRecorded(written.failure);
        return;
    }
    ranking::RankList(*this);
    SaveAfterStatusChange(&change);
    // Unsaved, the event waits for a later save with the record written,
    // as a save that fails leaves every status change.
    change.FinishAndTell(*this, this);
}

plat::WriteResult CGleitorView::DeductAbsentTeamGames(int row, const statuswalk::CountedGames& counted,
                                                      deductions::Record& record)
{
    plat::ReportList& list = *m_pList;
    const std::string absent = list.GetItemText(row, standings::kColStartNumber);
    // A row without a team number played no game: nothing is taken off for
    // it, nor recorded; nor where event kind and date name no heat folder.
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    if (startnumber::Digits(absent).empty() || !deductions::RecordPlace(*this, finalsGroups).Named())
        return {true, {}};
    const standings::StatusTexts status = standings::LoadStatusTexts(m_languageName);
    // What is taken off is written down: the standings built again from the
    // heat files take it off once more, and it is never taken twice.
    deductions::AbsentTeam taken{absent, {}};
    const standings::GameRule count = counted.Rule(list, status);
    for (size_t heat = 0; heat < counted.heats.size(); ++heat) {
        for (const heatfile::GameValues& values : counted.heats[heat]) {
            const standings::GameRule::Game game = count.Of(heat, values);
            // A game of a team deleted before under that number is no game
            // of this team.
            const int side = game.SideOf(absent);
            if (side < 0)
                continue;
            // Only a game the opponent counts as won: a win, or a draw
            // against the team that did not appear; not one the tournament
            // abort took back from it, nor one of a team deleted since.
            const int other = 1 - side;
            if (!game.CountsFor(other) || game.ResultAgainstAbsent(other) != standings::Result::Won)
                continue;
            const std::string& opponentNumber = *game.sides[static_cast<size_t>(other)].number;
            const int opponent = rowOfStartNumber(list, opponentNumber);
            if (opponent < 0 || status.IsAny(list.GetItemText(opponent, standings::kColStatus)))
                continue;
            if (ReadCellInteger(list.GetItemText(opponent, standings::kColPoints)) < m_pointsWin)
                continue;
            deductions::TakeOffGame(list, opponent, m_pointsWin, standings::QuotientStyle::Cut);
            taken.games.push_back({opponentNumber, m_pointsWin});
        }
    }
    record.Forget(absent);
    record.Add(std::move(taken));
    return record.Save(*this, finalsGroups);
}

void CGleitorView::OnRowReadmit()
{
    // The zeroed games stay when a team is readmitted: all of them, not the
    // half of a change left unfinished.
    if (!FinishStatusChangeFirst())
        return;
    const int row = CommandRow();
    const RowLayout layout = CurrentRowLayout();
    if (row < 0 || layout == RowLayout::None)
        return;
    // The rows are built again from the heat files and the records beside
    // them: one that cannot be read would be counted as empty.
    if (layout == RowLayout::Team && statuswalk::RecordsRefused(*this, this))
        return;
    const std::string formerStatus = m_pList->GetItemText(row, standings::kColStatus);
    const std::string number = m_pList->GetItemText(row, standings::kColStartNumber);
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    // Saved with what its record forgets, the readmission keeps both first:
    // a program ended before both are written opens as before it.
    changenote::Change change;
    const bool saves = layout == RowLayout::Team && deductions::Record::Load(*this, finalsGroups).Has(number);
    if (saves)
        if (const plat::WriteResult noted = beginRowChange(*this, change, "Wieder_Aufnehmen", row,
                                                           {deductions::RecordPlace(*this, finalsGroups).Path()});
            !noted) {
            CIniTextFile texts(4);
            lang::loadLanguageFile(texts, m_languageName);
            plat::messageBox(texts.GetValue(kMenuSection, "Wieder_Aufnehmen_nicht_vermerkt", "") + "\n"
                                 + lang::writeFailureText(texts, noted.failure),
                             lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, this);
            return;
        }
    MarkRow(layout, row, RowStatus::Readmitted, "");
    if (layout != RowLayout::Team)
        return;
    // The team's games count again, as do the 0 : 0 games its status left:
    // its row and those of its opponents are built from the heat files at
    // once, so that no list, save or printout shows what they contradict.
    // What was taken off for a team that did not appear goes with its mark
    // (a record that keeps it takes nothing off a readmitted team).
    statuswalk::RebuildAfterStatus(*this, row, formerStatus);
    ranking::RankList(*this);
    // The record forgets the team once the event is saved without its mark,
    // as "Nicht angetreten" saves: the two never disagree, and marked not
    // present again the team is asked about as the first time.
    if (saves) {
        SaveAfterStatusChange(&change);
        change.FinishAndTell(*this, this);
    }
}

void CGleitorView::OnRowDelete()
{
    const SaveTroubleOnce once(*this);
    if (!FinishStatusChangeFirst())
        return;
    const int row = CommandRow();
    if (row < 0)
        return;
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_languageName);
    const char* section = m_modeTeam ? "Message_Mannschaft_Kontext" : "Message_Zielschiessen_Kontext";
    const int answer = plat::messageBox(texts.GetValue(section, "Meldung1", "") + "\n"
                                            + texts.GetValue(section, "Meldung2", ""),
                                        lang::captionText(texts, lang::Caption::Information),
                                        plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION, this);
    if (answer == plat::IDCANCEL)
        return;
    plat::ReportList& list = *m_pList;
    if (CurrentRowLayout() != RowLayout::Team) {
        list.DeleteItem(row);
        return;
    }
    // A team's status stays with its games: they are recorded beside the
    // heat files with the status, and the event is saved without the row,
    // so that the two agree. A team without stored games leaves nothing.
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    const std::string number = list.GetItemText(row, standings::kColStartNumber);
    const standings::StatusTexts status = standings::LoadStatusTexts(m_languageName);
    deletedteams::DeletedTeam deleted{
        number, deletedteams::StatusKeyOf(status, list.GetItemText(row, standings::kColStatus)), false, {}};
    // What was taken off for it stays taken off (its section of the record
    // stays the deleted team's, whatever team has its number since).
    deleted.deducted = deleted.Status() == standings::Status::Absent
                       && deductions::Record::Load(*this, finalsGroups).Has(number);
    deleted.games = gamesOfTeam(*this, number, status);
    if (deleted.games.empty()) {
        list.DeleteItem(row);
        return;
    }
    // What was taken off the team for its wins over teams that did not
    // appear goes with it: those games count for no row now, and a team
    // entered later under its number has nothing taken off for them.
    deductions::Record deducted = deductions::Record::Load(*this, finalsGroups);
    const bool deductionsChanged = deducted.ForgetOpponent(number);
    // A record whose place is not the event's own (a folder, a link), that
    // cannot be read, or that its rights keep from being written, is
    // neither read nor written: the row stays.
    const heatfile::RecordFile deletedPlace = deletedteams::RecordPlace(*this, finalsGroups);
    const heatfile::RecordFile deductionsPlace = deductions::RecordPlace(*this, finalsGroups);
    {
        const std::string deletedKey = UnchangedKey("Loeschen_nicht_vermerkt");
        const std::string deductionsKey = UnchangedKey("Loeschen_Abzug_nicht_vermerkt");
        std::vector<statuswalk::RecordUse> uses{{deletedPlace, kMenuSection, deletedKey.c_str()}};
        if (deductionsChanged)
            uses.push_back({deductionsPlace, kMenuSection, deductionsKey.c_str()});
        if (statuswalk::RecordsRefused(*this, this, uses))
            return;
    }

    // All or nothing: the records first, then the event saved without the
    // row. A record that cannot be written leaves the row, the event file
    // and the records as they were; an event that cannot be saved puts back
    // the row and the records. What stood before is kept beside the event
    // first: a program ended before the change is finished opens as before
    // the deletion (the next Open puts it back and says so).
    deletedteams::Record record = deletedteams::Record::Load(*this, finalsGroups);
    heatfile::WritesTogether writes;
    changenote::Change change;
    // Why the row stays, then each record written before, once: put back
    // as it was, or named with the cause it could not be put back for.
    auto notDeleted = [&](const std::string& key, std::vector<std::string> lines) {
        std::vector<std::string> putBack;
        const std::vector<plat::WriteFailure> notPutBack = writes.PutBack(&putBack);
        // All as it was, the change is done with; a record left as the
        // deletion wrote it keeps it, and the next Open puts it back.
        if (notPutBack.empty())
            change.PutBackOrLeave(*this);
        else
            change.LeaveForPutBack(*this);
        if (!putBack.empty()) {
            lines.push_back(texts.GetValue(
                kMenuSection, putBack.size() == 1 ? "Loeschen_zurueckgesetzt" : "Loeschen_zurueckgesetzt_mehrere", ""));
            lines.insert(lines.end(), putBack.begin(), putBack.end());
        }
        if (!notPutBack.empty()) {
            lines.push_back(texts.GetValue(kMenuSection,
                                           notPutBack.size() == 1 ? "Loeschen_nicht_zurueckgesetzt"
                                                                  : "Loeschen_nicht_zurueckgesetzt_mehrere",
                                           ""));
            for (const plat::WriteFailure& failure : notPutBack)
                lines.push_back(lang::writeFailureText(texts, failure));
        }
        std::string message = texts.GetValue(kMenuSection, key.c_str(), "");
        for (const std::string& line : lines)
            message += "\n" + line;
        plat::messageBox(message, lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP,
                         this);
    };
    auto write = [&](const heatfile::RecordFile& place, const char* key,
                     const std::function<plat::WriteResult()>& save) {
        const plat::WriteResult saved = writes.Write(place.Path(), save);
        if (!saved)
            notDeleted(UnchangedKey(key), {lang::writeFailureText(texts, saved.failure)});
        return saved.ok;
    };
    if (const plat::WriteResult noted =
            beginRowChange(*this, change, "Loeschen", row,
                           {deletedPlace.Path(), deductionsChanged ? deductionsPlace.Path() : std::string()});
        !noted) {
        notDeleted(UnchangedKey("Loeschen_nicht_vermerkt"), {lang::writeFailureText(texts, noted.failure)});
        return;
    }
    record.Add(std::move(deleted));
    if (!write(deletedPlace, "Loeschen_nicht_vermerkt", [&] { return record.Save(*this, finalsGroups); }))
        return;
    if (deductionsChanged
        && !write(deductionsPlace, "Loeschen_Abzug_nicht_vermerkt", [&] { return deducted.Save(*this, finalsGroups); }))
        return;
    const plat::ReportRow kept = list.GetRow(row);
    list.DeleteItem(row);
    // A status change that still waits for the event's save was told when
    // it was made: the message of this command says what became of the row.
    TellStatusChangeLeft();
    SaveAfterStatusChange(&change);
    if (!eventfile::IsEventModified(*this)) {
        change.FinishAndTell(*this, this);
        return;
    }
    // Not saved (told): the row stays, as the event file holds it, and so
    // do the records as they were.
    list.InsertItem(row, "");
    for (size_t c = 0; c < kept.cells.size(); ++c)
        list.SetItemText(row, static_cast<int>(c), kept.cells[c]);
    list.SetItemData(row, kept.data);
    list.SetSelected(row, kept.selected);
    list.SetSelectionMark(row);
    notDeleted("Loeschen_nicht_gespeichert", {});
}

// --------------------------------------------------------------- penalties

void CGleitorView::ChangePenalty(int amount, bool lift)
{
    if (!FinishStatusChangeFirst())
        return;
    const int row = CommandRow();
    const RowLayout layout = CurrentRowLayout();
    const StatusColumns* columns = columnsOf(layout);
    if (row < 0 || !columns || columns->penalty < 0)
        return;
    const int pointsColumn = layout == RowLayout::Team ? 4 : (layout == RowLayout::Pairs1 ? 5 : 6);
    plat::ReportList& list = *m_pList;
    int points = ReadCellInteger(list.GetItemText(row, pointsColumn));
    int penalty = ReadCellInteger(list.GetItemText(row, columns->penalty));
    // A lift gives back no more than was taken.
    if (lift)
        amount = -std::clamp(penalty, 0, amount);
    points = SaturateInt(static_cast<long long>(points) - amount);
    penalty = SaturateInt(static_cast<long long>(penalty) + amount);
    list.SetItemText(row, pointsColumn, number(points));
    list.SetItemText(row, columns->penalty, lift && penalty == 0 ? std::string() : number(penalty));
}

void CGleitorView::OnRowSmallPenalty()
{
    ChangePenalty(1, false);
}

void CGleitorView::OnRowBigPenalty()
{
    ChangePenalty(2, false);
}

void CGleitorView::OnRowLiftSmallPenalty()
{
    ChangePenalty(1, true);
}

void CGleitorView::OnRowLiftBigPenalty()
{
    ChangePenalty(2, true);
}

// ---------------------------------------------------------- row activation

void CGleitorView::OnRowActivate(int row)
{
    // The team activated, wherever finishing a status change ranks it.
    const std::optional<int> moved = RowAfter(row, [this] { return FinishStatusChangeFirst(); });
    if (!moved)
        return;
    row = *moved;
    if (m_eventFilePath.empty()) {
        // A row of an event without a file has nowhere to be saved to.
        CIniTextFile texts(4);
        lang::loadLanguageFile(texts, m_languageName);
        plat::messageBox(lang::messageText(texts, 3) + "\n" + lang::messageText(texts, 4),
                         lang::captionText(texts, lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                         this);
        return;
    }
    m_saveOnDialogClose = true;
    m_activatedRow = row;
    if (m_modeTarget1 || m_modeTarget2)
        OnInputTargetNames();
    else
        OnInputTeams();
}
