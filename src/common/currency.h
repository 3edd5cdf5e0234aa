#pragma once

#include <QtGlobal>
#include <compare>
#include <optional>

namespace kx::common {

// An exact amount with four decimal places, kept as ten-thousandths in 64 bits:
// the in-memory form of every currency field of the record files.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromWhole(qint64 units) { return fromRaw(units * Scale); }
    // Rounds to four decimals, halves to the even neighbour; nullopt when out of range or not finite.
    static std::optional<Currency> fromDouble(double value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    constexpr bool isZero() const { return m_raw == 0; }

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    constexpr Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Currency &) const = default;

private:
    qint64 m_raw = 0;
};

} // namespace kx::common
