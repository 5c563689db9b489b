#pragma once
#include <utility>
#include <vector>

#include "platform/ui/Sprite.h"

namespace Qor::Platform::UI {
class Image;
}  // namespace Qor::Platform::UI

namespace Qor::UI {

// One picture in several pixel sizes: an image shows the largest variant that fits the size it
// is displayed at. Configuration data.
class MipMappedSpriteConfig final {
public:
    // One variant: the sprite and the smallest displayed size (in pixels) it is meant for.
    struct MipMappedSprite {
        MipMappedSprite(Platform::UI::Sprite sprite, float minPixelSize)
            : sprite(sprite), minPixelSize(minPixelSize) {}

        Platform::UI::Sprite sprite;
        float minPixelSize;
    };

    MipMappedSpriteConfig() = default;
    // The variants, listed by rising minimum size.
    explicit MipMappedSpriteConfig(std::vector<MipMappedSprite> sprites)
        : sprites(std::move(sprites)) {}
    // One variant for every size (minimum size 0).
    explicit MipMappedSpriteConfig(Platform::UI::Sprite sprite) : sprites{{sprite, 0.0f}} {}

    const std::vector<MipMappedSprite>& Sprites() const noexcept { return sprites; }

    // The sprite of the last variant whose minimum size is at most `pixelSize`, scanning from the
    // last variant to the first; no sprite (an invalid one) when none is. With the variants
    // listed by rising size this is the largest that fits.
    Platform::UI::Sprite GetSprite(float pixelSize) const;

    // Sets the image's sprite to GetSprite of the larger side of the image's rectangle (no sprite
    // when no variant fits).
    void Present(Platform::UI::Image& image) const;

private:
    std::vector<MipMappedSprite> sprites;
};

}  // namespace Qor::UI
