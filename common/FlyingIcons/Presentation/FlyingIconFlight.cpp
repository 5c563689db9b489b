/*
 * Moves icon particles by arithmetic on their age. Emit appends them, Step ages them and drops the
 * finished ones, and PositionOf works out a place from the age alone, so no position is stored
 * between steps. The birth counter survives clearing, so later bursts continue the spread of
 * directions instead of repeating it.
 */
#include "common/FlyingIcons/Presentation/FlyingIconFlight.h"

#include <algorithm>
#include <cmath>

namespace Qor::FlyingIcons::Presentation {

namespace {

constexpr float GoldenAngle = 2.39996323f;

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float EaseIn(float t) { return t * t; }

}  // namespace

void FlyingIconFlight::Emit(int count, Platform::Vector2 from) {
    for (int i = 0; i < count; ++i) {
        const float angle = GoldenAngle * static_cast<float>(births);
        // The fraction stays in [0, 1): birth 1 gives about 0.618 and birth 2 about 0.236, so at
        // 0.8 seconds birth 1 flies about 0.874 seconds.
        const float spread = std::fmod(static_cast<float>(births) * 0.618034f, 1.0f);
        ++births;
        particles.push_back(Particle{from,
                                     {std::cos(angle), std::sin(angle)},
                                     0.0f,
                                     settings.flightSeconds * (1.0f + 0.15f * spread)});
    }
}

int FlyingIconFlight::Step(float deltaTime) {
    int landed = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle& particle = particles[i];
        particle.age += deltaTime;
        if (particle.age >= particle.flightSeconds) {
            ++landed;
            continue;
        }
        // Survivors slide down over the landed ones, which keeps them in birth order.
        if (kept != i) particles[kept] = particle;
        ++kept;
    }
    particles.resize(kept);
    return landed;
}

Platform::Vector2 FlyingIconFlight::PositionOf(const Particle& particle) const noexcept {
    // A flight time of zero counts as finished, which avoids the division.
    const float u = particle.flightSeconds > 0.0f
                        ? std::clamp(particle.age / particle.flightSeconds, 0.0f, 1.0f)
                        : 1.0f;
    const float burst = EaseOut(std::min(1.0f, u / BurstShare));
    const Platform::Vector2 scattered{
        particle.start.x + particle.direction.x * settings.burstDistance * burst,
        particle.start.y + particle.direction.y * settings.burstDistance * burst};
    if (u <= BurstShare) return scattered;
    // Home starts at 0 where the burst ends, so the two phases meet without a jump. At u = 0.65 it
    // is 0.25, leaving three quarters of the scattered offset.
    const float home = EaseIn((u - BurstShare) / (1.0f - BurstShare));
    return {scattered.x * (1.0f - home), scattered.y * (1.0f - home)};
}

}  // namespace Qor::FlyingIcons::Presentation
