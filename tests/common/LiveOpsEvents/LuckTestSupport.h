#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::LiveOpsEvents::Tests {

// A scene loader that records each request.
class RecordingSceneLoader final : public SceneManagement::ISceneLoader {
public:
    // Keeps a missing source as an empty optional, so a test can tell it from an empty string.
    void Load(std::optional<std::string> source) override { loads.push_back(std::move(source)); }
    void Unload() override { ++unloads; }
    // Returns a null pointer, since a load request does not create a scene.
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }

    std::vector<std::optional<std::string>> loads;
    int unloads = 0;

private:
    std::shared_ptr<SceneManagement::IScene> scene;
};

// An advertisement that completes when the test says so.
class ScriptedRewardedAd final : public Ads::IRewardedAd {
public:
    const std::string& Name() const override { return name; }
    Platform::Tasks::Task<ShowResult> Show() override { return Show(nullptr); }
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer) override {
        ++shows;
        // Each show gets a new completion source, so an ad can be shown again after it has
        // finished. `Finish` settles the latest one.
        completion.emplace();
        return completion->Task();
    }
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return onSuccess; }
    void Dispose() override {}
    // Needs an earlier `Show`, as `completion` is empty until then. On success the observers of
    // `OnSuccess` are told before the task completes; other results go to the task alone.
    void Finish(ShowResult result) {
        if (result == ShowResult::Success) onSuccess.OnNext(nullptr);
        completion->TrySetResult(result);
    }

    int shows = 0;

private:
    std::string name = "LuckyWheel";
    Platform::Rx::Subject<ParametersPointer> onSuccess;
    std::optional<Platform::Tasks::CompletionSource<ShowResult>> completion;
};

// A rewards pop-up whose open state the test sets.
class SwitchedRewardsPopUp final : public Items::IRewardsPopUpController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::string>& Title() override { return title; }
    const std::vector<ItemPointer>& Rewards() const override { return rewards; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPopUpOpen() override { return open; }
    // Completes at once and neither stores the rewards nor opens the pop-up; a test that needs it
    // open calls `SetOpen`.
    Platform::Tasks::Task<void> Show(std::vector<ItemPointer>, std::string) override {
        return Platform::Tasks::CompletedTask();
    }
    void ClosePopUp() override { open.Set(false); }
    void SetOpen(bool value) { open.Set(value); }

private:
    Platform::Rx::ReactiveProperty<std::string> title;
    Platform::Rx::ReactiveProperty<bool> open{false};
    std::vector<ItemPointer> rewards;
};

// Every add and removal of an inventory as "+id:amount@faucet" and "-id:remaining@sink".
class InventoryLog {
public:
    // The handlers capture `this`, so the log has to stay at its address while it is subscribed.
    // Changes made before its construction are not recorded by these handlers.
    explicit InventoryLog(Items::IInventory& inventory) {
        subscriptions.Add(
            inventory.ObserveAdd().Subscribe([this](const Items::InventoryItemEvent& e) {
                entries.push_back("+" + e.item->UniqueId() + ":" + e.item->Amount().ToString() +
                                  "@" + e.faucetOrSink);
            }));
        subscriptions.Add(
            inventory.ObserveRemove().Subscribe([this](const Items::InventoryItemEvent& e) {
                entries.push_back("-" + e.item->UniqueId() + ":" + e.item->Amount().ToString() +
                                  "@" + e.faucetOrSink);
            }));
    }

    std::vector<std::string> entries;

private:
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::LiveOpsEvents::Tests
