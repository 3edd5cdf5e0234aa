#pragma once

// Small helpers that the storage, logic and window tests share: the bytes of a
// file and record files written for a test's data folder. Qt Core only, so the
// tests of the core library can use them.

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <initializer_list>

// The whole file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records encoded one after the other, as a record file holds them.
template <class R> QByteArray bytesOf(const QList<R> &records)
{
    QByteArray out;
    for (const R &r : records)
        out += r.encode();
    return out;
}

template <class R> QByteArray bytesOf(std::initializer_list<R> records)
{
    return bytesOf(QList<R>(records));
}

// Record i of a test file: distinct bytes that show where each record went.
inline QByteArray numbered(int length, int i)
{
    return QByteArray::number(i).leftJustified(length, char('a' + (i - 1) % 26));
}

inline QByteArray numberedFile(int length, int count)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += numbered(length, i);
    return out;
}

// The vehicle file: these plates, each with a 50 litre tank.
inline void writeVehicles(const DataFolder &folder, const QStringList &plates)
{
    RecordFile f(folder.file(files::Rendsz), RendszRekord::Length);
    for (const QString &p : plates) {
        RendszRekord r;
        r.Rendszam = p;
        r.TankMeret = 50;
        QVERIFY(f.append(r));
    }
}

// The settings file: the warnings switch and the vehicle chosen at start-up.
inline void writeSettings(const DataFolder &folder, bool riasztas, const QString &plate)
{
    RecordFile f(folder.file(files::Set), SetRekord::Length);
    SetRekord s;
    s.Riasztas = riasztas;
    s.UtolsoRendszam = plate;
    QVERIFY(f.write(1, s));
}

// The vehicle's folder and its log, the records in this order.
inline void writeVehicleLog(const DataFolder &folder, const QString &plate, const QList<NapiadatRekord> &log)
{
    QVERIFY(folder.createVehicleFolder(plate));
    RecordFile f(*folder.vehicleFile(plate, files::Napiadat), NapiadatRekord::Length);
    for (const NapiadatRekord &r : log)
        QVERIFY(f.append(r));
}

// Spaces are hard to read in expected texts: '_' stands for one.
inline QString sp(const char *text)
{
    return QString::fromUtf8(text).replace(u'_', u' ');
}
