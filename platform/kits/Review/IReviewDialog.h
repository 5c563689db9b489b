#pragma once
#include "platform/kits/Review/Review.h"

namespace Qor::Platform::Kits::Review {

// The rating sheet of the local review kit: in the window a dialog drawn by the UI layer, in
// headless runs and tests a scripted stand-in. Show completes when the sheet has closed, with
// NoError (the player rated or dismissed it) or the error the sheet reports.
class IReviewDialog {
public:
    virtual ~IReviewDialog() = default;
    virtual Tasks::Task<ReviewErrorCode> Show() = 0;
};

}  // namespace Qor::Platform::Kits::Review
