#pragma once
#include <cstdint>

#include "platform/core/Vector3.h"
#include "platform/ui/Sprite.h"

namespace Qor::Items {
class IInventoryItem;
class IInventoryItemPresentationProvider;
}  // namespace Qor::Items

namespace Qor::FlyingIcons {

// A counter that icons can fly to.
class IFlyingIconsConsumer {
public:
    // The size the item's icon is taken at.
    static constexpr float IconPixelSize = 64.0f;

    virtual ~IFlyingIconsConsumer() = default;
    // `source` is a world position; an invalid `icon` means the consumer's own.
    virtual void Show(const Platform::Vector3& source, std::int32_t amount,
                      const Platform::UI::Sprite& icon) = 0;
    // The item's icon at IconPixelSize and its amount floored to a 32-bit integer.
    void Show(const Platform::Vector3& source, const Items::IInventoryItem& item,
              Items::IInventoryItemPresentationProvider& presentationProvider);

    // The item type's icon at IconPixelSize (invalid when it has none, or the provider has no
    // configuration of the type: the consumer's own icon flies).
    static Platform::UI::Sprite IconOf(std::string_view typeId,
                                       Items::IInventoryItemPresentationProvider& provider);

protected:
    IFlyingIconsConsumer() = default;
};

}  // namespace Qor::FlyingIcons
