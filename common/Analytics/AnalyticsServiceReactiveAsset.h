#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/kits/Analytics/IAnalyticsService.h"

namespace Qor::Analytics {

// The holder of the bound analytics service, through which scene objects reach it.
class AnalyticsServiceReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<Platform::Kits::IAnalyticsService>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Analytics
