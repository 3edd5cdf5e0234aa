/*
 * Builds every path below the data folder and creates vehicle folders on demand. Paths that depend
 * on a plate pass through vehicleFolder(), which refuses an unsafe plate with nullopt, and the
 * callers here test for that before using the path. The irregular-file check only looks at file
 * types and opens nothing.
 */
#include "storage/datafolder.h"

#include "storage/fileerrors.h"
#include "storage/folderfiles.h"
#include "storage/undo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace kx::storage {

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
    // Trimmed as in the check, so the padded "ABC-123 " and a typed "ABC-123" reach the same
    // folder.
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
            *error = QStringLiteral("A rendszám nem lehet mappa neve: „%1”.").arg(plate);
        return false;
    }
    // mkdir below makes a single level, so the root must exist first. mkpath also succeeds when it
    // already does.
    if (!QDir().mkpath(m_root)) {
        if (error)
            *error = QStringLiteral("Az adatmappa nem hozható létre. ") + kx::storage::fileErrorText(ENOENT);
        return false;
    }
    const QByteArray name = QFile::encodeName(*folder);
    // Calling mkdir without looking first shows whether this very call made the folder; only then
    // is it recorded for undo, never a folder that was there before.
    if (::mkdir(name.constData(), 0777) == 0) {
        kx::storage::undo::folderCreated(*folder);
        return true;
    }
    // Copied at once, because the stat call below may overwrite errno.
    const int code = errno;
    struct stat st {};
    // stat follows links, so a link to a folder is accepted as the vehicle's folder.
    if (code == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    if (error)
        *error = QStringLiteral("A jármű mappája nem hozható létre. ")
                 + kx::storage::fileErrorText(code == EEXIST ? kx::storage::NotRegularFile : code);
    return false;
}

QStringList DataFolder::irregularFiles(const QString &plate) const
{
    QStringList paths;
    for (const SharedFileEntry &shared : sharedFiles())
        paths << file(shared.name);
    // An unsafe plate has no log path; the shared files are still examined.
    if (const auto log = vehicleFile(plate, kx::storage::files::Napiadat))
        paths << *log;
    QStringList odd;
    for (const QString &path : paths)
        if (isIrregular(path))
            odd << path;
    return odd;
}

bool DataFolder::isIrregular(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return false; // missing: made when first written
    // lstat above found the name itself, so a failing stat here means, for instance, a link to
    // nothing, which counts as irregular. A link to a regular file does not.
    return ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode);
}

QString DataFolder::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

} // namespace kx::storage
