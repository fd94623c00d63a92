/*
 * Supplies the start card's choices from files and writes newly typed values back to the history
 * files. The functions keep no state between calls: each history function opens its own
 * CHistoryFile, so the lists reflect the file at the time of the call. A read that fails gives an
 * empty result without a message, while a failed open or save on the writing side goes to the
 * caller's callback.
 */
#include "entry/startcardlogic.h"

#include "core/dataxmlfile.h"
#include "core/stringcipher.h"
#include "entry/histories.h"
#include "entry/wettkampfdatenlogic.h"
#include "platform/paths.h"
#include "settings/associationfile.h"

namespace startcard {

namespace {

std::vector<std::string> sortedList(const history::CHistoryFile& file, const char* list)
{
    std::vector<std::string> items;
    for (const auto& value : file.List(list))
        history::InsertSorted(items, value);
    return items;
}

} // namespace

std::string MemberFilePath()
{
    return plat::programFileToRead("Sonstiges/RURuvovUzudava_Mitglieder.xml");
}

std::vector<CSpielerDaten> LoadMemberList(const std::string& path)
{
    std::vector<CSpielerDaten> members;
    // A missing file and one that fails to load give the same empty list, so the caller cannot
    // tell them apart.
    if (!plat::fileExists(path))
        return members;
    DataXmlFile file("RURUVOVUZUDAVA", "");
    if (!file.Load(path, true))
        return members;
    // The loop below keeps the order set here, so the sort has to come before it.
    file.SortByNachname();
    const CStringCipher cipher;
    for (const XmlItem* task = file.m_root.GetItemConst("TASK"); task; task = task->GetNextSibling()) {
        CSpielerDaten member;
        // The four values are stored encrypted in the file and leave this function as plain text.
        member.m_strNachname = cipher.Decrypt(task->GetItemValue("Nachname"));
        member.m_strVorname = cipher.Decrypt(task->GetItemValue("Vorname"));
        member.m_strPassnummer = cipher.Decrypt(task->GetItemValue("Passnummer"));
        member.m_strGebDat = cipher.Decrypt(task->GetItemValue("GebDat"));
        members.push_back(std::move(member));
    }
    return members;
}

CompetitionLists ReadCompetitionLists()
{
    CompetitionLists lists;
    history::CHistoryFile file;
    if (!file.OpenForReading(history::kCompetitionFile))
        return lists;
    lists.kinds = sortedList(file, history::kKindList);
    lists.places = sortedList(file, history::kPlaceList);
    return lists;
}

std::string ReadAssociationName()
{
    return associationfile::ReadTitle().value_or("");
}

std::vector<std::string> FineItems()
{
    return contestdata::EntryFeeItems();
}

std::string CompleteFine(const std::string& fine)
{
    return contestdata::CompleteEntryFee(fine);
}

std::vector<std::string> FontSizeItems()
{
    std::vector<std::string> items;
    // Both ends are included, which gives 14 entries.
    for (int size = 6; size <= 19; ++size)
        items.push_back(std::to_string(size));
    return items;
}

void SavePlayerNames(const PlayerRows& rows, const NotSaved& notSaved)
{
    if (rows[0].surname.empty())
        return;
    history::CHistoryFile file;
    if (!file.OpenForAdding(history::kPlayerFile)) {
        if (notSaved)
            notSaved(file);
        return;
    }
    std::vector<std::string> names;
    // Surnames and first names go into one list: entries 0 to 5 are the surnames in row order, 6
    // to 11 the first names.
    for (const PlayerRow& row : rows)
        names.push_back(row.surname);
    for (const PlayerRow& row : rows)
        names.push_back(row.firstName);
    file.Add(history::kPlayerList, names, history::EmptyValue::Skipped);
    if (!rows[0].passNumber.empty()) {
        std::vector<std::string> passes;
        for (const PlayerRow& row : rows)
            passes.push_back(row.passNumber);
        file.Add(history::kPassList, passes, history::EmptyValue::Skipped);
    }
    // One save covers both lists. The callback is tested first because calling an empty
    // std::function throws.
    if (!file.Save() && notSaved)
        notSaved(file);
}

void SaveCompetitionLists(const std::string& kind, const std::string& place, const NotSaved& notSaved)
{
    // One filled value is enough to go on; the empty one is then skipped by its Add.
    if (kind.empty() && place.empty())
        return;
    history::CHistoryFile file;
    if (!file.OpenForAdding(history::kCompetitionFile)) {
        if (notSaved)
            notSaved(file);
        return;
    }
    file.Add(history::kKindList, kind, history::EmptyValue::Skipped);
    file.Add(history::kPlaceList, place, history::EmptyValue::Skipped);
    if (!file.Save() && notSaved)
        notSaved(file);
}

} // namespace startcard
