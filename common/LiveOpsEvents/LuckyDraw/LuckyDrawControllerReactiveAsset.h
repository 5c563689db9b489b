#pragma once
#include <memory>

#include "common/LiveOpsEvents/LuckyDraw/ILuckyDrawController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::LuckyDraw {

// The holder of the draw the lucky draw page shows: the draw last opened.
class LuckyDrawControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ILuckyDrawController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::LuckyDraw
