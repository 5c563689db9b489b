// Composite formatting and number formats on the paths the system takes most: a two-argument
// message (must stay at or below 300 ns), a grouped whole number, and items with numbers.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Culture.h"
#include "platform/core/Format.h"

using namespace Qor::Platform;

namespace {

void FormatTwoTexts(benchmark::State& state) {
    for (auto _ : state) {
        // Both arguments are text, so this measures template parsing and copying without any
        // number conversion.
        std::string text =
            Format("Key {0} already bound to type {1}", "abc", "Qor.Items.IInventory");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatTwoTexts);

void FormatIntAndDouble(benchmark::State& state) {
    int count = 3;
    double seconds = 0.0123;
    for (auto _ : state) {
        // Passing the inputs through DoNotOptimize in each pass stops the compiler from treating
        // them as known constants and working out part of the result ahead of time.
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(seconds);
        std::string text = Format("Bootstrapper {0} completed in {1} seconds", count, seconds);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatIntAndDouble);

void FormatIntAndDoubleWithFormats(benchmark::State& state) {
    int count = 1234567;
    double share = 0.4567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(share);
        // Argument 1 is used twice with different formats, so three items are formatted from two
        // arguments. For 0.4567, P0 scales to a whole percentage, 46, while 0.## keeps at most two
        // decimals, 0.46.
        std::string text = Format("{0:N0} items, {1:P0} done, {1:0.##}", count, share);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(FormatIntAndDoubleWithFormats);

void ToStringN0(benchmark::State& state) {
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        // N0 rounds to a whole number and groups it: 1234.5678 becomes 1,235 with comma grouping.
        std::string text = ToString(value, "N0");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ToStringN0);

void ToStringShortest(benchmark::State& state) {
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = ToString(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ToStringShortest);

void ToStringCustom(benchmark::State& state) {
    double value = 1.23456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        // At most two decimals are kept, so 1.23456 gives 1.23.
        std::string text = ToString(value, "0.##");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ToStringCustom);

void CurrentCulture(benchmark::State& state) {
    // Taking the address measures the access alone, with no copy of the culture.
    for (auto _ : state) benchmark::DoNotOptimize(&Culture::Current());
}
BENCHMARK(CurrentCulture);

void ParseDouble(benchmark::State& state) {
    for (auto _ : state) {
        double value = 0;
        // The input has a group separator as well as a decimal point, so the parser must handle
        // both. Success flag and parsed value are each kept alive.
        benchmark::DoNotOptimize(TryParseDouble("1,234.5678", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(ParseDouble);

}  // namespace
