#pragma once
// "Sonstiges\Landesverband_Sponsoren.ini": the association's particulars,
// logos and sponsors, written by the old association dialog. Two enciphered
// sections, taken by position:
//   "Landesverband" (8 keys): title, founding year, homepage, area of
//       responsibility, address, left logo, show flag, right logo
//   "Sponsoren" (7 keys): sponsor pictures 1 to 5, show flag, preview flag
// The team start card takes the association's title from it.

#include "settings/cipheredsettings.h"

#include <optional>
#include <string>
#include <vector>

namespace associationfile {

inline constexpr const char* kFileName = "Sonstiges\\Landesverband_Sponsoren.ini";
inline constexpr size_t kAssociationKeys = 8;
inline constexpr size_t kSponsorKeys = 7;

struct Reading {
    bool opened = false;
    // Each when its section is there with its count of keys.
    std::optional<std::vector<std::string>> association;
    std::optional<std::vector<std::string>> sponsors;
};

Reading Read();

// The association's title when the first section holds its eight keys.
std::optional<std::string> ReadTitle();

// Replaces the file with the two sections.
settings::WriteOutcome Write(const std::vector<std::string>& association, const std::vector<std::string>& sponsors,
                             plat::WriteFailure* failure = nullptr);

} // namespace associationfile
