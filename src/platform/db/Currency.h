#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// An amount exact to 1/10,000 zł: a signed 64-bit count of ten-thousandths.
// Never passes through a double on its way to storage or a sum.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { Currency c; c.units_ = units; return c; }
    static constexpr Currency fromZloty(std::int64_t zloty) { return fromUnits(zloty * Scale); }
    // Rounds half away from zero to the nearest ten-thousandth, as the engine does
    // when a floating value is stored in an amount column.
    static Currency fromDouble(double value);
    // Reads "1234.5", "-0,0001", "12" (either separator, no grouping). Nothing else.
    static std::optional<Currency> parse(QStringView text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    // Plain text with a dot and the digits needed, e.g. "-12.5", "1000000", "0.0001".
    QString toString() const;
    // Fixed two decimals with a comma, e.g. "-12,50" (no grouping).
    QString toString2() const;

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Currency operator-() const { return fromUnits(-units_); }
    constexpr Currency operator+(Currency o) const { return fromUnits(units_ + o.units_); }
    constexpr Currency operator-(Currency o) const { return fromUnits(units_ - o.units_); }
    Currency& operator+=(Currency o) { units_ += o.units_; return *this; }
    Currency& operator-=(Currency o) { units_ -= o.units_; return *this; }
    constexpr Currency operator*(std::int64_t k) const { return fromUnits(units_ * k); }
    // The sum, or nullopt where it passes the 64-bit range: sums of stored amounts that
    // are written back or shown check for it, the callers say what it means to them.
    static std::optional<Currency> checkedSum(Currency a, Currency b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a.units_, b.units_, &r))
            return std::nullopt;
        return fromUnits(r);
    }
    // The same sum, throwing std::overflow_error ("Przepełnienie") where it passes the range.
    static Currency exactSum(Currency a, Currency b);
    // Multiplication by a factor (growth coefficients, shares), rounded half away from zero.
    Currency times(double factor) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t units_ = 0;
};
