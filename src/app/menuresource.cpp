/*
 * Holds the main window's menu as a tree of items and turns it into Qt menus or into a list of
 * text keys. The tree is written once through small helper functions, kept for the life of the
 * program and only read afterwards. Both readers walk it recursively and depend on the same marks:
 * a null text is a separator, a text with id 0 is a popup, and anything else is a command.
 * Building a menu hands each new submenu and command to the caller's callbacks, which can attach
 * behaviour or swap the key for the text to show.
 */
#include "app/menuresource.h"

#include "platform/commands.h"
#include "platform/text.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace {

using Item = MenuResourceItem;

// The id must not be 0, or the item would count as a popup. Only the pointer to the key is stored,
// so the key has to outlive the resource, as a string literal does.
Item item(int id, const char* key, unsigned state = Item::Normal)
{
    return Item{id, key, state, {}};
}

// The default item has a null text, and that alone makes it a separator.
Item separator()
{
    return Item{};
}

// Id 0 together with a text marks a popup, even when its list of items is empty.
Item popup(const char* key, std::vector<Item> items, unsigned state = Item::Normal)
{
    return Item{0, key, state, std::move(items)};
}

std::vector<Item> buildResource()
{
    using namespace cmd;
    // The order here is the order on screen. Counting from 0, "Datei" is 0 and "Daten" is 6, which
    // puts the language popup at 7, the value of kLanguagePopupPosition; a popup added or removed
    // before it means changing that constant too. "Drucken_" and "Drucken" are different keys, so
    // the popup and the command can carry different texts.
    return {
        popup("Datei",
              {item(FileNew, "Neu"), item(FileOpen, "Oeffnen"), item(FileSave, "Speichern"),
               item(FileSaveAs, "Speichern_unter"), separator(), item(FilePrint, "Drucken"),
               item(FilePrintPreview, "Seitenansicht"), item(FilePrintSetup, "Druckereinrichtung"), separator(),
               item(RecentFile1, "Letzte_Datei", Item::Grey), separator(), item(AppExit, "Beenden")}),
        popup("Bearbeiten", {item(EditUndo, "Rueckgaengig"), separator(), item(EditCut, "Ausschneiden"),
                             item(EditCopy, "Kopieren"), item(EditPaste, "Einfuegen")}),
        popup("Ansicht", {item(ViewToolbar, "Symbolleiste"), item(ViewStatusBar, "Statusleiste")}),
        popup("Veranstaltung",
              {item(ContestData, "Wettbewerbsdaten"), separator(),
               popup("Mannschaftsbewerb",
                     {item(TeamGroupA, "1_Mannschaft"), item(SwitchGroups, "zwischen_Gruppen"), separator(),
                      item(Finals, "Finale"), separator(), item(SpecialSchedule, "besonderer_Spielplan"),
                      item(TeamGroupB, "2_Mannschaft", Item::Grey)}),
               popup("Zielbewerb", {item(Target1Heat, "1_Durchgang"), item(Target2Heats, "2_Durchgaenge")}),
               separator(), item(TournamentAbort, "Turnierabbruch"),
               item(ResetTournament, "Turnier_zuruecksetzen")}),
        popup("Eingabe", {item(InputTeams, "Mannschaften_eingeben"),
                          item(InputTargetNames, "Namen-Zielbewerb_eingeben"), separator(),
                          item(InputLaneCards, "Bahnkarten_eingeben")}),
        popup("Drucken_",
              {item(PrintPaymentConfirmation, "Zahlungsbestaetigung"),
               item(PrintParticipantList, "Teilnehmerliste"),
               popup("Mannschaft",
                     {item(PrintSchedule, "Spielplan"), item(PrintLaneCards, "Bahnkarten"),
                      item(PrintTeamStripes, "Mannschaftsstreifen"), item(PrintGameResults, "Spielergebnisse"),
                      separator(), item(PrintBlankTeamStripes, "Mannschaftsstreifen_ohne_Namen")}),
               popup("Zielschiessen", {item(PrintAssociationResults, "Ergebnisse_fuer_LEV")}),
               popup("pdf_Dokumente",
                     {item(PdfRefereeReport, "Spielbericht_Schiedsrichter"),
                      popup("Mannschafts_Startkarte",
                            {item(PdfStartCardFront, "Vorderseite"), item(PdfStartCardBack, "Rueckseite"),
                             item(PdfStartCardBothSides, "Vor_und_Rueck")}),
                      item(PdfTargetStartCards, "Zielbewerb")}),
               separator(),
               popup("Ergebnisliste",
                     {item(PreviewResultList, "Seitenansicht"), item(PrintResultList, "Drucken")}),
               item(PdfCertificates, "Urkunde")}),
        popup("Daten",
              {popup("Speichern_",
                     {item(DataSaveTeam, "Mannschaftsbewerb", Item::Grey), separator(),
                      item(DataSaveTarget1, "Zielbewerb_mit_1_Gang", Item::Grey),
                      item(DataSaveTarget2, "Zielbewerb_mit_2_Gaengen", Item::Grey)},
                     Item::Grey),
               popup("Laden_",
                     {item(DataLoadTeam, "Mannschaftsbewerb", Item::Inactive), separator(),
                      item(DataLoadTarget1, "Zielbewerb_mit_1_Gang", Item::Grey),
                      item(DataLoadTarget2, "Zielbewerb_mit_2_Gaengen", Item::Grey)},
                     Item::Grey),
               item(Sort, "Sortieren")}),
        popup(kLanguagePopupKey, {item(LanguageFirst, kLanguagePlaceholderKey)}),
        popup("Blaetter",
              {item(SheetTeamCardFront, "Mannschaftskarte_Vorderseite"),
               item(SheetTeamCardBack, "Mannschaftskarte_Rueckseite"), item(SheetTarget, "Zielbewerb"),
               item(SheetRefereeReport, "Spielbericht_Schiedsrichter"), separator(),
               item(SheetPlayerPass, "Spielerpass"), item(SheetTournaments, "Turniere")}),
        popup("Einstellungen",
              {popup("Quotient", {item(ShowQuotient, "anzeigen", Item::Checked),
                                  item(HideQuotient, "ausblenden", Item::Checked)}),
               popup("Spielergebnisse_eines_Durchgangs",
                     {item(ShowGameResults, "Spielergebnisse_anzeigen", Item::Checked),
                      item(HideGameResults, "Spielergebnisse_ausblenden", Item::Checked)}),
               popup("Leiter_Schiedsrichter_Auswertung",
                     {item(RefereeStacked, "Leiter_Schiedsrichter_Auswertung_untereinander", Item::Checked),
                      item(RefereeSideBySide, "Leiter_Schiedsrichter_Auswertung_nebeneinander", Item::Checked)}),
               item(PromotionRelegation, "Aufsteiger_Steher"), item(AssociationSponsors, "LEV_Sponsoren"),
               item(Properties, "Eigenschaften"), item(PdfReaderPath, "Acrobat Reader")}),
        popup("Sonstiges", {item(ClubDataManager, "RURuvovUzudava"), item(Layout, "Layout")}),
        popup("?", {item(HelpTopics, "Hilfethemen"), separator(), item(AppAbout, "Info_ueber_Wettbewerbsprogramm")}),
    };
}

// Works depth first: a popup is created, reported and filled before its next sibling is started.
// The container is the menu bar on the outermost call and a QMenu on each nested one. It must be
// one of these two, because whatever is not a menu bar is cast to QMenu without a check.
void buildItems(QWidget* container, const std::vector<Item>& items, const std::function<void(QMenu*)>& menuCreated,
                const std::function<void(QAction*)>& itemCreated)
{
    for (const Item& it : items) {
        // Separators leave the loop here, before their null text would reach the conversion below.
        if (it.isSeparator()) {
            // Only menus get separators; one placed directly in the bar's list would be skipped.
            if (auto* menu = qobject_cast<QMenu*>(container))
                menu->addSeparator();
            continue;
        }
        const QString text = plat::toQString(it.text);
        if (it.isPopup()) {
            QMenu* sub = nullptr;
            if (auto* bar = qobject_cast<QMenuBar*>(container))
                sub = bar->addMenu(text);
            else
                sub = static_cast<QMenu*>(container)->addMenu(text);
            // The key stays readable here after the visible text has been replaced, so the text
            // can be looked up again, for instance for another language.
            sub->menuAction()->setProperty("resourceText", text);
            // Grey and Inactive have the same effect on a popup: its entry in the parent menu is
            // disabled, as with "Speichern_". The Checked bit is not looked at for popups.
            if (it.state & (Item::Grey | Item::Inactive))
                sub->menuAction()->setEnabled(false);
            // The callback sees the submenu while it is still empty; its items follow in the
            // recursive call. Either callback may be left empty, and the test is needed because
            // calling an empty std::function throws.
            if (menuCreated)
                menuCreated(sub);
            buildItems(sub, it.items, menuCreated, itemCreated);
            continue;
        }
        // The container becomes the parent and so deletes the action with itself; addAction with
        // an existing action does not take ownership.
        auto* action = new QAction(text, container);
        container->addAction(action);
        CommandRouter::SetCommandOf(action, it.id);
        action->setProperty("resourceText", text);
        action->setStatusTip(QString::fromUtf8(cmd::promptLine(it.id)));
        // An inactive item cannot be chosen; Qt shows it greyed.
        if (it.state & (Item::Grey | Item::Inactive))
            action->setEnabled(false);
        // Only items with this bit become checkable. The others stay plain commands without a
        // check mark.
        if (it.state & Item::Checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Called last, so that the callback finds the command, the key, the status tip and the
        // state already set.
        if (itemCreated)
            itemCreated(action);
    }
}

// Adds a popup's key before the keys of its items, which gives menu order. The caller's vector is
// passed down through all levels, so a key met in one popup is not added again in another:
// "Seitenansicht" stands in "Datei" and in "Ergebnisliste" but is collected once.
void collectKeys(const std::vector<Item>& items, std::vector<std::string>& keys)
{
    for (const Item& it : items) {
        if (it.isSeparator())
            continue;
        // Compares the characters, not the pointers, since it.text is matched against std::string
        // elements. The linear search keeps the order of first use, which a sorted set would lose.
        if (std::find(keys.begin(), keys.end(), it.text) == keys.end())
            keys.emplace_back(it.text);
        // Needs no popup test: a command has no items, so the call returns at once.
        collectKeys(it.items, keys);
    }
}

} // namespace

const std::vector<MenuResourceItem>& MainMenuResource()
{
    // Built on the first call and kept until the program ends, so references to it and the key
    // pointers inside stay valid.
    static const std::vector<MenuResourceItem> resource = buildResource();
    return resource;
}

// Nothing is cleared first, so a second call on the same bar would append all popups again.
void BuildMainMenu(QMenuBar* bar, const std::function<void(QMenu*)>& menuCreated,
                   const std::function<void(QAction*)>& itemCreated)
{
    buildItems(bar, MainMenuResource(), menuCreated, itemCreated);
}

std::vector<std::string> MainMenuKeys()
{
    std::vector<std::string> keys;
    collectKeys(MainMenuResource(), keys);
    return keys;
}
