#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/IdleIncome/IIdleIncomeController.h"

namespace Qor::Falvenor::IdleIncome {

// The holder asset of the bound IIdleIncomeController, through which the idle pop-up reaches it.
class IdleIncomeControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IIdleIncomeController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::IdleIncome
