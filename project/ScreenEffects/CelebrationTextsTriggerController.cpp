/*
 * Watches the ad-free flag and enqueues a banner when it turns from false to true while being
 * watched. The constructor only stores and checks its dependencies; the subscription starts in
 * Initialize and ends in Dispose, which the destructor also calls. Separately, a detached task
 * empties the set of celebrated heroes late in the frame.
 */
#include "project/ScreenEffects/CelebrationTextsTriggerController.h"

#include <optional>
#include <utility>

#include "common/ScreenEffects/ICelebrationTextController.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/FramePhase.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"

namespace Qor::Falvenor::ScreenEffects {

namespace {

// Takes a weak pointer by value because the task may outlive the controller: after the wait it
// either locks the set or finds it gone and does nothing.
Platform::Tasks::Task<void> ClearAtEndOfFrame(
    std::weak_ptr<std::unordered_set<std::string>> heroes) {
    co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::LastPostLateUpdate);
    if (const auto set = heroes.lock()) set->clear();
}

}  // namespace

void CelebrationTextsTriggerConfig::Enqueue(
    Qor::ScreenEffects::ICelebrationTextController& controller, const Settings& settings) {
    controller.Enqueue(settings.Header, settings.Content, settings.Icon,
                       settings.PrimaryColor.Value(), settings.SecondaryColor.Value());
}

CelebrationTextsTriggerController::CelebrationTextsTriggerController(
    std::shared_ptr<const CelebrationTextsTriggerConfig> config,
    std::shared_ptr<Qor::ScreenEffects::ICelebrationTextController> controller,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> noAds)
    : config(std::move(config)),
      celebrationTextController(std::move(controller)),
      isNoAdsOfferPurchased(std::move(noAds)) {
    // Needs "this->" because the parameter of the same name has already been moved from and is
    // null here.
    if (!this->config) throw Platform::ArgumentNullException("config");
    if (!celebrationTextController)
        throw Platform::ArgumentNullException("celebrationTextController");
    if (!isNoAdsOfferPurchased) throw Platform::ArgumentNullException("isNoAdsOfferPurchased");
}

CelebrationTextsTriggerController::~CelebrationTextsTriggerController() { Dispose(); }

void CelebrationTextsTriggerController::Initialize() {
    // Empty until the first value arrives, and held by shared pointer so the callback can update
    // it between calls. The values true, false, true enqueue one banner, at the last step; a first
    // value of true enqueues none.
    auto previous = std::make_shared<std::optional<bool>>();
    subscriptions.Add(isNoAdsOfferPurchased->Subscribe([this, previous](bool value) {
        const bool rose = previous->has_value() && !**previous && value;
        *previous = value;
        if (rose) CelebrationTextsTriggerConfig::Enqueue(*celebrationTextController, config->NoAds);
    }));
}

void CelebrationTextsTriggerController::ClearCelebratedHeroesThisFrame() {
    Platform::Tasks::Forget(ClearAtEndOfFrame(celebratedHeroesThisFrame));
}

// The callback holds a plain "this", so the subscription must end before the controller does.
void CelebrationTextsTriggerController::Dispose() { subscriptions.Clear(); }

}  // namespace Qor::Falvenor::ScreenEffects
