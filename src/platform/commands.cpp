/*
 * Looks up what a command number means: its German prompt and tooltip, and the handlers that run
 * it or set its item's state. A CommandMap holds one object's entries, and CommandRouter asks the
 * view's, the frame's and the application's map in turn. Execution first asks the update handler
 * whether the command is enabled; menus and toolbar buttons go through the same update handlers
 * and copy the answer into their actions. An action is tied to its command by a number stored as a
 * property on it.
 */
#include "platform/commands.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace cmd {

namespace {

// Both parts share one string, so an entry without a line break, such as RecentFile1, has a prompt
// but no tooltip.
struct Prompt {
    int id;
    const char* text; // UTF-8: prompt, then "\n" and the tooltip
};

// The program's status-bar prompts. They are fixed German texts, like the
// standard ones of the file, edit, view and help commands.
const Prompt kPrompts[] = {
    {FileNew, "Neues Dokument.\nNeu"},
    {FileOpen, "Öffnet ein vorhandenes Dokument.\nÖffnen"},
    {FileSave, "Speichert das aktive Dokument.\nSpeichern"},
    {FileSaveAs, "Speichert das aktive Dokument unter einem neuen Namen.\nSpeichern unter"},
    {FilePrintSetup, "Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung"},
    {FilePrint, "Druckt das aktive Dokument.\nDrucken"},
    {FilePrintPreview, "Zeigt ganze Seiten an.\nSeitenansicht"},
    {RecentFile1, "Öffnet dieses Dokument."},
    {RecentFile2, "Öffnet dieses Dokument."},
    {RecentFile3, "Öffnet dieses Dokument."},
    {RecentFile4, "Öffnet dieses Dokument."},
    {AppExit, "Verläßt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden"},
    {EditUndo, "Macht die letzte Aktion rückgängig.\nRückgängig"},
    {EditCut, "Schneidet die Markierung aus und überträgt sie in die Zwischenablage.\nAusschneiden"},
    {EditCopy, "Kopiert die Markierung und überträgt sie in die Zwischenablage.\nKopieren"},
    {EditPaste, "Fügt den Inhalt der Zwischenablage ein.\nEinfügen"},
    {ViewToolbar, "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten"},
    {ViewStatusBar, "Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausschalten"},
    {AppAbout, "Zeigt Programminformationen, Versionsnummer und Copyright an.\nInfo"},
    {HelpTopics, "Listet Hilfethemen auf.\nHilfethemen"},
    {Help, "Zeigt die Hilfe für die aktuelle Aufgabe oder den aktuellen Befehl an.\nHilfe"},
    {ContextHelp, "Zeigt die Hilfe zu Schaltflächen, Menüs und Fenstern an.\nHilfe"},
    {PreviewPrint, "Druckt das aktive Dokument.\nDrucken"},
    {PreviewNext, "Zeigt die nächste Seite an.\nNächste Seite"},
    {PreviewPrev, "Zeigt die vorherige Seite an.\nVorherige Seite"},
    {PreviewNumPage, "Zeigt eine oder zwei Seiten gleichzeitig an.\nEine oder zwei Seiten"},
    {PreviewZoomIn, "Vergrößert die Seitenansicht.\nVergrößern"},
    {PreviewZoomOut, "Verkleinert die Seitenansicht.\nVerkleinern"},
    {PreviewClose, "Beendet die Seitenansicht.\nSeitenansicht schließen"},
    {PreviewSnapshot, "Nimmt ein Bild der Seitenansicht auf und speichert es auf Wunsch.\nFoto"},

    {InputTeams, "Mannschaften eingeben."},
    {InputTargetNames, "Namen für Zielschiessen eingeben."},
    {ContestData, "Wettkampfdaten eingeben."},
    {Target1Heat, "Zielschiessen mit einem Durchgang."},
    {Target2Heats, "Zielschiessen mit 2 Durchgängen."},
    {TeamGroupA, "Bei 1 Gruppe."},
    {TeamGroupB, "Bei 2 Gruppen."},
    {DataSaveTeam, "Speichert die Daten für Mannschaftsschiessen."},
    {DataLoadTarget1, "Ladet die Daten für Zielschiessen mit 1 Durchgang."},
    {DataSaveTarget1, "Speichert die Daten für Zielschiessen mit 1 Durchgang."},
    {DataSaveTarget2, "Speichert die Daten für Zielschiessen mit 2 Durchgängen."},
    {DataLoadTarget2, "Ladet die Daten für Zielschiessen mit 2 Durchgängen."},
    {DataLoadTeam, "Ladet die Daten für Mannschaftsschiessen."},
    {Sort, "Sortiert die Daten."},
    {InputLaneCards, "Bahnkarten eingeben."},
    {SheetRefereeReport, "Möglichkeit zum Drucken des Spielberichts für den Schiedsrichter."},
    {SheetTarget, "Möglichkeit zum Drucken des Zielbewerbs."},
    {SheetTeamCardFront, "Möglichkeit zum Drucken des Mannschaftsbewerbs Vorderseite."},
    {PrintPaymentConfirmation, "Zahlungsbestätigung drucken."},
    {PrintLaneCards, "Drucken der Bahnkarten für Mannschaftsschiessen."},
    {PrintAssociationResults, "Drucken der Ergebnisliste Zielbewerb für LEV."},
    {PrintTeamStripes, "Drucken der Mannschaftsstreifen für die Mannschaften."},
    {PrintGameResults, "Drucken der Spielergebnisse für jede Mannschaft."},
    {ShowQuotient, "Blendet den Quotient ein."},
    {HideQuotient, "Blendet den Quotient aus."},
    {PrintParticipantList, "Teilnehmerliste drucken."},
    {AssociationSponsors, "Daten zu Landesverband bzw. Vereinsdaten eingeben und Sponsoren."},
    {SheetTeamCardBack, "Möglichkeit zum Drucken des Mannschaftsbewerbs Rückseite."},
    {PrintSchedule, "Drucken des Spielplans für Mannschaftsschiessen."},
    {PdfRefereeReport, "Drucken des Spielberichts für Schiedsrichter mit Daten."},
    {PdfCertificates, "Urkunde drucken."},
    {LanguageFirst, "Auswahl der deutschen Sprache."},
};

} // namespace

// Searches the table from the top, so the first entry for a number decides; an unknown number
// gives an empty string.
std::string prompt(int id)
{
    for (const Prompt& p : kPrompts)
        if (p.id == id)
            return p.text;
    return {};
}

// Without a line break find gives npos, and substr then returns the whole text. FileNew gives
// "Neues Dokument." and an unknown number gives an empty string.
std::string promptLine(int id)
{
    const std::string all = prompt(id);
    return all.substr(0, all.find('\n'));
}

// The npos case needs its own branch: npos + 1 wraps round to 0 and would return the whole prompt
// as the tooltip. FileNew gives "Neu", RecentFile1 nothing.
std::string tooltipText(int id)
{
    const std::string all = prompt(id);
    const size_t pos = all.find('\n');
    return pos == std::string::npos ? std::string() : all.substr(pos + 1);
}

} // namespace cmd

// ---------------------------------------------------------------- CommandMap

CommandMap& CommandMap::On(int id, CommandHandler handler, UpdateHandler update)
{
    // A single command is stored as a range of one. The wrapper drops the number, so both kinds of
    // handler share one type and Run needs no distinction.
    m_entries.push_back({id, id, [h = std::move(handler)](int) { h(); }, std::move(update)});
    return *this;
}

CommandMap& CommandMap::OnRange(int first, int last, RangeCommandHandler handler)
{
    // The update handler stays empty, so findUpdate passes over this entry and a separate OnUpdate
    // for a number in the range still takes effect.
    m_entries.push_back({first, last, std::move(handler), {}});
    return *this;
}

CommandMap& CommandMap::OnUpdate(int id, UpdateHandler update)
{
    return OnUpdateRange(id, id, std::move(update));
}

CommandMap& CommandMap::OnUpdateRange(int first, int last, UpdateHandler update)
{
    // With no command handler in it, this entry does not hide one added later for the same number.
    m_entries.push_back({first, last, {}, std::move(update)});
    return *this;
}

// Both ends of a range belong to it. Entries that carry only an update handler are skipped, so the
// order matters only among entries with a command handler. The pointer leads into m_entries and
// holds only until the next entry is added.
const CommandMap::Entry* CommandMap::findHandler(int id) const
{
    for (const Entry& e : m_entries)
        if (id >= e.first && id <= e.last && e.handler)
            return &e;
    return nullptr;
}

// Searches independently of findHandler: the command and its state may come from different entries
// of the map.
const CommandMap::Entry* CommandMap::findUpdate(int id) const
{
    for (const Entry& e : m_entries)
        if (id >= e.first && id <= e.last && e.update)
            return &e;
    return nullptr;
}

bool CommandMap::HasHandler(int id) const
{
    return findHandler(id) != nullptr;
}

bool CommandMap::HasUpdateHandler(int id) const
{
    return findUpdate(id) != nullptr;
}

bool CommandMap::Run(int id) const
{
    const Entry* e = findHandler(id);
    if (!e)
        return false;
    // Copied: a handler may change the table it was found in.
    const RangeCommandHandler handler = e->handler;
    handler(id);
    return true;
}

bool CommandMap::RunUpdate(CCmdUI& ui) const
{
    const Entry* e = findUpdate(ui.m_nID);
    if (!e)
        return false;
    // Copied for the same reason as in Run: the entry may move or vanish while its own handler
    // runs.
    const UpdateHandler update = e->update;
    update(ui);
    return true;
}

// ------------------------------------------------------------- CommandRouter

bool CommandRouter::Update(CCmdUI& ui) const
{
    // The first map with an update handler ends the search, even if that handler sets nothing. A
    // view's handler thus hides the frame's for the same command.
    for (const CommandMap* map : {m_view, m_frame, m_app})
        if (map && map->RunUpdate(ui))
            return true;
    return false;
}

// Asks with a fresh CCmdUI that starts enabled, so a command without an update handler counts as
// enabled. Handlers get no action and no menu here and must cope with both being null.
bool CommandRouter::IsEnabled(int id) const
{
    CCmdUI ui(id);
    Update(ui);
    return ui.IsEnabled();
}

bool CommandRouter::Execute(int id) const
{
    // Number 0 means that no command is attached. The update handler is run anew at each call, so
    // the decision does not rest on how the item was last shown.
    if (id == 0 || !IsEnabled(id))
        return false;
    for (const CommandMap* map : {m_view, m_frame, m_app})
        if (map && map->Run(id))
            return true;
    return false;
}

// Tells only whether some map could run the command; a disabled command still counts.
bool CommandRouter::HasHandler(int id) const
{
    for (const CommandMap* map : {m_view, m_frame, m_app})
        if (map && map->HasHandler(id))
            return true;
    return false;
}

void CommandRouter::UpdateMenu(QMenu* menu) const
{
    if (!menu)
        return;
    // A handler may rebuild the menu's items (the recent files): walk a copy
    // and skip what is gone.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // The contains test must come first: an action removed by an earlier handler may already
        // be deleted, and isSeparator would then read freed memory.
        if (!menu->actions().contains(action) || action->isSeparator())
            continue;
        // A submenu keeps the state it was built with.
        const int id = CommandOf(action);
        if (id == 0 || action->menu())
            continue;
        CCmdUI ui(id, action, menu);
        if (!Update(ui))
            continue;
        // The handler just run may have removed this very item, so it is looked up again before
        // being touched.
        if (!menu->actions().contains(action))
            continue;
        // Only what the handler set is carried over; a handler that sets just the check mark
        // leaves the enabled state alone.
        if (ui.EnableChanged())
            action->setEnabled(ui.IsEnabled());
        if (ui.CheckChanged()) {
            // Must come before setChecked, which has no effect on an action that is not checkable.
            action->setCheckable(true);
            action->setChecked(ui.GetCheck() != 0);
        }
    }
}

// Works like UpdateMenu but passes no menu, so a handler that rebuilds items can tell the cases
// apart. The list is walked without checking for vanished actions, so handlers must not delete any
// of them.
void CommandRouter::UpdateActions(const QList<QAction*>& actions) const
{
    for (QAction* action : actions) {
        const int id = CommandOf(action);
        if (id == 0)
            continue;
        CCmdUI ui(id, action);
        if (!Update(ui))
            continue;
        if (ui.EnableChanged())
            action->setEnabled(ui.IsEnabled());
        if (ui.CheckChanged()) {
            action->setCheckable(true);
            action->setChecked(ui.GetCheck() != 0);
        }
    }
}

int CommandRouter::CommandOf(const QAction* action)
{
    // A missing property yields an invalid QVariant, whose toInt is 0, the number for no command.
    return action ? action->property("commandId").toInt() : 0;
}

void CommandRouter::SetCommandOf(QAction* action, int id)
{
    // A dynamic property under the same name that CommandOf reads; the two must stay in step. The
    // action must not be null here.
    action->setProperty("commandId", id);
}
