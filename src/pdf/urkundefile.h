#pragma once
// "Sonstiges\Urkunde.ini": the certificate settings dialog's choices from one
// run to the next. One enciphered section ("Daten_Urkunde") of 22 keys taken
// by position; the earlier layout of 21 keys (without "PunkteQuotientJA") is
// read too. A save deletes the first section's keys and appends the 22 anew.

#include "settings/cipheredsettings.h"

#include <array>
#include <optional>
#include <string>

namespace urkundefile {

inline constexpr const char* kFileName = "Sonstiges\\Urkunde.ini";
inline constexpr size_t kKeyCount = 22;

// The values in the order of the keys, plain text.
enum Key {
    LandesverbandKopf,
    LandesverbandSponsoren,
    VereinKopf,
    VereinSponsoren,
    ObererRand,
    UntererRand,
    Spielernamen,
    Maennl,
    Weibl,
    Mixed,
    PfadFoto,
    HintergrundJa,
    PunkteQuotientJa,
    ColorRotSchrift,
    ColorGruenSchrift,
    ColorBlauSchrift,
    ColorRot,
    ColorGruen,
    ColorBlau,
    Res800x600,
    Res1024x768,
    Res2048x1536,
};
using Values = std::array<std::string, kKeyCount>;
extern const std::array<const char*, kKeyCount> kKeys;

struct Reading {
    bool opened = false;
    // The values when the first section held 22 keys, or 21 of the earlier
    // layout (its points-and-quotient value then stays nothing).
    std::optional<Values> values;
    bool earlierLayout = false;
};
Reading Read();

// Replaces the first section's keys (or appends "Daten_Urkunde") by the 22.
settings::WriteOutcome Write(const Values& values, plat::WriteFailure* failure = nullptr);

} // namespace urkundefile
