#pragma once
#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// The shop's bootstrapper. Its run is synchronous: it has completed by the time Run returns.
//
// As the game stands it has no shop offers yet (the hard-currency offers, the shop controller and
// the offer highlights come with the shop): the run looks up the bound saved game
// (Saving::GameSaveData) and binds the shop's save-data controller
// (Shop::ShopSaveDataController, under its own type) over the saved game's shop record and a shop
// without offers, whose purchases never happen. The saved purchase counts are therefore kept and
// written back unchanged. Without a bound saved game the run fails with the container's
// KeyNotFoundException "No value found for type Qor.Falvenor.Saving.GameSaveData and key ".
class BootstrapShop final : public Qor::Bootstrapping::Bootstrapper {
public:
    BootstrapShop() = default;

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;
};

}  // namespace Qor::Falvenor::Bootstrapping
