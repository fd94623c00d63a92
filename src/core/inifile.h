#pragma once
// The key file: the one reader and writer of the program's INI-style text
// files (language files, languageSys.dat, settings, event, heat and player
// files). Read whole at Load, queried and changed in memory, rewritten whole
// only when something changed. Bytes are Windows-1252 and kept exactly; lines
// end with CR LF when written.
//
// The format is deliberately plain: "[name]" lines open a section, every other
// line is "key=value" split at the first "=". Nothing is trimmed, unquoted or
// unescaped, and duplicate keys and sections stay in the file as they are.

#include "core/cipherengine.h"
#include "platform/filewriter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CStringCipher;

class CIniTextFile {
public:
    explicit CIniTextFile(int growBy = 4);
    // Writes the file back (if changed since it was last saved) when it was
    // loaded with autoSave.
    virtual ~CIniTextFile();

    CIniTextFile(const CIniTextFile&) = delete;
    CIniTextFile& operator=(const CIniTextFile&) = delete;

    // `name` is relative to the program folder and may use '\' ("Sprachen\deutsch.dll").
    // Loaded with autoSave or createIfMissing, it is the file where the user
    // keeps it (plat::programFileToWrite); one the user has no copy of yet
    // is read where it stands (PathForName) and made there only by the first
    // Save that writes it. Else the one PathForName gives.
    bool Load(std::string_view name, bool autoSave, bool createIfMissing, bool caseInsensitive,
              bool backupOnSave);
    // `path` is used as given. Returns false when the file cannot be opened for
    // reading and writing; the key file then holds nothing.
    bool LoadPath(std::string_view path, bool autoSave, bool createIfMissing, bool caseInsensitive,
                  bool backupOnSave);
    // Reads `path` for reading only: never creates it, and nothing is ever
    // written back (a Save fails, naming the file). A read-only file loads; a
    // missing or unreadable one gives false and nothing held.
    bool LoadPathReadOnly(std::string_view path, bool caseInsensitive);
    // LoadPathReadOnly of `bytes` the caller has read from `path` itself.
    void LoadBytesReadOnly(std::string_view path, std::string bytes, bool caseInsensitive);
    // LoadPath followed by EmptyAll, for a file about to be written anew
    // whole: opened (and created when missing) as LoadPath does, so a file
    // that cannot be opened for writing gives false, but nothing of it is read.
    bool LoadPathEmptied(std::string_view path, bool createIfMissing, bool caseInsensitive);
    // A key file holding nothing, to be written whole to `path` at Save:
    // nothing is opened or made now, so nothing is left behind where the
    // Save fails. Whether the file may be written is the writer's check at
    // the Save (a file not there that cannot be made, one that stands and
    // may not be written, a folder in its place).
    void StartAnew(std::string_view path, bool caseInsensitive);
    // LoadPathReadOnly for a file the program reads one window after another
    // (the language files): what was read of the file is shared with the
    // other key files that loaded it unchanged this way, so it is read and
    // taken apart once.
    bool LoadPathShared(std::string_view path, bool caseInsensitive);
    // LoadPathShared for a file the program itself writes now and then (the
    // settings files): it is read every time, and what was read of it before
    // is shared only while its bytes are the same.
    bool LoadPathSharedByContent(std::string_view path, bool caseInsensitive);
    // LoadPathReadOnly of a file the program knows as it stands (read or
    // written by it, unchanged since): false, with nothing held, for any other.
    bool LoadPathKnown(std::string_view path, bool caseInsensitive);

    // Whether the file at `path` can be read and holds a section line (what
    // GetSectionCount counts), read no further than its first one.
    static bool FileHoldsSection(std::string_view path);

    // Every load goes through what the program knows of the files it read
    // and wrote: a file whose stamp (plat::FileStamp) has not changed since
    // is not read again, and a file read or written is known with its
    // content and with what its enciphered texts decipher to. A file changed
    // behind the program's back is read afresh. ForgetKnownFiles drops it
    // all (what a load gives stays the same either way).
    static void ForgetKnownFiles();
    // Test seam: without it (false), every load reads and takes apart its file.
    static void SetKnownFilesEnabledForTesting(bool enabled);

    // The value of the key's last line in the first section of that name, cut
    // before its last ";"; `def` only when the section or the key is missing.
    std::string GetValue(std::string_view section, std::string_view key, std::string_view def) const;
    // CR and LF are left out of section, key and value: every line written
    // stays one line. The value is stored as StoredValue gives it, so that
    // GetValue gives it back whole.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // SetValue of each key and value in turn, all into `section`.
    void SetValues(std::string_view section,
                   const std::vector<std::pair<std::string_view, std::string_view>>& entries);
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every key line of the first section of that name; the section
    // keeps its place. False when there is no such section.
    bool EmptySection(std::string_view section);

    // Append to `out` (not emptied first); return the number appended.
    int GetSectionNames(std::vector<std::string>& out) const;
    int GetKeys(std::string_view section, std::vector<std::string>& out) const;
    // The number of the last section: the count of section lines read, raised
    // by SetValue when it appends a section.
    int GetSectionCount() const;

    // Walking a file without copying its names: the name GetSectionNames lists
    // at `position` ("" past its end; the text is valid until the key file
    // changes), the count GetKeys gives, and GetValue of the key that
    // GetKeys lists at `index` ("" past the end).
    std::string_view SectionNameAt(int position) const;
    int GetKeyCount(std::string_view section) const;
    std::string GetValueOfKeyAt(std::string_view section, int index) const;
    // GetValueOfKeyAt of the first `limit` indexes in turn, appended to `out`
    // (valid until the key file changes); returns the number appended.
    int GetValues(std::string_view section, std::vector<std::string_view>& out,
                  size_t limit = static_cast<size_t>(-1)) const;
    // The key GetKeys lists at `index` ("" past the end; valid until the key
    // file changes).
    std::string_view KeyAt(std::string_view section, int index) const;
    // Walking a file line by line as it was read: the key lines of the
    // section numbered `number` (0 to GetSectionCount), whatever its name (0
    // past the end). With one section line before each numbered section they
    // are every line of the file, in order.
    int KeyLineCountAt(int number) const;
    // The number of the section that the operations on the name `section`
    // act on (the first of that name); -1 when there is none.
    int SectionNumberOf(std::string_view section) const;
    // The line of the section (from 0) whose value GetValueOfKeyAt(section,
    // index) gives: `index` itself, unless a later line repeats its key; -1
    // when there is none.
    int LineOfValueAt(std::string_view section, int index) const;

    void EmptyAll();
    // Nothing held any more, not even the emptied sections' numbers, for a
    // file written anew from its first section on; where it is written
    // (its path, or the user's folder it is first kept in) stays.
    void StartAnew();
    // Writes the file when it is marked changed, after a numbered backup copy
    // when `backup` is set. Returns the backup path (empty when nothing was
    // written or no backup was ever made). The changed mark stays set.
    std::string Save(bool backup);
    // The same as one of the writes of `batch`: the file reaches the disk at
    // the batch's Commit, whose outcome goes to `written`. LastSaveFailed
    // tells only what fails at once (no file loaded, or loaded read-only).
    std::string Save(bool backup, plat::AtomicWriteBatch& batch,
                     std::function<void(const plat::WriteResult&)> written = {});
    // The next Save writes the file even when nothing in it changed.
    void MarkChanged();
    // Save for a writer of the caller's own: the bytes to write, and what
    // to call with the outcome once they stand on disk (on this thread),
    // which makes the file known as the key file held it, as Save does.
    // From now the key file counts as written as it stands: no Save, load
    // or destruction writes it until it changes.
    struct CallerSave {
        std::string bytes;
        std::function<void(const plat::WriteResult&)> written;
    };
    CallerSave SaveByCaller();

    // --- Enciphered files: every section name, key and value enciphered on
    // its own (CStringCipher). What a stored text deciphers to is kept with
    // it, found by deciphering it or given by the writer that enciphered it,
    // so that no text is deciphered twice and a text set again to what it
    // holds keeps its enciphered form.

    // What `cipher` makes of the value GetValueOfKeyAt(section, index) gives.
    cipherengine::Deciphered DecipherValueAt(std::string_view section, int index,
                                             const CStringCipher& cipher) const;
    // Those of the values not deciphered yet, deciphered together on the cores.
    struct WantedValue {
        const CIniTextFile* file;
        std::string_view section;
        int index;
    };
    static void DecipherValues(const std::vector<WantedValue>& wanted, const CStringCipher& cipher);
    // The same for the key of line `index` (the one KeyAt gives): keys are
    // enciphered texts too, though no reader needs what they say.
    cipherengine::Deciphered DecipherKeyAt(std::string_view section, int index, const CStringCipher& cipher) const;
    static void DecipherKeys(const std::vector<WantedValue>& wanted, const CStringCipher& cipher);
    // Whether the value of `key` (as stored) deciphers to `plain`, as far as
    // is known: set to `plain` again, it keeps its stored text.
    bool HoldsPlainValue(std::string_view section, std::string_view key, std::string_view plain) const;
    // SetValue of `stored`, which the caller enciphered from `plain`.
    void SetEncipheredValue(std::string_view section, std::string_view key, std::string_view stored,
                            std::string_view plain);
    // SetValue of each key (as stored) to its plain text enciphered: a value
    // that deciphers to its plain text already keeps its stored text; the
    // others are enciphered afresh, together on the cores.
    void SetPlainValues(std::string_view section,
                        const std::vector<std::pair<std::string_view, std::string_view>>& keysAndPlains,
                        const CStringCipher& cipher);
    // A section of plain texts: its name (or, when `storedName` is given, the
    // section of that stored name, not enciphered again) and its keys and
    // values in order.
    struct PlainSection {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string storedName = {};
    };
    // Sets every key of every section as SetValue of the enciphered texts
    // would, each name enciphered once for all its keys, each key and value
    // on its own. A text that `previous` holds at the same place (the same
    // section number, the same line) and that deciphers to the same plain
    // text is taken over; every other one is enciphered afresh, all of them
    // together on the cores. `previous` is for a key file emptied to be
    // written anew whole.
    void SetEnciphered(const std::vector<PlainSection>& sections, const CStringCipher& cipher,
                       const CIniTextFile* previous = nullptr);
    // Forgets everything without writing.
    void Clear();

    // The file the last Load or LoadPath opened or tried to open, and
    // whether only to read it (one kept in the user's folder without a copy
    // there yet is read where it stands): what a failed load names.
    const std::string& LoadTriedPath() const { return m_loadTriedPath; }
    bool LoadTriedForReading() const { return m_loadTriedForReading; }

    // Whether the last Save could not write the changed file (the file on
    // disk is then as it was before), and why. A Save with nothing to write
    // does not fail.
    bool LastSaveFailed() const { return m_lastSaveFailed; }
    const plat::WriteFailure& LastSaveFailure() const { return m_lastSaveFailure; }

    const std::string& FilePath() const { return m_filePath; }
    const std::string& BackupPath() const { return m_backupPath; }
    // The file did not stand before: the load that opened it made it.
    bool MadeByLoad() const { return m_madeByLoad; }
    bool IsChanged() const { return m_changed; }
    // Loaded by LoadPathReadOnly: Save writes nothing.
    bool IsReadOnly() const { return m_readOnly; }

    // `text` as SetValue stores it: without CR and LF.
    static std::string WithoutLineBreaks(std::string_view text);
    // The text a value is stored as so that GetValue gives it back: without
    // CR and LF, and, when it holds a ";" of its own, with a ";" after it
    // (the reader cuts before the last one). A value without ";" stays as
    // it is, so files that hold none read and write as they always did.
    // With `endEvery` the ";" follows every value, which reads back alike.
    static std::string StoredValue(std::string_view value, bool endEvery = false);
    // Whether a line of this key and value, as Save writes it, reads back as
    // the same key and value on a line of its own (not for an empty key, a
    // key holding "=", or a line that would read as a section line).
    static bool LineReadsBack(std::string_view key, std::string_view value);
    // Whether reading what Save would write gives back every section at its
    // position with its lines (not when a section has no name, for one).
    bool ReadsBackAsHeld() const;

    // Where a file named relative to the program folder is read: the user's
    // copy when there is one (plat::programFileToRead).
    static std::string PathForName(std::string_view name);

    // The name of the next numbered copy of `filePath`, its folder holding `names`.
    static std::string MakeBackupName(const std::string& filePath, const plat::FolderNames& names);

private:
    struct Content;

    // Notes the outcome of an opening for writing (`fd` -1: refused, errno
    // its reason), errno kept.
    void NoteWriteOpen(const std::string& path, int fd);
    // What every load does first: the file held so far saved and forgotten.
    void StartLoad(bool autoSave, bool caseInsensitive, bool backupOnSave);
    static void ParseInto(Content& content, std::string bytes, int growBy);
    bool LoadShared(std::string_view path, bool caseInsensitive, bool trustFileState);
    // The file open at `fd` (closed here) as the files known give it: with
    // `knownOnly`, only a file known as it stands.
    bool LoadFrom(int fd, const std::string& path, bool caseInsensitive, bool trustStamp, bool knownOnly);
    std::shared_ptr<Content> KnownContent(int fd, const std::string& path, bool fold, bool trustStamp,
                                          bool knownOnly, bool& readFailed);
    std::shared_ptr<Content> ContentOfBytes(const std::string& path, bool fold, std::string_view bytes,
                                            const std::optional<plat::FileStamp>& stamp, long long takenAt,
                                            bool knownOnly);
    static void Remember(const std::string& path, bool fold, const std::optional<plat::FileStamp>& stamp,
                         long long takenAt, bool bytesAreText, const std::shared_ptr<Content>& content);
    static void TakeOverPlains(Content& to, const Content& from);
    // Whether reading what Serialize writes of `content` gives it back.
    static bool ReadsBackAlike(const Content& content);
    static size_t WeightOf(const Content& content);
    // Before the content changes: the files known let go of it when nothing
    // else shares it.
    void Unshare();
    // The section and line of the value GetValueOfKeyAt(section, index)
    // gives; -1, -1 when there is none.
    std::pair<int, int> LineOfKeyAt(std::string_view section, int index) const;
    // DecipherValues or DecipherKeys.
    static void DecipherTexts(const std::vector<WantedValue>& wanted, const CStringCipher& cipher, bool keys);
    int FindSection(std::string_view section) const;
    // The number of the section SetValue sets into (made when missing), and
    // a value set into that section as the file is to hold it.
    int SectionToSet(std::string_view section);
    void SetValueIn(int section, std::string_view key, std::string_view value);
    // SetValues of texts as they are to stand in the file (the enciphered
    // writers', which keep a stored text as it was read).
    void SetStoredValues(std::string_view section,
                         const std::vector<std::pair<std::string_view, std::string_view>>& entries);
    int FindKey(int section, std::string_view key) const;
    bool Equal(std::string_view a, std::string_view b) const;
    int AddSection(std::string_view name);
    void EnsureSection(int number);
    static void EnsureSectionIn(Content& content, int number, int growBy);
    std::string Serialize() const;
    static std::string Serialize(const Content& content);
    // Whether Serialize(content) gives `bytes`, found without writing it out.
    static bool SerializesTo(const Content& content, std::string_view bytes);
    void ForgetLookups();

    // What the file holds, shared with the files known and with other key
    // files that loaded the same unchanged file, until one of them changes it.
    Content& Own();
    std::shared_ptr<Content> m_content;
    int m_growBy = 4;
    bool m_caseInsensitive = true;
    bool m_autoSave = false;
    std::string m_backupPath;
    std::string m_filePath;
    bool m_backupOnSave = false;
    bool m_changed = false;
    // The file holds the content as it stands: the last Save wrote it and
    // nothing changed since (the loads and the destructor need not write it again).
    bool m_written = false;
    bool m_readOnly = false; // loaded by LoadPathReadOnly
    bool m_madeByLoad = false;
    // Read where it stands and kept elsewhere (the user's own folder): the
    // first Save writes it there, its folders made.
    std::string m_keepAt;
    std::string m_loadTriedPath;
    bool m_loadTriedForReading = false;
    // Why the file may not be written, as the opening for writing that
    // failed just before the read-only load of the same file said (0: none
    // failed): a Save tells that call's own reason.
    int m_readOnlyError = 0;
    // The last opening for writing that failed, its file and errno; kept
    // through the next load, which may read that file for reading only.
    std::string m_writeOpenRefusedPath;
    int m_writeOpenRefusedError = 0;

    bool m_lastSaveFailed = false;
    plat::WriteFailure m_lastSaveFailure;

    // Names compare as Equal does (letter case folded in a case-insensitive
    // file), hashed and compared without a folded copy being made.
    struct NameHash {
        bool fold = false;
        size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        bool fold = false;
        bool operator()(std::string_view a, std::string_view b) const;
    };
};

namespace ini {

// The stored key names of the named section at `position` (from 1), for files
// whose names are enciphered anew on every write and so are read by
// position; false when there is no such section.
bool SectionKeys(const CIniTextFile& file, int position, std::string& section, std::vector<std::string>& keys);

// Why a load of `path` to be written failed, from the errno the load left
// (`err`): a folder, a device or a named pipe in its place is no regular
// file; anything else could not be opened.
plat::WriteFailure LoadFailure(std::string_view path, int err);
// The same for the last Load or LoadPath of `file`: the file it tried; one
// it was only to read is a file that could not be read.
plat::WriteFailure LoadFailure(const CIniTextFile& file, int err);

} // namespace ini
