#include "results/readahead.h"

#include "core/inifile.h"
#include "results/heatfiles.h"

namespace heatfile {

namespace {
// About eleven lanes of a heat file: some 10 ms on two cores, which a key
// pressed meanwhile waits at most.
constexpr size_t kValuesPerStep = 512;
} // namespace

void ReadAhead::Start(std::string_view eventPath, std::string_view kind, std::string_view date, bool finals,
                      std::vector<std::string>* refused, bool wholeFiles)
{
    m_paths.clear();
    for (const auto& [round, heat] : StoredHeats(eventPath, kind, date, finals, refused))
        if (const auto rel = HeatFileName(kind, date, finals, heat, round))
            m_paths.push_back({PathBesideEvent(eventPath, *rel), false});
    const size_t files = wholeFiles ? m_paths.size() : 0;
    for (size_t i = 0; i < files; ++i)
        m_paths.push_back({m_paths[i].path, true});
}

void ReadAhead::Stop()
{
    m_paths.clear();
}

bool ReadAhead::Step(const CStringCipher& cipher)
{
    if (m_paths.empty())
        return false;
    const File next = std::move(m_paths.front());
    m_paths.pop_front();
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(next.path, true))
        return Pending();
    if (!next.whole) {
        DecipherGames({&file}, cipher);
        return Pending();
    }
    // A step takes a bounded number of values, so that no file, however
    // large, holds the program up for long: the rest comes next.
    std::vector<CIniTextFile::WantedValue> wanted;
    for (int s = next.section; s <= file.GetSectionCount(); ++s) {
        const std::string_view section = file.SectionNameAt(s);
        if (section.empty())
            continue;
        const int keys = file.GetKeyCount(section);
        for (int k = s == next.section ? next.key : 0; k < keys; ++k) {
            if (wanted.size() == kValuesPerStep) {
                m_paths.push_front({next.path, true, s, k});
                CIniTextFile::DecipherValues(wanted, cipher);
                return true;
            }
            wanted.push_back({&file, section, k});
        }
    }
    CIniTextFile::DecipherValues(wanted, cipher);
    return Pending();
}

} // namespace heatfile
