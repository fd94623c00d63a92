/*
 * Reads and writes the two sections of the association file, giving each position in the value
 * lists a fixed meaning, while the enciphering and the file work are left to
 * settings::ReadSections and settings::WriteAnew.
 */
#include "settings/associationfile.h"


namespace associationfile {

namespace {

// The order is the file's order: readers index the values, so [0] must stay the title, and the
// list needs exactly kAssociationKeys entries or ReadSections turns the section down.
const std::vector<const char*> kAssociationKeyNames = {"Titel",     "Gruendungsjahr", "Homepage",
                                                       "Zustaendigkeitsbereich", "Anschrift", "File_LEV",
                                                       "Anzeige_in_Ausdruck",    "File_LEV_Rechts"};
const std::vector<const char*> kSponsorKeyNames = {"File_Sponsor_1", "File_Sponsor_2",      "File_Sponsor_3",
                                                   "File_Sponsor_4", "File_Sponsor_5",      "Anzeige_in_Ausdruck",
                                                   "Anzeige_Vorschau"};

} // namespace

Reading Read()
{
    const settings::SectionsRead read =
        settings::ReadSections(kFileName, {{1, kAssociationKeys}, {2, kSponsorKeys}});
    Reading reading;
    reading.opened = read.opened;
    // ReadSections leaves its values empty when the file did not open, so indexing them is allowed
    // only here.
    if (read.opened) {
        reading.association = read.values[0];
        reading.sponsors = read.values[1];
    }
    return reading;
}

std::optional<std::string> ReadTitle()
{
    const Reading reading = Read();
    if (!reading.association)
        return std::nullopt;
    return (*reading.association)[0];
}

settings::WriteOutcome Write(const std::vector<std::string>& association, const std::vector<std::string>& sponsors,
                             plat::WriteFailure* failure)
{
    return settings::WriteAnew(kFileName,
                               {{"Landesverband", kAssociationKeyNames, association},
                                {"Sponsoren", kSponsorKeyNames, sponsors}},
                               failure);
}

} // namespace associationfile
