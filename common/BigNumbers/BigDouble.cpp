#include "common/BigNumbers/BigDouble.h"

#include <bit>
#include <iomanip>
#include <ostream>
#include <string>

#include "platform/core/Exceptions.h"

namespace Qor {

namespace {

using Detail::PowersOf10Table;
using Detail::SaturatingToInt64;
using Detail::WrapAdd;
using Detail::WrapMultiply;
using Detail::WrapSubtract;

// Index 0 of the table holds 10^-323, index 323 holds 1 and index 631 holds 10^308.
constexpr int IndexOf0 = BigDouble::PowersOf10::IndexOf0;
constexpr double SmallestSubnormal = 4.9406564584124654e-324;
constexpr double Ln10 = 2.302585092994046;

bool IsFinite(double x) { return std::isfinite(x); }

// |x mod 1| is zero (the remainder taking the sign of x); false for NaN and the infinities.
bool IsInteger(double x) { return std::fmod(x, 1.0) == 0.0; }

bool AreEqual(double a, double b) { return std::fabs(a - b) < BigDouble::Tolerance; }

// The largest t in -324..308 with 10^t (as the table holds it) <= magnitude, for a finite
// positive magnitude; -324 below the table's first entry.
int FloorLog10(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    // A subnormal is bits x 2^-1074, so its highest set bit gives the exponent: bits = 1 gives
    // -1074. A normal number only sheds the bias of 1023.
    const int binaryExponent = biased == 0 ? (63 - std::countl_zero(bits)) - 1074 : biased - 1023;
    // floor(binaryExponent x log10(2)), exact over the whole double range.
    int t = (binaryExponent * 78913) >> 18;
    // The shift gives -324 for 2^-1074, which would index before the start of the table.
    if (t < -323) t = -323;
    // The estimate comes from the power of two alone and can be one too low: 12 has binary
    // exponent 3, which gives t = 0, and 12 >= 10 raises it to 1. The test against 308 keeps t + 1
    // inside the table.
    if (t < 308 && magnitude >= PowersOf10Table[t + 1 + IndexOf0]) {
        ++t;
    } else if (magnitude < PowersOf10Table[t + IndexOf0]) {
        --t;
    }
    return t;
}

// Floor division by a positive divisor.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    // Integer division truncates towards zero: -7 / 2 gives -3 with remainder -1, so the quotient
    // steps down to -4.
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

bool IsTen(const BigDouble& value) {
    return value.Exponent() == 1 && value.Mantissa() - 1.0 == 0.0;
}

std::uint32_t Fold(std::uint64_t bits) {
    return static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
}

}  // namespace

double BigDouble::PowersOf10::Lookup(std::int64_t power) {
    if (power < -323 || power > 308) throw Platform::IndexOutOfRangeException();
    return PowersOf10Table[static_cast<std::size_t>(power + IndexOf0)];
}

// Takes what the inline Normalize leaves over: magnitudes below 1 or from 100 up, zero and
// non-finite mantissas. For (250000, 2) t is 5, the mantissa becomes 2.5 and the exponent 7.
BigDouble BigDouble::NormalizeSlow(double mantissa, std::int64_t exponent) noexcept {
    if (!IsFinite(mantissa)) return FromMantissaExponentNoNormalize(mantissa, exponent);
    if (mantissa == 0.0) return Zero;
    int t = FloorLog10(std::fabs(mantissa));
    double scaled;
    if (t == -324) {
        // Only the smallest subnormal lies below the table: scale by 10, then by 1e-323.
        scaled = mantissa * 10.0 / PowersOf10Table[0];
    } else {
        scaled = mantissa / PowersOf10Table[t + IndexOf0];
    }
    // The division may round up to exactly 10 when 10^(t+1) is not ten times 10^t as doubles.
    if (std::fabs(scaled) >= 10.0) {
        scaled /= 10.0;
        ++t;
    }
    return FromMantissaExponentNoNormalize(scaled, WrapAdd(exponent, t));
}

BigDouble BigDouble::AddSpecial(const BigDouble& left, const BigDouble& right) noexcept {
    // Zero is tested first so that the other operand keeps its own exponent even when it is
    // infinite; the sum below would reset it.
    if (left.mantissa == 0.0) return right;
    if (right.mantissa == 0.0) return left;
    // NaN stays NaN, +infinity + -infinity is NaN, an infinity absorbs a finite value; the
    // exponent becomes that of the constants.
    return BigDouble(left.mantissa + right.mantissa);
}

double BigDouble::ToDouble() const noexcept {
    if (IsNaN(*this)) return std::numeric_limits<double>::quiet_NaN();
    if (mantissa == 0.0) return mantissa;  // zero whatever the exponent
    if (exponent > DoubleExpMax)
        return mantissa > 0.0 ? std::numeric_limits<double>::infinity()
                              : -std::numeric_limits<double>::infinity();
    if (exponent < DoubleExpMin) return 0.0;
    // 10^-324 has no table entry (its index would be -1), so the smallest subnormal is returned
    // with the value's sign.
    if (exponent == DoubleExpMin) return mantissa > 0.0 ? SmallestSubnormal : -SmallestSubnormal;
    const double result = mantissa * PowersOf10Table[static_cast<std::size_t>(exponent + IndexOf0)];
    // With a negative exponent a value such as 1e-11 would be snapped to 0, so snapping starts at
    // exponent 0. There 1.1 x 100 comes out as 110.00000000000001 and becomes 110.
    if (!IsFinite(result) || exponent < 0) return result;
    const double nearest = RoundHalfEven(result);
    return std::fabs(nearest - result) < 1e-10 ? nearest : result;
}

int BigDouble::Sign(const BigDouble& value) {
    if (IsNaN(value))
        throw Platform::ArithmeticException(
            "Function does not accept floating point Not-a-Number values.");
    return (value.mantissa > 0.0) - (value.mantissa < 0.0);
}

int BigDouble::CompareToObject(const std::any& other) const {
    if (!other.has_value()) return 1;
    const auto* value = std::any_cast<BigDouble>(&other);
    if (value == nullptr) throw Platform::ArgumentException("The parameter must be a BigDouble.");
    return CompareTo(*value);
}

bool BigDouble::EqualsObject(const std::any& other) const noexcept {
    const auto* value = std::any_cast<BigDouble>(&other);
    return value != nullptr && Equals(*value);
}

// ---- rounding ---------------------------------------------------------------------------------
// Non-finite values come back unchanged: an infinity stays infinite whatever its exponent.

BigDouble BigDouble::Round(const BigDouble& value) noexcept {
    if (!IsFinite(value.mantissa)) return value;
    // Below exponent -1 a normalised value is under 0.1 in magnitude and rounds to zero; exponent
    // -1 still needs the double, as 0.6 rounds to 1.
    if (value.exponent < -1) return Zero;
    if (value.exponent <= 16) return BigDouble(RoundHalfEven(value.ToDouble()));
    return value;
}

BigDouble BigDouble::Round(const BigDouble& value, MidpointRounding mode) {
    if (mode != MidpointRounding::ToEven && mode != MidpointRounding::AwayFromZero)
        throw Platform::ArgumentException(
            "The value '" + std::to_string(static_cast<int>(mode)) +
                "' is not valid for this usage of the type MidpointRounding.",
            "mode");
    if (mode == MidpointRounding::ToEven) return Round(value);
    if (!IsFinite(value.mantissa)) return value;
    if (value.exponent < -1) return Zero;
    if (value.exponent <= 16) return BigDouble(std::round(value.ToDouble()));
    return value;
}

BigDouble BigDouble::Floor(const BigDouble& value) noexcept {
    if (!IsFinite(value.mantissa)) return value;
    // -0.05 has exponent -2 and its floor is -1, while 0.05 gives Zero.
    if (value.exponent < -1) return value.mantissa < 0.0 ? Negate(One) : Zero;
    if (value.exponent <= 16) return BigDouble(std::floor(value.ToDouble()));
    return value;
}

BigDouble BigDouble::Ceiling(const BigDouble& value) noexcept {
    if (!IsFinite(value.mantissa)) return value;
    if (value.exponent < -1) return value.mantissa > 0.0 ? One : Zero;
    if (value.exponent <= 16) return BigDouble(std::ceil(value.ToDouble()));
    return value;
}

BigDouble BigDouble::Truncate(const BigDouble& value) noexcept {
    if (!IsFinite(value.mantissa)) return value;
    if (value.exponent < 0) return Zero;
    if (value.exponent <= 16) return BigDouble(std::trunc(value.ToDouble()));
    return value;
}

// ---- comparison -------------------------------------------------------------------------------

bool BigDouble::Equals(const BigDouble& other, double tolerance) const noexcept {
    if (IsNaN(*this) || IsNaN(other)) return false;
    // An infinity is within no relative tolerance of anything but itself.
    if (IsInfinity(*this) || IsInfinity(other)) return mantissa == other.mantissa;
    // The bound is inclusive, so equal values pass even at tolerance 0. 1000 and 1001 differ by 1
    // and pass at 0.001, since 1001 x 0.001 is 1.001.
    return Abs(*this - other) <= Max(Abs(*this), Abs(other)) * BigDouble(tolerance);
}

std::int32_t BigDouble::GetHashCode() const noexcept {
    std::uint64_t mantissaBits = std::bit_cast<std::uint64_t>(mantissa);
    if (mantissa == 0.0) {
        mantissaBits = 0;
    } else if (IsNaN(*this)) {
        // NaN has many bit patterns; one fixed pattern gives them all the same hash. It is shared
        // with positive infinity, a collision that a hash may have.
        mantissaBits = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
    }
    const std::uint32_t mantissaHash = Fold(mantissaBits) * 397u;
    if (!IsFinite(mantissa)) return static_cast<std::int32_t>(mantissaHash);
    return static_cast<std::int32_t>(mantissaHash ^ Fold(static_cast<std::uint64_t>(exponent)));
}

std::ostream& operator<<(std::ostream& out, const BigDouble& value) {
    const auto flags = out.flags();
    const auto precision = out.precision();
    out << '(' << std::setprecision(17) << value.mantissa << ", " << value.exponent << ')';
    out.flags(flags);
    out.precision(precision);
    return out;
}

// ---- logarithms and powers --------------------------------------------------------------------

double BigDouble::AbsLog10(const BigDouble& value) noexcept {
    return std::log10(std::fabs(value.mantissa)) + static_cast<double>(value.exponent);
}

double BigDouble::Log10(const BigDouble& value) noexcept {
    return std::log10(value.mantissa) + static_cast<double>(value.exponent);
}

double BigDouble::Log(const BigDouble& value, double base) noexcept {
    if (base == 0.0) return std::numeric_limits<double>::quiet_NaN();
    return Ln10 / std::log(base) * Log10(value);
}

double BigDouble::Log(const BigDouble& value, const BigDouble& base) noexcept {
    return Log(value, base.ToDouble());
}

double BigDouble::Log2(const BigDouble& value) noexcept { return 3.321928094887362 * Log10(value); }

double BigDouble::Ln(const BigDouble& value) noexcept { return Ln10 * Log10(value); }

BigDouble BigDouble::Pow10(double power) noexcept {
    if (IsInteger(power)) return Pow10(SaturatingToInt64(power));
    // 2.5 splits into 10^0.5 = 3.162 and exponent 2; -2.5 gives 0.3162 and -2, which Normalize
    // turns into (3.162, -3).
    return Normalize(std::pow(10.0, std::fmod(power, 1.0)), SaturatingToInt64(std::trunc(power)));
}

BigDouble BigDouble::Pow(const BigDouble& value, const BigDouble& power) noexcept {
    return Pow(value, power.ToDouble());
}

BigDouble BigDouble::Pow(const BigDouble& value, double power) noexcept {
    const bool integerPower = IsInteger(power);
    if (value < BigDouble(0) && !integerPower) return NaN;
    if (IsTen(value) && integerPower) return Pow10(power);
    return PowInternal(value, power);
}

// Uses value^power = mantissa^power x 10^(exponent x power) and tries three routes in turn. When t
// is whole, (2, 3) squared is (4, 6) directly. Otherwise the fraction of t moves into the
// mantissa: (4, 1) to the power 0.5 has t = 0.5 and gives 10^(0.301 + 0.5) = 6.32. If that is not
// finite either, Pow10 works from the whole logarithm: 9^400 has 400 x 0.954 = 381.7, so exponent
// 381.
BigDouble BigDouble::PowInternal(const BigDouble& value, double power) noexcept {
    const double t = static_cast<double>(value.exponent) * power;
    if (IsInteger(t) && std::fabs(t) < 9223372036854775807.0) {
        const double m = std::pow(value.mantissa, power);
        if (IsFinite(m)) return Normalize(m, static_cast<std::int64_t>(t));
    }
    const double whole = std::trunc(t);
    const double fraction = t - whole;
    const double m = std::pow(10.0, power * std::log10(value.mantissa) + fraction);
    if (IsFinite(m)) return Normalize(m, SaturatingToInt64(whole));
    const BigDouble result = Pow10(power * AbsLog10(value));
    // A negative base to an odd power is negative. (A NaN base gives NaN above, never an error.)
    if (value.mantissa < 0.0 && AreEqual(std::fmod(power, 2.0), 1.0)) return Negate(result);
    return result;
}

BigDouble BigDouble::PowInteger(const BigDouble& value, std::int64_t power) noexcept {
    if (IsTen(value)) return Pow10(power);
    const double m = std::pow(value.mantissa, static_cast<double>(power));
    if (std::isinf(m)) {
        // An infinite or NaN mantissa raised stays so; squaring it again would never end.
        if (!IsFinite(value.mantissa)) return Normalize(m, WrapMultiply(value.exponent, power));
        // A normalised mantissa squares below 100, so the square is finite. The square is
        // positive: a negative base to an odd power takes its sign back.
        const BigDouble base = Normalize(value.mantissa, value.exponent);
        // Squaring the base and halving the power keeps the value: 9^400 overflows a double, but
        // becomes (8.1, 1)^200, whose mantissa power is finite. An odd power leaves a half, which
        // Pow accepts because the square is positive.
        const BigDouble result = Pow(PowInteger(base, 2), static_cast<double>(power) / 2.0);
        return value.mantissa < 0.0 && power % 2 != 0 ? Negate(result) : result;
    }
    return Normalize(m, WrapMultiply(value.exponent, power));
}

BigDouble BigDouble::Factorial(const BigDouble& value) noexcept {
    // The formula approximates the gamma function at n, which is (n - 1)!, hence the 1 added:
    // value 4 gives n = 5 and a result of about 24.
    const double n = value.ToDouble() + 1.0;
    const BigDouble base(n / 2.718281828459045 *
                         std::sqrt(n * std::sinh(1.0 / n) + 1.0 / (810.0 * std::pow(n, 6.0))));
    return Pow(base, n) * BigDouble(std::sqrt(6.283185307179586 / n));
}

BigDouble BigDouble::Exp(const BigDouble& value) noexcept {
    return Pow(BigDouble(2.718281828459045), value);
}

BigDouble BigDouble::Sqrt(const BigDouble& value) noexcept {
    if (value.mantissa < 0.0) return NaN;
    // An odd exponent lends one power of ten to the root as the factor sqrt(10): 4000 is (4, 3)
    // and gives 2 x 3.162 x 10^1 = 63.2. For -3 the floor is -2; truncating to -1 would make the
    // result ten times too large.
    if (value.exponent % 2 != 0)
        return Normalize(std::sqrt(value.mantissa) * 3.16227766016838,
                         FloorDivide(value.exponent, 2));
    return Normalize(std::sqrt(value.mantissa), value.exponent / 2);
}

BigDouble BigDouble::Cbrt(const BigDouble& value) noexcept {
    double root = std::pow(std::fabs(value.mantissa), 0.3333333333333333);
    if (value.mantissa < 0.0) root = -root;
    // Floored so that the remainder is 0, 1 or 2 and can index factors, the cube roots of 1, 10
    // and 100. Exponent -4 gives quotient -2 and remainder 2.
    const std::int64_t quotient = FloorDivide(value.exponent, 3);
    const std::int64_t remainder = WrapSubtract(value.exponent, WrapMultiply(quotient, 3));
    constexpr double factors[3] = {1.0, 2.154434690031884, 4.641588833612779};
    return Normalize(root * factors[remainder], quotient);
}

BigDouble BigDouble::Sinh(const BigDouble& value) noexcept {
    return (Exp(value) - Exp(-value)) / BigDouble(2);
}

BigDouble BigDouble::Cosh(const BigDouble& value) noexcept {
    return (Exp(value) + Exp(-value)) / BigDouble(2);
}

// The quotient holds far past a double's range: for 1000, Exp(-1000) is too small to count, both
// parts are half of Exp(1000) and the result is about 1.
BigDouble BigDouble::Tanh(const BigDouble& value) noexcept { return Sinh(value) / Cosh(value); }

double BigDouble::Asinh(const BigDouble& value) noexcept {
    return Ln(value + Sqrt(Pow(value, 2) + BigDouble(1)));
}

double BigDouble::Acosh(const BigDouble& value) noexcept {
    // Strictly between -1 and 1 the radicand is negative, so Sqrt gives NaN and the result is NaN.
    return Ln(value + Sqrt(Pow(value, 2) - BigDouble(1)));
}

double BigDouble::Atanh(const BigDouble& value) noexcept {
    // At 1 the quotient below would divide by zero and at -1 its logarithm would be of zero. A NaN
    // fails this test and propagates through the arithmetic instead.
    if (Abs(value) >= BigDouble(1)) return std::numeric_limits<double>::quiet_NaN();
    return Ln((value + BigDouble(1)) / (One - value)) * 0.5;
}

}  // namespace Qor
