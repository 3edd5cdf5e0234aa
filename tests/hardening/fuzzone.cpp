#include "fuzzone.h"

#include "common/currency.h"
#include "common/format.h"
#include "common/locale.h"
#include "common/numbers.h"
#include "storage/records.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const kx::common::Locale &localeNo(std::uint8_t n)
{
    static const kx::common::Locale locales[] = {kx::common::Locale::hungarian(), kx::common::Locale::qtHungarian(), kx::common::Locale::english()};
    return locales[n % 3];
}

QString hexOf(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex());
}

// A record decodes from any bytes: its own length gives a record whose
// encoding has that length and comes back unchanged from a second round;
// any other length gives the zero record.
template <class R> QString record(QByteArrayView in)
{
    const QByteArray once = R::decode(in).encode();
    if (once.size() != R::Length)
        return QStringLiteral("encoded to %1 bytes").arg(once.size());
    if (in.size() != R::Length && once != R{}.encode())
        return QStringLiteral("%1 bytes did not decode as the zero record").arg(in.size());
    const QByteArray twice = R::decode(once).encode();
    if (twice != once)
        return QStringLiteral("not stable: %1 -> %2").arg(hexOf(once), hexOf(twice));
    return {};
}

double doubleFrom(QByteArrayView in)
{
    double v = 0;
    std::memcpy(&v, in.data(), std::min<std::size_t>(sizeof v, in.size()));
    return v;
}

// The readings and conversions of a typed text agree with each other.
QString numbers(QByteArrayView in, const kx::common::Locale &loc)
{
    const QString text = QString::fromUtf8(in);
    if (std::isnan(kx::common::leadingNumber(text)))
        return QStringLiteral("leading number of '%1' is NaN").arg(text);
    if (std::isnan(kx::common::readBackNumber(text, loc)))
        return QStringLiteral("read-back number of '%1' is NaN").arg(text);

    const std::optional<double> parsed = kx::common::parseNumber(text, loc);
    const std::optional<qint64> whole = kx::common::toWholeNumber(text, loc);
    const std::optional<qint32> i32 = kx::common::toInt32(text, loc);
    const std::optional<kx::common::Currency> cur = kx::common::toCurrency(text, loc);
    if ((whole || i32 || cur) && !parsed)
        return QStringLiteral("'%1' converts but is not a number").arg(text);
    if (i32 && (!whole || *whole != *i32))
        return QStringLiteral("'%1': 32-bit %2 but whole number %3").arg(text).arg(*i32).arg(whole.value_or(-1));
    if (whole && std::fabs(double(*whole) - *parsed) > 0.5 + std::fabs(*parsed) * 1e-15)
        return QStringLiteral("'%1': whole number %2 is not the rounded %3").arg(text).arg(*whole).arg(*parsed);
    if (cur && std::fabs(cur->toDouble() - *parsed) > 0.00005 + std::fabs(*parsed) * 1e-15)
        return QStringLiteral("'%1': currency %2 is not %3").arg(text).arg(cur->toDouble()).arg(*parsed);
    return {};
}

// A currency amount written without a pattern reads back exactly.
QString currencyRoundTrip(QByteArrayView in, const kx::common::Locale &loc)
{
    qint64 raw = 0;
    std::memcpy(&raw, in.data(), std::min<std::size_t>(sizeof raw, in.size()));
    const kx::common::Currency c = kx::common::Currency::fromRaw(raw);
    const QString text = kx::common::plainNumber(c, loc);
    const std::optional<kx::common::Currency> back = kx::common::toCurrency(text, loc);
    if (!back || *back != c)
        return QStringLiteral("%1 written as '%2' reads back as %3").arg(raw).arg(text).arg(back ? back->raw() : -1);
    return {};
}

// A number written without a pattern reads back as nearly the same number.
QString plainRoundTrip(QByteArrayView in, const kx::common::Locale &loc)
{
    const double v = doubleFrom(in);
    const QString text = kx::common::plainNumber(v, loc);
    if (!std::isfinite(v) || v == 0 || std::fabs(v) < 1e-4 || std::fabs(v) >= 1e15)
        return {}; // written with an exponent or as a word: not read back
    const double back = kx::common::readBackNumber(text, loc);
    if (std::fabs(back - v) > std::fabs(v) * 1e-13)
        return QStringLiteral("%1 written as '%2' reads back as %3").arg(v, 0, 'g', 17).arg(text).arg(back, 0, 'g', 17);
    return {};
}

// A format pattern prints any number in a text of bounded length: at most
// one digit a place or 309 whole digits where the places are fewer, a group
// separator to every three whole digits, and the sign.
QString pattern(QByteArrayView in, const kx::common::Locale &loc)
{
    const double v = doubleFrom(in);
    const QString pat = QString::fromUtf8(in.size() > 8 ? in.sliced(8) : QByteArrayView());
    const QString out = kx::common::formatPattern(v, pat, loc);
    const qsizetype bound = pat.size() + (std::max<qsizetype>(pat.size(), 309) + 2) / 3 + 310;
    if (out.size() > bound)
        return QStringLiteral("%1 by a pattern of %2 characters printed %3 characters: '%4'")
            .arg(v, 0, 'g', 17).arg(pat.size()).arg(out.size()).arg(hexOf(pat.toUtf8()));
    return {};
}

// A pattern of digit places, grouping and one decimal point prints a number
// that reads back as the number rounded to the pattern's decimals.
QString numericPattern(QByteArrayView in)
{
    const double v = doubleFrom(in);
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return {};
    // Each byte after the number is one place: '#' or '0', a grouping comma
    // before it now and then, and the decimal point once.
    QString pat;
    int decimals = -1;
    for (const char b : in.size() > 8 ? in.sliced(8).first(std::min<qsizetype>(in.size() - 8, 40)) : QByteArrayView()) {
        const auto c = static_cast<unsigned char>(b);
        if (c % 7 == 0 && decimals < 0 && !pat.isEmpty()) {
            pat += u'.';
            decimals = 0;
        } else if (c % 5 == 0 && decimals < 0 && !pat.isEmpty() && pat.back() != u',') {
            pat += u',';
        }
        pat += (c & 1) ? u'0' : u'#';
        if (decimals >= 0)
            ++decimals;
    }
    if (pat.isEmpty())
        return {};
    const kx::common::Locale loc = kx::common::Locale::hungarian();
    const QString out = kx::common::formatPattern(v, pat, loc);
    const double back = kx::common::readBackNumber(out, loc);
    const double step = std::pow(10.0, -std::max(decimals, 0));
    if (std::fabs(back - v) > step / 2 * (1 + 1e-9) + std::fabs(v) * 1e-14)
        return QStringLiteral("%1 by '%2' printed '%3'").arg(v, 0, 'g', 17).arg(pat, out);
    // Groups of three from the decimal point to the left, when asked for.
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}( \\d{3})*(,\\d*)?$"));
    static const QRegularExpression plain(QStringLiteral("^-?\\d*(,\\d*)?$"));
    const bool grouping = pat.section(u'.', 0, 0).contains(u',');
    const QString whole = out.section(u',', 0, 0);
    if (!(grouping && whole.size() > (out.startsWith(u'-') ? 1 : 0) ? grouped : plain).match(out).hasMatch())
        return QStringLiteral("%1 by '%2' printed '%3': digits out of place").arg(v, 0, 'g', 17).arg(pat, out);
    return {};
}

} // namespace

QString fuzzOne(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return {};
    const std::uint8_t pick = data[0];
    const QByteArrayView in(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const kx::common::Locale &loc = localeNo(pick / 16);
    switch (pick % 16) {
    case 0: return record<NapiadatRekord>(in);
    case 1: return record<GumiRekord>(in);
    case 2: return record<SzervizRekord>(in);
    case 3: return record<AlkatrRekord>(in);
    case 4: return record<MegjegyzRekord>(in);
    case 5: return record<FigyelRekord>(in);
    case 6: return record<FigyDatumRekord>(in);
    case 7: return record<RendszRekord>(in);
    case 8: return record<SetRekord>(in);
    case 9:
    case 10: return numbers(in, loc);
    case 11: return currencyRoundTrip(in, loc);
    case 12: return plainRoundTrip(in, loc);
    case 14: return numericPattern(in);
    default: return pattern(in, loc);
    }
}
