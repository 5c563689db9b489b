#pragma once
#include <memory>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::AcceptTermsOfService {

// The holder of the bound terms controller, through which the accept scene's presenters reach it.
class AcceptTermsOfServiceControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<AcceptTermsOfServiceController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::AcceptTermsOfService
