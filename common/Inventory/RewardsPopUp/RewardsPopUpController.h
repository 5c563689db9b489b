#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Bootstrap/ICrashReporter.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::Items {

// The rewards pop-up over one scene loader (the game gives it the loader of "s_RewardsPopUp").
// Make it with std::make_shared. Main thread only; Show needs the current frame loop.
//
// Show(rewards, title):
//   1. waits for the end of the current frame (the frame's last point);
//   2. while a pop-up is open, waits, testing once a frame at the update point;
//   3. then, without interruption: the rewards list takes the given rewards in order;
//      IsPopUpOpen <- true; a new completion is made; Title <- title; the loader is asked to load
//      (no source text); the loader is remembered as the last loader;
//   4. completes when ClosePopUp completes that pop-up.
// So requests made in one frame, or while a pop-up is open, open one after the other in the
// order in which they began waiting. A null reward is an ArgumentNullException "rewards" from the
// task. A loader that throws ends that Show with its error and leaves the pop-up closed
// (IsPopUpOpen false), so later requests still open.
//
// ClosePopUp(), in order:
//   1. completes the open pop-up: its Show and the caller awaiting it continue at once, inside
//      this call, while IsPopUpOpen is still true. With no pop-up open it records a
//      NullReferenceException "Completion source is null when trying to close the rewards pop-up
//      for title: <title> | scene: <scene of the last loader, empty when none>." on the crash
//      reporter;
//   2. asks the last loader to unload (again, when nothing was open); with none it writes "No
//      last scene loader found when trying to close the rewards pop-up for title: <title>." to
//      the crash reporter's log;
//   3. IsPopUpOpen <- false.
// Title and Rewards keep their values after closing, until the next pop-up opens.
//
// Without a crash reporter the record goes to the engine log as an exception and the log line as
// a warning.
//
// Dispose (and destruction) ends every Show: waiting ones and the open one end canceled, and the
// pop-up is left as it is. Show after Dispose ends canceled at once.
class RewardsPopUpController final : public IRewardsPopUpController,
                                     public Platform::Rx::IDisposable,
                                     public std::enable_shared_from_this<RewardsPopUpController> {
public:
    using IRewardsPopUpController::Show;

    // A null loader is an ArgumentNullException "sceneLoader".
    explicit RewardsPopUpController(
        std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
        std::shared_ptr<Bootstrapping::ICrashReporter> crashReporter = nullptr);
    RewardsPopUpController(const RewardsPopUpController&) = delete;
    RewardsPopUpController& operator=(const RewardsPopUpController&) = delete;
    ~RewardsPopUpController() override;

    Platform::Rx::IReadOnlyReactiveProperty<std::string>& Title() override { return title; }
    const std::vector<ItemPointer>& Rewards() const override { return rewards; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPopUpOpen() override { return isPopUpOpen; }
    Platform::Tasks::Task<void> Show(std::vector<ItemPointer> rewards,
                                     std::string title = {}) override;
    void ClosePopUp() override;

    void Dispose() override;

private:
    using Weak = std::weak_ptr<RewardsPopUpController>;

    static Platform::Tasks::Task<void> ShowWhenNoneIsOpen(Weak self,
                                                          Platform::Tasks::CancellationToken token,
                                                          std::vector<ItemPointer> rewards,
                                                          std::string title);
    // Steps of Show that open the pop-up; gives the task that completes when it is closed.
    Platform::Tasks::Task<void> Open(std::vector<ItemPointer> newRewards, std::string newTitle);
    std::string LastSceneName() const;
    void RecordNullReference(std::string message) const;
    void WriteCrashLog(const std::string& message) const;

    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    std::shared_ptr<Bootstrapping::ICrashReporter> crashReporter;
    std::optional<Platform::Tasks::CompletionSource<>> completionSource;
    std::shared_ptr<SceneManagement::ISceneLoader> lastSceneLoader;
    Platform::Rx::ReactiveProperty<bool> isPopUpOpen{false};
    Platform::Rx::ReactiveProperty<std::string> title;
    std::vector<ItemPointer> rewards;
    Platform::Tasks::CancellationSource lifetime;
};

}  // namespace Qor::Items
