#pragma once
#include <memory>
#include <string>

#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/IBattlePassQuestController.h"
#include "common/Quests/QuestController.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::BattlePass {

// A quest of a battle pass: collecting it adds RewardedBattlePassProgress to the battle pass
// that the given observable holds then (the container's observable for the pass's binding).
// A collection while the observable holds no battle pass logs an error and adds nothing.
class BattlePassQuestController final : public Quests::QuestController,
                                        public IBattlePassQuestController {
public:
    using BattlePassObservable =
        Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<IBattlePassController>>;

    // ArgumentNullException "config", "battlePassController" or "condition" for a missing one.
    BattlePassQuestController(std::shared_ptr<const BattlePassQuestConfig> config,
                              std::shared_ptr<BattlePassObservable> battlePassController,
                              Quests::QuestState savedState,
                              std::shared_ptr<Quests::FulfillableCondition> condition);

    const std::shared_ptr<const BattlePassQuestConfig>& Config() const override { return config; }
    const std::string& Id() const override { return config->Id; }

protected:
    void OnCollect() override;

private:
    std::shared_ptr<const BattlePassQuestConfig> config;
    std::shared_ptr<BattlePassObservable> battlePassController;
};

}  // namespace Qor::BattlePass
