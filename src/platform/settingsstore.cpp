#include "platform/settingsstore.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace plat {

namespace {

std::optional<std::string>& folderOverride()
{
    static std::optional<std::string> folder;
    return folder;
}

QString fileOf(RegRoot root)
{
    const char* name = "HKEY_CURRENT_USER.ini";
    switch (root) {
    case RegRoot::ClassesRoot:
        name = "HKEY_CLASSES_ROOT.ini";
        break;
    case RegRoot::CurrentUser:
        break;
    case RegRoot::LocalMachine:
        name = "HKEY_LOCAL_MACHINE.ini";
        break;
    }
    return QString::fromStdString(fsPath(joinPath(settingsFolder(), name)).string());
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

// The full name of a value under its stored key, the value's name matched
// without regard to case as well.
QString fullKey(QSettings& s, std::string_view keyPath, std::string_view valueName)
{
    const QString group = storedGroup(s, groupOf(keyPath));
    QString value = toQString(valueName);
    for (const QString& stored : childrenOf(s, group, false))
        if (stored.compare(value, Qt::CaseInsensitive) == 0) {
            value = stored;
            break;
        }
    return join(group, value);
}

bool markKey(QSettings& s, const QString& group)
{
    // Every key on the way gets its marker, so parents exist too.
    const QStringList parts = group.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path = path.isEmpty() ? part : path + QLatin1Char('/') + part;
        if (!s.contains(path + QLatin1Char('/') + kMarker))
            s.setValue(path + QLatin1Char('/') + kMarker, true);
    }
    return true;
}

} // namespace

void setSettingsFolder(const std::string& folder)
{
    if (folder.empty())
        folderOverride().reset();
    else
        folderOverride() = normalizeSeparators(folder);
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
    if (groupOf(keyPath).isEmpty())
        return true;
    QSettings s(fileOf(root), QSettings::IniFormat);
    return s.contains(storedGroup(s, groupOf(keyPath)) + QLatin1Char('/') + kMarker);
}

bool SettingsStore::canRead(RegRoot root)
{
    QSettings s(fileOf(root), QSettings::IniFormat);
    return s.status() == QSettings::NoError;
}

bool SettingsStore::createKey(RegRoot root, std::string_view keyPath)
{
    createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    markKey(s, storedGroup(s, groupOf(keyPath)));
    s.sync();
    return s.status() == QSettings::NoError;
}

std::optional<std::string> SettingsStore::readString(RegRoot root, std::string_view keyPath,
                                                     std::string_view valueName)
{
    QSettings s(fileOf(root), QSettings::IniFormat);
    const QString key = fullKey(s, keyPath, valueName);
    if (!s.contains(key))
        return std::nullopt;
    return fromQString(s.value(key).toString());
}

bool SettingsStore::writeString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                                std::string_view value)
{
    createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    markKey(s, storedGroup(s, groupOf(keyPath)));
    s.setValue(fullKey(s, keyPath, valueName), toQString(value));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SettingsStore::deleteValue(RegRoot root, std::string_view keyPath, std::string_view valueName)
{
    QSettings s(fileOf(root), QSettings::IniFormat);
    s.remove(fullKey(s, keyPath, valueName));
    s.sync();
    return s.status() == QSettings::NoError;
}

std::vector<std::optional<std::string>> SettingsStore::readStrings(RegRoot root, std::string_view keyPath,
                                                                   const std::vector<std::string>& valueNames)
{
    QSettings s(fileOf(root), QSettings::IniFormat);
    std::vector<std::optional<std::string>> values;
    values.reserve(valueNames.size());
    for (const std::string& name : valueNames) {
        const QString key = fullKey(s, keyPath, name);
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
    const bool writes = std::any_of(values.begin(), values.end(), [](const auto& v) { return v.second.has_value(); });
    if (writes)
        createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    if (writes)
        markKey(s, storedGroup(s, groupOf(keyPath)));
    bool changed = writes;
    for (const auto& [name, value] : values) {
        const QString key = fullKey(s, keyPath, name);
        if (value) {
            s.setValue(key, toQString(*value));
            continue;
        }
        // A value that is not there is not deleted: the store is written
        // only when something changes.
        s.beginGroup(key);
        const bool below = !s.allKeys().isEmpty();
        s.endGroup();
        if (s.contains(key) || below) {
            s.remove(key);
            changed = true;
        }
    }
    if (changed)
        s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace plat
