#pragma once
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/rx/FrameTick.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Unit.h"

namespace Qor::Platform::Engine {

// Per-frame streams and frame-timed operators on this thread's current engine
// (Engine::Current(), InvalidOperationException "No engine is running" without one). Each stream
// refers to the engine: once the engine is gone, subscribing does nothing.
//
// For the platform's own code and its tests. Framework and game objects take an IFrameSource
// (IFrameSource.h) through their constructors instead, and engine objects use their own engine.

// Once per frame at the phase's step 5b (see Engine), in subscription order.
inline Rx::Observable<Rx::FrameTick> EveryFrame(Tasks::FramePhase phase) {
    return Engine::Current().EveryFrame(phase);
}
inline Rx::Observable<Rx::FrameTick> EveryUpdate() { return Engine::Current().EveryUpdate(); }
inline Rx::Observable<Rx::FrameTick> EveryLateUpdate() {
    return Engine::Current().EveryLateUpdate();
}
inline Rx::Observable<Rx::FrameTick> EveryEndOfFrame() {
    return Engine::Current().EveryEndOfFrame();
}

// A Unit each time `seconds` of frame time have passed, counted at the Update phase (Rx::Interval).
inline Rx::Observable<Rx::Unit> Interval(float seconds,
                                         Rx::FrameTime time = Rx::FrameTime::Scaled) {
    return Rx::Interval(Engine::Current().Ticks(Tasks::FramePhase::Update), seconds, time);
}

// The latest new value of `source` every `seconds` of frame time, at the Update phase
// (Rx::Sample over the engine's Update ticks).
template <class S>
requires Rx::ObservableSource<S> Rx::Observable<Rx::ValueTypeOf<S>> Sample(
    S&& source, float seconds, Rx::FrameTime time = Rx::FrameTime::Scaled) {
    return Rx::Sample(std::forward<S>(source), seconds,
                      Engine::Current().Ticks(Tasks::FramePhase::Update), time);
}

}  // namespace Qor::Platform::Engine
