#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "common/Energy/IEnergySystem.h"
#include "common/Initalizables/IInitializable.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::Energy {

// The energy of one player. Saved values of 0 energy and two minimum date-times mean a new
// player, who starts with NewPlayerStartingEnergy and a recharge period starting now.
//
// Initialize starts the regeneration loop on the current frame loop (checked at each Update):
// whenever energy is below the maximum and the period has elapsed, one unit is added per whole
// elapsed period, at once, up to the maximum, and the refill time moves on by whole periods, so
// a partly elapsed period carries over. When infinite energy lasts past now, Initialize also
// starts its countdown, which clears HasInfiniteEnergy at the end. Dispose (and destruction)
// stops both loops.
class EnergySystem final : public IEnergySystem,
                           public IInitializable,
                           public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "timeProvider" for a missing one.
    EnergySystem(EnergyConfig config, std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                 std::int32_t savedEnergy, Platform::DateTimeOffset savedLastEnergyRefillTime,
                 Platform::DateTimeOffset savedInfiniteEnergyEndTime);
    ~EnergySystem() override;
    EnergySystem(const EnergySystem&) = delete;
    EnergySystem& operator=(const EnergySystem&) = delete;

    const EnergyConfig& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& Energy() override { return energy; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastEnergyRefillTime()
        override {
        return lastEnergyRefillTime;
    }
    Platform::TimeSpan RefillDuration() const override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasInfiniteEnergy() override {
        return hasInfiniteEnergy;
    }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& InfiniteEnergyEndTime()
        override {
        return infiniteEnergyEndTime;
    }
    Platform::TimeSpan GetTimeToNextRefill() const override;
    Platform::TimeSpan GetTimeUntilInfiniteEnergyEnds() const override;
    void Add(std::int32_t energyAmount) override;
    void Remove(std::int32_t energyAmount) override;
    void AddInfiniteEnergy(std::int32_t seconds) override;
    void Reset() override;

    void Initialize() override;
    void Dispose() override;

private:
    static Platform::Tasks::Task<void> RunRegeneration(EnergySystem* self,
                                                       Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<void> RunInfiniteEnergyCountdown(
        EnergySystem* self, Platform::Tasks::CancellationToken token);
    void StartInfiniteEnergyCountdown();
    Platform::DateTimeOffset Now() const { return timeProvider->GetNowUTC(); }

    EnergyConfig config;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    Platform::Rx::ReactiveProperty<std::int32_t> energy;
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> lastEnergyRefillTime;
    Platform::Rx::ReactiveProperty<bool> hasInfiniteEnergy{false};
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> infiniteEnergyEndTime;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
    std::optional<Platform::Tasks::CancellationSource> infiniteEnergyCancellationSource;
};

}  // namespace Qor::Energy
