#pragma once
// What the enciphered settings files in "Sonstiges" share. Every section
// name, key and value is enciphered with a fresh salt, so the same name never
// looks alike twice: readers take a section by its position among the named
// sections (from 1) and its keys in file order, and accept a section only
// with the key count its writer gives it.

#include "core/inifile.h"
#include "core/stringcipher.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace settings {

// Opens `relName` (relative to the program folder) for reading only, names
// compared without regard to case. False when it is missing or unreadable.
bool OpenForReading(CIniTextFile& file, std::string_view relName);

// Whether the section at `position` of the names GetSectionNames gives can
// be reached by its name: it has key lines (else its name is not known) and
// no section before it bears the same name (a lookup finds the first).
bool SectionReachable(const std::vector<std::string>& names, int position);

// The deciphered values of the named section at `position`, in key order;
// nothing when the file has no section there or it cannot be reached.
std::optional<std::vector<std::string>> SectionValues(const CIniTextFile& file, const CStringCipher& cipher,
                                                      int position);
// The same when the section holds exactly `keyCount` keys, else nothing.
std::optional<std::vector<std::string>> SectionValues(const CIniTextFile& file, const CStringCipher& cipher,
                                                      int position, size_t keyCount);

// Sections of a file read by position: whether the file opened, how many
// named sections it has, and for each section asked for its deciphered
// values when it holds exactly the count of keys asked for.
struct WantedSection {
    int position = 0;
    size_t keyCount = 0;
};
struct SectionsRead {
    bool opened = false;
    int sectionCount = 0;
    std::vector<std::optional<std::vector<std::string>>> values; // one per section asked for
};
SectionsRead ReadSections(std::string_view relName, const std::vector<WantedSection>& wanted);

// Appends a section: its name enciphered once, each key and value on its own.
void AppendSection(CIniTextFile& file, const CStringCipher& cipher, std::string_view name,
                   const std::vector<const char*>& keys, const std::vector<std::string>& values);

// Writes `values` under `keys` as the first section of `relName`, the file
// made when missing: a first section that is there keeps its name and gets
// the new keys in place of its old ones, else section `name` is added. No
// backup copy. What failed when the file can be neither opened nor written
// (nothing failed when it was written).
plat::WriteFailure ReplaceFirstSection(std::string_view relName, const CStringCipher& cipher, std::string_view name,
                         const std::vector<const char*>& keys, const std::vector<std::string>& values);

// A stored flag is set only when its leading decimal number is 1.
bool IsFlagSet(std::string_view value);
// A decimal number from the beginning of a typed or stored text (a margin),
// 0 when there is none: the same on every system, with a point or a comma
// before the decimals.
double DecimalValue(std::string_view text);
// A flag as the writers store it.
inline std::string FlagText(bool set)
{
    return set ? "1" : "0";
}

// Opens `relName` to be written, created empty when missing (names compared
// without regard to case); `existedBefore` tells whether it was there. False
// when it can be neither opened nor created, with what failed in `failure`.
bool OpenForWriting(CIniTextFile& file, std::string_view relName, bool& existedBefore,
                    plat::WriteFailure* failure = nullptr);

// How a writer ended.
enum class WriteOutcome { Written, OpenFailed, WriteFailed };

// A section to write: its plain name, its keys and their values.
struct PlainSection {
    std::string name;
    const std::vector<const char*>& keys;
    std::vector<std::string> values;
};
// Writes the file anew with the sections in order, nothing of the old
// content kept (a file without any named section keeps its loose lines
// above them).
WriteOutcome WriteAnew(std::string_view relName, const std::vector<PlainSection>& sections,
                       plat::WriteFailure* failure = nullptr);

// Writes the changed file without a backup copy. A file that this save
// created (`existedBefore` false) is removed again when the write failed, so
// that no empty file is left behind. What failed goes to `failure`.
WriteOutcome SaveWritten(CIniTextFile& file, bool existedBefore, plat::WriteFailure* failure = nullptr);

// The box for a settings file that could not be written: "msgFehler24", the
// file's name, message `reasonNumber`, then the line of `failure` with the
// system's reason (each on a line of its own, and a final line break with
// `finalBreak`), captioned "Titel_Fehler", from the language file of
// `languageName`. Message 33 says the rights are missing: where the system
// gave another reason, message 37 stands in its place. Where the program
// writes outside its folder, the file's whole path is shown, and message 37
// gives way to "msgFehler37_eigener_Ordner", which speaks of that folder.
// Without the language file the texts are empty; the path and the reason
// still show.
void ReportWriteFailure(std::string_view languageName, std::string_view relName, int reasonNumber,
                        bool finalBreak, const plat::WriteFailure& failure, QWidget* owner = nullptr);

} // namespace settings
