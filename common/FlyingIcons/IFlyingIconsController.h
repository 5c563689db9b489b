#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FlyingIcons/IFlyingIconsConsumer.h"
#include "common/Initalizables/Object.h"

namespace Qor {
class BigDouble;
}

namespace Qor::FlyingIcons {

// Sends show requests to the consumer registered last under their key (as a rule an item's type
// id). Keys are texts.
class IFlyingIconsController : public virtual Object {
public:
    using ItemPointer = std::shared_ptr<const Items::IInventoryItem>;

    virtual void Show(const Platform::Vector3& source, const std::string& key, std::int32_t amount,
                      const Platform::UI::Sprite& overrideSprite = {}) = 0;
    // Key: `overrideKey` or the item's type id; amount: `overrideAmount` or the item's amount
    // floored; icon: the item type's icon.
    virtual void Show(const Platform::Vector3& source, const Items::IInventoryItem& item,
                      const std::optional<std::string>& overrideKey = std::nullopt,
                      std::optional<std::int32_t> overrideAmount = std::nullopt) = 0;
    virtual void AddConsumer(const std::string& key, IFlyingIconsConsumer& consumer) = 0;
    virtual void RemoveConsumer(const std::string& key, IFlyingIconsConsumer& consumer) = 0;

    // Each item in order, without overrides.
    void Show(const Platform::Vector3& source, const std::vector<ItemPointer>& items) {
        for (const auto& item : items)
            if (item) Show(source, *item);
    }
    // An item whose unique id and type id are `itemId`, with that amount.
    void ShowInventoryItem(const Platform::Vector3& source, const std::string& itemId,
                           const BigDouble& amount);

protected:
    IFlyingIconsController() = default;
};

}  // namespace Qor::FlyingIcons
