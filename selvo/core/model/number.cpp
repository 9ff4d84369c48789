#include "selvo/core/model/number.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace selvo {

namespace {

std::size_t hashWhole(std::int64_t value) { return std::hash<std::int64_t>{}(value); }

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

}  // namespace selvo
