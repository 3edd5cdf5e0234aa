#pragma once

// What the automatic backup at start-up knows of each record file from the
// last time it hashed it: which file it was, as the system describes it
// (device, inode, size, modification and status-change times in ns), and the
// length and SHA-256 of its whole records. A file that is still the very same
// file is taken to hold what it held then, so that an unchanged long log is
// not read and hashed again at every start-up. Any write into a file, also by
// another program and also one that keeps its size and sets its modification
// time back, moves its status-change time, which no program can set; then the
// file is read and hashed anew. Kept in the backups folder (HashCacheName);
// docs/backups-and-undo.md describes the file.

#include "storage/undo.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace kx::backup {

inline const QString HashCacheName = QStringLiteral("kordax-ellenorzoosszegek.json");

struct Hashed {
    kx::storage::undo::Identity identity; // when the file was opened to be hashed
    qint64 size = 0;                      // of its whole records, as a manifest lists it
    QString sha256;                       // of its whole records, lower-case hex
    bool operator==(const Hashed &) const = default;
};

// By the file's path relative to the data folder ("ABC-123/napiadat.dat").
using HashCache = QHash<QString, Hashed>;

// The entries of the file's bytes. Bytes that are not the file as we write
// it give no entries, an entry lacking anything is left out: what is not
// known is hashed.
HashCache parseHashCache(const QByteArray &bytes);
QByteArray hashCacheBytes(const HashCache &cache);

// The cache at 'path'; empty when there is none or it is not a regular file.
HashCache readHashCache(const QString &path);

} // namespace kx::backup
