// Hot-path costs of BigDouble beside double and, when its headers are installed,
// Boost.Multiprecision's cpp_bin_float_50. Each iteration works on the next pair of a table of
// 1024 values of game-like magnitudes, so neither the compiler nor the branch predictor sees one
// fixed pair.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Culture.h"

#if __has_include(<boost/multiprecision/cpp_bin_float.hpp>)
#include <boost/multiprecision/cpp_bin_float.hpp>
// Guards the whole Boost section below: without the header its benchmarks are neither compiled nor
// registered, and the rest of the file still builds.
#define QOR_BENCH_BOOST 1
#endif

namespace {

using Qor::BigDouble;

// Must stay a power of two, because the loops wrap their index with `i & Mask` in place of a
// division: with 1024 entries, index 1025 becomes 1.
constexpr std::size_t Count = 1024;
constexpr std::size_t Mask = Count - 1;

// Amounts and damages: mantissas in [1, 10), exponents 0..40, one in eight negative.
std::vector<double> Mantissas(std::uint64_t seed) {
    // A fixed seed makes each run of the same build work on the same numbers, so timings can be
    // compared between runs.
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::vector<double> values(Count);
    for (double& v : values) v = (random() % 8 == 0 ? -1.0 : 1.0) * mantissa(random);
    return values;
}

// Gives exponents from 0 to range - 1, so a range of 20 yields 0 to 19. The range must be
// positive, since it is the divisor of the remainder.
std::vector<std::int64_t> Exponents(std::uint64_t seed, int range) {
    std::mt19937_64 random(seed);
    std::vector<std::int64_t> values(Count);
    for (auto& v : values) v = static_cast<std::int64_t>(random() % static_cast<unsigned>(range));
    return values;
}

std::vector<BigDouble> Bigs(std::uint64_t seed, int exponentRange) {
    const auto m = Mantissas(seed);
    // The next seed gives the exponents a sequence of their own, apart from the draws that made
    // this table's mantissas.
    const auto e = Exponents(seed + 1, exponentRange);
    std::vector<BigDouble> values;
    for (std::size_t i = 0; i < Count; ++i) values.emplace_back(m[i], e[i]);
    return values;
}

// Converts the very values Bigs makes for the same arguments, so the double benchmarks work on the
// same amounts. With the ranges used here the exponents stay below 40, far inside what a double
// can hold.
std::vector<double> Doubles(std::uint64_t seed, int exponentRange) {
    const auto bigs = Bigs(seed, exponentRange);
    std::vector<double> values;
    for (const auto& b : bigs) values.push_back(b.ToDouble());
    return values;
}

// Exponents within 0..20: most pairs add within the 17-digit gap, as amounts and costs do.
const std::vector<BigDouble>& Left() {
    // Built on the first call and kept. The benchmarks fetch the table before their timing loop,
    // so building it is not measured.
    static const auto values = Bigs(1, 20);
    return values;
}
const std::vector<BigDouble>& Right() {
    static const auto values = Bigs(2, 20);
    return values;
}

// Times one call of `op` per iteration, walking both tables in step. Each table must hold at least
// Count elements, as the index is masked but not checked. The operation is a template parameter,
// so the compiler can inline the lambda and the loop does not pay for an indirect call.
template <class T, class Op>
void RunBinary(benchmark::State& state, const std::vector<T>& left, const std::vector<T>& right,
               Op op) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = op(left[i & Mask], right[i & Mask]);
        // Without this the compiler could drop the unused result and the operation with it.
        benchmark::DoNotOptimize(result);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- BigDouble ------------------------------------------------------------------------------

void BM_BigDouble_Add(benchmark::State& state) {
    RunBinary(state, Left(), Right(), [](const BigDouble& a, const BigDouble& b) { return a + b; });
}
BENCHMARK(BM_BigDouble_Add);

void BM_BigDouble_AddChain(benchmark::State& state) {  // latency: each sum feeds the next
    const auto& values = Left();
    BigDouble total = BigDouble::Zero;
    std::size_t i = 0;
    for (auto _ : state) {
        // Abs folds a negative sum back, so 3 + -5 goes on as 2 and the total never drops below
        // zero. The time per step therefore covers an addition and an Abs.
        total = BigDouble::Abs(total + values[i & Mask]);
        ++i;
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigDouble_AddChain);

void BM_BigDouble_Multiply(benchmark::State& state) {
    RunBinary(state, Left(), Right(), [](const BigDouble& a, const BigDouble& b) { return a * b; });
}
BENCHMARK(BM_BigDouble_Multiply);

void BM_BigDouble_Divide(benchmark::State& state) {
    RunBinary(state, Left(), Right(), [](const BigDouble& a, const BigDouble& b) { return a / b; });
}
BENCHMARK(BM_BigDouble_Divide);

void BM_BigDouble_Compare(benchmark::State& state) {
    RunBinary(state, Left(), Right(), [](const BigDouble& a, const BigDouble& b) { return a < b; });
}
BENCHMARK(BM_BigDouble_Compare);

void BM_BigDouble_CompareTo(benchmark::State& state) {
    RunBinary(state, Left(), Right(),
              [](const BigDouble& a, const BigDouble& b) { return a.CompareTo(b); });
}
BENCHMARK(BM_BigDouble_CompareTo);

void BM_BigDouble_ToString(benchmark::State& state) {
    // Chosen before the loop so that switching culture is not timed. Nothing here puts the former
    // culture back.
    Qor::Platform::Culture::SetCurrent(Qor::Platform::Culture::Named("en-US"));
    // Static because the library may call a benchmark function several times while it settles the
    // iteration count; the table is then built only once.
    static const auto values = Bigs(3, 40);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = values[i & Mask].ToString();
        benchmark::DoNotOptimize(text);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigDouble_ToString);

void BM_BigDouble_ToStringFormat(benchmark::State& state) {
    static const auto values = Bigs(4, 40);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = values[i & Mask].ToString("E2");
        benchmark::DoNotOptimize(text);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigDouble_ToStringFormat);

// Configuration texts: plain amounts and the exponent form.
const std::vector<std::string>& Texts() {
    // The lambda runs once, when the static is initialised. The three forms alternate by index: n
    // = 12345 would give "12345", "5.45e45" (12345 % 300 is 45) or "12345.4" (12345 % 7 is 4).
    // Exponents stop at 299.
    static const auto texts = [] {
        std::vector<std::string> result;
        std::mt19937_64 random(5);
        for (std::size_t i = 0; i < Count; ++i) {
            const auto n = random() % 100000;
            switch (i % 3) {
                case 0:
                    result.push_back(std::to_string(n));
                    break;
                case 1:
                    result.push_back(std::to_string(n % 10) + "." + std::to_string(n % 100) + "e" +
                                     std::to_string(n % 300));
                    break;
                default:
                    result.push_back(std::to_string(n) + "." + std::to_string(n % 7));
                    break;
            }
        }
        return result;
    }();
    return texts;
}

// Includes reading all three text forms in turn, so the figure is an average over them and not the
// cost of one form.
void BM_BigDouble_Parse(benchmark::State& state) {
    const auto& texts = Texts();
    std::size_t i = 0;
    for (auto _ : state) {
        BigDouble value = BigDouble::Parse(texts[i & Mask]);
        benchmark::DoNotOptimize(value);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigDouble_Parse);

// ---- double, for scale ----------------------------------------------------------------------

const std::vector<double>& LeftDoubles() {
    // Same seed and range as Left(), and RightDoubles() likewise matches Right(), so each double
    // pair mirrors a BigDouble pair. Change them together or the comparison loses its meaning.
    static const auto values = Doubles(1, 20);
    return values;
}
const std::vector<double>& RightDoubles() {
    static const auto values = Doubles(2, 20);
    return values;
}

void BM_Double_Add(benchmark::State& state) {
    RunBinary(state, LeftDoubles(), RightDoubles(), [](double a, double b) { return a + b; });
}
BENCHMARK(BM_Double_Add);

void BM_Double_Multiply(benchmark::State& state) {
    RunBinary(state, LeftDoubles(), RightDoubles(), [](double a, double b) { return a * b; });
}
BENCHMARK(BM_Double_Multiply);

void BM_Double_Compare(benchmark::State& state) {
    RunBinary(state, LeftDoubles(), RightDoubles(), [](double a, double b) { return a < b; });
}
BENCHMARK(BM_Double_Compare);

void BM_Double_ToString(benchmark::State& state) {
    // Same seed and range as in BM_BigDouble_ToString. std::to_string writes fixed notation with
    // six decimals, so a value with exponent 39 becomes 40 digits before the point; part of the
    // cost is that length.
    static const auto values = Doubles(3, 40);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = std::to_string(values[i & Mask]);
        benchmark::DoNotOptimize(text);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Double_ToString);

// ---- Boost.Multiprecision cpp_bin_float_50 --------------------------------------------------

#ifdef QOR_BENCH_BOOST
using Float50 = boost::multiprecision::cpp_bin_float_50;

std::vector<Float50> Floats50(std::uint64_t seed) {
    const auto bigs = Bigs(seed, 20);
    std::vector<Float50> values;
    for (const auto& b : bigs)
        values.push_back(Float50(b.Mantissa()) *
                         boost::multiprecision::pow(Float50(10), b.Exponent()));
    return values;
}

void BM_Float50_Add(benchmark::State& state) {
    static const auto left = Floats50(1);
    static const auto right = Floats50(2);
    // Naming Float50 in the lambda makes it return a finished number. Where a Boost number type
    // uses expression templates, a bare `a + b` would return an unevaluated expression, and the
    // addition would not be timed.
    RunBinary(state, left, right,
              [](const Float50& a, const Float50& b) { return Float50(a + b); });
}
BENCHMARK(BM_Float50_Add);

void BM_Float50_Multiply(benchmark::State& state) {
    static const auto left = Floats50(1);
    static const auto right = Floats50(2);
    RunBinary(state, left, right,
              [](const Float50& a, const Float50& b) { return Float50(a * b); });
}
BENCHMARK(BM_Float50_Multiply);

void BM_Float50_Compare(benchmark::State& state) {
    static const auto left = Floats50(1);
    static const auto right = Floats50(2);
    RunBinary(state, left, right, [](const Float50& a, const Float50& b) { return a < b; });
}
BENCHMARK(BM_Float50_Compare);

void BM_Float50_ToString(benchmark::State& state) {
    // Shares its seed with the other ToString benchmarks, but Floats50 keeps exponents below 20
    // where those go up to 39, so the numbers are not the same.
    static const auto values = Floats50(3);
    std::size_t i = 0;
    for (auto _ : state) {
        // Asks for three significant digits, not the full 50.
        std::string text = values[i & Mask].str(3);
        benchmark::DoNotOptimize(text);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Float50_ToString);

void BM_Float50_Parse(benchmark::State& state) {
    // The same texts as BM_BigDouble_Parse, so the two parsers can be compared directly.
    const auto& texts = Texts();
    std::size_t i = 0;
    for (auto _ : state) {
        Float50 value(texts[i & Mask]);
        benchmark::DoNotOptimize(value);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Float50_Parse);
#endif

}  // namespace
