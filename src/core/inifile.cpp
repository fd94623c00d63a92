#include "core/inifile.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Opens for reading and writing, as the file is meant to be written back
// later; a file that cannot be opened so counts as missing. With `create` a
// missing file is created empty at once, an existing one is never truncated.
bool openAndRead(const std::string& path, bool create, std::string& content, bool readOnly = false)
{
    if (path.empty())
        return false;
    int flags = (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    if (create && !readOnly)
        flags |= O_CREAT;
    const int fd = ::open(plat::fsPath(path).c_str(), flags, 0666);
    if (fd < 0)
        return false;
    content.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A file read only in part must never be written back over the
            // whole one, so it counts as not loaded.
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// The leading decimal digits of `text` as a number, 0 when it begins otherwise.
int leadingNumber(std::string_view text)
{
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

CIniTextFile::CIniTextFile(int growBy)
    : m_growBy(growBy > 0 ? growBy : 4)
{
    EnsureSection(0);
}

CIniTextFile::~CIniTextFile()
{
    if (m_autoSave)
        Save(m_backupOnSave);
    Clear();
}

std::string CIniTextFile::PathForName(std::string_view name)
{
    // The folder of the running program. (A program path without any folder,
    // which elsewhere means the current directory, does not occur here: the
    // folder is always known.)
    return plat::joinPath(plat::programFolder(), name);
}

bool CIniTextFile::Load(std::string_view name, bool autoSave, bool createIfMissing, bool caseInsensitive,
                        bool backupOnSave)
{
    return LoadPath(PathForName(name), autoSave, createIfMissing, caseInsensitive, backupOnSave);
}

bool CIniTextFile::LoadPath(std::string_view path, bool autoSave, bool createIfMissing, bool caseInsensitive,
                            bool backupOnSave)
{
    // The file held so far goes back to disk first when it changed, whatever
    // its autoSave flag.
    if (!m_filePath.empty())
        Save(false);
    Clear();

    m_caseInsensitive = caseInsensitive;
    m_autoSave = autoSave;
    m_backupOnSave = backupOnSave;

    const std::string file(path);
    std::string content;
    if (!openAndRead(file, createIfMissing, content))
        return false;
    m_filePath = file;
    Parse(content);
    return true;
}

bool CIniTextFile::LoadPathReadOnly(std::string_view path, bool caseInsensitive)
{
    if (!m_filePath.empty())
        Save(false);
    Clear();

    m_caseInsensitive = caseInsensitive;
    m_autoSave = false;
    m_backupOnSave = false;

    std::string content;
    if (!openAndRead(std::string(path), false, content, true))
        return false;
    m_filePath = path;
    m_readOnly = true;
    Parse(content);
    return true;
}

void CIniTextFile::Parse(const std::string& content)
{
    ForgetLookups();
    int current = 0;
    std::string currentName;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        const size_t next = end == std::string::npos ? content.size() : end + 1;
        if (end == std::string::npos)
            end = content.size();
        std::string_view line(content.data() + pos, end - pos);
        if (end < content.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos = next;

        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The name enters the names list only with the section's first key line.
            current = ++m_lastSection;
            EnsureSection(current);
            currentName.assign(line.substr(1, line.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            m_keyLists[current].emplace_back(line);
            m_valueLists[current].emplace_back();
        } else {
            m_keyLists[current].emplace_back(line.substr(0, eq));
            m_valueLists[current].emplace_back(line.substr(eq + 1));
        }
        if (m_sectionNames.size() <= static_cast<size_t>(current))
            m_sectionNames.resize(current + 1);
        m_sectionNames[current] = currentName;
    }
}

bool CIniTextFile::Equal(std::string_view a, std::string_view b) const
{
    return m_caseInsensitive ? plat::equalsNoCase(a, b) : a == b;
}

std::string CIniTextFile::Fold(std::string_view name) const
{
    std::string folded(name);
    if (m_caseInsensitive) {
        // The folding of plat::equalsNoCase, which Equal uses.
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

void CIniTextFile::ForgetLookups()
{
    m_sectionIndex.reset();
    for (auto& index : m_keyIndex)
        index.reset();
}

int CIniTextFile::FindSection(std::string_view section) const
{
    // The first section of that name, counted from section 0.
    if (!m_sectionIndex) {
        m_sectionIndex.emplace();
        for (size_t i = 0; i < m_sectionNames.size(); ++i)
            m_sectionIndex->emplace(Fold(m_sectionNames[i]), static_cast<int>(i));
    }
    const auto it = m_sectionIndex->find(Fold(section));
    return it == m_sectionIndex->end() ? -1 : it->second;
}

int CIniTextFile::FindKey(int section, std::string_view key) const
{
    // The last line of that key in the section.
    std::optional<Index>& index = m_keyIndex[static_cast<size_t>(section)];
    if (!index) {
        index.emplace();
        const auto& keys = m_keyLists[static_cast<size_t>(section)];
        for (size_t i = 0; i < keys.size(); ++i)
            (*index)[Fold(keys[i])] = static_cast<int>(i);
    }
    const auto it = index->find(Fold(key));
    return it == index->end() ? -1 : it->second;
}

void CIniTextFile::EnsureSection(int number)
{
    const size_t need = static_cast<size_t>(number) + 1;
    if (m_keyLists.size() >= need)
        return;
    // The tables grow in whole steps, as every key file is built with a growth
    // step, and never by less than they hold already: growing by one step at
    // a time would copy them over and over in a file of many sections.
    if (m_keyLists.capacity() < need) {
        const size_t step = static_cast<size_t>(m_growBy);
        const size_t room = std::max((need + step - 1) / step * step, 2 * m_keyLists.capacity());
        m_keyLists.reserve(room);
        m_valueLists.reserve(room);
        m_keyIndex.reserve(room);
    }
    m_keyLists.resize(need);
    m_valueLists.resize(need);
    m_keyIndex.resize(need);
}

int CIniTextFile::AddSection(std::string_view name)
{
    const int number = ++m_lastSection;
    EnsureSection(number);
    const size_t named = m_sectionNames.size();
    if (named <= static_cast<size_t>(number))
        m_sectionNames.resize(number + 1);
    m_sectionNames[number] = std::string(name);
    if (m_sectionIndex) {
        // Sections skipped on the way get empty names, which a lookup of the
        // empty name finds from then on, as it would find any entry.
        if (named < static_cast<size_t>(number))
            m_sectionIndex->emplace(std::string(), static_cast<int>(named));
        // The new section comes after every other: an earlier one of the same
        // name stays the one that is found.
        m_sectionIndex->emplace(Fold(name), number);
    }
    return number;
}

std::string CIniTextFile::GetValue(std::string_view section, std::string_view key, std::string_view def) const
{
    const int s = FindSection(section);
    if (s < 0)
        return std::string(def);
    const int k = FindKey(s, key);
    if (k < 0)
        return std::string(def);
    const std::string& value = m_valueLists[s][k];
    const auto cut = value.rfind(';');
    return cut == std::string::npos ? value : value.substr(0, cut);
}

std::string CIniTextFile::WithoutLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

void CIniTextFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    // A line break inside a name or value would end its line on disk and
    // start another key or section there ("Neu\r\n2=X\r\n[Land]").
    std::string sectionBuffer, keyBuffer, valueBuffer;
    for (auto [text, buffer] : {std::pair{&section, &sectionBuffer}, std::pair{&key, &keyBuffer},
                                std::pair{&value, &valueBuffer}}) {
        if (text->find_first_of("\r\n") != std::string_view::npos) {
            *buffer = WithoutLineBreaks(*text);
            *text = *buffer;
        }
    }
    int s = FindSection(section);
    if (s < 0) {
        m_changed = true;
        s = AddSection(section);
    }
    const int k = FindKey(s, key);
    if (k >= 0) {
        std::string& stored = m_valueLists[s][k];
        if (!Equal(stored, value))
            m_changed = true;
        stored.assign(value);
        return;
    }
    m_changed = true;
    m_keyLists[s].emplace_back(key);
    m_valueLists[s].emplace_back(value);
    if (auto& index = m_keyIndex[static_cast<size_t>(s)])
        (*index)[Fold(key)] = static_cast<int>(m_keyLists[s].size() - 1);
}

bool CIniTextFile::DeleteKey(std::string_view section, std::string_view key)
{
    const int s = FindSection(section);
    if (s < 0)
        return false;
    const int k = FindKey(s, key);
    if (k < 0)
        return false;
    m_keyLists[s].erase(m_keyLists[s].begin() + k);
    m_valueLists[s].erase(m_valueLists[s].begin() + k);
    m_keyIndex[static_cast<size_t>(s)].reset();
    m_changed = true;
    return true;
}

bool CIniTextFile::EmptySection(std::string_view section)
{
    const int s = FindSection(section);
    if (s < 0)
        return false;
    m_keyLists[s].clear();
    m_valueLists[s].clear();
    m_keyIndex[static_cast<size_t>(s)].reset();
    m_changed = true;
    return true;
}

int CIniTextFile::GetSectionNames(std::vector<std::string>& out) const
{
    out.insert(out.end(), m_sectionNames.begin(), m_sectionNames.end());
    return static_cast<int>(m_sectionNames.size());
}

int CIniTextFile::GetKeys(std::string_view section, std::vector<std::string>& out) const
{
    const int s = FindSection(section);
    if (s < 0)
        return 0;
    out.insert(out.end(), m_keyLists[s].begin(), m_keyLists[s].end());
    return static_cast<int>(m_keyLists[s].size());
}

int CIniTextFile::GetSectionCount() const
{
    return m_lastSection;
}

void CIniTextFile::EmptyAll()
{
    // The section numbers stay taken: emptied sections are written as nothing
    // and sections set afterwards come after them.
    m_sectionNames.clear();
    for (auto& keys : m_keyLists)
        keys.clear();
    for (auto& values : m_valueLists)
        values.clear();
    ForgetLookups();
}

std::string CIniTextFile::Serialize() const
{
    std::string out;
    for (int s = 0; s <= m_lastSection; ++s) {
        const std::string* name =
            static_cast<size_t>(s) < m_sectionNames.size() ? &m_sectionNames[s] : nullptr;
        if (name && !name->empty()) {
            out += '[';
            out += *name;
            out += "]\r\n";
        }
        const auto& keys = m_keyLists[s];
        const auto& values = m_valueLists[s];
        for (size_t i = 0; i < keys.size(); ++i) {
            // A key line "=[x]" written as its value alone would read back as
            // a section line and carry the keys after it into a new section.
            const std::string& value = values[i];
            const bool readsAsSection = value.size() >= 2 && value.front() == '[' && value.back() == ']';
            if (!keys[i].empty() || readsAsSection) {
                out += keys[i];
                out += '=';
            }
            out += value;
            out += "\r\n";
        }
    }
    return out;
}

std::string CIniTextFile::MakeBackupName() const
{
    // Copies are numbered one above the highest number found in the last three
    // characters of any name in the file's folder that begins (letter case
    // aside) with the file's name without its extension, or its whole name when
    // it has none; so a copy of mannschaft_finale.dat raises the number for
    // mannschaft.dat too. The last three characters only: a copy numbered 1000
    // or more is not seen as the highest.
    const std::string folder = plat::folderOf(m_filePath);
    const std::string name = plat::fileNameOf(m_filePath);
    const auto dot = name.rfind('.');
    const std::string stem = plat::toLowerCp1252(dot == std::string::npos ? name : name.substr(0, dot));

    int highest = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(plat::fsPath(folder.empty() ? "." : folder), ec)) {
        const std::string entryName = plat::fromFsPath(entry.path().filename());
        if (plat::toLowerCp1252(entryName).compare(0, stem.size(), stem) != 0)
            continue;
        const std::string_view last =
            std::string_view(entryName).substr(entryName.size() > 3 ? entryName.size() - 3 : 0);
        highest = std::max(highest, leadingNumber(last));
    }

    char number[16];
    std::snprintf(number, sizeof number, ".%.3d", highest + 1);
    return m_filePath + number;
}

std::string CIniTextFile::Save(bool backup)
{
    m_lastSaveFailed = false;
    m_lastSaveError.clear();
    if (!m_changed)
        return {};
    if (m_filePath.empty()) {
        m_lastSaveFailed = true;
        m_lastSaveError = "no file loaded";
        return {};
    }
    if (m_readOnly) {
        // Loaded only to be read, often because it may not be written.
        m_lastSaveFailed = true;
        m_lastSaveError = ::access(plat::fsPath(m_filePath).c_str(), W_OK) != 0
                              ? plat::systemErrorText(errno)
                              : "opened for reading only";
        return {};
    }

    if (backup) {
        m_backupPath = MakeBackupName();
        // A copy that cannot be made does not stop the save.
        if (const auto old = plat::readFile(m_filePath))
            plat::writeFileAtomic(m_backupPath, *old);
    }

    // Written beside the old file and renamed over it, so a failed write
    // leaves the old file whole.
    const plat::WriteResult written = plat::writeFileAtomic(m_filePath, Serialize());
    if (!written.ok) {
        m_lastSaveFailed = true;
        m_lastSaveError = written.error;
        return {};
    }
    return m_backupPath;
}

void CIniTextFile::Clear()
{
    m_keyLists.clear();
    m_valueLists.clear();
    m_keyIndex.clear();
    m_sectionNames.clear();
    ForgetLookups();
    m_lastSection = 0;
    EnsureSection(0);
    m_filePath.clear();
    m_changed = false;
    m_readOnly = false;
}
