#include "storage/datafolder.h"

#include "storage/undo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

DataFolder::DataFolder(QString root) : m_root(std::move(root)) {}

QString DataFolder::file(const QString &name) const
{
    return QDir(m_root).filePath(name);
}

bool DataFolder::isSafePlate(const QString &plate)
{
    const QString t = plate.trimmed();
    return !t.isEmpty() && t != u"." && t != u".." && !t.contains(u'/') && !t.contains(u'\\')
        && !t.contains(QChar(u'\0'));
}

std::optional<QString> DataFolder::vehicleFolder(const QString &plate) const
{
    if (!isSafePlate(plate))
        return std::nullopt;
    return QDir(m_root).filePath(plate.trimmed());
}

std::optional<QString> DataFolder::vehicleFile(const QString &plate, const QString &name) const
{
    const auto folder = vehicleFolder(plate);
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(name);
}

bool DataFolder::createVehicleFolder(const QString &plate, QString *error) const
{
    const auto folder = vehicleFolder(plate);
    if (!folder) {
        if (error)
            *error = QStringLiteral("unsafe plate for a folder name: \"%1\"").arg(plate);
        return false;
    }
    const bool existed = QFileInfo(*folder).isDir();
    if (!QDir().mkpath(*folder)) {
        if (error)
            *error = QStringLiteral("cannot create folder %1").arg(*folder);
        return false;
    }
    if (!existed)
        undo::folderCreated(*folder);
    return true;
}

QString DataFolder::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}
