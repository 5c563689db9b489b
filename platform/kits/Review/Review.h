#pragma once
#include <cstdint>
#include <string_view>

#include "platform/tasks/Task.h"

namespace Qor::Platform::Kits::Review {

// The platform's in-app review: the game asks for a review flow, then launches it with the
// information the request gave; the platform shows its own rating sheet over the game. Neither
// step says whether the player rated: a flow that ended is all the game learns.

enum class ReviewErrorCode : std::int32_t {
    NoError = 0,
    // The platform's store is not installed or not usable.
    PlayStoreNotFound = 1,
    // The launch was given information that no request of this manager issued, or that was
    // used already.
    InvalidRequest = 2,
    ErrorRequestingFlow = 3,
    ErrorLaunchingFlow = 4,
    InternalError = 5,
};

// The code's name ("PlayStoreNotFound"); "Unknown" for a value outside the enumeration.
std::string_view NameOf(ReviewErrorCode code);

// What a successful request hands to the launch: one use only.
struct ReviewInfo {
    std::int64_t Id = 0;
};

struct RequestReviewFlowResult {
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    ReviewInfo Info;
};

class IReviewManager {
public:
    virtual ~IReviewManager() = default;

    // Completes when the platform has answered; an error leaves Info empty.
    virtual Tasks::Task<RequestReviewFlowResult> RequestReviewFlow() = 0;
    // Shows the rating sheet; completes when it has closed, with NoError or the reason it could
    // not be shown.
    virtual Tasks::Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info) = 0;
};

}  // namespace Qor::Platform::Kits::Review
