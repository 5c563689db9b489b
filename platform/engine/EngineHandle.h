#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/IFrameSource.h"
#include "platform/rx/FrameTick.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/FramePhase.h"

namespace Qor::Platform::Engine {

class Engine;

// The shared reference to one engine, for objects that are not engine objects and may outlive it
// (bound in a container, held by a controller or a task): each engine makes one for its whole
// life (Engine::Handle()) and lets go of it when it is destroyed, so a handle never reaches
// freed memory.
//
// While the engine lives the handle is its frame source: its per-phase streams and its clock.
// Once the engine is gone, TryGet() is null, Get() throws, the streams deliver nothing (a
// subscription made then is an empty handle) and the clock keeps the readings of the moment the
// engine was destroyed. Subscriptions made before are the engine's: they end with it.
//
// Main thread only.
class EngineHandle final : public IFrameSource {
public:
    ~EngineHandle() override = default;

    // The engine; null once it is destroyed.
    Engine* TryGet() const noexcept { return engine; }
    // The engine; InvalidOperationException "No engine is running" once it is destroyed.
    Engine& Get() const;

    Rx::IFrameTickSource& Ticks(Tasks::FramePhase phase) override;
    float DeltaTime() const override;
    float UnscaledDeltaTime() const override;
    double Time() const override;
    double UnscaledTime() const override;
    double RealTimeSinceStartup() const override;
    std::int64_t FrameCount() const override;

private:
    friend class Engine;

    // A tick source that never delivers: the streams of a handle whose engine is gone.
    class SilentTicks final : public Rx::IFrameTickSource {
    public:
        Rx::Observable<Rx::FrameTick> EveryFrame() override { return {}; }
    };

    // The clock readings kept when the engine goes.
    struct Readings {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        double time = 0;
        double unscaledTime = 0;
        double realTimeSinceStartup = 0;
        std::int64_t frameCount = 0;
    };

    explicit EngineHandle(Engine& engine) noexcept : engine(&engine) {}
    // Called last by the engine's destructor: keeps the clock's readings and lets go.
    void Detach() noexcept;

    Engine* engine;
    Readings last;
    SilentTicks silent;
};

}  // namespace Qor::Platform::Engine
