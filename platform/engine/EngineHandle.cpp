/*
 * Answers from the live engine while the pointer is set and from what the handle itself holds
 * afterwards: the `silent` source for ticks, `last` for the clock. Detach makes the switch once,
 * so no reading needs a separate stopped state.
 */
#include "platform/engine/EngineHandle.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace Qor::Platform::Engine {

Engine& EngineHandle::Get() const {
    if (engine == nullptr) throw InvalidOperationException("No engine is running");
    return *engine;
}

Rx::IFrameTickSource& EngineHandle::Ticks(Tasks::FramePhase phase) {
    if (engine == nullptr) return silent;
    return engine->Ticks(phase);
}

float EngineHandle::DeltaTime() const {
    return engine != nullptr ? engine->Loop().DeltaTime() : last.deltaTime;
}

float EngineHandle::UnscaledDeltaTime() const {
    return engine != nullptr ? engine->Loop().UnscaledDeltaTime() : last.unscaledDeltaTime;
}

double EngineHandle::Time() const { return engine != nullptr ? engine->Loop().Time() : last.time; }

double EngineHandle::UnscaledTime() const {
    return engine != nullptr ? engine->Loop().UnscaledTime() : last.unscaledTime;
}

double EngineHandle::RealTimeSinceStartup() const {
    return engine != nullptr ? engine->Loop().RealTimeSinceStartup() : last.realTimeSinceStartup;
}

std::int64_t EngineHandle::FrameCount() const {
    return engine != nullptr ? engine->Loop().FrameCount() : last.frameCount;
}

void EngineHandle::Detach() noexcept {
    // A second call returns here, so the readings kept by the first are not overwritten.
    if (engine == nullptr) return;
    const Tasks::FrameLoop& loop = engine->Loop();
    last.deltaTime = loop.DeltaTime();
    last.unscaledDeltaTime = loop.UnscaledDeltaTime();
    last.time = loop.Time();
    last.unscaledTime = loop.UnscaledTime();
    // Detach is noexcept, so an exception leaving it would end the process; it is caught here and
    // the remaining steps still run.
    try {
        last.realTimeSinceStartup = loop.RealTimeSinceStartup();
    } catch (...) {
        last.realTimeSinceStartup = 0;  // a failing real-time clock leaves the last reading at 0
    }
    last.frameCount = loop.FrameCount();
    // Cleared last, because every reading above goes through the engine's loop.
    engine = nullptr;
}

}  // namespace Qor::Platform::Engine
