#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SignIn/ISignInService.h"

namespace Qor::SignIn {

// The holder asset through which the sign-in presenters find the sign-in service.
class SignInServiceReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ISignInService>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::SignIn
