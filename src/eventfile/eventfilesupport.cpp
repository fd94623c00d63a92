/*
 * Turns event names into paths, runs the whole-event save with the checks around it, and shows the
 * message boxes for failures and replace questions. A save goes through writeEventOrReport, which
 * resolves the name, takes the hold, settles a left note, writes, and only then marks the event as
 * saved. The report functions load the texts of the language they are given, join them with the
 * path line by line and hand the result to show, which adds caption and owner. Nothing is kept
 * here between calls.
 */
#include "eventfile/eventfilesupport.h"

#include "event/eventframe.h"
#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventhold.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace eventfile {

std::string resolveEventPath(const std::string& name)
{
    // An empty name stays empty, so "no file" does not turn into a path in the write folder.
    if (name.empty())
        return {};
    // Either slash counts as a folder part: "a/b.dat" and "a\b.dat" both come back unchanged,
    // relative as they are.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return name;
    // A name without a folder (the offered name of a new event) lies where
    // the program writes.
    return plat::joinPath(plat::writeFolder(), name);
}

std::string defaultEventFileName(const std::string& stem, const std::string& date)
{
    // Blanks go after stem and date are joined, so those in the date vanish too: "Cup A" and "D 1"
    // give "CupA-D1.dat", and without a date "CupA.dat".
    std::string name = date.empty() ? stem : stem + "-" + date;
    std::erase(name, ' ');
    return name + ".dat";
}

// Stops at the first step that fails. False therefore covers both a refused step before the write,
// where this function shows no message of its own, and a failed write.
bool writeEventOrReport(CGleitorViewData& view, const std::string& name, const WriteOptions& options,
                        bool backup, const CStringCipher& cipher)
{
    // Never with a status its heat files do not all hold yet.
    if (!view.FinishStatusChangeBeforeSave())
        return false;
    const std::string path = resolveEventPath(name);
    // The event holds what it writes; a file another copy holds stays its own.
    if (!AddEventHold(view, path))
        return false;
    // Saved beside the note of a command left, the event would be put back
    // at the next Open.
    if (!changenote::SettleNoteLeft(view, path))
        return false;
    const WriteOutcome outcome = writeEventFile(path, cipher, view, options, backup);
    // TellEventWriteFailure decides whether this failure is shown; the caller gets false either
    // way and must not take silence for success.
    if (!outcome.ok) {
        if (view.TellEventWriteFailure(path)) {
            // A status change waiting for this save is told with it, once.
            const bool changeWaits = !view.m_waiting.statusChangeNote.empty() && view.TellStatusChangeLeft();
            reportSaveFailure(view.m_languageName, path, outcome.failure, changeWaits);
        }
        return false;
    }
    // Reached only after a good write. Marked any earlier, a failed save would make the event look
    // unchanged, and SaveModified would let it go without asking.
    eventfile::MarkEventSaved(view);
    if (view.m_saveTroubleTold)
        view.m_saveTroubleTold->eventSaved = true;
    // Takes the resolved path, not the name, which may lack its folder.
    view.EventSaved(path);
    return true;
}

Texts::Texts(const std::string& languageName)
{
    // The language file is loaded once per object; the lookups of one message then share it.
    lang::loadLanguageFile(m_file, languageName);
}

std::string Texts::get(const char* section, const char* key) const
{
    // The empty string is handed over as the fallback, so a text the language file lacks leaves
    // its place in the message blank.
    return m_file.GetValue(section, key, "");
}

std::string Texts::caption(lang::Caption kind) const
{
    return lang::captionText(m_file, kind);
}

QWidget* messageOwner()
{
    return mainframe::MessageOwner();
}

namespace {

// Returns the button pressed, which askReplace needs and the reports ignore.
int show(const Texts& texts, const std::string& text, lang::Caption caption, unsigned flags)
{
    return plat::messageBox(text, texts.caption(caption), flags, messageOwner());
}

} // namespace

void reportSaveFailure(const std::string& languageName, const std::string& path, const plat::WriteFailure& failure,
                       bool statusChangeWaits)
{
    const Texts t(languageName);
    // The writer may give no reason; the text then stays empty and its line is dropped below,
    // leaving three parts (headline, path, closing text) instead of four.
    const std::string reason = failure.failed() ? lang::writeFailureText(t.file(), failure) : std::string();
    std::string text = t.get(kMessageSection, "Speichern_fehlgeschlagen") + "\n" + path + "\n"
                       + (reason.empty() ? std::string() : reason + "\n")
                       + t.get(kMessageSection, "Speichern_unveraendert");
    // Added to the same box after an empty line, so one failed save gives one message.
    if (statusChangeWaits)
        text += "\n\n" + t.get("Auswertung", "Status_Veranstaltung_nicht_gespeichert");
    show(t, text, lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
}

void reportOpenFailure(const std::string& languageName, const std::string& path)
{
    const Texts t(languageName);
    show(t, t.get(kMessageSection, "Oeffnen_fehlgeschlagen") + "\n" + path, lang::Caption::Fehler,
         plat::MB_OK | plat::MB_ICONSTOP);
}

void reportUnknownType(const std::string& languageName, const std::string& path)
{
    const Texts t(languageName);
    show(t, t.get(kMessageSection, "Unbekannter_Typ") + "\n" + path, lang::Caption::Fehler,
         plat::MB_OK | plat::MB_ICONSTOP);
}

void reportCutFile(const std::string& languageName, const std::string& path)
{
    const Texts t(languageName);
    // The closing hint is shared with reportDamagedFile; new wording for that key shows in both
    // messages.
    show(t, t.get(kMessageSection, "Datei_abgeschnitten") + "\n" + path + "\n" + t.get(kMessageSection, "Datei_abgeschnitten_Hinweis"),
         lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
}

void reportDamagedFile(const std::string& languageName, const std::string& path, const Damage& damage)
{
    const Texts t(languageName);
    std::string where = t.get(kMessageSection, "Beschaedigt_Zeile");
    if (const size_t at = where.find("%1"); at != std::string::npos)
        where.replace(at, 2, std::to_string(damage.line));
    switch (damage.what) {
    case Damage::What::NoValue:
        where += " " + damage.place + ": " + t.get(kMessageSection, "Beschaedigt_Wert");
        break;
    case Damage::What::NoSection:
        where += " " + damage.place + ": " + t.get(kMessageSection, "Beschaedigt_Abschnitt");
        break;
    // The place is empty for this kind, so it is left out; otherwise a stray blank and colon would
    // appear.
    case Damage::What::NoKeyLine:
        where += ": " + t.get(kMessageSection, "Beschaedigt_keine_Zeile");
        break;
    }
    show(t,
         t.get(kMessageSection, "Datei_beschaedigt") + "\n" + path + "\n" + where + "\n"
             + t.get(kMessageSection, "Datei_abgeschnitten_Hinweis"),
         lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
}

void reportUnsafeName(const std::string& languageName, const std::string& name)
{
    const Texts t(languageName);
    show(t,
         t.get(kMessageSection, "Ungueltiger_Name") + "\n" + name + "\n"
             + t.get(kMessageSection, "Ungueltiger_Name_Hinweis"),
         lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
}

void reportCopyFailure(const std::string& languageName, const std::string& folder)
{
    const Texts t(languageName);
    show(t,
         t.get(kMessageSection, "Ordner_kopieren_fehlgeschlagen") + "\n" + folder + "\n"
             + t.get(kMessageSection, "Speichern_unter_abgebrochen"),
         lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
}

namespace {

// "<exists>\n<path>\n<replace?>", No the default.
bool askReplace(const std::string& languageName, const char* existsKey, const std::string& path,
                const char* replaceKey)
{
    const Texts t(languageName);
    // Only a Yes replaces; whatever else the box returns counts as No.
    return show(t, t.get(kMessageSection, existsKey) + "\n" + path + "\n" + t.get(kMessageSection, replaceKey),
                lang::Caption::Frage, plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2)
           == plat::IDYES;
}

} // namespace

bool askReplaceFile(const std::string& languageName, const std::string& path)
{
    return askReplace(languageName, "Datei_vorhanden", path, "Datei_ersetzen");
}

bool askReplaceFolder(const std::string& languageName, const std::string& folder)
{
    return askReplace(languageName, "Ordner_vorhanden", folder, "Ordner_ersetzen");
}

} // namespace eventfile
