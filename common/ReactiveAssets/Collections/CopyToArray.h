#pragma once
#include <cstddef>
#include <span>

#include "platform/core/Exceptions.h"

namespace Qor::ReactiveAssets::Detail {

// Copies `items` into `array` from `arrayIndex` on, as a .NET collection's CopyTo does: a
// negative index is an ArgumentOutOfRangeException "arrayIndex" "Non-negative number
// required."; too little room after the index is an ArgumentException "Destination array was
// not long enough. Check the destination index, length, and the array's lower bounds." Either
// way nothing is copied.
template <class Range, class T>
void CopyToArray(const Range& items, std::size_t count, std::span<T> array, int arrayIndex) {
    if (arrayIndex < 0)
        throw Platform::ArgumentOutOfRangeException("arrayIndex", "Non-negative number required.");
    const auto start = static_cast<std::size_t>(arrayIndex);
    if (start > array.size() || array.size() - start < count)
        throw Platform::ArgumentException(
            "Destination array was not long enough. Check the destination index, length, and the "
            "array's lower bounds.",
            "destinationArray");
    std::size_t at = start;
    for (const auto& item : items) array[at++] = item;
}

}  // namespace Qor::ReactiveAssets::Detail
