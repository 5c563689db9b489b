#pragma once
#include <array>
#include <cstdint>

#include "platform/services/IRandom.h"

namespace Qor::Platform::Services {

// A reproducible IRandom: the same seed gives the same draws on every compiler, standard library
// and machine with IEEE floats. The generator is xoshiro256** (period 2^256 - 1), its state
// filled from the seed by SplitMix64; the forms are made from its 64-bit outputs by integer
// arithmetic and exact float steps only:
//   Value()            k / 2^24 with k uniform in [0, 2^24] (every result exactly a float);
//   Range(float, float) min + (max - min) * Value(), computed in double, rounded once to float
//                       and kept within the bounds; Value() 0 gives min and 1 gives max exactly;
//   Range(int, int)     min + k with k uniform in [0, max - min), by rejection (no modulo bias);
//   InsideUnitCircle()  two draws of the form 2 * Value() - 1, redrawn until inside the disk.
// Not for secrets (see StrongRandomBytes). Not thread-safe.
class SeededRandom final : public IRandom {
public:
    explicit SeededRandom(std::uint64_t seed);
    // Starts from a raw generator state (not all zero), for tests against published outputs.
    static SeededRandom FromState(const std::array<std::uint64_t, 4>& state);

    float Value() override;
    float Range(float min, float max) override;
    int Range(int min, int max) override;
    Vector2 InsideUnitCircle() override;

    // The generator's next raw output.
    std::uint64_t NextUInt64();
    // Uniform in [0, bound); bound must be above 0.
    std::uint64_t NextBelow(std::uint64_t bound);

private:
    SeededRandom() = default;

    std::array<std::uint64_t, 4> state{};
};

}  // namespace Qor::Platform::Services
