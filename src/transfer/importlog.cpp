#include "transfer/importlog.h"

#include "common/dates.h"
#include "main/entry.h"
#include "setup/setup.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

using namespace kx::storage;

namespace kx::transfer::importlog {

namespace {

QByteArray bytesOf(const QList<NapiadatRekord> &log)
{
    QByteArray out;
    out.reserve(log.size() * NapiadatRekord::Length);
    for (const NapiadatRekord &r : log)
        out += r.encode();
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole records of a file's bytes: a partial tail is not a record.
QByteArray wholeRecords(const QByteArray &bytes, int length)
{
    return bytes.left(bytes.size() / length * length);
}

} // namespace

Plan plan(const QList<NapiadatRekord> &existing, const QList<kx::transfer::csvimport::Entry> &entries,
          const QList<kx::transfer::csvimport::Job> &jobs)
{
    Plan p;
    p.jobs = jobs;
    std::set<std::pair<qint64, qint32>> present;
    for (const NapiadatRekord &r : existing)
        present.insert({qint64(r.Datum), r.KmOra});

    QList<kx::transfer::csvimport::Entry> incoming = entries;
    // By day; within a day by the time when the file gives one, then by the
    // odometer for files without times (phone apps list newest first). Our own
    // export keeps its order within a day: the log's own order.
    std::stable_sort(incoming.begin(), incoming.end(), [](const kx::transfer::csvimport::Entry &a, const kx::transfer::csvimport::Entry &b) {
        if (qint64(a.rec.Datum) != qint64(b.rec.Datum))
            return qint64(a.rec.Datum) < qint64(b.rec.Datum);
        if (a.keepsConsumption && b.keepsConsumption)
            return false;
        if (a.time.isValid() && b.time.isValid() && a.time != b.time)
            return a.time < b.time;
        return a.rec.KmOra < b.rec.KmOra;
    });
    for (const kx::transfer::csvimport::Entry &e : incoming) {
        if (!present.insert({qint64(e.rec.Datum), e.rec.KmOra}).second)
            p.skipped.append(e);
        else
            p.added.append(e);
    }

    // Merge: before each existing entry go the added ones of earlier days.
    struct Slot {
        NapiadatRekord rec;
        bool imported = false;
        bool keeps = true;
        bool missed = false;
        qsizetype added = -1; // its place in p.added
    };
    QList<Slot> merged;
    merged.reserve(existing.size() + p.added.size());
    qsizetype next = 0;
    for (const NapiadatRekord &r : existing) {
        while (next < p.added.size() && qint64(p.added.at(next).rec.Datum) < qint64(r.Datum)) {
            const kx::transfer::csvimport::Entry &e = p.added.at(next);
            merged.append({e.rec, true, e.keepsConsumption, e.missed, next++});
        }
        merged.append({r, false, true, false, -1});
    }
    for (; next < p.added.size(); ++next) {
        const kx::transfer::csvimport::Entry &e = p.added.at(next);
        merged.append({e.rec, true, e.keepsConsumption, e.missed, next});
    }

    // An entry keeps its stored consumption while everything before it comes
    // from where it came from too; otherwise the save's walk works it out
    // over the entries now before it.
    bool existingSeen = false, importedSeen = false;
    p.log.reserve(merged.size());
    for (qsizetype i = 0; i < merged.size(); ++i) {
        Slot &s = merged[i];
        // A cost another program logged without an odometer reading is put at
        // the reading of the entry before it (the first one after it when it
        // comes first): a 0 would count as the whole odometer run in the list's summary.
        if (s.imported && !s.keeps && s.rec.KmOra == 0 && s.rec.TankoltLiter.isZero()) {
            if (i > 0) {
                s.rec.KmOra = merged.at(i - 1).rec.KmOra;
            } else {
                for (qsizetype j = 1; j < merged.size() && s.rec.KmOra == 0; ++j)
                    s.rec.KmOra = merged.at(j).rec.KmOra;
            }
        }
        const bool predecessorsChanged = s.imported ? existingSeen : importedSeen;
        if (s.missed)
            s.rec.Fogyasztas = kx::common::Currency();
        else if (!s.keeps || predecessorsChanged) {
            const kx::main::entry::Walk w = kx::main::entry::consumptionWalk(
                i, [&merged](qint64 n) { return merged.at(n - 1).rec; }, s.rec.TankoltLiter, s.rec.KmOra);
            s.rec.Fogyasztas = w.consumption;
        }
        (s.imported ? importedSeen : existingSeen) = true;
        p.log.append(s.rec);
        // The preview shows what will be written.
        if (s.added >= 0)
            p.added[s.added].rec = s.rec;
    }
    return p;
}

std::optional<QList<Replacement>> files(const DataFolder &folder, const Target &target, const Plan &plan,
                                        QString *error)
{
    const std::optional<QString> log = folder.vehicleFile(target.plate, kx::storage::files::Napiadat);
    const std::optional<QString> temp = folder.vehicleFile(target.plate, kx::storage::files::NapiadatTemp);
    if (!log || !temp) {
        *error = QStringLiteral("A rendszám nem lehet mappa neve: %1").arg(target.plate);
        return std::nullopt;
    }
    QList<Replacement> out{{*log, bytesOf(plan.log), *temp}};
    if (!plan.jobs.isEmpty()) {
        const QString path = folder.file(kx::storage::files::Szerviz);
        QByteArray bytes = wholeRecords(fileBytes(path), SzervizRekord::Length);
        for (const kx::transfer::csvimport::Job &j : plan.jobs) {
            SzervizRekord job = j.job;
            job.Rendszam = target.plate.trimmed();
            bytes += job.encode();
        }
        out.append({path, bytes, folder.file(kx::storage::files::SharedTemp)});
    }
    if (target.isNew) {
        const QString path = folder.file(kx::storage::files::Rendsz);
        RendszRekord v;
        v.Rendszam = target.plate.trimmed();
        v.TankMeret = target.tankSize;
        out.append({path, wholeRecords(fileBytes(path), RendszRekord::Length) + v.encode(), folder.file(kx::storage::files::RendszTemp)});
    }
    return out;
}

bool write(const DataFolder &folder, const Target &target, const Plan &plan, QString *error)
{
    const std::optional<QList<Replacement>> list = files(folder, target, plan, error);
    if (!list)
        return false;
    const std::optional<QString> dir = folder.vehicleFolder(target.plate);
    const bool created = dir && !QDir(*dir).exists();
    if (!folder.createVehicleFolder(target.plate, error))
        return false;
    if (replaceFiles(*list, error))
        return true;
    // A folder made for this import goes again: nothing is left half done.
    if (created)
        QDir(*dir).removeRecursively();
    return false;
}

} // namespace kx::transfer::importlog
