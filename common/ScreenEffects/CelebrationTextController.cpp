/*
 * Keeps a short first-in, first-out queue of banners and a flag that says whether they may be
 * shown. Enqueue fills a pooled or new record and announces it; TryDequeue hands out the oldest
 * with an action that returns the record to the pool. Queueing ignores the display flag, so
 * banners also collect while display is off.
 */
#include "common/ScreenEffects/CelebrationTextController.h"

#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::ScreenEffects {

CelebrationTextController::CelebrationTextController(
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> blocked)
    : isBlocked(std::move(blocked)) {
    Recompute();
    if (isBlocked) blockedSubscription = isBlocked->Subscribe([this](bool) { Recompute(); });
}

void CelebrationTextController::Recompute() {
    // A missing property, or one without a value yet, counts as not blocked.
    const bool blocked = isBlocked && isBlocked->HasValue() && isBlocked->Value();
    canDisplay.Set(isEnabled.Value() && !blocked);
}

void CelebrationTextController::Enqueue(std::string header, std::string content,
                                        Platform::UI::Sprite sprite, Platform::Color primaryColor,
                                        Platform::Color secondaryColor) {
    // Only waiting banners count: with one on screen, five more fit and the next is dropped.
    if (static_cast<int>(textQueue.size()) >= MaxTextCount) {
        Platform::Log::Warning(Platform::Format(
            "Max celebration text count reached. Cannot add more texts. Current count: {0}",
            static_cast<int>(textQueue.size())));
        return;
    }
    std::shared_ptr<CelebrationText> record;
    if (!textPool->empty()) {
        record = std::move(textPool->back());
        textPool->pop_back();
    } else {
        record = std::make_shared<CelebrationText>();
    }
    record->Set(std::move(header), std::move(content), sprite, primaryColor, secondaryColor);
    // Queued before the event, so a subscriber can dequeue it from inside OnNext.
    textQueue.push_back(std::move(record));
    onTextAdded.OnNext(Platform::Rx::Unit{});
}

bool CelebrationTextController::TryDequeue(std::shared_ptr<const CelebrationText>& celebrationText,
                                           std::function<void()>& returnAction) {
    if (textQueue.empty()) {
        celebrationText.reset();
        returnAction = nullptr;
        return false;
    }
    auto record = std::move(textQueue.front());
    textQueue.pop_front();
    celebrationText = record;
    std::weak_ptr<std::vector<std::shared_ptr<CelebrationText>>> pool = textPool;
    // Call this at most once and only after the last read of the text: the next Enqueue may
    // overwrite the record, and returning it twice would let two banners share it. The pool is
    // held weakly, so a call after the controller is gone does nothing.
    returnAction = [pool, record]() {
        if (const auto target = pool.lock()) target->push_back(record);
    };
    return true;
}

void CelebrationTextController::SetEnabled(bool enabled) {
    isEnabled.Set(enabled);
    Recompute();
}

}  // namespace Qor::ScreenEffects
