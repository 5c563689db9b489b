#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/IdleIncome/IdleIncomeConfig.h"

namespace Qor::Falvenor::IdleIncome {

// The configuration asset of the idle income: it stores the record as its default, so the
// container binds it under IdleIncomeConfig and the asset's id when it is built.
class IdleIncomeConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IdleIncomeConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::IdleIncome
