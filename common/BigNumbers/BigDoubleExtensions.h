/*
 * Forwards arithmetic, rounding, comparison, logarithmic, hyperbolic and power calls on a
 * BigDouble to the static members of that class. Nothing is computed or stored here, so special
 * values and errors behave as the static member decides. Arguments come in by const reference and
 * results go back by value, so a caller must use the result: the operand is left as it was.
 * Argument-dependent lookup on a BigDouble searches Qor but not this nested namespace, so callers
 * need to qualify the name or add a using directive.
 */
#pragma once
#include <concepts>
#include <cstdint>

#include "common/BigNumbers/BigDouble.h"

// Free-function forms of the BigDouble operations, each returning the operation of the same name
// and arguments: BigDoubleExtensions::Sqr(x) is BigDouble::Pow(x, 2).
namespace Qor::BigDoubleExtensions {

inline BigDouble Abs(const BigDouble& value) { return BigDouble::Abs(value); }
inline BigDouble Negate(const BigDouble& value) { return BigDouble::Negate(value); }
inline int Sign(const BigDouble& value) { return BigDouble::Sign(value); }
inline BigDouble Round(const BigDouble& value) { return BigDouble::Round(value); }
inline BigDouble Floor(const BigDouble& value) { return BigDouble::Floor(value); }
inline BigDouble Ceiling(const BigDouble& value) { return BigDouble::Ceiling(value); }
inline BigDouble Truncate(const BigDouble& value) { return BigDouble::Truncate(value); }
inline BigDouble Add(const BigDouble& value, const BigDouble& other) {
    return BigDouble::Add(value, other);
}
inline BigDouble Subtract(const BigDouble& value, const BigDouble& other) {
    return BigDouble::Subtract(value, other);
}
inline BigDouble Multiply(const BigDouble& value, const BigDouble& other) {
    return BigDouble::Multiply(value, other);
}
inline BigDouble Divide(const BigDouble& value, const BigDouble& other) {
    return BigDouble::Divide(value, other);
}
inline BigDouble Reciprocate(const BigDouble& value) { return BigDouble::Reciprocate(value); }
inline BigDouble Max(const BigDouble& value, const BigDouble& other) {
    return BigDouble::Max(value, other);
}
inline BigDouble Min(const BigDouble& value, const BigDouble& other) {
    return BigDouble::Min(value, other);
}
// The logarithms return plain double because the result is about the size of the exponent, a
// 64-bit integer, which is well within double's range.
inline double AbsLog10(const BigDouble& value) { return BigDouble::AbsLog10(value); }
inline double Log10(const BigDouble& value) { return BigDouble::Log10(value); }
inline double Log(const BigDouble& value, const BigDouble& base) {
    return BigDouble::Log(value, base);
}
// An int base also lands here: Log(x, 2) converts 2 to double, as a standard conversion outranks a
// user-defined one to BigDouble.
inline double Log(const BigDouble& value, double base) { return BigDouble::Log(value, base); }
inline double Log2(const BigDouble& value) { return BigDouble::Log2(value); }
inline double Ln(const BigDouble& value) { return BigDouble::Ln(value); }
// The result stays a BigDouble since it soon outgrows double: Exp(1000) is about 1.97e434.
inline BigDouble Exp(const BigDouble& value) { return BigDouble::Exp(value); }
inline BigDouble Sinh(const BigDouble& value) { return BigDouble::Sinh(value); }
inline BigDouble Cosh(const BigDouble& value) { return BigDouble::Cosh(value); }
inline BigDouble Tanh(const BigDouble& value) { return BigDouble::Tanh(value); }
inline double Asinh(const BigDouble& value) { return BigDouble::Asinh(value); }
inline double Acosh(const BigDouble& value) { return BigDouble::Acosh(value); }
inline double Atanh(const BigDouble& value) { return BigDouble::Atanh(value); }
inline BigDouble Pow(const BigDouble& value, const BigDouble& power) {
    return BigDouble::Pow(value, power);
}
// Catches integer powers of every width. Without it Pow(x, 3) would turn 3 into a double and take
// the overload below.
template <std::integral T>
BigDouble Pow(const BigDouble& value, T power) {
    // Converting an int to int64 or to double ranks equally in overload resolution, so the cast
    // names the integer form outright. The power must fit in int64.
    return BigDouble::Pow(value, static_cast<std::int64_t>(power));
}
inline BigDouble Pow(const BigDouble& value, double power) { return BigDouble::Pow(value, power); }
inline BigDouble Factorial(const BigDouble& value) { return BigDouble::Factorial(value); }
inline BigDouble Sqrt(const BigDouble& value) { return BigDouble::Sqrt(value); }
inline BigDouble Cbrt(const BigDouble& value) { return BigDouble::Cbrt(value); }
inline BigDouble Sqr(const BigDouble& value) { return BigDouble::Pow(value, std::int64_t{2}); }

}  // namespace Qor::BigDoubleExtensions
