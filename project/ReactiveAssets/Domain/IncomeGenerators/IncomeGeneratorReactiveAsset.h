#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/IncomeGenerators/IIncomeGenerator.h"

namespace Qor::Falvenor::IncomeGenerators {

// The holder asset of one IIncomeGenerator: loaded with the income source's id, it is filled
// when the container binds the generator under that id.
class IncomeGeneratorReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IIncomeGenerator>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::IncomeGenerators
