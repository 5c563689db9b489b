#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/BattlePass/BattlePassControllerReactiveAsset.h"
#include "common/BattlePass/BattlePassQuestConfig.h"
#include "common/BattlePass/BattlePassQuestResetHandler.h"
#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/IBattlePassQuestResetHandler.h"
#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/Inventory/Presentation/InventoryItemPresenters.h"
#include "common/Inventory/RewardsPopUp/RewardsPopUpControllerReactiveAsset.h"
#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/ISceneUnloadHandler.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/UI/TextView.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "project/Presentation/ColorPalettes/ApplyButtonColorPalette.h"
#include "project/Presentation/ColorPalettes/ButtonColorPalette.h"
#include "project/Presentation/ColorPalettes/ButtonColorPaletteSwitcher.h"

namespace Qor::Falvenor::BattlePass::Presentation {

using Qor::BattlePass::BattlePassControllerReactiveAsset;
using Qor::BattlePass::IBattlePassController;
using Qor::BattlePass::IBattlePassQuestController;
using BattlePassPointer = std::shared_ptr<IBattlePassController>;
using QuestPointer = std::shared_ptr<IBattlePassQuestController>;
using ItemPointer = std::shared_ptr<const Items::IInventoryItem>;
using NodeRef = Platform::Engine::WeakRef<Platform::Engine::Node>;
using TextRef = Platform::Engine::WeakRef<Qor::UI::TextView>;

using BattlePassQuestResetHandlerHolder = Qor::BattlePass::BattlePassQuestResetHandlerReactiveAsset;
using LiveOpsEventCollectionHolder = LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset;

// Progress shown of a progress value: the points still flying towards a display (truncated
// toward zero) are not yet counted.
std::int32_t DisplayedProgress(std::int32_t progress, float inFlight);

// The displays' numbers, for the presenters and their tests. `required` is the pass's
// RequiredProgressPerLevel.
struct BattlePassNumbers {
    // The next level at progress p: `level` (0 when the last level is reached), its requirement
    // and the bar towards it in [0, 1]; `max` once the last level is reached (a full bar).
    struct NextLevel {
        std::int32_t level = 0;
        std::int32_t requirement = 0;
        float bar = 0.0f;
        bool max = false;
    };
    static NextLevel Next(const std::vector<std::int32_t>& required, std::int32_t p);

    // The page panel: `current` of `total` and the bar; `repeatable` past the last level, where
    // the panel counts the repeatable reward's cycle. A cycle of 0 points has no cycle to count:
    // 0 of 0 on a full bar.
    struct Panel {
        std::int32_t current = 0;
        std::int32_t total = 0;
        float bar = 0.0f;
        bool repeatable = false;
        std::int32_t nextLevel = 0;
    };
    static Panel PagePanel(const std::vector<std::int32_t>& required, std::int32_t step,
                           std::int32_t p);

    // The repeatable reward's bar: full while it is claimable; otherwise the part of the current
    // cycle earned, (p - last - step * claimed) / step clamped to [0, 1]; 0 for a cycle of 0
    // points, whose reward is never earned.
    static float RepeatableBar(const std::vector<std::int32_t>& required, std::int32_t step,
                               std::int32_t claimed, std::int32_t p, bool claimable);

    // The level entry's bar at `level` with reached level r.
    static float LevelBar(const std::vector<std::int32_t>& required, std::int32_t level,
                          std::int32_t r, std::int32_t p);
};

// One track's column of a level entry.
struct BattlePassTrackPresenter {
    std::vector<NodeRef> claimableIndicators;
    std::vector<NodeRef> claimedIndicators;
    std::vector<NodeRef> lockedIndicators;
    Platform::Engine::WeakRef<Platform::UI::Button> ClaimButton;
    std::vector<Platform::Engine::WeakRef<Items::InventoryItemPresenter>> RewardPresenters;
};

// One level of the pass (the model is the level number; 0 shows nothing): its reward per track,
// whether each is claimable, claimed or locked, reached/not-reached markers and the bar towards
// it. A click on a track's claim button claims that track's reward when it is claimable and
// flies the items from the button. Reward presenters beyond the level's items are hidden, so a
// pooled entry never shows the items of the level it showed before.
class BattlePassLevelEntryPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::int32_t> {
public:
    std::shared_ptr<BattlePassControllerReactiveAsset> battlePassController;
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsController;
    std::vector<BattlePassTrackPresenter> tracks;
    std::vector<NodeRef> levelReachedIndicators;
    std::vector<NodeRef> levelNotReachedIndicators;
    std::vector<TextRef> levelTexts;
    Platform::Engine::WeakRef<Platform::UI::Slider> progressToLevelSlider;

    void Claim(std::int32_t track);

protected:
    void OnModelChanged(const std::int32_t& level) override;

private:
    void Refresh();
    BattlePassPointer pass;
    std::int32_t level = 0;
};

// The first item of one track's reward at one level (the model is the level number).
class BattlePassLevelRewardPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::int32_t> {
public:
    std::shared_ptr<BattlePassControllerReactiveAsset> battlePassController;
    Platform::Engine::WeakRef<Items::InventoryItemPresenter> rewardPresenter;
    std::int32_t trackIndex = 0;

protected:
    void OnModelChanged(const std::int32_t& level) override;
};

// Claims every repeatable reward earned and every claimable level reward, then shows them
// merged by item id in one rewards pop-up (none when nothing was claimed). Its palette is the
// active one while a reward is claimable.
class BattlePassPageClaimAllButton final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer> {
public:
    std::shared_ptr<Items::RewardsPopUpControllerReactiveAsset> rewardsPopUpController;
    Platform::Engine::WeakRef<Platform::UI::Button> claimAllButton;
    ColorPalettes::ButtonColorPaletteSwitcher claimAllButtonColorPaletteSwitcher;

    void ClaimAll();
    // The merged rewards of the last ClaimAll, in order of first appearance.
    const std::vector<ItemPointer>& LastMerged() const noexcept { return merged; }

protected:
    void OnModelChanged(const BattlePassPointer& model) override;

private:
    BattlePassPointer pass;
    std::vector<ItemPointer> rewards;
    std::vector<ItemPointer> merged;
};

// Buys a track through its store purchase: the price in the label (read once), and a click
// runs the purchase unless the track is already unlocked, celebrating a success with the
// screen effect.
class BattlePassUnlockTrackButton final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer> {
public:
    std::int32_t trackIndex = 1;
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    TextRef textView;
    // Started, not awaited, after a successful unlock (may be empty).
    std::function<void()> celebrate;

protected:
    void OnModelChanged(const BattlePassPointer& model) override;
};

// The premium offer pop-up: the levels of the pass in its pooled list, closing itself when a
// track is unlocked.
class PremiumBattlePassOfferPopUpPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer> {
public:
    using Entries =
        ReactiveAssets::PooledReactiveAssetReferenceComponents<std::int32_t,
                                                               BattlePassLevelRewardPresenter>;
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> sceneLoader;
    Entries entries;

protected:
    void OnModelChanged(const BattlePassPointer& model) override;
    void OnModelChangedToNull() override;
};

// The next level, its requirement and the bar, for compact displays.
class BattlePassNextLevelProgressPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer> {
public:
    TextRef nextLevelView;
    Platform::Engine::WeakRef<Platform::UI::Slider> progressToNextLevelSlider;
    TextRef progressText;
    // The points flying towards this display (may be empty).
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<float>> inFlight;

protected:
    void OnModelChanged(const BattlePassPointer& model) override;

private:
    void Update(std::int32_t p);
    BattlePassPointer pass;
};

// The page's progress panel: towards the next level, and past the last level the repeatable
// reward's cycle.
class BattlePassPageProgressPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer> {
public:
    Platform::Engine::WeakRef<Platform::UI::Slider> nextLevelProgressSlider;
    TextRef nextLevelProgressText;
    TextRef nextLevelText;
    NodeRef nextLevelBonusRewardIcon;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<float>> inFlight;

protected:
    void OnModelChanged(const BattlePassPointer& model) override;

private:
    void Refresh();
    BattlePassPointer pass;
};

// The repeatable reward: its item, its requirement, locked/claimable markers, its bar and its
// claim button.
class BattlePassRepeatableRewardsPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer> {
public:
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsController;
    Platform::Engine::WeakRef<Platform::UI::Slider> progressSlider;
    Platform::Engine::WeakRef<Platform::UI::Button> claimButton;
    Platform::Engine::WeakRef<Items::InventoryItemPresenter> rewardPresenter;
    NodeRef lockedIndicator;
    NodeRef claimableIndicator;
    TextRef requiredProgressText;

protected:
    void OnModelChanged(const BattlePassPointer& model) override;

private:
    void Refresh();
    BattlePassPointer pass;
};

// One quest: its points, state markers, progress and collect button.
class BattlePassQuestPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<QuestPointer> {
public:
    std::vector<TextRef> rewardedPointTexts;
    Platform::Engine::WeakRef<Platform::UI::Button> collectButton;
    std::vector<NodeRef> fulfillableStateObjects;
    std::vector<NodeRef> collectibleStateObjects;
    std::vector<NodeRef> collectedStateObjects;
    TextRef progressText;
    Platform::Engine::WeakRef<Platform::UI::Slider> progressSlider;
    TextRef fulfillableConditionDescriptionText;
    // Told the points a collect sends and the button's world position (may be empty).
    std::function<void(const Platform::Vector3&, std::int32_t)> sendPoints;

protected:
    void OnModelChanged(const QuestPointer& model) override;
};

// The battle pass page: the level list, the daily and weekly quest tabs, the time left, the
// reached level, the premium content, the claimable markers and the reset countdowns.
//
// When its scene starts to unload it gives its level and quest entries back to the shared pool
// while they still exist, so the next opening of the page takes them from there instead of
// building them again.
class BattlePassPagePresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer>,
      public SceneManagement::ISceneUnloadHandler {
public:
    using ResetMode = Qor::BattlePass::BattlePassQuestConfig::ResetMode;
    using LevelEntries =
        ReactiveAssets::PooledReactiveAssetReferenceComponents<std::int32_t,
                                                               BattlePassLevelEntryPresenter>;
    using QuestEntries =
        ReactiveAssets::PooledReactiveAssetReferenceComponents<QuestPointer,
                                                               BattlePassQuestPresenter>;

    std::shared_ptr<LiveOpsEventCollectionHolder> liveOpsEventActiveControllerCollection;
    std::shared_ptr<BattlePassQuestResetHandlerHolder> battlePassQuestResetHandler;
    LevelEntries levelEntryPresenters;
    Platform::Engine::WeakRef<Qor::UI::TimeSpanView> timeUntilInactiveView;
    std::vector<NodeRef> premiumPassLockedContent;
    std::vector<NodeRef> premiumPassUnlockedContent;
    Platform::Engine::WeakRef<Platform::UI::VerticalLayoutGroup> scrollContentGroup;
    TextRef levelText;
    Platform::Engine::WeakRef<Platform::UI::ScrollRect> scrollView;
    float scrollYOffset = 0.0f;
    Platform::Engine::WeakRef<Platform::UI::Button> mainContentButton;
    Platform::Engine::WeakRef<Platform::UI::Button> dailyQuestsButton;
    Platform::Engine::WeakRef<Platform::UI::Button> weeklyQuestsButton;
    Platform::Engine::WeakRef<ColorPalettes::ApplyButtonColorPalette> mainContentButtonColorPalette;
    Platform::Engine::WeakRef<ColorPalettes::ApplyButtonColorPalette> dailyQuestsButtonColorPalette;
    Platform::Engine::WeakRef<ColorPalettes::ApplyButtonColorPalette>
        weeklyQuestsButtonColorPalette;
    std::shared_ptr<ColorPalettes::ButtonColorPalette> activeColorPalette;
    std::shared_ptr<ColorPalettes::ButtonColorPalette> inactiveColorPalette;
    Platform::Engine::WeakRef<Qor::UI::TimeSpanView> dailyQuestsTimeLeft;
    Platform::Engine::WeakRef<Qor::UI::TimeSpanView> weeklyQuestsTimeLeft;
    NodeRef mainContent;
    NodeRef questContent;
    QuestEntries questsPresenters;
    NodeRef isAnyRewardClaimableIndicator;
    NodeRef isAnyDailyQuestClaimableIndicator;
    NodeRef isAnyWeeklyQuestClaimableIndicator;

    ResetMode CurrentQuestResetMode() const noexcept { return currentQuestResetMode; }
    void ShowMainTab();
    void ShowQuestTab(ResetMode mode);
    // The level the main tab scrolls to: the first reached level with a claimable reward on
    // some track, else the reached level.
    std::int32_t PointOfInterest() const;
    void ScrollToLevel(std::int32_t level);

    // The quests a tab shows, in order: one per group (the first not yet collected, else the
    // last), every quest without a group, sorted collectible first, then by progress ratio
    // (highest first), then by ShowOrder (highest first).
    static std::vector<QuestPointer> SelectQuests(const std::vector<QuestPointer>& quests);

    void OnSceneUnload() override;

protected:
    void OnModelChanged(const BattlePassPointer& model) override;
    void OnModelChangedToNull() override;

private:
    void FillQuests(ResetMode mode);
    void SetPalettes(ResetMode shown);
    bool AnyCollectible(ResetMode mode) const;

    BattlePassPointer pass;
    ResetMode currentQuestResetMode = ResetMode::BattlePass;
};

// The game page's button to the battle pass page: its marker shows while a quest is
// collectible or a reward claimable; a click loads the page.
class OpenBattlePassButtonPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<BattlePassPointer> {
public:
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> sceneLoader;
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    NodeRef notificationIndicator;

protected:
    void OnModelChanged(const BattlePassPointer& model) override;
};

// Shows the battle pass button only while the active pass's event runs (and, when a flow
// condition is given, once it holds). While enabled it follows the pass holder and the
// condition; disabling it ends its subscriptions and leaves the button as it is.
class OpenBattlePassButtonActiveHandler final : public Platform::Engine::Component {
public:
    std::shared_ptr<LiveOpsEventCollectionHolder> liveOpsEventCollectionController;
    std::shared_ptr<BattlePassControllerReactiveAsset> battlePassController;
    // The onboarding condition (empty: always met).
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> flowCompleted;
    NodeRef battlePassButtonPresenter;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Evaluate();
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::Disposable activeSubscription;
};

}  // namespace Qor::Falvenor::BattlePass::Presentation
