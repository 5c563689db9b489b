#pragma once
#include "apps/falvenor/CommandLine.h"

namespace Qor::Falvenor::App {

// Runs the game executable until it is told to stop, and returns its exit status: 0, or 1 when
// the run failed (the error is logged first): the start-up failed, the last save failed, or
// another game holds the data folder.
//
// Start-up: the application information and the data folder (--data-dir, else the
// environment's) are logged, and the output is chosen: the desktop window when a display is
// there (Sdl::CheckDisplay) and --headless was not given, otherwise no window, logged as "No
// display (<reason>): running headless" or "Running headless: --headless was given". A window that
// cannot be opened is logged as a warning and the run goes on headless. Headless runs draw into a
// Render::NullRenderBackend, except when a screenshot is asked for: then they draw into a hidden
// window on SDL's dummy video driver with the software renderer, so the screenshot works on
// machines without a display.
//
// The engine gets WorldServices (tweens, physics, audio, cameras; audio plays through SDL_mixer
// when a window is shown and a device opens, silently otherwise), the UI system drawing to the
// chosen backend with the world drawn below it into the same frame list, the window's input
// (WindowInputSource) and the game (GameLaunch: the start-up over the data folder and the
// configuration of --config-dir, seeded by --seed), which loads the battle, the game page and
// the top bar once it has started.
//
// Frames: 60 a second. Headless runs step by exactly 1/60 s; with --frames as fast as they can,
// without it paced to real time. Window runs step by the real time between frames (at most
// 0.1 s) and are paced by vsync, or by sleeping when the renderer has none. The run stops when
// the window is closed, after --frames frames, or (headless, without a window) on SIGINT or
// SIGTERM. With --screenshot the last frame is then rendered again and saved as a PNG file (a
// failure to save fails the run). A game that has started writes its saved game last, so
// closing the window keeps everything up to the last frame, and logs what became of it
// (SavedGameLine: "Saved game: <path> (session <n>)", or "Saving failed: <reason>; the last good
// save is from <time>" as an error, which fails the run). A run that stops while the start-up's
// latest attempt has failed logs "The game did not start: <reason>" and fails; one that stops
// while the start-up is still under way ("Stopped before the game had started") does not.
//
// While saving keeps failing (or the start-up does), a line over the game says so
// (NoticeOverlay with TroubleNotice); the game goes on and keeps retrying.
int RunApp(const LaunchOptions& options);

}  // namespace Qor::Falvenor::App
