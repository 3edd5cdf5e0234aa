/*
 * Turns reminder records into decisions, display texts and follow-up records, keeping no state
 * between calls. The current day comes in as an argument, so a result depends on what is passed
 * and not on the clock. Three functions go to a file: latestPoint and firstFreeSlot read, and
 * clearSlot also writes. latestPoint yields the kind of point that forecast measures from and to.
 * To repeat a date warning, recordedDay reads back the stored text, rearmedDay turns it into an
 * interval counted from today, and rearmedDate stores a day such as that one.
 */
#include "warnings/warnings.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "storage/recordfile.h"

#include <QLocale>
#include <QStringList>
#include <QtEndian>

using namespace kx::storage;

namespace kx::warnings {

namespace {

// Cut or padded to a field's width, as the record holds it.
QString field(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

bool isBlank(QChar c)
{
    // Besides space and tab, the no-break space and the narrow no-break space count, since some
    // locales group digits with them.
    return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

bool isKmDue(const FigyelRekord &r, const QString &plate, qint32 latestReading)
{
    if (r.Rendszam.trimmed() != plate.trimmed())
        return false;
    if (r.KmAllas <= 0)
        return false;
    // Strictly beyond: set at 10000 for 5000 km, a reading of 15000 is not yet due and 15001 is.
    return qint64(latestReading) > qint64(r.KmAllas) + qint64(r.KmMulva);
}

bool isDateDue(const FigyDatumRekord &r, const QDate &today)
{
    return kx::common::toDateValue(today) >= r.Mikor - DaysAhead;
}

qint64 daysLeft(const FigyDatumRekord &r, const QDate &today)
{
    const QDate day = kx::common::dateFromValue(r.Mikor);
    return day.isValid() ? kx::common::daysBetween(today, day) : 0;
}

QString daysMessage(qint64 days)
{
    if (days > 0)
        return QString::number(days) + QStringLiteral(" nap múlva esedékes!");
    if (days == 0)
        return QStringLiteral(" MA ESEDÉKES!!!!");
    return QString::number(days) + QStringLiteral(" nappal túllépve!!!!");
}

QString kmText(qint64 km, const kx::common::Locale &loc)
{
    return kx::common::formatPattern(double(km), u"### ### ###", loc);
}

std::optional<qint32> kmFromText(const QString &text, const kx::common::Locale &loc)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        // If a locale used one character for both separators, it would be kept as the decimal one,
        // so 1.5 could not turn into 15.
        if (isBlank(c) || (c == loc.groupSeparator && c != loc.decimalSeparator))
            continue;
        digits += c;
    }
    // The window shows 0 as the blanks of the pattern alone; an empty box is no number.
    if (digits.isEmpty() && !text.isEmpty())
        return 0;
    return kx::common::toInt32(digits, loc);
}

QString alarmLine(const FigyelRekord &r, qint64 recordNumber)
{
    // With both texts brought to a fixed width, the record number starts at offset 59 (10 + 2 + 40
    // + 7) in each line.
    return field(r.Beirva, 10) + QStringLiteral("  ") + field(r.Szoveg, 40) + QString(7, u' ')
        + QString::number(recordNumber);
}

QString weekdayName(const QDate &date)
{
    static const char *const names[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Vasárnap"};
    const int day = date.dayOfWeek(); // 1 Monday .. 7 Sunday, 0 for an invalid day
    return day >= 1 && day <= 7 ? QString::fromUtf8(names[day - 1]) : QString();
}

std::optional<LogPoint> latestPoint(const RecordFile &log)
{
    const qint64 n = log.wholeCount();
    if (n < 1)
        return std::nullopt;
    // Only the reading is looked at on the way back (the first four bytes of an
    // entry): a log whose tail has no readings is walked without decoding texts.
    qint64 i = n;
    QByteArray raw = log.readRaw(i);
    // The size is tested first, so four bytes are not taken from a shorter read. With the readings
    // 1000, 1500, 0, 0 the walk reads entries 4, 3 and 2 and stops at 1500.
    while (i > 1 && (raw.size() < 4 || qFromLittleEndian<qint32>(raw.constData()) == 0))
        raw = log.readRaw(--i);
    const NapiadatRekord entry = NapiadatRekord::decode(raw);
    return LogPoint{entry.KmOra, kx::common::dateFromValue(entry.Datum)};
}

Forecast forecast(const LogPoint &start, const LogPoint &latest, double target, const QDate &today)
{
    Forecast f;
    const qint64 days = kx::common::daysBetween(start.day, latest.day);
    // This return also guards the division below against a zero divisor.
    if (days == 0 || !start.day.isValid() || !latest.day.isValid())
        return f;
    // From 10000 to 13000 km in 30 days the average is 100 a day; a target of 14050 is then 10.5
    // days off, cut to 10.
    f.average = (qint64(latest.km) - qint64(start.km)) / days;
    f.daysLeft = kx::common::wholeDivide(target - double(latest.km), double(*f.average));
    // A day beyond any calendar is no day to show.
    if (f.daysLeft && *f.daysLeft > -3'000'000 && *f.daysLeft < 3'000'000)
        f.expected = today.addDays(*f.daysLeft);
    return f;
}

qint64 firstFreeSlot(const RecordFile &figyel)
{
    const qint64 n = figyel.wholeCount();
    for (qint64 i = 1; i <= n; ++i) {
        if (figyel.read<FigyelRekord>(i).isFree())
            return i;
    }
    return n + 1;
}

WriteResult clearSlot(RecordFile &figyel, qint64 n)
{
    if (n > figyel.wholeCount())
        return {};
    return writeRecord(figyel, n, FigyelRekord::blank(figyel.read<FigyelRekord>(n).Rendszam));
}

} // namespace kx::warnings

namespace kx::warnings {

std::optional<QDate> recordedDay(const QString &beirva, const QDate &today, const kx::common::Locale &loc)
{
    const QString text = beirva.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QString noSpaces = loc.shortDateFormat;
    noSpaces.remove(u' ');
    // The last form is for a format like "yyyy. MM. dd.": 13 characters, 11 without its spaces,
    // and 10 once the closing dot is gone.
    const QStringList formats{loc.shortDateFormat, loc.shortDateFormat.chopped(1), noSpaces, noSpaces.chopped(1)};
    std::optional<QDate> best;
    for (const QString &format : formats) {
        const QDate parsed = QLocale::c().toDate(text, format);
        if (!parsed.isValid())
            continue;
        // Qt reads a two-digit year as 19yy; the text alone cannot tell the century.
        for (int centuries = 0; centuries <= 2; ++centuries) {
            const QDate day = parsed.addYears(100 * centuries);
            // Formatting the candidate again must give the stored text. A four-digit year
            // therefore passes in its own century alone, while "26" passes as 1926, 2026 and 2126
            // and the distance to today decides.
            if (kx::common::beirvaText(day, loc) != text)
                continue;
            if (!best || qAbs(day.daysTo(today)) < qAbs(best->daysTo(today)))
                best = day;
        }
    }
    return best;
}

FigyelRekord rearmedKm(const FigyelRekord &done, qint32 latestReading, const QDate &today, const kx::common::Locale &loc)
{
    FigyelRekord r = done;
    r.KmAllas = latestReading;
    r.Beirva = kx::common::beirvaText(today, loc);
    return r;
}

std::optional<QDate> rearmedDay(const FigyDatumRekord &done, const QDate &today, const kx::common::Locale &loc)
{
    const std::optional<QDate> recorded = recordedDay(done.Beirva, today, loc);
    if (!recorded)
        return std::nullopt;
    // daysTo gives 0 when a day is invalid, so an unusable Mikor ends in the check below. Recorded
    // on 1 March for 31 March, the interval is 30 days; done on 5 April, the next day is 5 May.
    const qint64 interval = recorded->daysTo(kx::common::dateFromValue(done.Mikor));
    if (interval <= 0)
        return std::nullopt;
    return today.addDays(interval);
}

FigyDatumRekord rearmedDate(const FigyDatumRekord &done, const QDate &day, const QDate &today, const kx::common::Locale &loc)
{
    FigyDatumRekord r = done;
    r.Mikor = kx::common::toDateValue(day);
    r.Beirva = kx::common::beirvaText(today, loc);
    return r;
}

SzervizRekord doneJob(const QString &plate, const QString &text, const QDate &today, qint32 km)
{
    SzervizRekord job;
    job.Rendszam = plate.trimmed();
    job.Datum = kx::common::toDateValue(today);
    job.Megnevezes = text.trimmed();
    job.Koltseg = 0;
    job.KmOra = km;
    return job;
}

} // namespace kx::warnings
