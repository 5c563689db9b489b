#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Extensions {

// Calls `action` on each item of `items` in order. A missing sequence (a null pointer) calls
// nothing. Nothing is caught: an error from `action` ends the walk and reaches the caller.
template <class Range, class Action>
void TryForEach(const Range* items, Action&& action) {
    if (items == nullptr) return;
    for (const auto& item : *items) std::invoke(action, item);
}
template <class Range, class Action>
void TryForEach(const std::shared_ptr<Range>& items, Action&& action) {
    TryForEach(items.get(), std::forward<Action>(action));
}
template <std::ranges::range Range, class Action>
void TryForEach(const Range& items, Action&& action) {
    TryForEach(&items, std::forward<Action>(action));
}

// The position (from 0) of the first item for which `matchCondition` is true; none when no item
// matches. A missing sequence is an ArgumentNullException "source".
template <class Range, class Predicate>
std::optional<int> FirstIndexMatch(const Range* items, Predicate&& matchCondition) {
    if (items == nullptr) throw Platform::ArgumentNullException("source");
    int index = 0;
    for (const auto& item : *items) {
        if (std::invoke(matchCondition, item)) return index;
        ++index;
    }
    return std::nullopt;
}
template <class Range, class Predicate>
std::optional<int> FirstIndexMatch(const std::shared_ptr<Range>& items,
                                   Predicate&& matchCondition) {
    return FirstIndexMatch(items.get(), std::forward<Predicate>(matchCondition));
}
template <std::ranges::range Range, class Predicate>
std::optional<int> FirstIndexMatch(const Range& items, Predicate&& matchCondition) {
    return FirstIndexMatch(&items, std::forward<Predicate>(matchCondition));
}

}  // namespace Qor::Extensions
