/*
 * Shows rewards pop-ups one at a time and lets each caller wait for its own to close. Show starts
 * a coroutine that waits while isPopUpOpen is true, then calls Open, which raises that flag,
 * creates completionSource and loads the scene. ClosePopUp completes the source, which resumes the
 * waiting Show, then unloads the scene and lowers the flag. The lifetime token cancels requests
 * still waiting their turn.
 */
#include "common/Inventory/RewardsPopUp/RewardsPopUpController.h"

#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/FramePhase.h"
#include "platform/tasks/Waits.h"

namespace Qor::Items {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::FramePhase;
using Platform::Tasks::Task;

RewardsPopUpController::RewardsPopUpController(
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
    std::shared_ptr<Bootstrapping::ICrashReporter> crashReporter)
    : sceneLoader(std::move(sceneLoader)), crashReporter(std::move(crashReporter)) {
    if (!this->sceneLoader) throw Platform::ArgumentNullException("sceneLoader");
}

RewardsPopUpController::~RewardsPopUpController() { lifetime.Cancel(); }

// Nulls are checked before any waiting, and the error arrives through the returned task instead of
// being thrown at the call.
Task<void> RewardsPopUpController::Show(std::vector<ItemPointer> newRewards, std::string newTitle) {
    for (const ItemPointer& reward : newRewards)
        if (!reward)
            return Platform::Tasks::FromException(
                std::make_exception_ptr(Platform::ArgumentNullException("rewards")));
    // A pending request gets only a weak reference, so it does not keep the controller alive. If
    // no shared_ptr owns the controller, that reference is empty and the request ends canceled.
    return ShowWhenNoneIsOpen(weak_from_this(), lifetime.Token(), std::move(newRewards),
                              std::move(newTitle));
}

// Static and with parameters taken by value, so the coroutine frame owns all it needs while
// suspended, even after the controller is gone.
Task<void> RewardsPopUpController::ShowWhenNoneIsOpen(Weak self, CancellationToken token,
                                                      std::vector<ItemPointer> rewards,
                                                      std::string title) {
    co_await Platform::Tasks::WaitForPhase(FramePhase::LastPostLateUpdate, token);
    // Named, not a temporary of the co_await expression: g++ 12 destroys a capturing lambda made
    // there twice.
    std::function<bool()> anotherIsOpen = [self] {
        // A destroyed owner makes the test false, which ends the wait and lets the owner check
        // below cancel the request.
        const auto owner = self.lock();
        return owner && owner->isPopUpOpen.Value();
    };
    Task<void> noneIsOpen =
        Platform::Tasks::WaitWhile(std::move(anotherIsOpen), FramePhase::Update, token);
    co_await std::move(noneIsOpen);
    Task<void> closed;
    {
        // Not held across the wait below: the pop-up's owner decides its lifetime.
        const auto owner = self.lock();
        if (!owner || token.IsCancellationRequested()) throw Platform::OperationCanceledException();
        closed = owner->Open(std::move(rewards), std::move(title));
    }
    co_await std::move(closed);
}

Task<void> RewardsPopUpController::Open(std::vector<ItemPointer> newRewards, std::string newTitle) {
    rewards = std::move(newRewards);
    // Nothing suspends between the end of the wait and this line, so another waiting request
    // tested afterwards finds the flag raised and keeps waiting. Subscribers notified here already
    // see the new rewards, but still the previous title.
    isPopUpOpen.Set(true);
    completionSource = CompletionSource<>();
    // The task is taken before the title subscribers and the loader run, because a ClosePopUp from
    // inside them empties completionSource.
    Task<void> closed = completionSource->Task();
    title.Set(std::move(newTitle));
    try {
        sceneLoader->Load(std::nullopt);
    } catch (...) {
        // A pop-up that never opened must not hold back every later one.
        completionSource.reset();
        isPopUpOpen.Set(false);
        throw;
    }
    // Reached only when Load did not throw, so a failed load leaves the previously remembered
    // loader in place.
    lastSceneLoader = sceneLoader;
    return closed;
}

void RewardsPopUpController::ClosePopUp() {
    // The continuation of the closed Show runs inside this call and may drop the last owner.
    const std::shared_ptr<RewardsPopUpController> alive = weak_from_this().lock();
    // The member is emptied before the source is completed, so a ClosePopUp called from the
    // resumed code cannot complete the same source again.
    if (std::optional<CompletionSource<>> source = std::exchange(completionSource, std::nullopt)) {
        source->TrySetResult();
    } else {
        RecordNullReference(
            "Completion source is null when trying to close the rewards pop-up for title: " +
            title.Value() + " | scene: " + LastSceneName() + ".");
    }
    if (lastSceneLoader)
        lastSceneLoader->Unload();
    else
        WriteCrashLog(
            "No last scene loader found when trying to close the rewards pop-up for title: " +
            title.Value() + ".");
    // Lowered after the unload request, so a waiting Show cannot start its load ahead of it.
    isPopUpOpen.Set(false);
}

void RewardsPopUpController::Dispose() {
    lifetime.Cancel();
    // The open pop-up's Show awaits this source without the token, so canceling the token alone
    // would not end it.
    if (std::optional<CompletionSource<>> source = std::exchange(completionSource, std::nullopt))
        source->TrySetCanceled();
}

std::string RewardsPopUpController::LastSceneName() const {
    if (!lastSceneLoader || !lastSceneLoader->Scene()) return {};
    return lastSceneLoader->Scene()->SceneName();
}

// The exception is built but not thrown, so ClosePopUp still goes on to unload the scene and lower
// the flag.
void RewardsPopUpController::RecordNullReference(std::string message) const {
    const std::exception_ptr error =
        std::make_exception_ptr(Platform::NullReferenceException(std::move(message)));
    if (crashReporter)
        crashReporter->RecordException(error);
    else
        Platform::Log::Exception(error);
}

void RewardsPopUpController::WriteCrashLog(const std::string& message) const {
    if (crashReporter)
        crashReporter->Log(message);
    else
        Platform::Log::Warning(message);
}

}  // namespace Qor::Items
