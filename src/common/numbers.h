#pragma once

#include "common/currency.h"
#include "common/locale.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace kx::common {

// Leading-number reading: blanks anywhere are skipped, then an optional sign,
// digits and one '.' as decimal point are read up to the first other character.
// A text without a leading number reads as 0. "45,5" -> 45, " 12 345" -> 12345, "abc" -> 0.
double leadingNumber(QStringView text);

// Reading back a figure that the program itself wrote with the locale's
// separators: blanks and group separators are skipped, the locale's decimal
// separator is the decimal point, reading stops at the first other character.
// "35,50" -> 35.5, "6,55 Liter/100Km" -> 6.55, ",75" -> 0.75 (Hungarian).
double readBackNumber(QStringView text, const Locale &loc = locale());

// The system's number parsing of a whole text: spaces around it allowed, an
// optional sign, digits (group separators between them allowed), and the
// locale's decimal separator with digits after it. A text that is half typed
// but already a number ("12,", ",5") is a number; "", "-", "12a" are not.
std::optional<double> parseNumber(QStringView text, const Locale &loc = locale());
inline bool isNumber(QStringView text, const Locale &loc = locale()) { return parseNumber(text, loc).has_value(); }

// What a number box keeps of a typed or pasted text, worked out in one pass
// however long the text: a "." stands for the locale's decimal separator, a
// second decimal separator is dropped, and then the longest leading part that
// is a number (see parseNumber) stays; nothing when there is none.
// "40.5" -> "40,5", "1.234.5" -> "1,2345", "12a3" -> "12", "abc" -> "" (Hungarian).
QString numberBoxText(QStringView text, const Locale &loc = locale());

// A box's text converted for a whole-number field: parsed as above and
// rounded to the nearest whole number, halves to even. nullopt when the text
// is not a number.
std::optional<qint64> toWholeNumber(QStringView text, const Locale &loc = locale());
// The same, and nullopt as well when the value does not fit a 32-bit field.
std::optional<qint32> toInt32(QStringView text, const Locale &loc = locale());
// A box's text converted for a currency field: exact to four decimals (the
// decimal digits are taken from the text, not through a double), halves to even.
std::optional<Currency> toCurrency(QStringView text, const Locale &loc = locale());

// Rounding to a whole number with halves to the even neighbour.
qint64 roundHalfEven(double value);
// Whole-number division "\": both operands rounded halves to even, the
// quotient cut toward zero. nullopt when the rounded divisor is 0.
std::optional<qint64> wholeDivide(double a, double b);

// A number as the system writes it without a pattern: up to 15 significant
// digits, the locale's decimal separator, no grouping, no trailing zeros.
// 35.5 -> "35,5" (Hungarian), 40 -> "40".
QString plainNumber(double value, const Locale &loc = locale());
QString plainNumber(Currency value, const Locale &loc = locale());

} // namespace kx::common
