#pragma once

// Names of the start-up's container and runner types, for headers that only hold or pass them
// by pointer or reference. A source that calls into one includes its own header.
namespace Qor::Bootstrapping {

class BootstrappingContainer;
class IReadOnlyBootstrappingContainer;
class BootstrapRunner;
class IBootstrapper;

}  // namespace Qor::Bootstrapping
