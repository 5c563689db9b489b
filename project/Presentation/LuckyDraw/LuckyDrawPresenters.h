#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/Inventory/Presentation/InventoryItemPresenters.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyDraw/ILuckyDrawController.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/UI/TextView.h"
#include "common/UI/TimeSpanView.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/services/IRandom.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Qor::Falvenor::LuckyDraw::Presentation {

using DrawPointer = std::shared_ptr<Qor::LuckyDraw::ILuckyDrawController>;
using ItemPointer = std::shared_ptr<const Items::IInventoryItem>;
using NodeRef = Platform::Engine::WeakRef<Platform::Engine::Node>;
using TextRef = Platform::Engine::WeakRef<Qor::UI::TextView>;
using ImageRef = Platform::Engine::WeakRef<Platform::UI::Image>;

// The chance of one slot: its first processed reward item, its probability and its rarity.
struct LuckyDrawProbability {
    ItemPointer item;
    float probability = 0.0f;
    Qor::LuckyDraw::LuckyDrawItemConfig::Rarity rarity =
        Qor::LuckyDraw::LuckyDrawItemConfig::Rarity::Rare;
};
using ProbabilityPointer = std::shared_ptr<const LuckyDrawProbability>;

// The chances of every slot of a draw, highest first (equal ones in slot order). A won slot has
// 0; an unwon slot its weight over the weights of the unwon slots that can be drawn. Slots that
// weigh 0 or less are never drawn and show 0, and with nothing left to draw every slot shows 0
// (no division by a total of 0).
std::vector<ProbabilityPointer> LuckyDrawProbabilities(Qor::LuckyDraw::ILuckyDrawController& draw);

// One slot of the board: its first reward's icon (the item's colours), its amount (the item's
// one-item name for an amount of exactly 1), the won overlay and the highlight. Punch pushes the
// slot's local position along a direction and back.
class LuckyDrawItemEntryPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<DrawPointer> {
public:
    std::shared_ptr<Items::IInventoryItemPresentationProvider> presentationProvider;
    std::int32_t slotIndex = 0;
    ImageRef icon;
    TextRef label;
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    NodeRef infoLabel;
    std::vector<ImageRef> highlightImage;
    NodeRef claimedOverlay;
    ImageRef outlineImage;
    ImageRef baseImage;
    std::vector<NodeRef> disableOnClaimed;
    std::int32_t highlightedLayerIncrease = 5;

    void SetIsClaimed(bool claimed);
    void SetHighlightEnabled(bool enabled, bool updateSorting);
    // A push of `strength` along `direction` that swings back over `duration` seconds.
    void Punch(Platform::Vector3 direction, float strength, float duration);
    void SetScale(float scale);

    std::int32_t ActiveAmount() const noexcept { return activeAmount; }
    bool IsHighlighted() const noexcept { return highlighted; }
    // The sorting raise of the highlighted slot: highlightedLayerIncrease while raised, else 0.
    std::int32_t SortingRaise() const noexcept { return sortingRaise; }
    // How often the highlight was switched on or off.
    int HighlightChanges() const noexcept { return highlightChanges; }
    bool IsClaimedShown() const noexcept { return claimedShown; }
    bool IsPunching() const noexcept { return punchLeft > 0.0f; }

protected:
    void OnCreate() override;
    void OnModelChanged(const DrawPointer& model) override;
    void OnUpdate() override;

private:
    void PresentRewards(const std::vector<ItemPointer>& items);

    std::int32_t activeAmount = 0;
    bool highlighted = false;
    bool claimedShown = false;
    std::int32_t sortingRaise = 0;
    int highlightChanges = 0;
    Platform::Vector3 rest{};
    Platform::Vector3 punchDirection{};
    float punchStrength = 0.0f;
    float punchDuration = 0.0f;
    float punchLeft = 0.0f;
};

// One line of the probabilities pop-up.
class LuckyDrawItemProbabilityPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<ProbabilityPointer> {
public:
    std::shared_ptr<Items::IInventoryItemPresentationProvider> inventoryItemPresentationProvider;
    ImageRef icon;
    TextRef amountLabel;
    TextRef nameLabel;
    TextRef probabilityLabel;
    NodeRef claimedOverlay;
    ImageRef outlineImage;

    // "P0" of the invariant culture: the probability as a whole percentage ("25 %").
    static std::string PercentText(float probability);

protected:
    void OnModelChanged(const ProbabilityPointer& model) override;
};

// The probabilities pop-up: the chances of the draw's slots, computed once per model.
class LuckyDrawProbabilitiesPopUpPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<DrawPointer> {
public:
    using Items =
        ReactiveAssets::PooledReactiveAssetReferenceComponents<ProbabilityPointer,
                                                               LuckyDrawItemProbabilityPresenter>;
    Items itemPresenters;
    const std::vector<ProbabilityPointer>& Shown() const noexcept { return shown; }

protected:
    void OnModelChanged(const DrawPointer& model) override;
    void OnModelChangedToNull() override;

private:
    std::vector<ProbabilityPointer> shown;
};

// The lucky draw page: the board, the main prize, the next spin's cost, the time left, the spin
// and close buttons, and the spin's selection animation.
//
// The animation (AnimateSelection): a walk of the highlight over the unwon slots along the
// selection curve (skipped with fewer than two unwon slots), then on the won slot a pulse (on at
// once, toggling every blinkFrequency while its time is below waitBeforeHighlight: off at 0.3 s,
// on at 0.6 s, off and on again at 0.9 s with the defaults), a scale-up to highlightScale after
// waitBeforeHighlight, a hold and a scale-down; at 2.05 s the slot shows as won and its highlight
// goes off, at 2.2 s the other slots are pushed away from it, and at 2.35 s the animation ends.
// However the animation ends, also by a failure or by the page going away, the spinning flag
// clears and no slot stays highlighted, so the page's buttons never stay blocked.
class LuckyDrawUIPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<DrawPointer> {
public:
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> sceneLoader;
    std::shared_ptr<LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>
        liveOpsEventCollectionController;
    std::shared_ptr<Items::IInventoryItemPresentationProvider> presentationProvider;
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsConsumer;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> closeButtons;
    Platform::Engine::WeakRef<Platform::UI::Button> spinButton;
    Platform::Engine::WeakRef<Platform::UI::Button> probabilityButton;
    Platform::Engine::WeakRef<Items::InventoryItemPresenter> costView;
    Platform::Engine::WeakRef<Qor::UI::TimeSpanView> timeRemainingView;
    NodeRef claimedAllRewardsView;
    ImageRef mainRewardIcon;
    float shakeStrength = 18.0f;
    float shakeDuration = 0.5f;
    // The walk's step at an elapsed time; the walk lasts selectionDuration and ends on the step
    // selectionCurve(selectionDuration).
    std::function<float(float)> selectionAnimationCurve;
    float selectionDuration = 1.2f;
    std::vector<Platform::Engine::WeakRef<LuckyDrawItemEntryPresenter>> itemEntries;
    float highlightScale = 1.4f;
    float waitBeforeHighlight = 0.8f;
    float highlightHoldDuration = 0.75f;
    float highlightScaleTime = 0.5f;
    float highlightDescaleTime = 0.3f;
    float blinkFrequency = 0.3f;
    std::shared_ptr<Platform::Services::IRandom> random;
    // The probabilities pop-up that probabilityButton opens (its presenter computes the odds as
    // it is shown) and its close button.
    NodeRef probabilitiesPopUp;
    Platform::Engine::WeakRef<Platform::UI::Button> probabilitiesCloseButton;

    bool IsSpinning() const noexcept { return isSpinning; }
    Platform::Tasks::Task<void> AnimateSelection(std::int32_t resultSlot);

protected:
    void OnCreate() override;
    void OnModelChanged(const DrawPointer& model) override;

private:
    static Platform::Tasks::Task<void> Animate(Platform::Engine::WeakRef<LuckyDrawUIPresenter> self,
                                               std::int32_t resultSlot);
    static Platform::Tasks::Task<void> Spin(Platform::Engine::WeakRef<LuckyDrawUIPresenter> self);
    static Platform::Tasks::Task<void> CloseWhenIdle(
        Platform::Engine::WeakRef<LuckyDrawUIPresenter> self);
    void Close();
    void UpdateButtons();
    LuckyDrawItemEntryPresenter* Entry(std::int32_t slot) const;
    void ResetAnimation();

    DrawPointer draw;
    bool isSpinning = false;
    bool closing = false;
};

// The game page's entry to the lucky draw: shows `buttonObject` only while the holder has a draw
// whose event runs; a click on `button` opens the draw (its event's OpenEvent).
class OpenLuckyDrawButtonActiveHandler final : public Platform::Engine::Component {
public:
    std::shared_ptr<Qor::LuckyDraw::LuckyDrawControllerReactiveAsset> luckyDrawController;
    std::shared_ptr<LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>
        liveOpsEventCollectionController;
    NodeRef buttonObject;
    Platform::Engine::WeakRef<Platform::UI::Button> button;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Evaluate();
    std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController> active;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::Disposable activeSubscription;
};

}  // namespace Qor::Falvenor::LuckyDraw::Presentation
