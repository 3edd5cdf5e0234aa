#include "common/numbers.h"

#include "common/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kx::common {

using detail::Decimal;
using detail::Half;

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Qt's Hungarian locale groups digits with no-break spaces, so those count as blanks too.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Reads sign, digits and one decimal mark from the start of the text, skipping
// blanks (and the group mark when one is given) wherever they stand.
double readLeading(QStringView text, QChar decimalMark, std::optional<QChar> groupMark)
{
    Decimal d;
    bool started = false; // a sign, digit or decimal mark has been read
    bool inFraction = false;
    bool anyDigit = false;
    for (const QChar c : text) {
        if (isBlank(c) || (groupMark && c == *groupMark && c != decimalMark))
            continue;
        if (!started && (c == u'-' || c == u'+')) {
            d.negative = c == u'-';
            started = true;
        } else if (isDigit(c)) {
            (inFraction ? d.fraction : d.whole) += char(c.unicode());
            started = anyDigit = true;
        } else if (c == decimalMark && !inFraction) {
            started = inFraction = true;
        } else {
            break;
        }
    }
    return anyDigit ? detail::toDouble(d) : 0.0;
}

// The whole text as a number of the locale: the decimal digits as typed, so
// that rounding can be done on them exactly.
std::optional<Decimal> parseDecimal(QStringView text, const Locale &loc)
{
    const QStringView t = text.trimmed();
    const bool spaceGroups = loc.groupSeparator.isSpace();
    const auto isGroup = [&](QChar c) {
        if (c == loc.decimalSeparator)
            return false;
        return spaceGroups ? (c == u' ' || c == QChar(0x00A0) || c == loc.groupSeparator) : c == loc.groupSeparator;
    };

    Decimal d;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        d.negative = t[i] == u'-';
        ++i;
    }
    for (; i < t.size(); ++i) {
        if (isDigit(t[i]))
            d.whole += char(t[i].unicode());
        else if (isGroup(t[i]) && !d.whole.empty() && i + 1 < t.size() && isDigit(t[i + 1]))
            continue; // grouping is accepted anywhere between whole-part digits, as the system does
        else
            break;
    }
    if (i < t.size() && t[i] == loc.decimalSeparator) {
        for (++i; i < t.size() && isDigit(t[i]); ++i)
            d.fraction += char(t[i].unicode());
    }
    if (i != t.size() || (d.whole.empty() && d.fraction.empty()))
        return std::nullopt;
    d.whole.erase(0, std::min(d.whole.find_first_not_of('0'), d.whole.size()));
    return d;
}

// The length of the longest leading part of the text that parseDecimal takes
// for a number, found in one pass: the same grammar, walked once.
qsizetype numberPrefixLength(QStringView s, const Locale &loc)
{
    const bool spaceGroups = loc.groupSeparator.isSpace();
    const auto isGroup = [&](QChar c) {
        if (c == loc.decimalSeparator)
            return false;
        return spaceGroups ? (c == u' ' || c == QChar(0x00A0) || c == loc.groupSeparator) : c == loc.groupSeparator;
    };
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s[i].isSpace())
        ++i;
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    qsizetype best = 0;
    bool anyDigit = false;
    while (i < n) {
        if (isDigit(s[i])) {
            anyDigit = true;
            best = ++i;
        } else if (anyDigit && isGroup(s[i]) && i + 1 < n && isDigit(s[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    if (i < n && s[i] == loc.decimalSeparator) {
        ++i;
        if (anyDigit)
            best = i; // "12," is a number already
        while (i < n && isDigit(s[i])) {
            anyDigit = true;
            best = ++i;
        }
    }
    // Blanks after a whole number are trimmed away by the parsing.
    if (best == i && anyDigit) {
        while (i < n && s[i].isSpace())
            best = ++i;
    }
    return best;
}

} // namespace

QString numberBoxText(QStringView text, const Locale &loc)
{
    QString out;
    out.reserve(text.size());
    bool separatorSeen = false;
    for (QChar c : text) {
        if (c == u'.')
            c = loc.decimalSeparator;
        if (c == loc.decimalSeparator) {
            if (separatorSeen)
                continue;
            separatorSeen = true;
        }
        out += c;
    }
    out.truncate(numberPrefixLength(out, loc));
    return out;
}

std::optional<Currency> Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest text of the double is the amount the caller meant: 0.00005 is a half, not a bit less.
    Decimal d = detail::decimalOf(value, 0);
    detail::roundTo(d, 4, Half::ToEven);
    const std::optional<qint64> raw = detail::scaledInteger(d);
    if (!raw)
        return std::nullopt;
    return fromRaw(*raw);
}

double leadingNumber(QStringView text)
{
    return readLeading(text, u'.', std::nullopt);
}

double readBackNumber(QStringView text, const Locale &loc)
{
    return readLeading(text, loc.decimalSeparator, loc.groupSeparator);
}

std::optional<double> parseNumber(QStringView text, const Locale &loc)
{
    const std::optional<Decimal> d = parseDecimal(text, loc);
    if (!d)
        return std::nullopt;
    return detail::toDouble(*d);
}

std::optional<qint64> toWholeNumber(QStringView text, const Locale &loc)
{
    std::optional<Decimal> d = parseDecimal(text, loc);
    if (!d)
        return std::nullopt;
    detail::roundTo(*d, 0, Half::ToEven);
    return detail::scaledInteger(*d);
}

std::optional<qint32> toInt32(QStringView text, const Locale &loc)
{
    const std::optional<qint64> v = toWholeNumber(text, loc);
    if (!v || *v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*v);
}

std::optional<Currency> toCurrency(QStringView text, const Locale &loc)
{
    std::optional<Decimal> d = parseDecimal(text, loc);
    if (!d)
        return std::nullopt;
    detail::roundTo(*d, 4, Half::ToEven);
    const std::optional<qint64> raw = detail::scaledInteger(*d);
    if (!raw)
        return std::nullopt;
    return Currency::fromRaw(*raw);
}

qint64 roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double below = std::floor(value);
    const double diff = value - below; // exact for every finite double
    double r = below;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(below, 2.0) != 0.0))
        r = below + 1.0;
    // Values beyond 64 bits saturate rather than wrap.
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

std::optional<qint64> wholeDivide(double a, double b)
{
    const qint64 x = roundHalfEven(a);
    const qint64 y = roundHalfEven(b);
    if (y == 0 || (x == std::numeric_limits<qint64>::min() && y == -1))
        return std::nullopt;
    return x / y; // C++ division truncates toward zero
}

QString plainNumber(double value, const Locale &loc)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");

    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, 14);
    const std::string text(buf.data(), res.ptr);
    const std::size_t e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    const bool negative = text[0] == '-';
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            mantissa += text[i];
    }
    mantissa.erase(mantissa.find_last_not_of('0') + 1);

    QString out = negative ? QStringLiteral("-") : QString();
    if (exponent < -4 || exponent >= 15) {
        // Too small or too large to be written out: mantissa and a signed two-digit exponent.
        out += QLatin1Char(mantissa[0]);
        if (mantissa.size() > 1)
            out += loc.decimalSeparator + QString::fromLatin1(mantissa.substr(1));
        out += QStringLiteral("E%1%2").arg(QChar(exponent < 0 ? u'-' : u'+')).arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
        return out;
    }
    Decimal d = detail::decimalOf(value, 15);
    out += d.whole.empty() ? QStringLiteral("0") : QString::fromLatin1(d.whole);
    if (!d.fraction.empty())
        out += loc.decimalSeparator + QString::fromLatin1(d.fraction);
    return out;
}

QString plainNumber(Currency value, const Locale &loc)
{
    const qint64 raw = value.raw();
    // Through unsigned so that the most negative amount has a magnitude too.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString out = raw < 0 ? QStringLiteral("-") : QString();
    out += QString::number(magnitude / quint64(Currency::Scale));
    QString fraction = QStringLiteral("%1").arg(magnitude % quint64(Currency::Scale), 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        out += loc.decimalSeparator + fraction;
    return out;
}

} // namespace kx::common
