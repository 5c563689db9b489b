#pragma once
#include <cstdint>

namespace Qor {

class UIntExtensions final {
public:
    UIntExtensions() = delete;

    // Spreads neighbouring numbers over the whole 32-bit range: x ^= x >> 16, x *= 0x45D9F3B,
    // x ^= x >> 16, x *= 0x45D9F3B, x ^= x >> 16, products modulo 2^32. 0 gives 0, 1 gives
    // 824515495, 2 gives 1722258072.
    static constexpr std::uint32_t GetDistributedHash(std::uint32_t x) noexcept {
        x ^= x >> 16;
        x *= 0x45D9F3BU;
        x ^= x >> 16;
        x *= 0x45D9F3BU;
        return x ^ (x >> 16);
    }
};

}  // namespace Qor
