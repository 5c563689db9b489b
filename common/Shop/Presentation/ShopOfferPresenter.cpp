/*
 * Resolves one shop offer by category and index on creation and hands it to the offer presenter;
 * the holder, its shop and both keys must be set before OnCreate, the only lookup.
 */
#include "common/Shop/Presentation/ShopOfferPresenter.h"

#include "platform/core/Exceptions.h"

namespace Qor::Shop::Presentation {

void ShopOfferPresenter::OnCreate() {
    if (!shopController) throw Platform::ArgumentNullException("shopController");
    const std::shared_ptr<IShopController>& shop = shopController->Value();
    if (!shop) throw Platform::ArgumentNullException("shopController");
    OfferPresenter* presenter = shopOfferPresenter.Get();
    if (!presenter) throw Platform::ArgumentNullException("shopOfferPresenter");
    presenter->Model().Set(shop->ShopOffersByCategoryId().At(categoryId).At(indexInCategory));
}

}  // namespace Qor::Shop::Presentation
