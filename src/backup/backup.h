#pragma once

// Backups of the data folder as one zip: every record file under its path
// relative to the data folder ("rendsz.dat", "ABC-123/napiadat.dat") and a
// manifest.json naming the program, its version, the time and every file's
// path, size and SHA-256. Logic only: values in, values out.

#include "storage/datafolder.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kx::backup {

// Inside the data folder; longer than any plate, so no vehicle folder can have its name.
inline const QString FolderName = QStringLiteral("Biztonsági mentések");
// Automatic backups kept, the newest by the time in their names.
inline constexpr int KeepAutomatic = 20;

struct File {
    QString path; // relative to the data folder, '/' between folder and name
    QByteArray bytes;
};

struct Snapshot {
    QList<File> files;    // shared files first, in a fixed order, then the vehicle logs by plate
    QStringList folders;  // every vehicle folder, also one without a log yet
};

// The record length of a file by its relative path; 0 for a path that is not
// one of ours (or one that could leave the data folder).
int recordLengthOf(const QString &relativePath);

// The record files of the data folder as they are now, those holding at least
// one record (an empty one is what reading a missing file leaves). Whole records only: a
// partial tail, which the record layer never reads as a record, is left out.
Snapshot collect(const kx::storage::DataFolder &folder);

// One line of the manifest.
struct Listed {
    QString path;
    qint64 size = 0;
    QString sha256; // lower-case hex
    bool operator==(const Listed &) const = default;
};
QList<Listed> listingOf(const Snapshot &snapshot);

struct Backup {
    QDateTime created;
    QString version;
    Snapshot snapshot;
};

// The zip's bytes, or nullopt with 'error' set.
std::optional<QByteArray> pack(const Snapshot &snapshot, const QDateTime &created, QString *error);
// Reads and checks a zip: its manifest, every file against it, lengths of whole
// records, no path leaving the data folder, no link. Nullopt with a Hungarian
// 'error' naming what is wrong.
std::optional<Backup> unpack(const QByteArray &zip, QString *error);
// The manifest's listing of a zip file on disk, or nullopt when it is unreadable.
std::optional<QList<Listed>> listingOfZip(const QString &zipPath);

struct VehicleCount {
    QString plate;
    qint64 entries = 0;
};
struct Summary {
    QDateTime created;
    QList<VehicleCount> vehicles;
    QDate newest;         // invalid when no vehicle has an entry
    QString newestPlate;
};
Summary summarize(const Backup &backup);
// What the restore question shows above the question itself.
QString summaryText(const Summary &summary);

// Writes a zip atomically (temporary file, rename); not a change "Visszavonás" takes back.
bool writeZip(const QString &path, const QByteArray &zip, QString *error);

QString backupFolder(const kx::storage::DataFolder &folder);
// "kordax-YYYY-MM-DD-HHMMSS.zip"
QString automaticName(const QDateTime &when);
// The automatic backups in the folder, oldest first (by the time in their names).
QStringList automaticBackups(const kx::storage::DataFolder &folder);

struct AutoResult {
    enum class Kind { Nothing, Unchanged, Written, Failed } kind = Kind::Nothing;
    QString path;  // the zip written
    QString error; // why it failed
    int hashed = 0; // record files read and hashed to compare them with the newest backup
};
// Writes an automatic backup when the record files differ from what the newest
// automatic backup's manifest lists (or there is none), then keeps the newest
// KeepAutomatic. An empty data folder has nothing to keep. A file that is
// still the very file hashed last time (hashcache.h) is not read to compare.
AutoResult automatic(const kx::storage::DataFolder &folder, const QDateTime &now);

// Makes the data folder's record files those of the backup: each written
// through a temporary file and a rename, and a record file the backup does not
// hold removed. Nothing changed when a write fails.
bool restore(const kx::storage::DataFolder &folder, const Backup &backup, QString *error);

} // namespace kx::backup
