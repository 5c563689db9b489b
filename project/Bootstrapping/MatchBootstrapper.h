#pragma once
#include "common/Bootstrap/Scenes/SceneBootstrapper.h"
#include "project/Bootstrapping/BootstrapMatchInternal.h"

namespace Qor::Falvenor::Bootstrapping {

// The match scene's scene bootstrapper: once its scene has loaded and the project is
// bootstrapped, it runs a new BootstrapMatchInternal in a child container of the project
// container (see SceneBootstrapper). Which scene carries it, and its project runner, are scene
// data.
class MatchBootstrapper final
    : public DependencyInjection::Scenes::SceneBootstrapper<BootstrapMatchInternal> {};

}  // namespace Qor::Falvenor::Bootstrapping
