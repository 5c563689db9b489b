/*
 * Checks the component that registers a list of components with a shared composite tickable while
 * its node is active and takes them out when the node is deactivated. The fixture's node starts
 * inactive, so a test can add components and fill in the list and the target before activation
 * triggers the registration. The remaining cases cover a list entry that cannot tick and the
 * editor helpers that validate the list or collect it from the node.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Ticks/AddComponentsToCompositeTickable.h"
#include "common/Ticks/CompositeTickableReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace Qor::Tests {
namespace {

using Platform::Engine::Engine;
using Platform::Engine::Node;
using Ticks::AddComponentsToCompositeTickable;

class Spinner final : public Platform::Engine::Component, public Ticks::ITickable {
public:
    void Tick(float) override { ++ticks; }
    int ticks = 0;
};

// Lacks ITickable on purpose, to provoke the failed cast and to be passed over when components are
// collected.
class Label final : public Platform::Engine::Component {};

class AddComponentsTest : public ::testing::Test {
protected:
    // The node is switched off before any component is added; otherwise the adder could start
    // before its fields are set.
    AddComponentsTest() {
        asset->SetValue(composite);
        node.SetActive(false);
    }

    Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("s_Test");
    std::shared_ptr<Ticks::CompositeTickable> composite =
        std::make_shared<Ticks::CompositeTickable>();
    std::shared_ptr<Ticks::CompositeTickableReactiveAsset> asset =
        ReactiveAssets::LoadAsset<Ticks::CompositeTickableReactiveAsset>("");
    Node& node = engine.CreateNode("spinner");
};

// The composite ticks once with the node active and once after deactivation. The spinner counts
// the first alone, and the composite is empty at the end.
TEST_F(AddComponentsTest, TheComponentsTickWhileEnabled) {
    auto& spinner = node.AddComponent<Spinner>();
    auto& adder = node.AddComponent<AddComponentsToCompositeTickable>();
    adder.components = {spinner};
    adder.tickables = asset;
    node.SetActive(true);
    composite->Tick(0.1f);
    node.SetActive(false);
    composite->Tick(0.1f);
    EXPECT_EQ(spinner.ticks, 1);
    EXPECT_EQ(composite->Count(), 0u);
}

// Entries are registered in list order, so the spinner is already in the composite when the label
// fails the cast, and it stays there. The exception is logged and does not leave SetActive, while
// validation reports the same entry as a plain error.
TEST_F(AddComponentsTest, AnEntryThatIsNotTickableFailsAfterTheEntriesBeforeIt) {
    auto& spinner = node.AddComponent<Spinner>();
    auto& label = node.AddComponent<Label>();
    auto& adder = node.AddComponent<AddComponentsToCompositeTickable>();
    adder.components = {spinner, label};
    adder.tickables = asset;
    Platform::LogCapture log;
    node.SetActive(true);
    EXPECT_EQ(composite->Count(), 1u);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{
                  "Unable to cast object of type 'Qor.Tests.(anonymous namespace).Label' "
                  "to type 'Qor.Ticks.ITickable'."}));
    adder.ValidateInEditor();
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"Label does not implement ITickable"}));
}

// The list follows the order in which the components were added. The label and the adder itself
// are left out, hence two entries from four components.
TEST_F(AddComponentsTest, TheEditorResetCollectsTheNodesTickableComponents) {
    auto& first = node.AddComponent<Spinner>();
    node.AddComponent<Label>();
    auto& second = node.AddComponent<Spinner>();
    auto& adder = node.AddComponent<AddComponentsToCompositeTickable>();
    adder.CollectTickableComponents();
    ASSERT_EQ(adder.components.size(), 2u);
    EXPECT_EQ(adder.components[0].Get(), &first);
    EXPECT_EQ(adder.components[1].Get(), &second);
}

}  // namespace
}  // namespace Qor::Tests
