#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SessionManagement/ISessionProvider.h"

namespace Qor::SessionManagement {

// The holder asset of the bound ISessionProvider.
class SessionProviderReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ISessionProvider>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::SessionManagement
