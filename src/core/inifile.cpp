#include "core/inifile.h"

#include "core/stringcipher.h"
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
#include <unordered_set>

namespace {

// Opens for reading and writing, as the file is meant to be written back
// later; a file that cannot be opened so counts as missing, and so does
// anything but a regular file (a folder, a device, a named pipe). With
// `create` a missing file is created empty at once, an existing one is
// never truncated.
int openForLoad(const std::string& path, bool create, bool readOnly)
{
    if (path.empty())
        return -1;
    int flags = readOnly ? O_RDONLY : O_RDWR;
    if (create && !readOnly)
        flags |= O_CREAT;
    return plat::openRegularFile(path, flags);
}

// What a key file is, by the name the program gives it: language files end
// in ".dll", the heat files of an event are "Durchgang_..." and its round
// position "Durchgang_Runde.dat"; everything else is taken for the largest
// kind, an event file.
plat::FileKind kindOfKeyFile(std::string_view path)
{
    const std::string name = plat::toLowerAscii(plat::fileNameOf(path));
    if (name.ends_with(".dll"))
        return plat::FileKind::LanguageFile;
    if (name == "durchgang_runde.dat")
        return plat::FileKind::RoundPosition;
    if (name.starts_with("durchgang_") && name.ends_with(".dat"))
        return plat::FileKind::HeatFile;
    return plat::FileKind::KeyFile;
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

// Whether the line [at, at + size) of `text` is a section line: "[name]".
bool isSectionLine(const std::string& text, size_t at, size_t size)
{
    return size >= 2 && text[at] == '[' && text[at + size - 1] == ']';
}

// The end of the line that starts at `pos` without its line break (a CR
// only before an LF), and where the next one starts; npos as the next when
// the line is the text's last.
std::pair<size_t, size_t> lineAt(const std::string& text, size_t pos)
{
    const size_t end = text.find('\n', pos);
    if (end == std::string::npos)
        return {text.size(), std::string::npos};
    return {end > pos && text[end - 1] == '\r' ? end - 1 : end, end + 1};
}

// A value up to its last ';' (what follows is a comment), found with one
// library call rather than a loop over every byte.
std::string_view withoutComment(std::string_view value)
{
    const void* semicolon = value.empty() ? nullptr : ::memrchr(value.data(), ';', value.size());
    return semicolon ? value.substr(0, static_cast<size_t>(static_cast<const char*>(semicolon) - value.data()))
                     : value;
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

namespace {

// Lookups by name, built when first needed, so that walking a file of
// many sections or keys by name stays linear: open addressing over the
// numbers of the sections or lines, with each name's hash kept.
struct Lookup {
    struct Slot {
        size_t hash = 0;
        int item = -1;
    };
    std::vector<Slot> cells; // a power of two in size; empty until built
    size_t used = 0;
};

// Finds `name` in `lookup`; `nameOf(item)` gives an entry's name. Returns the
// slot: its item is -1 when the name is not there.
template <typename NameOf, typename Equal>
Lookup::Slot& findSlot(Lookup& lookup, std::string_view name, size_t hash, const NameOf& nameOf, const Equal& equal)
{
    const size_t mask = lookup.cells.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Lookup::Slot& slot = lookup.cells[i];
        if (slot.item < 0 || (slot.hash == hash && equal(nameOf(slot.item), name)))
            return slot;
    }
}

void makeRoom(Lookup& lookup, size_t entries)
{
    // At most half full.
    if (lookup.cells.size() >= 2 * (entries + 1))
        return;
    size_t size = 16;
    while (size < 2 * (entries + 1))
        size *= 2;
    std::vector<Lookup::Slot> old = std::move(lookup.cells);
    lookup.cells.assign(size, Lookup::Slot{});
    for (const Lookup::Slot& slot : old) {
        if (slot.item < 0)
            continue;
        for (size_t i = slot.hash & (size - 1);; i = (i + 1) & (size - 1)) {
            if (lookup.cells[i].item < 0) {
                lookup.cells[i] = slot;
                break;
            }
        }
    }
}

// Enters `item` under `name`: in place of an entry of that name when
// `replace`, else only when the name is not there yet.
template <typename NameOf, typename Equal>
void enter(Lookup& lookup, std::string_view name, int item, bool replace, size_t hash, const NameOf& nameOf,
           const Equal& equal)
{
    makeRoom(lookup, lookup.used + 1);
    Lookup::Slot& slot = findSlot(lookup, name, hash, nameOf, equal);
    if (slot.item < 0) {
        slot = Lookup::Slot{hash, item};
        ++lookup.used;
    } else if (replace) {
        slot.item = item;
    }
}

} // namespace

// What a key file holds. Every name, key and value is a piece of one text
// (`chars`): a file read keeps its bytes there as read and each line points
// into them, so reading a file makes no string of its own for each line.
// Text set later is added at the end; a value that fits is written over its
// old place. Pieces never overlap.
struct CIniTextFile::Content {
    struct Piece {
        size_t at = 0;
        size_t size = 0;
    };
    struct Line {
        Piece key;
        Piece value;
    };

    std::string chars;
    size_t unused = 0; // bytes of `chars` no piece holds any more
    std::vector<std::vector<Line>> lines;
    std::vector<Piece> sectionNames;
    int lastSection = 0;
    // The lookups, under the letter-case rule of the key file that read the
    // content: the first section of each name, and per section the last line
    // of each key.
    bool fold = true;
    std::optional<Lookup> sectionIndex;
    std::vector<std::optional<Lookup>> keyIndex;

    // What the enciphered texts of the file decipher to, where that is
    // known: found by deciphering a value, or given by the writer that
    // enciphered the text. Kept per section name and per line, for its key
    // and its value; a list shorter than what it stands for knows nothing of
    // the rest. Like the lookups a cache: filling it changes nothing a
    // sharer sees, and it belongs to one cipher generation.
    using Plain = cipherengine::KnownPlain;
    struct LinePlain {
        Plain key;
        Plain value;
    };
    unsigned plainGeneration = 0;
    std::vector<Plain> namePlain;                  // by section number
    std::vector<std::vector<LinePlain>> linePlain; // by section number, then line

    // The plains, emptied when they belong to another cipher generation.
    void checkPlains()
    {
        const unsigned now = CStringCipher::Generation();
        if (plainGeneration == now)
            return;
        namePlain.clear();
        linePlain.clear();
        plainGeneration = now;
    }
    const LinePlain* linePlainAt(size_t s, size_t k) const
    {
        return s < linePlain.size() && k < linePlain[s].size() ? &linePlain[s][k] : nullptr;
    }
    LinePlain& linePlainFor(size_t s, size_t k)
    {
        if (linePlain.size() <= s)
            linePlain.resize(s + 1);
        if (linePlain[s].size() <= k)
            linePlain[s].resize(k + 1);
        return linePlain[s][k];
    }
    Plain& namePlainFor(size_t s)
    {
        if (namePlain.size() <= s)
            namePlain.resize(s + 1);
        return namePlain[s];
    }
    void forgetValuePlain(size_t s, size_t k)
    {
        if (s < linePlain.size() && k < linePlain[s].size())
            linePlain[s][k].value = Plain{};
    }

    std::string_view view(Piece p) const { return std::string_view(chars.data() + p.at, p.size); }
    Piece add(std::string_view text)
    {
        const Piece p{chars.size(), text.size()};
        chars.append(text);
        return p;
    }
    // `text` in place of what `p` held: over it when it fits.
    void replace(Piece& p, std::string_view text)
    {
        if (text.size() <= p.size) {
            if (!text.empty())
                std::memmove(chars.data() + p.at, text.data(), text.size());
            unused += p.size - text.size();
            p.size = text.size();
            return;
        }
        unused += p.size;
        p = add(text);
    }
    void compactIfWasteful();
};

void CIniTextFile::Content::compactIfWasteful()
{
    // Values set again and again leave their old text behind; once that is
    // most of the text, the pieces move together.
    if (unused < 4096 || unused < chars.size() / 2)
        return;
    std::string packed;
    packed.reserve(chars.size() - unused);
    auto move = [&](Piece& p) {
        const Piece moved{packed.size(), p.size};
        packed.append(view(p));
        p = moved;
    };
    for (Piece& name : sectionNames)
        move(name);
    for (auto& section : lines)
        for (Line& line : section) {
            move(line.key);
            move(line.value);
        }
    chars = std::move(packed);
    unused = 0;
}

namespace {

// What the program knows of the files it read and wrote: each file's
// content as a key file holds it (with what its enciphered texts decipher
// to), known by the file's stamp. A file whose stamp is the same is not read
// again; one whose stamp changed is read, and what was known of it is taken
// over as far as its bytes are the same: wholly when they all are (a file
// written anew with the same bytes, or put back), else line by line. A path
// stands more than once with different contents, so that a file changed and
// then put back finds its earlier content.
struct KnownFile {
    std::string path;
    bool fold = false;
    std::optional<plat::FileStamp> stamp; // none: found by its bytes only
    long long stampTakenAt = 0;           // plat::fileClockNow() when the stamp was taken
    // The file's bytes are the content's text as read; else they are what
    // the content writes (a file the program wrote).
    bool bytesAreText = true;
    std::shared_ptr<void> content; // a key file's Content
    size_t weight = 0;             // the memory it holds, roughly
};

// The last one used last; bounded in number, in memory, and in the
// contents kept of one path.
constexpr size_t kKnownFilesKept = 4096;
constexpr size_t kKnownWeightKept = size_t{256} << 20;
constexpr size_t kContentsKeptPerPath = 2;
// The text a load reads into is kept for the next one up to a heat file's size.
constexpr size_t kReadKept = size_t{8} << 20;

struct KnownFiles {
    std::vector<KnownFile> files;
    size_t weight = 0;
    bool enabled = true;

    void erase(size_t i)
    {
        weight -= files[i].weight;
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Moves entry i to the end (the last used) and returns its new place.
    size_t touch(size_t i)
    {
        std::rotate(files.begin() + static_cast<std::ptrdiff_t>(i), files.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    files.end());
        return files.size() - 1;
    }
};

KnownFiles& knownFiles()
{
    static KnownFiles known;
    return known;
}

} // namespace

void CIniTextFile::ForgetKnownFiles()
{
    KnownFiles& known = knownFiles();
    known.files.clear();
    known.weight = 0;
}

void CIniTextFile::SetKnownFilesEnabledForTesting(bool enabled)
{
    ForgetKnownFiles();
    knownFiles().enabled = enabled;
}

size_t CIniTextFile::WeightOf(const Content& c)
{
    size_t lines = 0;
    for (const auto& section : c.lines)
        lines += section.size();
    size_t plains = 0;
    for (const auto& section : c.linePlain)
        plains += section.size();
    return c.chars.capacity() + lines * sizeof(Content::Line) + plains * sizeof(Content::LinePlain) + 256;
}

void CIniTextFile::Remember(const std::string& path, bool fold, const std::optional<plat::FileStamp>& stamp,
                            long long takenAt, bool bytesAreText, const std::shared_ptr<Content>& content)
{
    KnownFiles& known = knownFiles();
    if (!known.enabled || path.empty())
        return;
    auto& files = known.files;
    for (size_t i = files.size(); i-- > 0;)
        if (files[i].content == content)
            known.erase(i);
    KnownFile entry{path, fold, stamp, takenAt, bytesAreText, content, WeightOf(*content)};
    known.weight += entry.weight;
    files.push_back(std::move(entry));
    // Older contents of the path beyond the few kept go first, then
    // whatever was used longest ago.
    size_t ofPath = 0;
    for (size_t i = files.size(); i-- > 0;)
        if (files[i].path == path && files[i].fold == fold && ++ofPath > kContentsKeptPerPath)
            known.erase(i);
    while (files.size() > 1 && (files.size() > kKnownFilesKept || known.weight > kKnownWeightKept))
        known.erase(0);
}

void CIniTextFile::Unshare()
{
    // Held by this key file and the files known, and nothing else: the
    // content is about to change, so the files known let go of it rather
    // than have it copied. (Once saved, the key file's content is known again.)
    if (m_content.use_count() != 2)
        return;
    KnownFiles& known = knownFiles();
    for (size_t i = known.files.size(); i-- > 0;) {
        if (known.files[i].content == m_content) {
            known.erase(i);
            return;
        }
    }
}

std::shared_ptr<CIniTextFile::Content> CIniTextFile::KnownContent(int fd, const std::string& path, bool fold,
                                                                   bool trustStamp, bool knownOnly,
                                                                   bool& readFailed)
{
    readFailed = false;
    KnownFiles& known = knownFiles();
    auto& files = known.files;
    const long long takenAt = plat::fileClockNow();
    const std::optional<plat::FileStamp> stamp = plat::fileStampOf(fd);
    if (known.enabled && trustStamp && stamp) {
        // The same file, unchanged since it was known, with times old enough
        // to show a later change (a change of its access rights changes its
        // times too): not even read.
        for (size_t i = files.size(); i-- > 0;) {
            const KnownFile& f = files[i];
            if (f.path == path && f.fold == fold && f.stamp == stamp
                && !plat::stampMayHideChange(*f.stamp, f.stampTakenAt))
                return std::static_pointer_cast<Content>(files[known.touch(i)].content);
        }
    }
    // Read into a text kept from one load to the next: a file the program
    // wrote moments ago is read whole on every load, and a fresh text of its
    // size each time costs more in the memory it asks for and gives back than
    // in the reading.
    static std::string read;
    struct Release {
        std::string& text;
        ~Release()
        {
            if (text.capacity() > kReadKept)
                std::string().swap(text);
        }
    } release{read};
    if (!readAll(fd, read)) {
        readFailed = true;
        return nullptr;
    }
    return ContentOfBytes(path, fold, read, stamp, takenAt, knownOnly);
}

std::shared_ptr<CIniTextFile::Content> CIniTextFile::ContentOfBytes(const std::string& path, bool fold,
                                                                     std::string_view bytes,
                                                                     const std::optional<plat::FileStamp>& stamp,
                                                                     long long takenAt, bool knownOnly)
{
    KnownFiles& known = knownFiles();
    auto& files = known.files;
    if (known.enabled) {
        // The same bytes as a content known of the path: nothing to take apart.
        for (size_t i = files.size(); i-- > 0;) {
            KnownFile& f = files[i];
            if (f.path != path || f.fold != fold)
                continue;
            const Content& c = *static_cast<const Content*>(f.content.get());
            if (f.bytesAreText ? c.chars == bytes : SerializesTo(c, bytes)) {
                if (stamp) {
                    f.stamp = stamp;
                    f.stampTakenAt = takenAt;
                }
                return std::static_pointer_cast<Content>(files[known.touch(i)].content);
            }
        }
    }
    if (knownOnly)
        return nullptr;
    auto content = std::make_shared<Content>();
    content->fold = fold;
    ParseInto(*content, std::string(bytes), m_growBy);
    if (!known.enabled)
        return content;
    for (size_t i = files.size(); i-- > 0;) {
        if (files[i].path == path && files[i].fold == fold) {
            TakeOverPlains(*content, *static_cast<const Content*>(files[i].content.get()));
            break;
        }
    }
    Remember(path, fold, stamp, takenAt, true, content);
    return content;
}

bool CIniTextFile::ReadsBackAlike(const Content& c)
{
    // What Serialize writes reads back as the same sections and lines unless
    // a section has no line (it is not written) or no name (its lines join
    // the section before), or a line has no key, a key holds "=" (the line
    // splits elsewhere) or the line reads as a section line.
    for (size_t s = 0; s < c.lines.size() && s <= static_cast<size_t>(c.lastSection); ++s) {
        const auto& lines = c.lines[s];
        if (s > 0 && (lines.empty() || s >= c.sectionNames.size() || c.view(c.sectionNames[s]).empty()))
            return false;
        for (const Content::Line& line : lines)
            if (!LineReadsBack(c.view(line.key), c.view(line.value)))
                return false;
    }
    return c.lines.size() > static_cast<size_t>(c.lastSection);
}

bool CIniTextFile::LineReadsBack(std::string_view key, std::string_view value)
{
    return !key.empty() && std::memchr(key.data(), '=', key.size()) == nullptr
           && !(key.front() == '[' && !value.empty() && value.back() == ']');
}

bool CIniTextFile::ReadsBackAsHeld() const
{
    return ReadsBackAlike(*m_content);
}

void CIniTextFile::TakeOverPlains(Content& to, const Content& from)
{
    // What a text deciphers to depends on the text alone: where the new
    // content holds the very text the old one held at the same place, what
    // was known of it holds.
    if (from.plainGeneration != CStringCipher::Generation())
        return;
    to.checkPlains();
    const size_t sections = std::min({to.lines.size(), from.lines.size()});
    for (size_t s = 0; s < sections; ++s) {
        if (s < from.namePlain.size() && from.namePlain[s].known && s < to.sectionNames.size()
            && s < from.sectionNames.size() && to.view(to.sectionNames[s]) == from.view(from.sectionNames[s]))
            to.namePlainFor(s) = from.namePlain[s];
        if (s >= from.linePlain.size())
            continue;
        const auto& plains = from.linePlain[s];
        const size_t lines = std::min({to.lines[s].size(), from.lines[s].size(), plains.size()});
        for (size_t k = 0; k < lines; ++k) {
            const Content::LinePlain& p = plains[k];
            if (!p.key.known && !p.value.known)
                continue;
            const Content::Line& a = to.lines[s][k];
            const Content::Line& b = from.lines[s][k];
            if (p.key.known && to.view(a.key) == from.view(b.key))
                to.linePlainFor(s, k).key = p.key;
            if (p.value.known && to.view(a.value) == from.view(b.value))
                to.linePlainFor(s, k).value = p.value;
        }
    }
}

CIniTextFile::CIniTextFile(int growBy)
    : m_content(std::make_shared<Content>())
    , m_growBy(growBy > 0 ? growBy : 4)
{
    EnsureSection(0);
}

CIniTextFile::Content& CIniTextFile::Own()
{
    // Content shared with other key files is copied before it changes.
    m_written = false;
    Unshare();
    if (m_content.use_count() > 1)
        m_content = std::make_shared<Content>(*m_content);
    return *m_content;
}

CIniTextFile::~CIniTextFile()
{
    // What the last Save wrote is not written again (a backup is made anew, though).
    if (m_autoSave && (!m_written || m_backupOnSave))
        Save(m_backupOnSave);
}

std::string CIniTextFile::PathForName(std::string_view name)
{
    // Below the folder of the running program. (A program path without any
    // folder, which elsewhere means the current directory, does not occur
    // here: the folder is always known.)
    return plat::programFileToRead(name);
}

bool CIniTextFile::Load(std::string_view name, bool autoSave, bool createIfMissing, bool caseInsensitive,
                        bool backupOnSave)
{
    // A file loaded to be kept goes where the user keeps it.
    const bool keeps = autoSave || createIfMissing;
    if (!keeps)
        return LoadPath(PathForName(name), autoSave, createIfMissing, caseInsensitive, backupOnSave);
    const std::string target = plat::programFileToWrite(name);
    const std::string source = PathForName(name);
    if (source == target || plat::entryKind(target) != plat::EntryKind::Missing)
        return LoadPath(target, autoSave, createIfMissing, caseInsensitive, backupOnSave);
    // Read where it stands; no copy is made for reading.
    StartLoad(autoSave, caseInsensitive, backupOnSave);
    m_loadTriedPath = source;
    m_loadTriedForReading = true;
    const int fd = openForLoad(source, false, true);
    if (fd >= 0) {
        if (!LoadFrom(fd, source, caseInsensitive, true, false))
            return false;
    } else if (!createIfMissing || plat::entryKind(source) != plat::EntryKind::Missing) {
        return false;
    }
    m_keepAt = target;
    return true;
}

void CIniTextFile::StartLoad(bool autoSave, bool caseInsensitive, bool backupOnSave)
{
    // The file held so far goes back to disk first when it changed, whatever
    // its autoSave flag, unless the last Save wrote it as it stands.
    if (!m_filePath.empty() && !m_written)
        Save(false);
    Clear();
    m_caseInsensitive = caseInsensitive;
    m_content->fold = caseInsensitive;
    m_autoSave = autoSave;
    m_backupOnSave = backupOnSave;
}

bool CIniTextFile::LoadFrom(int fd, const std::string& path, bool caseInsensitive, bool trustStamp, bool knownOnly)
{
    // A file larger than any of its kind is not read at all; it counts as
    // one that cannot be opened, so nothing writes over it either.
    if (plat::refuseIfTooLarge(fd, path, kindOfKeyFile(path))) {
        ::close(fd);
        return false;
    }
    bool readFailed = false;
    std::shared_ptr<Content> content = KnownContent(fd, path, caseInsensitive, trustStamp, knownOnly, readFailed);
    ::close(fd);
    if (!content)
        return false;
    m_content = std::move(content);
    m_filePath = path;
    return true;
}

bool CIniTextFile::LoadPath(std::string_view path, bool autoSave, bool createIfMissing, bool caseInsensitive,
                            bool backupOnSave)
{
    StartLoad(autoSave, caseInsensitive, backupOnSave);
    const std::string file(path);
    const bool missing = createIfMissing && plat::entryKind(file) == plat::EntryKind::Missing;
    m_loadTriedPath = file;
    m_loadTriedForReading = false;
    const int fd = openForLoad(file, createIfMissing, false);
    NoteWriteOpen(file, fd);
    const bool loaded = fd >= 0 && LoadFrom(fd, file, caseInsensitive, true, false);
    m_madeByLoad = loaded && missing;
    return loaded;
}

void CIniTextFile::NoteWriteOpen(const std::string& path, int fd)
{
    const int err = errno;
    m_writeOpenRefusedPath = fd < 0 ? path : std::string();
    m_writeOpenRefusedError = fd < 0 ? err : 0;
    errno = err;
}

bool CIniTextFile::LoadPathReadOnly(std::string_view path, bool caseInsensitive)
{
    // Read where the opening for writing just failed: a Save tells why.
    const int refused = m_writeOpenRefusedPath == path ? m_writeOpenRefusedError : 0;
    m_writeOpenRefusedPath.clear();
    StartLoad(false, caseInsensitive, false);
    const std::string file(path);
    const int fd = openForLoad(file, false, true);
    if (fd < 0 || !LoadFrom(fd, file, caseInsensitive, true, false))
        return false;
    m_readOnly = true;
    m_readOnlyError = refused;
    return true;
}

bool CIniTextFile::LoadPathKnown(std::string_view path, bool caseInsensitive)
{
    StartLoad(false, caseInsensitive, false);
    const std::string file(path);
    const int fd = openForLoad(file, false, true);
    if (fd < 0 || !LoadFrom(fd, file, caseInsensitive, true, true))
        return false;
    m_readOnly = true;
    return true;
}

void CIniTextFile::LoadBytesReadOnly(std::string_view path, std::string bytes, bool caseInsensitive)
{
    StartLoad(false, caseInsensitive, false);
    m_filePath = path;
    m_readOnly = true;
    m_content = ContentOfBytes(m_filePath, caseInsensitive, bytes, std::nullopt, plat::fileClockNow(), false);
}

bool CIniTextFile::LoadPathEmptied(std::string_view path, bool createIfMissing, bool caseInsensitive)
{
    StartLoad(false, caseInsensitive, false);
    const std::string file(path);
    const int fd = openForLoad(file, createIfMissing, false);
    NoteWriteOpen(file, fd);
    if (fd < 0)
        return false;
    // What is written anew is mostly as large as what it replaces.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        Own().chars.reserve(static_cast<size_t>(st.st_size));
    ::close(fd);
    m_filePath = file;
    return true;
}

void CIniTextFile::StartAnew(std::string_view path, bool caseInsensitive)
{
    StartLoad(false, caseInsensitive, false);
    m_filePath = path;
}

bool CIniTextFile::FileHoldsSection(std::string_view path)
{
    const int fd = openForLoad(std::string(path), false, true);
    if (fd < 0)
        return false;
    if (plat::refuseIfTooLarge(fd, path, kindOfKeyFile(path))) {
        ::close(fd);
        return false;
    }
    // Block by block; a line goes on into the next block until its end is read.
    std::string text;
    size_t pos = 0;
    bool found = false, ended = false;
    char block[16384];
    while (!found && !ended) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        ended = n == 0;
        text.append(block, static_cast<size_t>(n));
        while (!found && pos < text.size()) {
            const auto [lineEnd, next] = lineAt(text, pos);
            if (next == std::string::npos && !ended)
                break; // the rest of the line is still to come
            found = isSectionLine(text, pos, lineEnd - pos);
            pos = next == std::string::npos ? text.size() : next;
        }
        text.erase(0, pos);
        pos = 0;
    }
    ::close(fd);
    return found;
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
    if (fd < 0 || !LoadFrom(fd, file, caseInsensitive, trustFileState, false))
        return false;
    m_readOnly = true;
    return true;
}

void CIniTextFile::ParseInto(Content& c, std::string content, int growBy)
{
    EnsureSectionIn(c, 0, growBy);
    // The lines point into the bytes as read.
    c.chars = std::move(content);
    c.unused = 0;
    const std::string& text = c.chars;
    int current = 0;
    Content::Piece currentName;
    size_t pos = 0;
    while (pos < text.size()) {
        const auto [lineEnd, next] = lineAt(text, pos);
        const Content::Piece line{pos, lineEnd - pos};
        pos = next == std::string::npos ? text.size() : next;

        if (isSectionLine(text, line.at, line.size)) {
            // The name enters the names list only with the section's first key line.
            const size_t before = c.lines[static_cast<size_t>(current)].size();
            current = ++c.lastSection;
            EnsureSectionIn(c, current, growBy);
            // Sections of a file are mostly alike: room for as many lines as the one before.
            c.lines[static_cast<size_t>(current)].reserve(before);
            currentName = Content::Piece{line.at + 1, line.size - 2};
            continue;
        }
        const void* eq = line.size ? std::memchr(text.data() + line.at, '=', line.size) : nullptr;
        if (!eq) {
            c.lines[current].push_back({line, Content::Piece{line.at + line.size, 0}});
        } else {
            const size_t at = static_cast<size_t>(static_cast<const char*>(eq) - text.data());
            c.lines[current].push_back({Content::Piece{line.at, at - line.at},
                                        Content::Piece{at + 1, line.at + line.size - at - 1}});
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

// The hash of NameHash, folded or not (decided once, not for every word).
template <bool Fold> size_t hashName(std::string_view name)
{
    auto word = [](std::uint64_t w) {
        if constexpr (Fold)
            return foldWord(w);
        else
            return w;
    };
    std::uint64_t h = 14695981039346656037ull ^ name.size();
    const char* p = name.data();
    const size_t words = name.size() / 8;
    for (size_t i = 0; i < words; ++i, p += 8) {
        h = (h ^ word(wordAt(p))) * 1099511628211ull;
        h ^= h >> 29;
    }
    if (const size_t rest = name.size() % 8) {
        h = (h ^ word(tailAt(p, rest))) * 1099511628211ull;
        h ^= h >> 29;
    }
    return static_cast<size_t>(h);
}

} // namespace

size_t CIniTextFile::NameHash::operator()(std::string_view name) const
{
    return fold ? hashName<true>(name) : hashName<false>(name);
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
    const NameHash hash{c.fold};
    const NameEqual equal{c.fold};
    auto nameOf = [&c](int i) { return c.view(c.sectionNames[static_cast<size_t>(i)]); };
    if (!c.sectionIndex) {
        c.sectionIndex.emplace();
        makeRoom(*c.sectionIndex, c.sectionNames.size());
        for (size_t i = 0; i < c.sectionNames.size(); ++i) {
            const std::string_view name = nameOf(static_cast<int>(i));
            enter(*c.sectionIndex, name, static_cast<int>(i), false, hash(name), nameOf, equal);
        }
    }
    if (c.sectionIndex->used == 0)
        return -1;
    return findSlot(*c.sectionIndex, section, hash(section), nameOf, equal).item;
}

int CIniTextFile::FindKey(int section, std::string_view key) const
{
    // The last line of that key in the section.
    Content& c = *m_content;
    const auto& lines = c.lines[static_cast<size_t>(section)];
    const NameHash hash{c.fold};
    const NameEqual equal{c.fold};
    auto nameOf = [&c, &lines](int i) { return c.view(lines[static_cast<size_t>(i)].key); };
    std::optional<Lookup>& index = c.keyIndex[static_cast<size_t>(section)];
    if (!index) {
        index.emplace();
        makeRoom(*index, lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string_view name = nameOf(static_cast<int>(i));
            enter(*index, name, static_cast<int>(i), true, hash(name), nameOf, equal);
        }
    }
    if (index->used == 0)
        return -1;
    return findSlot(*index, key, hash(key), nameOf, equal).item;
}

void CIniTextFile::EnsureSection(int number)
{
    if (m_content->lines.size() < static_cast<size_t>(number) + 1)
        EnsureSectionIn(Own(), number, m_growBy);
}

void CIniTextFile::EnsureSectionIn(Content& c, int number, int growBy)
{
    const size_t need = static_cast<size_t>(number) + 1;
    if (c.lines.size() >= need)
        return;
    // The tables grow in whole steps, as every key file is built with a growth
    // step, and never by less than they hold already: growing by one step at
    // a time would copy them over and over in a file of many sections.
    if (c.lines.capacity() < need) {
        const size_t step = static_cast<size_t>(growBy);
        const size_t room = std::max((need + step - 1) / step * step, 2 * c.lines.capacity());
        c.lines.reserve(room);
        c.keyIndex.reserve(room);
    }
    c.lines.resize(need);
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
    c.sectionNames[number] = c.add(name);
    // Sections are mostly alike: room for as many lines as the one before.
    c.lines[static_cast<size_t>(number)].reserve(c.lines[static_cast<size_t>(number) - 1].size());
    if (c.sectionIndex) {
        const NameHash hash{c.fold};
        const NameEqual equal{c.fold};
        auto nameOf = [&c](int i) { return c.view(c.sectionNames[static_cast<size_t>(i)]); };
        // Sections skipped on the way get empty names, which a lookup of the
        // empty name finds from then on, as it would find any entry.
        if (named < static_cast<size_t>(number))
            enter(*c.sectionIndex, std::string_view(), static_cast<int>(named), false, hash(std::string_view()),
                  nameOf, equal);
        // The new section comes after every other: an earlier one of the same
        // name stays the one that is found.
        enter(*c.sectionIndex, name, number, false, hash(name), nameOf, equal);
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
    const Content& c = *m_content;
    const std::string_view value = c.view(c.lines[s][k].value);
    return std::string(withoutComment(value));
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

namespace {

// `text`, or without its CR and LF (kept in `buffer`) when it holds any.
std::string_view oneLine(std::string_view text, std::string& buffer)
{
    if (!hasLineBreak(text))
        return text;
    buffer = CIniTextFile::WithoutLineBreaks(text);
    return buffer;
}

// StoredValue of `value`, made in `buffer` only when it differs.
std::string_view storedValue(std::string_view value, std::string& buffer, bool endEvery = false)
{
    value = oneLine(value, buffer);
    // The reader cuts a value before its last ";": one of the value's own
    // would take the rest of it for a comment.
    if (!endEvery && (value.empty() || std::memchr(value.data(), ';', value.size()) == nullptr))
        return value;
    if (value.data() != buffer.data())
        buffer.assign(value);
    buffer += ';';
    return buffer;
}

} // namespace

std::string CIniTextFile::StoredValue(std::string_view value, bool endEvery)
{
    std::string buffer;
    return std::string(storedValue(value, buffer, endEvery));
}

int CIniTextFile::SectionToSet(std::string_view section)
{
    // A line break inside a name or value would end its line on disk and
    // start another key or section there ("Neu\r\n2=X\r\n[Land]").
    std::string buffer;
    section = oneLine(section, buffer);
    int s = FindSection(section);
    if (s < 0) {
        m_changed = true;
        s = AddSection(section);
    }
    return s;
}

void CIniTextFile::SetValueIn(int s, std::string_view key, std::string_view value)
{
    std::string keyBuffer, valueBuffer;
    key = oneLine(key, keyBuffer);
    value = oneLine(value, valueBuffer);
    const int k = FindKey(s, key);
    if (k >= 0) {
        const std::string_view held = m_content->view(m_content->lines[s][k].value);
        if (held == value)
            return;
        if (!Equal(held, value))
            m_changed = true;
        Content& c = Own();
        c.replace(c.lines[s][k].value, value);
        c.forgetValuePlain(static_cast<size_t>(s), static_cast<size_t>(k));
        c.compactIfWasteful();
        return;
    }
    m_changed = true;
    Content& c = Own();
    const Content::Piece keyPiece = c.add(key);
    c.lines[s].push_back({keyPiece, c.add(value)});
    if (auto& index = c.keyIndex[static_cast<size_t>(s)]) {
        const auto& lines = c.lines[static_cast<size_t>(s)];
        auto nameOf = [&c, &lines](int i) { return c.view(lines[static_cast<size_t>(i)].key); };
        enter(*index, key, static_cast<int>(lines.size() - 1), true, NameHash{c.fold}(key), nameOf,
              NameEqual{c.fold});
    }
    c.compactIfWasteful();
}

void CIniTextFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::string buffer;
    SetValueIn(SectionToSet(section), key, storedValue(value, buffer));
}

void CIniTextFile::SetValues(std::string_view section,
                             const std::vector<std::pair<std::string_view, std::string_view>>& entries)
{
    std::vector<std::string> buffers(entries.size());
    std::vector<std::pair<std::string_view, std::string_view>> stored;
    stored.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        stored.emplace_back(entries[i].first, storedValue(entries[i].second, buffers[i]));
    SetStoredValues(section, stored);
}

void CIniTextFile::SetStoredValues(std::string_view section,
                                   const std::vector<std::pair<std::string_view, std::string_view>>& entries)
{
    if (entries.empty())
        return;
    // The section is found (or made) once: setting a key never moves it.
    const int s = SectionToSet(section);
    // Its key lookup made large enough for all of them at once.
    (void)FindKey(s, std::string_view());
    const size_t at = static_cast<size_t>(s);
    makeRoom(*m_content->keyIndex[at], m_content->lines[at].size() + entries.size());
    for (const auto& [key, value] : entries)
        SetValueIn(s, key, value);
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
    const Content::Line gone = c.lines[s][k];
    c.unused += gone.key.size + gone.value.size;
    c.lines[s].erase(c.lines[s].begin() + k);
    if (static_cast<size_t>(s) < c.linePlain.size() && static_cast<size_t>(k) < c.linePlain[s].size())
        c.linePlain[s].erase(c.linePlain[s].begin() + k);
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
    for (const Content::Line& line : c.lines[s])
        c.unused += line.key.size + line.value.size;
    c.lines[s].clear();
    if (static_cast<size_t>(s) < c.linePlain.size())
        c.linePlain[s].clear();
    c.keyIndex[static_cast<size_t>(s)].reset();
    m_changed = true;
    return true;
}

int CIniTextFile::GetSectionNames(std::vector<std::string>& out) const
{
    const Content& c = *m_content;
    out.reserve(out.size() + c.sectionNames.size());
    for (const Content::Piece& name : c.sectionNames)
        out.emplace_back(c.view(name));
    return static_cast<int>(c.sectionNames.size());
}

int CIniTextFile::GetKeys(std::string_view section, std::vector<std::string>& out) const
{
    const int s = FindSection(section);
    if (s < 0)
        return 0;
    const Content& c = *m_content;
    const auto& lines = c.lines[s];
    out.reserve(out.size() + lines.size());
    for (const Content::Line& line : lines)
        out.emplace_back(c.view(line.key));
    return static_cast<int>(lines.size());
}

int CIniTextFile::GetSectionCount() const
{
    return m_content->lastSection;
}

std::string_view CIniTextFile::SectionNameAt(int position) const
{
    const Content& c = *m_content;
    if (position < 0 || static_cast<size_t>(position) >= c.sectionNames.size())
        return {};
    return c.view(c.sectionNames[static_cast<size_t>(position)]);
}

int CIniTextFile::GetKeyCount(std::string_view section) const
{
    const int s = FindSection(section);
    return s < 0 ? 0 : static_cast<int>(m_content->lines[s].size());
}

int CIniTextFile::GetValues(std::string_view section, std::vector<std::string_view>& out, size_t limit) const
{
    const int s = FindSection(section);
    if (s < 0)
        return 0;
    const Content& c = *m_content;
    const auto& lines = c.lines[static_cast<size_t>(s)];
    const size_t n = std::min(limit, lines.size());
    if (n == 0)
        return 0;
    // Each key's last line, as GetValue finds it: while every key of the
    // section stands once, that is the line itself.
    (void)FindKey(s, c.view(lines[0].key));
    const bool once = c.keyIndex[static_cast<size_t>(s)]->used == lines.size();
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n; ++i) {
        const size_t k = once ? i : static_cast<size_t>(FindKey(s, c.view(lines[i].key)));
        out.push_back(withoutComment(c.view(lines[k].value)));
    }
    return static_cast<int>(n);
}

std::string_view CIniTextFile::KeyAt(std::string_view section, int index) const
{
    const int s = FindSection(section);
    if (s < 0 || index < 0 || static_cast<size_t>(index) >= m_content->lines[static_cast<size_t>(s)].size())
        return {};
    const Content& c = *m_content;
    return c.view(c.lines[static_cast<size_t>(s)][static_cast<size_t>(index)].key);
}

int CIniTextFile::KeyLineCountAt(int number) const
{
    const Content& c = *m_content;
    if (number < 0 || number > c.lastSection || static_cast<size_t>(number) >= c.lines.size())
        return 0;
    return static_cast<int>(c.lines[static_cast<size_t>(number)].size());
}

int CIniTextFile::SectionNumberOf(std::string_view section) const
{
    return FindSection(section);
}

int CIniTextFile::LineOfValueAt(std::string_view section, int index) const
{
    return LineOfKeyAt(section, index).second;
}

std::string CIniTextFile::GetValueOfKeyAt(std::string_view section, int index) const
{
    const int s = FindSection(section);
    if (s < 0 || index < 0 || static_cast<size_t>(index) >= m_content->lines[s].size())
        return {};
    const Content& c = *m_content;
    // The key's last line, as GetValue finds it.
    const int k = FindKey(s, c.view(c.lines[s][static_cast<size_t>(index)].key));
    const std::string_view value = c.view(c.lines[s][static_cast<size_t>(k)].value);
    return std::string(withoutComment(value));
}

// ------------------------------------------------------------ enciphered files

using cipherengine::DeciphersTo;
using cipherengine::IsEnciphered;
using cipherengine::KeepsPlain;

std::pair<int, int> CIniTextFile::LineOfKeyAt(std::string_view section, int index) const
{
    const int s = FindSection(section);
    if (s < 0 || index < 0 || static_cast<size_t>(index) >= m_content->lines[static_cast<size_t>(s)].size())
        return {-1, -1};
    const Content& c = *m_content;
    const auto& lines = c.lines[static_cast<size_t>(s)];
    // The key's last line, as GetValue finds it: while every key of the
    // section stands once, that is the line itself.
    if (!c.keyIndex[static_cast<size_t>(s)])
        (void)FindKey(s, c.view(lines[0].key));
    if (c.keyIndex[static_cast<size_t>(s)]->used == lines.size())
        return {s, index};
    return {s, FindKey(s, c.view(lines[static_cast<size_t>(index)].key))};
}

cipherengine::Deciphered CIniTextFile::DecipherValueAt(std::string_view section, int index,
                                                       const CStringCipher& cipher) const
{
    const auto [s, k] = LineOfKeyAt(section, index);
    if (s < 0)
        return {{}, true}; // the empty text GetValueOfKeyAt gives
    Content& c = *m_content;
    c.checkPlains();
    Content::Plain& plain = c.linePlainFor(static_cast<size_t>(s), static_cast<size_t>(k)).value;
    if (!plain.known) {
        const std::string_view stored = withoutComment(c.view(c.lines[static_cast<size_t>(s)][static_cast<size_t>(k)].value));
        cipherengine::Deciphered d = std::move(cipher.DecryptMany({stored}).front());
        plain = Content::Plain{std::move(d.text), true, d.ok};
    }
    return {plain.text, plain.ok};
}

cipherengine::Deciphered CIniTextFile::DecipherKeyAt(std::string_view section, int index,
                                                     const CStringCipher& cipher) const
{
    const int s = FindSection(section);
    if (s < 0 || index < 0 || static_cast<size_t>(index) >= m_content->lines[static_cast<size_t>(s)].size())
        return {{}, true}; // the empty text KeyAt gives
    Content& c = *m_content;
    c.checkPlains();
    Content::Plain& plain = c.linePlainFor(static_cast<size_t>(s), static_cast<size_t>(index)).key;
    if (!plain.known) {
        cipherengine::Deciphered d =
            std::move(cipher.DecryptMany({c.view(c.lines[static_cast<size_t>(s)][static_cast<size_t>(index)].key)}).front());
        plain = Content::Plain{std::move(d.text), true, d.ok};
    }
    return {plain.text, plain.ok};
}

void CIniTextFile::DecipherValues(const std::vector<WantedValue>& wanted, const CStringCipher& cipher)
{
    DecipherTexts(wanted, cipher, false);
}

void CIniTextFile::DecipherKeys(const std::vector<WantedValue>& wanted, const CStringCipher& cipher)
{
    DecipherTexts(wanted, cipher, true);
}

void CIniTextFile::DecipherTexts(const std::vector<WantedValue>& wanted, const CStringCipher& cipher, bool keys)
{
    // Every place made first: making one may move the others.
    struct Place {
        Content* content;
        size_t s, k;
    };
    std::vector<Place> places;
    places.reserve(wanted.size());
    for (const WantedValue& w : wanted) {
        // A value is the one its key's last line holds; a key is the line's own.
        std::pair<int, int> at = w.file->LineOfKeyAt(w.section, w.index);
        if (keys && at.first >= 0)
            at.second = w.index;
        const auto [s, k] = at;
        if (s < 0)
            continue;
        Content& c = *w.file->m_content;
        c.checkPlains();
        c.linePlainFor(static_cast<size_t>(s), static_cast<size_t>(k));
        places.push_back({&c, static_cast<size_t>(s), static_cast<size_t>(k)});
    }
    std::vector<Content::Plain*> targets;
    std::vector<std::string_view> texts;
    std::unordered_set<const Content::Plain*> taken;
    for (const Place& p : places) {
        Content::LinePlain& known = p.content->linePlain[p.s][p.k];
        Content::Plain* plain = keys ? &known.key : &known.value;
        if (plain->known || !taken.insert(plain).second)
            continue;
        targets.push_back(plain);
        const Content::Line& line = p.content->lines[p.s][p.k];
        texts.push_back(keys ? p.content->view(line.key) : withoutComment(p.content->view(line.value)));
    }
    std::vector<cipherengine::Deciphered> results = cipher.DecryptMany(texts);
    for (size_t i = 0; i < targets.size(); ++i)
        *targets[i] = Content::Plain{std::move(results[i].text), true, results[i].ok};
}

void CIniTextFile::MarkChanged()
{
    m_changed = true;
    m_written = false;
}

bool CIniTextFile::HoldsPlainValue(std::string_view section, std::string_view key, std::string_view plain) const
{
    const int s = FindSection(section);
    if (s < 0)
        return false;
    std::string buffer;
    const int k = FindKey(s, oneLine(key, buffer));
    if (k < 0)
        return false;
    Content& c = *m_content;
    c.checkPlains();
    const Content::LinePlain* known = c.linePlainAt(static_cast<size_t>(s), static_cast<size_t>(k));
    return known
           && KeepsPlain(withoutComment(c.view(c.lines[static_cast<size_t>(s)][static_cast<size_t>(k)].value)),
                         known->value, plain);
}

void CIniTextFile::SetEncipheredValue(std::string_view section, std::string_view key, std::string_view stored,
                                      std::string_view plain)
{
    const int s = SectionToSet(section);
    SetValueIn(s, key, stored);
    std::string buffer;
    const int k = FindKey(s, oneLine(key, buffer));
    Content& c = *m_content;
    c.checkPlains();
    c.linePlainFor(static_cast<size_t>(s), static_cast<size_t>(k)).value = Content::Plain{DeciphersTo(plain), true, true};
}

void CIniTextFile::SetPlainValues(std::string_view section,
                                  const std::vector<std::pair<std::string_view, std::string_view>>& keysAndPlains,
                                  const CStringCipher& cipher)
{
    // A value that deciphers to its plain text already keeps its text.
    std::vector<std::string_view> fresh;
    std::vector<size_t> freshOf;
    for (size_t i = 0; i < keysAndPlains.size(); ++i) {
        if (HoldsPlainValue(section, keysAndPlains[i].first, keysAndPlains[i].second))
            continue;
        fresh.push_back(keysAndPlains[i].second);
        freshOf.push_back(i);
    }
    const std::vector<std::string> made = cipher.EncryptMany(fresh);
    for (size_t j = 0; j < made.size(); ++j)
        SetEncipheredValue(section, keysAndPlains[freshOf[j]].first, made[j], fresh[j]);
}

void CIniTextFile::SetEnciphered(const std::vector<PlainSection>& sections, const CStringCipher& cipher,
                                 const CIniTextFile* previous)
{
    m_content->checkPlains();
    const Content* before = nullptr;
    if (previous) {
        previous->m_content->checkPlains();
        before = previous->m_content.get();
    }
    // Each text either taken over from the same place of `previous` or
    // enciphered afresh: an index into `texts` or into what is made.
    struct Text {
        std::string_view kept; // taken over when not empty
        size_t made = 0;
    };
    std::vector<std::string_view> fresh;
    auto enciphered = [&](std::string_view plain) {
        fresh.push_back(plain);
        return Text{{}, fresh.size() - 1};
    };
    struct Planned {
        Text name;
        std::vector<std::pair<Text, Text>> entries;
        int number = 0;
        bool skipped = false; // no keys: as no SetValue, no section
    };
    std::vector<Planned> plan(sections.size());
    // A name taken over must stay the only one of its kind: the file is read
    // by its names, and two alike would be one.
    std::unordered_set<std::string_view> namesKept;
    int nextNumber = m_content->lastSection;
    for (size_t i = 0; i < sections.size(); ++i) {
        const PlainSection& section = sections[i];
        Planned& p = plan[i];
        if (section.entries.empty()) {
            p.skipped = true;
            continue;
        }
        int existing = -1;
        if (!section.storedName.empty()) {
            p.name.kept = section.storedName;
            existing = FindSection(section.storedName);
        }
        p.number = existing >= 0 ? existing : ++nextNumber;
        const size_t s = static_cast<size_t>(p.number);
        const size_t firstLine = existing >= 0 ? m_content->lines[s].size() : 0;
        if (section.storedName.empty()) {
            std::string_view kept;
            if (before && s < before->namePlain.size() && before->namePlain[s].known
                && before->namePlain[s].text == section.name && s < before->sectionNames.size()) {
                kept = before->view(before->sectionNames[s]);
                if (kept.empty() || !namesKept.insert(kept).second)
                    kept = {};
            }
            p.name = kept.empty() ? enciphered(section.name) : Text{kept, 0};
        }
        std::unordered_set<std::string_view> keysKept;
        for (size_t j = 0; j < section.entries.size(); ++j) {
            const auto& [key, value] = section.entries[j];
            const Content::LinePlain* old = before ? before->linePlainAt(s, firstLine + j) : nullptr;
            const Content::Line* line = old ? &before->lines[s][firstLine + j] : nullptr;
            std::string_view keptKey, keptValue;
            if (old && old->key.known && old->key.text == key) {
                keptKey = before->view(line->key);
                if (!IsEnciphered(keptKey) || !keysKept.insert(keptKey).second)
                    keptKey = {};
            }
            if (old && KeepsPlain(withoutComment(before->view(line->value)), old->value, value))
                keptValue = before->view(line->value);
            p.entries.emplace_back(keptKey.empty() ? enciphered(key) : Text{keptKey, 0},
                                   keptValue.empty() ? enciphered(value) : Text{keptValue, 0});
        }
    }

    const std::vector<std::string> made = cipher.EncryptMany(fresh);
    auto text = [&](const Text& t) { return t.kept.empty() ? std::string_view(made[t.made]) : t.kept; };
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    for (size_t i = 0; i < sections.size(); ++i) {
        const PlainSection& section = sections[i];
        const Planned& p = plan[i];
        if (p.skipped)
            continue;
        entries.clear();
        for (const auto& [key, value] : p.entries)
            entries.emplace_back(text(key), text(value));
        const std::string_view name = text(p.name);
        SetStoredValues(name, entries);
        // What the new texts decipher to is known from now on.
        Content& c = *m_content;
        const int s = FindSection(name);
        if (s < 0)
            continue;
        if (section.storedName.empty())
            c.namePlainFor(static_cast<size_t>(s)) = Content::Plain{DeciphersTo(section.name), true, true};
        for (size_t j = 0; j < entries.size(); ++j) {
            const int k = FindKey(s, entries[j].first);
            if (k < 0)
                continue;
            Content::LinePlain& plain = c.linePlainFor(static_cast<size_t>(s), static_cast<size_t>(k));
            plain.key = Content::Plain{DeciphersTo(section.entries[j].first), true, true};
            plain.value = Content::Plain{DeciphersTo(section.entries[j].second), true, true};
        }
    }
}

void CIniTextFile::EmptyAll()
{
    // The section numbers stay taken: emptied sections are written as nothing
    // and sections set afterwards come after them.
    Content& c = Own();
    c.sectionNames.clear();
    for (auto& lines : c.lines)
        lines.clear();
    c.chars.clear();
    c.unused = 0;
    c.namePlain.clear();
    c.linePlain.clear();
    ForgetLookups();
}

void CIniTextFile::StartAnew()
{
    m_content = std::make_shared<Content>();
    m_content->fold = m_caseInsensitive;
    EnsureSection(0);
    m_changed = true;
    m_written = false;
}

std::string CIniTextFile::Serialize() const
{
    return Serialize(*m_content);
}

namespace {

// Hands `put` the text Serialize writes of the content, piece by piece in
// order, while put returns true; whether it went to the end.
template <typename KeyContent, typename Put>
bool putWritten(const KeyContent& c, const Put& put)
{
    for (int s = 0; s <= c.lastSection; ++s) {
        const std::string_view name =
            static_cast<size_t>(s) < c.sectionNames.size() ? c.view(c.sectionNames[s]) : std::string_view();
        if (!name.empty() && !(put("[") && put(name) && put("]\r\n")))
            return false;
        for (const auto& line : c.lines[s]) {
            // A key line "=[x]" written as its value alone would read back as
            // a section line and carry the keys after it into a new section.
            const std::string_view key = c.view(line.key);
            const std::string_view value = c.view(line.value);
            const bool readsAsSection = value.size() >= 2 && value.front() == '[' && value.back() == ']';
            if ((!key.empty() || readsAsSection) && !(put(key) && put("=")))
                return false;
            if (!(put(value) && put("\r\n")))
                return false;
        }
    }
    return true;
}

} // namespace

std::string CIniTextFile::Serialize(const Content& c)
{
    // Every line adds "=" and CR LF, every section line "[", "]" and CR LF.
    size_t lines = 0;
    for (int s = 0; s <= c.lastSection; ++s)
        lines += c.lines[static_cast<size_t>(s)].size();
    std::string out;
    out.reserve(c.chars.size() - c.unused + 3 * lines + 4 * static_cast<size_t>(c.lastSection) + 16);
    putWritten(c, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

bool CIniTextFile::SerializesTo(const Content& c, std::string_view bytes)
{
    size_t at = 0;
    const bool whole = putWritten(c, [&](std::string_view piece) {
        if (piece.size() > bytes.size() - at
            || (!piece.empty() && std::memcmp(bytes.data() + at, piece.data(), piece.size()) != 0))
            return false;
        at += piece.size();
        return true;
    });
    return whole && at == bytes.size();
}

std::string CIniTextFile::MakeBackupName(const std::string& filePath, const plat::FolderNames& names)
{
    // Copies are numbered one above the highest number found in the last three
    // characters of any name in the file's folder that begins (letter case
    // aside) with the file's name without its extension, or its whole name when
    // it has none; so a copy of mannschaft_finale.dat raises the number for
    // mannschaft.dat too. The last three characters only: a copy numbered 1000
    // or more is not seen as the highest. Lower-casing keeps every character
    // in its place and never makes a digit.
    const std::string name = plat::fileNameOf(filePath);
    const auto dot = name.rfind('.');
    const std::string stem = plat::toLowerCp1252(dot == std::string::npos ? name : name.substr(0, dot));

    int highest = 0;
    for (const std::string& entryName : names.beginningWith(stem)) {
        const std::string_view last =
            std::string_view(entryName).substr(entryName.size() > 3 ? entryName.size() - 3 : 0);
        highest = std::max(highest, leadingNumber(last));
    }

    char number[16];
    std::snprintf(number, sizeof number, ".%.3d", highest + 1);
    return filePath + number;
}

std::string CIniTextFile::Save(bool backup)
{
    plat::AtomicWriteBatch batch;
    plat::WriteResult outcome;
    outcome.ok = true;
    const std::string copy = Save(backup, batch, [&outcome](const plat::WriteResult& r) { outcome = r; });
    if (m_lastSaveFailed)
        return {};
    batch.Commit();
    if (!outcome.ok) {
        m_written = false;
        m_lastSaveFailed = true;
        m_lastSaveFailure = outcome.failure;
        return {};
    }
    return copy;
}

std::string CIniTextFile::Save(bool backup, plat::AtomicWriteBatch& batch,
                               std::function<void(const plat::WriteResult&)> written)
{
    m_lastSaveFailed = false;
    m_lastSaveFailure = {};
    if (!m_changed)
        return {};
    if (!m_keepAt.empty()) {
        // The user's own copy, made by its first write.
        int error = 0;
        if (!plat::createFolders(plat::folderOf(m_keepAt), &error)) {
            m_lastSaveFailed = true;
            m_lastSaveFailure = {plat::WriteFailure::Kind::Create, plat::folderOf(m_keepAt), error};
            return {};
        }
        m_filePath = std::move(m_keepAt);
        m_keepAt.clear();
    }
    if (m_filePath.empty()) {
        m_lastSaveFailed = true;
        m_lastSaveFailure = {plat::WriteFailure::Kind::NoName, {}, 0};
        return {};
    }
    if (m_readOnly) {
        // Loaded only to be read, often because its opening for writing
        // failed: that call's reason, not a later look at the file.
        m_lastSaveFailed = true;
        m_lastSaveFailure = {plat::WriteFailure::Kind::ReadOnly, m_filePath, m_readOnlyError};
        return {};
    }

    if (backup) {
        m_backupPath = MakeBackupName(m_filePath, batch.NamesIn(plat::folderOf(m_filePath)));
        // A copy that cannot be made does not stop the save.
        batch.Copy(m_filePath, m_backupPath);
    }

    // Written beside the old file and renamed over it, so a failed write
    // leaves the old file whole. Once it stands, the file is known as this
    // content holds it, with what its texts decipher to, when reading it
    // back would give this very content.
    std::shared_ptr<Content> content;
    if (ReadsBackAlike(*m_content))
        content = m_content;
    // Made with the other files of the batch; the key file changes its own
    // copy from now on.
    const std::shared_ptr<const Content> data = m_content;
    batch.Write(m_filePath, [data] { return Serialize(*data); },
                [content, path = m_filePath, fold = m_caseInsensitive, written](const plat::WriteResult& r) {
                    if (r.ok && content)
                        Remember(path, fold, r.stamp, plat::fileClockNow(), false, content);
                    if (written)
                        written(r);
                });
    m_written = true;
    return m_backupPath;
}

CIniTextFile::CallerSave CIniTextFile::SaveByCaller()
{
    std::shared_ptr<Content> content;
    if (ReadsBackAlike(*m_content))
        content = m_content;
    CallerSave save{Serialize(*m_content), [content, path = m_filePath, fold = m_caseInsensitive](
                                               const plat::WriteResult& r) {
                        if (r.ok && content)
                            Remember(path, fold, r.stamp, plat::fileClockNow(), false, content);
                    }};
    m_changed = false;
    m_written = true;
    return save;
}

void CIniTextFile::Clear()
{
    // A fresh content: one still shared stays as it is for its other holders.
    m_content = std::make_shared<Content>();
    m_content->fold = m_caseInsensitive;
    EnsureSection(0);
    m_filePath.clear();
    m_keepAt.clear();
    m_changed = false;
    m_written = false;
    m_readOnly = false;
    m_madeByLoad = false;
    m_readOnlyError = 0;
}

namespace ini {

bool SectionKeys(const CIniTextFile& file, int position, std::string& section, std::vector<std::string>& keys)
{
    if (position < 1 || position > file.GetSectionCount())
        return false;
    std::vector<std::string> names;
    file.GetSectionNames(names);
    if (static_cast<size_t>(position) >= names.size() || names[static_cast<size_t>(position)].empty())
        return false;
    section = names[static_cast<size_t>(position)];
    keys.clear();
    file.GetKeys(section, keys);
    return true;
}

plat::WriteFailure LoadFailure(std::string_view path, int err)
{
    using Kind = plat::WriteFailure::Kind;
    // plat::openRegularFile refuses what is no regular file with these two.
    if (err == EISDIR || err == EINVAL)
        return {Kind::NotRegular, std::string(path), err == EISDIR ? err : 0};
    return {Kind::Open, std::string(path), err};
}

plat::WriteFailure LoadFailure(const CIniTextFile& file, int err)
{
    if (!file.LoadTriedForReading())
        return LoadFailure(file.LoadTriedPath(), err);
    // Only read: EINVAL is the opening's own word for no regular file, no
    // reason the system gave.
    return {plat::WriteFailure::Kind::ReadSource, file.LoadTriedPath(), err == EINVAL ? 0 : err};
}

} // namespace ini
