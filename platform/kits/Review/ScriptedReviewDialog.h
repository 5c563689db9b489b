#pragma once
#include <deque>
#include <optional>

#include "platform/kits/Review/IReviewDialog.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Platform::Kits::Review {

// The rating sheet of headless runs and tests. Each Show takes the next scripted answer (NoError
// when none is left) and completes with it at once; while HoldOpen is set it stays open instead
// until Finish answers it.
class ScriptedReviewDialog final : public IReviewDialog {
public:
    Tasks::Task<ReviewErrorCode> Show() override;

    void Enqueue(ReviewErrorCode answer) { answers.push_back(answer); }
    void SetHoldOpen(bool value) noexcept { holdOpen = value; }
    bool IsOpen() const noexcept { return open.has_value(); }
    // Closes the open sheet with `answer`; nothing when none is open.
    void Finish(ReviewErrorCode answer = ReviewErrorCode::NoError);

    int ShowCount() const noexcept { return showCount; }

private:
    std::deque<ReviewErrorCode> answers;
    std::optional<Tasks::CompletionSource<ReviewErrorCode>> open;
    bool holdOpen = false;
    int showCount = 0;
};

}  // namespace Qor::Platform::Kits::Review
