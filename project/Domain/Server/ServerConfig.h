#pragma once
#include <string>

namespace Qor::Falvenor::Server {

// The server switches of a development build. Nothing in the game reads this record; in the game
// every switch is false.
struct ServerConfig {
    // Use a local emulator of the cloud document store when running in the editor.
    bool UseDocumentStoreEmulatorInEditor = false;
    // Use a local emulator of the cloud remote functions when running in the editor.
    bool UseFunctionsEmulatorInEditor = false;
    bool UseJsonOpponentsInArena = false;
    // The arena opponents as JSON text. The field keeps the spelling of its stored name.
    std::string JsonOppoentsInArena;
};

}  // namespace Qor::Falvenor::Server
