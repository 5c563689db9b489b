#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ScreenEffects/IScreenEffect.h"

namespace Qor::ScreenEffects {

// The holder asset of one screen effect; the start-up binds a new ScreenEffect under its id.
class ScreenEffectReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IScreenEffect>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ScreenEffects
