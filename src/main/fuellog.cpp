#include "main/fuellog.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace fuellog {

namespace {

const QString CostPattern = QStringLiteral(R"(### ### ###\ \F\t\.)");
const QString LitresPattern = QStringLiteral(R"(### ###.##\ \L\i\t\e\r)");
const QString DistancePattern = QStringLiteral(R"(### ### ###\ \K\m\.)");
const QString ConsumptionPattern = QStringLiteral(R"(### ###.##\ \L\i\t\e\r\/\1\0\0\K\m)");
const QString KmCostPattern = QStringLiteral(R"(### ###.##\ \F\t\/\K\m)");
const QString TwoDecimals = QStringLiteral("##.00");

QString flag(bool on)
{
    return on ? QStringLiteral("X") : QString();
}

// The day of a stored date.
QDate dayOf(double value)
{
    return kx::dateFromValue(value);
}

bool isFuelEntry(const NapiadatRekord &r)
{
    return !r.TankoltLiter.isZero() && r.KmOra != 0;
}

// The last entry with litres and an odometer, searched from the end of the
// log down to record 1 at the lowest.
qint64 lastFuelEntry(const QList<NapiadatRekord> &log)
{
    qint64 m = log.size();
    while (m > 1 && !isFuelEntry(log.at(m - 1)))
        --m;
    return m;
}

} // namespace

QList<NapiadatRekord> readLog(const QString &path)
{
    QList<NapiadatRekord> log;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return log;
    const QByteArray bytes = file.readAll();
    // A partial record at the end is not a record.
    const qint64 n = bytes.size() / NapiadatRekord::Length;
    log.reserve(n);
    for (qint64 i = 0; i < n; ++i)
        log.append(NapiadatRekord::decode(QByteArrayView(bytes).sliced(i * NapiadatRekord::Length, NapiadatRekord::Length)));
    return log;
}

NapiadatRekord recordAt(const QList<NapiadatRekord> &log, qint64 n)
{
    return n >= 1 && n <= log.size() ? log.at(n - 1) : NapiadatRekord();
}

QList<Row> listRows(const QList<NapiadatRekord> &log, Filter filter, const QDate &filterDay, const kx::Locale &loc)
{
    QList<Row> rows;
    rows.reserve(log.size());
    qint64 previous = 0;
    for (qint64 i = 1; i <= log.size(); ++i) {
        const NapiadatRekord &r = log.at(i - 1);
        const QDate day = dayOf(r.Datum);
        if (filter != Filter::All && day.year() != filterDay.year())
            continue;
        if (filter == Filter::Month && day.month() != filterDay.month())
            continue;
        if (previous == 0)
            previous = r.KmOra;
        const qint64 km = qint64(r.KmOra) - previous;
        previous = r.KmOra;

        Row row;
        row.rec = i;
        row.date = day;
        row.texts = QStringList{
            kx::shortDateText(day, loc),
            QString::number(r.KmOra),
            kx::formatPattern(r.TankoltLiter.toDouble(), TwoDecimals, loc),
            QString::number(km),
            flag(r.Olajcsere),
            flag(r.Szurocsere),
            flag(r.Gyertyacsere),
            r.Alkatresz.trimmed(),
            r.Megjegyzes.trimmed(),
            QString::number(i),
        };
        rows.append(std::move(row));
    }
    // By the day, not by its text: short date texts such as M/d/yy do not sort by date.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.date != b.date)
            return a.date > b.date;
        return a.rec > b.rec;
    });
    return rows;
}

Summary summarize(const QList<Row> &rows, const QList<NapiadatRekord> &log, const kx::Locale &loc)
{
    Summary s;
    if (rows.isEmpty())
        return s;
    // 64 bits: thousands of 32-bit costs add up beyond 32 bits.
    qint64 total = 0;
    qint64 fuel = 0;
    kx::Currency litres;
    for (const Row &row : rows) {
        const NapiadatRekord r = recordAt(log, row.rec);
        total += qint64(r.TankoltKtg) + qint64(r.AlkatreszKtg) + qint64(r.MegjKtg);
        fuel += r.TankoltKtg;
        litres += r.TankoltLiter;
    }
    s.total = kx::formatPattern(double(total), CostPattern, loc);
    s.fuel = kx::formatPattern(double(fuel), CostPattern, loc);
    s.other = kx::formatPattern(double(total - fuel), CostPattern, loc);
    if (rows.size() == 1)
        return s;

    const Row &newest = rows.first();
    const Row &oldest = rows.last();
    const qint64 km = qint64(kx::leadingNumber(newest.texts.at(ColKmOra))) - qint64(kx::leadingNumber(oldest.texts.at(ColKmOra)));
    s.distance = kx::formatPattern(double(km), DistancePattern, loc);
    s.litres = kx::formatPattern(litres.toDouble(), LitresPattern, loc);

    // The newest entry's fuel was bought after the distance was run, so it does not count.
    const double burnt = litres.toDouble() - kx::readBackNumber(newest.texts.at(ColLiter), loc);
    if (km != 0)
        s.consumption = kx::formatPattern(burnt / double(km) * 100.0, ConsumptionPattern, loc);
    return s;
}

qint16 tankSize(const QList<RendszRekord> &vehicles, const QString &plate)
{
    const QString wanted = plate.trimmed();
    qint16 tank = 0;
    for (const RendszRekord &v : vehicles) {
        if (v.Rendszam.trimmed() == wanted)
            tank = v.TankMeret;
    }
    return tank;
}

std::optional<qint64> kmPerDay(const QList<NapiadatRekord> &log)
{
    if (log.size() < 2)
        return std::nullopt;
    // The pace is measured from record 2, never from record 1.
    const NapiadatRekord &baseline = log.at(1);
    // The last fuel entry may be record 1 itself: the span then runs backwards from record 2.
    const NapiadatRekord &last = log.at(lastFuelEntry(log) - 1);
    if (!isFuelEntry(last))
        return std::nullopt;
    const qint64 days = kx::daysBetween(dayOf(baseline.Datum), dayOf(last.Datum));
    return kx::wholeDivide(double(qint64(last.KmOra) - qint64(baseline.KmOra)), double(days));
}

Statistics statistics(const QList<NapiadatRekord> &log, qint64 r, qint16 tank, const QString &averageText,
                      const QDate &today, const kx::Locale &loc)
{
    Statistics st;
    if (tank == 0 || r == 0) {
        st.stopped = true;
        return st;
    }
    const NapiadatRekord clicked = recordAt(log, r);
    const qint64 m = std::max<qint64>(lastFuelEntry(log), 1);
    const double avg = kx::readBackNumber(averageText, loc);

    // The instant consumption: the litres back to the previous full tank over the distance since it.
    if (r < 2) {
        st.pillAtlag = QString();
    } else {
        kx::Currency litres = clicked.TankoltLiter;
        std::optional<qint64> kmPrev;
        const qint64 limit = m - 2;
        qint64 examined = 0;
        for (qint64 i = r - 1; i >= 1 && examined < limit; --i, ++examined) {
            const NapiadatRekord prev = recordAt(log, i);
            if (prev.Teletank) {
                kmPrev = prev.KmOra;
                break;
            }
            litres += prev.TankoltLiter;
        }
        if (kmPrev) {
            if (!clicked.Teletank) {
                st.pillAtlag = clicked.TankoltLiter.isZero() ? QStringLiteral("Nem volt tankolás!")
                                                             : QStringLiteral("Nem volt teletankolva!");
            } else if (const qint64 distance = qint64(clicked.KmOra) - *kmPrev; distance != 0) {
                st.pillAtlag = kx::formatPattern(litres.toDouble() / (double(distance) / 100.0), TwoDecimals, loc);
            }
        }
    }

    // The forecast of the next refuelling: a full tank's range at the average
    // consumption, run at the usual pace. Without an average or a pace there is
    // nothing to forecast, and no figure of an earlier click may stay beside this entry.
    st.datum = QString();
    st.km = QString();
    const bool hasSpan = log.size() >= 2 && isFuelEntry(recordAt(log, m));
    const std::optional<qint64> pace = hasSpan ? kmPerDay(log) : std::nullopt;
    if (pace && *pace != 0 && avg != 0) {
        const double range = double(tank) / avg * 100.0;
        if (const std::optional<qint64> daysLeft = kx::wholeDivide(range, double(*pace))) {
            const QDate day = dayOf(clicked.Datum);
            const QDate expected = day.addDays(*daysLeft);
            const QDate from = r == m ? today : day;
            st.datum = kx::shortDateText(expected, loc);
            st.km = QString::number(kx::daysBetween(from, expected) * *pace);
        }
    }

    st.ftKm = kx::formatPattern(clicked.FtPerLiter.toDouble() * (avg / 100.0), KmCostPattern, loc);
    return st;
}

std::optional<QString> perDayText(PerDay kind, int rowCount, const QDate &newest, const QDate &oldest,
                                  const QString &boxText, const kx::Locale &loc)
{
    if (rowCount < 2)
        return std::nullopt;
    const qint64 days = kx::daysBetween(oldest, newest);
    if (days < 2)
        return std::nullopt;
    switch (kind) {
    case PerDay::Cost: {
        const std::optional<qint64> q = kx::wholeDivide(kx::leadingNumber(boxText), double(days));
        return QString::number(q.value_or(0)) + QStringLiteral(",-Ft/nap");
    }
    case PerDay::Litres:
        // The litres box carries decimals with the locale's separator: read them back whole.
        return kx::formatPattern(kx::readBackNumber(boxText, loc) / double(days), QStringLiteral("##0.00"), loc)
               + QStringLiteral(" liter/nap");
    case PerDay::Distance:
        return kx::formatPattern(kx::leadingNumber(boxText) / double(days), QStringLiteral("###,00"), loc)
               + QStringLiteral(" km/nap");
    }
    return std::nullopt;
}

} // namespace fuellog
