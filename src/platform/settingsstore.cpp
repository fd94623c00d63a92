#include "platform/settingsstore.h"

#include "platform/filelimits.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::optional<std::string>& folderOverride()
{
    static std::optional<std::string> folder;
    return folder;
}

// The store file of a root (its path, and as Qt names it), named once per
// settings folder: every call needs it, and making the name costs more than
// a small read.
struct StoreFile {
    std::string folder;
    std::string path;
    QString file;
};

const StoreFile& storeOf(RegRoot root)
{
    thread_local StoreFile named[3];
    const char* name = "HKEY_CURRENT_USER.ini";
    int slot = 0;
    switch (root) {
    case RegRoot::ClassesRoot:
        name = "HKEY_CLASSES_ROOT.ini";
        slot = 1;
        break;
    case RegRoot::CurrentUser:
        break;
    case RegRoot::LocalMachine:
        name = "HKEY_LOCAL_MACHINE.ini";
        slot = 2;
        break;
    }
    std::string folder = settingsFolder();
    StoreFile& n = named[slot];
    if (n.file.isEmpty() || n.folder != folder) {
        n.path = joinPath(folder, name);
        n.file = QString::fromStdString(fsPath(n.path).string());
        n.folder = std::move(folder);
    }
    return n;
}

QString fileOf(RegRoot root)
{
    return storeOf(root).file;
}

// Whether the store of `root` may be opened: a store not there yet (it
// reads as empty), or a regular file no larger than a store grows. Anything
// else is neither opened (QSettings would wait on a named pipe for good) nor
// written over: the program goes on with what it has by default, and the
// user is told once (platform/filelimits.h).
bool storeUsable(RegRoot root)
{
    const std::string path = storeOf(root).path;
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0) {
        if (errno != EISDIR && errno != EINVAL)
            return true; // missing, or not ours to read: QSettings says so itself
        noteRefusedFile({RefusedFile::Reason::NotRegular, path, 0, 0});
        return false;
    }
    const bool tooLarge = refuseIfTooLarge(fd, path, FileKind::SettingsStore);
    ::close(fd);
    return !tooLarge;
}

thread_local WriteFailure t_writeFailure;

// Why the store of `root` cannot be written, looked for where QSettings
// meets it: the folder, what stands in the file's place, the file opened for
// writing, a temporary file beside it.
WriteFailure storeWriteFailure(RegRoot root)
{
    using Kind = WriteFailure::Kind;
    const std::string& path = storeOf(root).path;
    const std::string folder = settingsFolder();
    struct stat st {};
    if (::stat(nativePath(folder).c_str(), &st) != 0)
        return {Kind::Create, folder, errno};
    if (!S_ISDIR(st.st_mode))
        return {Kind::Create, folder, ENOTDIR};
    if (::stat(nativePath(path).c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return {Kind::NotRegular, path, S_ISDIR(st.st_mode) ? EISDIR : 0};
        const int fd = openRegularFile(path, O_WRONLY);
        if (fd < 0)
            return {Kind::Open, path, errno};
        ::close(fd);
    }
    if (::access(nativePath(folder).c_str(), W_OK | X_OK) != 0)
        return {Kind::TemporaryFile, path, errno};
    return {Kind::Write, path, 0};
}

bool writeFailed(RegRoot root)
{
    t_writeFailure = storeWriteFailure(root);
    return false;
}

// Keeps others out of a store in the user's own folder (the login data of
// the club data live there). QSettings makes a new store with the umask's
// mode and keeps the mode of one it replaces, so this holds from then on.
void keepPrivate(RegRoot root)
{
    const std::string& path = storeOf(root).path;
    struct stat st {};
    if (::lstat(nativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO))
        && inUsersOwnFolder(path))
        ::chmod(nativePath(path).c_str(), st.st_mode & S_IRWXU);
}

bool synced(QSettings& s, RegRoot root)
{
    s.sync();
    if (s.status() != QSettings::NoError)
        return writeFailed(root);
    keepPrivate(root);
    return true;
}

// A key "A\B C" is the group "A/B C"; the marker value makes an empty key exist.
QString groupOf(std::string_view keyPath)
{
    std::string norm = normalizeSeparators(keyPath);
    while (!norm.empty() && norm.front() == '/')
        norm.erase(0, 1);
    return toQString(norm);
}

const QString kMarker = QStringLiteral(".key");

QString join(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// The names directly below `group` ("" the top): its keys or its values.
QStringList childrenOf(QSettings& s, const QString& group, bool keys)
{
    if (!group.isEmpty())
        s.beginGroup(group);
    const QStringList names = keys ? s.childGroups() : s.childKeys();
    if (!group.isEmpty())
        s.endGroup();
    return names;
}

// The registry ignores letter case in key and value names and keeps the
// spelling a name was created with. Each part of `group` is matched without
// regard to case against what is stored; parts not stored yet keep the
// spelling given.
QString storedGroup(QSettings& s, const QString& group)
{
    QString resolved;
    bool stored = true;
    for (const QString& part : group.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QString name = part;
        if (stored) {
            const QStringList children = childrenOf(s, resolved, true);
            const auto it = std::find_if(children.begin(), children.end(), [&](const QString& child) {
                return child.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (it != children.end())
                name = *it;
            else
                stored = false;
        }
        resolved = join(resolved, name);
    }
    return resolved;
}

// The stored names of one key for one use of the store: the key's path
// resolved once, its values' names read when first needed and again after
// the key's values changed (the registry ignores letter case in value names
// too).
class StoredNames {
public:
    StoredNames(QSettings& s, std::string_view keyPath)
        : m_s(s)
        , m_path(keyPath)
        , m_group(storedGroup(s, groupOf(keyPath)))
    {
    }

    const QString& group() const { return m_group; }

    // The full name of a value under the stored key.
    QString key(std::string_view valueName)
    {
        if (!m_valuesRead) {
            m_values = childrenOf(m_s, m_group, false);
            m_valuesRead = true;
        }
        const QString value = toQString(valueName);
        for (const QString& stored : std::as_const(m_values))
            if (stored.compare(value, Qt::CaseInsensitive) == 0) {
                m_lastStored = true;
                return join(m_group, stored);
            }
        m_lastStored = false;
        return join(m_group, value);
    }

    // The value last named by key() was set: a name not stored before may
    // be among the values now.
    void valueSet()
    {
        if (!m_lastStored)
            m_valuesRead = false;
    }
    // Something was removed: the key itself may be gone, or another
    // spelling of it may match first now.
    void removed()
    {
        m_group = storedGroup(m_s, groupOf(m_path));
        m_valuesRead = false;
    }

private:
    QSettings& m_s;
    std::string_view m_path;
    QString m_group;
    QStringList m_values;
    bool m_valuesRead = false;
    bool m_lastStored = false;
};

// True when a marker had to be added.
bool markKey(QSettings& s, const QString& group)
{
    // Every key on the way gets its marker, so parents exist too.
    const QStringList parts = group.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    bool added = false;
    for (const QString& part : parts) {
        path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
        if (!s.contains(path + QLatin1Char('/') + kMarker)) {
            s.setValue(path + QLatin1Char('/') + kMarker, true);
            added = true;
        }
    }
    return added;
}

} // namespace

void setSettingsFolder(const std::string& folder)
{
    if (folder.empty())
        folderOverride().reset();
    else
        folderOverride() = normalizeSeparators(folder);
    decideWriteFolderAnew();
}

namespace {
RegRoot g_applicationRoot = RegRoot::ClassesRoot;
}

void setApplicationRoot(RegRoot root)
{
    g_applicationRoot = root;
}

RegRoot applicationRoot()
{
    return g_applicationRoot;
}

std::string settingsFolder()
{
    if (folderOverride())
        return *folderOverride();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return joinPath(fromFsPath(std::filesystem::path(base.toStdString())), "Velmora");
}

bool SettingsStore::keyExists(RegRoot root, std::string_view keyPath)
{
    if (!storeUsable(root))
        return false;
    if (groupOf(keyPath).isEmpty())
        return true;
    QSettings s(fileOf(root), QSettings::IniFormat);
    return s.contains(storedGroup(s, groupOf(keyPath)) + QLatin1Char('/') + kMarker);
}

bool SettingsStore::canRead(RegRoot root)
{
    if (!storeUsable(root))
        return false;
    QSettings s(fileOf(root), QSettings::IniFormat);
    return s.status() == QSettings::NoError;
}

bool SettingsStore::createKey(RegRoot root, std::string_view keyPath)
{
    if (!storeUsable(root))
        return writeFailed(root);
    createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    markKey(s, storedGroup(s, groupOf(keyPath)));
    return synced(s, root);
}

std::optional<std::string> SettingsStore::readString(RegRoot root, std::string_view keyPath,
                                                     std::string_view valueName)
{
    if (!storeUsable(root))
        return std::nullopt;
    QSettings s(fileOf(root), QSettings::IniFormat);
    const QString key = StoredNames(s, keyPath).key(valueName);
    if (!s.contains(key))
        return std::nullopt;
    return fromQString(s.value(key).toString());
}

SettingsStore::Reading SettingsStore::readValue(RegRoot root, std::string_view keyPath, std::string_view valueName)
{
    if (!storeUsable(root))
        return {};
    QSettings s(fileOf(root), QSettings::IniFormat);
    StoredNames names(s, keyPath);
    Reading read;
    read.keyExists = names.group().isEmpty() || s.contains(names.group() + QLatin1Char('/') + kMarker);
    if (!read.keyExists)
        return read;
    const QString key = names.key(valueName);
    if (s.contains(key))
        read.value = fromQString(s.value(key).toString());
    return read;
}

bool SettingsStore::writeString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                                std::string_view value)
{
    if (!storeUsable(root))
        return writeFailed(root);
    createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    StoredNames names(s, keyPath);
    markKey(s, names.group());
    s.setValue(names.key(valueName), toQString(value));
    return synced(s, root);
}

SettingsStore::KeyWrite SettingsStore::writeStringToKey(RegRoot root, std::string_view keyPath,
                                                        std::string_view valueName, std::string_view value)
{
    if (!storeUsable(root)) {
        writeFailed(root);
        return KeyWrite::KeyNotCreated;
    }
    createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    StoredNames names(s, keyPath);
    // The key is made and written first, as createKey would: a store that
    // could not be read, or a key that could not be written, is reported as
    // such, and the value is then not set at all.
    const bool opened = s.status() == QSettings::NoError;
    if ((markKey(s, names.group()) || !opened) && !synced(s, root))
        return KeyWrite::KeyNotCreated;
    s.setValue(names.key(valueName), toQString(value));
    return synced(s, root) ? KeyWrite::Written : KeyWrite::ValueNotWritten;
}

bool SettingsStore::deleteValue(RegRoot root, std::string_view keyPath, std::string_view valueName)
{
    if (!storeUsable(root))
        return writeFailed(root);
    QSettings s(fileOf(root), QSettings::IniFormat);
    s.remove(StoredNames(s, keyPath).key(valueName));
    return synced(s, root);
}

std::vector<std::optional<std::string>> SettingsStore::readStrings(RegRoot root, std::string_view keyPath,
                                                                   const std::vector<std::string>& valueNames)
{
    if (!storeUsable(root))
        return std::vector<std::optional<std::string>>(valueNames.size());
    QSettings s(fileOf(root), QSettings::IniFormat);
    StoredNames names(s, keyPath);
    std::vector<std::optional<std::string>> values;
    values.reserve(valueNames.size());
    for (const std::string& name : valueNames) {
        const QString key = names.key(name);
        if (s.contains(key))
            values.emplace_back(fromQString(s.value(key).toString()));
        else
            values.emplace_back(std::nullopt);
    }
    return values;
}

bool SettingsStore::writeValues(RegRoot root, std::string_view keyPath,
                                const std::vector<std::pair<std::string, std::optional<std::string>>>& values)
{
    if (!storeUsable(root))
        return writeFailed(root);
    const bool writes = std::any_of(values.begin(), values.end(), [](const auto& v) { return v.second.has_value(); });
    if (writes)
        createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    StoredNames names(s, keyPath);
    if (writes)
        markKey(s, names.group());
    bool changed = writes;
    for (const auto& [name, value] : values) {
        const QString key = names.key(name);
        if (value) {
            s.setValue(key, toQString(*value));
            names.valueSet();
            continue;
        }
        // A value that is not there is not deleted: the store is written
        // only when something changes.
        s.beginGroup(key);
        const bool below = !s.allKeys().isEmpty();
        s.endGroup();
        if (s.contains(key) || below) {
            s.remove(key);
            names.removed();
            changed = true;
        }
    }
    if (changed)
        return synced(s, root);
    return s.status() == QSettings::NoError || writeFailed(root);
}

WriteFailure SettingsStore::lastWriteFailure()
{
    return t_writeFailure;
}

} // namespace plat
