/*
 * Runs one lifetime test over three reactive asset types that hold scene components. A component
 * is created on a node and stored in the asset, then its node is destroyed and the asset must read
 * null.
 */
#include <gtest/gtest.h>

#include "common/ReactiveAssets/BasicTypes/ParticleSystemReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/ScrollViewReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/UiRectReactiveAsset.h"
#include "platform/engine/Engine.h"

namespace Qor::Tests {
namespace {

using Platform::Engine::Engine;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;

// Unwraps the component type from the weak reference. The primary template has no body, so a
// holder whose value is not a WeakRef fails to compile.
template <class W>
struct HeldComponent;
template <class T>
struct HeldComponent<WeakRef<T>> {
    using Type = T;
};

// Each holder of a scene component reads empty once the component's node is gone, so a
// presenter never reaches a destroyed component through its asset.
template <class Asset>
class ComponentHolderAsset : public ::testing::Test {};

using Holders =
    ::testing::Types<ReactiveAssets::UiRectReactiveAsset, ReactiveAssets::ScrollViewReactiveAsset,
                     ReactiveAssets::ParticleSystemReactiveAsset>;
TYPED_TEST_SUITE(ComponentHolderAsset, Holders);

TYPED_TEST(ComponentHolderAsset, HoldsItsComponentWeakly) {
    using Held = typename std::remove_cvref_t<decltype(std::declval<TypeParam>().Value())>;
    Engine engine;
    engine.CreateScene("s_Test");
    auto asset = ReactiveAssets::LoadAsset<TypeParam>("holder");
    Node& node = engine.CreateNode("holder");
    auto& component = node.AddComponent<typename HeldComponent<Held>::Type>();
    asset->SetValue(Held(component));
    EXPECT_EQ(asset->Value().Get(), &component);

    node.Destroy();
    // The null check follows a step, so destruction may be deferred within the frame.
    engine.Step(0.1f);
    EXPECT_EQ(asset->Value().Get(), nullptr);
}

}  // namespace
}  // namespace Qor::Tests
