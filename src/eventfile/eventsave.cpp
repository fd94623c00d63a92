// Save, Save As, the default event file names and the Data menu's save commands.
#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfilesupport.h"
#include "eventfile/eventfolders.h"
#include "eventfile/eventhold.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"
#include "platform/ui.h"


using namespace eventfile;

namespace {

const char* defaultStem(EventKind kind)
{
    switch (kind) {
    case EventKind::FinalsGroups3:
    case EventKind::FinalsGroups4:
    case EventKind::FinalsPairs:
        return "mannschaft_finale";
    case EventKind::SpecialSchedule:
        return "besSpielplan";
    case EventKind::Team:
        return "mannschaft";
    case EventKind::Target1:
        return "zielschiessen_1_Gang";
    case EventKind::Target2:
        return "zielschiessen_2_Gaenge";
    }
    return "";
}

// Save As refused before anything is written: the text of `key` (section
// "Aenderung") and the files it names.
void refuseSaveAs(const CGleitorViewData& view, const char* key, const std::vector<std::string>& paths)
{
    const Texts texts(view.m_languageName);
    std::string text = texts.get("Aenderung", key);
    for (const std::string& path : paths)
        text += "\n" + path;
    plat::messageBox(text, texts.caption(lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, messageOwner());
}

// What the change taken back beside the former file `former` kept, of the
// files Save As carries along (into `carried`). False, told, where a file
// the new event would share with the former one does not stand as before.
bool keptToCarry(const CGleitorViewData& view, const std::string& former, const FolderCarrier& folders,
                 std::vector<changenote::KeptFile>& carried)
{
    std::vector<std::string> notBack;
    if (const auto kept = changenote::KeptBefore(former)) {
        for (const changenote::KeptFile& file : *kept) {
            if (samePlace(file.path, former))
                continue;
            if (!folders.CarriedPath(file.path).empty())
                carried.push_back(file);
            else if (!changenote::StandsAs(file.path, file.bytes))
                notBack.push_back(file.path);
        }
    } else {
        notBack.push_back(changenote::NotePath(former));
    }
    if (notBack.empty())
        return true;
    refuseSaveAs(view, "Speichern_unter_Zuruecksetzen_offen", notBack);
    return false;
}

} // namespace

bool eventfile::OnFileSave(CGleitorViewData& view)
{
    const std::string name = eventfile::BuildEventFileName(view);
    if (name.empty())
        return false;
    view.m_rowCount = view.m_pList->GetItemCount();
    const auto kind = saveKindOf(view);
    if (!kind)
        return false;
    WriteOptions options;
    options.kind = *kind;
    options.rowCount = view.m_rowCount;
    options.pairsColumnCount = view.GetColumnCount();
    return writeEventOrReport(view, name, options, false, view.m_cipher);
}

bool eventfile::SaveEvent(CGleitorViewData& view)
{
    return eventfile::OnFileSave(view);
}

std::string eventfile::BuildEventFileName(CGleitorViewData& view)
{
    const auto kind = saveKindOf(view);
    if (!kind)
        return {};
    if (!view.m_eventFilePath.empty())
        return view.m_eventFilePath;

    const std::string stem = defaultStem(*kind);
    const std::string fileName = defaultEventFileName(stem, view.m_Datum);
    // The date is typed freely; it must not lead the file into another folder.
    if (!plat::isSafePathComponent(fileName)) {
        reportUnsafeName(view.m_languageName, fileName);
        return {};
    }
    std::string shown = view.m_Datum.empty() ? stem : stem + "-" + view.m_Datum;
    // Outside the program folder the offer names the folder too.
    if (!plat::writesBesideProgram())
        shown = plat::joinPath(plat::writeFolder(), shown);
    // Another event of the same mode and date may have saved there.
    const std::string path = resolveEventPath(fileName);
    if (eventfile::ConfirmEventFileName(view, shown, plat::fileExists(path) ? path : std::string()) != plat::IDOK) {
        eventfile::SaveEventAs(view);
        return view.m_eventFilePath;
    }
    return fileName;
}

int eventfile::ConfirmEventFileName(const CGleitorViewData& view, std::string name, const std::string& replacedFile)
{
    const Texts texts(view.m_languageName);
    std::string text = texts.get(lang::kMessageSection, "msgFehler1") + " " + name + ".dat" + " "
                       + texts.get(lang::kMessageSection, "msgFehler2");
    unsigned flags = plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION;
    if (!replacedFile.empty()) {
        // A hasty Enter must not replace it: Cancel (Save As) is the default.
        text += "\n\n" + texts.get(kMessageSection, "Standardname_ersetzt") + "\n" + replacedFile;
        flags |= plat::MB_DEFBUTTON2;
    }
    return plat::messageBox(text, texts.caption(lang::Caption::Information), flags, messageOwner());
}

bool eventfile::SaveEventAs(CGleitorViewData& view)
{
    // The heat folders are copied as they stand: a status change whose heat
    // files are not all written yet is finished in them first, or the new
    // event would keep it half made.
    if (!view.FinishStatusChangeFirst())
        return false;
    plat::FileDialogRequest request;
    request.save = true;
    request.filter = "DAT Files (*.dat)|*.dat||";
    const auto chosen = plat::fileDialog(request, messageOwner());
    if (!chosen || chosen->empty())
        return false;
    // Chosen again after a failed save at its place, the same file is
    // told of again.
    view.QuestionAnswered();

    std::string target = *chosen;
    if (plat::fileNameOf(target).find(".dat") == std::string::npos) {
        target += ".dat";
        // The dialog asked only about the name as typed: a file that the
        // appended ".dat" leads to is replaced only when the user agrees.
        if (plat::fileExists(target) && !askReplaceFile(view.m_languageName, target))
            return false;
    }

    // The event's own file keeps what it left for its next Open.
    const bool ownFile = !view.m_eventFilePath.empty() && samePlace(target, view.m_eventFilePath);
    // Beside the former file both share one record of games taken off. That
    // file still holds the teams whose deductions the rows lift once saved:
    // one record cannot serve both, so the new file goes into another folder,
    // where the heat folder comes along. Refused before anything is held.
    if (view.m_waiting.liftedDeductions && !ownFile && !view.m_eventFilePath.empty()
        && samePlace(eventFolderOf(target), eventFolderOf(view.m_eventFilePath))) {
        refuseSaveAs(view, "Speichern_unter_Abzug_offen", {view.m_eventFilePath});
        return false;
    }

    // An event another copy holds is not written over, nor are its folders.
    if (!PrepareEventHold(view, target, view.m_Veranstaltungsart, view.m_Datum))
        return false;
    PreparedHold hold(view);
    // Copies a Save As stopped midway left there are nobody's; a change it
    // left there goes back first, as the next Open there would put it back.
    plat::removeLeftoverStagingFolders(eventFolderOf(target));
    if (const std::optional<changenote::Left> left = ownFile ? std::nullopt : changenote::PutBackLeft(target)) {
        changenote::ReportPutBack(view.m_languageName, target, *left, "Speichern_unter_nicht_zurueckgesetzt");
        if (left->damaged || !left->failures.empty())
            return false;
    }

    const auto kind = saveKindOf(view);
    if (!kind) {
        // Nothing to write; the chosen file still becomes the event's.
        view.m_openByPath = false;
        view.m_eventFilePath = target;
        hold.Commit();
        return false;
    }

    // The heat, finals and player folders belong to the event: they come
    // along, and until the event file and every folder are in place the
    // event keeps its former file (a half copy would be taken for the event).
    // The new event file and what the folders replace are kept by a change
    // until the file is written: a program ended midway leaves the new place
    // to be put back by its next Open or Save As.
    FolderCarrier folders(view, eventFolderOf(view.m_eventFilePath), eventFolderOf(target));
    // A change left beside the former file is settled first, as a save of
    // that file would: then that file's next Open takes back nothing the
    // user kept, and the folders carried along hold what the rows count.
    const std::string former = ownFile ? std::string() : view.m_eventFilePath;
    const std::optional<changenote::Unsettled> formerLeft =
        former.empty() ? std::nullopt : changenote::SettleLeft(view, former);
    if (!folders.Ask())
        return false;
    // Taken back, but not every file went back there: the new event takes
    // along what each held before.
    std::vector<changenote::KeptFile> keptBefore;
    if (formerLeft && formerLeft->putBack && !keptToCarry(view, former, folders, keptBefore))
        return false;
    if (!folders.Stage(plat::fileNameOf(target)))
        return false;
    for (const changenote::KeptFile& file : keptBefore) {
        if (const plat::WriteResult written = changenote::PutAs(folders.StagedPath(file.path), file.bytes); !written) {
            reportSaveFailure(view.m_languageName, target, written.failure, false);
            return false;
        }
    }
    changenote::Change change;
    if (folders.Carries()) {
        if (const plat::WriteResult begun = change.Begin(target, "Speichern_unter", {target}); !begun) {
            reportSaveFailure(view.m_languageName, target, begun.failure, false);
            return false;
        }
    }
    if (!folders.PutInPlace(change))
        return false;

    // The note of a status change that the event's file does not hold yet
    // came along with the heat folder: the save removes that copy. The note
    // at the former place stays with the file it names, which finishes the
    // change at its next Open; one of an event without a file is nobody's.
    const std::string formerNote = view.m_waiting.statusChangeNote;
    const std::string carriedNote = formerNote.empty() ? std::string() : folders.CarriedPath(formerNote);
    if (!carriedNote.empty())
        view.m_waiting.statusChangeNote = carriedNote;
    else if (!former.empty())
        // Beside the former file (the heat folder shared) the note is that
        // file's, which does not hold the change: the new event's save
        // leaves it for that file's next Open.
        view.m_waiting.statusChangeNote.clear();

    view.m_rowCount = view.m_pList->GetItemCount();
    WriteOptions options;
    options.kind = *kind;
    options.rowCount = view.m_rowCount;
    options.pairsColumnCount = view.GetColumnCount();
    if (!writeEventOrReport(view, target, options, false, view.m_cipher)) {
        view.m_waiting.statusChangeNote = formerNote;
        folders.TakeBack();
        return false; // the event keeps its former file
    }
    if (!carriedNote.empty() && view.m_eventFilePath.empty())
        plat::removeFile(formerNote);
    change.FinishAndTell(view, messageOwner());
    folders.Finish();
    view.m_openByPath = false;
    view.m_eventFilePath = target;
    hold.Commit();
    return true;
}

namespace {

// The Data menu's save commands share their checks and differ in mode,
// language section, layout and the backup copy.
void saveWithReport(CGleitorViewData& view, bool modeSet, const char* section, EventKind kind, bool promotionKeys,
                    bool backup, bool statusKey = true)
{
    if (!modeSet) {
        lang::loadLanguageFile(view.m_languageFile, view.m_languageName);
        const CIniTextFile& f = view.m_languageFile;
        plat::messageBox(f.GetValue(section, "msgFehler", "") + "\n" + f.GetValue(section, "msgFehler1", ""),
                         lang::captionText(f, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP,
                         messageOwner());
        return;
    }
    if (view.m_pList->GetItemText(0, 0).empty()) {
        const Texts texts(view.m_languageName);
        plat::messageBox(texts.get(section, "msg1a") + "\n" + texts.get(section, "msg1b"),
                         texts.caption(lang::Caption::Information), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                         messageOwner());
        return;
    }
    const std::string name = eventfile::BuildEventFileName(view);
    if (name.empty())
        return;
    WriteOptions options;
    options.kind = kind;
    options.rowCount = view.m_pList->GetItemCount();
    options.promotionKeys = promotionKeys;
    options.statusKey = statusKey;
    writeEventOrReport(view, name, options, backup, view.m_cipher);
}

} // namespace

void eventfile::OnDatenSaveMannschaft(CGleitorViewData& view)
{
    saveWithReport(view, view.m_modeTeam || view.m_groupA || view.m_groupB, "OnDatenSaveMannschaft",
                   view.m_modeSpecialSchedule ? EventKind::SpecialSchedule : EventKind::Team, true, true);
}

void eventfile::SaveTarget1EventReport(CGleitorViewData& view)
{
    saveWithReport(view, view.m_modeTarget1, "OnDatenSaveZielschiessen_1_Gang", EventKind::Target1, false, false);
}

void eventfile::SaveTarget2EventReport(CGleitorViewData& view)
{
    // Its rows hold no "Status": a file written here loads without the status texts.
    saveWithReport(view, view.m_modeTarget2, "OnDatenSaveZielschiessen_2_Gaenge", EventKind::Target2, false, false,
                   false);
}

// ------------------------------------------------------- changes not saved yet

namespace {

// What a fresh event would write, against which an event never marked saved
// compares (no state is empty: it holds the header fields).
const std::string& freshEventState()
{
    static const std::string state = eventState(CGleitorViewData());
    return state;
}

} // namespace

bool eventfile::IsEventModified(const CGleitorViewData& view)
{
    return eventState(view) != (view.m_savedEventState.empty() ? freshEventState() : view.m_savedEventState);
}

void eventfile::MarkEventSaved(CGleitorViewData& view)
{
    view.m_savedEventState = eventState(view);
}

bool eventfile::SaveModified(CGleitorViewData& view)
{
    if (!eventfile::IsEventModified(view))
        return true;
    const Texts texts(view.m_languageName);
    std::string question = texts.get(kMessageSection, "Aenderungen_speichern");
    if (!view.m_eventFilePath.empty())
        question += "\n" + view.m_eventFilePath;
    const int answer = plat::messageBox(question, texts.caption(lang::Caption::Frage),
                                        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, messageOwner());
    if (answer == plat::IDNO)
        return true;
    if (answer != plat::IDYES)
        return false;
    view.QuestionAnswered();
    // A save that did not happen (reported, or a name not given) keeps everything.
    return eventfile::OnFileSave(view);
}
