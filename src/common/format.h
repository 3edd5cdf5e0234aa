#pragma once

#include "common/locale.h"

#include <QString>
#include <QStringView>

namespace kx::common {

// Turns a number into text by a format pattern:
//  '#'  a digit place printed only when the number has a digit there;
//  '0'  a digit place always printed;
//  '.'  the place of the locale's decimal separator (printed always);
//  ','  between digit places: group the whole part by thousands with the
//       locale's group separator;
//  '\'  prints the next character literally (a lone one at the end prints nothing);
//  any other character, a space included, prints at its place.
// The number is rounded to the decimals the pattern shows, halves away from zero;
// a whole part with more digits than places puts the extra digits in the leftmost place.
// Examples (Hungarian): 123456 "### ### ###\ \F\t\." -> " 123 456 Ft.", 0.75 "##.00" -> ",75",
// 150/30 "###,00" -> "05", 1234 "### ### ##0" -> " 1 234".
QString formatPattern(double value, QStringView pattern, const Locale &loc = locale());

} // namespace kx::common
