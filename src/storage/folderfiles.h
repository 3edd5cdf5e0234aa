#pragma once

// Each record type bound, once, to the file of the data folder that holds it,
// so that no caller pairs a file name with a record length of its own.

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QList>
#include <QString>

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

// Appends one record to R's file, opened only for it. False, with 'error'
// saying why, when the write did not reach the file.
template <class R> [[nodiscard]] bool appendRecord(const DataFolder &folder, const R &record, QString *error)
{
    RecordFile file = openFile<R>(folder);
    if (file.append(record))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

// Writes record n (from 1) of R's file, as appendRecord does.
template <class R>
[[nodiscard]] bool writeRecord(const DataFolder &folder, qint64 n, const R &record, QString *error)
{
    RecordFile file = openFile<R>(folder);
    if (file.write(n, record))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
