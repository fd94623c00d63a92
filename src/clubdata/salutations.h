#pragma once
// The salutation and title lists of the club and member dialogs,
// "Sonstiges\ZT_Daten_Manager_Dialog.ini": plain key-file text, section
// "Anrede" first and "Titel" second, entries under the keys "1", "2", ...
// The dialogs offer the entries in their boxes and add what is typed anew.

#include "platform/filewriter.h"

#include <string>
#include <vector>

class CDatenManagerLogic;

namespace clubdata {

inline constexpr const char* kSalutationFile = "Sonstiges\\ZT_Daten_Manager_Dialog.ini";

struct SalutationLists {
    std::vector<std::string> anrede;
    std::vector<std::string> titel;
};

// The entries of both lists; empty lists when the file is missing.
SalutationLists LoadSalutationLists();
// Adds a salutation or title not yet in its list (compared exactly) under
// the next number. Empty texts are never added; a missing file is created
// empty and gets no entry. What failed where a new entry could not be
// written (the file may not be written, say); nothing when none was to be.
plat::WriteFailure AddNewSalutations(const std::string& anrede, const std::string& titel);

// The same from a take-over of the manager's dialogs, which tells a failure
// (the row is taken over all the same).
void AddNewSalutations(const std::string& anrede, const std::string& titel, const CDatenManagerLogic& owner);

} // namespace clubdata
