/*
 * Builds a data folder of made-up records that hang together. generateDataFolder draws its random
 * choices from one seeded engine, so the order of the draws is part of the result: a draw added or
 * moved changes the values drawn after it. The main vehicle's fuel log comes before the tyre sets,
 * service jobs and warnings, because the last odometer reading it yields anchors theirs. The first
 * failure ends the run with its message in the shared error string, and what was written before it
 * stays on disk.
 */
#include "loggen.h"

#include "common/clock.h"
#include "common/dates.h"
#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <random>

using namespace kx::storage;

using kx::common::Currency;

using namespace kx::common;

namespace kx::bench {

namespace {

// The same list fills the parts pick-list and the texts of log entries and jobs. Its size bounds a
// random draw, so adding a name changes the output for a given seed.
const QStringList PartNames = {
    QStringLiteral("Fékbetét első"),   QStringLiteral("Olajszűrő"),        QStringLiteral("Levegőszűrő"),
    QStringLiteral("Pollenszűrő"),     QStringLiteral("Ablaktörlő lapát"), QStringLiteral("Akkumulátor 60Ah"),
    QStringLiteral("Izzó H7"),         QStringLiteral("Vezérműszíj"),      QStringLiteral("Gyújtógyertya"),
    QStringLiteral("Lengéscsillapító"), QStringLiteral("Kipufogódob"),      QStringLiteral("Hűtőfolyadék"),
};
const QStringList NoteTexts = {
    QStringLiteral("Autómosás"),          QStringLiteral("Parkolás"),        QStringLiteral("Autópálya matrica"),
    QStringLiteral("Műszaki vizsga"),     QStringLiteral("Balaton, nyaralás"), QStringLiteral("Gumicsere"),
    QStringLiteral("Kötelező biztosítás"), QStringLiteral("Szélvédő javítás"), QStringLiteral("Téli út Ausztriába"),
    QStringLiteral("Belső takarítás"),
};
// The kilometre and date warnings index this list with w % 2, so it needs at least two plates.
const QStringList OtherPlates = {QStringLiteral("KLM-456"), QStringLiteral("XYZ-987")};

// Keeps its own copy of the plan but only borrows the error pointer, which must not be null and
// must outlive the object.
class Generator {
public:
    Generator(const LogPlan &plan, QString *error) : m_plan(plan), m_rng(plan.seed), m_error(error) {}

    // Both ends can be drawn, hence the size() - 1 where a list is indexed. lo must not exceed hi.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    template <class R> bool append(RecordFile &file, const R &record)
    {
        if (file.append(record))
            return true;
        *m_error = file.errorString();
        return false;
    }

    template <class R> bool writeAll(const QString &path, const QList<R> &records)
    {
        // Records are appended, so the old file has to go first or the new ones would follow those
        // already in it.
        if (QFile::exists(path) && !QFile::remove(path)) {
            *m_error = QStringLiteral("cannot replace %1").arg(path);
            return false;
        }
        RecordFile file(path, R::Length);
        if (!file.isOpen()) {
            *m_error = file.errorString();
            return false;
        }
        for (const R &r : records)
            if (!append(file, r))
                return false;
        return true;
    }

    // The fuel log: a refuelling every few hundred km, most of them full,
    // prices drifting up over the years, now and then a part change or a note.
    QList<NapiadatRekord> fuelLog(int n, qint32 *lastKm)
    {
        // An n of zero gives an empty log, and lastKm then receives the drawn starting reading.
        QList<NapiadatRekord> log;
        log.reserve(n);
        // Equal or reversed days count as a span of one day.
        const qint64 span = std::max<qint64>(1, m_plan.firstDay.daysTo(m_plan.lastDay));
        qint32 km = between(5000, 40000);
        qint32 nextOil = km + 15000;
        qint32 nextPlugs = km + 60000;
        bool oilWithFilter = false;
        Currency sinceFull; // litres bought since the last full tank
        qint32 lastFullKm = -1;
        for (int i = 0; i < n; ++i) {
            NapiadatRekord r;
            km += between(250, 720);
            r.KmOra = km;
            // Multiplying before dividing spreads the days evenly: five entries over a span of 10
            // fall on days 0, 2, 5, 7 and 10. A single entry takes the first day, which also
            // avoids dividing by zero.
            r.Datum = toDateValue(m_plan.firstDay.addDays(n > 1 ? qint64(i) * span / (n - 1) : 0));
            // About one entry in fifty is no refuelling. It is given a part further down, so it
            // still records something.
            const bool fuel = !chance(0.02);
            if (fuel) {
                r.Teletank = chance(0.8);
                const int centilitres = r.Teletank ? between(2800, 5600) : between(800, 3000);
                // The raw value counts ten-thousandths: 3550 centilitres become 355000, that is
                // 35.50 litres.
                r.TankoltLiter = Currency::fromRaw(qint64(centilitres) * 100);
                // From about 150 Ft/l to about 650 Ft/l, a few per cent either way.
                const double trend = 150.0 + 500.0 * double(i) / std::max(1, n - 1);
                // For the first entry the trend is 150; a draw of 20 makes it 150 * 1.02 = 153.00.
                const double price = std::round(trend * (1.0 + between(-40, 40) / 1000.0) * 100.0) / 100.0;
                // Worked out from the price already rounded, so cost, litres and unit price agree:
                // 153.00 for 35.50 litres is 5431.5, stored as 5432.
                r.TankoltKtg = qint32(std::lround(price * centilitres / 100.0));
                r.FtPerLiter = Currency::fromRaw(qint64(std::llround(price * 100.0)) * 100);
            }
            if (km >= nextOil) {
                r.Olajcsere = true;
                // The flag flips before it is stored, so the first oil change includes the filter,
                // the second does not, and so on in turn.
                r.Szurocsere = oilWithFilter = !oilWithFilter;
                // Counted from the reading of this entry, not from the one that was due, so an
                // overrun is not made up for next time.
                nextOil = km + between(12000, 16000);
            }
            if (km >= nextPlugs) {
                r.Gyertyacsere = true;
                nextPlugs = km + 60000;
            }
            if (chance(0.04) || !fuel) {
                r.Alkatresz = PartNames[between(0, PartNames.size() - 1)];
                r.AlkatreszKtg = between(20, 600) * 100;
            }
            if (chance(0.06)) {
                r.Megjegyzes = NoteTexts[between(0, NoteTexts.size() - 1)];
                if (chance(0.6))
                    r.MegjKtg = between(5, 120) * 100;
            }
            // The consumption the save works out: litres since the previous
            // full tank over its distance (the first two entries get none).
            sinceFull += r.TankoltLiter;
            // -1 means no full tank to measure from yet. Partial refuellings get a figure too:
            // after a full tank at 20000 km, 20 litres at 20300 give 6.67, and a further 34 at
            // 20600 give 54 / 6 = 9.00.
            if (i >= 2 && lastFullKm >= 0 && km > lastFullKm) {
                const double l100 = sinceFull.toDouble() / ((km - lastFullKm) / 100.0);
                r.Fogyasztas = Currency::fromRaw(qint64(std::llround(l100 * 100.0)) * 100);
            }
            if (r.Teletank) {
                // Record 1 is never a previous full tank for the walk.
                if (i >= 1)
                    lastFullKm = km;
                // Cleared after the figure is worked out, so the litres of a full tank belong to
                // the stretch they end and not to the next one.
                sinceFull = Currency();
            }
            log.append(r);
        }
        *lastKm = km;
        return log;
    }

    const LogPlan &plan() const { return m_plan; }

private:
    LogPlan m_plan;
    std::mt19937 m_rng;
    QString *m_error;
};

} // namespace

bool generateDataFolder(const QString &root, const LogPlan &plan, GeneratedFolder *out, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (!QDir().mkpath(root)) {
        *error = QStringLiteral("cannot create %1").arg(root);
        return false;
    }
    const DataFolder folder(root);
    Generator g(plan, error);
    // The qualified name is needed: within its own initializer a plain today would mean this
    // variable, not the function.
    const QDate today = plan.today.isValid() ? plan.today : kx::common::today();
    const QStringList plates = QStringList{plan.plate} + OtherPlates;

    // Vehicles with their folders; the other vehicles get a short log each.
    QList<RendszRekord> vehicles;
    for (const QString &p : plates) {
        if (!folder.createVehicleFolder(p, error))
            return false;
        RendszRekord v;
        v.Rendszam = p;
        v.TankMeret = qint16(g.between(45, 70));
        vehicles.append(v);
    }
    if (!g.writeAll(folder.file(kx::storage::files::Rendsz), vehicles))
        return false;

    SetRekord settings;
    settings.Riasztas = true;
    settings.UtolsoRendszam = plan.plate;
    if (!g.writeAll(folder.file(kx::storage::files::Set), QList<SetRekord>{settings}))
        return false;

    QList<AlkatrRekord> parts;
    for (const QString &t : PartNames)
        parts.append(AlkatrRekord{t});
    QList<MegjegyzRekord> notes;
    for (const QString &t : NoteTexts)
        notes.append(MegjegyzRekord{t});
    if (!g.writeAll(folder.file(kx::storage::files::Alkatr), parts) || !g.writeAll(folder.file(kx::storage::files::Megjegyz), notes))
        return false;

    qint32 lastKm = 0;
    const QString logPath = *folder.vehicleFile(plan.plate, kx::storage::files::Napiadat);
    if (!g.writeAll(logPath, g.fuelLog(plan.entries, &lastKm)))
        return false;
    for (const QString &p : OtherPlates) {
        // Not used further: the tyre sets and jobs of the other vehicles draw their own readings.
        qint32 otherKm = 0;
        if (!g.writeAll(*folder.vehicleFile(p, kx::storage::files::Napiadat), g.fuelLog(60, &otherKm)))
            return false;
    }

    // Tyre sets, summer and winter in turn, the newest of each vehicle mounted.
    QList<GumiRekord> tyres;
    for (const QString &p : plates) {
        const int sets = p == plan.plate ? 8 : 3;
        for (int s = 0; s < sets; ++s) {
            GumiRekord t;
            t.Rendszam = p;
            // Eight sets alternate 0 and 1 and end on 1; three sets run 0, 1, 2. Only 0 takes the
            // winter text below.
            t.Evszak = qint16(s == sets - 1 && p != plan.plate ? 2 : s % 2);
            t.Tipus = t.Evszak == 0 ? QStringLiteral("Téli M+S") : QStringLiteral("Nyári");
            t.Meret = QStringLiteral("205/55 R16");
            t.MaxKm = g.between(40, 60) * 1000;
            // The sets of the main vehicle lie 20000 km apart, the newest fitted 20000 km before
            // the last reading and the oldest of eight 160000 km before it.
            t.KmFelszerelKor = p == plan.plate ? lastKm - (sets - s) * 20000 : g.between(10000, 90000);
            t.FentVan = qint16(s == sets - 1 ? 1 : 0);
            // The mounted set stays at 15000 km or less, well under the smallest limit of 40000;
            // the others ended within 5000 km of theirs.
            t.AzotaFutottKm = t.FentVan ? g.between(1000, 15000) : t.MaxKm - g.between(0, 5000);
            tyres.append(t);
        }
    }
    if (!g.writeAll(folder.file(kx::storage::files::Gumik), tyres))
        return false;

    // Service jobs: one every 25 log entries or so, and a few of the others.
    QList<SzervizRekord> jobs;
    // 1000 entries give 40 jobs. The minimum of 5 also keeps the division by jobCount below from
    // being one by zero.
    const int jobCount = std::max(5, plan.entries / 25);
    for (int j = 0; j < jobCount + 10; ++j) {
        SzervizRekord s;
        const bool own = j < jobCount;
        s.Rendszam = own ? plan.plate : OtherPlates[j % OtherPlates.size()];
        const qint64 span = plan.firstDay.daysTo(plan.lastDay);
        // The main vehicle's jobs advance in equal steps from the first day and stop one step
        // short of the last; the others fall on random steps, so the list is not sorted by date.
        s.Datum = toDateValue(plan.firstDay.addDays(span * (own ? j : g.between(0, jobCount)) / jobCount));
        s.Megnevezes = (j % 3 == 0) ? QStringLiteral("Kötelező szerviz, olajcsere, szűrők")
                                    : QStringLiteral("Fékrendszer átvizsgálása és javítása");
        // The offset of 5 is no multiple of the list's length, so the two parts always differ.
        s.Alkatresz = PartNames[j % PartNames.size()] + QStringLiteral(", ") + PartNames[(j + 5) % PartNames.size()];
        s.Koltseg = g.between(150, 2500) * 100;
        // 64 bits are needed: 30000 entries give 1200 jobs and a last reading of over seven
        // million km, whose product does not fit in 32.
        s.KmOra = own ? qint32(qint64(lastKm) * (j + 1) / (jobCount + 1)) : g.between(10000, 90000);
        jobs.append(s);
    }
    if (!g.writeAll(folder.file(kx::storage::files::Szerviz), jobs))
        return false;

    // Warnings that are not due yet (a start-up must not stop at an alarm),
    // with a free slot left by a deleted one.
    QList<FigyelRekord> kmWarnings;
    const QString recorded = beirvaText(today);
    for (int w = 0; w < 6; ++w) {
        FigyelRekord f;
        f.Rendszam = w < 4 ? plan.plate : OtherPlates[w % 2];
        // For the main vehicle this and KmMulva add up to 10000 km past the last reading for the
        // first warning and 22000 for the fourth.
        f.KmAllas = w < 4 ? lastKm - 1000 * w : 50000;
        f.KmMulva = 10000 + 5000 * w;
        f.Beirva = recorded;
        f.Szoveg = QStringLiteral("Figyelmeztetés %1: olajcsere, fékfolyadék").arg(w + 1);
        // The blank record takes the third place in the file, so the numbers in the texts go 1, 2,
        // 4, 5, 6.
        kmWarnings.append(w == 2 ? FigyelRekord::blank() : f);
    }
    QList<FigyDatumRekord> dateWarnings;
    for (int w = 0; w < 5; ++w) {
        FigyDatumRekord d;
        d.Rendszam = w < 3 ? plan.plate : OtherPlates[w % 2];
        d.Mikor = toDateValue(today.addDays(30 + 45 * w));
        d.Beirva = recorded;
        d.Szoveg = QStringLiteral("Műszaki vizsga, biztosítás %1").arg(w + 1);
        dateWarnings.append(d);
    }
    if (!g.writeAll(folder.file(kx::storage::files::Figyel), kmWarnings) || !g.writeAll(folder.file(kx::storage::files::FigyDatum), dateWarnings))
        return false;

    // Filled in only after the last write, so a failed run leaves the caller's structure as it
    // was.
    if (out)
        *out = {root, plan.plate, logPath, plan.entries, lastKm};
    return true;
}

} // namespace kx::bench
