#include "common/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kx::common::detail {

namespace {

void stripLeadingZeros(std::string &digits)
{
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
}

// Adds one to the last digit, carrying to the left; "" and "99" become "1" and "100".
void increment(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

bool Decimal::isZero() const
{
    return whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
}

Decimal decimalOf(double value, int significant)
{
    // Scientific notation gives the significant digits and the exponent apart,
    // independent of the process locale.
    std::array<char, 64> buf{};
    const std::to_chars_result res = significant > 0
        ? std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, significant - 1)
        : std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    const std::string text(buf.data(), res.ptr);

    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    std::string mantissa;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.')
            mantissa += text[i];
    }
    const int exponent = i < text.size() ? std::atoi(text.c_str() + i + 1) : 0;

    // The mantissa is d.ddd × 10^exponent: exponent + 1 of its digits are the whole part.
    const int wholeCount = exponent + 1;
    if (wholeCount <= 0) {
        d.fraction = std::string(std::size_t(-wholeCount), '0') + mantissa;
    } else if (std::size_t(wholeCount) >= mantissa.size()) {
        d.whole = mantissa + std::string(std::size_t(wholeCount) - mantissa.size(), '0');
    } else {
        d.whole = mantissa.substr(0, std::size_t(wholeCount));
        d.fraction = mantissa.substr(std::size_t(wholeCount));
    }
    stripLeadingZeros(d.whole);
    d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
    return d;
}

void roundTo(Decimal &d, int decimals, Half half)
{
    const std::size_t keep = std::size_t(std::max(decimals, 0));
    if (d.fraction.size() <= keep) {
        d.fraction.resize(keep, '0');
        return;
    }
    const std::string rest = d.fraction.substr(keep);
    std::string digits = d.whole + d.fraction.substr(0, keep);

    bool up = rest[0] > '5';
    if (rest[0] == '5') {
        const bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
        if (!exactHalf || half == Half::AwayFromZero)
            up = true;
        else
            up = !digits.empty() && (digits.back() - '0') % 2 == 1;
    }
    if (up)
        increment(digits);

    d.whole = digits.substr(0, digits.size() - keep);
    d.fraction = digits.substr(digits.size() - keep);
    stripLeadingZeros(d.whole);
}

double toDouble(const Decimal &d)
{
    const std::string text = (d.negative ? "-" : "") + (d.whole.empty() ? std::string("0") : d.whole)
        + (d.fraction.empty() ? std::string() : "." + d.fraction);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // The value is left untouched then: a number of hundreds of digits must not read as 0,
        // or the boxes would take it for an empty one. Only a whole part can be too large.
        if (d.whole.find_first_not_of('0') == std::string::npos)
            return 0.0;
        return d.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return value == 0 ? 0.0 : value; // no negative zero
}

std::optional<qint64> scaledInteger(const Decimal &d)
{
    std::string digits = d.whole + d.fraction;
    stripLeadingZeros(digits);
    if (digits.empty())
        return 0;
    if (d.negative)
        digits.insert(digits.begin(), '-');
    qint64 value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace kx::common::detail
