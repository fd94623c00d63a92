#pragma once
// The folders that belong to an event beside its file: the heat folder, the
// finals heat folder and the player folder, each named by event kind and date.

#include "platform/filewriter.h"

#include <memory>
#include <string>
#include <vector>

class CGleitorViewData;
namespace changenote {
class Change;
}

namespace eventfile {

// The folder of an event file; while the event has none, the folder the
// program writes in (heatfile::EventFolder).
std::string eventFolderOf(const std::string& eventFilePath);

// Whether the two paths name one file or folder (the same on disk, or the
// same path where nothing stands there yet).
bool samePlace(const std::string& a, const std::string& b);

// "Durchgänge_<kind>_<date>", "Durchgänge_Finale_<kind>_<date>", "Spieler_<kind>_<date>".
std::vector<std::string> eventFolderNames(const CGleitorViewData& view);

// Carries the event's folders from `from` to `to` for Save As, all or
// nothing: each is copied into a hidden staging folder beside its new place
// first, then all are put in place together within the change of the new
// event file (eventfile/changenote.h), and put back when the event file
// cannot be written, or by the next Open or Save As there after a program
// ended midway. Only the folders this carrier made, and a folder the user
// agreed to replace, are ever removed. Nothing is carried when the two
// folders are the same. Staging folders that a stopped program left go at
// the next Save As or Open there (plat::removeLeftoverStagingFolders).
class FolderCarrier {
public:
    FolderCarrier(const CGleitorViewData& view, std::string from, std::string to);
    ~FolderCarrier();
    FolderCarrier(const FolderCarrier&) = delete;
    FolderCarrier& operator=(const FolderCarrier&) = delete;

    // Asks before a folder would replace one at the new place; false when the
    // user keeps one (Save As then stops). Event kind or date that make no
    // safe folder name are refused with a message, and nothing is carried.
    bool Ask();
    // Copies every folder into its staging folder; false after a message,
    // with nothing left at the new place. The entry notes of the heat
    // folders then name `eventFileName`, the new event's file.
    bool Stage(std::string_view eventFileName);
    // Whether any folder is carried.
    bool Carries() const { return !m_items.empty(); }
    // Puts the staged folders in place within `change` (begun on the new
    // event file), which keeps what they replace aside; false after a
    // message, with everything as it was.
    bool PutInPlace(changenote::Change& change);
    // The event file could not be written: the change is put back, every
    // folder as it was (told where one cannot be: its note stays for the
    // next Open or Save As there).
    void TakeBack();
    // The event file is written and the change finished: names the links
    // and special files that were not copied.
    void Finish();
    // Where a file of a carried folder stands at the new place; empty for
    // one that is not carried.
    std::string CarriedPath(const std::string& path) const;
    // Where it stands in its staging folder (after Stage, before
    // PutInPlace); empty for one that is not carried.
    std::string StagedPath(const std::string& path) const;

private:
    struct Item;
    // The carried folder that holds `path`, and `path` below it.
    const Item* ItemOf(const std::string& path, std::string& below) const;
    void ReportFailure(const std::string& folder, const plat::WriteFailure& failure) const;

    const CGleitorViewData& m_view;
    std::string m_from;
    std::string m_to;
    std::vector<Item> m_items;
    std::vector<std::string> m_leftOut;
    changenote::Change* m_change = nullptr;
};

} // namespace eventfile
