#include "core/inifile.h"

#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Opens for reading and writing, as the file is meant to be written back
// later; a file that cannot be opened so counts as missing. With `create` a
// missing file is created empty at once, an existing one is never truncated.
int openForLoad(const std::string& path, bool create, bool readOnly)
{
    if (path.empty())
        return -1;
    int flags = (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    if (create && !readOnly)
        flags |= O_CREAT;
    return ::open(plat::fsPath(path).c_str(), flags, 0666);
}

// The whole file; false after a read error part-way, for a file read only in
// part must never be written back over the whole one.
bool readAll(int fd, std::string& content)
{
    // Straight into the text, made as large as the file says it is (and
    // larger while a file that grows gives more).
    struct stat st {};
    const size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    content.resize(expected + 1);
    size_t done = 0;
    for (;;) {
        if (done == content.size())
            content.resize(content.size() * 2);
        const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            content.clear();
            return false;
        }
        if (n == 0) {
            content.resize(done);
            return true;
        }
        done += static_cast<size_t>(n);
    }
}

bool openAndRead(const std::string& path, bool create, std::string& content, bool readOnly = false)
{
    const int fd = openForLoad(path, create, readOnly);
    if (fd < 0)
        return false;
    const bool read = readAll(fd, content);
    ::close(fd);
    return read;
}

// Whether `text` holds a CR or an LF. (Two scans of the whole text: a search
// for either of two characters looks at the two for every character.)
bool hasLineBreak(std::string_view text)
{
    return !text.empty()
           && (std::memchr(text.data(), '\r', text.size()) != nullptr
               || std::memchr(text.data(), '\n', text.size()) != nullptr);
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

struct CIniTextFile::Content {
    std::vector<std::vector<std::string>> keyLists;
    std::vector<std::vector<std::string>> valueLists;
    std::vector<std::string> sectionNames;
    int lastSection = 0;
    // The lookups, built when first needed, under the letter-case rule of
    // the key file that read the content.
    bool fold = true;
    std::optional<Index> sectionIndex;
    std::vector<std::optional<Index>> keyIndex;

    Index NewIndex() const { return Index(8, NameHash{fold}, NameEqual{fold}); }
};

namespace {

// Files read through LoadPathShared, the last few used, each known by what
// the file system says of it: a file changed or replaced since is read
// again. A path may stand more than once, with different contents: a file
// changed and then put back finds its earlier content.
constexpr std::size_t kSharedFilesKept = 16;

struct SharedFile {
    std::string path;
    bool fold = false;
    struct stat st {};
    std::string bytes;             // what was read
    std::shared_ptr<void> content; // a key file's Content
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::vector<SharedFile>& sharedFiles()
{
    static std::vector<SharedFile> files;
    return files;
}

} // namespace

CIniTextFile::CIniTextFile(int growBy)
    : m_content(std::make_shared<Content>())
    , m_growBy(growBy > 0 ? growBy : 4)
{
    EnsureSection(0);
}

CIniTextFile::Content& CIniTextFile::Own()
{
    // Content shared with other key files is copied before it changes.
    if (m_content.use_count() > 1)
        m_content = std::make_shared<Content>(*m_content);
    return *m_content;
}

CIniTextFile::~CIniTextFile()
{
    if (m_autoSave)
        Save(m_backupOnSave);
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

void CIniTextFile::StartLoad(bool autoSave, bool caseInsensitive, bool backupOnSave)
{
    // The file held so far goes back to disk first when it changed, whatever
    // its autoSave flag.
    if (!m_filePath.empty())
        Save(false);
    Clear();
    m_caseInsensitive = caseInsensitive;
    m_content->fold = caseInsensitive;
    m_autoSave = autoSave;
    m_backupOnSave = backupOnSave;
}

bool CIniTextFile::LoadPath(std::string_view path, bool autoSave, bool createIfMissing, bool caseInsensitive,
                            bool backupOnSave)
{
    StartLoad(autoSave, caseInsensitive, backupOnSave);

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
    StartLoad(false, caseInsensitive, false);

    std::string content;
    if (!openAndRead(std::string(path), false, content, true))
        return false;
    m_filePath = path;
    m_readOnly = true;
    Parse(content);
    return true;
}

bool CIniTextFile::LoadPathShared(std::string_view path, bool caseInsensitive)
{
    return LoadShared(path, caseInsensitive, true);
}

bool CIniTextFile::LoadPathSharedByContent(std::string_view path, bool caseInsensitive)
{
    return LoadShared(path, caseInsensitive, false);
}

bool CIniTextFile::LoadShared(std::string_view path, bool caseInsensitive, bool trustFileState)
{
    StartLoad(false, caseInsensitive, false);

    const std::string file(path);
    const int fd = openForLoad(file, false, true);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    std::vector<SharedFile>& shared = sharedFiles();
    for (auto it = shared.begin(); trustFileState && known && it != shared.end(); ++it) {
        if (it->path == file && it->fold == caseInsensitive && sameFile(it->st, st)) {
            ::close(fd);
            m_content = std::static_pointer_cast<Content>(it->content);
            m_filePath = file;
            m_readOnly = true;
            std::rotate(it, it + 1, shared.end());
            return true;
        }
    }
    std::string content;
    const bool read = readAll(fd, content);
    ::close(fd);
    if (!read)
        return false;
    m_filePath = file;
    m_readOnly = true;
    // A file written anew with the same bytes (a language file put back)
    // needs no taking apart either.
    for (auto it = shared.begin(); known && it != shared.end(); ++it) {
        if (it->path == file && it->fold == caseInsensitive && it->bytes == content) {
            it->st = st;
            m_content = std::static_pointer_cast<Content>(it->content);
            std::rotate(it, it + 1, shared.end());
            return true;
        }
    }
    Parse(content);
    if (known) {
        if (shared.size() >= kSharedFilesKept)
            shared.erase(shared.begin());
        shared.push_back(SharedFile{file, caseInsensitive, st, std::move(content), m_content});
    }
    return true;
}

void CIniTextFile::Parse(const std::string& content)
{
    ForgetLookups();
    Content& c = Own();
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
            current = ++c.lastSection;
            EnsureSection(current);
            currentName.assign(line.substr(1, line.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            c.keyLists[current].emplace_back(line);
            c.valueLists[current].emplace_back();
        } else {
            c.keyLists[current].emplace_back(line.substr(0, eq));
            c.valueLists[current].emplace_back(line.substr(eq + 1));
        }
        if (c.sectionNames.size() <= static_cast<size_t>(current))
            c.sectionNames.resize(current + 1);
        c.sectionNames[current] = currentName;
    }
}

bool CIniTextFile::Equal(std::string_view a, std::string_view b) const
{
    return m_caseInsensitive ? plat::equalsNoCase(a, b) : a == b;
}

namespace {

// The folding of plat::equalsNoCase, which Equal uses: ASCII capitals to
// small letters. Names are hashed and compared for every lookup, so they are
// taken eight bytes at a time.
std::uint64_t foldWord(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low = w & (0x7F * ones);
    // The top bit of each byte: at least 'A', and past 'Z'.
    const std::uint64_t fromA = low + (0x80 - 'A') * ones;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t capital = (fromA ^ pastZ) & ~w & (0x80 * ones);
    return w | (capital >> 2);
}

std::uint64_t wordAt(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The last n (< 8) bytes at p as one word, the rest zero.
std::uint64_t tailAt(const char* p, size_t n)
{
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

} // namespace

size_t CIniTextFile::NameHash::operator()(std::string_view name) const
{
    std::uint64_t h = 14695981039346656037ull ^ name.size();
    const char* p = name.data();
    const size_t words = name.size() / 8;
    for (size_t i = 0; i < words; ++i, p += 8) {
        const std::uint64_t w = wordAt(p);
        h = (h ^ (fold ? foldWord(w) : w)) * 1099511628211ull;
        h ^= h >> 29;
    }
    if (const size_t rest = name.size() % 8) {
        const std::uint64_t w = tailAt(p, rest);
        h = (h ^ (fold ? foldWord(w) : w)) * 1099511628211ull;
        h ^= h >> 29;
    }
    return static_cast<size_t>(h);
}

bool CIniTextFile::NameEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    // Most names are looked up as they were written.
    if (a == b)
        return true;
    if (!fold)
        return false;
    const size_t words = a.size() / 8;
    for (size_t i = 0; i < words; ++i)
        if (foldWord(wordAt(a.data() + 8 * i)) != foldWord(wordAt(b.data() + 8 * i)))
            return false;
    const size_t rest = a.size() % 8;
    return rest == 0 || foldWord(tailAt(a.data() + 8 * words, rest)) == foldWord(tailAt(b.data() + 8 * words, rest));
}

void CIniTextFile::ForgetLookups()
{
    Content& c = Own();
    c.sectionIndex.reset();
    for (auto& index : c.keyIndex)
        index.reset();
}

int CIniTextFile::FindSection(std::string_view section) const
{
    // The first section of that name, counted from section 0. (The lookups
    // are a cache: building them changes nothing a sharer sees.)
    Content& c = *m_content;
    if (!c.sectionIndex) {
        c.sectionIndex.emplace(c.NewIndex());
        for (size_t i = 0; i < c.sectionNames.size(); ++i)
            c.sectionIndex->emplace(c.sectionNames[i], static_cast<int>(i));
    }
    const auto it = c.sectionIndex->find(section);
    return it == c.sectionIndex->end() ? -1 : it->second;
}

int CIniTextFile::FindKey(int section, std::string_view key) const
{
    // The last line of that key in the section.
    Content& c = *m_content;
    std::optional<Index>& index = c.keyIndex[static_cast<size_t>(section)];
    if (!index) {
        index.emplace(c.NewIndex());
        const auto& keys = c.keyLists[static_cast<size_t>(section)];
        for (size_t i = 0; i < keys.size(); ++i)
            (*index)[keys[i]] = static_cast<int>(i);
    }
    const auto it = index->find(key);
    return it == index->end() ? -1 : it->second;
}

void CIniTextFile::EnsureSection(int number)
{
    const size_t need = static_cast<size_t>(number) + 1;
    if (m_content->keyLists.size() >= need)
        return;
    Content& c = Own();
    // The tables grow in whole steps, as every key file is built with a growth
    // step, and never by less than they hold already: growing by one step at
    // a time would copy them over and over in a file of many sections.
    if (c.keyLists.capacity() < need) {
        const size_t step = static_cast<size_t>(m_growBy);
        const size_t room = std::max((need + step - 1) / step * step, 2 * c.keyLists.capacity());
        c.keyLists.reserve(room);
        c.valueLists.reserve(room);
        c.keyIndex.reserve(room);
    }
    c.keyLists.resize(need);
    c.valueLists.resize(need);
    c.keyIndex.resize(need);
}

int CIniTextFile::AddSection(std::string_view name)
{
    Content& c = Own();
    const int number = ++c.lastSection;
    EnsureSection(number);
    const size_t named = c.sectionNames.size();
    if (named <= static_cast<size_t>(number))
        c.sectionNames.resize(number + 1);
    c.sectionNames[number] = std::string(name);
    if (c.sectionIndex) {
        // Sections skipped on the way get empty names, which a lookup of the
        // empty name finds from then on, as it would find any entry.
        if (named < static_cast<size_t>(number))
            c.sectionIndex->emplace(std::string(), static_cast<int>(named));
        // The new section comes after every other: an earlier one of the same
        // name stays the one that is found.
        c.sectionIndex->emplace(std::string(name), number);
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
    const std::string& value = m_content->valueLists[s][k];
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
        if (hasLineBreak(*text)) {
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
        const std::string& held = m_content->valueLists[s][k];
        if (held == value)
            return;
        if (!Equal(held, value))
            m_changed = true;
        Own().valueLists[s][k].assign(value);
        return;
    }
    m_changed = true;
    Content& c = Own();
    c.keyLists[s].emplace_back(key);
    c.valueLists[s].emplace_back(value);
    if (auto& index = c.keyIndex[static_cast<size_t>(s)])
        (*index)[std::string(key)] = static_cast<int>(c.keyLists[s].size() - 1);
}

bool CIniTextFile::DeleteKey(std::string_view section, std::string_view key)
{
    const int s = FindSection(section);
    if (s < 0)
        return false;
    const int k = FindKey(s, key);
    if (k < 0)
        return false;
    Content& c = Own();
    c.keyLists[s].erase(c.keyLists[s].begin() + k);
    c.valueLists[s].erase(c.valueLists[s].begin() + k);
    c.keyIndex[static_cast<size_t>(s)].reset();
    m_changed = true;
    return true;
}

bool CIniTextFile::EmptySection(std::string_view section)
{
    const int s = FindSection(section);
    if (s < 0)
        return false;
    Content& c = Own();
    c.keyLists[s].clear();
    c.valueLists[s].clear();
    c.keyIndex[static_cast<size_t>(s)].reset();
    m_changed = true;
    return true;
}

int CIniTextFile::GetSectionNames(std::vector<std::string>& out) const
{
    const auto& names = m_content->sectionNames;
    out.insert(out.end(), names.begin(), names.end());
    return static_cast<int>(names.size());
}

int CIniTextFile::GetKeys(std::string_view section, std::vector<std::string>& out) const
{
    const int s = FindSection(section);
    if (s < 0)
        return 0;
    const auto& keys = m_content->keyLists[s];
    out.insert(out.end(), keys.begin(), keys.end());
    return static_cast<int>(keys.size());
}

int CIniTextFile::GetSectionCount() const
{
    return m_content->lastSection;
}

void CIniTextFile::EmptyAll()
{
    // The section numbers stay taken: emptied sections are written as nothing
    // and sections set afterwards come after them.
    Content& c = Own();
    c.sectionNames.clear();
    for (auto& keys : c.keyLists)
        keys.clear();
    for (auto& values : c.valueLists)
        values.clear();
    ForgetLookups();
}

std::string CIniTextFile::Serialize() const
{
    const Content& c = *m_content;
    std::string out;
    for (int s = 0; s <= c.lastSection; ++s) {
        const std::string* name = static_cast<size_t>(s) < c.sectionNames.size() ? &c.sectionNames[s] : nullptr;
        if (name && !name->empty()) {
            out += '[';
            out += *name;
            out += "]\r\n";
        }
        const auto& keys = c.keyLists[s];
        const auto& values = c.valueLists[s];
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
    // A fresh content: one still shared stays as it is for its other holders.
    m_content = std::make_shared<Content>();
    m_content->fold = m_caseInsensitive;
    EnsureSection(0);
    m_filePath.clear();
    m_changed = false;
    m_readOnly = false;
}
