#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/engine/EngineHandle.h"
#include "project/DebugMenu/DebugMenuInventory.h"
#include "project/DebugMenu/DebugMenuSystem.h"
#include "project/DebugMenu/DebugMenuTime.h"

namespace Qor::Falvenor::DebugControls {

// The debug menu: its three parts, the scene "s_DebugMenu" whose presence shows it, and what its
// window remembers between frames (the text fields, the last failure).
struct DebugMenu {
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    std::shared_ptr<DebugMenuTime> time;
    std::shared_ptr<DebugMenuInventory> inventory;
    std::shared_ptr<DebugMenuSystem> system;

    std::array<char, 32> hours{};
    std::array<char, 32> timeScale{};
    std::array<char, 64> amount{};
    // The message of the last action that failed, shown until the next action ("" for none).
    std::string lastFailure;
    bool enabled = false;
    bool sized = false;

    // Whether "s_DebugMenu" is loaded.
    bool IsOpen() const;
};

// Registers the scene "s_DebugMenu" (an empty root "DebugMenu"; the window shows while it is
// loaded). The engine's ArgumentException when the name is registered already.
void RegisterDebugMenuScene(Platform::Engine::Engine& engine);

}  // namespace Qor::Falvenor::DebugControls
