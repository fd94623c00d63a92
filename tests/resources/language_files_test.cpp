// Every shipped language file parses and all of them hold the same sections and keys.
#include "platform/filewriter.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <filesystem>
#include <map>
#include <set>

namespace {

using Keys = std::map<std::string, std::set<std::string>>;

// Reads the key-file format: "[section]" lines and "key=value" lines, CR LF.
Keys parse(const std::string& bytes, std::string& problems)
{
    Keys keys;
    std::string section;
    size_t pos = 0;
    int line = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string text = bytes.substr(pos, end - pos);
        ++line;
        if (end < bytes.size() && (text.empty() || text.back() != '\r'))
            problems += "line " + std::to_string(line) + " does not end in CR LF\n";
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        pos = end + 1;
        if (text.empty())
            continue;
        if (text[0] == '[') {
            const auto close = text.find(']');
            if (close == std::string::npos) {
                problems += "line " + std::to_string(line) + ": unclosed section\n";
                continue;
            }
            section = text.substr(1, close - 1);
            if (keys.count(section))
                problems += "section [" + section + "] twice\n";
            keys[section];
            continue;
        }
        const auto eq = text.find('=');
        if (eq == std::string::npos || section.empty()) {
            problems += "line " + std::to_string(line) + ": not a key line\n";
            continue;
        }
        if (!keys[section].insert(text.substr(0, eq)).second)
            problems += "[" + section + "] " + text.substr(0, eq) + " twice\n";
    }
    return keys;
}

} // namespace

TEST(LanguageFiles, ShippedFilesParseAndAgree)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testsupport::builtProgramFolder()) / "Sprachen";
    std::map<std::string, Keys> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".dll")
            continue;
        const auto bytes = plat::readFile(plat::fromFsPath(e.path()));
        ASSERT_TRUE(bytes) << e.path();
        std::string problems;
        files[e.path().filename().string()] = parse(*bytes, problems);
        EXPECT_TRUE(problems.empty()) << e.path() << "\n" << problems;
    }
    ASSERT_TRUE(files.count("deutsch.dll"));
    ASSERT_TRUE(files.count("englisch.dll"));

    const Keys& reference = files["deutsch.dll"];
    for (const auto& [name, keys] : files) {
        for (const auto& [section, ks] : reference) {
            ASSERT_TRUE(keys.count(section)) << name << " lacks [" << section << "]";
            for (const auto& k : ks)
                EXPECT_TRUE(keys.at(section).count(k)) << name << " lacks [" << section << "] " << k;
        }
        for (const auto& [section, ks] : keys) {
            ASSERT_TRUE(reference.count(section)) << name << " has extra [" << section << "]";
            for (const auto& k : ks)
                EXPECT_TRUE(reference.at(section).count(k)) << name << " has extra [" << section << "] " << k;
        }
    }
}
