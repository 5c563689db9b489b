/*
 * Checks how SetUICamera hands a canvas the camera held by a shared asset. The setter starts
 * working in the frame after it is added: it takes the published camera if there is one, and from
 * then on a new value reaches the canvas as soon as it is set. With deletion on, the camera the
 * canvas had before is destroyed, unless it is the same one. Tests compare the canvas's camera
 * with SharedOrthographic of the expected world camera and follow lifetimes with weak references.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Cameras/CameraReactiveAsset.h"
#include "common/Cameras/SetUICamera.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "tests/common/Cameras/CamerasTestSupport.h"

namespace Qor::Cameras {
namespace {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::UI::Canvas;
using Platform::World::WorldCamera;

// A page scene with its own placeholder camera, which its canvas draws with until SetUICamera
// hands it the shared one.
class SetUICameraTest : public Testing::CamerasTest {
protected:
    SetUICameraTest() {
        canvas.SetRenderMode(Platform::UI::RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(placeholder.SharedOrthographic());
    }

    SetUICamera& AddSetter(bool deleteExistingCamera = true) {
        Node& node = canvas.GetNode();
        // The node is already active, yet the setter does nothing before its first frame, so the
        // asset and flag may still be set after adding it.
        auto& setter = node.AddComponent<SetUICamera>();
        setter.SetUICameraAsset(uiCamera);
        setter.SetDeleteExistingCamera(deleteExistingCamera);
        return setter;
    }

    // Declared before the placeholder and the canvas, which are created in it: members are
    // initialised in this order, ahead of the constructor body.
    Platform::Engine::Scene page = engine.CreateScene("s_GamePage");
    WorldCamera& placeholder = NewCamera(page, "Placeholder Camera");
    Canvas& canvas = page.CreateRoot("Canvas").AddComponent<Canvas>();
    WorldCamera& shared = NewCamera(engine.PersistentScene(), "UI Camera");
};

struct DeleteCase {
    const char* name;
    bool deleteExistingCamera;
    bool placeholderSurvives;
};

void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class SetUICameraAtStart : public SetUICameraTest,
                           public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(SetUICameraAtStart, TheCanvasDrawsWithTheSharedCamera) {
    uiCamera->SetValue(shared);
    SetUICamera& setter = AddSetter(GetParam().deleteExistingCamera);
    EXPECT_FALSE(setter.UiCameraHasBeenSet());  // not before it starts
    EXPECT_EQ(canvas.WorldCamera(), placeholder.SharedOrthographic());

    // Taken before the frame: once the placeholder is destroyed, the `placeholder` reference may
    // no longer be used.
    WeakRef<WorldCamera> own(placeholder);
    Frames();

    EXPECT_TRUE(setter.UiCameraHasBeenSet());
    EXPECT_EQ(canvas.WorldCamera(), shared.SharedOrthographic());
    EXPECT_EQ(own.IsAlive(), GetParam().placeholderSurvives);
    EXPECT_TRUE(WeakRef<WorldCamera>(shared).IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Table, SetUICameraAtStart,
                         ::testing::Values(DeleteCase{"DestroyingThePlaceholder", true, false},
                                           DeleteCase{"KeepingThePlaceholder", false, true}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SetUICameraTest, ALaterCameraReplacesTheOneTheCanvasHas) {
    uiCamera->SetValue(shared);
    AddSetter();
    Frames();
    WorldCamera& next = NewCamera(engine.PersistentScene(), "Next UI Camera");
    // AddSetter turns deletion on by default, so `shared` is destroyed once `next` takes its
    // place.
    WeakRef<WorldCamera> first(shared);

    uiCamera->SetValue(next);
    Frames();

    EXPECT_EQ(canvas.WorldCamera(), next.SharedOrthographic());
    EXPECT_FALSE(first.IsAlive());
}

TEST_F(SetUICameraTest, UntilACameraIsPublishedTheCanvasKeepsItsOwn) {
    SetUICamera& setter = AddSetter();
    Frames();
    EXPECT_FALSE(setter.UiCameraHasBeenSet());
    EXPECT_EQ(canvas.WorldCamera(), placeholder.SharedOrthographic());
    EXPECT_TRUE(WeakRef<WorldCamera>(placeholder).IsAlive());

    uiCamera->SetValue(shared);
    // No frame in between: a started setter passes the new camera on within SetValue.
    EXPECT_EQ(canvas.WorldCamera(), shared.SharedOrthographic());
    EXPECT_TRUE(setter.UiCameraHasBeenSet());
}

TEST_F(SetUICameraTest, ACanvasAlreadyDrawingWithTheSharedCameraKeepsIt) {
    canvas.SetWorldCamera(shared.SharedOrthographic());
    uiCamera->SetValue(shared);
    AddSetter();
    // Deletion is on and the canvas's existing camera is the published one; the second frame
    // leaves time for a mistaken destruction to show.
    Frames(2);

    EXPECT_TRUE(WeakRef<WorldCamera>(shared).IsAlive());
    EXPECT_EQ(canvas.WorldCamera(), shared.SharedOrthographic());
}

TEST_F(SetUICameraTest, ADestroyedSetterNoLongerServesTheCanvas) {
    uiCamera->SetValue(shared);
    SetUICamera& setter = AddSetter(false);
    Frames();
    setter.Destroy();
    Frames();

    WorldCamera& next = NewCamera(engine.PersistentScene(), "Next UI Camera");
    uiCamera->SetValue(next);
    // Checked without a frame, as a live setter would already have switched the canvas within
    // SetValue.
    EXPECT_EQ(canvas.WorldCamera(), shared.SharedOrthographic());
}

TEST_F(SetUICameraTest, ACanvasSetAsSceneDataIsServedInsteadOfTheNodesOwn) {
    Node& other = page.CreateRoot("Other");
    other.SetActive(false);
    Canvas& served = other.AddComponent<Canvas>();
    auto& setter = canvas.GetNode().AddComponent<SetUICamera>();
    setter.SetUICameraAsset(uiCamera);
    // The setter's own node has a canvas too; the one given here takes precedence over it.
    setter.SetCanvas(served);
    other.SetActive(true);
    uiCamera->SetValue(shared);
    Frames();

    EXPECT_EQ(served.WorldCamera(), shared.SharedOrthographic());
    EXPECT_EQ(canvas.WorldCamera(), placeholder.SharedOrthographic());
}

TEST_F(SetUICameraTest, WithoutAnAssetItServesNothing) {
    Platform::LogCapture log;
    // AddSetter isn't used here, because it would assign the asset.
    canvas.GetNode().AddComponent<SetUICamera>();
    Frames();

    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              std::vector<std::string>{"SetUICamera on \"Canvas\" has no camera asset to follow."});
    EXPECT_EQ(canvas.WorldCamera(), placeholder.SharedOrthographic());
}

}  // namespace
}  // namespace Qor::Cameras
