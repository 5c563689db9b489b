#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"

namespace Qor::Platform::World::Testing {

// An engine with world services, a loaded scene "Main", and a camera at the origin whose screen
// is 540 x 960 pixels with an orthographic size of 5: 96 pixels per world unit, the world
// origin at pixel (270, 480).
class WorldTest : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;
    static constexpr float PixelsPerUnit = 96.0f;

    Engine::Node& NewNode(std::string name, Engine::Node* parent = nullptr) {
        return parent != nullptr ? parent->CreateChild(std::move(name))
                                 : main.CreateRoot(std::move(name));
    }
    // What the camera draws now.
    const Render::DrawList& Render() {
        list.Clear();
        camera.Render(list);
        return list;
    }

    std::shared_ptr<Tasks::ManualRealTimeClock> clock =
        std::make_shared<Tasks::ManualRealTimeClock>();
    Engine::Engine engine{clock};
    WorldServices& world = WorldServices::Install(engine);
    Engine::Scene main = engine.CreateScene("Main");
    Engine::Node& cameraNode = main.CreateRoot("Camera");
    WorldCamera& camera = cameraNode.AddComponent<WorldCamera>(5.0f);
    Render::DrawList list;
};

}  // namespace Qor::Platform::World::Testing
