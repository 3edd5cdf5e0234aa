#include "common/dates.h"

#include <QLocale>
#include <QTime>
#include <QVarLengthArray>

#include <cmath>
#include <optional>

namespace kx::common {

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

qint64 julianDayFromValue(double value)
{
    static const qint64 zero = dayZero().toJulianDay();
    // As splitValue() counts it: the whole days, and one more for a fraction that rounds up to a full day.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return QDate().toJulianDay();
    const double days = std::trunc(value);
    const qint64 msecs = std::llround(std::fabs(value - days) * double(MsecsPerDay));
    return zero + qint64(days) + (msecs >= MsecsPerDay ? 1 : 0);
}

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

namespace {

// A date format of numbers only (d, dd, M, MM, yy, yyyy and characters that
// are not letters): such a format is written here directly, as QLocale writes
// it, since a long list asks for tens of thousands of dates and QLocale's
// general formatter is many times slower. Any other format (names of days or
// months, quoted text, other letters) goes to QLocale.
struct NumericDateFormat {
    enum class Field : char { Literal, Day, Day2, Month, Month2, Year2, Year4 };
    struct Piece {
        Field field;
        QChar literal;
    };
    QString format;
    bool numeric = false;
    QVarLengthArray<Piece, 16> pieces;

    explicit NumericDateFormat(const QString &f) : format(f)
    {
        numeric = true;
        for (qsizetype i = 0; i < f.size() && numeric;) {
            const QChar c = f.at(i);
            qsizetype run = 1;
            while (i + run < f.size() && f.at(i + run) == c)
                ++run;
            if (!c.isLetter() && c != u'\'') {
                for (qsizetype k = 0; k < run; ++k)
                    pieces.append({Field::Literal, c});
            } else if (c == u'd' && run <= 2) {
                pieces.append({run == 1 ? Field::Day : Field::Day2, {}});
            } else if (c == u'M' && run <= 2) {
                pieces.append({run == 1 ? Field::Month : Field::Month2, {}});
            } else if (c == u'y' && (run == 2 || run == 4)) {
                pieces.append({run == 2 ? Field::Year2 : Field::Year4, {}});
            } else {
                numeric = false;
            }
            i += run;
        }
    }
};

// Writes 'value' (from 0 to 9999) at 'at' with at least 'width' digits, zeros in front;
// returns the end of what it wrote.
char16_t *putNumber(char16_t *at, int value, int width)
{
    const int digits = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
    for (int k = digits; k < width; ++k)
        *at++ = u'0';
    for (int k = digits - 1; k >= 0; --k, value /= 10)
        at[k] = char16_t(u'0' + value % 10);
    return at + digits;
}

} // namespace

QString shortDateText(const QDate &date, const Locale &loc)
{
    QString out;
    writeShortDateText(out, date, loc);
    return out;
}

void writeShortDateText(QString &out, const QDate &date, const Locale &loc)
{
    thread_local std::optional<NumericDateFormat> parsed;
    if (!parsed || parsed->format != loc.shortDateFormat)
        parsed.emplace(loc.shortDateFormat);
    int year = 0, month = 0, day = 0;
    if (date.isValid())
        date.getDate(&year, &month, &day);
    // Years QLocale writes with a sign or fewer digits go to it as well.
    if (!parsed->numeric || year < 1000 || year > 9999) {
        // The C locale's month and day names, so that the text never depends on the process locale.
        out = QLocale::c().toString(date, loc.shortDateFormat);
        return;
    }
    // Put together beside the string and written over it in one go, so that
    // a string that has the room keeps it. No piece is longer than four characters.
    QVarLengthArray<char16_t, 64> text(parsed->pieces.size() * 4);
    char16_t *at = text.data();
    using Field = NumericDateFormat::Field;
    for (const NumericDateFormat::Piece &p : parsed->pieces) {
        switch (p.field) {
        case Field::Literal: *at++ = p.literal.unicode(); break;
        case Field::Day: at = putNumber(at, day, 1); break;
        case Field::Day2: at = putNumber(at, day, 2); break;
        case Field::Month: at = putNumber(at, month, 1); break;
        case Field::Month2: at = putNumber(at, month, 2); break;
        case Field::Year2: at = putNumber(at, year % 100, 2); break;
        case Field::Year4: at = putNumber(at, year, 4); break;
        }
    }
    text.resize(at - text.data());
    out.truncate(0);
    out.append(reinterpret_cast<const QChar *>(text.constData()), text.size());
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

} // namespace kx::common
