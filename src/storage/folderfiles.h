#pragma once

// Each record type bound, once, to the file of the data folder that holds it,
// so that no caller pairs a file name with a record length of its own.

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QList>
#include <QString>

namespace kx::storage {

// The shared file of the data folder that holds records of type R. Only the
// types below have one; a vehicle's log (NapiadatRekord) is reached through
// DataFolder::vehicleFile() and openLog().
template <class R> struct SharedFile;
template <> struct SharedFile<RendszRekord> { static const QString &name() { return kx::storage::files::Rendsz; } };
template <> struct SharedFile<SetRekord> { static const QString &name() { return kx::storage::files::Set; } };
template <> struct SharedFile<FigyelRekord> { static const QString &name() { return kx::storage::files::Figyel; } };
template <> struct SharedFile<FigyDatumRekord> { static const QString &name() { return kx::storage::files::FigyDatum; } };
template <> struct SharedFile<AlkatrRekord> { static const QString &name() { return kx::storage::files::Alkatr; } };
template <> struct SharedFile<MegjegyzRekord> { static const QString &name() { return kx::storage::files::Megjegyz; } };
template <> struct SharedFile<GumiRekord> { static const QString &name() { return kx::storage::files::Gumik; } };
template <> struct SharedFile<SzervizRekord> { static const QString &name() { return kx::storage::files::Szerviz; } };

// A shared file by its bare name, with the length of its records.
struct SharedFileEntry {
    QString name;
    int recordLength;
};

// Every record type that has a shared file, as one list: in the order backups
// list the files in. A new record file is bound above and listed here.
template <class... R> QList<SharedFileEntry> sharedFilesOf()
{
    return {SharedFileEntry{SharedFile<R>::name(), R::Length}...};
}
inline const QList<SharedFileEntry> &sharedFiles()
{
    static const QList<SharedFileEntry> all
        = sharedFilesOf<RendszRekord, SetRekord, FigyelRekord, FigyDatumRekord, AlkatrRekord, MegjegyzRekord,
                        GumiRekord, SzervizRekord>();
    return all;
}

// Where R's records live in the folder.
template <class R> QString pathOf(const DataFolder &folder)
{
    return folder.file(SharedFile<R>::name());
}

// R's file, open for one operation (as a RecordFile is: never across a box).
template <class R> RecordFile openFile(const DataFolder &folder)
{
    return RecordFile(pathOf<R>(folder), R::Length);
}

// A vehicle's log at 'path' (DataFolder::vehicleFile(plate, kx::storage::files::Napiadat)), open for one operation.
inline RecordFile openLog(const QString &path)
{
    return RecordFile(path, NapiadatRekord::Length);
}

// Every whole record of R's file, as readAll(path) reads them.
template <class R> QList<R> readAll(const DataFolder &folder)
{
    return readAll<R>(pathOf<R>(folder));
}

// Appends one record to R's file, opened only for that write.
template <class R> WriteResult appendRecord(const DataFolder &folder, const R &record)
{
    RecordFile file = openFile<R>(folder);
    return appendRecord(file, record);
}

// Writes record n (from 1) of R's file, as appendRecord does.
template <class R> WriteResult writeRecord(const DataFolder &folder, qint64 n, const R &record)
{
    RecordFile file = openFile<R>(folder);
    return writeRecord(file, n, record);
}

} // namespace kx::storage
