/*
 * Builds warning and log records in memory and writes them as record files for the windows under
 * test. A test makes records with km() or date() and hands them to write(), which replaces the
 * whole file; writeLog() does the same for a vehicle's log after creating its folder.
 * openRecordFiles() is meant to be called while a window is open, to see which record files are
 * still held.
 */
#pragma once

// Small record files for the reminder tests (Qt Core only).

#include "common/dates.h"
#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "filehelpers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace fx {

inline FigyelRekord km(const QString &plate, qint32 allas, qint32 mulva, const QString &text,
                       const QString &beirva = QStringLiteral("2024.01.05"))
{
    FigyelRekord r;
    r.Rendszam = plate;
    r.KmAllas = allas;
    r.KmMulva = mulva;
    r.Szoveg = text;
    r.Beirva = beirva;
    return r;
}

inline FigyDatumRekord date(const QString &plate, const QDate &mikor, const QString &text,
                            const QString &beirva = QStringLiteral("2024.01.05"))
{
    FigyDatumRekord r;
    r.Rendszam = plate;
    r.Mikor = kx::common::toDateValue(mikor);
    r.Szoveg = text;
    r.Beirva = beirva;
    return r;
}

template <class R> void write(const QString &path, const QList<R> &records)
{
    // Removed first, so append() starts at record 1 and a second call replaces the content instead
    // of adding to it.
    QFile::remove(path);
    kx::storage::RecordFile f(path, R::Length);
    for (const R &r : records)
        QVERIFY(f.append(r));
}

// One line of a vehicle's log; a km of 0 stands for an entry without a reading.
struct Entry {
    qint32 km;
    QDate day;
};

// The vehicle's folder and its log.
inline void writeLog(const kx::storage::DataFolder &folder, const QString &plate, const QList<Entry> &entries)
{
    QVERIFY(folder.createVehicleFolder(plate));
    QList<NapiadatRekord> records;
    for (const Entry &e : entries) {
        NapiadatRekord r;
        r.KmOra = e.km;
        r.Datum = kx::common::toDateValue(e.day);
        r.Teletank = true;
        records << r;
    }
    write(*folder.vehicleFile(plate, kx::storage::files::Napiadat), records);
}

// The record files this process has open right now (Linux: /proc/self/fd).
inline QStringList openRecordFiles()
{
    QStringList open;
    // Where this directory does not exist, the result is an empty list.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (target.endsWith(QStringLiteral(".dat")))
            open << target;
    }
    return open;
}

} // namespace fx
