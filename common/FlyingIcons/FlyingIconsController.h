#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/FlyingIcons/IFlyingIconsController.h"

namespace Qor::FlyingIcons {

// Keeps, for every key, the consumers in the order they were added; a show goes to the last one
// (a counter of a pop-up above the top bar receives the icons until it leaves, then the earlier
// one does again). A show for a key without consumers does nothing. Consumers are not owned:
// each removes itself before it goes. Main thread only.
class FlyingIconsController final : public IFlyingIconsController {
public:
    explicit FlyingIconsController(std::shared_ptr<Items::IInventoryItemPresentationProvider>
                                       inventoryItemPresentationProvider);

    using IFlyingIconsController::Show;
    void Show(const Platform::Vector3& source, const std::string& key, std::int32_t amount,
              const Platform::UI::Sprite& overrideSprite = {}) override;
    void Show(const Platform::Vector3& source, const Items::IInventoryItem& item,
              const std::optional<std::string>& overrideKey = std::nullopt,
              std::optional<std::int32_t> overrideAmount = std::nullopt) override;
    void AddConsumer(const std::string& key, IFlyingIconsConsumer& consumer) override;
    // Removes the first occurrence.
    void RemoveConsumer(const std::string& key, IFlyingIconsConsumer& consumer) override;

    std::size_t ConsumerCount(const std::string& key) const;

private:
    std::unordered_map<std::string, std::vector<IFlyingIconsConsumer*>> consumerStacks;
    std::shared_ptr<Items::IInventoryItemPresentationProvider> inventoryItemPresentationProvider;
};

}  // namespace Qor::FlyingIcons
