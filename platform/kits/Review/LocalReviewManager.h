#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "platform/kits/Review/IReviewDialog.h"
#include "platform/kits/Review/Review.h"

namespace Qor::Platform::Kits::Review {

// The review kit of a desktop without a platform store. A request answers at once: with
// `requestError` when one is configured, else with a new review information. A launch shows the
// rating sheet through the dialog and answers with what the sheet reports; information that this
// manager did not issue, or that a launch used already, answers InvalidRequest without showing
// anything. Main thread only.
struct LocalReviewSettings {
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
};

class LocalReviewManager final : public IReviewManager {
public:
    // ArgumentNullException "dialog" for a missing dialog.
    explicit LocalReviewManager(std::shared_ptr<IReviewDialog> dialog,
                                LocalReviewSettings settings = {});

    Tasks::Task<RequestReviewFlowResult> RequestReviewFlow() override;
    Tasks::Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) override;

    void SetRequestError(ReviewErrorCode error) noexcept { settings.requestError = error; }

private:
    std::shared_ptr<IReviewDialog> dialog;
    LocalReviewSettings settings;
    std::int64_t lastIssued = 0;
    std::set<std::int64_t> unused;
};

}  // namespace Qor::Platform::Kits::Review
