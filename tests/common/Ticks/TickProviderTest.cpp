/*
 * Checks the provider that passes the frames of an engine on to a list of tickables, with the
 * frame's scaled delta multiplied by an optional factor. It is inert until Initialize, then ticks
 * with the frames of the source it was given until Dispose. The tests step an engine by hand and
 * compare the deltas that a counter recorded. Further cases are a tick that throws, refused
 * constructor arguments and a source whose engine is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Ticks/CompositeTickableReactiveAsset.h"
#include "common/Ticks/TickProvider.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Platform::Engine::Engine;
using Ticks::TickProvider;

class Counter final : public Ticks::ITickable {
public:
    void Tick(float dt) override {
        // Recorded ahead of the throw, so a failing tick still shows up in the list.
        deltas.push_back(dt);
        if (fail) throw Platform::InvalidOperationException("tick failed");
    }
    std::vector<float> deltas;
    bool fail = false;
};

// The first counted frame gives 0.25 times the multiplier 2, so 0.5. With a time scale of 0 the
// ticks go on with a delta of 0, and the last frame gives 0.25 times 0.5 times 1, so 0.125. The
// multiplier is read anew for a frame, and a second subscription from the repeated Initialize
// would show as doubled entries.
TEST(TickProvider, TicksEveryFrameWithTheScaledDeltaTimesItsMultiplier) {
    Engine engine;
    auto counter = std::make_shared<Counter>();
    auto multiplier = std::make_shared<Platform::Rx::ReactiveProperty<float>>(2.0f);
    TickProvider provider(engine.Handle(), multiplier, {counter});
    engine.Step(0.25f);
    EXPECT_TRUE(counter->deltas.empty());  // inert until Initialize
    provider.Initialize();
    provider.Initialize();  // once only
    engine.Step(0.25f);
    engine.GetClock().SetTimeScale(0.0f);
    engine.Step(0.25f);
    engine.Step(0.25f);
    multiplier->Set(1.0f);
    engine.GetClock().SetTimeScale(0.5f);
    engine.Step(0.25f);
    // A new time scale applies from the next frame.
    EXPECT_EQ(counter->deltas, (std::vector<float>{0.5f, 0.0f, 0.0f, 0.125f}));
}

// Both providers share the counter, so its one delta stands for the single frame between
// Initialize and the first Dispose.
TEST(TickProvider, DisposeStopsTheTicksAndIsHarmlessTwiceOrBeforeInitialize) {
    Engine engine;
    auto counter = std::make_shared<Counter>();
    TickProvider idle(engine.Handle(), {counter});
    idle.Dispose();
    TickProvider provider(engine.Handle(), {counter});
    provider.Initialize();
    engine.Step(0.1f);
    provider.Dispose();
    provider.Dispose();
    engine.Step(0.1f);
    EXPECT_EQ(counter->deltas.size(), 1u);
    EXPECT_FALSE(provider.IsRunning());
}

// The exception neither escapes Step nor ends the subscription: both frames record a delta, and
// the failing one leaves one log entry.
TEST(TickProvider, AFailingTickIsLoggedAndTheNextFrameTicksAgain) {
    Engine engine;
    auto counter = std::make_shared<Counter>();
    TickProvider provider(engine.Handle(), {counter});
    provider.Initialize();
    counter->fail = true;
    Platform::LogCapture log;
    engine.Step(0.1f);
    counter->fail = false;
    engine.Step(0.1f);
    EXPECT_EQ(counter->deltas.size(), 2u);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              (std::vector<std::string>{"tick failed"}));
}

// The compared text names the parameter that was refused. A multiplier may be left out altogether,
// as in the last case, but a null one is an error.
TEST(TickProvider, NeedsAFrameSourceAndAMultiplier) {
    Engine engine;
    const auto counter = std::make_shared<Counter>();
    EXPECT_EQ(NullArgumentOf([&] { TickProvider(nullptr, {counter}); }), "frameSource");
    EXPECT_EQ(NullArgumentOf([&] { TickProvider(engine.Handle(), nullptr, {counter}); }),
              "timeMultiplier");
    EXPECT_EQ(NullArgumentOf([&] { TickProvider(engine.Handle(), {counter}); }), "none");
}

// The provider ticks from the source it was given, not from whichever engine is current.
TEST(TickProvider, TicksFromItsOwnSourceOnly) {
    Engine first;
    auto counter = std::make_shared<Counter>();
    TickProvider provider(first.Handle(), {counter});
    provider.Initialize();
    Engine second;  // now the current engine
    second.Step(0.1f);
    EXPECT_TRUE(counter->deltas.empty());
    // Creating a second engine does not detach the provider from the first, which still delivers
    // its frame.
    first.Step(0.25f);
    EXPECT_EQ(counter->deltas, (std::vector<float>{0.25f}));
}

// A provider that outlives its engine ticks nothing and can still be started and stopped.
TEST(TickProvider, OutlivingItsEngineTicksNothing) {
    auto counter = std::make_shared<Counter>();
    // Shared ownership keeps the frame source usable after the engine's scope has closed.
    // Initialize then accepts it without an error but leaves the provider not running.
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    {
        Engine engine;
        frames = engine.Handle();
    }
    TickProvider provider(frames, {counter});
    provider.Initialize();
    EXPECT_FALSE(provider.IsRunning());
    provider.Dispose();
    EXPECT_TRUE(counter->deltas.empty());
}

TEST(CompositeTickableReactiveAsset, HoldsACompositeByItsType) {
    Ticks::CompositeTickableReactiveAsset asset;
    EXPECT_EQ(asset.GetValueType(), Type::Of<Ticks::CompositeTickable>());
}

}  // namespace
}  // namespace Qor::Tests
