#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/UI/TextViewBase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/tweens/TweenHandle.h"

namespace Qor::UI {

namespace Detail {
// The text of a value: texts as they are, numbers in the current culture's default form,
// objects through their own ToString() (a big number's display text), anything else formatted.
// An absent object is a NullReferenceException.
template <class T>
std::string TextOf(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(value);
    } else if constexpr (requires {
                             value.get();
                             typename T::element_type;
                         }) {
        if (!value) throw Platform::NullReferenceException();
        return TextOf(*value);
    } else if constexpr (requires {
                             { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
        return value.ToString();
    } else {
        return Platform::Format("{0}", value);
    }
}
}  // namespace Detail

// The label that presenters fill: a format with argument slots (see TextViewBase).
class TextView final : public TextViewBase {
public:
    // The text into slot 0.
    void Set(std::string value) { SetText(std::move(value), 0); }
    void Set(const char* value) { SetText(std::string(value != nullptr ? value : ""), 0); }
    // A value's text into a slot.
    template <class T>
    void Set(const T& value, int argumentIndex) {
        SetText(Detail::TextOf(value), argumentIndex);
    }
    // Each value of the stream into the slot; the handle is the caller's (disposing it stops the
    // updates, the last text stays).
    template <class T>
    Platform::Rx::Disposable Set(Platform::Rx::Observable<T> values, int argumentIndex) {
        Platform::Engine::WeakRef<TextView> self(*this);
        return values.Subscribe([self, argumentIndex](const T& value) {
            if (TextView* view = self.Get()) view->Set(value, argumentIndex);
        });
    }
    // Renders the current format with these texts (the slots are not changed).
    void Set(const std::vector<std::string>& texts);

    void SetColor(const Platform::Color& color) { SetTextColor(color); }
    void SetOpacity(float opacity) { SetTextOpacity(opacity); }
    void Clear() { ClearAll(); }
    void SetFormatString(std::string value, int formatArgumentCount) {
        SetFormat(std::move(value), formatArgumentCount);
    }
    // A colour tween from the label's colour to `color` over `duration` seconds of scaled game
    // time, on the world services' tween runner; it stops when the view is destroyed.
    Platform::Tweens::TweenHandle TweenColor(const Platform::Color& color, float duration);
};

}  // namespace Qor::UI
