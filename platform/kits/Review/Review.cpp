/*
 * Issues single-use review ids, checks them at launch and shows the rating sheet through the
 * manager's dialog. A request answers at once with an id that is also kept in a set; a launch has
 * to present that id, and taking it out of the set is both the check and the use. The scripted
 * dialog answers from a queue, or keeps its sheet open until Finish completes it.
 */
#include "platform/kits/Review/Review.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/kits/Review/LocalReviewManager.h"
#include "platform/kits/Review/ScriptedReviewDialog.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Platform::Kits::Review {

std::string_view NameOf(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    return "Unknown";
}

namespace {

template <class T>
Tasks::Task<T> Completed(T value) {
    Tasks::CompletionSource<T> source;
    source.SetResult(std::move(value));
    return source.Task();
}

}  // namespace

LocalReviewManager::LocalReviewManager(std::shared_ptr<IReviewDialog> dialog,
                                       LocalReviewSettings settings)
    : dialog(NotNull(std::move(dialog), "dialog")), settings(settings) {}

Tasks::Task<RequestReviewFlowResult> LocalReviewManager::RequestReviewFlow() {
    if (settings.requestError != ReviewErrorCode::NoError)
        return Completed(RequestReviewFlowResult{settings.requestError, {}});
    // Ids count up from 1, so a default ReviewInfo with Id 0 is refused at launch.
    const ReviewInfo info{++lastIssued};
    unused.insert(info.Id);
    return Completed(RequestReviewFlowResult{ReviewErrorCode::NoError, info});
}

Tasks::Task<ReviewErrorCode> LocalReviewManager::LaunchReviewFlow(ReviewInfo info) {
    // The id is spent even when the sheet then reports an error: another try needs a new request.
    if (unused.erase(info.Id) == 0) return Completed(ReviewErrorCode::InvalidRequest);
    return dialog->Show();
}

Tasks::Task<ReviewErrorCode> ScriptedReviewDialog::Show() {
    ++showCount;
    ReviewErrorCode answer = ReviewErrorCode::NoError;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    if (!holdOpen) return Completed(answer);
    // One sheet is open at a time: a newer Show cancels the task of the one before.
    if (open) open->TrySetCanceled();
    open.emplace();
    return open->Task();
}

void ScriptedReviewDialog::Finish(ReviewErrorCode answer) {
    if (!open) return;
    // The source leaves `open` before it completes, so code that runs on completion sees IsOpen
    // false and can call Show again.
    auto closing = std::move(*open);
    open.reset();
    closing.TrySetResult(answer);
}

}  // namespace Qor::Platform::Kits::Review
