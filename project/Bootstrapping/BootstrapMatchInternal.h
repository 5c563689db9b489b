#pragma once
#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// The match scene's own bootstrapper, run in the scene's child container once the project
// start-up has finished. Its run is synchronous (InstallMatchInventory):
//   1. an inventory holding one item, "match-currency", with amount 0;
//   2. wrapped in the insufficient-amount decorator with the container's IOverlayTextController
//      and IInventoryItemPresentationProvider (found in the project container) and the message
//      "Not enough {0}";
//   3. the decorator bound as Items::IInventory under "match-inventory" in the child container.
// The player's inventory is not touched; the match inventory lives as long as the scene's
// container. A missing overlay-text controller or presentation provider fails the run with the
// container's KeyNotFoundException.
class BootstrapMatchInternal final : public Qor::Bootstrapping::Bootstrapper {
public:
    BootstrapMatchInternal() = default;

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    void InstallMatchInventory();
};

}  // namespace Qor::Falvenor::Bootstrapping
