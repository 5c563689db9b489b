#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"

namespace Qor::FlyingIcons::Presentation {

// The flight of icon particles, in the local space of the counter they fly to (the counter at
// the origin). A particle born at the emission point bursts out along its own direction for the
// first BurstShare of its flight (easing out), then homes in on the origin (easing in) and lands
// when its flight time is over. Directions and flight times are spread by the particle's birth
// index (golden-angle directions, flight times up to 15 % longer), so the same emissions always
// fly the same way; no random source is needed.
//
// Step advances every particle and returns how many landed in that step; landed particles leave
// at once. Allocation: Emit grows the particle list only beyond its largest size so far; Step
// allocates nothing. Main thread only.
class FlyingIconFlight {
public:
    static constexpr float BurstShare = 0.3f;

    struct Settings {
        float flightSeconds = 0.8f;
        float burstDistance = 60.0f;
    };

    struct Particle {
        Platform::Vector2 start;
        Platform::Vector2 direction;
        float age = 0.0f;
        float flightSeconds = 0.0f;
    };

    FlyingIconFlight() = default;
    explicit FlyingIconFlight(Settings settings) : settings(settings) {}

    const Settings& GetSettings() const noexcept { return settings; }
    void SetSettings(Settings value) noexcept { settings = value; }

    void Emit(int count, Platform::Vector2 from);
    int Step(float deltaTime);
    void Clear() noexcept { particles.clear(); }

    int LiveCount() const noexcept { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const noexcept { return particles; }
    Platform::Vector2 PositionOf(const Particle& particle) const noexcept;
    void Reserve(std::size_t count) { particles.reserve(count); }

private:
    Settings settings;
    std::vector<Particle> particles;
    std::uint32_t births = 0;
};

}  // namespace Qor::FlyingIcons::Presentation
