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

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CIniTextFile {
public:
    explicit CIniTextFile(int growBy = 4);
    // Writes the file back (if changed since it was last saved) when it was
    // loaded with autoSave.
    virtual ~CIniTextFile();

    CIniTextFile(const CIniTextFile&) = delete;
    CIniTextFile& operator=(const CIniTextFile&) = delete;

    // `name` is relative to the program folder and may use '\' ("Sprachen\deutsch.dll").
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
    // LoadPathReadOnly for a file the program reads one window after another
    // (the language files): what was read of the file is shared with the
    // other key files that loaded it unchanged this way, so it is read and
    // taken apart once.
    bool LoadPathShared(std::string_view path, bool caseInsensitive);
    // LoadPathShared for a file the program itself writes now and then (the
    // settings files): it is read every time, and what was read of it before
    // is shared only while its bytes are the same.
    bool LoadPathSharedByContent(std::string_view path, bool caseInsensitive);

    // The value of the key's last line in the first section of that name, cut
    // before its last ";"; `def` only when the section or the key is missing.
    std::string GetValue(std::string_view section, std::string_view key, std::string_view def) const;
    // CR and LF are left out of section, key and value: every line written
    // stays one line.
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

    void EmptyAll();
    // Writes the file when it is marked changed, after a numbered backup copy
    // when `backup` is set. Returns the backup path (empty when nothing was
    // written or no backup was ever made). The changed mark stays set.
    std::string Save(bool backup);
    // Forgets everything without writing.
    void Clear();

    // Whether the last Save could not write the changed file (the file on
    // disk is then as it was before), and why. A Save with nothing to write
    // does not fail.
    bool LastSaveFailed() const { return m_lastSaveFailed; }
    const std::string& LastSaveError() const { return m_lastSaveError; }

    const std::string& FilePath() const { return m_filePath; }
    const std::string& BackupPath() const { return m_backupPath; }
    bool IsChanged() const { return m_changed; }

    // `text` as SetValue stores it: without CR and LF.
    static std::string WithoutLineBreaks(std::string_view text);

    // The path Load uses for a name relative to the program folder.
    static std::string PathForName(std::string_view name);

private:
    // What every load does first: the file held so far saved and forgotten.
    void StartLoad(bool autoSave, bool caseInsensitive, bool backupOnSave);
    void Parse(std::string content);
    bool LoadShared(std::string_view path, bool caseInsensitive, bool trustFileState);
    int FindSection(std::string_view section) const;
    // The number of the section SetValue sets into (made when missing), and
    // SetValue into that section.
    int SectionToSet(std::string_view section);
    void SetValueIn(int section, std::string_view key, std::string_view value);
    int FindKey(int section, std::string_view key) const;
    bool Equal(std::string_view a, std::string_view b) const;
    int AddSection(std::string_view name);
    void EnsureSection(int number);
    std::string MakeBackupName() const;
    std::string Serialize() const;
    void ForgetLookups();

    // What the file holds, shared with other key files that loaded the same
    // unchanged file through LoadPathShared until one of them changes it.
    struct Content;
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

    bool m_lastSaveFailed = false;
    std::string m_lastSaveError;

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

} // namespace ini
