/*
 * Writes a small, fixed set of records that refer to each other by plate, so tests can rely on
 * exact record positions and values. makeFolder builds the records, partly through gumi and entry,
 * and appends them file by file; the settings alone go to a given place, record 1. It expects a
 * folder without these files, because appending to existing ones would shift the positions. A
 * failed QVERIFY marks the test as failed and returns from makeFolder only, leaving the later
 * files unwritten while the caller goes on.
 */
#pragma once

// The data folder the hardening window tests start from: two vehicles, the
// settings, both pick-lists, a tyre register, both warning files (one km
// warning slot free) and a short log of the first vehicle.

#include "common/dates.h"
#include "controls/reportlist.h"
#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "testhelpers.h"

#include <QFile>
#include <QTest>

namespace {

// Ties the files together: the settings, tyres 1 and 3, the filled warnings, service jobs 1 and 3
// and the log all carry it.
inline const QString Plate = QStringLiteral("ABC-123");

// Tyres differ only in the three arguments; the other fields are the same for each.
inline GumiRekord gumi(const QString &plate, const QString &tipus, qint16 fentVan)
{
    GumiRekord r;
    r.Rendszam = plate;
    r.KmFelszerelKor = 10000;
    r.Evszak = 1;
    r.Tipus = tipus;
    r.Meret = QStringLiteral("195/65 R15");
    r.MaxKm = 40000;
    r.FentVan = fentVan;
    r.AzotaFutottKm = 2500;
    return r;
}

// The day falls in January 2013, so it must be 1 to 31. The cost follows from the fixed price of
// 400: 40 litres give 16000.
inline NapiadatRekord entry(qint32 km, int day, double litres, bool full)
{
    NapiadatRekord r;
    r.KmOra = km;
    r.Datum = kx::common::toDateValue(QDate(2013, 1, day));
    r.TankoltLiter = *kx::common::Currency::fromDouble(litres);
    r.TankoltKtg = qint32(litres * 400);
    r.FtPerLiter = kx::common::Currency::fromWhole(400);
    r.Teletank = full;
    return r;
}

// The data folder every operation starts from: two vehicles, the settings,
// a tyre register and a short log of the first vehicle.
inline void makeFolder(const kx::storage::DataFolder &folder)
{
    kx::storage::RecordFile vehicles(folder.file(kx::storage::files::Rendsz), RendszRekord::Length);
    QVERIFY(vehicles.append(RendszRekord{Plate, 50}));
    QVERIFY(vehicles.append(RendszRekord{QStringLiteral("XYZ-987"), 45}));
    kx::storage::RecordFile settings(folder.file(kx::storage::files::Set), SetRekord::Length);
    QVERIFY(settings.write(1, SetRekord{false, Plate}));
    kx::storage::RecordFile tyres(folder.file(kx::storage::files::Gumik), GumiRekord::Length);
    // The other vehicle's tyre lies between the two of Plate, so a position in a list filtered by
    // plate differs from the record number.
    for (const GumiRekord &r : {gumi(Plate, "Első", 0), gumi("XYZ-987", "Másik", 1), gumi(Plate, "Harmadik", 1)})
        QVERIFY(tyres.append(r));
    kx::storage::RecordFile parts(folder.file(kx::storage::files::Alkatr), AlkatrRekord::Length);
    kx::storage::RecordFile notes(folder.file(kx::storage::files::Megjegyz), MegjegyzRekord::Length);
    // Not in alphabetical order, so file order and sorted order can be told apart.
    for (const char *t : {"Fékbetét", "Olajszűrő", "Izzó"})
        QVERIFY(parts.append(AlkatrRekord{QString::fromUtf8(t)}));
    for (const char *t : {"Autómosás", "Parkolás"})
        QVERIFY(notes.append(MegjegyzRekord{QString::fromUtf8(t)}));
    kx::storage::RecordFile kmWarnings(folder.file(kx::storage::files::Figyel), FigyelRekord::Length);
    for (int i = 1; i <= 3; ++i) {
        FigyelRekord f;
        f.KmAllas = 1000 * i;
        f.KmMulva = 90000;
        // The zero is part of the text, so the date is well formed only for i up to 9.
        f.Beirva = QStringLiteral("2013.01.0%1").arg(i);
        f.Szoveg = QStringLiteral("Olajcsere %1").arg(i);
        f.Rendszam = Plate;
        // The gap is in the middle: records 1 and 3 stay filled, with KmAllas 1000 and 3000.
        QVERIFY(kmWarnings.append(i == 2 ? FigyelRekord::blank() : f));
    }
    kx::storage::RecordFile dateWarnings(folder.file(kx::storage::files::FigyDatum), FigyDatumRekord::Length);
    for (int i = 1; i <= 3; ++i) {
        FigyDatumRekord d;
        d.Mikor = kx::common::toDateValue(QDate(2014, i, 1));
        d.Beirva = QStringLiteral("2013.01.0%1").arg(i);
        d.Szoveg = QStringLiteral("Műszaki vizsga %1").arg(i);
        d.Rendszam = Plate;
        QVERIFY(dateWarnings.append(d));
    }
    kx::storage::RecordFile jobs(folder.file(kx::storage::files::Szerviz), SzervizRekord::Length);
    for (int i = 1; i <= 3; ++i) {
        SzervizRekord j;
        // Plate keeps jobs 1 and 3, whose costs add up to 40000.
        j.Rendszam = i == 2 ? QStringLiteral("XYZ-987") : Plate;
        j.Datum = kx::common::toDateValue(QDate(2013, 2, i));
        j.Megnevezes = QStringLiteral("Szerviz %1").arg(i);
        j.Alkatresz = QStringLiteral("Olajszűrő");
        j.Koltseg = 10000 * i;
        j.KmOra = 1000 * i;
        QVERIFY(jobs.append(j));
    }
    // The log lies in the vehicle's own folder, which therefore has to be made first.
    QVERIFY(folder.createVehicleFolder(Plate));
    kx::storage::RecordFile log(*folder.vehicleFile(Plate, kx::storage::files::Napiadat), NapiadatRekord::Length);
    // The middle filling is a partial one. From the first full tank to the next it is 500 km on 20
    // + 15 = 35 litres, or 7 litres per 100 km.
    for (const NapiadatRekord &r : {entry(1000, 2, 40, true), entry(1300, 9, 20, false), entry(1500, 16, 15, true)})
        QVERIFY(log.append(r));
}

} // namespace
