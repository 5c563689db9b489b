#pragma once
#include <memory>
#include <string>
#include <unordered_set>

#include "common/Initalizables/IInitializable.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/ScreenEffects/CelebrationTextsTriggerConfig.h"

namespace Qor::Falvenor::ScreenEffects {

// Celebrates the moment the player gets the ad-free mode: from Initialize on, each change of the
// ad-free flag from false to true enqueues the NoAds banner. The flag's first value alone
// enqueues nothing, so a player who has the mode at launch sees no banner. Dispose drops the
// watch. Main thread only.
class CelebrationTextsTriggerController final : public IInitializable,
                                                public Platform::Rx::IDisposable {
public:
    CelebrationTextsTriggerController(
        std::shared_ptr<const CelebrationTextsTriggerConfig> config,
        std::shared_ptr<Qor::ScreenEffects::ICelebrationTextController> celebrationTextController,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isNoAdsOfferPurchased);
    ~CelebrationTextsTriggerController() override;

    void Initialize() override;
    // Empties the heroes celebrated this frame at the end of the current frame.
    void ClearCelebratedHeroesThisFrame();
    void Dispose() override;

private:
    std::shared_ptr<const CelebrationTextsTriggerConfig> config;
    std::shared_ptr<Qor::ScreenEffects::ICelebrationTextController> celebrationTextController;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isNoAdsOfferPurchased;
    std::shared_ptr<std::unordered_set<std::string>> celebratedHeroesThisFrame =
        std::make_shared<std::unordered_set<std::string>>();
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Falvenor::ScreenEffects
