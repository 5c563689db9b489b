#pragma once
#include <memory>
#include <vector>

#include "platform/core/Affine2D.h"
#include "platform/services/IRandom.h"
#include "platform/world/Particle.h"
#include "platform/world/ParticleSettings.h"
#include "platform/world/ParticleStopBehavior.h"

namespace Qor::Platform::World {

// The CPU particle system without its node: births, motion and deaths of particles over time,
// deterministic for a given random source and sequence of calls.
//
// Playing: Play starts emitting at cycle time 0 (it does nothing while already playing). While
// emitting, a cycle of `duration` seconds runs: particles are born at `rateOverTime` per second,
// evenly spread (the k-th since Play exactly when rate x the time spent emitting reaches k,
// however the time is cut into steps and cycles), and each burst's count when the cycle time passes
// the burst's time (a burst at or beyond the duration never fires). A looping system then starts
// the next cycle; one that does not loop stops emitting when its cycle ends, and stops playing once
// its last particle has died. Stop ends emission at once (and playing); with StopEmittingAndClear
// it also removes every particle. Emit(n) gives birth to n particles now, whether playing or not.
//
// Each Simulate(delta): live particles age by delta (velocity += gravity x delta, then position
// += velocity x delta) and those whose age reaches their lifetime die; then, while emitting, the
// step's births happen, cycle part by cycle part, each particle aged by the part of the step
// after its birth (so the outcome barely depends on how time is cut into frames). A delta that is
// negative, NaN or infinite counts as 0.
//
// A birth draws from the random source in this order: lifetime, speed, size, colour (each only
// when it is random), then the shape's draws (Point: one Value for the direction; Circle: one
// InsideUnitCircle, plus a Value for the direction when the point is the centre). Births past
// maxParticles do not happen and draw nothing. Born positions and velocities are in the emitter's
// space, mapped by `emitterToWorld` in World simulation space.
//
// Settings are checked when given (ArgumentOutOfRangeException, the setting's name as parameter:
// "The duration must be a finite number above 0" (duration), "The emission rate must be a finite
// number that is not negative" (rateOverTime), "The particle limit must not be negative"
// (maxParticles), "Start values must be finite numbers" (startLifetime, startSpeed, startSize),
// "A burst needs a finite time and a count that is not negative" (bursts), "The shape's radius
// must be a finite number that is not negative" (shape), "The value must be finite" (gravity,
// endSizeFactor, shape)); a refused setting changes nothing. Emit's count must not be negative
// (ArgumentOutOfRangeException "count"). The random source must not be null
// (ArgumentNullException "random").
class ParticleSimulation {
public:
    ParticleSimulation(ParticleSettings settings, std::shared_ptr<Services::IRandom> random);

    const ParticleSettings& Settings() const noexcept { return settings; }
    // Live particles stay (also beyond a smaller limit); the cycle time is kept.
    void SetSettings(ParticleSettings value);
    Services::IRandom& Random() noexcept { return *random; }

    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear() noexcept { particles.clear(); }
    void Emit(int count, const Affine2D& emitterToWorld = Affine2D::Identity());
    void Simulate(float deltaTime, const Affine2D& emitterToWorld = Affine2D::Identity());

    bool IsPlaying() const noexcept { return playing; }
    bool IsEmitting() const noexcept { return emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const noexcept { return playing || !particles.empty(); }
    int ParticleCount() const noexcept { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const noexcept { return particles; }
    // Seconds into the current cycle.
    float Time() const noexcept { return static_cast<float>(cycleTime); }
    float Duration() const noexcept { return settings.duration; }

private:
    static void Check(const ParticleSettings& value);
    // Gives birth to one particle `age` seconds old (it dies unborn when that reaches its life).
    void Spawn(float age, const Affine2D& emitterToWorld);
    Vector2 RandomDirection();

    ParticleSettings settings;
    std::shared_ptr<Services::IRandom> random;
    std::vector<Particle> particles;
    double cycleTime = 0.0;
    double owed = 0.0;  // the fraction of a particle the rate has accrued
    bool playing = false;
    bool emitting = false;
};

}  // namespace Qor::Platform::World
