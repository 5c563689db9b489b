/*
 * Checks that a NoAdsSwitcher turns on the nodes of the group that matches its model's flag and
 * turns off the other group. The tests build a small node tree, hand the component its lists and a
 * reactive flag, then change the flag or the model and read each node's own active state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Ads/NoAds/Presentation/NoAdsSwitcher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"

namespace Qor::Ads::Presentation {
namespace {

TEST(NoAdsSwitcherTest, ShowsTheGroupOfTheFlagAndFollowsItsChanges) {
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    engine.CreateScene("s_Test");
    Platform::Engine::Node& root = engine.CreateNode("switcher");
    Platform::Engine::Node& noAds = root.CreateChild("thanks");
    Platform::Engine::Node& ads = root.CreateChild("buy");
    Platform::Engine::Node& alsoAds = root.CreateChild("watch");
    // The root is off while the component is added and filled, so the switcher first becomes
    // active with its lists and model in place.
    root.SetActive(false);
    auto& switcher = root.AddComponent<NoAdsSwitcher>();
    switcher.NoAdsObjects() = {&noAds};
    switcher.AdsObjects() = {&ads, &alsoAds};
    const auto flag = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    switcher.Model().Set(flag);
    root.SetActive(true);
    EXPECT_FALSE(noAds.ActiveSelf());
    EXPECT_TRUE(ads.ActiveSelf());
    EXPECT_TRUE(alsoAds.ActiveSelf());
    flag->Set(true);
    EXPECT_TRUE(noAds.ActiveSelf());
    EXPECT_FALSE(ads.ActiveSelf());
    EXPECT_FALSE(alsoAds.ActiveSelf());
    // A new model ends the following of the old one.
    const auto other = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    switcher.Model().Set(other);
    EXPECT_FALSE(noAds.ActiveSelf());
    // The old flag is still true, so it is lowered first to make the next Set a real change that a
    // leftover subscription would pass on.
    flag->Set(false);
    flag->Set(true);
    EXPECT_FALSE(noAds.ActiveSelf());
}

TEST(NoAdsSwitcherTest, EmptyGroupsChangeNothing) {
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    engine.CreateScene("s_Test");
    Platform::Engine::Node& root = engine.CreateNode("switcher");
    Platform::Engine::Node& other = root.CreateChild("other");
    auto& switcher = root.AddComponent<NoAdsSwitcher>();
    switcher.Model().Set(std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true));
    // The child is in neither list, so even a true flag on an active switcher leaves it alone.
    EXPECT_TRUE(other.ActiveSelf());
}

}  // namespace
}  // namespace Qor::Ads::Presentation
