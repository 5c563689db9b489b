/*
 * Feeds a reactive flag into SetActive, subscribing only after the base class's creation step.
 */
#include "common/Animations/ReactiveActiveHandler.h"

namespace Qor::ActiveAnimations {

void ReactiveActiveHandler::OnCreate() {
    ActiveHandler::OnCreate();
    subscription = isActiveValue.Subscribe([this](const bool& value) { SetActive(value); });
}

}  // namespace Qor::ActiveAnimations
