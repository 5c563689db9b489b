/*
 * Runs the demo scene without a window and checks what the player would see and cause. The fixture
 * joins an engine, world services and a UI system that draws into a recording backend, all driven
 * by a hand-moved clock. A test first calls Load, then changes something through a tap, a slider
 * or the controller, steps frames, and reads the outcome from the controller, the node tree or the
 * last recorded frame. Reading too early gives old results, because changes reach the drawing only
 * when a frame is stepped. Parameterised tests repeat this for slider values and window shapes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/falvenor/Demo/DemoController.h"
#include "apps/falvenor/Demo/DemoScene.h"
#include "apps/falvenor/Demo/DemoWalker.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::App::Demo {
namespace {

using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Render::Rect;
using Platform::UI::RectTransform;

// The demo scene on a headless engine: world services, a UI system recording into a null
// backend with the world drawn below it, and input given frame by frame.
class DemoSceneTest : public ::testing::Test {
protected:
    // Both the clock and the engine advance by this step, which is why the status line can be
    // expected to read 60 fps.
    static constexpr float Dt = 1.0f / 60.0f;

    // The draw list is asked for anew on each call instead of being stored once. The lambda may
    // use ui although it is declared after world, because all members exist by the time this body
    // runs.
    DemoSceneTest() {
        world.DrawEachFrameInto([this] { return &ui.FrameDrawList(); });
    }

    // Must come first in a test, since Find and Controller look inside the loaded scene. The
    // settings are taken by value because the callback is filled in here, replacing one the caller
    // may have set. The screen size is set before the scene is registered and loaded, so the first
    // layout already uses it.
    void Load(DemoSettings settings = {}, Vector2 size = {540.0f, 960.0f}) {
        screen = size;
        world.SetScreenSize({static_cast<int>(size.x), static_cast<int>(size.y)});
        settings.walkersChanged = [this](int count) { reported.push_back(count); };
        RegisterDemoScene(engine, settings);
        // The load's result is not waited for; the two frames below carry it through.
        Platform::Tasks::Forget(engine.LoadSingle(DemoSceneName));
        Frame();  // the scene is built
        Frame();  // and laid out for its first full frame
    }

    // Input and clock are set before the step so that this very frame sees them. Called without an
    // argument it sends a fresh state with no press, so an earlier press isn't repeated.
    void Frame(Platform::Input::InputState state = {}) {
        state.screenSize = screen;
        ui.GetInput().SetState(std::move(state));
        clock->Advance(Dt);
        engine.Step(Dt);
    }
    // A press and a release at `at` between two frames.
    void Tap(Vector2 at) {
        Platform::Input::InputState state;
        state.pointerPosition = at;
        state.pointerPressed = true;
        state.pointerReleased = true;
        Frame(state);
        // Sends a state without a press and gives the click's effects a frame in which to be
        // drawn. A tap thus costs two frames, which matters to tests that count them.
        Frame();
    }

    // Walks a path such as "Canvas/Footer/Column/Button": the first part is matched against the
    // scene's root nodes, each later part against the children of the node found so far. A missing
    // part ends the walk and throws with the full path, so callers can use the reference without a
    // check.
    Node& Find(const std::string& path) const {
        std::stringstream parts(path);
        std::string name;
        std::getline(parts, name, '/');
        Node* node = nullptr;
        for (Node* root : engine.GetScene(DemoSceneName).RootNodes())
            if (root->Name() == name) node = root;
        while (node && std::getline(parts, name, '/')) node = node->FindChild(name);
        if (!node) throw std::runtime_error("no node " + path);
        return *node;
    }
    Rect ScreenRect(const std::string& path) const {
        return RectTransform::Find(Find(path))->ScreenRect();
    }
    DemoController& Controller() const { return *Find("Demo").GetComponent<DemoController>(); }
    const Platform::Render::RecordedFrame& Drawn() const { return backend->LastFrame(); }
    // Counts by type among the world's sorted renderers, so other kinds, such as particles, don't
    // add to the number of walkers.
    int SkeletonsDrawn() {
        int count = 0;
        for (auto* renderer : world.SortedRenderers())
            if (dynamic_cast<Platform::World::SkeletonAnimation*>(renderer)) ++count;
        return count;
    }

    // The order of these members matters. The engine takes the clock, world is installed on the
    // engine, and ui takes both engine and backend, so each must be declared after what it uses.
    // Destruction runs in reverse, which removes ui before the engine it refers to.
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    Platform::World::WorldServices& world = Platform::World::WorldServices::Install(engine);
    std::shared_ptr<Platform::Render::NullRenderBackend> backend =
        std::make_shared<Platform::Render::NullRenderBackend>();
    Platform::UI::UISystem ui{engine, backend};
    Vector2 screen{540.0f, 960.0f};
    // Counts received through walkersChanged, oldest first.
    std::vector<int> reported;
};

// Passing false to FindText also finds text that is clipped away, so "36   Liss" is found in the
// loop but not by the default search further down.
TEST_F(DemoSceneTest, ShowsTheTitleTheStatusAndTheControls) {
    Load();
    for (const char* text : {"Falvenor", "Click me", "Clicks 0", "Walkers 5", "01   Aldric",
                             "36   Liss", "following Aldric"})
        EXPECT_NE(Drawn().FindText(text, false), nullptr) << text;
    // The roster is clipped to its viewport: its first rows are seen, its last are not.
    EXPECT_NE(Drawn().FindText("01   Aldric"), nullptr);
    EXPECT_EQ(Drawn().FindText("36   Liss"), nullptr);
    EXPECT_EQ(Controller().WalkerCount(), 5);
    EXPECT_EQ(SkeletonsDrawn(), 5);
    EXPECT_EQ(Controller().Followed(), Controller().Walkers().front());
}

// Load steps two frames, so the counter reads 2 here and 3 after one more. The space after "frame
// 2 " keeps a number such as 20 from matching.
TEST_F(DemoSceneTest, TheStatusLineCountsFrames) {
    Load();
    const auto* status = Drawn().FindText("fps");
    ASSERT_NE(status, nullptr);
    EXPECT_NE(Drawn().FindText("frame 2 "), nullptr);
    Frame();
    EXPECT_NE(Drawn().FindText("60 fps   frame 3   following Aldric"), nullptr);
}

TEST_F(DemoSceneTest, AClickCountsBurstsSparksAndSounds) {
    Load();
    // Taken from the layout instead of written as numbers, so the test survives a change of the
    // footer's design.
    const Vector2 button = ScreenRect("Canvas/Footer/Column/Button").Center();
    Tap(button);
    EXPECT_EQ(Controller().ClickCount(), 1);
    EXPECT_NE(Drawn().FindText("Clicks 1"), nullptr);
    EXPECT_GT(Find("World/Sparks").GetComponent<Platform::World::ParticleSystem>()->ParticleCount(),
              0);
    EXPECT_TRUE(Controller().ClickSound()->IsPlaying());
    Tap(button);
    EXPECT_EQ(Controller().ClickCount(), 2);
    EXPECT_NE(Drawn().FindText("Clicks 2"), nullptr);
}

// The points lie 4 pixels right of the button and 4 pixels above it; screen y grows downwards, so
// above means a smaller y.
TEST_F(DemoSceneTest, APressBesideTheButtonDoesNotCount) {
    Load();
    const Rect button = ScreenRect("Canvas/Footer/Column/Button");
    Tap({button.Right() + 4.0f, button.Center().y});
    Tap({button.Center().x, button.y - 4.0f});
    EXPECT_EQ(Controller().ClickCount(), 0);
}

// The slider value is a fraction on purpose in some rows; walkers is the whole number it must lead
// to.
struct WalkerCountCase {
    const char* name;
    float sliderValue;
    int walkers;
};

void PrintTo(const WalkerCountCase& c, std::ostream* out) { *out << c.name; }

// Adds the parameter through WithParamInterface because DemoSceneTest already derives from Test;
// TestWithParam would bring in a second Test base.
class DemoWalkerCount : public DemoSceneTest,
                        public ::testing::WithParamInterface<WalkerCountCase> {};

TEST_P(DemoWalkerCount, FollowsTheSliderInWholeNumbers) {
    Load();
    auto* slider = Find("Canvas/Footer/Column/Slider").GetComponent<Platform::UI::Slider>();
    slider->SetValue(GetParam().sliderValue);
    // The count is checked in the renderers, the tree and the drawn text, which need a frame to
    // catch up with the slider.
    Frame();
    EXPECT_EQ(Controller().WalkerCount(), GetParam().walkers);
    EXPECT_EQ(SkeletonsDrawn(), GetParam().walkers);
    EXPECT_EQ(Find("World/Walkers").ChildCount(), static_cast<std::size_t>(GetParam().walkers));
    EXPECT_NE(Drawn().FindText("Walkers " + std::to_string(GetParam().walkers)), nullptr);
    EXPECT_NE(Controller().Followed(), nullptr);
    // The scene starts with 5 walkers, so a slider value that leads to 5 must report nothing, and
    // another count must be reported exactly once.
    const std::vector<int> expected =
        GetParam().walkers == 5 ? std::vector<int>{} : std::vector<int>{GetParam().walkers};
    EXPECT_EQ(reported, expected);
}

// 3.6 becomes 4 and 9.4 becomes 9, while 5.2 rounds to the starting 5 and so counts as no change.
// 40 and -3 lie outside the range and end at its limits.
INSTANTIATE_TEST_SUITE_P(Values, DemoWalkerCount,
                         ::testing::Values(WalkerCountCase{"More", 8.0f, 8},
                                           WalkerCountCase{"Fewer", 2.0f, 2},
                                           WalkerCountCase{"RoundsUp", 3.6f, 4},
                                           WalkerCountCase{"RoundsDown", 9.4f, 9},
                                           WalkerCountCase{"Same", 5.2f, 5},
                                           WalkerCountCase{"AtMost", 40.0f, MaxWalkers},
                                           WalkerCountCase{"AtLeast", -3.0f, MinWalkers}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last of five walkers is followed and then goes when the count drops to 3. The camera's
// target must fall back to the first walker instead of staying on a removed node.
TEST_F(DemoSceneTest, FollowsTheFirstWalkerWhenItsOwnGoes) {
    Load();
    Controller().Follow(*Controller().Walkers().back());
    Controller().SetWalkerCount(3);
    Frame();
    EXPECT_EQ(Controller().Followed(), Controller().Walkers().front());
    EXPECT_NE(Drawn().FindText("following Aldric"), nullptr);
}

// The requested 30 is cut to MaxWalkers, and the slider must show the reduced number too, or it
// would disagree with the scene from the start.
TEST_F(DemoSceneTest, StartsWithTheWalkersItWasGivenWithinTheRange) {
    DemoSettings settings;
    settings.walkers = 30;
    Load(settings);
    EXPECT_EQ(Controller().WalkerCount(), MaxWalkers);
    auto* slider = Find("Canvas/Footer/Column/Slider").GetComponent<Platform::UI::Slider>();
    EXPECT_EQ(slider->Value(), static_cast<float>(MaxWalkers));
    EXPECT_TRUE(reported.empty());  // only the player's changes are reported
}

TEST_F(DemoSceneTest, ATapOnAWalkerInTheWorldMakesTheCameraFollowIt) {
    Load();
    Node& walker = *Controller().Walkers().at(2);
    auto& camera = *Find("Camera").GetComponent<Platform::World::WorldCamera>();
    // Stand the walker in the world's band, beside the followed one (which the camera keeps in
    // the middle), and let the colliders catch up.
    const Vector2 spot = camera.ScreenToWorld({420.0f, 380.0f});
    // The walker has to stay put during the next frames, because the tap point is worked out from
    // spot and not from where the walker is by then.
    walker.GetComponent<DemoWalker>()->Rest(5.0f);
    walker.SetPosition({spot.x, spot.y, 0.0f});
    Frame();
    // Converted after the frame, since the camera follows another walker and may have moved. The
    // 0.5 shifts the point from the node's position onto its body.
    const Vector2 body = camera.WorldToScreen({spot.x, spot.y + 0.5f});
    Tap(body);
    EXPECT_EQ(Controller().Followed(), &walker);
    EXPECT_EQ(camera.FollowTarget(), &walker);
    EXPECT_NE(Drawn().FindText("following " + walker.Name()), nullptr);
}

// The counterpart of the previous test: the walker stands under the tapped point but the footer
// covers it, so the tap must not reach the world and the first walker stays followed.
TEST_F(DemoSceneTest, ATapOnTheUIOverAWalkerIsTheUIs) {
    Load();
    Node& walker = *Controller().Walkers().at(2);
    auto& camera = *Find("Camera").GetComponent<Platform::World::WorldCamera>();
    const Vector2 underFooter = camera.ScreenToWorld({270.0f, 900.0f});
    walker.GetComponent<DemoWalker>()->Rest(5.0f);
    // Lowering the node by 0.5 puts its body, not its position, under the tapped point, using the
    // same offset as the tap in the test above.
    walker.SetPosition({underFooter.x, underFooter.y - 0.5f, 0.0f});
    Frame();
    Tap({270.0f, 900.0f});
    EXPECT_EQ(Controller().Followed(), Controller().Walkers().front());
}

struct ScreenCase {
    const char* name;
    Vector2 screen;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

// Combines the fixture with a window size in the same way as DemoWalkerCount.
class DemoScreens : public DemoSceneTest, public ::testing::WithParamInterface<ScreenCase> {};

// Whatever the window's shape, the panels and controls stay on the screen and apart.
TEST_P(DemoScreens, LaysTheUIOutWithoutOverlaps) {
    Load({}, GetParam().screen);
    Frame();
    const Rect whole{0.0f, 0.0f, GetParam().screen.x, GetParam().screen.y};
    // Allows half a pixel on each side, so rounding in the layout doesn't count as leaving the
    // screen.
    const auto inside = [&whole](const Rect& r) {
        return r.x >= whole.x - 0.5f && r.y >= whole.y - 0.5f &&
               r.Right() <= whole.Right() + 0.5f && r.Bottom() <= whole.Bottom() + 0.5f;
    };
    const Rect header = ScreenRect("Canvas/Header");
    const Rect footer = ScreenRect("Canvas/Footer");
    EXPECT_TRUE(inside(header));
    EXPECT_TRUE(inside(footer));
    EXPECT_LT(header.Bottom(), footer.y) << "no band is left for the world";

    // Siblings and cousins only: a parent such as a Column would overlap its own children and fail
    // the check below.
    const std::vector<std::string> controls = {
        "Canvas/Header/Column/Title",  "Canvas/Header/Column/Subtitle",
        "Canvas/Header/Column/Status", "Canvas/Footer/Column/Button",
        "Canvas/Footer/Column/Clicks", "Canvas/Footer/Column/Walkers",
        "Canvas/Footer/Column/Slider", "Canvas/Footer/Column/Roster"};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect a = ScreenRect(controls[i]);
        EXPECT_TRUE(inside(a)) << controls[i];
        // Starting at i + 1 compares each pair once and no control with itself: 8 controls give 28
        // pairs.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(a.Overlaps(ScreenRect(controls[j])))
                << controls[i] << " / " << controls[j];
    }
}

// DoubleSize keeps the reference shape at twice the scale, 1080 by 1920 against 540 by 960. The
// others change the shape, from 400 by 1000 to 1920 by 600, where the height is scarcest.
INSTANTIATE_TEST_SUITE_P(Windows, DemoScreens,
                         ::testing::Values(ScreenCase{"Reference", {540.0f, 960.0f}},
                                           ScreenCase{"DoubleSize", {1080.0f, 1920.0f}},
                                           ScreenCase{"Narrow", {400.0f, 1000.0f}},
                                           ScreenCase{"Landscape", {900.0f, 800.0f}},
                                           ScreenCase{"Wide", {1920.0f, 600.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Falvenor::App::Demo
