// Any text given to BigDouble::Parse either fails with one of the system's errors or gives a value
// whose arithmetic and text forms run without crashing or undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Exceptions.h"

namespace {

using Qor::BigDouble;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void Exercise(const BigDouble& value, std::string_view format) {
    const BigDouble other(2.5, 7);
    for (const BigDouble& result :
         {value + other, value - value, value * value, value / other, other / value,
          BigDouble::Round(value), BigDouble::Floor(value), BigDouble::Ceiling(value),
          BigDouble::Truncate(value), BigDouble::Sqrt(value), BigDouble::Cbrt(value),
          BigDouble::Pow(value, 3), BigDouble::Pow(value, 0.5), BigDouble::Pow(other, value),
          BigDouble::Max(value, other), BigDouble::Min(value, other)}) {
        const double mantissa = std::fabs(result.Mantissa());
        // Every result is normalised: zero, or a mantissa in [1, 10); NaN and infinities keep
        // any exponent.
        Check(!std::isfinite(mantissa) || mantissa == 0.0 || (mantissa >= 1.0 && mantissa < 10.0));
    }
    (void)value.ToDouble();
    (void)value.GetHashCode();
    (void)(value < other);
    (void)value.CompareTo(other);
    const std::string display = value.ToString();
    Check(!display.empty() && display.size() < 64);
    for (const char* fixed : {"G", "E2", "F2", "R", "E", "F"}) {
        const std::string text = value.ToString(fixed);
        Check(!text.empty() && text.size() < 1200);  // the fixed form stays bounded
    }
    try {
        (void)value.ToString(format);
    } catch (const Qor::Platform::FormatException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first three bytes double as a format string for the general forms.
    const std::string_view format = input.substr(0, 3);
    try {
        const BigDouble value = BigDouble::Parse(input);
        if (std::isfinite(value.Mantissa()) && value.Mantissa() != 0.0) {
            const double mantissa = std::fabs(value.Mantissa());
            Check(mantissa >= 1.0 && mantissa < 10.0);
        }
        Exercise(value, format);
    } catch (const Qor::Platform::Exception&) {
        // FormatException, OverflowException, "Invalid argument: ": refused input.
    }
    return 0;
}
