/*
 * Shifts a node sideways in step with a camera, working from the position saved in OnCreate.
 * OnModelChanged ties each new camera's updates to Follow, which does the move.
 */
#include "common/Cameras/Presentation/ParallaxBackground.h"

#include "platform/camera/Parallax.h"
#include "platform/engine/Node.h"
#include "platform/rx/Unit.h"

namespace Qor::Cameras::Presentation {

void ParallaxBackground::OnCreate() {
    ReactiveAssetReferenceComponent::OnCreate();
    // Follow computes from this fixed start, not from the current position, so repeated updates do
    // not add up.
    initialPosition = GetNode().Position();
}

void ParallaxBackground::OnModelChanged(
    const Platform::Engine::WeakRef<Platform::World::WorldCamera>& model) {
    Platform::World::WorldCamera* camera = model.Get();
    if (camera == nullptr) return;
    // The handler keeps a weak handle, so an update cannot reach a destroyed camera.
    Platform::Engine::WeakRef<Platform::World::WorldCamera> watched = model;
    ModelSubscriptions().Add(camera->CameraUpdated().Subscribe(
        Platform::Rx::Observer<Platform::Rx::Unit>([this, watched](const Platform::Rx::Unit&) {
            if (const Platform::World::WorldCamera* current = watched.Get()) Follow(*current);
        })));
}

void ParallaxBackground::Follow(const Platform::World::WorldCamera& camera) {
    GetNode().SetPosition(Platform::Camera::ParallaxLayerPosition(
        initialPosition, camera.Orthographic().Position().x, parallaxEffectStrength));
}

}  // namespace Qor::Cameras::Presentation
