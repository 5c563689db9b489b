#include "platform/services/SeededRandom.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Services {
namespace {

constexpr std::uint64_t UnitSteps = std::uint64_t{1} << 24;  // Value() = k / UnitSteps

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
    for (auto& word : state) word = SplitMix64(seed);
}

SeededRandom SeededRandom::FromState(const std::array<std::uint64_t, 4>& state) {
    if (state == std::array<std::uint64_t, 4>{})
        throw ArgumentException("The generator state must not be all zero", "state");
    SeededRandom random;
    random.state = state;
    return random;
}

std::uint64_t SeededRandom::NextUInt64() {
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

std::uint64_t SeededRandom::NextBelow(std::uint64_t bound) {
    if (bound == 0) throw ArgumentOutOfRangeException("bound", "The bound must be above 0");
    // Outputs below `threshold` would make the low residues more likely; 2^64 mod bound of
    // them are skipped.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t x = NextUInt64();
        if (x >= threshold) return x % bound;
    }
}

float SeededRandom::Value() {
    return static_cast<float>(NextBelow(UnitSteps + 1)) / static_cast<float>(UnitSteps);
}

float SeededRandom::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max))
        throw ArgumentException("Range bounds must be finite numbers");
    const float t = Value();
    if (t == 0.0f) return min;  // the ends exactly, even where the span below cannot be exact
    if (t == 1.0f) return max;
    // Separate statements: no fused multiply-add may change the rounding.
    const double span = static_cast<double>(max) - static_cast<double>(min);
    const double offset = span * t;
    const float result = static_cast<float>(static_cast<double>(min) + offset);
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

int SeededRandom::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(NextBelow(span)));
}

Vector2 SeededRandom::InsideUnitCircle() {
    // x = (k - 2^23) / 2^23 with k in [0, 2^24] is exact in float, and whether the point lies in
    // the disk is decided on the integers, so no rounding can move a point across its edge.
    constexpr std::int64_t Half = static_cast<std::int64_t>(UnitSteps / 2);
    for (;;) {
        const std::int64_t a = static_cast<std::int64_t>(NextBelow(UnitSteps + 1)) - Half;
        const std::int64_t b = static_cast<std::int64_t>(NextBelow(UnitSteps + 1)) - Half;
        if (a * a + b * b <= Half * Half)
            return {static_cast<float>(a) / static_cast<float>(Half),
                    static_cast<float>(b) / static_cast<float>(Half)};
    }
}

}  // namespace Qor::Platform::Services
