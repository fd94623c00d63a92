/*
 * Takes an event's folders along when its file is saved in another folder. Ask collects the
 * folders and the user's consent, Stage copies them into hidden folders at the new place, and
 * PutInPlace swaps the copies in under a change that can be undone; they have to run in that
 * order, for each works on the items the one before prepared. TakeBack undoes the swap through
 * that change, and Finish names what was not copied. CarriedPath and StagedPath translate a path
 * in an old folder to its new or its staged place.
 */
#include "eventfile/eventfolders.h"

#include "event/heatfolder.h"
#include "event/viewdata.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfilesupport.h"
#include "platform/filewriter.h"
#include "platform/foldercopy.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace eventfile {

bool samePlace(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Asks the file system, so two spellings or a link to the same folder match. The error code
    // keeps a missing path from throwing; the comparison below then decides.
    if (fs::equivalent(plat::fsPath(a), plat::fsPath(b), ec))
        return true;
    // Compares the text alone, with dots resolved: "x/a/../b" and "x/b" are equal.
    return plat::fsPath(a).lexically_normal() == plat::fsPath(b).lexically_normal();
}

// One folder on its way. Ask fills in source and target, Stage makes the staged copy, and
// PutInPlace moves that copy to the target and lets go of it.
struct FolderCarrier::Item {
    std::string source;
    std::string target;
    plat::StagingFolder staging; // the hidden copy until it is put in place
    bool replacing = false;
    bool inPlace = false;
};

std::string eventFolderOf(const std::string& eventFilePath)
{
    return heatfile::EventFolder(eventFilePath);
}

std::vector<std::string> eventFolderNames(const CGleitorViewData& view)
{
    // Built from the view's current header fields: "Cup" and "D1" give "Spieler_Cup_D1". The
    // fields must still be those the folders at the old place were named with, or Ask does not
    // find them.
    const std::string suffix = view.m_Veranstaltungsart + "_" + view.m_Datum;
    // The escape is the one-byte Latin-1 form of the umlaut. Stage compares these names with the
    // heat folder's, so both must spell the letter with the same byte.
    return {"Durchg\xE4nge_" + suffix, "Durchg\xE4nge_Finale_" + suffix, "Spieler_" + suffix};
}

FolderCarrier::FolderCarrier(const CGleitorViewData& view, std::string from, std::string to)
    : m_view(view)
    , m_from(std::move(from))
    , m_to(std::move(to))
{
}

FolderCarrier::~FolderCarrier()
{
    // Whatever is still staged was made here and belongs to nobody.
    for (Item& item : m_items)
        item.staging.Remove();
}

// False means only that the user refused a replacement. True also covers the cases with nothing to
// carry, and nothing on disk has been changed at that point.
bool FolderCarrier::Ask()
{
    m_items.clear();
    if (samePlace(m_from, m_to))
        return true;
    const std::vector<std::string> names = eventFolderNames(m_view);
    // All names are checked before the first item is made, so one unsafe name means no folder is
    // carried. They come from header fields, and a slash in one would lead the joined path into
    // another folder.
    for (const std::string& name : names) {
        if (!plat::isSafePathComponent(name)) {
            reportUnsafeName(m_view.m_languageName, name);
            return true;
        }
    }
    for (const std::string& name : names) {
        Item item;
        item.source = plat::joinPath(m_from, name);
        // A folder that does not exist is passed over silently; something else bearing its name is
        // noted for Finish.
        if (!plat::isRealFolder(item.source)) {
            // A link in place of the folder is not followed either.
            if (plat::nameTaken(item.source))
                m_leftOut.push_back(item.source);
            continue;
        }
        item.target = plat::joinPath(m_to, name);
        item.replacing = plat::nameTaken(item.target);
        // The event's own folder must stand beside it: an event that kept
        // another event's folder would rebuild its standings from that one.
        if (item.replacing && !askReplaceFolder(m_view.m_languageName, item.target))
            return false;
        m_items.push_back(std::move(item));
    }
    return true;
}

// Works on hidden copies only, so a failure leaves the folders at the target as they were, and the
// destructor clears away what was staged.
bool FolderCarrier::Stage(std::string_view eventFileName)
{
    // Finals in pairs have the finals mode on but neither group size set, so they count as false
    // here.
    const bool finalsGroups = m_view.m_modeFinals && (m_view.m_finals3 || m_view.m_finals4);
    // Only the copy bearing this name gets its entry notes named for the new event file. That is
    // done in the staged copy, which leaves the old event's notes alone.
    const std::optional<std::string> heatFolder =
        heatfile::HeatFolderName(m_view.m_Veranstaltungsart, m_view.m_Datum, finalsGroups);
    for (Item& item : m_items) {
        // Staged in the target's parent folder, so that putting it in place is a move within one
        // folder.
        item.staging = plat::StagingFolder(m_to);
        if (!item.staging.made()) {
            // Names the target, which the user knows, instead of the hidden folder.
            ReportFailure(item.target, {plat::WriteFailure::Kind::TemporaryFile, item.target, errno});
            return false;
        }
        plat::FolderCopy copy = plat::copyFolderContents(item.source, item.staging.path());
        if (!copy.ok) {
            ReportFailure(item.target, copy.failure);
            return false;
        }
        // Entries the copy left out do not fail the stage; Finish lists them.
        m_leftOut.insert(m_leftOut.end(), copy.leftOut.begin(), copy.leftOut.end());
        // Its rows wait for the cards of the notes it carries.
        if (heatFolder && plat::fileNameOf(item.target) == *heatFolder)
            if (const plat::WriteResult named = heatfile::NameEntryNotes(item.staging.path(), eventFileName); !named) {
                ReportFailure(item.target, named.failure);
                return false;
            }
    }
    plat::syncFolder(m_to);
    return true;
}

bool FolderCarrier::PutInPlace(changenote::Change& change)
{
    // Kept for TakeBack, so the change has to outlive any call of it.
    m_change = &change;
    for (Item& item : m_items) {
        // What stands there goes aside with the change, named in its note
        // first; where nothing stood, a put-back removes the folder.
        if (const plat::WriteResult kept = change.KeepFolder(item.target); !kept) {
            // Undone before the message opens, so no half-finished swap waits on disk for the
            // user's click. The change covers the earlier items too: if the third folder fails,
            // the first two go back as well.
            TakeBack();
            ReportFailure(item.target, kept.failure);
            return false;
        }
        if (!plat::movePath(item.staging.path(), item.target)) {
            // Saved at once, because the file operations in TakeBack may overwrite errno before
            // the report is built.
            const int err = errno;
            TakeBack();
            ReportFailure(item.target, {plat::WriteFailure::Kind::Replace, item.target, err});
            return false;
        }
        plat::logDurableStep("rename", item.target);
        // The moved folder now belongs to the event, so the destructor must no longer remove it.
        item.staging.Release();
        item.inPlace = true;
    }
    plat::syncFolder(m_to);
    return true;
}

void FolderCarrier::TakeBack()
{
    for (Item& item : m_items)
        item.inPlace = false;
    // Without a change PutInPlace has not run, and there is nothing to undo.
    if (!m_change)
        return;
    const std::vector<plat::WriteFailure> failures = m_change->PutBack();
    if (failures.empty())
        return;
    const Texts texts(m_view.m_languageName);
    std::string text = texts.get("Aenderung", "Speichern_unter_nicht_zurueckgesetzt");
    // Two lines for each path that could not be put back: where it is, and why.
    for (const plat::WriteFailure& failure : failures)
        text += "\n" + failure.path + "\n" + lang::writeFailureText(texts.file(), failure);
    plat::messageBox(text, texts.caption(lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR, messageOwner());
}

void FolderCarrier::Finish()
{
    if (m_leftOut.empty())
        return;
    const Texts t(m_view.m_languageName);
    std::string text = t.get(kMessageSection, "Verknuepfungen_ausgelassen");
    for (const std::string& path : m_leftOut)
        text += "\n" + path;
    plat::messageBox(text, t.caption(lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION,
                     messageOwner());
}

const FolderCarrier::Item* FolderCarrier::ItemOf(const std::string& path, std::string& below) const
{
    for (const Item& item : m_items) {
        // The slash keeps a longer name from matching: with source "p/S_A", "p/S_A/f" gives "f"
        // below it, while "p/S_AB/f" does not match, nor does the folder itself. Paths must be
        // spelled as Ask joined them.
        const std::string prefix = item.source + "/";
        if (path.compare(0, prefix.size(), prefix) == 0) {
            below = path.substr(prefix.size());
            return &item;
        }
    }
    return nullptr;
}

std::string FolderCarrier::CarriedPath(const std::string& path) const
{
    std::string below;
    const Item* item = ItemOf(path, below);
    // Empty tells the caller that the path lies in none of the carried folders.
    return item ? plat::joinPath(item->target, below) : std::string();
}

std::string FolderCarrier::StagedPath(const std::string& path) const
{
    std::string below;
    const Item* item = ItemOf(path, below);
    // Also empty while the item has no staged copy, so it is of use only once Stage has run.
    return item && item->staging.made() ? plat::joinPath(item->staging.path(), below) : std::string();
}

void FolderCarrier::ReportFailure(const std::string& folder, const plat::WriteFailure& failure) const
{
    const Texts texts(m_view.m_languageName);
    // The reason travels on a second line of the folder text, which reportCopyFailure prints as it
    // comes.
    reportCopyFailure(m_view.m_languageName, folder + "\n" + lang::writeFailureText(texts.file(), failure));
}

} // namespace eventfile
