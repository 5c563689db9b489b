/*
 * Plays the seeded battle in a hidden window and compares the frame it draws with a stored
 * picture. Each test forces SDL's dummy drivers, opens a window with the software renderer, builds
 * a GameStage on it, runs the engine and renders the stage's draw list for ExpectMatchesGolden.
 * One test stops after a fixed number of frames; the other inspects the scene's nodes between
 * frames and stops at the first frame that shows enough.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Image.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "project/Domain/Constants/SceneIds.h"
#include "tests/project/Presentation/GameStage.h"
#include "tests/project/Presentation/GoldenImage.h"

namespace Qor::Falvenor::Presentation {
namespace {

// SDL's software renderer and SDL_ttf give the same pixels for the same packages; the tolerance
// only absorbs rounding in glyph and edge coverage.
constexpr int Tolerance = 8;
// Twelve seconds at 60 frames a second: 12 * 60 = 720.
constexpr int SeededFrames = 720;

// A variable that is set but empty counts as unset, so the compiled-in path is used then too.
std::string SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    return QOR_TEST_SOURCE_DIR;
}

TEST(BattleScreenshot, TheBattleAfterTwelveSeededSecondsLooksAsItsGolden) {
    // The drivers must be chosen before the window is made, because SDL reads these variables when
    // it starts its subsystems. The last argument 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        // The inner block ends the stage's life while the test still holds the window it draws on.
        Testing::GameStage stage(window, 12, 3);
        stage.battle.engine.RunFrames(SeededFrames);
        // The battle runs: enemies came, some fell and paid their loot.
        EXPECT_GT(stage.spawner->spawned, 12u);
        EXPECT_GT(stage.inventory->GetItemAmount("soft-currency").Value(), BigDouble(1250));
        const Platform::Render::Image actual = window->RenderToImage(stage.ui.FrameDrawList());

        ExpectMatchesGolden(actual, SourceDir(), "battle", Tolerance);
    }
}

// The active children of the first root named `name` of any loaded scene.
std::size_t ActiveChildrenOf(Platform::Engine::Engine& engine, std::string_view root,
                             std::string_view child = {}) {
    for (Platform::Engine::Node* node : engine.GetScene(Falvenor::SceneIds::Game).RootNodes()) {
        if (node->Name() != root) continue;
        Platform::Engine::Node* parent = node;
        // Without a match the count falls back to the root's own children; with several matches
        // the last one is used.
        if (!child.empty())
            for (Platform::Engine::Node* c : node->Children())
                if (c->Name() == child) parent = c;
        std::size_t count = 0;
        for (Platform::Engine::Node* c : parent->Children())
            if (c->ActiveSelf()) ++count;
        return count;
    }
    // A missing root counts as zero, so a caller that waits for a minimum goes on waiting.
    return 0;
}

TEST(BattleScreenshot, AMomentWithProjectilesInFlightAndDamageNumbersLooksAsItsGolden) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Sdl::WindowOptions options;
    options.visible = false;
    options.renderer = Platform::Sdl::RendererKind::Software;
    options.vsync = false;
    auto window = std::make_shared<Platform::Sdl::DesktopWindow>(options);
    ASSERT_TRUE(window->IsSoftwareRenderer());
    {
        Testing::GameStage stage(window, 12, 3);
        Platform::Engine::Engine& engine = stage.battle.engine;
        engine.RunFrames(240);
        // The first frame from then on with two arrows or bolts in the air and two numbers rising.
        int frames = 0;
        // The count starts after the 240 warm-up frames, and the limit turns an endless wait into
        // a failed assertion below.
        while (frames < 1800 && (ActiveChildrenOf(engine, "Battle Effects", "Projectiles") < 2 ||
                                 ActiveChildrenOf(engine, "Floating Texts") < 2)) {
            engine.RunFrames(1);
            ++frames;
        }
        ASSERT_LT(frames, 1800);
        const Platform::Render::Image actual = window->RenderToImage(stage.ui.FrameDrawList());
        // Saved before the comparison, so the picture is there to look at even when the golden
        // does not match.
        if (const char* shots = std::getenv("QOR_SHOTS_DIR"); shots && *shots) {
            std::filesystem::create_directories(shots);
            Platform::Sdl::SavePng(actual, std::string(shots) + "/battle-projectiles.png");
        }
        ExpectMatchesGolden(actual, SourceDir(), "battle-projectiles", Tolerance);
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
