#pragma once
#include <any>
#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

#include "common/BigNumbers/MidpointRounding.h"
#include "common/BigNumbers/PowersOf10Table.h"
#include "common/BigNumbers/SaturatingCast.h"
#include "platform/core/Culture.h"

namespace Qor {

namespace Detail {
// The integer types that convert to a BigDouble: not bool, not char.
template <class T>
concept PlainInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;
}  // namespace Detail

// The number type of every amount, price, stat and damage: a 64-bit float mantissa times ten to
// a 64-bit signed exponent, so values up to about 10^(9.2e18) can be added, multiplied, compared
// and shown. A 16-byte value; no operation allocates except the text forms.
//
// Normalised form: the mantissa is 0 (with exponent 0) or its magnitude lies in [1, 10). Every
// operation that normalises guarantees that interval exactly. A value whose mantissa is NaN or
// infinite is never normalised and keeps the exponent it was given; it counts as NaN or infinite
// by its mantissa alone. Exponent sums and differences wrap as two's complement; values whose
// exponents come near the 64-bit limits are outside the design but never undefined behaviour.
//
// Arithmetic never throws: division by zero gives an infinite mantissa, invalid operations give
// NaN, which propagates and makes every order test false.
class BigDouble final {
public:
    static constexpr double Tolerance = 1e-18;  // mantissa equality
    static constexpr int MaxSignificantDigits = 17;
    static constexpr std::int64_t ExpLimit = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t DoubleExpMax = 308;
    static constexpr std::int64_t DoubleExpMin = -324;

    // The display suffixes of the powers of a thousand 10^0 to 10^33, then the digits of the
    // letter suffixes (base 26 without leading A: 10^36 is "A", 10^114 is "BA").
    static constexpr std::array<std::string_view, 12> NaturalExponentStrings = {
        "", "k", "m", "b", "tr", "qa", "qi", "sx", "sp", "oc", "no", "dc"};
    static constexpr std::string_view BaseChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    static const BigDouble Zero;
    static const BigDouble One;
    static const BigDouble NaN;  // exponent: the smallest 64-bit integer
    static const BigDouble PositiveInfinity;
    static const BigDouble NegativeInfinity;

    // The table of powers of ten that every scaling uses instead of computing a power.
    struct PowersOf10 {
        static constexpr int IndexOf0 = 323;
        static constexpr const std::array<double, 632>& Powers = Detail::PowersOf10Table;

        // 10^power for power in -323..308; any other power throws IndexOutOfRangeException.
        static double Lookup(std::int64_t power);
    };

    // The general text forms behind ToString(format): 'R'/'G' general, 'E' exponential and 'F'
    // fixed, written under invariant rules.
    struct BigNumber {
        // Above this exponent the fixed form gives the exponential form instead of a text of
        // exponent + 1 digits.
        static constexpr std::int64_t MaxFixedExponent = 1000;

        // Throws FormatException "Unknown string format '{0}'" for an unknown specifier.
        static std::string FormatBigDouble(const BigDouble& value, std::string_view format);
        // The specifier letter (0 when the format is not a letter and at most two digits), and
        // the digits after it (-1 when none). An empty format is 'R'.
        static char ParseFormatSpecifier(std::string_view format, int& digits);
        static std::string FormatGeneral(const BigDouble& value, int places);
        static std::string FormatExponential(const BigDouble& value, int places);
        static std::string FormatFixed(const BigDouble& value, int places);
        static std::string ToFixed(double value, int places);
    };

    // ---- construction -------------------------------------------------------------------------

    // Zero.
    constexpr BigDouble() noexcept = default;

    // Normalize(mantissa, exponent).
    BigDouble(double mantissa, std::int64_t exponent) noexcept {
        *this = Normalize(mantissa, exponent);
    }

    // NaN, the infinities and zero (either sign) give the constants; any other value is
    // normalised: 1234 is (1.234, 3), 0.5 is (5, -1).
    BigDouble(double value) noexcept {  // NOLINT: implicit, as every amount converts
        if (value == 0.0) {
            *this = BigDouble();
        } else if (value != value) {
            *this =
                FromMantissaExponentNoNormalize(value, std::numeric_limits<std::int64_t>::min());
        } else {
            *this = Normalize(value, 0);
        }
    }

    BigDouble(float value) noexcept : BigDouble(static_cast<double>(value)) {}  // NOLINT

    // Through the nearest double: a 64-bit integer above 2^53 in magnitude loses its low digits.
    template <Detail::PlainInteger T>
    BigDouble(T value) noexcept : BigDouble(static_cast<double>(value)) {}  // NOLINT

    static constexpr BigDouble FromMantissaExponentNoNormalize(double mantissa,
                                                               std::int64_t exponent) noexcept {
        BigDouble result;
        result.mantissa = mantissa;
        result.exponent = exponent;
        return result;
    }

    // The normalised pair for mantissa x 10^exponent. An infinite or NaN mantissa is kept with
    // its exponent; a zero mantissa gives Zero.
    static BigDouble Normalize(double mantissa, std::int64_t exponent) noexcept {
        const double magnitude = std::fabs(mantissa);
        if (magnitude >= 1.0 && magnitude < 10.0)
            return FromMantissaExponentNoNormalize(mantissa, exponent);
        if (magnitude >= 10.0 && magnitude < 100.0)  // the common product of two mantissas
            return FromMantissaExponentNoNormalize(mantissa / 10.0, Detail::WrapAdd(exponent, 1));
        return NormalizeSlow(mantissa, exponent);
    }

    double Mantissa() const noexcept { return mantissa; }
    std::int64_t Exponent() const noexcept { return exponent; }

    static bool IsNaN(const BigDouble& value) noexcept { return value.mantissa != value.mantissa; }
    static bool IsInfinity(const BigDouble& value) noexcept { return std::isinf(value.mantissa); }
    static bool IsPositiveInfinity(const BigDouble& value) noexcept {
        return value.mantissa == std::numeric_limits<double>::infinity();
    }
    static bool IsNegativeInfinity(const BigDouble& value) noexcept {
        return value.mantissa == -std::numeric_limits<double>::infinity();
    }

    // The value as a double: +-infinity above 10^308, 0 below 10^-324, and a result within 1e-10
    // of an integer snapped to it ((1.23, 2) gives exactly 123).
    double ToDouble() const noexcept;

    // ---- text ---------------------------------------------------------------------------------

    // The display text in the current culture: at most three integer digits, then the suffix of
    // the power of a thousand ("", k, m, b, tr, qa, qi, sx, sp, oc, no, dc, then A..Z, BA, ...):
    // 1500 shows "1.5k", 12345 "12.3k", 123456 "123k", 4.56e40 "45.6B". Groups of three digits
    // show the whole number at or below the value, its floor, so negative values move away from
    // zero (-123.4 shows "-124", -1.234e5 "-124k", while 123.4 shows "123"). A value
    // below 1 in magnitude shows with at most two decimals ("0.25"). NaN and the infinities show
    // the culture's symbols.
    std::string ToString() const;

    // BigNumber::FormatBigDouble: "R"/"G"[n], "E"[n], "F"[n]. The culture is not used (the
    // general forms are invariant); the argument exists so the value formats as "{0:F2}".
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Platform::Culture& formatProvider) const;

    // A text with a lower-case 'e' is split there into a mantissa (double) and an exponent
    // (64-bit integer), both read under invariant rules, and normalised: "15e3" is (1.5, 4),
    // "1e5e7" is 1e5. "NaN" is NaN. Any other text is read as one double under invariant rules
    // ("1E3", "1,000", " 2 ", "Infinity"). Errors: FormatException for text that is not a number,
    // OverflowException for an exponent beyond 64 bits, Exception "Invalid argument: <text>" for
    // a text that reads as NaN in the last form (" NaN").
    static BigDouble Parse(std::string_view value);

    // ---- arithmetic ---------------------------------------------------------------------------

    // The sum rounded to 14 digits after the leading digit of the operand with the larger
    // exponent; an operand more than 17 powers of ten smaller vanishes (1e17 + 1 is 1e17). A zero
    // operand returns the other unchanged. NaN and infinities follow double addition.
    static BigDouble Add(const BigDouble& left, const BigDouble& right) noexcept {
        if (!BothOrdinary(left.mantissa, right.mantissa)) return AddSpecial(left, right);
        const bool leftBigger = left.exponent >= right.exponent;
        const std::int64_t biggerExponent = leftBigger ? left.exponent : right.exponent;
        // Each operand's distance below the bigger exponent (0 for the bigger one), exact even
        // across the whole 64-bit range; their sum is the gap.
        const std::uint64_t leftGap =
            static_cast<std::uint64_t>(biggerExponent) - static_cast<std::uint64_t>(left.exponent);
        const std::uint64_t rightGap =
            static_cast<std::uint64_t>(biggerExponent) - static_cast<std::uint64_t>(right.exponent);
        if (leftGap + rightGap > static_cast<std::uint64_t>(MaxSignificantDigits))
            return leftBigger ? left : right;
        // 1e14 x bigger + 1e14 x smaller x 10^-gap: the bigger operand's factor is exactly 1, so
        // scaling both needs no choice of which is which.
        const double sum =
            1e14 * left.mantissa * Detail::PowersOf10Table[PowersOf10::IndexOf0 - leftGap] +
            1e14 * right.mantissa * Detail::PowersOf10Table[PowersOf10::IndexOf0 - rightGap];
        // From 10^14 to 2^51 (every sum of normalised operands that keeps its leading digit)
        // adding and removing 1.5 x 2^52 rounds to an integer, halves to even, for either sign;
        // the rounded sum stays below 10^16.
        const double sumMagnitude = std::fabs(sum);
        if ((sumMagnitude >= 1e14) & (sumMagnitude < 2251799813685248.0)) {
            constexpr double roundingShift = 6755399441055744.0;
            const double scaled = (sum + roundingShift) - roundingShift;
            // Whether the sum carried into a sixteenth digit is a coin toss for the branch
            // predictor: the divisor is selected with a mask.
            const bool carry = std::fabs(scaled) >= 1e15;
            const double divisor = Select(0u - static_cast<std::uint64_t>(carry), 1e15, 1e14);
            return FromMantissaExponentNoNormalize(scaled / divisor,
                                                   Detail::WrapAdd(biggerExponent, carry));
        }
        return NormalizeSlow(RoundHalfEven(sum), Detail::WrapSubtract(biggerExponent, 14));
    }

    static BigDouble Subtract(const BigDouble& left, const BigDouble& right) noexcept {
        return Add(left, Negate(right));
    }

    // No special case: a non-finite product keeps the exponent sum.
    static BigDouble Multiply(const BigDouble& left, const BigDouble& right) noexcept {
        return Normalize(left.mantissa * right.mantissa,
                         Detail::WrapAdd(left.exponent, right.exponent));
    }

    // A zero mantissa gives an infinity with exponent 0 (-0 gives -infinity).
    static BigDouble Reciprocate(const BigDouble& value) noexcept {
        return Normalize(1.0 / value.mantissa, Detail::WrapNegate(value.exponent));
    }

    // left x Reciprocate(right): x / 0 has an infinite mantissa and keeps x's exponent; 0 / 0 is
    // NaN.
    static BigDouble Divide(const BigDouble& left, const BigDouble& right) noexcept {
        return Multiply(left, Reciprocate(right));
    }

    // Flips the mantissa's sign bit (the negation of Zero has mantissa -0, still equal to Zero).
    static BigDouble Negate(const BigDouble& value) noexcept {
        return FromMantissaExponentNoNormalize(-value.mantissa, value.exponent);
    }

    static BigDouble Abs(const BigDouble& value) noexcept {
        return FromMantissaExponentNoNormalize(std::fabs(value.mantissa), value.exponent);
    }

    // -1, 0 or 1; throws ArithmeticException "Function does not accept floating point
    // Not-a-Number values." for NaN.
    static int Sign(const BigDouble& value);

    // ---- rounding -----------------------------------------------------------------------------
    // Through the double for exponents -1 to 16. Below that Round and Truncate give Zero, Floor
    // gives -1 or Zero and Ceiling 1 or Zero by the sign; exponents above 16 are integers already
    // and come back unchanged, as do NaN and the infinities (whatever their exponents).

    static BigDouble Round(const BigDouble& value) noexcept;  // halves to even
    // Throws ArgumentException for a mode other than ToEven and AwayFromZero.
    static BigDouble Round(const BigDouble& value, MidpointRounding mode);
    static BigDouble Floor(const BigDouble& value) noexcept;
    static BigDouble Ceiling(const BigDouble& value) noexcept;
    static BigDouble Truncate(const BigDouble& value) noexcept;

    // ---- comparison ---------------------------------------------------------------------------

    // A total order: NaN below every number and equal to itself, -infinity < finite values <
    // +infinity, zero of either sign equal.
    int CompareTo(const BigDouble& other) const noexcept {
        if (!BothOrdinary(mantissa, other.mantissa))
            return CompareDoubles(mantissa, other.mantissa);
        const bool positive = mantissa > 0.0;
        // Opposite signs and equal exponents both compare by mantissa.
        const bool byMantissa = (exponent == other.exponent) | (positive != (other.mantissa > 0.0));
        const int mantissaOrder = (mantissa > other.mantissa) - (mantissa < other.mantissa);
        const int exponentOrder = (exponent > other.exponent) - (exponent < other.exponent);
        const int signedExponentOrder = positive ? exponentOrder : -exponentOrder;
        return byMantissa ? mantissaOrder : signedExponentOrder;
    }

    // The untyped form: an empty object gives 1, a BigDouble compares as above, anything else
    // throws ArgumentException "The parameter must be a BigDouble.".
    template <class T>
    requires std::same_as<T, std::any>
    int CompareTo(const T& other) const { return CompareToObject(other); }

    // False when either is NaN; the same infinity whatever the exponents; otherwise equal
    // exponents and mantissas within Tolerance.
    bool Equals(const BigDouble& other) const noexcept {
        if (IsNaN(*this) || IsNaN(other)) return false;
        if (IsInfinity(*this) || IsInfinity(other)) return mantissa == other.mantissa;
        return exponent == other.exponent && std::fabs(mantissa - other.mantissa) < Tolerance;
    }

    // True only for a BigDouble that Equals this.
    template <class T>
    requires std::same_as<T, std::any>
    bool Equals(const T& other) const noexcept { return EqualsObject(other); }

    // Relative: |this - other| <= max(|this|, |other|) x tolerance; false for NaN.
    bool Equals(const BigDouble& other, double tolerance) const noexcept;

    // Equal values hash equally: zeros of either sign alike, and a non-finite value by its
    // mantissa alone.
    std::int32_t GetHashCode() const noexcept;

    // NaN if either is NaN; else left when left > right, otherwise right.
    static BigDouble Max(const BigDouble& left, const BigDouble& right) noexcept {
        if (IsNaN(left) || IsNaN(right)) return NaN;
        return left > right ? left : right;
    }
    // NaN if either is NaN; else right when left > right, otherwise left.
    static BigDouble Min(const BigDouble& left, const BigDouble& right) noexcept {
        if (IsNaN(left) || IsNaN(right)) return NaN;
        return left > right ? right : left;
    }

    // ---- logarithms and powers ----------------------------------------------------------------

    static double AbsLog10(const BigDouble& value) noexcept;
    static double Log10(const BigDouble& value) noexcept;  // NaN for a negative value
    static double Log(const BigDouble& value, double base) noexcept;
    static double Log(const BigDouble& value, const BigDouble& base) noexcept;
    static double Log2(const BigDouble& value) noexcept;
    static double Ln(const BigDouble& value) noexcept;

    // (1, power), not normalised.
    template <std::integral T>
    static BigDouble Pow10(T power) noexcept {
        return FromMantissaExponentNoNormalize(1.0, static_cast<std::int64_t>(power));
    }
    static BigDouble Pow10(double power) noexcept;

    static BigDouble Pow(const BigDouble& value, const BigDouble& power) noexcept;
    template <std::integral T>
    static BigDouble Pow(const BigDouble& value, T power) noexcept {
        return PowInteger(value, static_cast<std::int64_t>(power));
    }
    static BigDouble Pow(const BigDouble& value, double power) noexcept;

    // The gamma function of value + 1 (value! for whole numbers), by an approximation.
    static BigDouble Factorial(const BigDouble& value) noexcept;
    static BigDouble Exp(const BigDouble& value) noexcept;
    static BigDouble Sqrt(const BigDouble& value) noexcept;
    static BigDouble Cbrt(const BigDouble& value) noexcept;
    static BigDouble Sinh(const BigDouble& value) noexcept;
    static BigDouble Cosh(const BigDouble& value) noexcept;
    static BigDouble Tanh(const BigDouble& value) noexcept;
    static double Asinh(const BigDouble& value) noexcept;
    static double Acosh(const BigDouble& value) noexcept;
    static double Atanh(const BigDouble& value) noexcept;

    // ---- operators ----------------------------------------------------------------------------

    friend BigDouble operator+(const BigDouble& left, const BigDouble& right) noexcept {
        return Add(left, right);
    }
    friend BigDouble operator-(const BigDouble& left, const BigDouble& right) noexcept {
        return Subtract(left, right);
    }
    friend BigDouble operator*(const BigDouble& left, const BigDouble& right) noexcept {
        return Multiply(left, right);
    }
    friend BigDouble operator/(const BigDouble& left, const BigDouble& right) noexcept {
        return Divide(left, right);
    }
    friend BigDouble operator-(const BigDouble& value) noexcept { return Negate(value); }
    BigDouble& operator+=(const BigDouble& other) noexcept { return *this = Add(*this, other); }
    BigDouble& operator-=(const BigDouble& other) noexcept {
        return *this = Subtract(*this, other);
    }
    BigDouble& operator*=(const BigDouble& other) noexcept {
        return *this = Multiply(*this, other);
    }
    BigDouble& operator/=(const BigDouble& other) noexcept { return *this = Divide(*this, other); }
    BigDouble& operator++() noexcept { return *this = Add(*this, One); }
    BigDouble& operator--() noexcept { return *this = Subtract(*this, One); }
    BigDouble operator++(int) noexcept {
        const BigDouble before = *this;
        ++*this;
        return before;
    }
    BigDouble operator--(int) noexcept {
        const BigDouble before = *this;
        --*this;
        return before;
    }

    // Equals; so NaN != NaN.
    friend bool operator==(const BigDouble& left, const BigDouble& right) noexcept {
        return left.Equals(right);
    }

    // The order of CompareTo, except that every test with a NaN operand is false.
    friend bool operator<(const BigDouble& left, const BigDouble& right) noexcept {
        return Less(left, right);
    }
    friend bool operator>(const BigDouble& left, const BigDouble& right) noexcept {
        return Less(right, left);
    }
    friend bool operator<=(const BigDouble& left, const BigDouble& right) noexcept {
        return !IsNaN(left) && !IsNaN(right) && !Less(right, left);
    }
    friend bool operator>=(const BigDouble& left, const BigDouble& right) noexcept {
        return !IsNaN(left) && !IsNaN(right) && !Less(left, right);
    }

    // "(mantissa, exponent)", for test diagnostics.
    friend std::ostream& operator<<(std::ostream& out, const BigDouble& value);

private:
    static constexpr bool IsFiniteDouble(double x) noexcept { return x - x == 0.0; }

    // Finite and not zero: the mantissas that the fast paths of addition and comparison take.
    static bool IsOrdinary(double x) noexcept {
        const auto bits = std::bit_cast<std::uint64_t>(x) & 0x7FFFFFFFFFFFFFFFu;
        return bits - 1u < 0x7FEFFFFFFFFFFFFFu;  // 0 wraps to the top; infinity and NaN exceed
    }

    // Both IsOrdinary, tested without a branch between the two.
    static bool BothOrdinary(double a, double b) noexcept {
        return (static_cast<unsigned>(IsOrdinary(a)) & static_cast<unsigned>(IsOrdinary(b))) != 0;
    }

    // CompareTo(left, right) < 0 and neither is NaN, without branches on the values' order.
    static bool Less(const BigDouble& left, const BigDouble& right) noexcept {
        if (!BothOrdinary(left.mantissa, right.mantissa))
            return left.mantissa < right.mantissa;  // zeros and infinities; false for NaN
        const bool positive = left.mantissa > 0.0;
        const bool byMantissa =
            (left.exponent == right.exponent) | (positive != (right.mantissa > 0.0));
        const bool byExponent =
            positive ? left.exponent < right.exponent : left.exponent > right.exponent;
        return byMantissa ? left.mantissa < right.mantissa : byExponent;
    }

    static BigDouble AddSpecial(const BigDouble& left, const BigDouble& right) noexcept;

    // `whenSet` where `mask` is all ones, `otherwise` where it is zero.
    template <class T>
    static T Select(std::uint64_t mask, T whenSet, T otherwise) noexcept {
        const auto a = std::bit_cast<std::uint64_t>(whenSet);
        const auto b = std::bit_cast<std::uint64_t>(otherwise);
        return std::bit_cast<T>((a & mask) | (b & ~mask));
    }

    // NaN below every number and equal to itself; -0 equals +0.
    static constexpr int CompareDoubles(double a, double b) noexcept {
        if (a < b) return -1;
        if (a > b) return 1;
        if (a == b) return 0;
        if (a != a) return b != b ? 0 : -1;
        return 1;
    }

    // The nearest integer, a half going to the even neighbour, without the floating-point
    // environment calls of nearbyint.
    static double RoundHalfEven(double x) noexcept {
        constexpr double twoTo52 = 4503599627370496.0;
        const double magnitude = std::fabs(x);
        if (!(magnitude < twoTo52)) return x;  // an integer already, or not finite
        return std::copysign((magnitude + twoTo52) - twoTo52, x);
    }

    static BigDouble NormalizeSlow(double mantissa, std::int64_t exponent) noexcept;
    static BigDouble PowInteger(const BigDouble& value, std::int64_t power) noexcept;
    static BigDouble PowInternal(const BigDouble& value, double power) noexcept;
    int CompareToObject(const std::any& other) const;
    bool EqualsObject(const std::any& other) const noexcept;

    friend struct BigNumber;

    double mantissa = 0.0;
    std::int64_t exponent = 0;
};

inline constexpr BigDouble BigDouble::Zero = BigDouble::FromMantissaExponentNoNormalize(0.0, 0);
inline constexpr BigDouble BigDouble::One = BigDouble::FromMantissaExponentNoNormalize(1.0, 0);
inline constexpr BigDouble BigDouble::NaN = BigDouble::FromMantissaExponentNoNormalize(
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<std::int64_t>::min());
inline constexpr BigDouble BigDouble::PositiveInfinity =
    BigDouble::FromMantissaExponentNoNormalize(std::numeric_limits<double>::infinity(), 0);
inline constexpr BigDouble BigDouble::NegativeInfinity =
    BigDouble::FromMantissaExponentNoNormalize(-std::numeric_limits<double>::infinity(), 0);

}  // namespace Qor

template <>
struct std::hash<Qor::BigDouble> {
    std::size_t operator()(const Qor::BigDouble& value) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(value.GetHashCode()));
    }
};
