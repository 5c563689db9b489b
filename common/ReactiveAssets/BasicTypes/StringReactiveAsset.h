#pragma once
#include <string>

#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::ReactiveAssets {

// A holder asset of a text.
class StringReactiveAsset : public ReactiveAsset<std::string> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
