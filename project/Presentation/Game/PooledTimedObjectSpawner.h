#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Falvenor::Game::Presentation {

// Copies of object templates kept for reuse, one stack of inactive copies per template: a copy
// is taken from its template's stack (or made, inactive, under `parent`, when the stack is empty)
// and pushed back when it is done. A stack grows to the largest number of its copies in use at
// once and never shrinks. Templates are told apart by their address.
class TemplatePools final {
public:
    struct Taken {
        Platform::Engine::Node* node = nullptr;
        Platform::Vector3 templateScale{1.0f, 1.0f, 1.0f};
    };

    Taken Take(const Platform::Engine::Template& objectTemplate, Platform::Engine::Node& parent);
    void GiveBack(const Platform::Engine::Template& objectTemplate, Platform::Engine::Node& node);

    // Inactive copies of the template waiting on its stack.
    std::size_t PooledCount(const Platform::Engine::Template& objectTemplate) const;
    // Copies made so far, of every template.
    std::size_t CopiesMade() const noexcept { return copiesMade; }

private:
    struct Pool {
        std::vector<Platform::Engine::WeakRef<Platform::Engine::Node>> stack;
        Platform::Vector3 templateScale{1.0f, 1.0f, 1.0f};
    };
    std::unordered_map<const Platform::Engine::Template*, Pool> pools;
    std::size_t copiesMade = 0;
};

class PooledTimedObjectSpawner;

// The holder asset through which effects reach the game's PooledTimedObjectSpawner.
class PooledTimedObjectSpawnerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<Platform::Engine::WeakRef<PooledTimedObjectSpawner>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

// Shows short-lived effect objects: Spawn takes a copy of the template from its stack (or makes
// one under this component's node, inactive), places it at `position` with the template's local
// scale times `scale` on all three axes, and, in this component's updates, activates it in the
// next frame, waits `duration` seconds (scaled time), deactivates it and pushes it back onto the
// stack. When the component starts it sets itself as the value of its holder (SetAsset) and, on a
// root node, marks its node to survive scene loads. If the component is disabled or destroyed,
// running effects stop and their copies are not returned. The template must outlive the
// component's use of it.
class PooledTimedObjectSpawner final : public Platform::Engine::Component {
public:
    void SetAsset(std::shared_ptr<PooledTimedObjectSpawnerReactiveAsset> value) {
        asset = std::move(value);
    }
    // Whether a root node is marked to survive scene loads when the component starts (default);
    // a scene that owns what the component depends on keeps it its own.
    void SetSurvivesSceneLoads(bool value) noexcept { survivesSceneLoads = value; }

    void Spawn(const Platform::Engine::Template& objectTemplate, const Platform::Vector3& position,
               float duration, float scale);

    const TemplatePools& Pools() const noexcept { return pools; }
    // Effects waiting or shown.
    std::size_t EffectCount() const noexcept { return effects.size(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct Effect {
        const Platform::Engine::Template* objectTemplate = nullptr;
        Platform::Engine::WeakRef<Platform::Engine::Node> node;
        float duration = 0.0f;
        std::int64_t spawnFrame = 0;
        double shownFor = 0.0;
        bool shown = false;
    };

    std::shared_ptr<PooledTimedObjectSpawnerReactiveAsset> asset;
    bool survivesSceneLoads = true;
    TemplatePools pools;
    // Stepped in this component's update: nothing is made once the vector has grown.
    std::vector<Effect> effects;
};

}  // namespace Qor::Falvenor::Game::Presentation
