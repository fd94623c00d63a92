// Every shipped language file parses and all of them hold the same sections and keys.
#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include "support/fixtures.h"

#include <filesystem>
#include <map>
#include <set>

namespace {

using Keys = std::map<std::string, std::set<std::string>>;

class LanguageFiles : public testsupport::ProgramFolderTest {};

// Reads one language file through the key file and lists what is wrong with it.
Keys readKeys(const std::string& path, const std::string& bytes, std::string& problems)
{
    // Findings are gathered as text, so one run lists them all for a file; only a failed load ends
    // the check early, with an empty key map.
    Keys result;
    CIniTextFile f(4);
    if (!f.LoadPath(path, false, false, false, false)) {
        problems += "cannot be loaded\n";
        return result;
    }

    std::vector<std::string> names;
    f.GetSectionNames(names);
    // One name more than the section count is expected: entry 0 stands ahead of the real sections,
    // which is why the loop below starts at 1. With 3 sections, names must hold 4 entries.
    if (f.GetSectionCount() == 0 || names.size() != static_cast<size_t>(f.GetSectionCount()) + 1)
        problems += "a section without keys, or none at all\n";
    std::vector<std::string> lead;
    if (!names.empty() && f.GetKeys("", lead) > 0)
        problems += "lines before the first section\n";

    for (size_t i = 1; i < names.size(); ++i) {
        const std::string& section = names[i];
        if (section.empty()) {
            problems += "a section without keys or without a name\n";
            continue;
        }
        // Keys are fetched by section name, so a second section of the same name cannot be
        // examined apart from the first.
        if (result.count(section)) {
            problems += "section [" + section + "] twice\n"; // only the first would be read
            continue;
        }
        std::vector<std::string> keys;
        f.GetKeys(section, keys);
        auto& set = result[section];
        for (const auto& k : keys) {
            if (k.empty())
                problems += "[" + section + "] a blank line or a line beginning with \"=\"\n";
            else if (!set.insert(k).second)
                problems += "[" + section + "] " + k + " twice\n"; // only the later would be read
        }
    }

    // Every line is "key=value" when the file comes back unchanged from a rewrite.
    if (names.size() > 1) {
        // A key is put in and taken out again, so the content ends as it began and a byte that
        // differs after Save comes from the rewriting. The comparison is with bytes, which the
        // caller read before the file was touched.
        f.SetValue(names[1], "\x01probe", "x");
        f.DeleteKey(names[1], "\x01probe");
        f.Save(false);
        if (f.LastSaveFailed() || plat::readFile(path) != bytes)
            problems += "a line that a rewrite changes (a line without \"=\"?)\n";
    }

    // The reader ends a value before its last ";": a text holding one would show cut short.
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line[0] != '[' && line[0] != ';' && line.find(';') != std::string::npos)
            problems += "a text cut short at its \";\": " + line + "\n";
        start = end + 1;
    }

    for (size_t pos = bytes.find('\n'); pos != std::string::npos; pos = bytes.find('\n', pos + 1)) {
        // Testing pos first keeps bytes[pos - 1] inside the string when the file begins with a
        // line feed. The break limits a file with LF endings throughout to one message.
        if (pos == 0 || bytes[pos - 1] != '\r') {
            problems += "a line that does not end in CR LF\n";
            break;
        }
    }
    // The loop above looks at line feeds and so misses a final line that has none. The size is
    // tested first because size() - 2 would wrap round for a shorter file.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        problems += "the last line does not end in CR LF\n";
    return result;
}

} // namespace

TEST_F(LanguageFiles, ShippedFilesParseAndAgree)
{
    namespace fs = std::filesystem;
    // A copy, because the check rewrites each file.
    copyShippedResources();
    std::map<std::string, Keys> files;
    for (const auto& e : fs::directory_iterator(plat::fsPath(path("Sprachen")))) {
        if (e.path().extension() != ".dll")
            continue;
        const std::string file = plat::fromFsPath(e.path());
        const auto bytes = plat::readFile(file);
        ASSERT_TRUE(bytes) << file;
        std::string problems;
        files[e.path().filename().string()] = readKeys(file, *bytes, problems);
        EXPECT_TRUE(problems.empty()) << file << "\n" << problems;
    }
    // This must come before files["deutsch.dll"] below, because operator[] would add an empty
    // entry for a missing name and so yield an empty reference.
    ASSERT_TRUE(files.count("deutsch.dll"));
    ASSERT_TRUE(files.count("englisch.dll"));

    const Keys& reference = files["deutsch.dll"];
    for (const auto& [name, keys] : files) {
        for (const auto& [section, ks] : reference) {
            // This has to stop the test, because keys.at(section) below throws for a missing
            // section. The two loops check opposite directions and together demand equal sections
            // and keys.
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
