/*
 * Turns fuelling records into the labelled points of a chart and supplies the title, unit and
 * description texts that go with them. The caller first gets the record window for a kind, reads
 * those records and passes them to buildSeries, which makes either one point per record with a
 * positive value or running monthly points. Sums and averages are kept in whole raw units, so
 * adding them brings in no floating-point error. The functions share only constant tables, so no
 * call leaves anything behind for the next.
 */
#include "charts/series.h"

#include "common/dates.h"
#include "common/format.h"

#include <QDate>
#include <cstdlib>

namespace kx::charts {

namespace {

// Rows are found by their kind, not by position, but the first one also serves as the fallback of
// info().
const KindInfo kinds[] = {
    {Kind::Consumption, QStringLiteral("Pillanatnyi fogyasztások"), 50, 2},
    {Kind::Price, QStringLiteral("Üzemanyag árak"), 100, 1},
    {Kind::MonthlyCost, QStringLiteral("Havi tankolási költségek"), 100, 2},
    {Kind::MonthlyKm, QStringLiteral("Havi megtett kilométer"), 100, 2},
    {Kind::MonthlyLitres, QStringLiteral("Havi tankolt üzemanyag"), 100, 2},
    {Kind::MonthlyAverage, QStringLiteral("Havi átlagfogyasztás"), 100, 2},
    {Kind::MonthlyCostOf100Km, QStringLiteral("100 km költség változásai."), 100, 2},
};

// a / b rounded to the nearest whole number, halves to the even neighbour.
qint64 divideHalfEven(qint64 a, qint64 b)
{
    // Division truncates toward zero, so q can be 0 for a negative result and the sign must come
    // from the operands: -3 / 4 gives q = 0, r = -3, and 6 > 4 moves q to -1. A tie moves only an
    // odd q: 5 / 2 stays 2, 7 / 2 becomes 4. b must not be 0.
    qint64 q = a / b;
    const qint64 r = a % b;
    const qint64 twice = 2 * std::llabs(r);
    const qint64 absB = std::llabs(b);
    const bool negative = (a < 0) != (b < 0);
    if (twice > absB || (twice == absB && (q % 2) != 0))
        q += negative ? -1 : 1;
    return q;
}

// What one monthly point gathers from its fuellings.
struct Accumulator {
    qint64 sumRaw = 0; // forints, km, or ten-thousandths of litres
    qint64 count = 0;

    void reset() { *this = Accumulator{}; }
};

} // namespace

QString valueUnit(Kind kind)
{
    switch (kind) {
    case Kind::Consumption:
    case Kind::MonthlyAverage:
        return QStringLiteral("Liter/100Km");
    case Kind::Price:
        return QStringLiteral("Ft/liter");
    case Kind::MonthlyCost:
        return QStringLiteral("Ft");
    case Kind::MonthlyKm:
        return QStringLiteral("km");
    case Kind::MonthlyLitres:
        return QStringLiteral("liter");
    case Kind::MonthlyCostOf100Km:
        return QStringLiteral("Ft/100 km");
    }
    // Reached only by a number that names no kind, which a cast from int can produce.
    return QString();
}

const KindInfo &info(Kind kind)
{
    for (const KindInfo &k : kinds)
        if (k.kind == kind)
            return k;
    return kinds[0];
}

bool isPerFill(Kind kind)
{
    return kind == Kind::Consumption || kind == Kind::Price;
}

// The last 'threshold' records, counted from 1: n = 120 with threshold 50 gives 71 to 120, and n =
// 50 gives 1 to 50. A shorter log starts at its own first record instead, so n = 30 with
// firstWhenShort 2 gives 2 to 30.
RecordRange seriesWindow(qint64 n, qint64 threshold, qint64 firstWhenShort)
{
    if (n < threshold)
        return {firstWhenShort, n};
    return {n - threshold + 1, n};
}

QString monthLabel(const QDate &date)
{
    // The year is padded to four digits, the month is not: March 2024 reads "2024. 3. hó".
    return QStringLiteral("%1. %2. hó").arg(date.year(), 4, 10, QChar(u'0')).arg(date.month());
}

Series perFillSeries(const QList<NapiadatRekord> &records, Kind kind, const kx::common::Locale &loc)
{
    Series out;
    for (const NapiadatRekord &r : records) {
        const kx::common::Currency v = kind == Kind::Price ? r.FtPerLiter : r.Fogyasztas;
        // Records whose value is zero or negative get no point, so the series can be shorter than
        // the window, or empty.
        if (v > kx::common::Currency())
            out.append({kx::common::shortDateText(kx::common::dateFromValue(r.Datum), loc), v});
    }
    return out;
}

Series monthlySeries(const QList<NapiadatRekord> &records, Kind kind, double consumption)
{
    Series out;
    int rememberedMonth = 0;
    Accumulator acc;
    qint32 previousKm = 0; // odometer of the previous fuelling in the window
    qint64 lastDistance = 0;
    for (const NapiadatRekord &r : records) {
        const QDate date = kx::common::dateFromValue(r.Datum);
        const int month = date.month();
        if (r.TankoltKtg > 0) {
            // The isEmpty test guarantees a point for out.last() below: records without a cost
            // also set rememberedMonth, so the month alone could match before any point exists.
            if (out.isEmpty() || month != rememberedMonth) {
                acc.reset();
                out.append(Point{});
            }
            kx::common::Currency value;
            switch (kind) {
            case Kind::MonthlyCost:
                acc.sumRaw += r.TankoltKtg;
                value = kx::common::Currency::fromWhole(acc.sumRaw);
                break;
            case Kind::MonthlyKm:
                // The first fuelling has nothing to measure from and adds 0: readings 10000, 10400
                // and 10900 in one month give 0, 400, then 900. previousKm outlives acc.reset(),
                // so a distance across a month's end counts in the later month. Widening first
                // keeps the subtraction out of 32 bits.
                if (previousKm > 0)
                    lastDistance = qint64(r.KmOra) - previousKm;
                previousKm = r.KmOra;
                acc.sumRaw += lastDistance;
                value = kx::common::Currency::fromWhole(acc.sumRaw);
                break;
            case Kind::MonthlyLitres:
                acc.sumRaw += r.TankoltLiter.raw();
                value = kx::common::Currency::fromRaw(acc.sumRaw);
                break;
            case Kind::MonthlyAverage:
                // Fuellings without a stored consumption count in the number too.
                acc.sumRaw += r.Fogyasztas.raw();
                // Counted before the division, so the divisor is at least 1. Consumptions 6, 7 and
                // 0 give 130000 / 3 = 43333 raw, which is 4.3333.
                ++acc.count;
                value = kx::common::Currency::fromRaw(divideHalfEven(acc.sumRaw, acc.count));
                break;
            // Nothing is summed here: a price of 600 with consumption 6.5 gives 600 * 0.065 * 100
            // = 3900. A result that does not fit the currency type becomes 0.
            case Kind::MonthlyCostOf100Km:
                // The month shows the price of its last fuelling.
                value = kx::common::Currency::fromDouble(r.FtPerLiter.toDouble() * (consumption / 100.0) * 100.0)
                            .value_or(kx::common::Currency());
                break;
            case Kind::Consumption:
            case Kind::Price:
                break;
            }
            // Rewritten after each fuelling with the value so far, so no closing step is needed
            // after the loop.
            out.last() = {monthLabel(date), value};
        }
        rememberedMonth = month;
    }
    return out;
}

// 'consumption' matters only to the monthly branch and 'loc' only to the per-fill one, whose date
// labels depend on it.
Series buildSeries(const QList<NapiadatRekord> &records, Kind kind, double consumption, const kx::common::Locale &loc)
{
    return isPerFill(kind) ? perFillSeries(records, kind, loc) : monthlySeries(records, kind, consumption);
}

QString pointDescription(int code, const QString &label, kx::common::Currency value, const kx::common::Locale &loc)
{
    static const struct {
        const char *prefix;
        const char *pattern;
        const char *suffix;
    } texts[] = {
        {"Pillanatnyi fogyasztás: ", "###,###.00\\ \\l\\i\\t\\e\\r", ""},
        {"Üzemanyag ár: ", "###,###.00\\ \\F\\t\\.", ""},
        {"Havi üzemanyag költség: ", "###,###.00\\ \\F\\t\\.", ""},
        {"Havi megtett km.: ", "###,###.00\\ \\K\\m\\.", ""},
        {"Havi tankolt üzemanyag: ", "###,###.00\\ \\l\\i\\t\\e\\r", ""},
        {"Havi átlagfogyasztás: ", "###,###.00\\ \\l\\i\\t\\e\\r", "/100 km."},
        {"100 km költség változásai.: ", "###,###.00\\ \\F\\t\\", "/100 Km"},
    };
    // Code 0 means no chart was chosen; the empty text tells the caller to leave the title alone.
    if (code < 1 || code > 7)
        return {};
    // Codes 1 to 7 map to entries 0 to 6, so the table must keep the chooser's order.
    const auto &t = texts[code - 1];
    return QString::fromUtf8(t.prefix) + label + QStringLiteral(" - ")
        + kx::common::formatPattern(value.toDouble(), QString::fromUtf8(t.pattern), loc) + QString::fromUtf8(t.suffix);
}

} // namespace kx::charts
