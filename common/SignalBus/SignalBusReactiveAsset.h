#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SignalBus/ISignalBus.h"

namespace Qor::Signals {

// The holder asset of the bound ISignalBus.
class SignalBusReactiveAsset : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ISignalBus>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Signals
