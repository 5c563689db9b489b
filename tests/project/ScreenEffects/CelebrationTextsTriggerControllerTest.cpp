/*
 * Drives the trigger controller with a reactive ad-free flag and counts the banners waiting in the
 * celebration text queue. A change from false to true adds one banner, while a flag that is
 * already true at the start, or that falls, adds none. Initialize starts the watching and Dispose
 * ends it, so the flag is changed after Initialize in each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ScreenEffects/CelebrationTextController.h"
#include "platform/rx/ReactiveProperty.h"
#include "project/ScreenEffects/CelebrationTextsTriggerController.h"

namespace Qor::Falvenor::ScreenEffects {
namespace {

struct TriggerCase {
    const char* name;
    // The first value is the flag's state before the controller starts, and the rest are set in
    // order. The list must not be empty, because the test reads its front.
    std::vector<bool> flagValues;
    int banners;
};

class CelebrationTextsTrigger : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(CelebrationTextsTrigger, EachRiseOfTheAdFreeFlagEnqueuesTheNoAdsBanner) {
    const auto& c = GetParam();
    auto config = std::make_shared<CelebrationTextsTriggerConfig>();
    config->NoAds.Header = "Ad-free!";
    config->NoAds.Content = "Enjoy";
    auto texts = std::make_shared<Qor::ScreenEffects::CelebrationTextController>(nullptr);
    // Created with its first value before the controller exists, so that value is a starting state
    // and not a change.
    auto flag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(c.flagValues.front());
    CelebrationTextsTriggerController trigger(config, texts, flag);
    trigger.Initialize();

    // Starts at 1 because the first value is already in the flag.
    for (std::size_t i = 1; i < c.flagValues.size(); ++i) flag->Set(c.flagValues[i]);

    EXPECT_EQ(texts->WaitingCount(), c.banners);
    std::shared_ptr<const Qor::ScreenEffects::ICelebrationTextController::CelebrationText> text;
    std::function<void()> giveBack;
    // Cases that expect no banner stop at the count. Where several wait, the first one taken is
    // checked.
    if (c.banners > 0) {
        ASSERT_TRUE(texts->TryDequeue(text, giveBack));
        EXPECT_EQ(text->Header(), "Ad-free!");
        EXPECT_EQ(text->Content(), "Enjoy");
        // The test sets no colour, and the banner comes out opaque white.
        EXPECT_EQ(text->PrimaryColor(), (Platform::Color{1, 1, 1, 1}));
    }
}

// In the second case the flag rises twice with a fall between, which gives 2 banners. The function
// at the end makes the case name part of the test name.
INSTANTIATE_TEST_SUITE_P(FlagValues, CelebrationTextsTrigger,
                         ::testing::Values(TriggerCase{"FalseTrue", {false, true}, 1},
                                           TriggerCase{
                                               "FalseTrueFalseTrue", {false, true, false, true}, 2},
                                           TriggerCase{"TrueFromTheStart", {true}, 0},
                                           TriggerCase{"TrueThenFalse", {true, false}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CelebrationTextsTriggerController, DisposeStopsWatchingTheFlag) {
    auto texts = std::make_shared<Qor::ScreenEffects::CelebrationTextController>(nullptr);
    auto flag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    CelebrationTextsTriggerController trigger(std::make_shared<CelebrationTextsTriggerConfig>(),
                                              texts, flag);
    trigger.Initialize();
    // The flag then rises from false to true, which would add a banner if the controller were
    // still watching.
    trigger.Dispose();
    flag->Set(true);
    EXPECT_EQ(texts->WaitingCount(), 0);
}

}  // namespace
}  // namespace Qor::Falvenor::ScreenEffects
