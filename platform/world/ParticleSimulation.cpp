/*
 * Moves and ages the live particles, drops the expired ones, then adds those born during the step
 * from bursts and a steady rate. Play and Stop switch emission, and Simulate does the work by
 * cutting each step where a cycle ends. Births, including those Emit asks for, go through Spawn,
 * which applies the particle limit and lets a newborn catch up with the time since its birth.
 * Settings are checked before they are used, at construction and on replacement.
 */
#include "platform/world/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::World {

namespace {

constexpr double Pi = std::numbers::pi;

bool Finite(float value) { return std::isfinite(value); }
bool Finite(Vector2 value) { return std::isfinite(value.x) && std::isfinite(value.y); }
bool Finite(const MinMaxFloat& value) { return Finite(value.min) && Finite(value.max); }

// Velocity changes before position, so the result depends on the step size: from rest under a
// gravity of -10, one step of 0.5 seconds gives a velocity of -5 and a move of -2.5.
void Advance(Particle& particle, float seconds, Vector2 gravity) {
    particle.velocity += gravity * seconds;
    particle.position += particle.velocity * seconds;
    particle.age += seconds;
}

Vector2 Direction(double degrees) {
    const double radians = degrees * Pi / 180.0;
    return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

}  // namespace

ParticleSimulation::ParticleSimulation(ParticleSettings settings,
                                       std::shared_ptr<Services::IRandom> random)
    : settings(std::move(settings)), random(std::move(random)) {
    // The parameter of the same name has been moved from, so the test must read the member.
    if (this->random == nullptr) throw ArgumentNullException("random");
    Check(this->settings);
}

void ParticleSimulation::Check(const ParticleSettings& value) {
    if (!Finite(value.duration) || !(value.duration > 0.0f))
        throw ArgumentOutOfRangeException("duration",
                                          "The duration must be a finite number above 0");
    if (!Finite(value.rateOverTime) || value.rateOverTime < 0.0f)
        throw ArgumentOutOfRangeException(
            "rateOverTime", "The emission rate must be a finite number that is not negative");
    if (value.maxParticles < 0)
        throw ArgumentOutOfRangeException("maxParticles",
                                          "The particle limit must not be negative");
    if (!Finite(value.startLifetime))
        throw ArgumentOutOfRangeException("startLifetime", "Start values must be finite numbers");
    if (!Finite(value.startSpeed))
        throw ArgumentOutOfRangeException("startSpeed", "Start values must be finite numbers");
    if (!Finite(value.startSize))
        throw ArgumentOutOfRangeException("startSize", "Start values must be finite numbers");
    for (const ParticleBurst& burst : value.bursts)
        if (!Finite(burst.time) || burst.count < 0)
            throw ArgumentOutOfRangeException(
                "bursts", "A burst needs a finite time and a count that is not negative");
    if (!Finite(value.shape.radius) || value.shape.radius < 0.0f)
        throw ArgumentOutOfRangeException(
            "shape", "The shape's radius must be a finite number that is not negative");
    if (!Finite(value.shape.position) || !Finite(value.shape.startDegrees) ||
        !Finite(value.shape.arcDegrees))
        throw ArgumentOutOfRangeException("shape", "The value must be finite");
    if (!Finite(value.gravity))
        throw ArgumentOutOfRangeException("gravity", "The value must be finite");
    if (!Finite(value.endSizeFactor))
        throw ArgumentOutOfRangeException("endSizeFactor", "The value must be finite");
}

void ParticleSimulation::SetSettings(ParticleSettings value) {
    // Throws before the assignment, so refused settings leave the current ones in force.
    Check(value);
    settings = std::move(value);
    // Keeps the cycle time below the duration: at 4 seconds, a new duration of 3 restarts the
    // cycle. Otherwise Simulate would get a negative part and leave its loop without emitting.
    if (cycleTime >= settings.duration) cycleTime = 0.0;
}

void ParticleSimulation::Play() {
    // A second call does not restart the cycle, even when emission has ended and only live
    // particles keep the system playing.
    if (playing) return;
    playing = true;
    emitting = true;
    cycleTime = 0.0;
    owed = 0.0;
}

void ParticleSimulation::Stop(ParticleStopBehavior behavior) {
    playing = false;
    emitting = false;
    // Without the clear, particles already born live on, since Simulate advances them whether or
    // not the system is playing.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles.clear();
}

void ParticleSimulation::Emit(int count, const Affine2D& emitterToWorld) {
    if (count < 0) throw ArgumentOutOfRangeException("count", "The count must not be negative");
    for (int i = 0; i < count; ++i) Spawn(0.0f, emitterToWorld);
}

Vector2 ParticleSimulation::RandomDirection() {
    const ParticleShape& shape = settings.shape;
    // A start of 45 and an arc of 90 turn a draw of 0.5 into 90 degrees.
    return Direction(static_cast<double>(shape.startDegrees) +
                     static_cast<double>(shape.arcDegrees) * random->Value());
}

void ParticleSimulation::Spawn(float age, const Affine2D& emitterToWorld) {
    // Tested before the draws, so a refused birth takes nothing from the random source.
    if (particles.size() >= static_cast<std::size_t>(settings.maxParticles)) return;
    Particle particle;
    particle.lifetime = settings.startLifetime.Evaluate(*random);
    const float speed = settings.startSpeed.Evaluate(*random);
    particle.startSize = settings.startSize.Evaluate(*random);
    particle.startColor = settings.startColor.Evaluate(*random);

    const ParticleShape& shape = settings.shape;
    Vector2 direction;
    Vector2 position = shape.position;
    if (shape.kind == ParticleShapeKind::Point) {
        direction = RandomDirection();
    } else {
        const Vector2 point = random->InsideUnitCircle();
        const float distance = point.Length();
        // A point exactly at the centre has no angle of its own to move along.
        if (!(distance > 0.0f)) {
            direction = RandomDirection();
            if (shape.emitFromEdge) position += direction * shape.radius;
        } else {
            // The point's angle, turned into the arc by scaling the full turn onto it.
            double degrees = std::atan2(point.y, point.x) * 180.0 / Pi - shape.startDegrees;
            // fmod keeps the sign, so a negative remainder is shifted into the full turn. With a
            // start of 0 and an arc of 180, a point at -90 becomes 270 and then 135 degrees.
            degrees = std::fmod(degrees, 360.0);
            if (degrees < 0.0) degrees += 360.0;
            degrees = shape.startDegrees + degrees * shape.arcDegrees / 360.0;
            direction = Direction(degrees);
            const float reach = shape.emitFromEdge ? shape.radius : distance * shape.radius;
            position += direction * reach;
        }
    }
    particle.position = position;
    particle.velocity = direction * speed;
    // Converted once at birth, so a later move of the emitter leaves the particle alone; done
    // before the catch-up so that gravity acts along world axes.
    if (settings.simulationSpace == ParticleSimulationSpace::World) {
        particle.position = emitterToWorld.Apply(particle.position);
        particle.velocity = emitterToWorld.ApplyVector(particle.velocity);
    }
    if (age > 0.0f) Advance(particle, age, settings.gravity);
    // Keeps every stored particle's age below its lifetime; one that would have expired within the
    // step, or has no lifetime, is never added.
    if (!(particle.age < particle.lifetime)) return;
    particles.push_back(particle);
}

void ParticleSimulation::Simulate(float deltaTime, const Affine2D& emitterToWorld) {
    // An unusable delta counts as 0, which still lets the check at the end run.
    const float delta = (deltaTime > 0.0f && std::isfinite(deltaTime)) ? deltaTime : 0.0f;

    if (delta > 0.0f) {
        // Must come before the births: Spawn already gives newborns their share of the step, and
        // they would otherwise move twice.
        for (Particle& particle : particles) Advance(particle, delta, settings.gravity);
        particles.erase(std::remove_if(particles.begin(), particles.end(),
                                       [](const Particle& p) { return !(p.age < p.lifetime); }),
                        particles.end());
    }

    const double duration = settings.duration;
    const double rate = settings.rateOverTime;
    double remaining = delta;
    double stepOffset = 0.0;  // seconds of this step before the current part
    // Each pass covers the time up to the end of the step or of the cycle. With a duration of 5, a
    // cycle time of 4.9 and a delta of 0.25, a looping system runs parts of 0.1 and 0.15.
    while (emitting && remaining > 0.0) {
        const double partEnd = std::min(cycleTime + remaining, duration);
        const double part = partEnd - cycleTime;
        if (!(part > 0.0)) break;  // a step too small to move the cycle time
        for (const ParticleBurst& burst : settings.bursts) {
            const double at = burst.time;
            // The start is included and the end is not, so a burst on the border between two parts
            // fires once.
            if (at < cycleTime || at >= partEnd) continue;
            const double bornAt = stepOffset + (at - cycleTime);
            for (int i = 0; i < burst.count; ++i)
                Spawn(static_cast<float>(delta - bornAt), emitterToWorld);
        }
        if (rate > 0.0) {
            const double before = owed;
            // The fraction is carried over: at a rate of 10, a part of 0.25 seconds owes 2.5, so
            // two are born and 0.5 stays for the next part.
            owed += rate * part;
            const double born = std::floor(owed);
            for (double k = 1.0; k <= born; k += 1.0) {
                // The k-th birth falls where the debt reaches k; with 0.5 owed before and a rate
                // of 10, the first comes 0.05 seconds into the part.
                const double bornAt = stepOffset + (k - before) / rate;
                Spawn(static_cast<float>(std::max(0.0, delta - bornAt)), emitterToWorld);
            }
            owed -= born;
        }
        stepOffset += part;
        remaining -= part;
        cycleTime = partEnd;
        if (cycleTime >= duration) {
            if (settings.looping) {
                cycleTime = 0.0;
            } else {
                emitting = false;
            }
        }
    }
    // A system that does not loop stays playing after its last emission until its last particle is
    // gone.
    if (playing && !emitting && particles.empty()) playing = false;
}

}  // namespace Qor::Platform::World
