/*
 * Chooses an image's sprite from the longer side of its rectangle, at the moment Present is
 * called.
 */
#include "common/UI/MipMappedSpriteConfig.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

Platform::UI::Sprite MipMappedSpriteConfig::GetSprite(float pixelSize) const {
    // With minimum sizes 0, 64 and 256, a size of 100 fails 256 and returns the sprite for 64.
    for (auto variant = sprites.rbegin(); variant != sprites.rend(); ++variant)
        if (variant->minPixelSize <= pixelSize) return variant->sprite;
    return {};
}

void MipMappedSpriteConfig::Present(Platform::UI::Image& image) const {
    const Platform::Vector2 size = image.GetRectTransform().Size();
    image.SetSprite(GetSprite(std::max(size.x, size.y)));
}

}  // namespace Qor::UI
