/*
 * Turns time away into a reward that waits in a pop-up until it is claimed or doubled. Initialize
 * starts a frame count that leads to CheckIdleIncome, which measures the absence, fixes the reward
 * and opens the pop-up. From there ClaimIdleReward or WatchDoubleIncomeAd pays into the inventory,
 * and both end in ClosePopUp. The flag isPopUpLoaded ties these together: checks do nothing while
 * it is set, and payments fail while it is not.
 */
#include "project/Domain/IdleIncome/IdleIncomeController.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::IdleIncome {

// Only stores its arguments; nothing is subscribed or measured until Initialize.
IdleIncomeController::IdleIncomeController(
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider,
    std::shared_ptr<SceneManagement::ISceneLoader> idlePopUpLoader,
    std::shared_ptr<const IdleIncomeConfig> config,
    std::shared_ptr<Items::IInventory> playerInventory, Platform::DateTimeOffset lastClaimedTime,
    std::shared_ptr<Ads::IRewardedAd> doubleIncomeAd,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<BigDouble>> idleIncomePerSecond,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      sessionProvider(Platform::NotNull(std::move(sessionProvider), "sessionProvider")),
      idlePopUpLoader(Platform::NotNull(std::move(idlePopUpLoader), "idlePopUpLoader")),
      config(Platform::NotNull(std::move(config), "config")),
      playerInventory(Platform::NotNull(std::move(playerInventory), "playerInventory")),
      doubleIncomeAd(Platform::NotNull(std::move(doubleIncomeAd), "doubleIncomeAd")),
      idleIncomePerSecond(Platform::NotNull(std::move(idleIncomePerSecond), "idleIncomePerSecond")),
      frames(Platform::NotNull(std::move(frames), "frames")),
      lastClaimedTime(lastClaimedTime) {}

IdleIncomeController::~IdleIncomeController() {
    try {
        // An exception that left a destructor would end the process, so it is logged instead.
        Dispose();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "IdleIncomeController");
    }
}

Platform::TimeSpan IdleIncomeController::MaxIdleTime() const {
    return Platform::TimeSpan::FromSeconds(config->MaxIdleTimeSeconds);
}

void IdleIncomeController::Initialize() {
    // The count is held by pointer because the callback runs after this function has returned and
    // its captured copies are const.
    auto counted = std::make_shared<std::int32_t>(0);
    firstFrames.Set(frames->EveryFrame(Platform::Tasks::FramePhase::Update)
                        .Subscribe([this, counted](const Platform::Rx::FrameTick&) {
                            // Ticks 1 to 9 return here; the tenth goes on to the first check.
                            if (++*counted < FramesBeforeFirstCheck) return;
                            firstFrames.Dispose();
                            // Without the skip, the current session count would run a check at
                            // subscription, in addition to the direct call below.
                            disposables.Add(
                                Platform::Rx::Skip(sessionProvider->SessionCount(), 1)
                                    .Subscribe([this](const std::int32_t&) { CheckIdleIncome(); }));
                            CheckIdleIncome();
                        }));
}

void IdleIncomeController::Dispose() {
    firstFrames.Dispose();
    disposables.Clear();
}

void IdleIncomeController::CheckIdleIncome() {
    // A new session must not replace the reward that the open pop-up is offering.
    if (isPopUpLoaded.Value()) return;
    const Platform::DateTimeOffset now = timeProvider->GetNowUTC();
    currentIdleTime = now - lastClaimedTime.Value();
    // Returning before the claim time moves lets short absences add up. With a minimum of 60 s, a
    // check 40 s after the last claim pays nothing, and one at 80 s counts all 80.
    if (currentIdleTime < Platform::TimeSpan::FromSeconds(config->MinIdleTimeSeconds)) return;
    // With a maximum of 7200 s, an absence of 10000 s is paid as 7200; the other 2800 are lost,
    // since the claim time moves to now.
    if (currentIdleTime > MaxIdleTime()) currentIdleTime = MaxIdleTime();
    lastClaimedTime.Set(now);
    lastIdleReward = idleIncomePerSecond->Value() * BigDouble(currentIdleTime.TotalSeconds());
    // Nothing to offer (no income yet): the claim time has moved on all the same.
    if (!(lastIdleReward > BigDouble::Zero)) return;
    // Set before loading, so that code run by the load already finds the pop-up open.
    isPopUpLoaded.Set(true);
    idlePopUpLoader->Load();
}

void IdleIncomeController::ClaimIdleReward() {
    if (!isPopUpLoaded.Value()) throw Platform::InvalidOperationException(PopUpNotLoaded);
    // Pay before closing: ClosePopUp resets lastIdleReward to 0.
    playerInventory->Add(std::string(ItemIds::Currencies::SoftCurrency), lastIdleReward);
    ClosePopUp();
}

Platform::Tasks::Task<bool> IdleIncomeController::WatchDoubleIncomeAd() {
    // The failure is delivered through the task, not thrown at the caller.
    if (!isPopUpLoaded.Value())
        return Platform::Tasks::FromException<bool>(
            std::make_exception_ptr(Platform::InvalidOperationException(PopUpNotLoaded)));
    return WatchAd(weak_from_this(), doubleIncomeAd);
}

// Static and given a weak pointer, so a running advertisement does not keep the controller alive.
// If the controller is gone when it ends, the result is false and nothing is paid.
Platform::Tasks::Task<bool> IdleIncomeController::WatchAd(std::weak_ptr<IdleIncomeController> weak,
                                                          std::shared_ptr<Ads::IRewardedAd> ad) {
    Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> shown = ad->Show();
    const Ads::IRewardedAd::ShowResult result = co_await shown;
    if (result != Ads::IRewardedAd::ShowResult::Success) co_return false;
    const auto self = weak.lock();
    if (!self) co_return false;
    // The pop-up may have been claimed while the advertisement played.
    if (!self->isPopUpLoaded.Value()) throw Platform::InvalidOperationException(PopUpNotLoaded);
    // A reward of 50 pays 100 here, in one addition.
    self->playerInventory->Add(std::string(ItemIds::Currencies::SoftCurrency),
                               self->lastIdleReward * BigDouble(2.0));
    self->ClosePopUp();
    co_return true;
}

void IdleIncomeController::ClosePopUp() {
    if (!isPopUpLoaded.Value()) throw Platform::InvalidOperationException(PopUpNotLoaded);
    lastClaimedTime.Set(timeProvider->GetNowUTC());
    idlePopUpLoader->Unload();
    isPopUpLoaded.Set(false);
    lastIdleReward = BigDouble::Zero;
}

}  // namespace Qor::Falvenor::IdleIncome
