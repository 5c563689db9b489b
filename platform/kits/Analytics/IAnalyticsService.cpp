/*
 * Turns an event parameter's value into text, with the conversion picked by the type the variant
 * holds.
 */
#include "platform/kits/Analytics/IAnalyticsService.h"

#include "platform/core/Culture.h"
#include "platform/core/Format.h"

namespace Qor::Platform::Kits {

std::string IAnalyticsService::TextOf(const Value& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            // The branch is chosen at compile time for each alternative, so the last one receives
            // just the integers and the floating-point numbers.
            if constexpr (std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_same_v<T, bool>)
                return held ? "True" : "False";
            else if constexpr (std::is_same_v<T, DateTimeOffset>)
                return held.ToString();
            else
                return Format(Culture::Invariant(), "{0}", held);
        },
        value);
}

}  // namespace Qor::Platform::Kits
