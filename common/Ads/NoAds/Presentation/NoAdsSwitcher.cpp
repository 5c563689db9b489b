/*
 * Turns the flag from the model into SetActive calls on two node lists, with the subscription
 * handed to ModelSubscriptions.
 */
#include "common/Ads/NoAds/Presentation/NoAdsSwitcher.h"

#include "platform/engine/Node.h"

namespace Qor::Ads::Presentation {

void NoAdsSwitcher::OnModelChanged(
    const std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>& isAdFree) {
    ModelSubscriptions().Add(isAdFree->Subscribe([this](const bool value) { Switch(value); }));
}

void NoAdsSwitcher::Switch(const bool isAdFree) {
    // Null entries are skipped in both lists, so an unfilled slot is harmless.
    for (Platform::Engine::Node* node : noAdsObjects)
        if (node) node->SetActive(isAdFree);
    for (Platform::Engine::Node* node : adsObjects)
        if (node) node->SetActive(!isAdFree);
}

}  // namespace Qor::Ads::Presentation
