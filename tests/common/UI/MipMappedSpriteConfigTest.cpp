/*
 * Checks how a sprite is picked for a pixel size from variants that each carry a minimum size. The
 * scan runs from the last entry to the first and takes the first one that fits, so an ascending
 * list yields the largest fitting variant. The remaining tests cover an unordered list, a single
 * sprite and an empty config.
 */
#include "common/UI/MipMappedSpriteConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Qor::UI {
namespace {

using Platform::UI::Sprite;
using Variant = MipMappedSpriteConfig::MipMappedSprite;

// The texture number identifies the sprite in the results; the other values are the same for each
// one.
Sprite SpriteOf(std::uint32_t texture) { return Sprite{{texture}, {}, {32.0f, 32.0f}}; }

struct SizeCase {
    float pixelSize;
    std::uint32_t texture;  // 0: no sprite
};

class MipMappedSpriteBySize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MipMappedSpriteBySize, GivesTheLargestVariantThatFits) {
    const MipMappedSpriteConfig config(
        std::vector<Variant>{{SpriteOf(1), 0.0f}, {SpriteOf(2), 64.0f}, {SpriteOf(3), 128.0f}});
    const Sprite sprite = config.GetSprite(GetParam().pixelSize);
    EXPECT_EQ(sprite.texture.value, GetParam().texture);
}

// The minimum is inclusive: 64 gives texture 2, while 63.9 falls back to 1. A size of -1 is below
// even the minimum of 0, so the sprite returned has texture 0.
INSTANTIATE_TEST_SUITE_P(Sizes, MipMappedSpriteBySize,
                         ::testing::Values(SizeCase{100.0f, 2}, SizeCase{64.0f, 2},
                                           SizeCase{63.9f, 1}, SizeCase{128.0f, 3},
                                           SizeCase{5000.0f, 3}, SizeCase{0.0f, 1},
                                           SizeCase{-1.0f, 0}));

TEST(MipMappedSpriteConfigTest, ScansFromTheLastVariant) {
    // Listed out of order, the last variant that fits wins even when a larger one fits too.
    const MipMappedSpriteConfig config(
        std::vector<Variant>{{SpriteOf(3), 128.0f}, {SpriteOf(1), 0.0f}});
    EXPECT_EQ(config.GetSprite(200.0f), SpriteOf(1));
}

TEST(MipMappedSpriteConfigTest, OneSpriteFitsEverySizeAndNoneFitsNothing) {
    EXPECT_EQ(MipMappedSpriteConfig(SpriteOf(7)).GetSprite(0.0f), SpriteOf(7));
    EXPECT_EQ(MipMappedSpriteConfig(SpriteOf(7)).GetSprite(1e6f), SpriteOf(7));
    EXPECT_FALSE(MipMappedSpriteConfig().GetSprite(100.0f).IsValid());
}

}  // namespace
}  // namespace Qor::UI
