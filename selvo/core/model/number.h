#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace selvo {

// A JSON number kept as received: a whole number stays whole (and is written back
// without a fraction), a fraction stays a fraction. Compares and hashes by value,
// so 1 equals 1.0.
class Number final {
public:
    enum class Kind : std::uint8_t { Signed, Unsigned, Real };

    constexpr Number() = default;  // 0
    constexpr Number(int value) : m_signed(value) {}  // NOLINT(google-explicit-constructor)
    constexpr Number(long value) : m_signed(value) {}  // NOLINT(google-explicit-constructor)
    constexpr Number(long long value) : m_signed(value) {}  // NOLINT(google-explicit-constructor)
    constexpr Number(unsigned value) : m_signed(value) {}  // NOLINT(google-explicit-constructor)
    constexpr Number(unsigned long value)  // NOLINT(google-explicit-constructor)
        : m_unsigned(value), m_kind(Kind::Unsigned)
    {
    }
    constexpr Number(unsigned long long value)  // NOLINT(google-explicit-constructor)
        : m_unsigned(value), m_kind(Kind::Unsigned)
    {
    }
    constexpr Number(double value) : m_real(value), m_kind(Kind::Real) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] constexpr Kind kind() const { return m_kind; }
    [[nodiscard]] constexpr bool isWhole() const { return m_kind != Kind::Real; }
    [[nodiscard]] double toDouble() const;
    // Truncated toward zero, clamped to the 64-bit range.
    [[nodiscard]] std::int64_t toInt64() const;
    [[nodiscard]] std::int64_t signedValue() const { return m_signed; }
    [[nodiscard]] std::uint64_t unsignedValue() const { return m_unsigned; }
    [[nodiscard]] double realValue() const { return m_real; }

    // Digits for whole numbers; shortest round-trip form with ".0" for whole reals.
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;

    friend bool operator==(const Number& a, const Number& b);

private:
    union {
        std::int64_t m_signed = 0;
        std::uint64_t m_unsigned;
        double m_real;
    };
    Kind m_kind = Kind::Signed;
};

// The text of a double as JSON writes it: shortest round trip, "1500.0" for whole values.
[[nodiscard]] std::string formatDouble(double value);
// Truncates toward zero and clamps to the 64-bit range (NaN gives 0).
[[nodiscard]] std::int64_t truncateToInt64(double value);

}  // namespace selvo
