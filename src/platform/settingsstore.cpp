#include "platform/settingsstore.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QSettings>
#include <QStandardPaths>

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

QString fullKey(std::string_view keyPath, std::string_view valueName)
{
    const QString group = groupOf(keyPath);
    const QString value = toQString(valueName);
    return group.isEmpty() ? value : group + QLatin1Char('/') + value;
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
    const QString group = groupOf(keyPath);
    if (group.isEmpty())
        return true;
    QSettings s(fileOf(root), QSettings::IniFormat);
    return s.contains(group + QLatin1Char('/') + kMarker);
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
    markKey(s, groupOf(keyPath));
    s.sync();
    return s.status() == QSettings::NoError;
}

std::optional<std::string> SettingsStore::readString(RegRoot root, std::string_view keyPath,
                                                     std::string_view valueName)
{
    QSettings s(fileOf(root), QSettings::IniFormat);
    const QString key = fullKey(keyPath, valueName);
    if (!s.contains(key))
        return std::nullopt;
    return fromQString(s.value(key).toString());
}

bool SettingsStore::writeString(RegRoot root, std::string_view keyPath, std::string_view valueName,
                                std::string_view value)
{
    createFolders(settingsFolder());
    QSettings s(fileOf(root), QSettings::IniFormat);
    markKey(s, groupOf(keyPath));
    s.setValue(fullKey(keyPath, valueName), toQString(value));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SettingsStore::deleteValue(RegRoot root, std::string_view keyPath, std::string_view valueName)
{
    QSettings s(fileOf(root), QSettings::IniFormat);
    s.remove(fullKey(keyPath, valueName));
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace plat
