/*
 * Checks which callbacks a ReactiveAssetReferenceComponent makes, and in what order, while its
 * node is switched on and off and its model slot changes. Recorder is the probe: it turns the
 * callbacks it receives into lines of text, which the tests compare with an expected list. The
 * usual path is to add a Recorder to an inactive node, set its switches and model, and then
 * activate the node, because activation makes the first delivery. The last two tests cover the
 * composite, which hands its model on to child components, and an asset that refers to a node
 * without keeping it alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/TransformReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/CompositeReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/rx/Subject.h"

namespace Qor::Tests {
namespace {

using Platform::Engine::Engine;
using Platform::Engine::Node;
using ReactiveAssets::ReactiveAssetReferenceComponent;
using Lines = std::vector<std::string>;

struct Hero {
    std::string name;
};
using HeroPointer = std::shared_ptr<Hero>;

std::string Describe(const HeroPointer& hero) { return hero ? hero->name : "none"; }
// Must be declared before Recorder, as must the int overload: fundamental types have no associated
// namespace, so the call inside the template finds just what is visible at its definition. Without
// this overload a bool would be promoted to int and logged as "1" instead of "true".
std::string Describe(bool flag) { return flag ? "true" : "false"; }
std::string Describe(int value) { return std::to_string(value); }
std::string Describe(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "none";
}

// Writes what the base calls; subscribes to a stream per model to show ModelSubscriptions emptied.
template <class T>
class Recorder final : public ReactiveAssetReferenceComponent<T> {
public:
    Lines log;
    // When set, an empty model reaches OnModelChanged first and OnModelChangedToNull after it,
    // which logs "changed none" and then "null".
    bool invokeOnNull = false;
    // Works once: OnModelChanged clears it before switching the node off.
    bool disableInFirstChange = false;
    // Can be changed after the component exists; the injection test sets it between two
    // GetInjectables() calls and gets different results.
    bool injection = false;
    // Not owned. While it is null, no subscription is made per model.
    Platform::Rx::Subject<int>* perModelStream = nullptr;

protected:
    bool InvokeOnModelChangedWhenModelIsNull() const override { return invokeOnNull; }
    bool EnableDependencyInjection() const override { return injection; }
    std::string InjectionKey() const override { return "hero"; }

    // Logs before doing anything else, so the "changed" line precedes whatever a subscription or a
    // nested disable adds.
    void OnModelChanged(const T& model) override {
        log.push_back("changed " + Describe(model));
        if (perModelStream) {
            // The lambda keeps its own copy of the text because it runs later, when the model
            // reference passed to this call may no longer be valid.
            const std::string shown = Describe(model);
            // Adding the handle to ModelSubscriptions() leaves its disposal to the base, which is
            // the behaviour the stream tests observe. The explicit this-> is needed because the
            // name comes from a base class that depends on T.
            this->ModelSubscriptions().Add(perModelStream->Subscribe(
                [this, shown](const int&) { log.push_back("stream for " + shown); }));
        }
        if (disableInFirstChange) {
            // Cleared before SetActive so that a later activation delivers the model without
            // disabling the node again.
            disableInFirstChange = false;
            // Runs inside the delivery that activation started, so the base meets a disable before
            // its own enabling has returned.
            this->GetNode().SetActive(false);
        }
    }
    void OnModelChangedToNull() override { log.push_back("null"); }
};

class PresenterTest : public ::testing::Test {
protected:
    PresenterTest() { engine.CreateScene("s_Test"); }

    // Switches the node off before adding the component, so the caller can set fields and the
    // model before the first delivery. The returned reference belongs to the node; the caller must
    // not delete it.
    template <class P>
    P& AddInactive() {
        Node& node = engine.CreateNode("presenter");
        node.SetActive(false);
        return node.AddComponent<P>();
    }

    Engine engine;
};

TEST_F(PresenterTest, AnEmptySlotGivesOnlyTheNullCall) {
    auto& presenter = AddInactive<Recorder<HeroPointer>>();
    presenter.GetNode().SetActive(true);
    // The slot holds a null pointer, and with invokeOnNull off OnModelChanged is skipped for it.
    EXPECT_EQ(presenter.log, (Lines{"null"}));
}

TEST_F(PresenterTest, WithTheFlagAnEmptyModelIsAlsoDelivered) {
    auto& presenter = AddInactive<Recorder<HeroPointer>>();
    presenter.invokeOnNull = true;
    presenter.GetNode().SetActive(true);
    EXPECT_EQ(presenter.log, (Lines{"changed none", "null"}));
}

TEST_F(PresenterTest, EachModelEndsTheSubscriptionsMadeForThePreviousOne) {
    Platform::Rx::Subject<int> stream;
    auto& presenter = AddInactive<Recorder<HeroPointer>>();
    presenter.perModelStream = &stream;
    presenter.Model().Set(std::make_shared<Hero>(Hero{"ash"}));
    presenter.GetNode().SetActive(true);
    stream.OnNext(1);
    presenter.Model().Set(std::make_shared<Hero>(Hero{"bo"}));
    // Reaches the subscription made for "bo" alone. Had the one for "ash" survived the model
    // change, this value would add a second "stream for ash" line.
    stream.OnNext(2);
    EXPECT_EQ(presenter.log,
              (Lines{"changed ash", "stream for ash", "changed bo", "stream for bo"}));
}

TEST_F(PresenterTest, DisablingEndsEverythingAndEnablingDeliversTheModelAgain) {
    Platform::Rx::Subject<int> stream;
    auto& presenter = AddInactive<Recorder<HeroPointer>>();
    presenter.perModelStream = &stream;
    presenter.Model().Set(std::make_shared<Hero>(Hero{"ash"}));
    presenter.GetNode().SetActive(true);
    presenter.GetNode().SetActive(false);
    // Leaves no line, because disabling has already emptied the subscriptions made for "ash".
    stream.OnNext(1);
    presenter.Model().Set(std::make_shared<Hero>(Hero{"cy"}));  // not delivered while disabled
    presenter.GetNode().SetActive(true);
    // The "null" in the middle comes from disabling, not from a model set to null. The second
    // activation delivers whatever the slot holds by then, here "cy".
    EXPECT_EQ(presenter.log, (Lines{"changed ash", "null", "changed cy"}));
}

TEST_F(PresenterTest, ADisableInsideTheFirstDeliveryEndsItDisabledAndDeaf) {
    auto& presenter = AddInactive<Recorder<HeroPointer>>();
    presenter.Model().Set(std::make_shared<Hero>(Hero{"ash"}));
    presenter.disableInFirstChange = true;
    presenter.GetNode().SetActive(true);
    EXPECT_FALSE(presenter.IsActiveAndEnabled());
    presenter.Model().Set(std::make_shared<Hero>(Hero{"bo"}));
    // The nested disable still gives its "null" call, and "bo" is missing because no subscription
    // to the slot outlived the interrupted enabling.
    EXPECT_EQ(presenter.log, (Lines{"changed ash", "null"}));
    presenter.GetNode().SetActive(true);  // a later enable works as usual
    EXPECT_EQ(presenter.log, (Lines{"changed ash", "null", "changed bo"}));
}

// For bool the empty value is false, an ordinary value, so disabling arrives through
// OnModelChanged and the log has no "null" line.
TEST_F(PresenterTest, AFlagPresenterIsToldFalseWhenDisabledAndNeverNull) {
    auto& presenter = AddInactive<Recorder<bool>>();
    presenter.Model().Set(true);
    presenter.GetNode().SetActive(true);
    presenter.GetNode().SetActive(false);
    EXPECT_EQ(presenter.log, (Lines{"changed true", "changed false"}));
}

// An optional without a value counts as empty, like a null pointer, so activation logs "null";
// setting 4 then arrives as a normal change.
TEST_F(PresenterTest, AnOptionalPresenterTreatsAnAbsentValueAsEmpty) {
    auto& presenter = AddInactive<Recorder<std::optional<int>>>();
    presenter.GetNode().SetActive(true);
    presenter.Model().Set(4);
    EXPECT_EQ(presenter.log, (Lines{"null", "changed 4"}));
}

TEST_F(PresenterTest, APresenterBoundToAHolderAssetFollowsIt) {
    auto asset = ReactiveAssets::LoadAsset<ReactiveAssets::IntReactiveAsset>("level", 1);
    Node& node = engine.CreateNode("level");
    node.SetActive(false);
    auto& presenter = node.AddComponent<Recorder<int>>();
    presenter.Model().AssignAsset(asset);
    node.SetActive(true);
    asset->SetValue(2);
    asset->ResetValue();  // the subscription ends with the dropped value
    asset->SetValue(5);
    // Disabling delivers the empty int, hence "changed 0". The next activation subscribes to the
    // value the asset holds now and finds the 5 that went unheard before.
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_EQ(presenter.log, (Lines{"changed 1", "changed 2", "changed 0", "changed 5"}));
}

TEST_F(PresenterTest, InjectionSettingsReachTheSlot) {
    auto asset = ReactiveAssets::LoadAsset<ReactiveAssets::IntReactiveAsset>("level", 1);
    auto& presenter = AddInactive<Recorder<int>>();
    presenter.Model().AssignAsset(asset);
    EXPECT_TRUE(presenter.GetInjectables().empty());
    // The same component now answers differently, so the settings are read when GetInjectables()
    // is called and not fixed at construction. Turning injection on also makes the slot let go of
    // its asset.
    presenter.injection = true;
    const auto points = presenter.GetInjectables();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->Key(), Key("hero"));
    EXPECT_FALSE(presenter.Model().IsBound());
}

TEST_F(PresenterTest, ACompositePassesNonEmptyModelsToItsChildrenInOrder) {
    Node& node = engine.CreateNode("composite");
    auto& first = node.AddComponent<Recorder<HeroPointer>>();
    auto& second = node.AddComponent<Recorder<HeroPointer>>();
    // Switched off before the composite is added, so that its child list is filled before it is
    // first enabled.
    node.SetActive(false);
    auto& composite =
        node.AddComponent<ReactiveAssets::CompositeReactiveAssetReferenceComponent<HeroPointer>>();
    composite.components = {first, second};
    node.SetActive(true);
    // Drops the lines recorded while the node was being set up, so the final check sees just what
    // the composite passed on.
    first.log.clear();
    second.log.clear();
    const auto hero = std::make_shared<Hero>(Hero{"ash"});
    composite.Model().Set(hero);
    // Not passed on: both children keep the hero, and the first child's log gets no further line.
    composite.Model().Set(nullptr);
    EXPECT_EQ(first.Model().Value(), hero);
    EXPECT_EQ(second.Model().Value(), hero);
    EXPECT_EQ(first.log, (Lines{"changed ash"}));
}

TEST_F(PresenterTest, ATransformAssetHoldsItsNodeWeakly) {
    auto asset = ReactiveAssets::LoadAsset<ReactiveAssets::TransformReactiveAsset>("camera");
    Node& node = engine.CreateNode("camera");
    asset->SetValue(Platform::Engine::WeakRef<Node>(node));
    EXPECT_EQ(asset->Value().Get(), &node);
    node.Destroy();
    // The reference is checked after a step, so the test does not require it to be empty at the
    // moment Destroy() returns.
    engine.Step(0.1f);
    EXPECT_EQ(asset->Value().Get(), nullptr);
}

}  // namespace
}  // namespace Qor::Tests
