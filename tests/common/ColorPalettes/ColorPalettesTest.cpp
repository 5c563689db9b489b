/*
 * Checks shade lookup in a palette, the component that paints groups of graphics with shades of
 * one colour, and a reactive colour that changes at once or by tween. Everything rests on a test
 * palette whose red channel gives away the shade index, so an expected colour is written as
 * ShadeColor(index). The component tests add shade groups, then apply an offset or an editor call
 * and read the colours back. The reactive tests step a TweenRunner by hand, so time moves only
 * when a test says so.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/ColorPalettes/ApplyShadedColor.h"
#include "common/ColorPalettes/ReactiveShadedColor.h"
#include "common/ColorPalettes/ShadedColor.h"
#include "common/ColorPalettes/ShadedColorConfig.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIGradient.h"
#include "tests/support/Assertions.h"

namespace Qor::ColorPalettes {
namespace {

using Platform::Color;

// A palette whose shade i has red i/10, so that every shade is told apart.
std::shared_ptr<const ShadedColorConfig> Palette() {
    std::array<Color, ShadedColorConfig::ShadeCount> colors;
    for (int i = 0; i < ShadedColorConfig::ShadeCount; ++i)
        colors[static_cast<std::size_t>(i)] =
            Color{static_cast<float>(i) / 10.0f, 0.5f, 1.0f, 1.0f};
    return std::make_shared<const ShadedColorConfig>(ShadedColorConfig::FromShades(colors));
}

// Uses the same float expression as Palette, so colours can be compared exactly instead of within
// a tolerance.
Color ShadeColor(int index) { return Color{static_cast<float>(index) / 10.0f, 0.5f, 1.0f, 1.0f}; }

// expected is a shade index from 0 to 9, not a colour. Shade50 is index 0, Shade100 is 1, and so
// on up to Shade900 at 9.
struct DeltaCase {
    const char* name;
    ShadeType shade;
    int delta;
    int expected;
};

class ShadeDelta : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(ShadeDelta, MovesAlongTheShadesAndStopsAtTheEnds) {
    const ShadedColor color(Palette(), GetParam().shade);
    EXPECT_EQ(color.GetColorWithShadeDelta(GetParam().delta), ShadeColor(GetParam().expected));
}

// The result is the shade's index plus the delta, held within 0 to 9: Shade300 with -1 gives 2,
// Shade700 with 4 would be 11 and gives 9, and Shade100 with -3 would be -2 and gives 0. The last
// case shows that a huge delta is clamped in the same way.
INSTANTIATE_TEST_SUITE_P(Shades, ShadeDelta,
                         ::testing::Values(DeltaCase{"Same", ShadeType::Shade500, 0, 5},
                                           DeltaCase{"Darker", ShadeType::Shade500, 2, 7},
                                           DeltaCase{"Lighter", ShadeType::Shade300, -1, 2},
                                           DeltaCase{"ClampedLight", ShadeType::Shade100, -3, 0},
                                           DeltaCase{"ClampedDark", ShadeType::Shade700, 4, 9},
                                           DeltaCase{"FarOutside", ShadeType::Shade50, -2000000000,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadedColor, WithoutAPaletteIsWhiteEverywhere) {
    // A null palette is accepted and reads as white for every delta tried here, and a
    // default-constructed config gives white as well, so callers need no null check before asking
    // for a colour.
    const ShadedColor color(nullptr, ShadeType::Shade900);
    EXPECT_EQ(color.Value(), Color::White);
    EXPECT_EQ(color.GetColorWithShadeDelta(-4), Color::White);
    EXPECT_EQ(ShadedColor(Palette(), ShadeType::Shade200).Value(), ShadeColor(2));
    EXPECT_EQ(ShadedColorConfig().Get(ShadeType::Shade400), Color::White);
}

TEST(ShadedColorConfig, AShadeOutsideTheTenIsRefusedWithItsValue) {
    const auto palette = Palette();
    // 10 is the first value past Shade900 at index 9. Unlike a delta, which is clamped, a shade
    // out of range throws.
    EXPECT_THROW_MESSAGE(palette->Get(static_cast<ShadeType>(10)),
                         Platform::ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values. Actual value "
                         "was 10.");
    // Caught by hand because the test also needs ParamName, which a check on the message alone
    // would not reach.
    try {
        palette->Get(static_cast<ShadeType>(-1));
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "shade");
        EXPECT_NE(std::string(error.what()).find("Actual value was -1."), std::string::npos);
    }
}

class ApplyShadedColorTest : public ::testing::Test {
protected:
    // Each image gets a child node of its own, so that destroying or painting one leaves the
    // others alone.
    Platform::UI::Image& NewImage(const std::string& name) {
        return root.CreateChild(name).AddComponent<Platform::UI::Image>();
    }

    Platform::LogCapture log;
    // Each member from here on is built from the one before it, so the order engine, scene, root,
    // apply must stay.
    Platform::Engine::Engine engine;
    // The scene and node names reappear in the expected warnings as "Shop Page / Buy Button".
    Platform::Engine::Scene scene = engine.CreateScene("Shop Page");
    Platform::Engine::Node& root = scene.CreateRoot("Buy Button");
    ApplyShadedColor& apply = root.AddComponent<ApplyShadedColor>();
};

TEST_F(ApplyShadedColorTest, PaintsEachGroupOffsetByItsDeltaWithItsAlpha) {
    auto& base = NewImage("Base");
    auto& bevel = NewImage("Bevel");
    // The gradient sits on the Base image's node but is registered with the Bevel group below, so
    // its colour must follow the group and not the node.
    auto& gradient = base.GetNode().AddComponent<Platform::UI::UIGradient>();
    apply.SetColor(ShadedColor(Palette(), ShadeType::Shade500));
    apply.Shades().emplace_back("Base", std::vector<Platform::UI::Graphic*>{&base}, 0, 1.0f);
    apply.Shades().emplace_back("Bevel", std::vector<Platform::UI::Graphic*>{&bevel}, 2, 0.5f);
    apply.Shades()[1].EditGradientsColor2().emplace_back(gradient);

    // Each group paints shade index + its delta + the offset: Base is 5 + 0 + 1 = 6 and Bevel is 5
    // + 2 + 1 = 8, the latter with alpha 0.5.
    apply.SetShadeOffset(1);
    EXPECT_EQ(base.GetColor(), ShadeColor(6));
    EXPECT_EQ(bevel.GetColor(), ShadeColor(8).WithAlpha(0.5f));
    EXPECT_EQ(gradient.Color2(), ShadeColor(8).WithAlpha(0.5f));
    // Only the second colour was registered for editing, so the first keeps its white.
    EXPECT_EQ(gradient.Color1(), Color::White);

    // The same offset again paints nothing.
    base.SetColor(Color::Black);
    // Black survives because an unchanged offset is skipped, which also means that a colour set
    // from elsewhere is not put right by repeating the offset.
    apply.SetShadeOffset(1);
    EXPECT_EQ(base.GetColor(), Color::Black);
    // 5 + 0 - 9 is -4, clamped to shade 0.
    apply.SetShadeOffset(-9);
    EXPECT_EQ(base.GetColor(), ShadeColor(0));
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Warning).empty());
}

TEST_F(ApplyShadedColorTest, AbsentGraphicsAndGradientsAreSkippedWithAWarning) {
    auto& kept = NewImage("Kept");
    auto& gone = NewImage("Gone");
    apply.SetColor(ShadedColor(Palette(), ShadeType::Shade300));
    // Covers both kinds of absence, a graphic destroyed later and a plain null. The live one comes
    // last to prove that the loop carries on past them.
    apply.Shades().emplace_back("Base", std::vector<Platform::UI::Graphic*>{&gone, nullptr, &kept},
                                0, 1.0f);
    apply.Shades()[0].EditGradientsColor1().emplace_back();
    gone.Destroy();
    engine.Step(0.1f);  // destroyed at the end of the frame

    apply.SetShadeOffset(2);
    // 3 + 0 + 2 = 5. Each absent entry gives its own warning, graphics before gradients.
    EXPECT_EQ(kept.GetColor(), ShadeColor(5));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (std::vector<std::string>{"Graphic is null in Shop Page / Buy Button",
                                        "Graphic is null in Shop Page / Buy Button",
                                        "Gradient is null in Shop Page / Buy Button"}));
}

TEST_F(ApplyShadedColorTest, TheEditorNamesOneUnnamedShadeAfterItsFirstGraphic) {
    auto& first = NewImage("Frame");
    auto& second = NewImage("Icon");
    // A group with only a null graphic has nothing to take a name from. It stays unnamed and does
    // not use up the single naming that a validation performs.
    apply.Shades().emplace_back("", std::vector<Platform::UI::Graphic*>{nullptr}, 0);
    apply.Shades().emplace_back("", std::vector<Platform::UI::Graphic*>{&first}, 1);
    apply.Shades().emplace_back("", std::vector<Platform::UI::Graphic*>{&second}, 2);
    apply.SetColor(ShadedColor(Palette(), ShadeType::Shade500));
    apply.ValidateInEditor();
    EXPECT_EQ(apply.Shades()[0].Name(), "");
    EXPECT_EQ(apply.Shades()[1].Name(), "Frame");
    EXPECT_EQ(apply.Shades()[2].Name(), "");  // one per validation
    // Validation paints as well: 5 + 2 = 7 with no offset applied, even for the group that is
    // still unnamed.
    EXPECT_EQ(second.GetColor(), ShadeColor(7));
    apply.ValidateInEditor();
    EXPECT_EQ(apply.Shades()[2].Name(), "Icon");
}

TEST_F(ApplyShadedColorTest, AResetTakesTheNodesGraphicAsTheBaseShade) {
    // This image is on the same node as the component, which is where the reset looks for its
    // graphic.
    auto& own = root.AddComponent<Platform::UI::Image>();
    apply.ResetInEditor();
    ASSERT_EQ(apply.Shades().size(), 1u);
    EXPECT_EQ(apply.Shades()[0].Name(), "Base");
    EXPECT_EQ(apply.Shades()[0].Graphics()[0].Get(), &own);
    EXPECT_EQ(apply.Shades()[0].ShadeDelta(), 0);
    EXPECT_EQ(apply.Shades()[0].Alpha(), 1.0f);
}

TEST(ReactiveShadedColor, ASetWithoutDurationChangesAtOnceAndAnotherTweensOnFromWhereItStood) {
    // Declared before the colour that uses it, so that it is destroyed after it.
    Platform::Tweens::TweenRunner runner;
    ReactiveShadedColor color(ShadedColor(Palette(), ShadeType::Shade100), runner);
    std::vector<Color> seen;
    auto subscription = color.Color().Subscribe([&seen](const Color& c) { seen.push_back(c); });
    // Subscribing delivers the current value straight away, before any change.
    EXPECT_EQ(seen, (std::vector<Color>{ShadeColor(1)}));

    Platform::Tasks::Task<void> now = color.Set(ShadeType::Shade300);
    // No runner step has happened yet, so a set without a duration does not depend on the tween
    // loop.
    EXPECT_TRUE(now.IsCompleted());
    EXPECT_EQ(color.Color().Value(), ShadeColor(3));

    Platform::Tasks::Task<void> first = color.Set(ShadeType::Shade900, 0.5f);
    runner.Step(0.25f, 0.25f);
    // From red 0.3 to 0.9, half of the 0.5 duration gives 0.6.
    EXPECT_FLOAT_EQ(color.Color().Value().r, 0.6f);  // half way, linearly
    Platform::Tasks::Task<void> second = color.Set(ShadeType::Shade100, 0.5f);
    // A replaced tween completes its task instead of leaving it pending, so code awaiting it goes
    // on although Shade900 was never reached.
    EXPECT_TRUE(first.IsCompleted());  // stopped where it stood, quietly
    EXPECT_FLOAT_EQ(color.Color().Value().r, 0.6f);
    runner.Step(0.25f, 0.25f);
    // The new tween starts from 0.6, not from a shade of the palette: halfway to 0.1 is 0.35.
    EXPECT_FLOAT_EQ(color.Color().Value().r, 0.35f);
    EXPECT_FALSE(second.IsCompleted());
    runner.Step(0.25f, 0.25f);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(color.Color().Value(), ShadeColor(1));
    EXPECT_EQ(color.GetCurrentColor(), ShadeColor(1));
}

TEST(ReactiveShadedColor, BindsAGraphicToItsColour) {
    Platform::Engine::Engine engine;
    auto& image =
        engine.CreateScene("Main").CreateRoot("Image").AddComponent<Platform::UI::Image>();
    Platform::Tweens::TweenRunner runner;
    ReactiveShadedColor color(ShadedColor(nullptr, ShadeType::Shade100), runner);
    // Black beforehand, so the white that follows shows that Bind paints at once with the current
    // value.
    image.SetColor(Color::Black);
    auto bound = color.Bind(image);
    EXPECT_EQ(image.GetColor(), Color::White);
    // This overload replaces the palette along with the shade, turning the white of the null
    // palette into real shades.
    Platform::Tasks::Forget(color.Set(Palette(), ShadeType::Shade400));
    EXPECT_EQ(image.GetColor(), ShadeColor(4));
    bound.Dispose();
    Platform::Tasks::Forget(color.Set(ShadeType::Shade500));
    // The colour has moved on to Shade500, but the disposed binding leaves the image at shade 4.
    EXPECT_EQ(image.GetColor(), ShadeColor(4));
}

}  // namespace
}  // namespace Qor::ColorPalettes
