/*
 * Checks the component that publishes a camera through a shared asset and moves it out of its
 * scene. Scenes are registered with a builder that makes a camera and a publisher, then loaded and
 * unloaded with frames after each step; the asset shows which camera is current, and weak
 * references show which cameras survived. Two tests build the publisher by hand in the game scene,
 * to give it a camera the asset already holds or to leave out the asset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Cameras/CameraReactiveAsset.h"
#include "common/Cameras/SetReactiveAssetCamera.h"
#include "platform/core/Log.h"
#include "tests/common/Cameras/CamerasTestSupport.h"

namespace Qor::Cameras {
namespace {

using Platform::Engine::Node;
using Platform::Engine::Scene;
using Platform::Engine::WeakRef;
using Platform::World::WorldCamera;

class SetReactiveAssetCameraTest : public Testing::CamerasTest {
protected:
    // Registers a scene holding a camera and the component that publishes it.
    void RegisterCameraScene(const std::string& name, bool destroyExisting,
                             bool cameraOnAChild = false) {
        // Runs later, when the scene is loaded, so the name and flags are captured by value.
        // `this` gives access to uiCamera and stays valid because the fixture owns the engine that
        // keeps the builder.
        engine.RegisterScene(name, [this, name, destroyExisting, cameraOnAChild](Scene scene) {
            WorldCamera* camera = nullptr;
            if (cameraOnAChild) {
                Node& rig = scene.CreateRoot("Rig");
                rig.SetPosition({4.0f, 2.0f, 0.0f});
                Node& node = rig.CreateChild(name + " Camera");
                // In world space (4, 2, 0) + (1, 1, -10) = (5, 3, -10), which the camera must keep
                // when it leaves the rig.
                node.SetLocalPosition({1.0f, 1.0f, -10.0f});
                camera = &node.AddComponent<WorldCamera>();
            } else {
                camera = &NewCamera(scene, name + " Camera");
            }
            auto& publisher = scene.CreateRoot("Publisher").AddComponent<SetReactiveAssetCamera>();
            publisher.SetReactiveCamera(uiCamera);
            publisher.SetCameraToSet(camera);
            publisher.SetDestroyExisting(destroyExisting);
        });
    }

    void Load(const std::string& name) {
        Platform::Tasks::Forget(engine.LoadAdditive(name));
        // The task is dropped, so nothing waits for the load: these frames let it finish and the
        // publisher run before the caller looks at the asset.
        Frames(2);
    }
    void Unload(const std::string& name) {
        Platform::Tasks::Forget(engine.Unload(name));
        Frames(2);
    }

    // A weak reference, so holding it doesn't keep the camera alive and IsAlive tells its true
    // state.
    WeakRef<WorldCamera> Published() const { return uiCamera->Value(); }
};

TEST_F(SetReactiveAssetCameraTest, PublishesTheCameraWhichOutlivesItsScene) {
    RegisterCameraScene("s_First", false);
    Load("s_First");
    WeakRef<WorldCamera> camera = Published();
    ASSERT_NE(camera.Get(), nullptr);
    EXPECT_EQ(camera->GetNode().Name(), "s_First Camera");

    Unload("s_First");
    ASSERT_NE(camera.Get(), nullptr);
    EXPECT_EQ(camera->GetNode().GetScene(), engine.PersistentScene());
    EXPECT_EQ(Published(), camera);
}

struct ReplaceCase {
    const char* name;
    bool destroyExisting;
    bool firstSurvives;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class SecondPublisher : public SetReactiveAssetCameraTest,
                        public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(SecondPublisher, ReplacesThePublishedCamera) {
    RegisterCameraScene("s_First", false);
    RegisterCameraScene("s_Second", GetParam().destroyExisting);
    Load("s_First");
    // Taken before the second load, after which the asset no longer leads to the first camera.
    WeakRef<WorldCamera> first = Published();
    Load("s_Second");

    ASSERT_NE(Published().Get(), nullptr);
    EXPECT_EQ(Published()->GetNode().Name(), "s_Second Camera");
    EXPECT_EQ(first.IsAlive(), GetParam().firstSurvives);
}

INSTANTIATE_TEST_SUITE_P(Table, SecondPublisher,
                         ::testing::Values(ReplaceCase{"DestroyingTheExistingOne", true, false},
                                           ReplaceCase{"KeepingTheExistingOne", false, true}),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) {
                             // Becomes the end of the test's name, so it must be unique and made
                             // of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(SetReactiveAssetCameraTest, PublishingTheCameraTheAssetHoldsDoesNotDestroyIt) {
    WorldCamera& camera = NewCamera(game, "Shared Camera");
    uiCamera->SetValue(camera);
    Node& node = game.CreateRoot("Publisher");
    node.SetActive(false);
    auto& publisher = node.AddComponent<SetReactiveAssetCamera>();
    publisher.SetReactiveCamera(uiCamera);
    publisher.SetCameraToSet(&camera);
    publisher.SetDestroyExisting(true);
    // Activation comes last, so the publisher starts with its settings complete. The existing
    // camera is then also the one to publish, and destroying it would leave the asset with a dead
    // reference.
    node.SetActive(true);
    Frames();

    EXPECT_TRUE(WeakRef<WorldCamera>(camera).IsAlive());
    EXPECT_EQ(Published().Get(), &camera);
}

TEST_F(SetReactiveAssetCameraTest, ACameraOnAChildNodeBecomesAPersistentRootWhereItWas) {
    RegisterCameraScene("s_First", false, true);
    Load("s_First");
    WeakRef<WorldCamera> camera = Published();
    ASSERT_NE(camera.Get(), nullptr);
    const Node& node = camera->GetNode();
    EXPECT_EQ(node.Parent(), nullptr);
    EXPECT_EQ(node.Position(), (Platform::Vector3{5.0f, 3.0f, -10.0f}));

    Unload("s_First");
    EXPECT_TRUE(camera.IsAlive());
}

TEST_F(SetReactiveAssetCameraTest, WithoutAnAssetNothingIsPublished) {
    Platform::LogCapture log;
    WorldCamera& camera = NewCamera(game, "Lonely Camera");
    Node& node = game.CreateRoot("Publisher");
    node.SetActive(false);
    node.AddComponent<SetReactiveAssetCamera>().SetCameraToSet(&camera);
    node.SetActive(true);

    // No frame has run: the message comes during the activation itself, so the capture has to
    // exist before it.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              std::vector<std::string>{
                  "SetReactiveAssetCamera on \"Publisher\" has no camera asset to set."});
    // With nowhere to publish it, the camera isn't moved to the persistent scene either.
    EXPECT_EQ(camera.GetNode().GetScene(), game);
}

}  // namespace
}  // namespace Qor::Cameras
