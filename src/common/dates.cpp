#include "common/dates.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace kx {

namespace {

constexpr qint64 MsecsPerDay = 24 * 60 * 60 * 1000;

QDate dayZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

} // namespace

double toDateValue(const QDate &date)
{
    return date.isValid() ? double(dayZero().daysTo(date)) : 0.0;
}

double toDateValue(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const double days = toDateValue(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(MsecsPerDay);
    // Before day zero the whole part counts backwards but the time still counts forwards,
    // so 1899-12-29 06:00 is -1.25.
    return days < 0 ? days - fraction : days + fraction;
}

namespace {

struct DayAndTime {
    QDate date;
    qint64 msecs = 0;
};

DayAndTime splitValue(double value)
{
    // Far beyond any calendar day the program can meet; also keeps the cast below defined.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return {};
    const double days = std::trunc(value);
    qint64 msecs = std::llround(std::fabs(value - days) * double(MsecsPerDay));
    QDate date = dayZero().addDays(qint64(days));
    if (msecs >= MsecsPerDay) { // a fraction that rounds up to a full day
        date = date.addDays(1);
        msecs -= MsecsPerDay;
    }
    return {date, msecs};
}

} // namespace

// The day alone needs no local-time QDateTime, which is costly to build: long
// logs turn every entry's value into a day.
QDate dateFromValue(double value)
{
    return splitValue(value).date;
}

QDateTime dateTimeFromValue(double value)
{
    const DayAndTime dt = splitValue(value);
    if (!dt.date.isValid())
        return {};
    return QDateTime(dt.date, QTime::fromMSecsSinceStartOfDay(int(dt.msecs)));
}

QString shortDateText(const QDate &date, const Locale &loc)
{
    // The C locale's month and day names, so that the text never depends on the process locale.
    return QLocale::c().toString(date, loc.shortDateFormat);
}

QString beirvaText(const QDate &date, const Locale &loc)
{
    QString text = shortDateText(date, loc);
    if (text.size() <= 10)
        return text;
    if (text.size() == 11) // "yyyy.MM.dd." loses only its closing full stop
        return text.chopped(1);
    text.remove(QChar(u' '));
    text.remove(QChar(0x00A0));
    return text.left(10);
}

qint64 daysBetween(const QDate &from, const QDate &to)
{
    return from.daysTo(to);
}

} // namespace kx
