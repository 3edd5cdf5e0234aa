#pragma once

// The rules of the reminders, apart from any window: when a km-based or a
// date-based warning is due, the forecast of the day a km-based one falls due,
// the texts the alarm windows show, and the few file walks they need.

#include "common/locale.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kx::warnings {

// A date warning is due this many days before its day.
constexpr int DaysAhead = 14;

// A km-based warning is due for the vehicle 'plate' when its plate is the
// same (both trimmed), it was set at a reading above 0 (blanked records have
// 0) and the latest reading is beyond KmAllas + KmMulva. The sum is taken
// without overflow, so a huge limit is simply never reached.
[[nodiscard]] bool isKmDue(const FigyelRekord &r, const QString &plate, qint32 latestReading);

// A date-based warning is due once today is on or after its day minus 14 days,
// whatever its vehicle or text, also long after the day.
[[nodiscard]] bool isDateDue(const FigyDatumRekord &r, const QDate &today);

// Days from today to the warning's day: 0 today, negative when past.
qint64 daysLeft(const FigyDatumRekord &r, const QDate &today);
// " MA ESEDÉKES!!!!", "5 nap múlva esedékes!" or "-3 nappal túllépve!!!!".
QString daysMessage(qint64 days);

// A km value as the reminder windows show it: "### ### ###" (12345 -> " 12 345").
QString kmText(qint64 km, const kx::common::Locale &loc = kx::common::locale());

// The text of a km box converted for a 32-bit field. The window itself puts
// grouped values into these boxes (" 11 000"), so blanks and the locale's
// group separator are ignored, and blanks alone (0 as the window shows it)
// read as 0; halves round to even. nullopt when the text is empty or not a
// whole number of 32 bits.
std::optional<qint32> kmFromText(const QString &text, const kx::common::Locale &loc = kx::common::locale());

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
std::optional<LogPoint> latestPoint(const kx::storage::RecordFile &log);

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
qint64 firstFreeSlot(const kx::storage::RecordFile &figyel);

// Clears km warning n in place, keeping its plate: "figyel.dat" never shrinks,
// the slot is reused. A number beyond the file changes nothing.
kx::storage::WriteResult clearSlot(kx::storage::RecordFile &figyel, qint64 n);

// "Elvégezve, újra": the job is done and the reminder starts over.

inline const QString NothingDoneSelected = QStringLiteral("A listáról nincs kijelölve\r\naz elvégzett figyelmeztetés !");
inline const QString DoneTitle = QStringLiteral(" Elvégezve, újra");
inline const QString DoneOption = QStringLiteral("Bejegyzés a szerviz naplóba is (költség később)");

// The day a stored recording-day text stands for: the short date text of the
// locale as it is, without its closing character or without its spaces (the
// ways a longer text is kept in 10 characters). A two-digit year is taken in
// the century that puts the day nearest to 'today'. nullopt when no day gives
// back exactly this text.
std::optional<QDate> recordedDay(const QString &beirva, const QDate &today, const kx::common::Locale &loc = kx::common::locale());

// The km warning again from the latest reading: same text, limit and plate,
// recorded today. It falls due at latestReading + KmMulva.
FigyelRekord rearmedKm(const FigyelRekord &done, qint32 latestReading, const QDate &today,
                       const kx::common::Locale &loc = kx::common::locale());

// The new day of a date warning done today: today plus the days from its
// recording day to its day. nullopt when the recording day cannot be read or
// does not lie before the warning's day (no interval to repeat).
std::optional<QDate> rearmedDay(const FigyDatumRekord &done, const QDate &today, const kx::common::Locale &loc = kx::common::locale());

// The date warning again on 'day': same text and plate, recorded today.
FigyDatumRekord rearmedDate(const FigyDatumRekord &done, const QDate &day, const QDate &today,
                            const kx::common::Locale &loc = kx::common::locale());

// The job of the service log that a done reminder leaves: the plate, today,
// the reminder's text as the description, no parts, cost 0 (filled in later)
// and the odometer reading (0 when not known).
SzervizRekord doneJob(const QString &plate, const QString &text, const QDate &today, qint32 km);

} // namespace kx::warnings
