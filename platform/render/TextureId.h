#pragma once
#include <cstdint>

namespace Qor::Platform::Render {

// A texture known to a render backend. The value 0 is "no texture": a sprite without one is
// drawn as a plain rectangle of its tint. Ids are given by the backend that made the texture and
// mean nothing to another backend.
struct TextureId {
    std::uint32_t value = 0;

    friend constexpr bool operator==(const TextureId&, const TextureId&) = default;
    constexpr bool IsValid() const { return value != 0; }
};

}  // namespace Qor::Platform::Render
