/*
 * Routes requests for flying icons to the consumer added last under a key. Each key has its own
 * stack; when the top consumer is removed, the one before it takes over. Requests for an inventory
 * item are first reduced to a key, a whole amount and a sprite from the presentation provider.
 * Consumers are held as raw pointers, so each must be removed before it is destroyed.
 */
#include "common/FlyingIcons/FlyingIconsController.h"

#include <algorithm>
#include <utility>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/UI/MipMappedSpriteConfig.h"
#include "platform/core/Exceptions.h"

namespace Qor::FlyingIcons {

// A missing config and a config without a sprite both give an empty sprite rather than an error.
Platform::UI::Sprite IFlyingIconsConsumer::IconOf(
    std::string_view typeId, Items::IInventoryItemPresentationProvider& provider) {
    const auto* config = provider.FindConfig(typeId);
    return config != nullptr && config->Sprite() ? config->Sprite()->GetSprite(IconPixelSize)
                                                 : Platform::UI::Sprite{};
}

void IFlyingIconsConsumer::Show(const Platform::Vector3& source, const Items::IInventoryItem& item,
                                Items::IInventoryItemPresentationProvider& presentationProvider) {
    Show(source, BigDoubleVexloExtensions::FloorToInt(item.Amount()),
         IconOf(item.TypeId(), presentationProvider));
}

void IFlyingIconsController::ShowInventoryItem(const Platform::Vector3& source,
                                               const std::string& itemId, const BigDouble& amount) {
    // The id fills both text arguments. The item lives only for this call, so a Show override must
    // not keep a reference to it.
    const Items::InventoryItem item(itemId, itemId, amount);
    Show(source, item);
}

FlyingIconsController::FlyingIconsController(
    std::shared_ptr<Items::IInventoryItemPresentationProvider> provider)
    : inventoryItemPresentationProvider(std::move(provider)) {
    // Tests the member, because the parameter has already been moved from.
    if (!inventoryItemPresentationProvider)
        throw Platform::ArgumentNullException("inventoryItemPresentationProvider");
}

void FlyingIconsController::Show(const Platform::Vector3& source, const std::string& key,
                                 std::int32_t amount, const Platform::UI::Sprite& overrideSprite) {
    const auto found = consumerStacks.find(key);
    // RemoveConsumer leaves an emptied stack in the map, so finding the key is not enough before
    // back().
    if (found == consumerStacks.end() || found->second.empty()) return;
    found->second.back()->Show(source, amount, overrideSprite);
}

void FlyingIconsController::Show(const Platform::Vector3& source, const Items::IInventoryItem& item,
                                 const std::optional<std::string>& overrideKey,
                                 std::optional<std::int32_t> overrideAmount) {
    // The override key only picks the consumer; the icon still follows the item's own type id.
    const std::string& key = overrideKey ? *overrideKey : item.TypeId();
    // Presence is tested, not the value, so an override of 0 is passed on as 0.
    const std::int32_t amount =
        overrideAmount ? *overrideAmount : BigDoubleVexloExtensions::FloorToInt(item.Amount());
    const auto found = consumerStacks.find(key);
    if (found == consumerStacks.end() || found->second.empty()) return;
    found->second.back()->Show(
        source, amount,
        IFlyingIconsConsumer::IconOf(item.TypeId(), *inventoryItemPresentationProvider));
}

void FlyingIconsController::AddConsumer(const std::string& key, IFlyingIconsConsumer& consumer) {
    // Duplicates are kept: a consumer added twice must be removed twice.
    consumerStacks[key].push_back(&consumer);
}

void FlyingIconsController::RemoveConsumer(const std::string& key, IFlyingIconsConsumer& consumer) {
    // An unknown key gains an empty stack here, which Show and ConsumerCount treat like a missing
    // key.
    auto& stack = consumerStacks[key];
    // The search starts at the oldest entry, so removing A from A, B, A leaves B, A with A still
    // on top. A consumer that is not in the stack is ignored.
    const auto found = std::find(stack.begin(), stack.end(), &consumer);
    if (found != stack.end()) stack.erase(found);
}

std::size_t FlyingIconsController::ConsumerCount(const std::string& key) const {
    const auto found = consumerStacks.find(key);
    return found == consumerStacks.end() ? 0 : found->second.size();
}

}  // namespace Qor::FlyingIcons
