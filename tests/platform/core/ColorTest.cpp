/*
 * Checks the colour constants, the alpha and byte conversions, and linear blending between two
 * colours.
 */
#include "platform/core/Color.h"

#include <gtest/gtest.h>

namespace Qor::Platform {
namespace {

TEST(Color, ConstantsAndAlpha) {
    static_assert(Color::White == Color{1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Color::Clear, (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Color{}, Color::Black);
    EXPECT_EQ(Color::Red.WithAlpha(0.25f), (Color{1.0f, 0.0f, 0.0f, 0.25f}));
    // Bytes are divided by 255: 51 gives 0.2 and 102 gives 0.4.
    EXPECT_EQ(Color::FromBytes(255, 0, 51, 102), (Color{1.0f, 0.0f, 0.2f, 0.4f}));
}

TEST(Color, LerpBlendsEveryChannelExactlyAtTheEnds) {
    const Color from{0.1f, 0.3f, 0.7f, 0.9f};
    const Color to{0.6f, 0.2f, 0.0f, 0.3f};
    EXPECT_EQ(Color::Lerp(from, to, 0.0f), from);
    // Must be exact, although from + (to - from) can round to a neighbouring value.
    EXPECT_EQ(Color::Lerp(from, to, 1.0f), to);
    // Alpha runs from 1 down to 0 here, which shows that it is blended like the other channels.
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White.WithAlpha(0.0f), 0.5f),
              (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace Qor::Platform
