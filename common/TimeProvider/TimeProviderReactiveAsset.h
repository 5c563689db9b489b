#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/TimeProvider/ITimeProvider.h"

namespace Qor::TimeProviders {

// The holder asset of the bound ITimeProvider.
class TimeProviderReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ITimeProvider>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::TimeProviders
