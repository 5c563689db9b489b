#pragma once
#include <memory>

#include "common/Bootstrap/BootstrapperAsset.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"

namespace Qor::Falvenor::Bootstrapping {

// The data asset that holds the game's entry bootstrapper, whose settings are edited with it.
// The one bootstrapper lives as long as the asset and serves every start-up attempt.
class BootstrapProject final
    : public Qor::Bootstrapping::BootstrapperAsset<BootstrapProjectInternal> {
public:
    BootstrapProject() : BootstrapperAsset(std::make_shared<BootstrapProjectInternal>()) {}
};

}  // namespace Qor::Falvenor::Bootstrapping
