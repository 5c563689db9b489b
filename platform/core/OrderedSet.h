#pragma once
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace Qor::Platform {

// A hash set that keeps its items in insertion order, with O(1) average look-up and insertion.
//
// Order: items enumerate in the order they were first added; adding a present item changes
// nothing; removing keeps the order of the others; an item removed and added again goes to
// the end. Remove and RemoveAt are O(n).
//
// Lifetime: items are stored in one contiguous list, so references to items are invalidated by
// any addition or removal (unlike OrderedMap's entries). The iterators hold a position and
// follow OrderedMap's rules for walking while changing: adding during a walk is safe and the
// walk visits the added items; removing during a range-for skips the item after the removed
// one; remove while walking by index (`for (i = 0; i < set.Count();) ...`); Clear ends a walk.
//
// A position outside [0, Count()) is an ArgumentOutOfRangeException for "index". Look-ups take
// the same key types as OrderedMap's.
template <class T, class Hash = OrderedHash<T>, class KeyEqual = OrderedKeyEqual<T>>
class OrderedSet {
    struct ItemAccess;

    template <class Q>
    static constexpr bool isLookupKey = Detail::LookupKeyFor<Q, T, Hash, KeyEqual>;

public:
    using value_type = T;
    using key_type = T;
    using size_type = std::size_t;
    using iterator = Detail::IndexIterator<const OrderedSet, ItemAccess>;
    using const_iterator = iterator;

    OrderedSet() = default;
    // Adds each item in turn; repeats are ignored.
    OrderedSet(std::initializer_list<T> items) {
        Reserve(items.size());
        for (const T& item : items) Add(item);
    }

    std::size_t Count() const noexcept { return items.size(); }
    bool IsEmpty() const noexcept { return items.empty(); }
    void Reserve(std::size_t count) {
        index.Reserve(count);
        items.reserve(count);
    }

    // Appends the item and returns true; false, changing nothing, when it is present.
    bool Add(T item) {
        const std::size_t itemHash = hash(std::as_const(item));
        if (index.Find(itemHash,
                       [&](std::size_t position) { return equal(items[position], item); }) != npos)
            return false;
        index.Reserve(items.size() + 1);
        items.push_back(std::move(item));
        index.Insert(itemHash, items.size() - 1);
        return true;
    }

    template <class Q = T>
    requires isLookupKey<Q>
    bool Contains(const Q& item) const { return FindPosition(item) != npos; }

    // The position of the item in the order, or -1.
    template <class Q = T>
    requires isLookupKey<Q> std::ptrdiff_t IndexOf(const Q& item)
    const {
        const std::size_t position = FindPosition(item);
        return position == npos ? -1 : static_cast<std::ptrdiff_t>(position);
    }

    // Removes the item and returns true; false when it is missing.
    template <class Q = T>
    requires isLookupKey<Q>
    bool Remove(const Q& item) {
        const std::size_t position = FindPosition(item);
        if (position == npos) return false;
        RemoveAt(position);
        return true;
    }
    void RemoveAt(std::size_t position) {
        if (position >= items.size()) Detail::ThrowIndexOutOfRange();
        index.Erase(hash(std::as_const(items[position])), position, items.size());
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    }
    void Clear() noexcept {
        index.Clear();
        items.clear();
    }

    // The item at a position in the order.
    const T& At(std::size_t position) const {
        if (position >= items.size()) Detail::ThrowIndexOutOfRange();
        return items[position];
    }
    const T& operator[](std::size_t position) const { return At(position); }

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, iterator::endPosition); }
    iterator cbegin() const { return begin(); }
    iterator cend() const { return end(); }

    // Equal when both hold equal items in the same order.
    friend bool operator==(const OrderedSet& a,
                           const OrderedSet& b) requires std::equality_comparable<T> {
        return a.items == b.items;
    }

private:
    static constexpr std::size_t npos = Detail::OrderedHashIndex::npos;

    struct ItemAccess {
        static const T& Get(const OrderedSet& set, std::size_t position) {
            return set.At(position);
        }
    };

    template <class Q>
    std::size_t FindPosition(const Q& item) const {
        if constexpr (Detail::isTransparent<T, Hash, KeyEqual>) {
            return index.Find(hash(item),
                              [&](std::size_t position) { return equal(items[position], item); });
        } else {
            const T& converted = item;
            return index.Find(hash(converted), [&](std::size_t position) {
                return equal(items[position], converted);
            });
        }
    }

    [[no_unique_address]] Hash hash;
    [[no_unique_address]] KeyEqual equal;
    std::vector<T> items;
    Detail::OrderedHashIndex index;
};

}  // namespace Qor::Platform
