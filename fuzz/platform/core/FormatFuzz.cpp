// Feeds arbitrary bytes to composite formatting, the number formats and the invariant parsers.
// The bytes up to the first NUL are a composite pattern, the rest a number format. The only
// error allowed is a FormatException; anything else, a crash or a sanitizer report, is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

using namespace Qor::Platform;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (const FormatException& error) {
        Check(error.Message().size() > 0);
    }
}

void FormatNumbers(std::string_view format, const Culture& culture) {
    constexpr double doubles[] = {0.0,
                                  -0.0,
                                  1234.5678,
                                  -0.125,
                                  2.5,
                                  1e15,
                                  1e-5,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::infinity()};
    for (const double value : doubles) Guarded([&] { ToString(value, format, culture); });
    for (const float value : {0.1f, -99.95f, 3.4e38f})
        Guarded([&] { ToString(value, format, culture); });
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{1234567},
                                     std::numeric_limits<std::int64_t>::min()})
        Guarded([&] { ToString(value, format, culture); });
    Guarded([&] { ToString(std::numeric_limits<std::uint64_t>::max(), format, culture); });
    Guarded([&] { ToString(-1, format, culture); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view pattern = input.substr(0, split);
    const std::string_view format =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    static const Culture german = Culture::Named("de-DE");
    static const Culture french = Culture::Named("fr-FR");

    Guarded([&] { Format(pattern, 42, "text", -1234.5678, 0.5f, true, std::int64_t{-9}); });
    Guarded([&] { Format(french, pattern, 0.125, std::uint64_t{7}); });
    Guarded([&] { Format(pattern); });

    FormatNumbers(format, Culture::Invariant());
    FormatNumbers(format, german);
    FormatNumbers(input, french);  // the whole input as one number format

    // Parsing never throws; a double that is read back formats and reads again to itself.
    double value = 0;
    if (TryParseDouble(input, value) && std::isfinite(value)) {
        double again = 0;
        Check(TryParseDouble(ToString(value, "R", Culture::Invariant()), again));
        Check(again == value);
    }
    std::int64_t integer = 0;
    if (TryParseInt64(input, integer)) {
        std::int64_t again = 0;
        Check(TryParseInt64(ToString(integer, "D", Culture::Invariant()), again) &&
              again == integer);
    }
    std::int32_t small = 0;
    TryParseInt32(input, small);
    return 0;
}
