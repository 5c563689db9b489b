/*
 * Mixes hit flash and poison into one fill colour and phase; each setter stores its intensity and
 * rewrites all live renderers, so neither effect erases the other.
 */
#include "project/Presentation/Game/GameUnitColorEffects.h"

#include <algorithm>
#include <cmath>

namespace Qor::Falvenor::Game::Presentation {

namespace {
// NaN needs its own test because clamp would return it unchanged.
float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
}  // namespace

void GameUnitColorEffects::SetHitFlash(float intensity) {
    hitFlashIntensity = Clamp01(intensity);
    UpdateMaterial();
}

void GameUnitColorEffects::SetPoisonIntensity(float intensity) {
    poisonIntensity = Clamp01(intensity);
    UpdateMaterial();
}

void GameUnitColorEffects::UpdateMaterial() {
    const float h = hitFlashIntensity;
    const float green = h + StatusEffectIntensity * poisonIntensity;
    // With no flash and poison 0.5 the fill is (0, 0.4, 0, 0.4) and the phase 0.5.
    const Platform::Color fill{h, green, h, green};
    const float phase = h > poisonIntensity ? h : poisonIntensity;
    for (const auto& renderer : renderers) {
        if (auto* live = renderer.Get()) {
            live->SetFillColor(fill);
            live->SetFillPhase(phase);
        }
    }
}

}  // namespace Qor::Falvenor::Game::Presentation
