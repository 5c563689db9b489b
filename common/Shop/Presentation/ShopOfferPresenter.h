#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/Shop/ShopControllerReactiveAsset.h"
#include "common/Shop/ShopOfferController.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Shop::Presentation {

// Finds one offer of the shop, by category and index in it, when it is created in the scene and
// gives it to the offer presenter as its model. A category or index the shop does not have fails
// the creation with the map's KeyNotFoundException "The given key '<key>' was not present in the
// dictionary."; without a holder, a shop or an offer presenter it is an ArgumentNullException.
class ShopOfferPresenter final : public Platform::Engine::Component {
public:
    using OfferPresenter =
        ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<ShopOfferController>>;

    void SetShopController(std::shared_ptr<ShopControllerReactiveAsset> holder) {
        shopController = std::move(holder);
    }
    void SetCategoryId(std::string value) { categoryId = std::move(value); }
    void SetIndexInCategory(std::int32_t value) noexcept { indexInCategory = value; }
    void SetShopOfferPresenter(OfferPresenter& presenter) {
        shopOfferPresenter = Platform::Engine::WeakRef<OfferPresenter>(presenter, presenter);
    }
    const std::string& CategoryId() const noexcept { return categoryId; }
    std::int32_t IndexInCategory() const noexcept { return indexInCategory; }

protected:
    void OnCreate() override;

private:
    std::shared_ptr<ShopControllerReactiveAsset> shopController;
    std::string categoryId;
    std::int32_t indexInCategory = 0;
    Platform::Engine::WeakRef<OfferPresenter> shopOfferPresenter;
};

}  // namespace Qor::Shop::Presentation
