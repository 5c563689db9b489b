#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/Engine.h"

namespace Qor::Falvenor::App::Demo {

inline constexpr const char* DemoSceneName = "Demo";

// How the demo scene starts.
struct DemoSettings {
    // Seeds everything random in the scene (walk paths, looks, particles).
    std::uint64_t seed = 1;
    // Walkers at the start, brought into the slider's range (MinWalkers..MaxWalkers).
    int walkers = 5;
    // Told each time the player changes the number of walkers (to keep it for the next run).
    std::function<void(int)> walkersChanged;
};

inline constexpr int MinWalkers = 1;
inline constexpr int MaxWalkers = 12;

// Registers the scene builder of the kit's demo under DemoSceneName: the stand-in that runs
// until the game's own scenes exist.
//
// The world: a tiled meadow with a campfire whose embers rise all the time, walkers
// (procedural skeletons with shadows) that stroll about, and a camera that follows one of them
// (a marker floats over its head). Tapping a walker in the world makes the camera follow it.
// The UI, on a canvas scaled to match the width of a 540 x 960 reference: a header with the
// title and a status line (rich text: colours and monospaced digits), and a footer with a button
// that counts clicks (sparks burst over the followed walker and a click sounds), a slider that
// sets how many walkers there are, and a scroll list of the roster.
//
// The engine must have WorldServices installed and a UI system before the scene loads.
void RegisterDemoScene(Platform::Engine::Engine& engine, DemoSettings settings = {});

}  // namespace Qor::Falvenor::App::Demo
