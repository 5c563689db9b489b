#pragma once
#include <memory>

#include "common/BattlePass/BattlePassQuestConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::BattlePass {

// The asset that holds one battle-pass quest's configuration as its stored default; it is set
// up by hand (no table import).
class BattlePassQuestConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<BattlePassQuestConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::BattlePass
