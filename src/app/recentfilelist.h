#pragma once
// The list of the event files opened last, most recent first, kept in the
// settings store under the program's profile ("Recent File List", values
// "File1" to "File4"). The File menu shows the entries in place of the item
// of command 57616, shortened for display.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(std::string keyPath, std::string entryFormat, int size, int displayLength);

    int GetSize() const { return static_cast<int>(m_names.size()); }
    // "" for an empty or missing entry.
    const std::string& operator[](int index) const;

    // Puts the path first; an entry already in the list moves up instead of
    // appearing twice. The list is written, unless the store holds it so
    // already; false when it could not be written (or the path is empty).
    bool Add(const std::string& path);
    void Remove(int index);

    void ReadList();
    // False when the store could not be written. A write handed to the
    // write runner counts as written.
    bool WriteList();

    // What runs the writes: none writes at once; the program hands them to
    // a thread of its own, which runs them in the order given, so that Open
    // does not wait for the settings file to reach the disk.
    using WriteRunner = std::function<void(std::function<void()>)>;
    void SetWriteRunner(WriteRunner runner) { m_writeRunner = std::move(runner); }

    // The text of entry `index` in the menu: "&1 " and the path, shortened
    // to the display length from the left (folders give way first).
    std::string GetDisplayName(int index) const;

    // Fills the File menu: the entries as items 57616 and following in place
    // of the placeholder item, or the placeholder greyed while the list is empty.
    void UpdateMenu(CCmdUI& ui) const;

private:
    // The store holds what WriteList would write (an empty place: no entry),
    // or will once the writes handed to the runner have run.
    bool StoreHoldsList() const;

    std::string m_keyPath;
    std::string m_entryFormat;
    int m_displayLength;
    std::vector<std::string> m_names;
    WriteRunner m_writeRunner;
    // The list handed to the runner last, and how many of its writes have not run yet.
    std::vector<std::string> m_lastQueued;
    std::shared_ptr<std::atomic<int>> m_queuedWrites = std::make_shared<std::atomic<int>>(0);
};
