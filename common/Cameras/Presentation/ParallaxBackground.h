#pragma once
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/core/Vector3.h"
#include "platform/engine/WeakRef.h"
#include "platform/world/WorldCamera.h"

namespace Qor::Cameras::Presentation {

// A background layer that drifts with the camera of its model for a parallax effect.
//
// When created it takes its node's world position as InitialPosition. While it has a camera (the
// model slot holds a living WorldCamera) and is enabled, it listens to that camera's
// CameraUpdated, raised once a frame after the camera's rig has moved it, and each time puts its
// node at (initial x + (camera x - initial x) x strength, initial y, initial z): only x moves; a
// strength of 1 keeps the layer fixed relative to the camera, 0 fixed in the world, values in
// between make it move more slowly than the camera. A new model, an empty one, a destroyed
// camera or disabling the presenter ends the listening; the layer then stays where it is.
// Main thread only.
class ParallaxBackground final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                     Platform::Engine::WeakRef<Platform::World::WorldCamera>> {
public:
    ParallaxBackground() = default;

    // Scene data (1 by default); any finite value is taken as it is.
    float ParallaxEffectStrength() const noexcept { return parallaxEffectStrength; }
    void SetParallaxEffectStrength(float value) noexcept { parallaxEffectStrength = value; }

    const Platform::Vector3& InitialPosition() const noexcept { return initialPosition; }

protected:
    void OnCreate() override;
    void OnModelChanged(
        const Platform::Engine::WeakRef<Platform::World::WorldCamera>& model) override;

private:
    void Follow(const Platform::World::WorldCamera& camera);

    float parallaxEffectStrength = 1.0f;
    Platform::Vector3 initialPosition{};
};

}  // namespace Qor::Cameras::Presentation
