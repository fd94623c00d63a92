// Save, Save As, the default event file names and the Data menu's save commands.
#include "event/viewdata.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfilesupport.h"
#include "eventfile/eventfolders.h"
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

} // namespace

bool CGleitorViewData::OnFileSave()
{
    const std::string name = BuildEventFileName();
    if (name.empty())
        return false;
    m_rowCount = m_pList->GetItemCount();
    const auto kind = saveKindOf(*this);
    if (!kind)
        return false;
    WriteOptions options;
    options.kind = *kind;
    options.rowCount = m_rowCount;
    options.pairsColumnCount = GetColumnCount();
    return writeEventOrReport(*this, name, options, false, m_cipher);
}

bool CGleitorViewData::SaveEvent()
{
    return OnFileSave();
}

std::string CGleitorViewData::BuildEventFileName()
{
    const auto kind = saveKindOf(*this);
    if (!kind)
        return {};
    if (!m_eventFilePath.empty())
        return m_eventFilePath;

    const std::string stem = defaultStem(*kind);
    const std::string fileName = defaultEventFileName(stem, m_Datum);
    // The date is typed freely; it must not lead the file into another folder.
    if (!plat::isSafePathComponent(fileName)) {
        reportUnsafeName(m_languageName, fileName);
        return {};
    }
    const std::string shown = m_Datum.empty() ? stem : stem + "-" + m_Datum;
    // Another event of the same mode and date may have saved there.
    const std::string path = resolveEventPath(fileName);
    if (ConfirmEventFileName(shown, plat::fileExists(path) ? path : std::string()) != plat::IDOK) {
        SaveEventAs();
        return m_eventFilePath;
    }
    return fileName;
}

int CGleitorViewData::ConfirmEventFileName(std::string name, const std::string& replacedFile)
{
    const Texts texts(m_languageName);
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

bool CGleitorViewData::SaveEventAs()
{
    plat::FileDialogRequest request;
    request.save = true;
    request.filter = "DAT Files (*.dat)|*.dat||";
    const auto chosen = plat::fileDialog(request, messageOwner());
    if (!chosen || chosen->empty())
        return false;

    std::string target = *chosen;
    if (plat::fileNameOf(target).find(".dat") == std::string::npos) {
        target += ".dat";
        // The dialog asked only about the name as typed: a file that the
        // appended ".dat" leads to is replaced only when the user agrees.
        if (plat::fileExists(target) && !askReplaceFile(m_languageName, target))
            return false;
    }

    const auto kind = saveKindOf(*this);
    if (!kind) {
        // Nothing to write; the chosen file still becomes the event's.
        m_openByPath = false;
        m_eventFilePath = target;
        return false;
    }

    // The heat, finals and player folders belong to the event: they come
    // along, and until the event file and every folder are in place the
    // event keeps its former file (a half copy would be taken for the event).
    FolderCarrier folders(*this, eventFolderOf(m_eventFilePath), eventFolderOf(target));
    if (!folders.Ask() || !folders.Stage() || !folders.PutInPlace())
        return false;

    m_rowCount = m_pList->GetItemCount();
    WriteOptions options;
    options.kind = *kind;
    options.rowCount = m_rowCount;
    options.pairsColumnCount = GetColumnCount();
    if (!writeEventOrReport(*this, target, options, false, m_cipher)) {
        folders.TakeBack();
        return false; // the event keeps its former file
    }
    folders.Finish();
    m_openByPath = false;
    m_eventFilePath = target;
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
    const std::string name = view.BuildEventFileName();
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

void CGleitorViewData::OnDatenSaveMannschaft()
{
    saveWithReport(*this, m_modeTeam || m_groupA || m_groupB, "OnDatenSaveMannschaft",
                   m_modeSpecialSchedule ? EventKind::SpecialSchedule : EventKind::Team, true, true);
}

void CGleitorViewData::SaveTarget1EventReport()
{
    saveWithReport(*this, m_modeTarget1, "OnDatenSaveZielschiessen_1_Gang", EventKind::Target1, false, false);
}

void CGleitorViewData::SaveTarget2EventReport()
{
    // Its rows hold no "Status": a file written here loads without the status texts.
    saveWithReport(*this, m_modeTarget2, "OnDatenSaveZielschiessen_2_Gaenge", EventKind::Target2, false, false,
                   false);
}

// ------------------------------------------------------- changes not saved yet

bool CGleitorViewData::IsEventModified() const
{
    return eventState(*this) != m_savedEventState;
}

void CGleitorViewData::MarkEventSaved()
{
    m_savedEventState = eventState(*this);
}

bool CGleitorViewData::SaveModified()
{
    if (!IsEventModified())
        return true;
    const Texts texts(m_languageName);
    std::string question = texts.get(kMessageSection, "Aenderungen_speichern");
    if (!m_eventFilePath.empty())
        question += "\n" + m_eventFilePath;
    const int answer = plat::messageBox(question, texts.caption(lang::Caption::Frage),
                                        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, messageOwner());
    if (answer == plat::IDNO)
        return true;
    if (answer != plat::IDYES)
        return false;
    // A save that did not happen (reported, or a name not given) keeps everything.
    return OnFileSave();
}
