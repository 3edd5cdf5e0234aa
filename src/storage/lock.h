#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>

namespace kx::storage {

// One running program per data folder.
class DataFolderLock {
public:
    enum class Result {
        Locked,        // this program holds the folder
        HeldHere,      // another running program on this computer holds it
        HeldElsewhere, // a program on another computer holds it, or left its lock behind
        CannotWrite,   // the lock cannot be made: the folder cannot be written (read-only, full)
    };

    explicit DataFolderLock(const QString &root);
    Result tryLock();
    // After HeldElsewhere: takes the other computer's lock over.
    [[nodiscard]] bool takeOver();
    QString lockFilePath() const;
    // After HeldElsewhere: the other computer's name and when it locked the folder.
    QString holderHost() const { return m_host; }
    QDateTime lockedSince() const { return m_since; }

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    QString m_host;
    QDateTime m_since;
};

// The question asked about another computer's lock: its name and the lock's age.
QString lockQuestion(const QString &host, const QDateTime &since, const QDateTime &now);

} // namespace kx::storage
