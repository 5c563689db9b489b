/*
 * Builds the install steps for daily rewards, analytics, celebration banners and the rating
 * prompt. Each step resolves what it needs from the container, constructs a controller and binds
 * it back, so the services it asks for must be bound before it runs. Controllers that depend on
 * one another are made in sequence within a step, the later one receiving the earlier. The first
 * four steps are plain functions without state of their own, while the rating step carries its
 * review provider with it from the moment the step list is built.
 */
#include "project/Bootstrapping/ProgressionFeatures.h"

#include <memory>
#include <string>
#include <utility>

#include "common/Ads/IRewardedAd.h"
#include "common/Ads/IRewardedAdProvider.h"
#include "common/Ads/RewardedAdReactiveAsset.h"
#include "common/Analytics/AdsAnalyticsListener.h"
#include "common/Analytics/PerformanceAnalyticsController.h"
#include "common/DailyLoginRewards/DailyLoginRewardsController.h"
#include "common/DailyLoginRewards/IDailyLoginRewardsController.h"
#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveData.h"
#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveDataController.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "common/RateApp/AndroidNativeRateAppPopUpDialogProvider.h"
#include "common/RateApp/IRateAppPopUpController.h"
#include "common/RateApp/RateAppPopUpController.h"
#include "common/SceneManagement/IPageSceneController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "common/SceneManagementAnalytics/SceneManagementAnalyticsController.h"
#include "common/ScreenEffects/CelebrationTextController.h"
#include "common/ScreenEffects/ICelebrationTextController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/kits/Review/LocalReviewManager.h"
#include "platform/kits/Review/ScriptedReviewDialog.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/Preferences.h"
#include "platform/services/RecordingLinkOpener.h"
#include "project/Bootstrapping/AppRatingTrigger.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/ScreenEffects/CelebrationTextsTriggerConfig.h"
#include "project/ScreenEffects/CelebrationTextsTriggerController.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

using Container = Qor::Bootstrapping::BootstrappingContainer;

// Turns id and amount pairs into an item collection, copying each id into an owned string and
// widening each amount to BigDouble. Pairs keep their order, and a repeated id is passed on as a
// separate item instead of being summed here.
Items::SerializableInventoryItemCollection Reward(
    std::initializer_list<std::pair<std::string_view, double>> items) {
    std::vector<Items::SerializableInventoryItem> all;
    for (const auto& [id, amount] : items) all.emplace_back(std::string(id), BigDouble(amount));
    return Items::SerializableInventoryItemCollection(std::move(all));
}

// The banners of a game without texts of its own.
std::shared_ptr<const ScreenEffects::CelebrationTextsTriggerConfig> DefaultCelebrationTexts() {
    auto config = std::make_shared<ScreenEffects::CelebrationTextsTriggerConfig>();
    config->NoAds.Header = "No more ads!";
    config->NoAds.Content = "Every reward is yours without watching";
    config->PremiumBattlePass.Header = "Premium pass!";
    config->PremiumBattlePass.Content = "Every premium reward is unlocked";
    config->HeroUnlockContent = "A new hero joins your party";
    config->StarLevelUpContentNoSkill = "Your hero grows stronger";
    config->StarLevelUpContentWithSkill = "Your hero learns a new skill";
    config->BlueprintItemCreatedContent = "A new item is ready";
    return config;
}

// Binds the reward controller and the controller that saves its progress. The config comes first
// because the reward controller resolves it from the container a few lines later.
void InstallDailyLoginRewards(BootstrapProjectInternal& project, Container& container) {
    using namespace Qor::DailyLoginRewards;
    // GetAll lets the step test for a config without requiring one. A config bound earlier wins,
    // and the default is bound just when there is none.
    if (container.GetAll<DailyLoginRewardsConfig>().empty())
        container.Bind<DailyLoginRewardsConfig>(std::make_shared<DailyLoginRewardsConfig>(
            ProgressionFeatures::DefaultDailyLoginRewardsConfig()));
    const std::shared_ptr<Saving::GameSaveData>& saved = project.SaveData();
    // The same record serves both ends: its last claim and index give the reward controller its
    // starting state, and the save controller below receives the record itself. Giving the save
    // controller a different record would detach progress from the saved game.
    const std::shared_ptr<DailyLoginRewardsSaveData> record = saved->DailyLoginRewardsSaveData;
    const auto timeProvider = container.Get<TimeProviders::ITimeProvider>();
    const auto controller =
        container.Bind<IDailyLoginRewardsController>(std::make_shared<DailyLoginRewardsController>(
            container.Get<DailyLoginRewardsConfig>(), timeProvider,
            container.Get<Items::IInventory>(), record->LastClaimedDate, record->CurrentRewardIndex,
            container.Get<Items::IRewardsPopUpController>()));
    // Comes last because it takes the finished reward controller. It also shares that controller's
    // time provider, so both work from one clock.
    container.Bind<DailyLoginRewardsSaveDataController>(
        std::make_shared<DailyLoginRewardsSaveDataController>(controller, record, timeProvider));
}

void InstallSceneAnalytics(BootstrapProjectInternal&, Container& container) {
    using SceneManagement::Analytics::SceneManagementAnalyticsController;
    // The analytics controller takes its service as a reactive property, so the bound service is
    // wrapped in one. The property is moved away and no other reference is kept here, so this step
    // has no means of swapping the service later.
    auto sink = std::make_shared<
        Platform::Rx::ReactiveProperty<std::shared_ptr<Platform::Kits::IAnalyticsService>>>(
        container.Get<Platform::Kits::IAnalyticsService>());
    container.Bind<SceneManagementAnalyticsController>(
        std::make_shared<SceneManagementAnalyticsController>(
            std::move(sink), container.Get<SceneManagement::PopUpSceneController>(),
            container.Get<SceneManagement::IPageSceneController>(),
            container.Get<TimeProviders::ITimeProvider>()));
}

// Binds the banner controller first, then the trigger that shows banners through it.
void InstallCelebrationTexts(BootstrapProjectInternal& project, Container& container) {
    const auto banners = container.Bind<Qor::ScreenEffects::ICelebrationTextController>(
        std::make_shared<Qor::ScreenEffects::CelebrationTextController>(nullptr));
    // The pointer is read once, when the step runs. Changes of the property's value still reach
    // the trigger, but assigning another property to the project's isAdFree afterwards does not.
    // Working on a local copy also means the later move leaves the project's own pointer intact.
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> adFree = project.isAdFree;
    if (!adFree) adFree = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    container.Bind<ScreenEffects::CelebrationTextsTriggerController>(
        std::make_shared<ScreenEffects::CelebrationTextsTriggerController>(
            DefaultCelebrationTexts(), banners, std::move(adFree)));
}

// Binds two independent listeners that report to the same analytics service.
void InstallAdAndPerformanceAnalytics(BootstrapProjectInternal& project, Container& container) {
    const auto analytics = container.Get<Platform::Kits::IAnalyticsService>();
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> adFree = project.isAdFree;
    // Without a flag from the project, a constant false stands in, so the listener always receives
    // a property and treats the player as seeing ads.
    if (!adFree) adFree = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    container.Bind<Qor::Analytics::AdsAnalyticsListener>(
        std::make_shared<Qor::Analytics::AdsAnalyticsListener>(
            analytics,
            container.GetAllReactiveAssets<Ads::RewardedAdReactiveAsset, Ads::IRewardedAd>(),
            container.Get<Ads::IRewardedAdProvider>(), std::move(adFree)));
    // Takes the frame rate target and the report interval in that order. Both are 60 at present,
    // so a swap would go unnoticed until one of them changes.
    container.Bind<Qor::Analytics::PerformanceAnalyticsController>(
        std::make_shared<Qor::Analytics::PerformanceAnalyticsController>(
            analytics, ProgressionFeatures::TargetFrameRate,
            ProgressionFeatures::PerformanceReportSeconds, project.engine));
}

}  // namespace

// Builds the default rewards in day order, so the position in the list is the day minus one: index
// 0 is 500 coins and index 6 is 50 gems with 3 keys.
DailyLoginRewards::DailyLoginRewardsConfig ProgressionFeatures::DefaultDailyLoginRewardsConfig() {
    const std::string_view coins = ItemIds::Currencies::SoftCurrency;
    const std::string_view gems = ItemIds::Currencies::HardCurrency;
    const std::string_view keys = ItemIds::GearChestKeys;
    DailyLoginRewards::DailyLoginRewardsConfig config;
    config.Rewards = {Reward({{coins, 500}}),         Reward({{gems, 10}}),
                      Reward({{coins, 1500}}),        Reward({{keys, 1}}),
                      Reward({{coins, 5000}}),        Reward({{gems, 25}}),
                      Reward({{gems, 50}, {keys, 3}})};
    return config;
}

// The first four entries are function pointers, while AppRating runs right here and returns a
// finished step. Each call of Steps therefore makes its own review dialog and link opener.
std::vector<BootstrapProjectInternal::ExtraInstallStep> ProgressionFeatures::Steps() {
    return {{"daily login rewards", &InstallDailyLoginRewards},
            {"scene analytics", &InstallSceneAnalytics},
            {"celebration texts", &InstallCelebrationTexts},
            {"ad and performance analytics", &InstallAdAndPerformanceAnalytics},
            AppRating(std::make_shared<Platform::Kits::Review::ScriptedReviewDialog>(),
                      std::make_shared<Platform::Services::RecordingLinkOpener>())};
}

// Splits the work by lifetime: the review manager and dialog provider are made once, when the step
// is created, and the prompt controller and trigger are made anew on each run of the step.
BootstrapProjectInternal::ExtraInstallStep ProgressionFeatures::AppRating(
    std::shared_ptr<Platform::Kits::Review::IReviewDialog> dialog,
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener) {
    // The review kit lives as long as the step: every attempt's prompt uses it.
    auto reviews = std::make_shared<Platform::Kits::Review::LocalReviewManager>(std::move(dialog));
    auto provider = std::make_shared<RateApp::AndroidNativeRateAppPopUpDialogProvider>(
        std::move(reviews), std::move(linkOpener),
        RateApp::StorePage{.applicationIdentifier = ApplicationIdentifier});
    // Capturing the shared pointer by value keeps the provider alive for as long as any copy of
    // the step exists, and lets repeated runs share it.
    return {AppRatingStepName, [provider](BootstrapProjectInternal&, Container& container) {
                // The scene loader is looked up by the pop-up's name, so a loader must be bound
                // under that key before this step. The cooldown is converted from days to hours:
                // 24.0 times 3 gives 72.
                const auto prompt = container.Bind<RateApp::IRateAppPopUpController>(
                    std::make_shared<RateApp::RateAppPopUpController>(
                        provider, container.Get<SceneManagement::ISceneLoader>(AppRatingPopUp),
                        container.Get<TimeProviders::ITimeProvider>(),
                        Platform::TimeSpan::FromHours(24.0 * AppRatingCooldownDays),
                        container.Get<Platform::Services::Preferences>()));
                // Needs the prompt bound just above. The threshold passed with the session
                // provider is 3.
                container.Bind<AppRatingTrigger>(std::make_shared<AppRatingTrigger>(
                    prompt, container.Get<SessionManagement::ISessionProvider>(),
                    AppRatingFirstSession));
            }};
}

}  // namespace Qor::Falvenor::Bootstrapping
