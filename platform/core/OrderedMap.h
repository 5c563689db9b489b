#pragma once
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform {

// The hash and equality OrderedMap and OrderedSet use by default. For std::string both are
// transparent, so a std::string_view (or a literal) looks a key up without building a string.
template <class K>
struct OrderedHash : std::hash<K> {};

template <>
struct OrderedHash<std::string> {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

template <class K>
struct OrderedKeyEqual : std::equal_to<K> {};

template <>
struct OrderedKeyEqual<std::string> : std::equal_to<> {};

namespace Detail {

template <class T>
concept FormattableKey = requires(std::string& out, const T& value, const Culture& culture) {
    Formatter<T>::Append(out, value, std::string_view{}, culture);
};

// A key type Q that looks up entries with keys K: any Q the hash and equality accept when both
// are transparent, otherwise whatever converts to K.
template <class Q, class K, class Hash, class KeyEqual>
concept LookupKeyFor = (
                           requires {
                               typename Hash::is_transparent;
                               typename KeyEqual::is_transparent;
                           } &&
                           requires(const Hash& hash, const KeyEqual& equal, const K& key,
                                    const Q& query) {
                               { hash(query) } -> std::convertible_to<std::size_t>;
                               { equal(key, query) } -> std::convertible_to<bool>;
                           }) ||
                       std::is_convertible_v<const Q&, const K&>;

template <class K, class Hash, class KeyEqual>
constexpr bool isTransparent = requires {
    typename Hash::is_transparent;
    typename KeyEqual::is_transparent;
};

// `pattern` with the key as {0} when the key can be written as text, `keyless` otherwise.
template <class Q>
std::string KeyMessage(const Q& key, std::string_view pattern, const char* keyless) {
    if constexpr (std::is_convertible_v<const Q&, std::string_view>)
        return Format(pattern, std::string_view(key));
    else if constexpr (FormattableKey<Q>)
        return Format(pattern, key);
    else
        return keyless;
}

template <class Q>
std::string DuplicateKeyMessage(const Q& key) {
    return KeyMessage(key, "An item with the same key has already been added. Key: {0}",
                      "An item with the same key has already been added.");
}

template <class Q>
std::string MissingKeyMessage(const Q& key) {
    return KeyMessage(key, "The given key '{0}' was not present in the dictionary.",
                      "The given key was not present in the dictionary.");
}

[[noreturn]] inline void ThrowIndexOutOfRange() {
    throw ArgumentOutOfRangeException(
        "index",
        "Index was out of range. Must be non-negative and less than the size of the collection.");
}

// Entry positions by hash: open addressing with linear probing over a power-of-two table at
// most half full. It stores only positions into the owner's dense entry list; the owner
// compares keys.
class OrderedHashIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    OrderedHashIndex() = default;
    OrderedHashIndex(const OrderedHashIndex&) = default;
    OrderedHashIndex& operator=(const OrderedHashIndex&) = default;
    OrderedHashIndex(OrderedHashIndex&& other) noexcept { Swap(other); }
    OrderedHashIndex& operator=(OrderedHashIndex&& other) noexcept {
        OrderedHashIndex moved(std::move(other));
        Swap(moved);
        return *this;
    }

    // The position whose slot has `hash` and for which `matches(position)` holds, or npos.
    template <class Matches>
    std::size_t Find(std::size_t hash, Matches&& matches) const {
        if (slots.empty()) return npos;
        for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.position == npos) return npos;
            if (slot.hash == hash && matches(slot.position)) return slot.position;
        }
    }

    // Makes room for `count` positions. May allocate (and throw); changes nothing else then.
    void Reserve(std::size_t count) {
        std::size_t capacity = slots.empty() ? 8 : slots.size();
        while (capacity < count * 2) capacity *= 2;
        if (capacity != slots.size()) Rehash(capacity);
    }

    // Adds a position that is not in the index yet; Reserve(count + 1) must come first.
    void Insert(std::size_t hash, std::size_t position) noexcept {
        std::size_t i = Home(hash);
        while (slots[i].position != npos) i = (i + 1) & mask;
        slots[i] = {hash, position};
    }

    // Removes `position` (with `hash`) from an index of `count` positions, then numbers the
    // positions after it one lower, as the owner's entry list closes the gap.
    void Erase(std::size_t hash, std::size_t position, std::size_t count) noexcept {
        std::size_t hole = Home(hash);
        while (slots[hole].position != position) hole = (hole + 1) & mask;
        // Backward-shift deletion: pull up every later slot of the run that may live at the
        // hole, so that no probe sequence is broken and no tombstone is left.
        for (std::size_t j = (hole + 1) & mask; slots[j].position != npos; j = (j + 1) & mask) {
            const std::size_t home = Home(slots[j].hash);
            const bool homeWithin =
                hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (!homeWithin) {
                slots[hole] = slots[j];
                hole = j;
            }
        }
        slots[hole].position = npos;
        if (position + 1 == count) return;
        for (Slot& slot : slots)
            if (slot.position != npos && slot.position > position) --slot.position;
    }

    void Clear() noexcept {
        for (Slot& slot : slots) slot.position = npos;
    }

private:
    static_assert(sizeof(std::size_t) == 8, "the index assumes 64-bit sizes");

    struct Slot {
        std::size_t hash = 0;
        std::size_t position = npos;
    };

    // Fibonacci hashing: the top bits of the product, so that hashes that differ only in their
    // high bits (or, like integers, only in their low ones) still spread over the table.
    std::size_t Home(std::size_t hash) const noexcept {
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift);
    }

    void Rehash(std::size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots);
        mask = capacity - 1;
        shift = 64 - std::countr_zero(capacity);
        for (const Slot& slot : old)
            if (slot.position != npos) Insert(slot.hash, slot.position);
    }

    void Swap(OrderedHashIndex& other) noexcept {
        slots.swap(other.slots);
        std::swap(mask, other.mask);
        std::swap(shift, other.shift);
    }

    std::vector<Slot> slots;
    std::size_t mask = 0;
    int shift = 63;
};

// An iterator that holds its container and a position, and reads the entry at that position
// each time it is dereferenced. It equals the end iterator whenever its position is at or past
// the container's current count, so it never reads outside the entries, whatever the
// container did since the iterator was made.
template <class Owner, class Access>
class IndexIterator {
public:
    using reference = decltype(Access::Get(std::declval<Owner&>(), std::size_t{}));
    using value_type = std::remove_cvref_t<reference>;
    using pointer = std::add_pointer_t<std::remove_reference_t<reference>>;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;

    static constexpr std::size_t endPosition = static_cast<std::size_t>(-1);

    IndexIterator() = default;
    IndexIterator(Owner* owner, std::size_t position) : owner(owner), position(position) {}
    template <class OtherOwner, class OtherAccess>
    requires(std::is_convertible_v<OtherOwner*, Owner*> && !std::is_same_v<OtherOwner, Owner>)
        IndexIterator(
            const IndexIterator<OtherOwner, OtherAccess>& other)  // NOLINT: as std iterators
        : owner(other.owner), position(other.position) {}

    reference operator*() const { return Access::Get(*owner, position); }
    pointer operator->() const { return std::addressof(**this); }
    IndexIterator& operator++() {
        ++position;
        return *this;
    }
    IndexIterator operator++(int) {
        IndexIterator before = *this;
        ++position;
        return before;
    }

    // The position in the container (meaningless for an end iterator).
    std::size_t Index() const { return position; }

    friend bool operator==(const IndexIterator& a, const IndexIterator& b) {
        const bool aEnd = a.AtEnd();
        const bool bEnd = b.AtEnd();
        if (aEnd || bEnd) return aEnd == bEnd;
        return a.owner == b.owner && a.position == b.position;
    }

private:
    template <class, class>
    friend class IndexIterator;

    bool AtEnd() const { return owner == nullptr || position >= owner->Count(); }

    Owner* owner = nullptr;
    std::size_t position = 0;
};

}  // namespace Detail

// A hash map that keeps its entries in insertion order, with O(1) average look-up, insertion
// and replacement.
//
// Order: entries enumerate in the order their keys were first added. Assigning to an existing
// key (Set, operator[], At) keeps its place; removing an entry keeps the order of the others;
// a key removed and added again goes to the end.
//
// Cost: look-up, Add, TryAdd, Set and operator[] are O(1) on average; Remove and RemoveAt are
// O(n) (the entries after it close the gap), fine for the maps the system removes from rarely.
//
// Lifetime: each entry lives in its own allocation, so references and pointers to entries,
// keys and values stay valid until that entry is removed or the map is cleared, assigned or
// destroyed; adding other entries never moves them.
//
// Walking while changing the map. The iterators (begin/end, range-for, Keys(), Values()) hold
// a position, not a pointer into storage: they stay valid whatever the map does, and a walk
// ends as soon as its position reaches the current Count().
//  - Adding during a walk is safe in both forms below, and the walk also visits the entries
//    added (they come at the end). A walk that adds for every entry it visits never ends.
//  - Removing during a range-for is memory-safe but moves the later entries one place down: the
//    entry after a removed one at or before the current position is skipped. To remove while
//    walking, walk by index and step only past entries kept:
//        for (std::size_t i = 0; i < map.Count();)
//            if (ShouldGo(map.EntryAt(i))) map.RemoveAt(i); else ++i;
//  - Clear during a walk ends it.
//  - Walking by index, `for (std::size_t i = 0; i < map.Count(); ++i) map.EntryAt(i)`, is
//    always safe and visits entries added during the walk.
//
// Errors: Add of a present key is an ArgumentException "An item with the same key has already
// been added. Key: <key>"; At of a missing key a KeyNotFoundException "The given key '<key>' was
// not present in the dictionary." (keys that Format cannot write leave out the key part:
// "An item with the same key has already been added.", "The given key was not present in the
// dictionary."). A position outside [0, Count()) is an ArgumentOutOfRangeException for "index".
//
// Look-ups take any key type that the hash and equality accept when both are transparent (for
// std::string keys: std::string_view, literals), otherwise anything that converts to K.
template <class K, class V, class Hash = OrderedHash<K>, class KeyEqual = OrderedKeyEqual<K>>
class OrderedMap {
    struct EntryAccess;
    struct ConstEntryAccess;
    struct KeyAccess;
    struct ValueAccess;
    struct ConstValueAccess;

    template <class Q>
    static constexpr bool isLookupKey = Detail::LookupKeyFor<Q, K, Hash, KeyEqual>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using size_type = std::size_t;
    using iterator = Detail::IndexIterator<OrderedMap, EntryAccess>;
    using const_iterator = Detail::IndexIterator<const OrderedMap, ConstEntryAccess>;

    // A live view of the keys in order, with the iterators' rules above.
    class KeyView {
    public:
        using iterator = Detail::IndexIterator<const OrderedMap, KeyAccess>;
        explicit KeyView(const OrderedMap& map) : map(&map) {}
        iterator begin() const { return iterator(map, 0); }
        iterator end() const { return iterator(map, iterator::endPosition); }
        std::size_t Count() const { return map->Count(); }
        const K& operator[](std::size_t index) const { return map->KeyAt(index); }

    private:
        const OrderedMap* map;
    };

    // A live view of the values in order, with the iterators' rules above.
    template <class Map, class Access>
    class BasicValueView {
    public:
        using iterator = Detail::IndexIterator<Map, Access>;
        explicit BasicValueView(Map& map) : map(&map) {}
        iterator begin() const { return iterator(map, 0); }
        iterator end() const { return iterator(map, iterator::endPosition); }
        std::size_t Count() const { return map->Count(); }
        decltype(auto) operator[](std::size_t index) const { return map->ValueAt(index); }

    private:
        Map* map;
    };
    using ValueView = BasicValueView<OrderedMap, ValueAccess>;
    using ConstValueView = BasicValueView<const OrderedMap, ConstValueAccess>;

    OrderedMap() = default;
    // Adds each entry in turn; a repeated key is Add's ArgumentException.
    OrderedMap(std::initializer_list<value_type> items) {
        Reserve(items.size());
        for (const value_type& item : items) Add(item.first, item.second);
    }
    OrderedMap(const OrderedMap& other) : hash(other.hash), equal(other.equal), index(other.index) {
        entries.reserve(other.entries.size());
        for (const auto& entry : other.entries)
            entries.push_back(std::make_unique<value_type>(*entry));
    }
    // The moved-from map is empty.
    OrderedMap(OrderedMap&& other) noexcept
        : hash(std::move(other.hash)),
          equal(std::move(other.equal)),
          entries(std::exchange(other.entries, {})),
          index(std::move(other.index)) {}
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            OrderedMap copy(other);
            Swap(copy);
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        if (this != &other) {
            OrderedMap moved(std::move(other));
            Swap(moved);
        }
        return *this;
    }
    ~OrderedMap() = default;

    std::size_t Count() const noexcept { return entries.size(); }
    bool IsEmpty() const noexcept { return entries.empty(); }
    void Reserve(std::size_t count) {
        index.Reserve(count);
        entries.reserve(count);
    }

    // Appends the entry; a present key is an ArgumentException and changes nothing.
    void Add(K key, V value) {
        const auto [position, added] = Emplace(std::move(key), std::move(value));
        if (!added) throw ArgumentException(Detail::DuplicateKeyMessage(entries[position]->first));
    }
    // Appends the entry and returns true; false, changing nothing, when the key is present.
    bool TryAdd(K key, V value) { return Emplace(std::move(key), std::move(value)).second; }
    // Replaces the value of a present key in its place, or appends the entry.
    void Set(K key, V value) {
        const auto [position, added] = Emplace(std::move(key), std::move(value));
        if (!added) entries[position]->second = std::move(value);  // not moved from when present
    }
    // The value of the key; a missing key is first appended with a default value.
    V& operator[](const K& key) { return entries[Emplace(key).first]->second; }
    V& operator[](K&& key) { return entries[Emplace(std::move(key)).first]->second; }

    template <class Q = K>
    requires isLookupKey<Q>
    bool ContainsKey(const Q& key) const { return FindPosition(key) != npos; }

    // The value of the key, or null.
    template <class Q = K>
    requires isLookupKey<Q> V* Find(const Q& key) {
        const std::size_t position = FindPosition(key);
        return position == npos ? nullptr : &entries[position]->second;
    }
    template <class Q = K>
    requires isLookupKey<Q>
    const V* Find(const Q& key) const {
        const std::size_t position = FindPosition(key);
        return position == npos ? nullptr : &entries[position]->second;
    }

    // Copies the value of the key into `value` and returns true; false (value untouched) when the
    // key is missing.
    template <class Q = K>
    requires isLookupKey<Q>
    bool TryGetValue(const Q& key, V& value) const {
        const std::size_t position = FindPosition(key);
        if (position == npos) return false;
        value = entries[position]->second;
        return true;
    }

    // The value of a present key; a missing key is a KeyNotFoundException.
    template <class Q = K>
    requires isLookupKey<Q> V& At(const Q& key) {
        const std::size_t position = FindPosition(key);
        if (position == npos) throw KeyNotFoundException(Detail::MissingKeyMessage(key));
        return entries[position]->second;
    }
    template <class Q = K>
    requires isLookupKey<Q>
    const V& At(const Q& key) const { return const_cast<OrderedMap&>(*this).At(key); }

    // The position of the key in the order, or -1.
    template <class Q = K>
    requires isLookupKey<Q> std::ptrdiff_t IndexOf(const Q& key)
    const {
        const std::size_t position = FindPosition(key);
        return position == npos ? -1 : static_cast<std::ptrdiff_t>(position);
    }

    // Removes the key's entry and returns true; false when the key is missing.
    template <class Q = K>
    requires isLookupKey<Q>
    bool Remove(const Q& key) {
        const std::size_t position = FindPosition(key);
        if (position == npos) return false;
        RemoveAt(position);
        return true;
    }
    void RemoveAt(std::size_t position) {
        if (position >= entries.size()) Detail::ThrowIndexOutOfRange();
        index.Erase(hash(std::as_const(entries[position]->first)), position, entries.size());
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
    }
    void Clear() noexcept {
        index.Clear();
        entries.clear();
    }

    // The entry at a position in the order.
    value_type& EntryAt(std::size_t position) {
        if (position >= entries.size()) Detail::ThrowIndexOutOfRange();
        return *entries[position];
    }
    const value_type& EntryAt(std::size_t position) const {
        return const_cast<OrderedMap&>(*this).EntryAt(position);
    }
    const K& KeyAt(std::size_t position) const { return EntryAt(position).first; }
    V& ValueAt(std::size_t position) { return EntryAt(position).second; }
    const V& ValueAt(std::size_t position) const { return EntryAt(position).second; }

    KeyView Keys() const { return KeyView(*this); }
    ValueView Values() { return ValueView(*this); }
    ConstValueView Values() const { return ConstValueView(*this); }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, iterator::endPosition); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, const_iterator::endPosition); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Equal when both hold equal entries in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) requires
        std::equality_comparable<K> && std::equality_comparable<V> {
        if (a.Count() != b.Count()) return false;
        for (std::size_t i = 0; i < a.Count(); ++i)
            if (!(a.entries[i]->first == b.entries[i]->first &&
                  a.entries[i]->second == b.entries[i]->second))
                return false;
        return true;
    }

    void Swap(OrderedMap& other) noexcept {
        using std::swap;
        swap(hash, other.hash);
        swap(equal, other.equal);
        entries.swap(other.entries);
        std::swap(index, other.index);
    }

private:
    static constexpr std::size_t npos = Detail::OrderedHashIndex::npos;

    struct EntryAccess {
        static value_type& Get(OrderedMap& map, std::size_t position) {
            return map.EntryAt(position);
        }
    };
    struct ConstEntryAccess {
        static const value_type& Get(const OrderedMap& map, std::size_t position) {
            return map.EntryAt(position);
        }
    };
    struct KeyAccess {
        static const K& Get(const OrderedMap& map, std::size_t position) {
            return map.KeyAt(position);
        }
    };
    struct ValueAccess {
        static V& Get(OrderedMap& map, std::size_t position) { return map.ValueAt(position); }
    };
    struct ConstValueAccess {
        static const V& Get(const OrderedMap& map, std::size_t position) {
            return map.ValueAt(position);
        }
    };

    template <class Q>
    std::size_t FindPosition(const Q& key) const {
        if constexpr (Detail::isTransparent<K, Hash, KeyEqual>) {
            return index.Find(hash(key), [&](std::size_t position) {
                return equal(entries[position]->first, key);
            });
        } else {
            const K& converted = key;
            return index.Find(hash(converted), [&](std::size_t position) {
                return equal(entries[position]->first, converted);
            });
        }
    }

    // The position of the key, appending it with a value made of `args` when missing (the key
    // is moved from only then).
    template <class Key, class... Args>
    std::pair<std::size_t, bool> Emplace(Key&& key, Args&&... args) {
        const std::size_t keyHash = hash(std::as_const(key));
        const std::size_t found = index.Find(
            keyHash, [&](std::size_t position) { return equal(entries[position]->first, key); });
        if (found != npos) return {found, false};
        index.Reserve(entries.size() + 1);
        auto entry = std::make_unique<value_type>(
            std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
            std::forward_as_tuple(std::forward<Args>(args)...));
        entries.push_back(std::move(entry));
        index.Insert(keyHash, entries.size() - 1);
        return {entries.size() - 1, true};
    }

    [[no_unique_address]] Hash hash;
    [[no_unique_address]] KeyEqual equal;
    std::vector<std::unique_ptr<value_type>> entries;
    Detail::OrderedHashIndex index;
};

}  // namespace Qor::Platform
