#pragma once
// The heat files of the event shown, read and deciphered while the program
// has nothing else to do, a file (or a part of a large one) a step: the
// files known keep what was deciphered, so the commands that read the heat
// files later (status changes, the lane-card dialog, the standings) find it
// ready. First the games of every file (what the standings are built from),
// then every file whole. A file changed since is read afresh by whoever
// reads it; a step never changes a file.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class CStringCipher;

namespace heatfile {

class ReadAhead {
public:
    // The stored heat files of the event at `eventPath` (as StoredHeats
    // finds them, with what it refuses to `refused`), in place of any still
    // to be read; without `wholeFiles`, their games only.
    void Start(std::string_view eventPath, std::string_view kind, std::string_view date, bool finals,
               std::vector<std::string>* refused = nullptr, bool wholeFiles = true);
    // Then, in those files, every value of the games of the team with start
    // number `team` (the values a status change of it reads), the games of
    // a few files a step.
    void AddTeamGames(const std::string& team);
    void Stop();
    bool Pending() const { return !m_paths.empty(); }
    // Reads and deciphers the next file, or the next part of a large one (a
    // file that cannot be read is passed over); false when none is left.
    bool Step(const CStringCipher& cipher);

private:
    struct File {
        std::string path;
        bool whole = false; // else its games only
        // Where the whole file's values go on (section number, key index).
        int section = 1;
        int key = 0;
        std::string team; // else not the games of one team
    };
    bool StepTeamGames(const CStringCipher& cipher);
    std::deque<File> m_paths;
};

} // namespace heatfile
