#pragma once
#include "platform/core/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/render/TextureId.h"

namespace Qor::Platform::UI {

// A picture to draw: a rectangle of a backend texture. An invalid texture is no sprite (an image
// without one is drawn as a plain rectangle of its colour).
struct Sprite {
    Render::TextureId texture;
    // The sprite's part of the texture in texels; empty means the whole texture.
    Render::Rect rect;
    // The texture's size in texels (what `rect` is a part of).
    Vector2 textureSize;

    friend constexpr bool operator==(const Sprite&, const Sprite&) = default;

    constexpr bool IsValid() const { return texture.IsValid(); }
    // The sprite's size in texels: its rectangle's, or the texture's when the rectangle is empty.
    constexpr Vector2 Size() const {
        return rect.IsEmpty() ? textureSize : Vector2{rect.width, rect.height};
    }
};

}  // namespace Qor::Platform::UI
