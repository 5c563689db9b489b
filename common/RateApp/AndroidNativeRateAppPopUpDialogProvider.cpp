/*
 * Runs an in-app review in two dependent steps, a request and then a launch that needs the
 * request's result, and falls back to opening the store page when either step answers with an
 * error code. The page link is built and checked once, at construction, so a bad host fails there
 * and not during Show. Both fallbacks end the task normally, so a caller cannot tell them from a
 * finished review.
 */
#include "common/RateApp/AndroidNativeRateAppPopUpDialogProvider.h"

#include <utility>

#include "common/UI/PercentEncoding.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::RateApp {

namespace Review = Platform::Kits::Review;

namespace {

bool IsHttpsOrigin(std::string_view host) {
    constexpr std::string_view scheme = "https://";
    if (host.substr(0, scheme.size()) != scheme) return false;
    const std::string_view rest = host.substr(scheme.size());
    if (rest.empty()) return false;
    for (const char c : rest) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '-' && c != ':') return false;
    }
    return true;
}

std::string LinkOf(const StorePage& page) {
    if (!IsHttpsOrigin(page.storeHost))
        throw Platform::ArgumentException("The store host must be an https origin without a path",
                                          "storeHost");
    return page.storeHost +
           "/store/apps/details?id=" + UI::PercentEncode(page.applicationIdentifier);
}

}  // namespace

AndroidNativeRateAppPopUpDialogProvider::AndroidNativeRateAppPopUpDialogProvider(
    std::shared_ptr<Review::IReviewManager> reviewManager,
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener, StorePage storePage)
    : reviewManager(Platform::NotNull(std::move(reviewManager), "reviewManager")),
      linkOpener(Platform::NotNull(std::move(linkOpener), "linkOpener")),
      storePageLink(LinkOf(storePage)) {}

Platform::Tasks::Task<void> AndroidNativeRateAppPopUpDialogProvider::Show() {
    return Run(reviewManager, linkOpener, storePageLink);
}

// Static, with arguments taken by value: the coroutine frame owns both services and the link, so
// this provider may be destroyed while a wait is still pending.
Platform::Tasks::Task<void> AndroidNativeRateAppPopUpDialogProvider::Run(
    std::shared_ptr<Review::IReviewManager> reviewManager,
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener, std::string storePageLink) {
    Platform::Tasks::Task<Review::RequestReviewFlowResult> request =
        reviewManager->RequestReviewFlow();
    const Review::RequestReviewFlowResult requested = co_await std::move(request);
    if (requested.Error != Review::ReviewErrorCode::NoError) {
        Platform::Log::Error(
            Platform::Format("Error while requesting review flow: {0} redirecting to store",
                             std::string(Review::NameOf(requested.Error))));
        linkOpener->OpenLink(storePageLink);
        co_return;
    }
    // The launch needs the Info of a successful request, so it must stay behind the error check
    // above.
    Platform::Tasks::Task<Review::ReviewErrorCode> launch =
        reviewManager->LaunchReviewFlow(requested.Info);
    const Review::ReviewErrorCode launched = co_await std::move(launch);
    if (launched != Review::ReviewErrorCode::NoError) {
        Platform::Log::Error(
            Platform::Format("Error while requesting launching flow: {0} redirecting to store",
                             std::string(Review::NameOf(launched))));
        linkOpener->OpenLink(storePageLink);
        co_return;
    }
    Platform::Log::Information("Android rate process finished");
}

}  // namespace Qor::RateApp
