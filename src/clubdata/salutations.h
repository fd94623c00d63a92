#pragma once
// The salutation and title lists of the club and member dialogs,
// "Sonstiges\ZT_Daten_Manager_Dialog.ini": plain key-file text, section
// "Anrede" first and "Titel" second, entries under the keys "1", "2", ...
// The dialogs offer the entries in their boxes and add what is typed anew.

#include <string>
#include <vector>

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
// empty and gets no entry.
void AddNewSalutations(const std::string& anrede, const std::string& titel);

} // namespace clubdata
