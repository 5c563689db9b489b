#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "common/RateApp/INativeRateAppPopUpDialogProvider.h"
#include "platform/kits/Review/Review.h"
#include "platform/services/ILinkOpener.h"

namespace Qor::RateApp {

// The application's page in the platform store: "<host>/store/apps/details?id=<identifier>",
// the identifier percent-encoded. The host is a fixed https origin ("https://play.google.com"):
// ArgumentException "The store host must be an https origin without a path" (parameter
// "storeHost") for anything else, so the link opener is only ever handed a web page.
struct StorePage {
    std::string storeHost = "https://play.google.com";
    std::string applicationIdentifier;
};

// The rating attempt over the platform's in-app review kit. Show:
//   1. asks the kit for a review flow and waits until the request has finished;
//   2. on an error, logs the error "Error while requesting review flow: <code name> redirecting
//      to store", opens the store page and ends;
//   3. else launches the flow with the information the request gave and waits until it has
//      finished;
//   4. on an error, logs the error "Error while requesting launching flow: <code name>
//      redirecting to store" and opens the store page; else logs "Android rate process
//      finished".
// A kit whose request or launch fails with an exception ends Show with that error.
class AndroidNativeRateAppPopUpDialogProvider final : public INativeRateAppPopUpDialogProvider {
public:
    // ArgumentNullException "reviewManager" or "linkOpener" for a missing one; the store page
    // as described at StorePage.
    AndroidNativeRateAppPopUpDialogProvider(
        std::shared_ptr<Platform::Kits::Review::IReviewManager> reviewManager,
        std::shared_ptr<Platform::Services::ILinkOpener> linkOpener, StorePage storePage);

    Platform::Tasks::Task<void> Show() override;

    const std::string& StorePageLink() const noexcept { return storePageLink; }

private:
    static Platform::Tasks::Task<void> Run(
        std::shared_ptr<Platform::Kits::Review::IReviewManager> reviewManager,
        std::shared_ptr<Platform::Services::ILinkOpener> linkOpener, std::string storePageLink);

    std::shared_ptr<Platform::Kits::Review::IReviewManager> reviewManager;
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener;
    std::string storePageLink;
};

}  // namespace Qor::RateApp
