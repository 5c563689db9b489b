#pragma once
#include <memory>

#include "common/Audio/IAudioController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Audio {

// The holder asset of the IAudioController, which the container fills.
class AudioControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IAudioController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Audio
