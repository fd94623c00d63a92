#include "pdf/urkundefile.h"

#include <vector>

namespace urkundefile {

namespace {

// The position of the section the settings live in: the first named section
// with key lines. A section line without keys is no section the key file can
// name, and it is not written back, so the section after it moves up to be
// the first; 0 when there is none.
int settingsSection(const CIniTextFile& file)
{
    for (int position = 1; position <= file.GetSectionCount(); ++position)
        if (!file.SectionNameAt(position).empty())
            return position;
    return 0;
}

} // namespace

const std::array<const char*, kKeyCount> kKeys = {
    "LandesverbandKopf", "LandesverbandSponsoren", "VereinKopf",        "VereinSponsoren", "ObererRand",
    "UntererRand",       "Spielernamen",           "maennl",            "weibl",           "mixed",
    "PfadFoto",          "HintergundfarbeJA",      "PunkteQuotientJA",  "ColorRotSchrift", "ColorGruenSchrift",
    "ColorBlauSchrift",  "ColorRot",               "ColorGruen",        "ColorBlau",       "800_600",
    "1024_768",          "2048_1536"};

Reading Read()
{
    Reading reading;
    CIniTextFile file(4);
    if (!settings::OpenForReading(file, kFileName))
        return reading;
    reading.opened = true;
    const CStringCipher cipher;
    const auto stored = settings::SectionValues(file, cipher, settingsSection(file));
    if (!stored)
        return reading;
    Values values;
    if (stored->size() == kKeyCount) {
        std::copy(stored->begin(), stored->end(), values.begin());
    } else if (stored->size() == kKeyCount - 1) {
        // The earlier layout has no points-and-quotient value.
        std::copy(stored->begin(), stored->begin() + PunkteQuotientJa, values.begin());
        std::copy(stored->begin() + PunkteQuotientJa, stored->end(), values.begin() + PunkteQuotientJa + 1);
        reading.earlierLayout = true;
    } else {
        return reading;
    }
    reading.values = values;
    return reading;
}

settings::WriteOutcome Write(const Values& values, plat::WriteFailure* failure)
{
    bool existed = false;
    CIniTextFile file(4);
    if (!settings::OpenForWriting(file, kFileName, existed, failure))
        return settings::WriteOutcome::OpenFailed;
    const CStringCipher cipher;
    if (const int position = settingsSection(file)) {
        // The stored section keeps its name; its keys are replaced.
        const std::string section(file.SectionNameAt(position));
        std::vector<std::string> keys;
        file.GetKeys(section, keys);
        for (const auto& key : keys)
            file.DeleteKey(section, key);
        for (size_t i = 0; i < kKeyCount; ++i)
            file.SetValue(section, cipher.Encrypt(kKeys[i]), cipher.Encrypt(values[i]));
    } else {
        settings::AppendSection(file, cipher, "Daten_Urkunde", std::vector<const char*>(kKeys.begin(), kKeys.end()),
                                std::vector<std::string>(values.begin(), values.end()));
    }
    return settings::SaveWritten(file, existed, failure);
}

} // namespace urkundefile
