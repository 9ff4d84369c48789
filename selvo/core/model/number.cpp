#include "selvo/core/model/number.h"
#include "selvo/core/model/number_sums.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace selvo {

namespace {

std::size_t hashWhole(std::int64_t value) { return std::hash<std::int64_t>{}(value); }

// The value as a signed 64-bit whole, when it is one.
std::optional<std::int64_t> signedWhole(const Number& n)
{
    if (n.kind() == Number::Kind::Signed)
        return n.signedValue();
    if (n.kind() == Number::Kind::Unsigned &&
        n.unsignedValue() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(n.unsignedValue());
    return std::nullopt;
}

// `whole` (answering true on an overflow) while both are 64-bit wholes, else `real`.
template <class Whole, class Real>
Number wholeOrReal(const Number& a, const Number& b, Whole whole, Real real)
{
    const auto x = signedWhole(a);
    const auto y = signedWhole(b);
    std::int64_t result = 0;
    if (x && y && !whole(*x, *y, &result))
        return Number(static_cast<long long>(result));
    return Number(real(a.toDouble(), b.toDouble()));
}

}  // namespace

double Number::toDouble() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    case Kind::Real:
        break;
    }
    return m_real;
}

std::int64_t Number::toInt64() const
{
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
        return m_unsigned > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            ? std::numeric_limits<std::int64_t>::max()
            : static_cast<std::int64_t>(m_unsigned);
    case Kind::Real:
        break;
    }
    return truncateToInt64(m_real);
}

std::string Number::toString() const
{
    switch (m_kind) {
    case Kind::Signed:
        return std::to_string(m_signed);
    case Kind::Unsigned:
        return std::to_string(m_unsigned);
    case Kind::Real:
        break;
    }
    return formatDouble(m_real);
}

std::size_t Number::hash() const
{
    // Whole values hash as integers so that 1 and 1.0 agree.
    switch (m_kind) {
    case Kind::Signed:
        return hashWhole(m_signed);
    case Kind::Unsigned:
        if (m_unsigned <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return hashWhole(static_cast<std::int64_t>(m_unsigned));
        return std::hash<std::uint64_t>{}(m_unsigned);
    case Kind::Real:
        break;
    }
    if (std::isfinite(m_real) && m_real == std::trunc(m_real) && std::fabs(m_real) < 9.2e18)
        return hashWhole(static_cast<std::int64_t>(m_real));
    return std::hash<double>{}(m_real);
}

bool operator==(const Number& a, const Number& b)
{
    using Kind = Number::Kind;
    if (a.m_kind == Kind::Real || b.m_kind == Kind::Real)
        return a.toDouble() == b.toDouble();
    if (a.m_kind == b.m_kind)
        return a.m_kind == Kind::Signed ? a.m_signed == b.m_signed : a.m_unsigned == b.m_unsigned;
    const Number& s = a.m_kind == Kind::Signed ? a : b;
    const Number& u = a.m_kind == Kind::Signed ? b : a;
    return s.m_signed >= 0 && static_cast<std::uint64_t>(s.m_signed) == u.m_unsigned;
}

std::string formatDouble(double value)
{
    if (!std::isfinite(value))
        return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

std::int64_t truncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int64_t clampedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

Number numberSum(const Number& a, const Number& b)
{
    return wholeOrReal(a, b, [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_add_overflow(x, y, r); },
                       std::plus<>{});
}

Number numberDifference(const Number& a, const Number& b)
{
    return wholeOrReal(a, b, [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_sub_overflow(x, y, r); },
                       std::minus<>{});
}

}  // namespace selvo
