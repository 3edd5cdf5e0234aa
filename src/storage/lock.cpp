#include "storage/lock.h"

#include "storage/datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

namespace kx::storage {

namespace {

// Whether a byte can be written into the folder now: false on a read-only
// medium, without permission or on a full disk. The probe file goes at once.
bool canWriteInto(const QString &root)
{
    QByteArray name = QFile::encodeName(QDir(root).filePath(QStringLiteral(".kordax-proba.XXXXXX")));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "k", 1) == 1 && ::fsync(fd) == 0;
    ::close(fd);
    ::unlink(name.constData());
    return written;
}

} // namespace

DataFolderLock::DataFolderLock(const QString &root)
    : m_path(QDir(root).filePath(kx::storage::files::Lock))
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock is stale only when its program is gone: a program left running
    // for hours must keep its folder. QLockFile still takes over the lock of
    // a dead process on this machine with the stale time switched off.
    m_lock->setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::tryLock()
{
    if (m_lock->tryLock(0))
        return Result::Locked;
    if (m_lock->error() != QLockFile::LockFailedError)
        return Result::CannotWrite;

    qint64 pid = 0;
    QString host;
    QString app;
    if (m_lock->getLockInfo(&pid, &host, &app) && !host.isEmpty() && host != QSysInfo::machineHostName()) {
        // Another computer's lock on a folder this one cannot write (a
        // backup medium, a full disk) could not be taken over anyway, and
        // viewing the folder takes nothing from that computer.
        if (!canWriteInto(QFileInfo(m_path).absolutePath()))
            return Result::CannotWrite;
        m_host = host;
        m_since = QFileInfo(m_path).lastModified();
        return Result::HeldElsewhere;
    }
    // The lock of a program of this computer that is gone, which QLockFile
    // could not remove: the folder cannot be written.
    if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return Result::CannotWrite;
    return Result::HeldHere;
}

bool DataFolderLock::takeOver()
{
    return m_lock->removeStaleLockFile() && m_lock->tryLock(0);
}

QString DataFolderLock::lockFilePath() const
{
    return m_path;
}

QString lockQuestion(const QString &host, const QDateTime &since, const QDateTime &now)
{
    const qint64 minutes = since.isValid() ? qMax<qint64>(0, since.secsTo(now) / 60) : -1;
    QString age;
    if (minutes < 0)
        age = QStringLiteral("ismeretlen ideje");
    else if (minutes < 60)
        age = QStringLiteral("%1 perce").arg(minutes);
    else if (minutes < 48 * 60)
        age = QStringLiteral("%1 órája").arg(minutes / 60);
    else
        age = QStringLiteral("%1 napja").arg(minutes / (24 * 60));
    return QStringLiteral("Az adatmappát egy másik számítógép (%1) programja foglalta le, %2.\r\n"
                          "Ha azon a számítógépen a program már nem fut, a foglalás átvehető.\r\n\r\n"
                          "Átveszi a foglalást?")
        .arg(host, age);
}

} // namespace kx::storage
