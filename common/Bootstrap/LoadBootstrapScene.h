#pragma once
#include "platform/engine/Component.h"

namespace Qor::Bootstrapping {

// The name of the first scene of the game, which holds the BootstrapInitializer.
inline constexpr const char* BootstrapSceneName = "s_Bootstrap";

// Sends any other first scene to the bootstrap scene: when it starts it loads "s_Bootstrap" as
// the only scene (a load that fails is written to the log).
class LoadBootstrapScene final : public Platform::Engine::Component {
protected:
    void OnStart() override;
};

}  // namespace Qor::Bootstrapping
