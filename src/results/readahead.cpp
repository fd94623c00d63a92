#include "results/readahead.h"

#include "core/inifile.h"
#include "event/startnumber.h"
#include "results/heatfiles.h"

#include <algorithm>
#include <memory>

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
            m_paths.push_back({PathBesideEvent(eventPath, *rel), false, 1, 0, {}});
    const size_t files = wholeFiles ? m_paths.size() : 0;
    for (size_t i = 0; i < files; ++i)
        m_paths.push_back({m_paths[i].path, true, 1, 0, {}});
}

void ReadAhead::AddTeamGames(const std::string& team)
{
    std::vector<std::string> paths;
    for (const File& f : m_paths)
        if (!f.whole && f.team.empty())
            paths.push_back(f.path);
    for (std::string& path : paths)
        m_paths.push_back({std::move(path), false, 1, 0, team});
}

bool ReadAhead::StepTeamGames(const CStringCipher& cipher)
{
    // The team plays once a heat: one file gives a game, so a step takes
    // the files that give about as many values as a step of a whole file.
    std::vector<std::unique_ptr<CIniTextFile>> files;
    std::vector<CIniTextFile::WantedValue> wanted;
    while (!m_paths.empty() && !m_paths.front().team.empty() && wanted.size() < kValuesPerStep) {
        const File next = std::move(m_paths.front());
        m_paths.pop_front();
        auto file = std::make_unique<CIniTextFile>(4);
        if (!file->LoadPathReadOnly(next.path, true))
            continue;
        for (const GameValues& game : ReadGames(*file, cipher)) {
            if (!startnumber::Same(game.starterNumber, next.team) && !startnumber::Same(game.opponentNumber, next.team))
                continue;
            const std::string_view section = file->SectionNameAt(game.position);
            const int keys = file->GetKeyCount(section);
            for (int i = std::max(0, keys - kRecordSize); i < keys; ++i)
                wanted.push_back({file.get(), section, i});
        }
        files.push_back(std::move(file));
    }
    CIniTextFile::DecipherValues(wanted, cipher);
    return Pending();
}

void ReadAhead::Stop()
{
    m_paths.clear();
}

bool ReadAhead::Step(const CStringCipher& cipher)
{
    if (m_paths.empty())
        return false;
    if (!m_paths.front().team.empty())
        return StepTeamGames(cipher);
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
                m_paths.push_front({next.path, true, s, k, {}});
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
