#pragma once
#include <string>
#include <utility>

#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// Holds the place of the in-app purchases bootstrapper, which comes with the store: its run
// completes at once and binds nothing (no purchase manager yet). Made with the name of the
// overlay scene shown while the store works ("s_IapRequestOverlay"); the game gives it no
// purchase-processing request handler.
class BootstrapInAppPurchasesPlaceholder final : public Qor::Bootstrapping::Bootstrapper {
public:
    explicit BootstrapInAppPurchasesPlaceholder(std::string iapRequestOverlaySceneId)
        : iapRequestOverlaySceneId(std::move(iapRequestOverlaySceneId)) {}

    const std::string& IapRequestOverlaySceneId() const noexcept {
        return iapRequestOverlaySceneId;
    }

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }

private:
    std::string iapRequestOverlaySceneId;
};

}  // namespace Qor::Falvenor::Bootstrapping
