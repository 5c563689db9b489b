#pragma once
#include <memory>

namespace Qor::Platform::Engine {

class Engine;
template <class T>
class WeakRef;

// What nodes and components share: a lifetime that weak handles observe. An engine object is
// alive from its creation until it is destroyed (for a component: right after its OnDestroy; for
// a node: once its own components are destroyed). From then on its WeakRefs read empty and its
// LifetimeGuard has expired; the memory itself is freed at the end of the frame, so a plain
// pointer kept by code that ran this frame stays usable until then.
class EngineObject {
public:
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    bool IsAlive() const noexcept { return life != nullptr; }

    // Expires when the object is destroyed; for code that keeps a std::weak_ptr guard instead of
    // a WeakRef (tween targets, callbacks bound to an object).
    std::weak_ptr<const void> LifetimeGuard() const noexcept { return life; }

protected:
    EngineObject() = default;
    ~EngineObject() = default;

private:
    friend class Engine;
    template <class T>
    friend class WeakRef;

    void EndLifetime() noexcept { life.reset(); }

    std::shared_ptr<const char> life = std::make_shared<const char>('\0');
};

}  // namespace Qor::Platform::Engine
