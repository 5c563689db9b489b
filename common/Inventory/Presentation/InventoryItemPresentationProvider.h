#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "platform/core/OrderedMap.h"

namespace Qor::Items {

// The presentation provider over a fixed set of configurations, one per type id, kept from
// construction on and never changed (see IInventoryItemPresentationProvider for what each
// operation shows).
class InventoryItemPresentationProvider final : public IInventoryItemPresentationProvider {
public:
    using IInventoryItemPresentationProvider::GetConfig;
    using IInventoryItemPresentationProvider::Present;

    // Two configurations of one type id are the map's ArgumentException "An item with the same
    // key has already been added. Key: <id>"; a configuration without a type id is an
    // ArgumentNullException "key", a null configuration an ArgumentNullException "configs".
    explicit InventoryItemPresentationProvider(
        std::vector<std::shared_ptr<InventoryItemPresentationConfig>> configs);

    void Present(std::string_view typeId, Platform::UI::Image& image) override;
    Platform::Rx::Disposable Present(std::string_view typeId, std::string_view format,
                                     UI::TextView& textView,
                                     Platform::Rx::Observable<BigDouble> amount) override;
    void Present(std::string_view typeId, std::string_view format, UI::TextView& textView,
                 std::int32_t amount) override;
    void Present(std::string_view typeId, std::string_view format, UI::TextView& textView,
                 float amount) override;
    void Present(std::string_view typeId, std::string_view format, UI::TextView& textView,
                 const BigDouble& amount) override;
    Platform::Rx::Disposable Present(std::string_view typeId, const Graphics* primary,
                                     const Graphics* secondary) override;
    const InventoryItemPresentationConfig& GetConfig(std::string_view typeId) const override;
    const InventoryItemPresentationConfig* FindConfig(std::string_view typeId) const override;

private:
    Platform::OrderedMap<std::string, std::shared_ptr<InventoryItemPresentationConfig>> configs;
};

}  // namespace Qor::Items
