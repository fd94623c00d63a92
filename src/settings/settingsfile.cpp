#include "settings/settingsfile.h"

#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace settingsfile {

namespace {

const std::vector<const char*> kPlaceRangeKeys = {"Font_Von",  "Font_Bis",  "Font2_Von",          "Font2_Bis",
                                                  "Font3_Von", "Font3_Bis", "Anzeige_in_Ausdruck"};
const std::vector<const char*> kFontKeys = {"Facename", "Size",    "Bold",       "Italic",    "Strikeout",
                                            "Underline", "ColorRot", "ColorGruen", "ColorBlau", "Anzeige_in_ListView"};
const std::vector<const char*> kPointsKeys = {"Punkte_Sieg", "Punkte_Unentschieden", "Punkte_Niederlage"};
const std::vector<const char*> kListViewKeys = {"Facename",  "Size",     "Bold",       "Italic",
                                                "Strikeout", "Underline", "ColorRot",   "ColorGruen",
                                                "ColorBlau", "Anzeige_in_ListView", "Standardeinstellungen"};
const std::vector<const char*> kNoKeys;

bool isLayoutPosition(int position)
{
    return position >= 1 && position <= kSectionCount;
}

// A section the writer can set keys in by its name. A name holding a line
// break reads back as it stands, but the key file writes names without line
// breaks: its keys would land in another section, or a new one at the end.
bool writable(const std::vector<std::string>& names, int position)
{
    return settings::SectionReachable(names, position)
           && names[static_cast<size_t>(position)].find_first_of("\r\n") == std::string::npos;
}

void append(CIniTextFile& file, const CStringCipher& cipher, int position, const std::vector<std::string>& values)
{
    settings::AppendSection(file, cipher, SectionName(position), KeyNames(position), values);
}

// Replaces the keys of the section at the position, or appends it after the
// sections missing before it. False when the section at the position cannot
// be written by its name.
bool writeInPlace(CIniTextFile& file, const CStringCipher& cipher, const SectionWrite& write)
{
    const int count = file.GetSectionCount();
    if (count < write.position) {
        for (int missing = count + 1; missing < write.position; ++missing)
            append(file, cipher, missing, NewFileValues(missing));
        append(file, cipher, write.position, write.values);
        return true;
    }
    std::vector<std::string> names;
    file.GetSectionNames(names);
    if (!writable(names, write.position))
        return false;
    const std::string section = names[static_cast<size_t>(write.position)];
    // Every key line goes (the section is found by its name, as the first
    // of that name).
    file.EmptySection(section);
    const std::vector<const char*>& keyNames = KeyNames(write.position);
    for (size_t i = 0; i < keyNames.size(); ++i)
        file.SetValue(section, cipher.Encrypt(keyNames[i]),
                      cipher.Encrypt(i < write.values.size() ? write.values[i] : ""));
    return true;
}

// A section that cannot be written by its name (one without key lines, one
// named like a section before it, or one whose name holds a line break)
// stands where a section is to be written, or the file would not read back
// as it is held: the file is written anew in layout order. Sections that can
// be reached keep their lines (but those that would not read back as they
// are), the others in the layout get their new-file values, and those after
// it are left out.
void rebuild(CIniTextFile& file, const CStringCipher& cipher, const std::vector<SectionWrite>& writes)
{
    struct Kept {
        std::string name;
        std::vector<std::pair<std::string, std::string>> lines;
    };
    const int count = file.GetSectionCount();
    std::vector<std::string> names;
    file.GetSectionNames(names);
    std::vector<std::optional<Kept>> kept(static_cast<size_t>(count) + 1);
    for (int p = 1; p <= count; ++p) {
        const size_t at = static_cast<size_t>(p);
        if (!writable(names, p))
            continue;
        Kept section{names[at], {}};
        std::vector<std::string> keys;
        file.GetKeys(names[at], keys);
        // A line that would not read back as itself (a blank one, say) is left out.
        for (const std::string& key : keys) {
            std::string value = CIniTextFile::WithoutLineBreaks(file.GetValue(names[at], key, ""));
            std::string line = CIniTextFile::WithoutLineBreaks(key);
            if (CIniTextFile::LineReadsBack(line, value))
                section.lines.emplace_back(std::move(line), std::move(value));
        }
        if (section.lines.empty())
            continue;
        kept[at] = std::move(section);
    }

    // Written anew from the first position on: nothing of the old sections
    // keeps a number (an emptied one would still count in the file held).
    const std::string path = file.FilePath();
    file.Clear();
    file.StartAnew(path, true);
    for (int p = 1; p <= std::max<int>(count, kSectionCount); ++p) {
        const auto written = std::find_if(writes.begin(), writes.end(),
                                          [p](const SectionWrite& w) { return w.position == p; });
        if (written != writes.end()) {
            append(file, cipher, p, written->values);
        } else if (p <= count && kept[static_cast<size_t>(p)]) {
            const Kept& section = *kept[static_cast<size_t>(p)];
            for (const auto& [key, value] : section.lines)
                file.SetValue(section.name, key, value);
        } else if (isLayoutPosition(p)) {
            append(file, cipher, p, NewFileValues(p));
        }
    }
}

} // namespace

std::string SectionName(int position)
{
    switch (position) {
    case kPoints:
        return "Page_2_Points";
    case kListView:
        return "Page_3_ListView";
    default:
        return "Page_1_Font_" + std::to_string(position);
    }
}

const std::vector<const char*>& KeyNames(int position)
{
    switch (position) {
    case kPlaceRanges:
        return kPlaceRangeKeys;
    case kFontRange1:
    case kFontRange2:
    case kFontRange3:
        return kFontKeys;
    case kPoints:
        return kPointsKeys;
    case kListView:
        return kListViewKeys;
    default:
        return kNoKeys;
    }
}

size_t KeyCount(int position)
{
    return KeyNames(position).size();
}

std::vector<std::string> NewFileValues(int position)
{
    switch (position) {
    case kPlaceRanges:
        return {"1", "2", "3", "4", "5", "6", "0"};
    case kPoints:
        return {"2", "1", "0"};
    case kListView:
        // "Bold" holds the normal weight, which every reader takes as not bold.
        return {"Arial", "140", "400", "0", "0", "0", "0", "0", "0", "0", "0"};
    default:
        if (position >= kFontRange1 && position <= kFontRange3)
            return {"Arial", "140", "400", "0", "0", "0", "0", "0", "0", "0"};
        return {};
    }
}

SectionRead ReadSection(int position)
{
    const settings::SectionsRead read =
        settings::ReadSections(kFileName, {{position, KeyCount(position)}});
    SectionRead section;
    section.opened = read.opened;
    section.sectionCount = read.sectionCount;
    if (read.opened)
        section.values = read.values[0];
    return section;
}

settings::WriteOutcome Write(const std::vector<SectionWrite>& sections, plat::WriteFailure* failure)
{
    bool existed = false;
    CIniTextFile file(4);
    if (!settings::OpenForWriting(file, kFileName, existed, failure))
        return settings::WriteOutcome::OpenFailed;
    const CStringCipher cipher;
    if (!existed)
        for (int p = 1; p <= kSectionCount; ++p)
            append(file, cipher, p, NewFileValues(p));

    std::vector<SectionWrite> writes;
    for (const SectionWrite& s : sections)
        if (isLayoutPosition(s.position))
            writes.push_back(s);
    bool inPlace = true;
    for (const SectionWrite& s : writes) {
        if (!writeInPlace(file, cipher, s)) {
            inPlace = false;
            break;
        }
    }
    // Written in place, the file must still read back section by section:
    // a damaged section elsewhere (one without a name) would lose its place
    // and move the written ones.
    if (!inPlace || !file.ReadsBackAsHeld())
        rebuild(file, cipher, writes);
    // What the next reading would not find is not written.
    if (!file.ReadsBackAsHeld()) {
        if (failure)
            *failure = {plat::WriteFailure::Kind::ReadBack, file.FilePath(), 0};
        const std::string made = file.FilePath();
        file.Clear();
        if (!existed) {
            std::error_code ignored;
            std::filesystem::remove(plat::fsPath(made), ignored);
        }
        return settings::WriteOutcome::WriteFailed;
    }
    return settings::SaveWritten(file, existed, failure);
}

} // namespace settingsfile
