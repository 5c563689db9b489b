#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/UI/MipMappedSpriteConfig.h"
#include "common/UI/TextView.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TypeName.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace Qor::Items {

// How item types look and how their amounts read, for every place that shows an item: it fills
// text views, images and coloured graphics from the presentation configuration of the item's
// type id. A type id without configuration is the configuration map's KeyNotFoundException
// "The given key '<id>' was not present in the dictionary." for every operation that needs it;
// nothing is shown then.
//
// Texts: a format holds up to three placeholders, each replaced wherever it occurs, in this
// order: "{amount}" by the amount text (empty when the type's DisplayAmount is off), "{name}" by
// the singular name when the amount given is exactly 1, else the plural, "{sprite}" by the
// type's icon tag.
//
// As with the inventory, the non-virtual operations are shared by every implementation; one that
// overrides Present or GetConfig brings the other forms back with
// `using IInventoryItemPresentationProvider::Present;` (and likewise for GetConfig).
//
// The views and graphics are the caller's. The observable forms watch the text view through a
// weak handle (a view destroyed meanwhile is skipped) and call this provider for each amount:
// their handles are disposed before the provider goes.
class IInventoryItemPresentationProvider : public virtual Object {
public:
    // A list of graphics to colour; entries that are null are skipped.
    using Graphics = std::vector<Platform::UI::Graphic*>;

    // Puts the type's icon into the image, in the size that fits the image's rectangle (no
    // sprite when the type has no icon or no size of it fits).
    virtual void Present(std::string_view typeId, Platform::UI::Image& image) = 0;

    void Present(const IInventoryItem& item, Platform::UI::Image& image) {
        Present(item.TypeId(), image);
    }

    // The item read as one of it (the amount text of 1 and the singular name), whatever amount
    // the item holds.
    void Present(const IInventoryItem& item, std::string_view format, UI::TextView& textView) {
        Present(item.TypeId(), format, textView, std::int32_t{1});
    }

    // The text of each amount the stream delivers, until the handle is disposed.
    virtual Platform::Rx::Disposable Present(std::string_view typeId, std::string_view format,
                                             UI::TextView& textView,
                                             Platform::Rx::Observable<BigDouble> amount) = 0;

    // The text of one amount. Integers and floats read abbreviated ("12.3k") inside the
    // monospace tag; a BigDouble reads as its display text.
    virtual void Present(std::string_view typeId, std::string_view format, UI::TextView& textView,
                         std::int32_t amount) = 0;
    virtual void Present(std::string_view typeId, std::string_view format, UI::TextView& textView,
                         float amount) = 0;
    virtual void Present(std::string_view typeId, std::string_view format, UI::TextView& textView,
                         const BigDouble& amount) = 0;

    // The text of an amount of the named type T: a 32-bit integer, a float or a BigDouble; any
    // other T is a NotImplementedException "Type <T> is not supported for inventory item
    // presentation.". T is never deduced: Present<T>(...) names it.
    template <class T>
    void Present(std::string_view typeId, std::string_view format, UI::TextView& textView,
                 const std::type_identity_t<T>& amount) {
        if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, BigDouble>)
            Present(typeId, format, textView, amount);
        else
            ThrowNotSupported<T>();
    }

    // The text of each amount the stream delivers, for streams of 32-bit integers, floats or
    // BigDouble (a BigDouble stream goes to the virtual form above); a stream of any other T is
    // the NotImplementedException above, raised at the call, before anything is subscribed.
    template <class T>
    Platform::Rx::Disposable Present(std::string_view typeId, std::string_view format,
                                     UI::TextView& textView, Platform::Rx::Observable<T> amount) {
        if constexpr (std::is_same_v<T, BigDouble>) {
            return Present(typeId, format, textView, std::move(amount));
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>) {
            return PresentEach(typeId, format, textView, std::move(amount));
        } else {
            ThrowNotSupported<T>();
        }
    }

    // Colours every graphic of the primary list with the type's primary colour and every graphic
    // of the secondary list with its secondary colour. A null list is skipped, and the
    // configuration is looked up only for a list that is given. Nothing stays subscribed: the
    // handle is empty.
    virtual Platform::Rx::Disposable Present(std::string_view typeId, const Graphics* primary,
                                             const Graphics* secondary) = 0;

    Platform::Rx::Disposable Present(const IInventoryItem& item, const Graphics* primary,
                                     const Graphics* secondary) {
        return Present(item.TypeId(), primary, secondary);
    }

    // The configuration of the type id.
    virtual const InventoryItemPresentationConfig& GetConfig(std::string_view typeId) const = 0;
    // The configuration of the type id, or null when the provider has none for it; by default
    // GetConfig's (and its failure).
    virtual const InventoryItemPresentationConfig* FindConfig(std::string_view typeId) const {
        return &GetConfig(typeId);
    }

    const InventoryItemPresentationConfig& GetConfig(const IInventoryItem& item) const {
        return GetConfig(item.TypeId());
    }

    // The icon variant of the type for a displayed size in pixels; no sprite (an invalid one)
    // when the type has no icon or no variant fits.
    Platform::UI::Sprite GetSprite(std::string_view typeId, std::int32_t size) const {
        const auto& sprite = GetConfig(typeId).Sprite();
        return sprite ? sprite->GetSprite(static_cast<float>(size)) : Platform::UI::Sprite();
    }

    Platform::UI::Sprite GetSprite(const IInventoryItem& item, std::int32_t size) const {
        return GetSprite(item.TypeId(), size);
    }

protected:
    IInventoryItemPresentationProvider() = default;

    // The one path of every observable form: subscribes to `amount` and presents each value it
    // delivers through the one-amount form of this provider, as long as the view lives. The view
    // is held weakly: once it is destroyed its values are skipped (the subscription stays until
    // its handle is disposed).
    template <class T>
    Platform::Rx::Disposable PresentEach(std::string_view typeId, std::string_view format,
                                         UI::TextView& textView,
                                         Platform::Rx::Observable<T> amount) {
        return amount.Subscribe(
            [this, id = std::string(typeId), text = std::string(format),
             view = Platform::Engine::WeakRef<UI::TextView>(textView)](const T& value) {
                if (UI::TextView* shown = view.Get()) Present(id, text, *shown, value);
            });
    }

private:
    template <class T>
    [[noreturn]] static void ThrowNotSupported() {
        throw Platform::NotImplementedException(Platform::Format(
            "Type {0} is not supported for inventory item presentation.", Platform::TypeName<T>()));
    }
};

}  // namespace Qor::Items
