// The key file, the reader of every INI-style file (language files, settings,
// event, heat and player files): loaded from disk as the program loads it,
// walked by position, changed, written back and read again.
#include "core/inifile.h"
#include "fuzz_support.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    return 0;
}

namespace {

// Every section by position, every key by its stored name, as readers of
// enciphered files and of language files do.
std::vector<std::string> walk(const CIniTextFile& file)
{
    std::vector<std::string> seen;
    std::vector<std::string> names;
    file.GetSectionNames(names);
    fuzzsupport::check(static_cast<int>(names.size()) <= file.GetSectionCount() + 1, "names beyond the last section");
    for (const std::string& name : names) {
        std::vector<std::string> keys;
        file.GetKeys(name, keys);
        for (const std::string& key : keys)
            seen.push_back(file.GetValue(name, key, ""));
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string typed = bytes.substr(0, 64);
    fuzzsupport::writeFile("Sonstiges/fuzz.ini", bytes);

    {
        // Read only, case-sensitive (a language file) and case-insensitive.
        CIniTextFile file(4);
        fuzzsupport::check(file.Load("Sonstiges\\fuzz.ini", false, false, false, false), "load");
        walk(file);
        CIniTextFile noCase(4);
        noCase.Load("Sonstiges\\fuzz.ini", false, false, true, false);
        walk(noCase);
    }

    std::string written;
    {
        // A settings file: changed in memory and written back at the end.
        CIniTextFile file(4);
        file.Load("Sonstiges\\fuzz.ini", true, true, true, false);
        std::vector<std::string> names;
        file.GetSectionNames(names);
        if (names.size() > 1) {
            std::vector<std::string> keys;
            file.GetKeys(names[1], keys);
            if (!keys.empty()) {
                file.SetValue(names[1], keys.front(), "changed");
                file.DeleteKey(names[1], keys.back());
            }
        }
        file.SetValue("Neu", "Schluessel", "Wert");
        // A value as a user might type it: any bytes, ";" and "=" among them.
        file.SetValue("Neu", "Getippt", typed);
        file.Save(true);
        fuzzsupport::check(!file.LastSaveFailed(), "save");
        written = fuzzsupport::path("Sonstiges/fuzz.ini");
    }

    {
        // What was written reads back, and a second rewrite keeps it.
        CIniTextFile again(4);
        fuzzsupport::check(again.LoadPath(written, false, false, true, false), "reload");
        fuzzsupport::check(again.GetValue("Neu", "Schluessel", "") == "Wert", "the new key survives a rewrite");
        fuzzsupport::check(again.GetValue("Neu", "Getippt", "") == CIniTextFile::WithoutLineBreaks(typed),
                           "a typed value reads back whole");
        walk(again);
    }
    fuzzsupport::removeAll("Sonstiges");
    return 0;
}
