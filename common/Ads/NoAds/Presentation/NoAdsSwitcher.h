#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/Forward.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Ads::Presentation {

// Shows one group of scene objects or the other by the ad-free flag its model carries: while the
// flag is true every object of NoAdsObjects is active and every object of AdsObjects inactive,
// while false the other way round. An empty group changes nothing.
class NoAdsSwitcher final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>> {
public:
    std::vector<Platform::Engine::Node*>& NoAdsObjects() noexcept { return noAdsObjects; }
    std::vector<Platform::Engine::Node*>& AdsObjects() noexcept { return adsObjects; }

protected:
    void OnModelChanged(
        const std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>& isAdFree) override;

private:
    void Switch(bool isAdFree);

    std::vector<Platform::Engine::Node*> noAdsObjects;
    std::vector<Platform::Engine::Node*> adsObjects;
};

}  // namespace Qor::Ads::Presentation
