/*
 * Writes vehicle and text records through the program's own RecordFile and reads texts and folder
 * names back for comparison. The writers append, so a second call on the same path adds records
 * after those already there.
 */
#pragma once

// Small record-file fixtures for the setup window and pick-list tests.

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "testhelpers.h"

#include <QDir>
#include <QFile>
#include <QPair>
#include <QStringList>
#include <QTest>

namespace fixture {

inline void vehicles(const kx::storage::DataFolder &folder, const QList<QPair<QString, qint16>> &list)
{
    kx::storage::RecordFile f(folder.file(kx::storage::files::Rendsz), RendszRekord::Length);
    for (const auto &[plate, tank] : list) {
        RendszRekord r;
        r.Rendszam = plate;
        r.TankMeret = tank;
        QVERIFY(f.append(r));
    }
}

// Serves part names and note texts alike, both being stored as AlkatrRekord.
inline void texts(const QString &path, const QStringList &list)
{
    kx::storage::RecordFile f(path, AlkatrRekord::Length);
    for (const QString &t : list) {
        AlkatrRekord r;
        r.Szoveg = t;
        QVERIFY(f.append(r));
    }
}

inline QStringList storedTexts(const QString &path)
{
    QStringList out;
    for (const AlkatrRekord &r : kx::storage::readAll<AlkatrRekord>(path))
        out << r.Szoveg;
    return out;
}

// Gives the stored form of the texts: filled with blanks to the width, and cut there when longer.
inline QStringList padded(const QStringList &list, int width)
{
    QStringList out;
    for (const QString &t : list)
        out << t.leftJustified(width, u' ', true);
    return out;
}

// The sub-folders of the data folder: the vehicle folders.
inline QStringList folders(const kx::storage::DataFolder &folder)
{
    return QDir(folder.root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace fixture
