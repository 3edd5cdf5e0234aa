#pragma once

// The rules of the reminders, apart from any window: when a km-based or a
// date-based warning is due, the forecast of the day a km-based one falls due,
// the texts the alarm windows show, and the few file walks they need.

#include "common/locale.h"
#include "storage/records.h"

#include <QDate>
#include <QString>
#include <optional>

class RecordFile;

namespace warn {

// A date warning is due this many days before its day.
constexpr int DaysAhead = 14;

// A km-based warning is due for the vehicle 'plate' when its plate is the
// same (both trimmed), it was set at a reading above 0 (blanked records have
// 0) and the latest reading is beyond KmAllas + KmMulva. The sum is taken
// without overflow, so a huge limit is simply never reached.
bool isKmDue(const FigyelRekord &r, const QString &plate, qint32 latestReading);

// A date-based warning is due once today is on or after its day minus 14 days,
// whatever its vehicle or text, also long after the day.
bool isDateDue(const FigyDatumRekord &r, const QDate &today);

// Days from today to the warning's day: 0 today, negative when past.
qint64 daysLeft(const FigyDatumRekord &r, const QDate &today);
// " MA ESEDÉKES!!!!", "5 nap múlva esedékes!" or "-3 nappal túllépve!!!!".
QString daysMessage(qint64 days);

// A km value as the reminder windows show it: "### ### ###" (12345 -> " 12 345").
QString kmText(qint64 km, const kx::Locale &loc = kx::locale());

// The text of a km box converted for a 32-bit field. The window itself puts
// grouped values into these boxes (" 11 000"), so blanks and the locale's
// group separator are ignored, and blanks alone (0 as the window shows it)
// read as 0; halves round to even. nullopt when the text is empty or not a
// whole number of 32 bits.
std::optional<qint32> kmFromText(const QString &text, const kx::Locale &loc = kx::locale());

// A line of the km alarm list: the recording day (10 characters), two spaces,
// the text (40 characters), seven spaces and the record number.
QString alarmLine(const FigyelRekord &r, qint64 recordNumber);

// The Hungarian name of the day of the week.
QString weekdayName(const QDate &date);

// One point of the fuel log: the odometer reading and the day.
struct LogPoint {
    qint32 km = 0;
    QDate day;
};

// The latest reading of a fuel log: from the last entry back while the
// reading is 0, stopping at entry 1. Reads only the records it walks over.
// nullopt for a log without entries.
std::optional<LogPoint> latestPoint(const RecordFile &log);

// What the forecast of a km-based warning found. A division by zero ends it
// early: 'average' is missing when the two log days are the same day, and
// 'daysLeft' when the daily average is 0.
struct Forecast {
    std::optional<qint64> average;  // km per day, cut toward zero
    std::optional<qint64> daysLeft; // cut toward zero; below 0 when the warning is overdue
    QDate expected;                 // today + daysLeft
};

// From the starting point (entry 2 of the log) to the latest point, and the
// target reading KmAllas + KmMulva as read back from the boxes.
Forecast forecast(const LogPoint &start, const LogPoint &latest, double target, const QDate &today);

// The first free slot of "figyel.dat" (a record whose text is blank), or the
// record after the last one when there is none.
qint64 firstFreeSlot(const RecordFile &figyel);

// Clears km warning n in place, keeping its plate: "figyel.dat" never shrinks,
// the slot is reused. A number beyond the file changes nothing. False when the
// write failed (the reason is in figyel.errorString()).
bool clearSlot(RecordFile &figyel, qint64 n);

} // namespace warn
