#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qor::Platform::Physics2D::Detail {

// The grid's map from a cell key to the index of its cell: open addressing with linear probing
// over a power-of-two table at most half full, so a look-up is a multiply and, typically, one
// probe. Erasing shifts the following entries back, so no tombstones build up.
class CellTable {
public:
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    std::size_t Size() const noexcept { return size; }

    // The value of `key`, or None.
    std::uint32_t Find(std::uint64_t key) const noexcept {
        if (buckets.empty()) return None;
        for (std::size_t at = Home(key);; at = (at + 1) & mask) {
            const Bucket& bucket = buckets[at];
            if (bucket.value == None) return None;
            if (bucket.key == key) return bucket.value;
        }
    }

    // Adds `key`, which must be absent, with `value` (not None). On failure to grow, the table is
    // unchanged.
    void Insert(std::uint64_t key, std::uint32_t value) {
        if (2 * (size + 1) > buckets.size()) Grow();
        Place(key, value);
        ++size;
    }

    // Grows the table so that it holds `count` keys without growing again; erasing never shrinks
    // it. On failure, the table keeps its keys (and may have grown part of the way).
    void Reserve(std::size_t count) {
        while (2 * count > buckets.size()) Grow();
    }

    // Buckets in the table: it holds up to half as many keys before it grows.
    std::size_t Capacity() const noexcept { return buckets.size(); }

    // Removes `key` if present.
    void Erase(std::uint64_t key) noexcept {
        if (buckets.empty()) return;
        std::size_t hole = Home(key);
        while (true) {
            if (buckets[hole].value == None) return;
            if (buckets[hole].key == key) break;
            hole = (hole + 1) & mask;
        }
        // Shift back each following entry whose home does not lie cyclically in (hole, at].
        for (std::size_t at = (hole + 1) & mask; buckets[at].value != None; at = (at + 1) & mask) {
            const std::size_t home = Home(buckets[at].key);
            const bool staysPut =
                hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
            if (staysPut) continue;
            buckets[hole] = buckets[at];
            hole = at;
        }
        buckets[hole].value = None;
        --size;
    }

private:
    struct Bucket {
        std::uint64_t key = 0;
        std::uint32_t value = None;
    };

    std::size_t Home(std::uint64_t key) const noexcept {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
    }

    void Place(std::uint64_t key, std::uint32_t value) noexcept {
        std::size_t at = Home(key);
        while (buckets[at].value != None) at = (at + 1) & mask;
        buckets[at] = {key, value};
    }

    void Grow() {
        const std::size_t capacity = buckets.empty() ? 64 : 2 * buckets.size();
        std::vector<Bucket> old(capacity);
        old.swap(buckets);
        mask = capacity - 1;
        shift = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift;
        for (const Bucket& bucket : old)
            if (bucket.value != None) Place(bucket.key, bucket.value);
    }

    std::vector<Bucket> buckets;
    std::size_t mask = 0;
    unsigned shift = 64;
    std::size_t size = 0;
};

}  // namespace Qor::Platform::Physics2D::Detail
