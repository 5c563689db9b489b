#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/world/WorldRenderer.h"

namespace Qor::Falvenor::Game::Presentation {

// The two colour effects of a unit, written into the fill of its renderers: a white hit flash and
// a green poison tint. Both intensities are clamped to [0, 1] when set; UpdateMaterial then sets,
// with h the hit flash and p the poison intensity, every renderer's fill colour to (h, h + 0.8 p,
// h, h + 0.8 p) and its fill phase to h when h > p, else p.
class GameUnitColorEffects final : public Platform::Engine::Component {
public:
    static constexpr float StatusEffectIntensity = 0.8f;

    // Scene data: the renderers of the unit's drawing.
    std::vector<Platform::Engine::WeakRef<Platform::World::WorldRenderer>>& Renderers() noexcept {
        return renderers;
    }

    float HitFlashIntensity() const noexcept { return hitFlashIntensity; }
    float PoisonIntensity() const noexcept { return poisonIntensity; }
    void SetHitFlash(float intensity);
    void SetPoisonIntensity(float intensity);
    void UpdateMaterial();

private:
    std::vector<Platform::Engine::WeakRef<Platform::World::WorldRenderer>> renderers;
    float hitFlashIntensity = 0.0f;
    float poisonIntensity = 0.0f;
};

}  // namespace Qor::Falvenor::Game::Presentation
