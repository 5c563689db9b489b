/*
 * Draws the widget gallery scene in a test engine and checks it two ways: by searching the
 * recorded draw commands for texts and shapes, and by comparing software-rendered pixels with a
 * stored golden image. Both tests build a GalleryStage, which pins the date and time zone,
 * registers and loads the scene, and then advances the clock and the engine by equal steps. The
 * first test gives the stage no render backend; the second gives it a hidden window and reads the
 * image back from that window. Thirty frames run before anything is checked, because the scene
 * load is started without being awaited.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/render/Image.h"
#include "platform/render/RecordedFrame.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "platform/services/RecordingClipboard.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Presentation/Scenes/WidgetGallery.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

// SDL's software renderer and SDL_ttf give the same pixels for the same packages; the tolerance
// only absorbs rounding in glyph and edge coverage.
constexpr int Tolerance = 8;
// 1/64 is exact in binary, so thirty steps add up to exactly 0.46875 s with no rounding drift.
constexpr float Dt = 1.0f / 64.0f;

// A non-empty environment variable wins over the path compiled into the test; an empty one counts
// as unset.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

// The process's time zone set to UTC while the gallery is drawn (its next-day timer reads it).
class UtcZone {
public:
    UtcZone() {
        // The text is copied before setenv runs, since the pointer from getenv may not survive a
        // change to the environment.
        if (const char* old = std::getenv("TZ")) previous = old;
        // Kept apart from the text because an empty TZ and an absent one both leave previous
        // empty, yet the destructor must restore the first and unset the second.
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again; without it, local-time conversions could go on using
        // the old zone.
        tzset();
    }
    ~UtcZone() {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone = false;
    std::string previous;
};

// The gallery in an engine whose real time and device clock step together.
class GalleryStage {
public:
    // The body runs after all members are built, so clock and links are ready although links is
    // declared last.
    explicit GalleryStage(std::shared_ptr<Platform::Render::IRenderBackend> backend)
        : services(Platform::World::WorldServices::Install(engine)),
          ui(engine, std::move(backend)) {
        ui.GetInput().SetDefaultScreenSize({WidgetGallery::Width, WidgetGallery::Height});
        auto provider = std::make_shared<TimeProviders::FakeTimeProvider>();
        provider->SetFakeNow(start);
        WidgetGallerySettings settings;
        settings.applicationInfo = std::make_shared<Platform::Services::ApplicationInfo>(
            "0.1.0", "Falvenor", "com.qor.falvenor");
        settings.linkOpener = links;
        settings.clipboard = std::make_shared<Platform::Services::RecordingClipboard>();
        settings.timeProvider = provider;
        // Follows the engine's real-time clock, with 1e7 ticks to the second and 0.5 added to
        // round to the nearest tick: one frame is 156250 ticks. The lambda holds this, so the
        // stage must stay at its address while the gallery can call it.
        settings.deviceClock = [this] {
            return start.AddTicks(static_cast<std::int64_t>(clock->Seconds() * 1e7 + 0.5));
        };
        // The scene is loaded by name, so it is registered first. Forget leaves the load running
        // without a wait; the frames that follow give it time to finish.
        WidgetGallery::Register(engine, settings);
        Platform::Tasks::Forget(engine.LoadAdditive(WidgetGallery::SceneName));
    }
    // The clock moves before the engine steps, so code that reads real time during a step sees the
    // time at that step's end.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(Dt);
            engine.Step(Dt);
        }
    }

    // Members are built in this order and destroyed in reverse: UTC is in force before the engine
    // exists and is undone after the engine is gone. The engine needs clock, and services and ui
    // need the engine.
    UtcZone zone;
    // From 20:14:30 to midnight UTC is 3 h 45 min 30 s, which agrees with the "3h 45m" the first
    // test looks for.
    Platform::DateTimeOffset start = Platform::DateTimeOffset::Parse("2024-05-01T20:14:30Z");
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    Platform::World::WorldServices& services;
    Platform::UI::UISystem ui;
    std::shared_ptr<Platform::Services::RecordingLinkOpener> links =
        std::make_shared<Platform::Services::RecordingLinkOpener>();
};

TEST(WidgetGallery, ShowsEveryWidgetInItsStates) {
    GalleryStage stage(nullptr);
    stage.Frames(30);
    ASSERT_TRUE(stage.engine.GetScene(WidgetGallery::SceneName).IsLoaded());
    const Platform::Render::RecordedFrame frame(stage.ui.FrameDrawList());
    for (const char* text : {"PLAY",          "SHOP",    "BUY 120",
                             "LOCKED",        "3h 45m",  "1d 6h",
                             "4m 12s",        "42s",     "2h 5m",
                             "3d 12h left",   "7/10",    "MAX",
                             "Knight",        "Arin",    "ID: 7F3A-92C1",
                             "Version 0.1.0", "English", "TERMS",
                             "SUPPORT",       "NEW",     "Need help? Tap here"}) {
        EXPECT_NE(frame.FindText(text), nullptr) << text;
    }
    EXPECT_FALSE(frame.All<Platform::Render::Triangles>().empty());  // the chart
    bool cutOut = false;
    // One command drawn outside a mask is enough to pass.
    for (const auto& command : frame.Commands())
        cutOut = cutOut || command.maskTest == Platform::Render::MaskTest::Outside;
    EXPECT_TRUE(cutOut);  // the spotlight's veil
}

TEST(WidgetGalleryScreenshot, TheGalleryLooksAsItsGolden) {
    // Set before the window is created, so that SDL picks its dummy drivers and needs no display
    // or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.width = static_cast<int>(WidgetGallery::Width);
    options.height = static_cast<int>(WidgetGallery::Height);
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    // Stops here on another renderer, whose pixels the small tolerance is not meant for.
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        // The inner block destroys the stage, and with it the engine and UI that draw to the
        // window, while the test still holds the window.
        GalleryStage stage(window);
        stage.Frames(30);
        const Platform::Render::Image actual = window->RenderToImage(stage.ui.FrameDrawList());

        ExpectMatchesGolden(actual, SourceDir(), "widget-gallery", Tolerance);
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
