#include "clubdata/salutations.h"

#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerlogic.h"
#include "core/inifile.h"
#include "core/language.h"
#include "platform/ui.h"

#include <cerrno>

namespace clubdata {

namespace {

constexpr const char* kListSections[2] = {"Anrede", "Titel"};

// The named section at `position` (from 1) and its number of key lines.
bool sectionAt(const CIniTextFile& file, std::size_t position, std::string& name, std::size_t& count)
{
    std::vector<std::string> names;
    file.GetSectionNames(names);
    if (names.size() <= position)
        return false;
    name = names[position];
    std::vector<std::string> keys;
    count = static_cast<std::size_t>(file.GetKeys(name, keys));
    return true;
}

} // namespace

SalutationLists LoadSalutationLists()
{
    SalutationLists lists;
    CIniTextFile file(4);
    // Only read: installed by the administrator, the file is not the user's to write.
    if (!file.LoadPathReadOnly(CIniTextFile::PathForName(kSalutationFile), false))
        return lists;
    std::vector<std::string>* out[2] = {&lists.anrede, &lists.titel};
    for (std::size_t i = 0; i < 2; ++i) {
        // The count comes from the section's place, the entries from its name.
        std::string name;
        std::size_t count = 0;
        if (!sectionAt(file, i + 1, name, count))
            break;
        for (std::size_t k = 1; k <= count; ++k)
            out[i]->push_back(file.GetValue(kListSections[i], std::to_string(k), ""));
    }
    return lists;
}

plat::WriteFailure AddNewSalutations(const std::string& anrede, const std::string& titel)
{
    CIniTextFile file(4);
    const std::string path = CIniTextFile::PathForName(kSalutationFile);
    errno = 0;
    const bool writable = file.Load(kSalutationFile, false, true, true, false);
    plat::WriteFailure notOpened;
    if (!writable) {
        // A file that may only be read tells whether anything new was typed.
        notOpened = ini::LoadFailure(path, errno);
        file.LoadPathReadOnly(path, true);
    }
    bool added = false;
    const std::string* typed[2] = {&anrede, &titel};
    for (std::size_t i = 0; i < 2; ++i) {
        std::string name;
        std::size_t count = 0;
        if (!sectionAt(file, i + 1, name, count))
            break;
        // Key count + 1 does not exist yet and reads empty, so an empty text
        // always finds its equal.
        bool known = false;
        for (std::size_t k = 1; k <= count + 1 && !known; ++k)
            known = file.GetValue(kListSections[i], std::to_string(k), "") == *typed[i];
        if (!known) {
            file.SetValue(name, std::to_string(count + 1), *typed[i]);
            added = true;
        }
    }
    if (!added)
        return {};
    if (!writable)
        return notOpened;
    file.Save(false);
    return file.LastSaveFailure();
}

void AddNewSalutations(const std::string& anrede, const std::string& titel, const CDatenManagerLogic& owner)
{
    if (const plat::WriteFailure failure = AddNewSalutations(anrede, titel); failure.failed())
        plat::messageBox(owner.SaveFailureText(kManagerSection, "Anreden_nicht_gespeichert", failure),
                         owner.Text(lang::kCaptionSection, "Titel_Fehler"), plat::MB_OK | plat::MB_ICONERROR,
                         owner.m_owner);
}

} // namespace clubdata
