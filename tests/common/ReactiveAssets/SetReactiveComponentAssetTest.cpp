/*
 * Tests the components that write into a reactive asset for as long as they live or are enabled.
 * Writer builds a node that publishes itself into the fixture's shared asset, and Held tells which
 * node the asset refers to at the moment. The scene tests compare the Alive and Enabled modes, and
 * writers that fill only an empty asset with writers that overwrite it. Destroying a node is
 * followed by RunFrames before the result is checked. The last test does the same for a bool that
 * mirrors the enabled state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/BasicTypes/BoolReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/ParticleSystemReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/TransformReactiveAsset.h"
#include "common/ReactiveAssets/SetReactiveComponent/SetParticleSystemReactiveAsset.h"
#include "common/ReactiveAssets/SetReactiveComponent/SetReactiveBoolWhileEnabled.h"
#include "common/ReactiveAssets/SetReactiveComponent/SetReactiveTransformAsset.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"

namespace Qor::Tests {
namespace {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using ReactiveAssets::SetReactiveComponentAssetMode;
using ReactiveAssets::SetReactiveTransformAsset;

class SceneWriterTest : public ::testing::Test {
protected:
    // A writer on a new root named `name`, publishing that node, configured before it is created.
    SetReactiveTransformAsset& Writer(const std::string& name, bool onlyFillIfEmpty,
                                      SetReactiveComponentAssetMode mode) {
        Node& node = scene.CreateRoot(name);
        // Keeps the writer from publishing while its fields are still unset; activation at the end
        // of this method makes it act with the complete setup.
        node.SetActive(false);
        auto& writer = node.AddComponent<SetReactiveTransformAsset>();
        // Called before the fields are assigned, so whatever it sets cannot replace the values
        // given below.
        writer.ResetInEditor();
        writer.reactiveAsset = asset;
        writer.onlyFillIfEmpty = onlyFillIfEmpty;
        writer.mode = mode;
        node.SetActive(true);
        return writer;
    }
    // Gives "none" both for an asset that was never filled and for one whose node has been
    // destroyed, since the weak reference is null in either case.
    std::string Held() const {
        const Node* node = asset->Value().Get();
        return node != nullptr ? node->Name() : "none";
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    // Initialised from engine, so it has to be declared after it.
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    std::shared_ptr<ReactiveAssets::TransformReactiveAsset> asset =
        ReactiveAssets::LoadAsset<ReactiveAssets::TransformReactiveAsset>("follow");
};

TEST_F(SceneWriterTest, WritersThatOnlyFillAnEmptyAssetTakeOverFromEachOther) {
    auto& first = Writer("First", true, SetReactiveComponentAssetMode::Alive);
    auto& second = Writer("Second", true, SetReactiveComponentAssetMode::Alive);
    // The second writer found the asset filled and left it alone.
    EXPECT_EQ(Held(), "First");
    std::vector<std::string> seen;
    auto handle = asset->Subscribe(Platform::Rx::Observer<WeakRef<Node>>(
        [&](const WeakRef<Node>& value) { seen.push_back(value ? value->Name() : "none"); }));
    // Once the first node is gone its writer empties the asset, and the second one, still waiting
    // for that, puts its own node in.
    first.GetNode().Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(Held(), "Second");  // within the same step
    // The second writer refills the asset inside the delivery of its emptying, so a later
    // subscriber is told the newest value only.
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second"}));
    static_cast<void>(second);
}

TEST_F(SceneWriterTest, WithoutOnlyFillIfEmptyTheLaterWinsAndKeepsTheAsset) {
    auto& first = Writer("First", false, SetReactiveComponentAssetMode::Alive);
    Writer("Second", false, SetReactiveComponentAssetMode::Alive);
    // Without onlyFillIfEmpty the second writer replaces the first one's node when it is
    // activated.
    EXPECT_EQ(Held(), "Second");
    first.GetNode().Destroy();  // the asset holds another writer's component: left unchanged
    engine.RunFrames(1);
    EXPECT_EQ(Held(), "Second");
    // Emptied from outside. The surviving writer does not react, unlike one that fills an empty
    // asset.
    asset->SetValue({});
    EXPECT_EQ(Held(), "none");  // not filled again
}

TEST_F(SceneWriterTest, AnEnabledWriterTakesItsComponentOutAndPutsItBack) {
    auto& writer = Writer("Target", false, SetReactiveComponentAssetMode::Enabled);
    std::vector<std::string> seen;
    auto handle = asset->Subscribe(Platform::Rx::Observer<WeakRef<Node>>(
        [&](const WeakRef<Node>& value) { seen.push_back(value ? value->Name() : "none"); }));
    writer.SetEnabled(false);
    writer.SetEnabled(true);
    // In Enabled mode disabling the writer alone is enough to empty the asset, though the node
    // stays active, and enabling publishes the node again.
    EXPECT_EQ(seen, (std::vector<std::string>{"Target", "none", "Target"}));
}

TEST_F(SceneWriterTest, AnAliveWriterIgnoresDisablingAndAResetLeavesItBehind) {
    auto& writer = Writer("Target", true, SetReactiveComponentAssetMode::Alive);
    writer.SetEnabled(false);
    EXPECT_EQ(Held(), "Target");
    // Installs a new, empty value in the asset. The writer listens to the old one, so it does not
    // fill the asset again although onlyFillIfEmpty is set.
    asset->ResetValue();
    EXPECT_EQ(Held(), "none");
    asset->SetValue({});
    EXPECT_EQ(Held(), "none");  // its subscription stayed on the dropped value
}

TEST_F(SceneWriterTest, APublishedParticleSystemReadsEmptyOnceDestroyed) {
    auto particles = ReactiveAssets::LoadAsset<ReactiveAssets::ParticleSystemReactiveAsset>("fx");
    Node& node = scene.CreateRoot("Sparks");
    node.SetActive(false);
    // Added before the writer. The test does not pass it on explicitly: the writer takes the
    // particle system from its own node.
    node.AddComponent<Platform::World::ParticleSystem>();
    auto& writer = node.AddComponent<ReactiveAssets::SetParticleSystemReactiveAsset>();
    writer.ResetInEditor();
    writer.reactiveAsset = particles;
    node.SetActive(true);
    EXPECT_EQ(particles->Value().Get(), node.GetComponent<Platform::World::ParticleSystem>());
    node.Destroy();
    engine.RunFrames(1);
    EXPECT_EQ(particles->Value().Get(), nullptr);
}

TEST_F(SceneWriterTest, SetReactiveBoolWhileEnabledWritesTheEnabledState) {
    auto flag = ReactiveAssets::LoadAsset<ReactiveAssets::BoolReactiveAsset>("shown");
    int calls = 0;
    auto handle = flag->Subscribe(Platform::Rx::Observer<bool>([&](bool) { ++calls; }));
    Node& node = scene.CreateRoot("Panel");
    // Off while the asset is assigned, so that the writer's first enabling already has a flag to
    // write to.
    node.SetActive(false);
    node.AddComponent<ReactiveAssets::SetReactiveBoolWhileEnabled>().reactiveAsset = flag;
    node.SetActive(true);
    EXPECT_TRUE(flag->Value());
    node.SetActive(false);
    EXPECT_FALSE(flag->Value());
    flag->SetValue(true);
    // Discards the calls from subscribing and from the earlier changes, so the counter covers just
    // the activation that follows.
    calls = 0;
    node.SetActive(true);  // already true: nobody is called
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Qor::Tests
