/*
 * Reads and writes settings files whose section names, keys and values are all enciphered. Reading
 * goes from ReadSections through SectionValues to SectionReachable, which checks that a position
 * can be looked up by its name, and yields deciphered values in file order. Writing in WriteAnew
 * runs OpenForWriting, AppendSection for each section, then SaveWritten; the flag that tells
 * whether the file existed travels from the first to the last, so that a failed new file can be
 * removed. ReplaceFirstSection changes one section instead, and ReportWriteFailure turns a
 * plat::WriteFailure into a message.
 */
#include "settings/cipheredsettings.h"

#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace settings {

bool OpenForReading(CIniTextFile& file, std::string_view relName)
{
    // The sheet's pages and the view read the same file one after another:
    // unchanged, it is taken apart once.
    return file.LoadPathSharedByContent(CIniTextFile::PathForName(relName), true);
}

bool SectionReachable(const std::vector<std::string>& names, int position)
{
    // A section without key lines has no name in the list: an empty name
    // would find the part before the first section.
    const size_t at = static_cast<size_t>(position);
    // The test for a position below 1 comes first: a negative one has become a huge size_t in
    // `at`. With the names {"", "A", "b", "a"}, position 2 is reachable, while position 3 is not,
    // since a lookup of "a" would stop at position 1.
    if (position < 1 || at >= names.size() || names[at].empty())
        return false;
    for (size_t before = 1; before < at; ++before)
        if (plat::equalsNoCase(names[before], names[at]))
            return false;
    return true;
}

std::optional<std::vector<std::string>> SectionValues(const CIniTextFile& file, const CStringCipher& cipher,
                                                      int position)
{
    if (position < 1 || position > file.GetSectionCount())
        return std::nullopt;
    std::vector<std::string> names;
    file.GetSectionNames(names);
    if (!SectionReachable(names, position))
        return std::nullopt;
    const std::string& section = names[static_cast<size_t>(position)];
    std::vector<std::string> keys;
    file.GetKeys(section, keys);
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const std::string& key : keys)
        values.push_back(cipher.Decrypt(file.GetValue(section, key, "")));
    return values;
}

std::optional<std::vector<std::string>> SectionValues(const CIniTextFile& file, const CStringCipher& cipher,
                                                      int position, size_t keyCount)
{
    auto values = SectionValues(file, cipher, position);
    if (!values || values->size() != keyCount)
        return std::nullopt;
    return values;
}

SectionsRead ReadSections(std::string_view relName, const std::vector<WantedSection>& wanted)
{
    SectionsRead read;
    CIniTextFile file(4);
    if (!OpenForReading(file, relName))
        return read;
    read.opened = true;
    read.sectionCount = file.GetSectionCount();
    const CStringCipher cipher;
    // One entry for each wanted section, in the order asked for: a section that was turned down
    // leaves an empty optional, and the indexes of the others hold.
    for (const WantedSection& w : wanted)
        read.values.push_back(SectionValues(file, cipher, w.position, w.keyCount));
    return read;
}

void AppendSection(CIniTextFile& file, const CStringCipher& cipher, std::string_view name,
                   const std::vector<const char*>& keys, const std::vector<std::string>& values)
{
    // Enciphered once, outside the loop: a fresh salt for each key would give each its own section
    // name and scatter them over several sections.
    const std::string section = cipher.Encrypt(std::string(name));
    // A list of values that is too short is filled up with empty texts, so the section still gets
    // the key count that readers insist on.
    for (size_t i = 0; i < keys.size(); ++i)
        file.SetValue(section, cipher.Encrypt(keys[i]), cipher.Encrypt(i < values.size() ? values[i] : ""));
}

plat::WriteFailure ReplaceFirstSection(std::string_view relName, const CStringCipher& cipher, std::string_view name,
                                       const std::vector<const char*>& keys, const std::vector<std::string>& values)
{
    CIniTextFile file(4);
    errno = 0;
    if (!file.Load(relName, false, true, true, false)) {
        const int err = errno;
        return ini::LoadFailure(file, err);
    }
    std::string section;
    std::vector<std::string> old;
    if (ini::SectionKeys(file, 1, section, old)) {
        // The old key names carry other salts, so SetValue would not match them with the new ones:
        // without the deletion, eight old and eight new keys would make sixteen, and the section
        // would fail the count check.
        for (const std::string& key : old)
            file.DeleteKey(section, key);
    } else {
        section = cipher.Encrypt(std::string(name));
    }
    for (size_t i = 0; i < keys.size(); ++i)
        file.SetValue(section, cipher.Encrypt(keys[i]), cipher.Encrypt(i < values.size() ? values[i] : ""));
    file.Save(false);
    return file.LastSaveFailure();
}

bool IsFlagSet(std::string_view value)
{
    return ReadCellInteger(value) == 1;
}

double DecimalValue(std::string_view text)
{
    std::string number(text);
    // The first point or comma becomes a point, so "12,5" is read as "12.5"; infinity and NaN end
    // as 0.
    const size_t separator = number.find_first_of(".,");
    if (separator != std::string::npos)
        number[separator] = '.';
    const double value = ReadCellReal(number);
    return std::isfinite(value) ? value : 0.0;
}

bool OpenForWriting(CIniTextFile& file, std::string_view relName, bool& existedBefore, plat::WriteFailure* failure)
{
    const std::string path = CIniTextFile::PathForName(relName);
    // Asked before Load, which may create the file and would then make the answer true in any
    // case.
    existedBefore = plat::fileExists(path);
    errno = 0;
    if (file.Load(relName, false, true, true, false))
        return true;
    if (failure)
        *failure = ini::LoadFailure(file, errno);
    return false;
}

WriteOutcome SaveWritten(CIniTextFile& file, bool existedBefore, plat::WriteFailure* failure)
{
    file.Save(false);
    if (!file.LastSaveFailed())
        return WriteOutcome::Written;
    if (failure)
        *failure = file.LastSaveFailure();
    // Opening created the file empty; the failed write leaves it so.
    if (!existedBefore) {
        // The error_code form does not throw for a file system error, and a failed removal does
        // not hide the write failure noted above.
        std::error_code ignored;
        std::filesystem::remove(plat::fsPath(file.FilePath()), ignored);
    }
    return WriteOutcome::WriteFailed;
}

WriteOutcome WriteAnew(std::string_view relName, const std::vector<PlainSection>& sections,
                       plat::WriteFailure* failure)
{
    bool existed = false;
    CIniTextFile file(4);
    if (!OpenForWriting(file, relName, existed, failure))
        return WriteOutcome::OpenFailed;
    if (file.GetSectionCount() > 0)
        file.EmptyAll();
    const CStringCipher cipher;
    for (const PlainSection& section : sections)
        AppendSection(file, cipher, section.name, section.keys, section.values);
    return SaveWritten(file, existed, failure);
}

void ReportWriteFailure(std::string_view languageName, std::string_view relName, int reasonNumber,
                        bool finalBreak, const plat::WriteFailure& failure, QWidget* owner)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, languageName);
    // "The rights are missing" only where the system says so (not for a
    // read-only file system, a full disk or a missing folder).
    if (reasonNumber == 33 && failure.error != EACCES && failure.error != EPERM)
        reasonNumber = 37;
    // The name as the file system shows it; outside the program folder its
    // whole path, and no word of the program's "Sonstiges".
    const bool beside = plat::writesBesideProgram();
    const std::string shown = beside ? plat::normalizeSeparators(relName) : plat::programFileToWrite(relName);
    // Depends on the number as changed above: 33 with a full disk (ENOSPC) has become 37 and,
    // outside the program folder, takes the text about the own folder, while 33 with EACCES keeps
    // its message.
    const std::string reason = reasonNumber == 37 && !beside
                                   ? texts.GetValue(lang::kMessageSection, "msgFehler37_eigener_Ordner", "")
                                   : lang::messageText(texts, reasonNumber);
    std::string text = lang::messageText(texts, 24) + "\n" + shown + "\n" + reason + "\n"
                       + lang::writeFailureText(texts, failure);
    if (finalBreak)
        text += "\n";
    plat::messageBox(text, lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, owner);
}

} // namespace settings
