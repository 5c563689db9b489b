#include <gtest/gtest.h>

#include "project/Domain/Server/ServerConfig.h"

namespace Qor::Falvenor::Server {
namespace {

// The game never switches to the development emulators or the JSON opponents.
TEST(ServerConfig, EverySwitchIsOffInTheGame) {
    const ServerConfig config;
    EXPECT_FALSE(config.UseDocumentStoreEmulatorInEditor);
    EXPECT_FALSE(config.UseFunctionsEmulatorInEditor);
    EXPECT_FALSE(config.UseJsonOpponentsInArena);
    EXPECT_TRUE(config.JsonOppoentsInArena.empty());
}

}  // namespace
}  // namespace Qor::Falvenor::Server
