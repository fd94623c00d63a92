#pragma once
// "Sonstiges\Eigenschafts_Werte.ini", the settings sheet's file: six named
// sections in this order, every name, key and value enciphered.
//   1 "Page_1_Font_1"     the three place ranges and the printout flag (7 keys)
//   2-4 "Page_1_Font_2..4" the print font of place range 1, 2, 3 (10 keys)
//   5 "Page_2_Points"     the points for a win, a draw and a loss (3 keys)
//   6 "Page_3_ListView"   the main list's font (11 keys)
// Readers take sections by position (cipheredsettings.h).

#include "settings/cipheredsettings.h"

#include <optional>
#include <string>
#include <vector>

namespace settingsfile {

inline constexpr const char* kFileName = "Sonstiges\\Eigenschafts_Werte.ini";

enum Position : int {
    kPlaceRanges = 1,
    kFontRange1 = 2,
    kFontRange2 = 3,
    kFontRange3 = 4,
    kPoints = 5,
    kListView = 6,
    kSectionCount = 6,
};

// The plain section name, the key names and the count of section `position`.
std::string SectionName(int position);
const std::vector<const char*>& KeyNames(int position);
size_t KeyCount(int position);
// What a newly created file holds in section `position`.
std::vector<std::string> NewFileValues(int position);

// Reading one section: whether the file opened, how many named sections it
// has, and the section's deciphered values when it holds exactly its count
// of keys.
struct SectionRead {
    bool opened = false;
    int sectionCount = 0;
    std::optional<std::vector<std::string>> values;
};
SectionRead ReadSection(int position);

// One section to write, with its values in key order.
struct SectionWrite {
    int position = 0;
    std::vector<std::string> values;
};

// Writes the sections given, each in its place: a section that is there gets
// its keys replaced; a file that lacks sections before it first gets them
// with their new-file values, so every section stays at its position. A new
// file starts with all six sections' new-file values.
settings::WriteOutcome Write(const std::vector<SectionWrite>& sections, plat::WriteFailure* failure = nullptr);

} // namespace settingsfile
