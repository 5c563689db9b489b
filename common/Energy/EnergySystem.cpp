/*
 * Holds a player's energy, which changes through direct calls and through a regeneration loop that
 * Initialize starts. Elapsed time is worked out from stored date-times against the time provider's
 * UTC now, so periods that passed before loading are credited once the loop runs. A second loop
 * watches the infinite energy end time and clears the flag that makes Remove free. Each loop has
 * its own cancellation source, replaced whenever that loop is restarted.
 */
#include "common/Energy/EnergySystem.h"

#include <functional>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Energy {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Platform::Tasks::CancellationSource;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

constexpr const char* NegativeAmountMessage = "Energy amount must be positive";

// All three must match: a player who has merely spent down to 0 has a real refill time. Reset
// leaves the first two in this state.
bool IsNewPlayer(std::int32_t energy, DateTimeOffset lastRefill, DateTimeOffset infiniteEnd) {
    return energy == 0 && lastRefill == DateTimeOffset::MinValue &&
           infiniteEnd == DateTimeOffset::MinValue;
}

}  // namespace

EnergySystem::EnergySystem(EnergyConfig config,
                           std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                           std::int32_t savedEnergy, DateTimeOffset savedLastEnergyRefillTime,
                           DateTimeOffset savedInfiniteEnergyEndTime)
    : config(config), timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")) {
    if (IsNewPlayer(savedEnergy, savedLastEnergyRefillTime, savedInfiniteEnergyEndTime)) {
        energy.Set(config.NewPlayerStartingEnergy);
        lastEnergyRefillTime.Set(Now());
        infiniteEnergyEndTime.Set(DateTimeOffset::MinValue);
    } else {
        energy.Set(savedEnergy);
        lastEnergyRefillTime.Set(savedLastEnergyRefillTime);
        // hasInfiniteEnergy stays false until Initialize, even when the saved end is still ahead.
        infiniteEnergyEndTime.Set(savedInfiniteEnergyEndTime);
    }
}

EnergySystem::~EnergySystem() { Dispose(); }

TimeSpan EnergySystem::RefillDuration() const {
    return TimeSpan::FromSeconds(config.EnergyRechargeTimeSeconds);
}

TimeSpan EnergySystem::GetTimeToNextRefill() const {
    // Negative once a refill is overdue: with a period of 300 s and a last refill 310 s ago it
    // gives -10 s.
    return RefillDuration() - (Now() - lastEnergyRefillTime.Value());
}

TimeSpan EnergySystem::GetTimeUntilInfiniteEnergyEnds() const {
    return infiniteEnergyEndTime.Value() - Now();
}

void EnergySystem::Add(std::int32_t energyAmount) {
    if (energyAmount < 0) throw Platform::ArgumentException(NegativeAmountMessage);
    if (energyAmount == 0) return;
    // Not capped at MaxEnergy; the regeneration loop waits while energy is at or above it.
    energy.Set(energy.Value() + energyAmount);
}

void EnergySystem::Remove(std::int32_t energyAmount) {
    if (energyAmount < 0) throw Platform::ArgumentException(NegativeAmountMessage);
    // During infinite energy this returns before the balance check, so removal succeeds even at 0.
    if (energyAmount == 0 || hasInfiniteEnergy.Value()) return;
    // Kept to spot the crossing: with a maximum of 5, going from 5 to 4 restarts the period, while
    // 4 to 3 keeps the running one and 7 to 6 is still full.
    const std::int32_t before = energy.Value();
    if (before < energyAmount) throw Platform::ArgumentException("Not enough energy to remove");
    energy.Set(before - energyAmount);
    // Spending from the maximum starts the first recharge period now.
    if (before >= config.MaxEnergy && energy.Value() < config.MaxEnergy)
        lastEnergyRefillTime.Set(Now());
}

void EnergySystem::AddInfiniteEnergy(std::int32_t seconds) {
    if (infiniteEnergyCancellationSource) infiniteEnergyCancellationSource->Cancel();
    infiniteEnergyCancellationSource.emplace();
    const DateTimeOffset now = Now();
    // Time left is extended: 40 s remaining plus 60 gives 100 s. A past end is replaced by now, or
    // part of the grant would already be used up.
    const DateTimeOffset from =
        infiniteEnergyEndTime.Value() < now ? now : infiniteEnergyEndTime.Value();
    infiniteEnergyEndTime.Set(from + TimeSpan::FromSeconds(seconds));
    hasInfiniteEnergy.Set(true);
    StartInfiniteEnergyCountdown();
}

void EnergySystem::Reset() {
    energy.Set(0);
    lastEnergyRefillTime.Set(DateTimeOffset::MinValue);
}

void EnergySystem::Initialize() {
    // A second call replaces the loop; two loops would both add units.
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.emplace();
    Platform::Tasks::Forget(RunRegeneration(this, cancellationTokenSource->Token()));
    if (infiniteEnergyEndTime.Value() > Now()) {
        if (infiniteEnergyCancellationSource) infiniteEnergyCancellationSource->Cancel();
        infiniteEnergyCancellationSource.emplace();
        hasInfiniteEnergy.Set(true);
        StartInfiniteEnergyCountdown();
    }
}

void EnergySystem::Dispose() {
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
        cancellationTokenSource.reset();
    }
    if (infiniteEnergyCancellationSource) {
        infiniteEnergyCancellationSource->Cancel();
        infiniteEnergyCancellationSource.reset();
    }
}

void EnergySystem::StartInfiniteEnergyCountdown() {
    Platform::Tasks::Forget(
        RunInfiniteEnergyCountdown(this, infiniteEnergyCancellationSource->Token()));
}

// The loop ends quietly when its token is cancelled (a cancelled wait throws, which Forget keeps
// silent); the object outlives every pending wait because destruction cancels them first.
Task<void> EnergySystem::RunRegeneration(EnergySystem* self, CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        std::function<bool()> full = [self] {
            return self->energy.Value() >= self->config.MaxEnergy;
        };
        Task<void> belowMaximum = Platform::Tasks::WaitWhile(std::move(full), token);
        co_await belowMaximum;
        std::function<bool()> pending = [self] {
            return self->GetTimeToNextRefill() > TimeSpan::Zero;
        };
        Task<void> periodElapsed = Platform::Tasks::WaitWhile(std::move(pending), token);
        co_await periodElapsed;
        // With a 300 s period, 700 s since the last refill and energy 2 of 5, this adds two units
        // and moves the refill time by 600 s, leaving 100 s counted towards the next. The maximum
        // is tested again because Add may have filled the energy during the wait.
        while (self->energy.Value() < self->config.MaxEnergy &&
               self->GetTimeToNextRefill() <= TimeSpan::Zero) {
            self->Add(1);
            self->lastEnergyRefillTime.Set(self->lastEnergyRefillTime.Value() +
                                           self->RefillDuration());
        }
    }
}

Task<void> EnergySystem::RunInfiniteEnergyCountdown(EnergySystem* self, CancellationToken token) {
    std::function<bool()> lasting = [self] {
        return self->infiniteEnergyEndTime.Value() > self->Now();
    };
    Task<void> ended = Platform::Tasks::WaitWhile(std::move(lasting), token);
    co_await ended;
    // A countdown that was replaced must not clear the flag its successor relies on.
    if (token.IsCancellationRequested()) co_return;
    self->hasInfiniteEnergy.Set(false);
}

}  // namespace Qor::Energy
