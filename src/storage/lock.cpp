#include "storage/lock.h"

#include <QDir>

DataFolderLock::DataFolderLock(const QString &root)
    : m_path(QDir(root).filePath(QStringLiteral("kordax.lock")))
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock is stale only when its program is gone: a program left running
    // for hours must keep its folder. QLockFile still takes over the lock of
    // a dead process on this machine with the stale time switched off.
    m_lock->setStaleLockTime(0);
}

bool DataFolderLock::tryLock()
{
    return m_lock->tryLock(0);
}

QString DataFolderLock::lockFilePath() const
{
    return m_path;
}
