/*
 * Keeps a fixed number of file paths, newest first, and mirrors them in the settings store and in
 * the File menu. Adding or removing a path changes the list in memory first and then writes it,
 * either directly or through a runner that may work later. While such writes are pending, a shared
 * counter and a copy of the list queued last stand in for the store's contents. An empty string
 * marks a free place.
 */
#include "app/recentfilelist.h"

#include "platform/commands.h"
#include "platform/settingsstore.h"
#include "platform/text.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

CRecentFileList::CRecentFileList(std::string keyPath, std::string entryFormat, int size, int displayLength)
    : m_keyPath(std::move(keyPath))
    , m_entryFormat(std::move(entryFormat))
    , m_displayLength(displayLength)
    , m_names(static_cast<size_t>(size))
{
}

// An index out of range yields a static empty string, so the returned reference never points to a
// temporary.
const std::string& CRecentFileList::operator[](int index) const
{
    static const std::string none;
    return index >= 0 && index < GetSize() ? m_names[static_cast<size_t>(index)] : none;
}

namespace {

// Replaces the first "%d" only: "File%d" with 3 gives "File3". A format without "%d" comes back
// unchanged, and then all places would share one entry name.
std::string entryName(const std::string& format, int number)
{
    std::string name = format;
    const size_t pos = name.find("%d");
    if (pos != std::string::npos)
        name.replace(pos, 2, std::to_string(number));
    return name;
}

} // namespace

bool CRecentFileList::Add(const std::string& path)
{
    if (path.empty() || m_names.empty())
        return false;
    // A path not yet in the list takes the last place as its source, so the oldest entry drops
    // out.
    size_t found = m_names.size() - 1;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == path) {
            found = i;
            break;
        }
    // Moves the entries before the found place down by one, from the back so that none is
    // overwritten too early. With A, B, C, D, adding C gives C, A, B, D; adding E instead gives E,
    // A, B, C.
    for (size_t i = found; i > 0; --i)
        m_names[i] = m_names[i - 1];
    m_names[0] = path;
    // An event opened again leaves the list as the store holds it: a write
    // would only wait on the disk before the event is shown.
    if (StoreHoldsList())
        return true;
    return WriteList();
}

bool CRecentFileList::StoreHoldsList() const
{
    // While a write waits, the store still holds an older list.
    if (*m_queuedWrites > 0)
        return m_names == m_lastQueued;
    std::vector<std::string> entries;
    for (int i = 0; i < GetSize(); ++i)
        entries.push_back(entryName(m_entryFormat, i + 1));
    const auto stored = plat::SettingsStore::readStrings(plat::RegRoot::CurrentUser, m_keyPath, entries);
    // Guards the index access below.
    if (stored.size() != m_names.size())
        return false;
    for (size_t i = 0; i < m_names.size(); ++i) {
        // A free place matches only a missing entry. A stored empty string counts as a difference
        // and leads to a write that deletes it.
        const std::optional<std::string> written =
            m_names[i].empty() ? std::nullopt : std::optional<std::string>(m_names[i]);
        if (stored[i] != written)
            return false;
    }
    return true;
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    m_names.erase(m_names.begin() + index);
    // Refills the end so that the number of places stays the same.
    m_names.emplace_back();
    WriteList();
}

// Entry names count from 1 while places count from 0. A value missing in the store empties its
// place.
void CRecentFileList::ReadList()
{
    std::vector<std::string> entries;
    for (int i = 0; i < GetSize(); ++i)
        entries.push_back(entryName(m_entryFormat, i + 1));
    const auto values = plat::SettingsStore::readStrings(plat::RegRoot::CurrentUser, m_keyPath, entries);
    for (size_t i = 0; i < values.size(); ++i)
        m_names[i] = values[i].value_or(std::string());
}

bool CRecentFileList::WriteList()
{
    // Empty places are deleted from the store.
    std::vector<std::pair<std::string, std::optional<std::string>>> values;
    for (int i = 0; i < GetSize(); ++i) {
        const std::string& name = m_names[static_cast<size_t>(i)];
        values.emplace_back(entryName(m_entryFormat, i + 1),
                            name.empty() ? std::nullopt : std::optional<std::string>(name));
    }
    if (!m_writeRunner)
        return plat::SettingsStore::writeValues(plat::RegRoot::CurrentUser, m_keyPath, values);
    // The copy and the counter are set before the hand-over, because the runner may execute the
    // write at once or on another thread.
    m_lastQueued = m_names;
    ++*m_queuedWrites;
    // Captures copies and the shared counter but not this, so a pending write can still run after
    // the list object is gone.
    m_writeRunner([keyPath = m_keyPath, values = std::move(values), queued = m_queuedWrites] {
        plat::SettingsStore::writeValues(plat::RegRoot::CurrentUser, keyPath, values);
        // Lowered only after the write, so 0 means that no queued write is still running.
        --*queued;
    });
    return true;
}

std::string CRecentFileList::GetDisplayName(int index) const
{
    const std::string& path = (*this)[index];
    if (path.empty())
        return {};

    std::string shown = path;
    if (static_cast<int>(path.size()) > m_displayLength) {
        // Keep the root, put "..." for the folders that do not fit, and keep
        // as many of the last folders as fit; at least the file's own name.
        const char sep = path.find('\\') != std::string::npos && path.find('/') == std::string::npos ? '\\' : '/';
        // The root is "C:\" (3 characters), a leading separator (1) or nothing (0).
        size_t rootEnd = 0;
        if (path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
            rootEnd = 3;
        else if (path[0] == sep)
            rootEnd = 1;
        const std::string root = path.substr(0, rootEnd);
        // Without any separator, npos + 1 wraps to 0 and the whole path is the name.
        const size_t nameStart = path.find_last_of("\\/") + 1;
        shown = path.substr(nameStart);
        // Each step drops one more leading folder until the rest fits. With a limit of 20,
        // "C:\Data\2024\Cup\a.dat" (22) first gives "C:\...\2024\Cup\a.dat" (21), then
        // "C:\...\Cup\a.dat" (16), which is taken. If none fits, the bare file name stays, even
        // when it is longer than the limit.
        for (size_t cut = path.find(sep, rootEnd); cut != std::string::npos && cut < nameStart;
             cut = path.find(sep, cut + 1)) {
            const std::string candidate = root + "..." + path.substr(cut);
            if (static_cast<int>(candidate.size()) <= m_displayLength) {
                shown = candidate;
                break;
            }
        }
    }
    // A '&' in a path is no mnemonic.
    std::string escaped;
    for (char c : shown) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return "&" + std::to_string(index + 1) + " " + escaped;
}

void CRecentFileList::UpdateMenu(CCmdUI& ui) const
{
    QMenu* menu = ui.m_pMenu;
    if (!menu || !ui.m_pAction) {
        ui.Enable(!(*this)[0].empty());
        return;
    }
    // The placeholder's own text comes back while the list is empty.
    if (!menu->property("recentFileText").isValid())
        menu->setProperty("recentFileText", ui.m_pAction->text());

    QList<QAction*> actions = menu->actions();
    // The action must belong to this menu, since the scan starts at its position.
    qsizetype position = actions.indexOf(ui.m_pAction);
    // Becomes the first action after the run of recent-file items. If it stays null, insertAction
    // appends at the end of the menu.
    QAction* before = nullptr;
    for (qsizetype i = position; i < actions.size(); ++i) {
        const int id = CommandRouter::CommandOf(actions[i]);
        if (id < cmd::RecentFile1 || id > cmd::RecentFile4) {
            before = actions[i];
            break;
        }
        menu->removeAction(actions[i]);
        // The action held by ui can be among these, so deletion waits for the event loop.
        actions[i]->deleteLater();
    }

    auto addItem = [&](const QString& text, int id) {
        auto* action = new QAction(text, menu);
        CommandRouter::SetCommandOf(action, id);
        action->setStatusTip(QString::fromUtf8(cmd::promptLine(id)));
        menu->insertAction(before, action);
        return action;
    };

    if ((*this)[0].empty()) {
        addItem(menu->property("recentFileText").toString(), cmd::RecentFile1)->setEnabled(false);
        return;
    }
    // Only four command ids are reserved, RecentFile1 to RecentFile4, so a longer list shows just
    // its first four places.
    for (int i = 0; i < GetSize() && i < 4; ++i)
        if (!(*this)[i].empty())
            addItem(plat::toQString(GetDisplayName(i)), cmd::RecentFile1 + i);
}
