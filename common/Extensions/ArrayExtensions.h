#pragma once
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Qor {

class ArrayExtensions final {
public:
    ArrayExtensions() = delete;

    // The element at `index` clamped to [0, last]: a negative index gives the first element, one
    // past the end the last. An empty array is an IndexOutOfRangeException.
    template <class T>
    static const T& GetClamped(std::span<const T> array, int index) {
        if (array.empty()) throw Platform::IndexOutOfRangeException();
        const int last = static_cast<int>(array.size()) - 1;
        return array[static_cast<std::size_t>(std::clamp(index, 0, last))];
    }
    template <class T>
    static const T& GetClamped(const std::vector<T>& array, int index) {
        return GetClamped(std::span<const T>(array), index);
    }

    // The elements from `startIndex` to `endIndex`, the end clamped: below the start it becomes
    // the start, past the last index it becomes the last. So (2, 10) on five elements gives 2, 3
    // and 4; (2, 0) gives element 2 alone; a start equal to the length gives nothing.
    // A range of at least one element that starts below 0 or past the last index is an
    // ArgumentOutOfRangeException "Index is out of range!" for the argument "array"; a start
    // beyond the length with an end not below it asks for a negative length, an
    // OverflowException.
    template <class T>
    static std::vector<T> GetRangeClamped(std::span<const T> array, int startIndex, int endIndex) {
        const int last = static_cast<int>(array.size()) - 1;
        const int end = endIndex < startIndex ? startIndex : std::min(endIndex, last);
        const int length = end - startIndex + 1;
        if (length >= 1 && (startIndex < 0 || end > last))
            throw Platform::ArgumentOutOfRangeException("array", "Index is out of range!");
        if (length < 0) throw Platform::OverflowException();
        return std::vector<T>(array.begin() + startIndex, array.begin() + startIndex + length);
    }
    template <class T>
    static std::vector<T> GetRangeClamped(const std::vector<T>& array, int startIndex,
                                          int endIndex) {
        return GetRangeClamped(std::span<const T>(array), startIndex, endIndex);
    }
};

}  // namespace Qor
