#include "main/fuellog.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "storage/recordfile.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using namespace kx::storage;

namespace kx::main::fuellog {

namespace {

// In these patterns a backslash makes the next character literal, so unit letters are not read as
// pattern signs. The raw strings keep the backslashes as they stand.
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
    return kx::common::dateFromValue(value);
}

// Both parts are needed: litres without an odometer reading give no distance, and a reading
// without litres is no refuelling.
bool isFuelEntry(const NapiadatRekord &r)
{
    return !r.TankoltLiter.isZero() && r.KmOra != 0;
}

// The last entry with litres and an odometer, searched from the end of the
// log down to record 1 at the lowest.
qint64 lastFuelEntry(const QList<NapiadatRekord> &log)
{
    // An empty log gives 0, which is no valid record number. A result of 1 does not prove that
    // record 1 is a fuel entry, because the loop stops there without testing it, so callers test
    // the record themselves.
    qint64 m = log.size();
    while (m > 1 && !isFuelEntry(log.at(m - 1)))
        --m;
    return m;
}

} // namespace

QList<NapiadatRekord> readLog(const QString &path)
{
    return readAll<NapiadatRekord>(path, MissingFile::Leave);
}

NapiadatRekord recordAt(const QList<NapiadatRekord> &log, qint64 n)
{
    return n >= 1 && n <= log.size() ? log.at(n - 1) : NapiadatRekord();
}

QList<Row> listRows(const QList<NapiadatRekord> &log, Filter filter, const QDate &filterDay, const kx::common::Locale &loc)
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
            kx::common::shortDateText(day, loc),
            QString::number(r.KmOra),
            kx::common::formatPattern(r.TankoltLiter.toDouble(), TwoDecimals, loc),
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

Summary summarize(const QList<Row> &rows, const QList<NapiadatRekord> &log, const kx::common::Locale &loc)
{
    Summary s;
    if (rows.isEmpty())
        return s;
    // 64 bits: thousands of 32-bit costs add up beyond 32 bits.
    qint64 total = 0;
    qint64 fuel = 0;
    kx::common::Currency litres;
    for (const Row &row : rows) {
        const NapiadatRekord r = recordAt(log, row.rec);
        total += qint64(r.TankoltKtg) + qint64(r.AlkatreszKtg) + qint64(r.MegjKtg);
        fuel += r.TankoltKtg;
        litres += r.TankoltLiter;
    }
    s.total = kx::common::formatPattern(double(total), CostPattern, loc);
    s.fuel = kx::common::formatPattern(double(fuel), CostPattern, loc);
    s.other = kx::common::formatPattern(double(total - fuel), CostPattern, loc);
    if (rows.size() == 1)
        return s;

    const Row &newest = rows.first();
    const Row &oldest = rows.last();
    const qint64 km = qint64(kx::common::leadingNumber(newest.texts.at(ColKmOra))) - qint64(kx::common::leadingNumber(oldest.texts.at(ColKmOra)));
    s.distance = kx::common::formatPattern(double(km), DistancePattern, loc);
    s.litres = kx::common::formatPattern(litres.toDouble(), LitresPattern, loc);

    // The newest entry's fuel was bought after the distance was run, so it does not count.
    const double burnt = litres.toDouble() - kx::common::readBackNumber(newest.texts.at(ColLiter), loc);
    if (km != 0)
        s.consumption = kx::common::formatPattern(burnt / double(km) * 100.0, ConsumptionPattern, loc);
    return s;
}

Listing::Listing(QList<NapiadatRekord> log, Filter filter, const QDate &filterDay, const kx::common::Locale &loc)
    : m_log(std::move(log)), m_filter(filter), m_filterDay(filterDay), m_loc(loc)
{
    // One pass over the log, writing straight into lists made to size.
    const qsizetype n = m_log.size();
    m_days.resize(n);
    m_files.resize(n);
    qint64 *days = m_days.data();
    qint64 *files = m_files.data();
    qsizetype listedCount = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const NapiadatRekord &r = m_log.at(i);
        days[i] = kx::common::julianDayFromValue(r.Datum);
        if (listed(days[i])) {
            files[listedCount++] = i + 1;
            count(r, 1);
        }
    }
    m_files.resize(listedCount);
    // Newest first. By the day, not by its text: short date texts such as
    // M/d/yy do not sort by date.
    m_order = QList<qint64>(m_files.crbegin(), m_files.crend());
    const auto newerFirst = [this](qint64 a, qint64 b) {
        const qint64 da = m_days.at(a - 1), db = m_days.at(b - 1);
        return da != db ? da > db : a > b;
    };
    // A log written day by day is in order already, backwards.
    if (!std::is_sorted(m_order.cbegin(), m_order.cend(), newerFirst))
        std::sort(m_order.begin(), m_order.end(), newerFirst);
}

bool Listing::listed(qint64 julianDay) const
{
    if (m_filter == Filter::All)
        return true;
    const QDate day = QDate::fromJulianDay(julianDay);
    if (day.year() != m_filterDay.year())
        return false;
    return m_filter != Filter::Month || day.month() == m_filterDay.month();
}

// A binary search that relies on m_order being sorted, with the same comparison as the
// constructor's sort; changing one without the other would break every lookup. It works for a
// record not yet listed as well, provided m_days already holds its day.
int Listing::sortedPlace(qint64 rec) const
{
    const qint64 day = m_days.at(rec - 1);
    const auto it = std::lower_bound(m_order.cbegin(), m_order.cend(), rec, [this, day](qint64 other, qint64 rec) {
        const qint64 d = m_days.at(other - 1);
        return d != day ? d > day : other > rec;
    });
    return int(it - m_order.cbegin());
}

int Listing::displayRow(qint64 rec) const
{
    const int row = sortedPlace(rec);
    // The search gives a place even for a record that is not listed, so the number found there has
    // to be compared with rec.
    return row < m_order.size() && m_order.at(row) == rec ? row : -1;
}

qint64 Listing::kmOf(qint64 rec) const
{
    // The search runs in m_files, not in m_order, because the distance counts from the entry
    // before it in the file, whatever the dates say. Records hidden by the filter are not in
    // m_files and so are passed over.
    const auto it = std::lower_bound(m_files.cbegin(), m_files.cend(), rec);
    if (it == m_files.cbegin())
        return 0;
    const qint64 previous = m_log.at(*(it - 1) - 1).KmOra;
    // After an odometer of 0 the distance starts again from this entry.
    return previous == 0 ? 0 : qint64(m_log.at(rec - 1).KmOra) - previous;
}

QString Listing::text(int row, int column) const
{
    if (row < 0 || row >= m_order.size())
        return QString();
    const qint64 rec = m_order.at(row);
    const NapiadatRekord &r = m_log.at(rec - 1);
    switch (column) {
    case ColDatum: return kx::common::shortDateText(QDate::fromJulianDay(m_days.at(rec - 1)), m_loc);
    case ColKmOra: return QString::number(r.KmOra);
    case ColLiter: return kx::common::formatPattern(r.TankoltLiter.toDouble(), TwoDecimals, m_loc);
    case ColKm: return QString::number(kmOf(rec));
    case ColOlaj: return flag(r.Olajcsere);
    case ColSzuro: return flag(r.Szurocsere);
    case ColGyertya: return flag(r.Gyertyacsere);
    case ColAlkatresz: return r.Alkatresz.trimmed();
    case ColMegjegyzes: return r.Megjegyzes.trimmed();
    case ColRec: return QString::number(rec);
    default: return QString();
    }
}

QVariant Listing::value(int row) const
{
    if (row < 0 || row >= m_order.size())
        return {};
    return QDate::fromJulianDay(m_days.at(m_order.at(row) - 1));
}

Summary Listing::summary() const
{
    Summary s;
    if (m_order.isEmpty())
        return s;
    const qint64 total = m_total;
    const qint64 fuel = m_fuel;
    const kx::common::Currency litres = m_litres;
    s.total = kx::common::formatPattern(double(total), CostPattern, m_loc);
    s.fuel = kx::common::formatPattern(double(fuel), CostPattern, m_loc);
    s.other = kx::common::formatPattern(double(total - fuel), CostPattern, m_loc);
    if (m_order.size() == 1)
        return s;
    const NapiadatRekord &newest = m_log.at(m_order.constFirst() - 1);
    const NapiadatRekord &oldest = m_log.at(m_order.constLast() - 1);
    const qint64 km = qint64(newest.KmOra) - qint64(oldest.KmOra);
    s.distance = kx::common::formatPattern(double(km), DistancePattern, m_loc);
    s.litres = kx::common::formatPattern(litres.toDouble(), LitresPattern, m_loc);
    // The newest entry's fuel was bought after the distance was run, so it
    // does not count: as much of it as its cell shows.
    const double burnt = litres.toDouble() - kx::common::readBackNumber(text(0, ColLiter), m_loc);
    if (km != 0)
        s.consumption = kx::common::formatPattern(burnt / double(km) * 100.0, ConsumptionPattern, m_loc);
    return s;
}

// A sign of 1 adds the entry and -1 takes it away. Taking away has to see the same field values
// that were added, or the sums drift from the listed rows.
void Listing::count(const NapiadatRekord &r, int sign)
{
    // 64 bits: thousands of 32-bit costs add up beyond 32 bits.
    m_total += sign * (qint64(r.TankoltKtg) + qint64(r.AlkatreszKtg) + qint64(r.MegjKtg));
    m_fuel += sign * qint64(r.TankoltKtg);
    if (sign > 0)
        m_litres += r.TankoltLiter;
    else
        m_litres -= r.TankoltLiter;
}

void Listing::touch(Change &c, int row) const
{
    if (row < 0)
        return;
    // First above last means that no row is marked yet, as in a new Change with 0 and -1.
    // Afterwards the range only widens, so it may also cover rows in between that did not change.
    if (c.changedFirst > c.changedLast) {
        c.changedFirst = c.changedLast = row;
        return;
    }
    c.changedFirst = std::min(c.changedFirst, row);
    c.changedLast = std::max(c.changedLast, row);
}

// Must run while m_log and m_days still hold the old entry: the old day finds the row, and the old
// costs and litres are subtracted. A record that is not listed leaves everything as it is.
void Listing::unlist(qint64 rec, Change &c)
{
    const int row = displayRow(rec);
    if (row < 0)
        return;
    m_order.remove(row);
    m_files.erase(std::lower_bound(m_files.begin(), m_files.end(), rec));
    count(m_log.at(rec - 1), -1);
    c.removed = row;
}

// The counterpart of unlist: m_log and m_days must already hold the new entry. The row is searched
// before rec goes into m_order, so the search sees a list without it.
void Listing::list(qint64 rec, Change &c)
{
    if (!listed(m_days.at(rec - 1)))
        return;
    m_files.insert(std::lower_bound(m_files.begin(), m_files.end(), rec), rec);
    count(m_log.at(rec - 1), 1);
    const int row = sortedPlace(rec);
    m_order.insert(row, rec);
    c.inserted = row;
}

namespace {

// A record as the log holds it once written: its texts cut to their fields,
// a character the code page lacks as '?'. The kept log shows what a new read would.
NapiadatRekord asStored(const NapiadatRekord &r)
{
    return NapiadatRekord::decode(r.encode());
}

} // namespace

Listing::Change Listing::append(const NapiadatRekord &written)
{
    Change c;
    const NapiadatRekord r = asStored(written);
    m_log.append(r);
    m_days.append(kx::common::julianDayFromValue(r.Datum));
    list(m_log.size(), c);
    return c;
}

Listing::Change Listing::replace(qint64 n, const NapiadatRekord &written)
{
    Change c;
    if (n < 1 || n > m_log.size())
        return c;
    const NapiadatRekord r = asStored(written);
    unlist(n, c);
    m_log[n - 1] = r;
    m_days[n - 1] = kx::common::julianDayFromValue(r.Datum);
    list(n, c);
    if (c.removed && c.inserted) {
        // The same number of rows: those between the two places moved by one.
        touch(c, *c.removed);
        touch(c, *c.inserted);
        c.removed.reset();
        c.inserted.reset();
    }
    // The next listed entry's distance is counted from this one.
    const auto next = std::upper_bound(m_files.cbegin(), m_files.cend(), n);
    if (next != m_files.cend())
        touch(c, displayRow(*next));
    return c;
}

Listing::Change Listing::remove(qint64 n)
{
    Change c;
    if (n < 1 || n > m_log.size())
        return c;
    // The record is unlisted under its old number, before the log shrinks. Renumbering follows:
    // with 2, 3 and 5 listed, removing 3 leaves 2 and 4. Lowering all later numbers by one keeps
    // both lists sorted.
    unlist(n, c);
    m_log.remove(n - 1);
    m_days.remove(n - 1);
    for (qint64 &rec : m_files)
        rec -= rec > n ? 1 : 0;
    for (qint64 &rec : m_order)
        rec -= rec > n ? 1 : 0;
    // Every later record's number moved, and with it the "rec" cells.
    if (!m_order.isEmpty()) {
        c.changedFirst = 0;
        c.changedLast = int(m_order.size()) - 1;
    }
    return c;
}

qint16 tankSize(const QList<RendszRekord> &vehicles, const QString &plate)
{
    const QString wanted = plate.trimmed();
    qint16 tank = 0;
    for (const RendszRekord &v : vehicles) {
        // The loop goes on after a match so that the last matching record wins. Both sides are
        // trimmed, so surrounding blanks do not matter.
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
    const qint64 days = kx::common::daysBetween(dayOf(baseline.Datum), dayOf(last.Datum));
    return kx::common::wholeDivide(double(qint64(last.KmOra) - qint64(baseline.KmOra)), double(days));
}

Statistics statistics(const QList<NapiadatRekord> &log, qint64 r, qint16 tank, const QString &averageText,
                      const QDate &today, const kx::common::Locale &loc)
{
    Statistics st;
    if (tank == 0 || r == 0) {
        st.stopped = true;
        return st;
    }
    const NapiadatRekord clicked = recordAt(log, r);
    const qint64 m = std::max<qint64>(lastFuelEntry(log), 1);
    const double avg = kx::common::readBackNumber(averageText, loc);

    // The instant consumption: the litres back to the previous full tank over the distance since it.
    if (r < 2) {
        st.pillAtlag = QString();
    } else {
        kx::common::Currency litres = clicked.TankoltLiter;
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
                st.pillAtlag = kx::common::formatPattern(litres.toDouble() / (double(distance) / 100.0), TwoDecimals, loc);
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
        if (const std::optional<qint64> daysLeft = kx::common::wholeDivide(range, double(*pace))) {
            const QDate day = dayOf(clicked.Datum);
            const QDate expected = day.addDays(*daysLeft);
            const QDate from = r == m ? today : day;
            st.datum = kx::common::shortDateText(expected, loc);
            st.km = QString::number(kx::common::daysBetween(from, expected) * *pace);
        }
    }

    st.ftKm = kx::common::formatPattern(clicked.FtPerLiter.toDouble() * (avg / 100.0), KmCostPattern, loc);
    return st;
}

std::optional<QString> perDayText(PerDay kind, int rowCount, const QDate &newest, const QDate &oldest,
                                  const QString &boxText, const kx::common::Locale &loc)
{
    if (rowCount < 2)
        return std::nullopt;
    const qint64 days = kx::common::daysBetween(oldest, newest);
    if (days < 2)
        return std::nullopt;
    switch (kind) {
    case PerDay::Cost: {
        const std::optional<qint64> q = kx::common::wholeDivide(kx::common::leadingNumber(boxText), double(days));
        return QString::number(q.value_or(0)) + QStringLiteral(",-Ft/nap");
    }
    case PerDay::Litres:
        // The litres box carries decimals with the locale's separator: read them back whole.
        return kx::common::formatPattern(kx::common::readBackNumber(boxText, loc) / double(days), QStringLiteral("##0.00"), loc)
               + QStringLiteral(" liter/nap");
    case PerDay::Distance:
        return kx::common::formatPattern(kx::common::leadingNumber(boxText) / double(days), QStringLiteral("###,00"), loc)
               + QStringLiteral(" km/nap");
    }
    return std::nullopt;
}

} // namespace kx::main::fuellog
