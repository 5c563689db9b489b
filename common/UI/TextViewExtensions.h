#pragma once
#include <string>
#include <vector>

#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/engine/WeakRef.h"

namespace Qor {

// One change made on every label of an array, in array order. A missing array (a null pointer)
// changes nothing; an entry that is unset or destroyed is a NullReferenceException, after the
// entries before it have been changed.
class TextViewExtensions final {
public:
    using TextViews = std::vector<Platform::Engine::WeakRef<UI::TextView>>;

    TextViewExtensions() = delete;

    static void SetAll(const TextViews* textView, const Platform::Color& color) {
        ForEach(textView, [&](UI::TextView& view) { view.SetColor(color); });
    }
    static void SetAll(const TextViews* textView, const std::string& text) {
        ForEach(textView, [&](UI::TextView& view) { view.Set(text); });
    }
    static void SetAll(const TextViews* textView, const char* text) {
        SetAll(textView, std::string(text != nullptr ? text : ""));
    }
    // The value's text is taken once (as TextView::Set takes it), then set on each label.
    template <class T>
    static void SetAll(const TextViews* textView, const T& value) {
        if (textView == nullptr) return;
        SetAll(textView, UI::Detail::TextOf(value));
    }
    // Renders each label's format with these texts.
    static void SetAll(const TextViews* textView, const std::vector<std::string>& texts) {
        ForEach(textView, [&](UI::TextView& view) { view.Set(texts); });
    }
    // On each label: the format with its argument count, then the texts.
    static void SetAll(const TextViews* textView, const std::string& format,
                       int formatArgumentCount, const std::vector<std::string>& texts) {
        ForEach(textView, [&](UI::TextView& view) {
            view.SetFormatString(format, formatArgumentCount);
            view.Set(texts);
        });
    }
    static void ClearAll(const TextViews* textView) {
        ForEach(textView, [](UI::TextView& view) { view.Clear(); });
    }

    // The same for an array that is present.
    template <class... Args>
    static void SetAll(const TextViews& textView, const Args&... args) {
        SetAll(&textView, args...);
    }
    static void ClearAll(const TextViews& textView) { ClearAll(&textView); }

private:
    template <class F>
    static void ForEach(const TextViews* textView, F&& change) {
        if (textView == nullptr) return;
        for (const auto& view : *textView) change(*view);
    }
};

}  // namespace Qor
