#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/kits/Consent/IConsentInformation.h"

namespace Qor::AcceptTermsOfService {

// The holder of the bound consent kit, through which scene components (the privacy-settings
// button) reach it.
class ConsentInformationReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<
          std::shared_ptr<Platform::Kits::Consent::IConsentInformation>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::AcceptTermsOfService
