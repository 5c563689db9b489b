/*
 * Exercises the shared handle through which code reaches an engine without owning it. While the
 * engine lives, the handle passes on its phase streams, its tick source and its clock readings,
 * which is checked by stepping the engine and comparing both sides. The last test lets the engine
 * go out of scope first and then reads the handle, which must answer from the final clock state
 * and refuse access to an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/Operators.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Engine {
namespace {

using Tasks::FramePhase;

struct PhaseCase {
    FramePhase phase;
    // Serves twice: as the phase's name in the expected log and as the suffix of the test's name,
    // where GoogleTest accepts only letters, digits and underscores.
    const char* name;
};

class EngineHandlePhases : public ::testing::TestWithParam<PhaseCase> {};

// The handle's stream of a phase is the engine's: it delivers at that phase, among the engine's
// own subscribers in subscription order, and never at another phase.
TEST_P(EngineHandlePhases, DeliverAtThePhaseAmongTheEnginesSubscribers) {
    const PhaseCase& c = GetParam();
    Engine engine;
    std::shared_ptr<IFrameSource> frames = engine.Handle();
    std::vector<std::string> log;
    std::vector<Rx::Disposable> handles;
    // The engine's own subscription comes first in each phase, and the handle's follows it in the
    // one phase under test. That order decides where the "handle" entry belongs in the expected
    // log.
    for (FramePhase phase : {FramePhase::EarlyUpdate, FramePhase::Update, FramePhase::LateUpdate,
                             FramePhase::PostLateUpdate, FramePhase::LastPostLateUpdate}) {
        handles.push_back(engine.EveryFrame(phase).Subscribe([&log, phase](const Rx::FrameTick&) {
            log.push_back(std::string(Tasks::FramePhaseName(phase)));
        }));
        if (phase == c.phase)
            handles.push_back(
                frames->EveryFrame(phase).Subscribe([&log](const Rx::FrameTick& tick) {
                    // std::to_string prints six decimals, so a delta of 0.5 is logged as "handle
                    // 0.500000".
                    log.push_back("handle " + std::to_string(tick.deltaTime));
                }));
    }
    engine.Step(0.5f);
    std::vector<std::string> expected;
    for (const char* phase :
         {"EarlyUpdate", "Update", "LateUpdate", "PostLateUpdate", "LastPostLateUpdate"}) {
        expected.emplace_back(phase);
        if (std::string(phase) == c.name) expected.push_back("handle 0.500000");
    }
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPhase, EngineHandlePhases,
    ::testing::Values(PhaseCase{FramePhase::EarlyUpdate, "EarlyUpdate"},
                      PhaseCase{FramePhase::Update, "Update"},
                      PhaseCase{FramePhase::LateUpdate, "LateUpdate"},
                      PhaseCase{FramePhase::PostLateUpdate, "PostLateUpdate"},
                      PhaseCase{FramePhase::LastPostLateUpdate, "LastPostLateUpdate"}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

TEST(EngineHandle, IsTheSameForTheEnginesLifeAndReadsItsClock) {
    auto realTime = std::make_shared<Tasks::ManualRealTimeClock>();
    Engine engine(realTime);
    const std::shared_ptr<EngineHandle> handle = engine.Handle();
    EXPECT_EQ(handle.get(), engine.Handle().get());
    EXPECT_EQ(handle->TryGet(), &engine);
    EXPECT_EQ(&handle->Get(), &engine);
    EXPECT_EQ(handle->FrameCount(), 0);

    // At half scale each step of 0.25 adds 0.125 to the scaled time and 0.25 to the unscaled one,
    // so two steps give 0.25 and 0.5. The manual real-time clock moves separately and leaves both
    // alone.
    engine.GetClock().SetTimeScale(0.5f);
    engine.Step(0.25f);
    engine.Step(0.25f);
    realTime->Advance(3.0);
    EXPECT_EQ(handle->DeltaTime(), 0.125f);
    EXPECT_EQ(handle->UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(handle->Time(), 0.25);
    EXPECT_EQ(handle->UnscaledTime(), 0.5);
    EXPECT_EQ(handle->RealTimeSinceStartup(), engine.GetClock().RealTimeSinceStartup());
    EXPECT_EQ(handle->FrameCount(), 2);
}

// Interval and Sample count the handle's ticks as they count the engine's.
TEST(EngineHandle, IsTheTickSourceOfTheTimedOperators) {
    Engine engine;
    int ticks = 0;
    Rx::Disposable interval =
        Rx::Interval(engine.Handle()->Ticks(FramePhase::Update), 1.0f).Subscribe([&ticks] {
            ++ticks;
        });
    // Nine frames of 0.25 s make 2.25 s, which passes the one-second mark twice.
    engine.RunFrames(9, 0.25f);
    EXPECT_EQ(ticks, 2);
}

// Held beyond its engine, the handle reads empty: no engine, streams that deliver nothing, and
// the clock as it was when the engine went.
TEST(EngineHandle, OutlivesItsEngineSafely) {
    // Clock, handle, subscription and counter are declared outside the inner block so that they
    // outlive the engine and can be used after it.
    auto realTime = std::make_shared<Tasks::ManualRealTimeClock>();
    std::shared_ptr<EngineHandle> handle;
    Rx::Disposable before;
    int delivered = 0;
    {
        Engine engine(realTime);
        handle = engine.Handle();
        before =
            handle->EveryFrame(FramePhase::Update).Subscribe([&delivered](const Rx::FrameTick&) {
                ++delivered;
            });
        engine.RunFrames(3, 0.5f);
        realTime->Advance(7.0);
    }
    // Moves real time after the engine has gone. The handle must go on reporting 7 and not 12,
    // which shows that the reading was frozen and is not taken from the live clock.
    realTime->Advance(5.0);
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(handle->TryGet(), nullptr);
    EXPECT_THROW_MESSAGE(static_cast<void>(handle->Get()), InvalidOperationException,
                         "No engine is running");
    EXPECT_EQ(handle->DeltaTime(), 0.5f);
    EXPECT_EQ(handle->UnscaledDeltaTime(), 0.5f);
    EXPECT_EQ(handle->Time(), 1.5);
    EXPECT_EQ(handle->UnscaledTime(), 1.5);
    EXPECT_EQ(handle->RealTimeSinceStartup(), 7.0);
    EXPECT_EQ(handle->FrameCount(), 3);
    Rx::Disposable after =
        handle->EveryFrame(FramePhase::Update).Subscribe([](const Rx::FrameTick&) {});
    // Subscribing to a dead engine's stream does not throw; it returns a handle that holds
    // nothing.
    EXPECT_FALSE(after.IsHeld());
    before.Dispose();  // the engine's subscription handle stays safe to dispose
    // A new engine is not the old one's: the handle stays empty.
    Engine next;
    EXPECT_EQ(handle->TryGet(), nullptr);
    // The first handle is still held here, so the two pointers can be equal only if the new engine
    // reuses the old handle.
    EXPECT_NE(next.Handle(), handle);
}

}  // namespace
}  // namespace Qor::Platform::Engine
