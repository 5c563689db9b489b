#pragma once
#include <memory>
#include <string>

#include "common/OverlayText/IOverlayTextController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::OverlayText {

// The holder asset of the overlay text controller, which the container fills with the bound
// IOverlayTextController; scene data adds messages through it.
class OverlayTextControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IOverlayTextController>> {
public:
    using ReactiveAsset::ReactiveAsset;

    // Adds the message, in white, to the controller the asset holds now. While it holds none (or
    // before it is loaded) the message is dropped with the warning
    // "No overlay text controller is bound; the message \"{0}\" is dropped.".
    void Add(std::string text);
};

}  // namespace Qor::OverlayText
