/*
 * Checks that a component publishes its node's EventSystem, which leads to the engine's UISystem,
 * through an asset while the node lives, and that the asset reads null after the node is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Cameras/EventSystemReactiveAsset.h"
#include "common/Cameras/SetReactiveAssetEventSystem.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/UISystem.h"

namespace Qor::Cameras {
namespace {

TEST(SetReactiveAssetEventSystem, PublishesTheEnginesUISystemWhileAlive) {
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::UI::UISystem ui(engine);
    Platform::Engine::Scene scene = engine.CreateScene("s_Page");
    auto asset = ReactiveAssets::LoadAsset<EventSystemReactiveAsset>("EventSystem");
    Platform::Engine::Node& node = scene.CreateRoot("EventSystem");
    // Inactive until the asset is assigned; the check right after activation shows that publishing
    // needs no frame.
    node.SetActive(false);
    auto& eventSystem = node.AddComponent<EventSystem>();
    auto& writer = node.AddComponent<SetReactiveAssetEventSystem>();
    writer.ResetInEditor();
    writer.reactiveAsset = asset;
    node.SetActive(true);
    ASSERT_EQ(asset->Value().Get(), &eventSystem);
    EXPECT_EQ(asset->Value()->System(), &ui);
    node.Destroy();
    // Gives the destruction a frame to take effect before the asset is read.
    engine.RunFrames(1);
    EXPECT_EQ(asset->Value().Get(), nullptr);
}

}  // namespace
}  // namespace Qor::Cameras
