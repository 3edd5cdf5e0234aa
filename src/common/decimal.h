#pragma once

// Decimal digit strings behind the number helpers. Rounding is done on the
// decimal digits a person would read, never on the binary double, so that
// 6.545 rounds like the written 6.545 and a half typed in a box stays a half.

#include <QtGlobal>
#include <optional>
#include <string>

namespace kx::common::detail {

struct Decimal {
    bool negative = false;
    std::string whole;    // digits of the whole part without leading zeros; empty for 0
    std::string fraction; // digits after the point

    bool isZero() const;
};

enum class Half { AwayFromZero, ToEven };

// The decimal digits of a finite double: rounded to 'significant' digits,
// or the shortest text that reads back as the same double when 'significant' is 0.
Decimal decimalOf(double value, int significant);

// Rounds (or pads) the fraction to exactly 'decimals' digits.
void roundTo(Decimal &d, int decimals, Half half);

double toDouble(const Decimal &d);

// The number times 10^fraction.size() as a 64-bit integer; nullopt on overflow.
std::optional<qint64> scaledInteger(const Decimal &d);

} // namespace kx::common::detail
