/*
 * Exercises a hidden SDL window from end to end: synthetic events go into SDL's queue, PumpEvents
 * turns them into input state, and lists are rendered into images for comparison. It also covers
 * font and texture loading, their error messages and text measurement. The window tests share a
 * fixture whose options select a software renderer and SDL's dummy drivers. The last two tests
 * check CheckDisplay, whose reasons for finding no display name environment variables.
 */
#include "platform/sdl/DesktopWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/render/FixedAdvanceFontMetrics.h"
#include "platform/sdl/DisplayCheck.h"
#include "platform/sdl/Png.h"
#include "tests/platform/sdl/SdlTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Sdl {
namespace {

class DesktopWindowTest : public ::testing::Test {
protected:
    static WindowOptions Hidden() {
        // Has to come before a window is made, since SDL picks its video driver when the video
        // subsystem starts.
        Testing::UseDummyDrivers();
        WindowOptions options;
        options.width = 200;
        options.height = 300;
        options.visible = false;
        options.renderer = RendererKind::Software;
        return options;
    }

    // SDL copies the event into its queue, so the local may go away. A result of 0 means an event
    // filter dropped it, which would leave the test without its input; hence the check for exactly
    // 1.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event KeyDown(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        return event;
    }
};

TEST_F(DesktopWindowTest, ReportsTheWindowSizeAsTheScreen) {
    DesktopWindow window(Hidden());
    EXPECT_EQ(window.Input().screenSize, (Vector2{200, 300}));
    EXPECT_FLOAT_EQ(window.PixelScale(), 1.0f);
}

TEST_F(DesktopWindowTest, TurnsMouseEventsIntoPointerPressesAndSkipsMadeUpOnes) {
    DesktopWindow window(Hidden());
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    auto state = window.PumpEvents();
    EXPECT_TRUE(state.pointerPressed);
    EXPECT_EQ(state.pointerPosition, (Vector2{10, 20}));

    Push(MouseButton(SDL_MOUSEBUTTONUP, 12, 22, SDL_TOUCH_MOUSEID));  // made up from a touch
    state = window.PumpEvents();
    // The release carrying SDL_TOUCH_MOUSEID was skipped, so the press from the first pump still
    // holds.
    EXPECT_TRUE(state.pointerHeld);
    EXPECT_FALSE(state.pointerReleased);

    Push(MouseButton(SDL_MOUSEBUTTONUP, 12, 22));
    state = window.PumpEvents();
    EXPECT_TRUE(state.pointerReleased);
    EXPECT_FALSE(state.pointerHeld);
}

TEST_F(DesktopWindowTest, FingersBecomeTouchesInWindowUnits) {
    DesktopWindow window(Hidden());
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 4;
    // SDL reports finger positions as fractions of the window: 0.5 of 200 is 100 and 0.25 of 300
    // is 75.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    const auto& state = window.PumpEvents();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_TRUE(state.FirstTouchBegan());
    EXPECT_EQ(state.touches[0].position, (Vector2{100, 75}));
    EXPECT_TRUE(state.pointerPressed);
}

TEST_F(DesktopWindowTest, EscapeIsBackAndQuitIsKept) {
    DesktopWindow window(Hidden());
    Push(KeyDown(SDLK_ESCAPE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    const auto& state = window.PumpEvents();
    EXPECT_TRUE(state.backPressed);
    EXPECT_TRUE(state.quitRequested);
    // Back lasts for one pump, while the quit request stays set in the input state after it.
    EXPECT_FALSE(window.PumpEvents().backPressed);
    EXPECT_TRUE(window.Input().quitRequested);
}

TEST_F(DesktopWindowTest, F1TogglesTheOverlayWhichDrawsItsPanels) {
    DesktopWindow window(Hidden());
    int panelFrames = 0;
    window.Overlay().AddPanel("Debug", [&] { ++panelFrames; });
    Render::DrawList list;
    // The flag asks for the overlay, but it is still hidden, so the panel callback does not run
    // and the image can serve as the plain reference.
    const Render::Image plain = window.RenderToImage(list, true);
    EXPECT_EQ(panelFrames, 0);

    Push(KeyDown(SDLK_F1));
    EXPECT_TRUE(window.PumpEvents().KeyPressed(Input::Key::F1));
    EXPECT_TRUE(window.Overlay().Visible());
    window.RenderToImage(list, true);  // ImGui sizes new windows on their first frame
    const Render::Image withOverlay = window.RenderToImage(list, true);
    EXPECT_EQ(panelFrames, 2);
    EXPECT_FALSE(Render::CompareImages(plain, withOverlay, 0).Within());
    // The overlay is visible now, yet a render that does not ask for it must match the plain image
    // exactly.
    EXPECT_TRUE(Render::CompareImages(plain, window.RenderToImage(list), 0).Within());

    Push(KeyDown(SDLK_F1));
    window.PumpEvents();
    EXPECT_FALSE(window.Overlay().Visible());
}

TEST_F(DesktopWindowTest, RefusesAnUnbalancedList) {
    DesktopWindow window(Hidden());
    Render::DrawList list;
    list.PushAlpha(0.5f);
    EXPECT_THROW_MESSAGE(window.Render(list), InvalidOperationException,
                         "The draw list has a clip, alpha or transform pushed and not popped.");
}

TEST_F(DesktopWindowTest, AMissingFontOrImageIsNamed) {
    WindowOptions options = Hidden();
    options.regularFont = "/nonexistent/Font.ttf";
    // The braces matter: as a statement, DesktopWindow(options) would declare a new variable
    // called options instead of constructing a window from it.
    EXPECT_THROW_MESSAGE(DesktopWindow{options}, FileNotFoundException,
                         "Could not find the font file '/nonexistent/Font.ttf'.");
    // A second window opens after the failed constructor, which shows that the failure did not
    // leave SDL unusable.
    DesktopWindow window(Hidden());
    EXPECT_THROW_MESSAGE(window.LoadTexture("/nonexistent/art.png"), FileNotFoundException,
                         "Could not find the image '/nonexistent/art.png'.");
    EXPECT_THROW_MESSAGE(window.TextureSize(Render::TextureId{9}), ArgumentException,
                         "Unknown texture id 9.");
}

TEST_F(DesktopWindowTest, LoadsTexturesFromPngFiles) {
    DesktopWindow window(Hidden());
    Render::Image image(3, 2);
    image.SetPixel(2, 1, {10, 20, 30, 128});
    // The process id keeps test runs in parallel processes from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qor-sdl-texture-" + std::to_string(getpid()) + ".png"))
                                 .string();
    SavePng(image, path);
    const Render::Image loaded = LoadPng(path);
    EXPECT_TRUE(Render::CompareImages(image, loaded, 0).Within());
    EXPECT_EQ(window.TextureSize(window.LoadTexture(path)), (Vector2{3, 2}));
    std::filesystem::remove(path);
}

TEST_F(DesktopWindowTest, TrueTypeMetricsFollowTheGlyphs) {
    DesktopWindow window(Hidden());
    const Render::IFontMetrics& fonts = window.FontMetrics();
    using Render::FontWeight;
    // Glyph widths must come from the font: metrics with one fixed advance would measure both
    // strings the same.
    EXPECT_GT(fonts.MeasureWidth("WWWW", 20, FontWeight::Regular),
              fonts.MeasureWidth("iiii", 20, FontWeight::Regular));
    EXPECT_GT(fonts.MeasureWidth("Gold", 20, FontWeight::Bold),
              fonts.MeasureWidth("Gold", 20, FontWeight::Regular));
    // Twice the size is about twice the width (hinting moves it by a pixel or two).
    EXPECT_NEAR(fonts.MeasureWidth("Level 12", 40, FontWeight::Regular),
                2 * fonts.MeasureWidth("Level 12", 20, FontWeight::Regular), 4.0f);
    EXPECT_GT(fonts.LineHeight(20, FontWeight::Regular), fonts.Ascent(20, FontWeight::Regular));
    EXPECT_GT(fonts.Ascent(40, FontWeight::Regular), fonts.Ascent(20, FontWeight::Regular));
}

TEST(DisplayCheck, TheDummyDriverIsNoDisplay) {
    Testing::UseDummyDrivers();
    const DisplayCheck check = CheckDisplay();
    EXPECT_FALSE(check.available);
    EXPECT_EQ(check.reason, "SDL_VIDEODRIVER is \"dummy\", which shows no window");
}

TEST(DisplayCheck, NoDisplayVariablesIsNoDisplay) {
    // With no driver named, the check falls back to the display variables. The removals last for
    // the rest of the process, so a test that opens a window has to select the dummy driver
    // itself, as Hidden() does.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const DisplayCheck check = CheckDisplay();
    EXPECT_FALSE(check.available);
    EXPECT_EQ(check.reason, "neither DISPLAY nor WAYLAND_DISPLAY is set");
}

}  // namespace
}  // namespace Qor::Platform::Sdl
