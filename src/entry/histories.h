#pragma once
// The history files in "Sonstiges" from which the entry dialogs offer what
// was typed before: plain key files (nothing enciphered) whose lists are
// sections with the keys "1", "2", ... "n". A list is found by its section's
// name wherever that section stands in the file, its entries are the values
// of its keys in key order, and a new entry goes under the next key that is
// free. A file that another dialog began with other lists, or with its lists
// in another order, therefore never mixes two lists.
//
// The team entry, the target entry dialogs, the competition data and the
// target-sheet dialogs all read and extend these files through this module.

#include "core/inifile.h"

#include <string>
#include <vector>

namespace history {

inline constexpr const char* kCompetitionFile = "Sonstiges\\Wettkampfdaten.ini";
inline constexpr const char* kTeamFile = "Sonstiges\\Mannschaften.ini";
inline constexpr const char* kPlayerFile = "Sonstiges\\Spieler.ini";

// "Sonstiges\Wettkampfdaten.ini"
inline constexpr const char* kKindList = "Veranstaltungsart";
inline constexpr const char* kLaneTypeList = "Bahnart";
inline constexpr const char* kPlaceList = "Veranstaltungsort";
inline constexpr const char* kGroupList = "Gruppenbezeichnung";
// "Sonstiges\Mannschaften.ini"
inline constexpr const char* kCountryList = "Land";
inline constexpr const char* kClubList = "Vereinsname";
// "Sonstiges\Spieler.ini"
inline constexpr const char* kPlayerList = "Spielername";
inline constexpr const char* kPassList = "Passnummer";

// What becomes of an empty value that is to be added.
enum class EmptyValue {
    Skipped,    // it is never added
    StartsList, // it is added only as the first entry of a list that is not there yet
};

// One history file, loaded for reading or for adding. Nothing is written
// until Save().
class CHistoryFile {
public:
    // Loads the file (a name relative to the program folder) for reading
    // only: nothing is created or written. False when it cannot be read.
    bool OpenForReading(const char* name);
    // Loads it for adding: created when missing, list names compared without
    // regard to case. False when it can be neither read nor created
    // (Failure tells why).
    bool OpenForAdding(const char* name);

    // The entries of `list`, in the order of their keys; none when the list
    // is not there.
    std::vector<std::string> List(const char* list) const;

    // Adds each value that the list did not hold before this call (compared
    // case and all) under the next free key; returns the values added. Two
    // equal new values are both added.
    std::vector<std::string> Add(const char* list, const std::vector<std::string>& values, EmptyValue empty);
    std::vector<std::string> Add(const char* list, const std::string& value, EmptyValue empty)
    {
        return Add(list, std::vector<std::string>{value}, empty);
    }
    // A group name: a group list that is not there yet starts with it and
    // goes on with the fixed group names ("Finale", "Gruppe A" ... "Gruppe
    // gelb") other than it, letter case aside. An empty name is not added.
    std::vector<std::string> AddGroup(const std::string& value);

    // Writes the file when something was added. False when it could not be
    // written; the file on disk is then as it was.
    bool Save();

    // The file as it stands: the one loaded, or the one an opening tried.
    const std::string& Path() const;
    // Why the last OpenForAdding or Save failed.
    const plat::WriteFailure& Failure() const { return m_failure; }

private:
    CIniTextFile m_file{4};
    plat::WriteFailure m_failure;
};

// The group names a group list starts with after the group typed first, and
// the groups offered while no group list is there.
const std::vector<std::string>& FixedGroupNames();

// Puts `item` into the item list of a sorted combo box: alphabetically,
// letter case aside, after the items that compare equal.
void InsertSorted(std::vector<std::string>& items, const std::string& item);

// Tells the user that `file` could not be opened for adding or written:
// key "Liste_nicht_gespeichert" of the dialog's `section` of the language
// file, the file's path and the reason.
void ReportNotSaved(const std::string& languageName, const char* section, const CHistoryFile& file);

} // namespace history
