/*
 * Builds the pieces the battle pass tests share: a hand-driven tick source, a scene loader that
 * does nothing, a generated configuration, a purchase stack over a local store, and a pass
 * controller made from saved values. MakeConfig produces what MakeController takes. Store is wired
 * by its constructor but not initialised until Start, so a test can prepare its parts in between.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/BattlePass/BattlePassConfig.h"
#include "common/BattlePass/BattlePassController.h"
#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "common/Inventory/Inventory.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/core/Log.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::BattlePass::Tests {

// Frames a test advances by hand.
class ManualTicks final : public Platform::Rx::IFrameTickSource {
public:
    Platform::Rx::Observable<Platform::Rx::FrameTick> EveryFrame() override { return ticks; }
    // Pushes one tick to those subscribed through EveryFrame; time stands still between calls, so
    // a test decides exactly when per-frame work happens.
    void Frame() { ticks.OnNext({0.016f, 0.016f}); }

private:
    Platform::Rx::Subject<Platform::Rx::FrameTick> ticks;
};

// Ignores load and unload requests, so Scene stays null unless a test assigns the public member.
class NoOverlay final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override {}
    void Unload() override {}
    // Returns a reference to the member, which is valid only while this loader lives.
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

// A configuration of `levels` levels (0, 10, 25, 45 for four) on `tracks` tracks; track 0 is
// unlocked by default, every level of track t gives "gold" t*100 + level.
inline std::shared_ptr<BattlePassConfig> MakeConfig(std::vector<std::int32_t> required,
                                                    int tracks = 2) {
    auto config = std::make_shared<BattlePassConfig>();
    config->Id = "bp";
    config->Title = "Season";
    config->RequiredProgressPerLevel = required;
    for (int t = 0; t < tracks; ++t) {
        BattlePassConfig::BattlePassTrackConfig track;
        track.IsUnlockedByDefault = t == 0;
        // Level 0 gets an empty collection so that the list index equals the level number, which
        // is why the loop below starts at 1. With required {0, 10, 25}, track 1 holds nothing,
        // then 101 gold, then 102 gold.
        track.RewardsPerLevel.emplace_back();
        for (std::size_t l = 1; l < required.size(); ++l)
            track.RewardsPerLevel.emplace_back(std::vector<Items::SerializableInventoryItem>{
                {"gold", BigDouble(static_cast<double>(t * 100 + l))}});
        config->Tracks.push_back(std::move(track));
    }
    config->RepeatableRewards = Items::SerializableInventoryItemCollection(
        std::vector<Items::SerializableInventoryItem>{{"gems", BigDouble(5.0)}});
    config->RepeatableRewardsRequiredProgress = 20;
    return config;
}

// The in-class initialisers create dialog, crash and overlay before the constructor body runs, so
// the body can pass them on. The body's own order matters too: the manager needs the store, and
// the purchase needs the manager.
struct Store {
    Store() {
        Platform::Kits::Store::LocalStoreSettings settings;
        settings.Catalogue = {{"bp.premium", "4,99 €"}};
        store = std::make_shared<Platform::Kits::Store::LocalStore>(std::move(settings), dialog);
        manager = std::make_shared<InAppPurchases::InAppPurchaseManager>(store, crash);
        premium = std::make_shared<InAppPurchases::ConsumableInAppPurchase>("bp.premium", manager,
                                                                            overlay);
        asset = ReactiveAssets::LoadAsset<InAppPurchases::ConsumableInAppPurchaseReactiveAsset>(
            "bp.premium");
        asset->SetValue(premium);
    }
    // The manager is initialised before the purchase that was built on it; the one frame then lets
    // work queued on the loop run before the test continues.
    void Start() {
        manager->Initialize();
        premium->Initialize();
        loop.RunFrames(1);
    }

    Platform::Tasks::FrameLoop loop;
    Platform::LogCapture capture;
    std::shared_ptr<Platform::Kits::Store::ScriptedPurchaseDialog> dialog =
        std::make_shared<Platform::Kits::Store::ScriptedPurchaseDialog>();
    std::shared_ptr<Platform::Kits::CrashReporting::RecordingCrashReporter> crash =
        std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>();
    std::shared_ptr<Platform::Kits::Store::LocalStore> store;
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> manager;
    std::shared_ptr<NoOverlay> overlay = std::make_shared<NoOverlay>();
    std::shared_ptr<InAppPurchases::ConsumableInAppPurchase> premium;
    std::shared_ptr<InAppPurchases::ConsumableInAppPurchaseReactiveAsset> asset;
};

// Starting values for MakeController; the defaults describe a pass without progress or claims.
struct Saved {
    std::vector<ClaimedItem> claimed;
    std::vector<std::int32_t> unlocked;
    std::int32_t progress = 0;
    std::int32_t repeatableCount = 0;
};

inline std::shared_ptr<BattlePassController> MakeController(
    std::shared_ptr<BattlePassConfig> config, std::shared_ptr<Items::Inventory> inventory,
    Saved saved = {}, IBattlePassController::QuestList quests = {},
    std::shared_ptr<BattlePassControllerReactiveAsset> active = nullptr) {
    // The holder made here is not returned, so a caller that wants to inspect or clear the active
    // pass must supply its own.
    if (!active) active = ReactiveAssets::LoadAsset<BattlePassControllerReactiveAsset>();
    return std::make_shared<BattlePassController>(
        std::move(config), std::move(inventory), saved.claimed, saved.unlocked, saved.progress,
        saved.repeatableCount, std::move(active), std::move(quests));
}

}  // namespace Qor::BattlePass::Tests
