#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running program per data folder.
class DataFolderLock {
public:
    explicit DataFolderLock(const QString &root);
    // False when another running program holds the folder (or the lock cannot be made).
    bool tryLock();
    QString lockFilePath() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
};
