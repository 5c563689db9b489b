/*
 * Turns both forms of Add into one signal pushed to the subject, the colourless form going through
 * the coloured one.
 */
#include "common/OverlayText/OverlayTextController.h"

#include <utility>

namespace Qor::OverlayText {

void OverlayTextController::Add(std::string text) { Add(std::move(text), Platform::Color::White); }

void OverlayTextController::Add(std::string text, Platform::Color textColor) {
    textSubject.OnNext(OverlayTextSignal{std::move(text), textColor});
}

OverlayTextController::~OverlayTextController() = default;

}  // namespace Qor::OverlayText
