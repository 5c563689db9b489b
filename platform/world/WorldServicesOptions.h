#pragma once
#include <memory>

#include "platform/audio/IAudioBackend.h"
#include "platform/camera/ScreenSize.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace Qor::Platform::World {

// How WorldServices::Install sets up the world of an engine.
struct WorldServicesOptions {
    // The grid cell size of the physics world (see PhysicsWorld2D).
    float physicsCellSize = Physics2D::PhysicsWorld2D::DefaultCellSize;
    // Where the audio model plays; null plays nothing (headless runs).
    std::shared_ptr<Audio::IAudioBackend> audioBackend;
    // The screen every world camera draws to until SetScreenSize changes it.
    Camera::ScreenSize screenSize{540, 960};
};

}  // namespace Qor::Platform::World
