#pragma once
#include <memory>

#include "common/Bootstrap/ComponentBootstrapper.h"
#include "project/Bootstrapping/BootstrapMatchInternal.h"

namespace Qor::Falvenor::Bootstrapping {

// The scene component that carries the match scene's bootstrapper (BootstrapMatchInternal),
// made the first time it is needed and kept. Which scene carries it is scene data.
class MatchBootstrapper final : public Qor::Bootstrapping::ComponentBootstrapper {
protected:
    std::shared_ptr<Qor::Bootstrapping::IBootstrapper> CreateBootstrapper() const override {
        return std::make_shared<BootstrapMatchInternal>();
    }
};

}  // namespace Qor::Falvenor::Bootstrapping
