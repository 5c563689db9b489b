#pragma once
#include <memory>

#include "common/BattlePass/BattlePassQuestConfig.h"
#include "common/Quests/IQuestController.h"

namespace Qor::BattlePass {

// A quest whose collection adds battle-pass progress.
class IBattlePassQuestController : public virtual Quests::IQuestController {
public:
    virtual const std::shared_ptr<const BattlePassQuestConfig>& Config() const = 0;
};

}  // namespace Qor::BattlePass
