/*
 * Forwards a message to the held controller, or logs it when there is none.
 */
#include "common/OverlayText/OverlayTextControllerReactiveAsset.h"

#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::OverlayText {

void OverlayTextControllerReactiveAsset::Add(std::string text) {
    if (HasValue()) {
        if (const std::shared_ptr<IOverlayTextController>& controller = Value()) {
            controller->Add(std::move(text));
            return;
        }
    }
    // The text is still intact here, because the only move out of it is followed by the return.
    Platform::Log::Warning(Platform::Format(
        "No overlay text controller is bound; the message \"{0}\" is dropped.", text));
}

}  // namespace Qor::OverlayText
