#pragma once

#include "common/locale.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kx::common {

// Date values are days since 1899-12-30 00:00 as a double, the fraction being the time of day
// (for values below 0 the fraction still counts forward from the day's midnight).
double toDateValue(const QDate &date);
double toDateValue(const QDateTime &dateTime);
QDate dateFromValue(double value);
// dateFromValue(value).toJulianDay(), without making the date: for passes over a whole log.
qint64 julianDayFromValue(double value);
QDateTime dateTimeFromValue(double value);

// A day in the locale's short date format.
QString shortDateText(const QDate &date, const Locale &loc = locale());
// The same written over 'out', which keeps its room: a long run of days costs one string.
void writeShortDateText(QString &out, const QDate &date, const Locale &loc = locale());
// The 10-character text a recorded day is stored as: the short date text as it is when it
// has at most 10 characters, without its last character when it has 11, and with its spaces
// dropped and then cut to 10 when longer ("2013. 10. 26." -> "2013.10.26"), so the day is never lost.
QString beirvaText(const QDate &date, const Locale &loc = locale());

// Calendar days from one day to another (negative when 'to' is earlier).
qint64 daysBetween(const QDate &from, const QDate &to);

} // namespace kx::common
