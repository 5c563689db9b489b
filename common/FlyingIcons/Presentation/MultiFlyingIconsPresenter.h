#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/FlyingIcons/IFlyingIconsConsumer.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"

namespace Qor::FlyingIcons::Presentation {

class FlyingIconsPresenter;

// One consumer under several keys over several particle presenters, so that different icons fly
// at once: a show goes to the presenter that last showed the same icon, else to the next one in
// turn (which then records that icon). Main thread only.
class MultiFlyingIconsPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                            std::shared_ptr<IFlyingIconsController>>,
                                        public IFlyingIconsConsumer {
public:
    using IFlyingIconsConsumer::Show;
    void Show(const Platform::Vector3& source, std::int32_t amount,
              const Platform::UI::Sprite& icon) override;

    void SetKeys(std::vector<std::string> value) { keys = std::move(value); }
    void SetPresenters(const std::vector<FlyingIconsPresenter*>& value);

protected:
    void OnModelChanged(const std::shared_ptr<IFlyingIconsController>& model) override;
    void OnModelChangedToNull() override;
    void OnDestroy() override;

private:
    std::vector<std::string> keys;
    std::vector<Platform::Engine::WeakRef<FlyingIconsPresenter>> presenters;
    std::vector<Platform::UI::Sprite> sprites;  // per presenter: the icon it last showed
    std::vector<bool> hasSprite;
    std::size_t index = 0;
    std::shared_ptr<IFlyingIconsController> lastModel;
};

}  // namespace Qor::FlyingIcons::Presentation
