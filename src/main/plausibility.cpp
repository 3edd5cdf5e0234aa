/*
 * Weighs a new fuel entry against the saved log and builds one Hungarian sentence for each doubt.
 * The log is first put in day order, since both the odometer and the price comparison read it by
 * date and not by its place in the list. The three comparisons are independent: one that lacks its
 * figures is passed over and the others still run. The sentences then go under the question in one
 * text.
 */
#include "main/plausibility.h"

#include "common/dates.h"
#include "common/format.h"

#include <algorithm>

namespace kx::main::plausibility {

namespace {

const QString KmPattern = QStringLiteral("### ### ##0");
const QString LitresPattern = QStringLiteral("### ##0.##");
const QString PricePattern = QStringLiteral("### ##0.00");

// A figure or a date of the question kept on one line: a message box wraps its text
// at spaces, and "(144" at the end of one line with "643)" under it reads as two figures.
QString unbroken(QString text)
{
    for (QChar &c : text)
        if (c.isSpace())
            c = QChar::Nbsp;
    return text;
}

QString number(double value, const QString &pattern, const kx::common::Locale &loc)
{
    QString text = kx::common::formatPattern(value, pattern, loc).trimmed();
    // Whole litres need no separator after them.
    if (text.endsWith(loc.decimalSeparator))
        text.chop(1);
    return unbroken(text);
}

// Points into the log it was made from, so it must not outlive that list or a change to it.
struct Dated {
    QDate day;
    qint64 rec = 0;
    const NapiadatRekord *r = nullptr;
};

// The entries by day, later records of the same day after earlier ones.
QList<Dated> byDate(const QList<NapiadatRekord> &log)
{
    QList<Dated> out;
    out.reserve(log.size());
    for (qsizetype i = 0; i < log.size(); ++i)
        out.append(Dated{kx::common::dateFromValue(log.at(i).Datum), i + 1, &log.at(i)});
    // Stability matters: among entries of one day the later record counts as the more recent, both
    // for the odometer and for the price sample.
    std::stable_sort(out.begin(), out.end(), [](const Dated &a, const Dated &b) { return a.day < b.day; });
    return out;
}

// Needs at least one value. The list is a copy, so sorting leaves the caller's order alone; 600,
// 620, 640, 700 gives 630.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
}

} // namespace

QStringList findings(const QList<NapiadatRekord> &log, const NapiadatRekord &entry, qint16 tank,
                     const kx::common::Locale &loc)
{
    QStringList out;
    const QList<Dated> dated = byDate(log);
    const QDate day = kx::common::dateFromValue(entry.Datum);

    // The odometer against the latest reading on or before the new entry's day.
    const Dated *before = nullptr;
    for (const Dated &d : dated) {
        if (d.day > day)
            break;
        // An entry without a reading leaves the earlier one standing.
        if (d.r->KmOra != 0)
            before = &d;
    }
    if (before && entry.KmOra != 0) {
        const qint64 run = qint64(entry.KmOra) - qint64(before->r->KmOra);
        const QString when = unbroken(kx::common::shortDateText(before->day, loc));
        if (run < 0) {
            out << QStringLiteral("A km óra állás (%1) kisebb, mint a %2 napi bejegyzésé (%3).")
                       .arg(number(entry.KmOra, KmPattern, loc), when, number(before->r->KmOra, KmPattern, loc));
        } else {
            // A reading of the same day counts as one day, which also avoids dividing by zero:
            // 3500 km since this morning is 3500 a day and is reported.
            const qint64 days = std::max<qint64>(1, before->day.daysTo(day));
            const double perDay = double(run) / double(days);
            if (perDay > double(MaxKmPerDay))
                out << QStringLiteral("A %1 napi bejegyzés óta %2 km, napi %3 km: ez több, mint napi %4 km.")
                           .arg(when, number(double(run), KmPattern, loc), number(perDay, KmPattern, loc),
                                number(double(MaxKmPerDay), KmPattern, loc));
        }
    }

    const double litres = entry.TankoltLiter.toDouble();
    // With a tank of 50 the limit is 52.5 litres: 52 passes, 53 is reported.
    if (tank > 0 && litres > double(tank) * (1.0 + TankTolerance))
        out << QStringLiteral("A tankolt mennyiség (%1 liter) több, mint a tank mérete (%2 liter).")
                   .arg(number(litres, LitresPattern, loc), number(double(tank), LitresPattern, loc));

    const double price = entry.FtPerLiter.toDouble();
    if (litres > 0 && price > 0) {
        QList<double> latest;
        // Walks back from the newest day of the whole log, so entries dated after the new one
        // count here too, unlike for the odometer. Entries skipped for want of litres or price
        // don't use up the sample.
        for (auto it = dated.crbegin(); it != dated.crend() && latest.size() < PriceSample; ++it) {
            if (it->r->TankoltLiter.toDouble() > 0 && it->r->FtPerLiter.toDouble() > 0)
                latest.append(it->r->FtPerLiter.toDouble());
        }
        if (!latest.isEmpty()) {
            const double m = median(latest);
            // With a median of 600, prices from 300 to 1200 pass, both ends included.
            if (price < m / 2.0 || price > m * 2.0)
                out << QStringLiteral("A literenkénti ár (%1 Ft) messze esik az utóbbi tankolásokétól "
                                      "(középérték: %2 Ft).")
                           .arg(number(price, PricePattern, loc), number(m, PricePattern, loc));
        }
    }
    return out;
}

QString questionText(const QStringList &findings)
{
    return Question + QStringLiteral("\r\n\r\n") + findings.join(QStringLiteral("\r\n"));
}

} // namespace kx::main::plausibility
