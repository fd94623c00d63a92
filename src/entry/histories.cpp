#include "entry/histories.h"

#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <set>

namespace history {

namespace {

// The values of a list, found by its section's name, in the order of their
// keys (a key that stands twice counts once, with its last value).
std::vector<std::string> listValues(const CIniTextFile& file, const char* section)
{
    std::vector<std::string> keys;
    file.GetKeys(section, keys);
    std::vector<std::string> values;
    std::set<std::string> seen;
    for (const auto& key : keys)
        if (seen.insert(plat::toLowerAscii(key)).second)
            values.push_back(file.GetValue(section, key, ""));
    return values;
}

// Sets `value` under the lowest key from `next` on that the list does not use.
class KeyCounter {
public:
    KeyCounter(CIniTextFile& file, const char* section)
        : m_file(file)
        , m_section(section)
    {
        std::vector<std::string> keys;
        file.GetKeys(section, keys);
        for (const auto& key : keys)
            m_used.insert(plat::toLowerAscii(key));
        m_next = static_cast<int>(keys.size()) + 1;
    }
    bool Empty() const { return m_used.empty(); }
    void Set(const std::string& value)
    {
        while (m_used.count(std::to_string(m_next)))
            ++m_next;
        const std::string key = std::to_string(m_next);
        m_file.SetValue(m_section, key, value);
        m_used.insert(key);
    }

private:
    CIniTextFile& m_file;
    const char* m_section;
    std::set<std::string> m_used;
    int m_next = 1;
};

} // namespace

bool CHistoryFile::OpenForReading(const char* name)
{
    // The lists are read again for each field they fill: unchanged, a file
    // is taken apart once.
    return m_file.LoadPathSharedByContent(CIniTextFile::PathForName(name), false);
}

bool CHistoryFile::OpenForAdding(const char* name)
{
    errno = 0;
    m_failure = {};
    if (m_file.Load(name, false, true, true, false))
        return true;
    m_failure = ini::LoadFailure(m_file, errno);
    return false;
}

const std::string& CHistoryFile::Path() const
{
    return m_file.FilePath().empty() ? m_file.LoadTriedPath() : m_file.FilePath();
}

std::vector<std::string> CHistoryFile::List(const char* list) const
{
    return listValues(m_file, list);
}

std::vector<std::string> CHistoryFile::Add(const char* list, const std::vector<std::string>& values,
                                           EmptyValue empty)
{
    const std::vector<std::string> before = listValues(m_file, list);
    KeyCounter keys(m_file, list);
    std::vector<std::string> added;
    // A list that is not there yet starts even with an empty first value, so
    // that its section exists.
    if (keys.Empty() && empty == EmptyValue::StartsList && !values.empty() && values.front().empty()) {
        keys.Set(values.front());
        added.push_back(values.front());
        return added;
    }
    for (const auto& typed : values) {
        // Compared as the file will hold it: a line break would be dropped there.
        const std::string value = CIniTextFile::WithoutLineBreaks(typed);
        if (value.empty() || std::find(before.begin(), before.end(), value) != before.end())
            continue;
        keys.Set(value);
        added.push_back(value);
    }
    return added;
}

std::vector<std::string> CHistoryFile::AddGroup(const std::string& value)
{
    if (value.empty())
        return {};
    KeyCounter keys(m_file, kGroupList);
    if (!keys.Empty())
        return Add(kGroupList, value, EmptyValue::Skipped);

    std::vector<std::string> added{value};
    keys.Set(value);
    const std::string typed = plat::toUpperCp1252(value);
    for (const std::string& group : FixedGroupNames()) {
        if (plat::toUpperCp1252(group) == typed)
            continue;
        keys.Set(group);
        added.emplace_back(group);
    }
    return added;
}

bool CHistoryFile::Save()
{
    m_file.Save(false);
    m_failure = m_file.LastSaveFailure();
    return !m_file.LastSaveFailed();
}

const std::vector<std::string>& FixedGroupNames()
{
    static const std::vector<std::string> names{"Finale",      "Gruppe A",   "Gruppe B",        "Gruppe C",   "Gruppe D",
                                                "Gruppe blau", "Gruppe rot", "Gruppe gr\xFCn", "Gruppe gelb"};
    return names;
}

void InsertSorted(std::vector<std::string>& items, const std::string& item)
{
    const std::string key = plat::toLowerCp1252(item);
    const auto at = std::upper_bound(items.begin(), items.end(), key, [](const std::string& k, const std::string& e) {
        return k < plat::toLowerCp1252(e);
    });
    items.insert(at, item);
}

void ReportNotSaved(const std::string& languageName, const char* section, const CHistoryFile& file)
{
    // The list on disk stays as it was; the dialog offers the new entries for
    // as long as it is open.
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, languageName);
    plat::messageBox(texts.GetValue(section, "Liste_nicht_gespeichert", "") + "\n" + file.Path() + "\n"
                         + lang::writeFailureText(texts, file.Failure()),
                     lang::captionText(texts, lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

} // namespace history
