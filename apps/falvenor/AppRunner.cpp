#include "apps/falvenor/AppRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "apps/falvenor/GameLaunch.h"
#include "apps/falvenor/NoticeOverlay.h"
#include "apps/falvenor/RunReport.h"
#include "apps/falvenor/WindowInputSource.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/DisplayCheck.h"
#include "platform/sdl/MixerAudioBackend.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/RumbleHapticPlayer.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#if QOR_DEBUG_MENU
#include "project/DebugMenuOverlay/DebugMenuWindow.h"
#endif

#ifndef QOR_PRODUCT_NAME
#define QOR_PRODUCT_NAME "Falvenor"
#endif
#ifndef QOR_VERSION
#define QOR_VERSION "0.0.0"
#endif

namespace Qor::Falvenor::App {

namespace {

namespace Log = Platform::Log;
using Platform::Format;
using Clock = std::chrono::steady_clock;

constexpr int FramesPerSecond = 60;
constexpr float FixedDeltaTime = 1.0f / static_cast<float>(FramesPerSecond);
constexpr float LongestFrame = 0.1f;
constexpr Clock::duration FramePeriod =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

// Set by SIGINT and SIGTERM in runs without a window (with a window SDL turns them into a
// request to close it). A signal handler can reach nothing but a flag like this one.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

struct Output {
    bool headless = false;
    std::shared_ptr<Platform::Sdl::DesktopWindow> window;  // none, hidden (screenshots) or shown
};

Output OpenOutput(const LaunchOptions& options) {
    Output output;
    std::string reason;
    if (options.headless) {
        output.headless = true;
        Log::Information("Running headless: --headless was given");
    } else if (const auto display = Platform::Sdl::CheckDisplay(); !display.available) {
        output.headless = true;
        Log::Information(Format("No display ({0}): running headless", display.reason));
    } else {
        Log::Information(Format("Opening the window: {0}", display.reason));
        try {
            output.window = std::make_shared<Platform::Sdl::DesktopWindow>();
        } catch (const std::exception& error) {
            output.headless = true;
            Log::Warning(Format("No window ({0}): running headless", error.what()));
        }
    }
    if (output.headless && options.screenshot) {
        // A hidden window on the dummy driver: the same pixels as a real one, no display needed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Platform::Sdl::WindowOptions hidden;
        hidden.visible = false;
        hidden.renderer = Platform::Sdl::RendererKind::Software;
        hidden.vsync = false;
        output.window = std::make_shared<Platform::Sdl::DesktopWindow>(hidden);
    }
    return output;
}

// Whether presenting a frame waits for a display refresh of at most about 60 Hz, so that vsync
// alone holds the frame rate; faster or unknown displays are paced by the clock instead. Logs the
// choice.
bool PacedByVsync(const Platform::Sdl::DesktopWindow& window) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(window.Renderer(), &info) != 0) return false;
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    const int refresh =
        SDL_GetWindowDisplayMode(window.Window(), &mode) == 0 ? mode.refresh_rate : 0;
    const bool byVsync = vsync && refresh > 0 && refresh <= FramesPerSecond + 1;
    Log::Information(Format("Renderer {0} (vsync {1}, display {2} Hz): frames paced by {3}",
                            info.name, vsync ? "on" : "off",
                            refresh > 0 ? Format("{0}", refresh) : std::string("?"),
                            byVsync ? "vsync" : "the clock"));
    return byVsync;
}

int RunFrames(const LaunchOptions& options, const Platform::Services::DataFolder& dataFolder) {
    const Output output = OpenOutput(options);
    const bool shown = !output.headless;

    std::shared_ptr<Platform::Sdl::MixerAudioBackend> audio;
    if (shown) audio = Platform::Sdl::MixerAudioBackend::Open();

    Platform::Engine::Engine engine;
    engine.SetTargetFrameRate(FramesPerSecond);

    Platform::World::WorldServicesOptions worldOptions;
    worldOptions.audioBackend = audio;
    auto& world = Platform::World::WorldServices::Install(engine, worldOptions);

    std::shared_ptr<Platform::Render::IRenderBackend> backend = output.window;
    if (!backend) backend = std::make_shared<Platform::Render::NullRenderBackend>();
    Platform::UI::UISystem ui(engine, backend);
    world.DrawEachFrameInto([&ui] { return &ui.FrameDrawList(); });
    if (output.window)
        engine.SetInputSource(std::make_shared<WindowInputSource>(engine, *output.window, ui));

    GameLaunch game(engine, dataFolder, options.configDir.value_or(DefaultConfigFolder()),
                    options.seed, GameLaunch::Screens::Drawn, options.allFeatures);
    // Without a window nobody can answer the consent form or accept the terms: the run goes on
    // without storing either, and the window asks at its first start.
    if (!shown) game.RunWithoutPlayer();
    // The game's sounds go to the world's audio model, which the window's mixer device plays
    // (the world services outlive the launch: they live as long as the engine).
    game.UseAudio(std::shared_ptr<Platform::Audio::AudioSystem>(
        std::shared_ptr<Platform::Audio::AudioSystem>(), &world.Audio()));
    // In the window a vibration pattern rumbles the first game controller that can.
    if (shown) game.UseHaptics(Platform::Sdl::RumbleHapticPlayer::Open());
#if QOR_DEBUG_MENU
    // With every feature the developer overlay (F1) holds the debug menu of the running game.
    if (output.window && options.allFeatures)
        DebugControls::AddDebugMenuPanel(
            output.window->Overlay(), [&game]() -> std::shared_ptr<DebugControls::DebugMenu> {
                const auto container = game.Container();
                if (!container || !container->HasValue<DebugControls::DebugMenu>()) return nullptr;
                return container->Get<DebugControls::DebugMenu>();
            });
#endif
    // What keeps going wrong (saving, or the start-up) is shown over the game while it lasts.
    NoticeOverlay::Create(engine, [&game] { return TroubleNotice(game); });

    if (!output.window) {
        interrupted = 0;
        std::signal(SIGINT, OnInterrupt);
        std::signal(SIGTERM, OnInterrupt);
        if (!options.frames) Log::Information("Running until interrupted (Ctrl+C)");
    }
    // Headless runs that are told how long to run go as fast as they can.
    const bool paced = shown ? !PacedByVsync(*output.window) : !options.frames.has_value();

    int frame = 0;
    Clock::time_point previous = Clock::now();
    Clock::time_point deadline = previous;
    while (!engine.IsQuitRequested() && !interrupted &&
           !(options.frames && frame >= *options.frames)) {
        float deltaTime = FixedDeltaTime;
        if (shown) {
            const Clock::time_point now = Clock::now();
            if (frame > 0)
                deltaTime = std::clamp(std::chrono::duration<float>(now - previous).count(), 0.0f,
                                       LongestFrame);
            previous = now;
        }
        engine.Step(deltaTime);
        ++frame;
        if (paced) {
            deadline += FramePeriod;
            const Clock::time_point now = Clock::now();
            if (deadline > now)
                std::this_thread::sleep_for(deadline - now);
            else if (now - deadline > 4 * FramePeriod)
                deadline = now;  // far behind (a stall): start afresh rather than rush
        }
    }
    if (!output.window) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    Log::Information(Format("Stopped after {0} frames", frame));
    int status = 0;
    if (game.IsStarted()) {
        const bool written = game.SaveBeforeExit();
        const std::string line = SavedGameLine(
            *game.SaveStatus(), game.SaveStatus()->IsFailing() || written,
            Saving::GameSaveDataController::SavePath(dataFolder),
            game.Container()->Get<Saving::GameSaveData>()->MetaSaveData->SessionCount);
        if (written) {
            Log::Information(line);
        } else {
            Log::Error(line);
            status = 1;
        }
    } else if (const std::string failure = game.StartFailure(); !failure.empty()) {
        Log::Error("The game did not start: " + failure);
        status = 1;
    } else {
        Log::Information("Stopped before the game had started");
    }

    if (options.screenshot) {
        try {
            const std::string file = options.screenshot->string();
            Platform::Sdl::SavePng(output.window->RenderToImage(ui.FrameDrawList()), file);
            Log::Information(Format("Saved the last frame to {0}", file));
        } catch (...) {
            Log::Exception(std::current_exception(), "screenshot");
            status = 1;
        }
    }
    return status;
}

}  // namespace

int RunApp(const LaunchOptions& options) {
    try {
        const Platform::Services::ApplicationInfo info(QOR_VERSION, QOR_PRODUCT_NAME,
                                                       "com.qor.falvenor");
        Log::Information(
            Format("{0} {1} on {2}", info.ProductName(), info.Version(), info.PlatformName()));

        const Platform::Services::Files files;
        const auto folder = Platform::Services::DataFolder::Resolve(files, options.dataDir);
        Log::Information(Format("Data folder: {0}", folder.Root().string()));
        return RunFrames(options, folder);
    } catch (...) {
        Log::Exception(std::current_exception());
        return 1;
    }
}

}  // namespace Qor::Falvenor::App
