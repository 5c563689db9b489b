#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "platform/services/IRandom.h"
#include "project/Domain/Gear/GearConfig.h"
#include "project/Domain/Gear/IGearController.h"
#include "project/Domain/Gear/IGearStatChange.h"

namespace Qor::Falvenor::Gear {

// A piece of gear as GearControllerFactory makes and pools it; always held by std::shared_ptr.
//
// Spawn stores the return and the configuration, then rolls one stat change per configured one,
// in order, each with its own draw (StatChange::Set), reusing the records of earlier rolls.
// Dispose, in this order: the return is called (the piece is back in its factory's pool), the
// return is forgotten, the stat-change records are kept for the next roll, StatChanges empties
// and the configuration is forgotten. Disposing a piece that is not spawned does nothing.
class GearController final : public IGearController,
                             public std::enable_shared_from_this<GearController> {
public:
    using ReturnToPool = std::function<void(const std::shared_ptr<GearController>&)>;

    // One rolled stat change, a record the piece reuses from roll to roll.
    class StatChange final : public IGearStatChange {
    public:
        // Copies StatId and Mode from `config` and rolls
        //   Value = Round((ValueMax - ValueMin x u) x valueMultiplier)
        // with u = random.Value() (one draw, in [0, 1]) as a 32-bit float, in BigDouble
        // arithmetic, halves rounded away from zero, the same form as the battle's gold drop.
        // ValueMin is therefore how far below ValueMax a roll may fall, not the lowest roll: with
        // multiplier 1 the value lies between ValueMax - ValueMin and ValueMax, both possible
        // (min 2, max 10 rolls 8 to 10; u = 0.5 gives 9).
        void Set(const GearConfig::StatChange& config, const BigDouble& valueMultiplier,
                 Platform::Services::IRandom& random);

        const std::string& StatId() const override { return statId; }
        const BigDouble& Value() const override { return value; }
        ProcessingPipelines::IProcessingPipelineStat<>::Mode Mode() const override { return mode; }

    private:
        std::string statId;
        BigDouble value;
        ProcessingPipelines::IProcessingPipelineStat<>::Mode mode =
            ProcessingPipelines::IProcessingPipelineStat<>::Mode::Add;
    };

    GearController() = default;
    GearController(const GearController&) = delete;
    GearController& operator=(const GearController&) = delete;

    // Called by the factory only. A null configuration is an ArgumentNullException "config".
    void Spawn(std::shared_ptr<GearConfig> config, const BigDouble& valueMultiplier,
               Platform::Services::IRandom& random, ReturnToPool returnToPool);

    const std::shared_ptr<GearConfig>& Config() const override { return config; }
    const std::vector<std::shared_ptr<IGearStatChange>>& StatChanges() const override {
        return statChanges;
    }
    void Dispose() override;

    // Between Spawn and Dispose.
    bool IsSpawned() const noexcept { return config != nullptr; }

private:
    ReturnToPool returnToPool;
    std::shared_ptr<GearConfig> config;
    std::vector<std::shared_ptr<StatChange>> statChangePool;
    std::vector<std::shared_ptr<IGearStatChange>> statChanges;  // each one a StatChange
};

}  // namespace Qor::Falvenor::Gear
