#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/DailyLoginRewards/DailyLoginRewardsConfig.h"
#include "project/Bootstrapping/BootstrapProjectInternal.h"

namespace Qor::Platform::Kits::Review {
class IReviewDialog;
}
namespace Qor::Platform::Services {
class ILinkOpener;
}

namespace Qor::Falvenor::Bootstrapping {

// Features of the game its start-up leaves out that only need what the start-up installs: the
// daily login rewards, the scene analytics and the celebration banners.
struct ProgressionFeatures final {
    ProgressionFeatures() = delete;

    // The daily login rewards of a game without its own: coins on days 1, 3 and 5, gems on days
    // 2 and 6, a gear chest key on day 4, and gems with three keys on day 7.
    static DailyLoginRewards::DailyLoginRewardsConfig DefaultDailyLoginRewardsConfig();

    // The steps in their order, for BootstrapProjectInternal::extraInstallSteps:
    //   "daily login rewards"  the rewards (DefaultDailyLoginRewardsConfig() unless a
    //                          DailyLoginRewardsConfig is bound), a DailyLoginRewardsController
    //                          over them, the ITimeProvider, the IInventory, the saved record's
    //                          last claim and index and the IRewardsPopUpController, as
    //                          IDailyLoginRewardsController, and its
    //                          DailyLoginRewardsSaveDataController over the saved record, so the
    //                          record is written with the saved game;
    //   "scene analytics"      a SceneManagementAnalyticsController over the bound
    //                          IAnalyticsService, the pop-up and page controllers and the
    //                          ITimeProvider, under its own type ("open_<scene>",
    //                          "close_<pop-up>");
    //   "celebration texts"    a CelebrationTextController (never blocked) as
    //                          ICelebrationTextController, and the game's trigger over the
    //                          game's banner texts and the ad-free flag (the project's
    //                          `isAdFree`, else never ad-free), under its own type.
    //   "ad and performance analytics"  an AdsAnalyticsListener over the IAnalyticsService, every
    //                          RewardedAdReactiveAsset, the IRewardedAdProvider and the ad-free
    //                          flag ("rewarded_ad_success", the advertisements' revenue), and a
    //                          PerformanceAnalyticsController over the engine at TargetFrameRate,
    //                          reporting every PerformanceReportSeconds, each under its own type;
    //   "app rating"           AppRating() over a scripted rating sheet that answers at once
    //                          and a link opener that only records (a run without a window).
    static std::vector<BootstrapProjectInternal::ExtraInstallStep> Steps();

    // The app-rating prompt: a RateAppPopUpController over the local review kit's manager (its
    // sheet `dialog`, the store page of ApplicationIdentifier through `linkOpener` as the
    // fall-back), the loader of AppRatingPopUp, the ITimeProvider, a cooldown of
    // AppRatingCooldownDays after a "later" and the bound Preferences, as
    // IRateAppPopUpController; and an AppRatingTrigger over it, the ISessionProvider and
    // AppRatingFirstSession, under its own type.
    static BootstrapProjectInternal::ExtraInstallStep AppRating(
        std::shared_ptr<Platform::Kits::Review::IReviewDialog> dialog,
        std::shared_ptr<Platform::Services::ILinkOpener> linkOpener);
    static constexpr std::int32_t TargetFrameRate = 60;
    static constexpr std::int32_t PerformanceReportSeconds = 60;
    static constexpr const char* AppRatingStepName = "app rating";
    static constexpr const char* AppRatingPopUp = "s_RateAppPopUp";
    static constexpr const char* ApplicationIdentifier = "com.qor.falvenor";
    static constexpr const char* ApplicationName = "Falvenor";
    static constexpr std::int32_t AppRatingFirstSession = 3;
    static constexpr int AppRatingCooldownDays = 3;
};

}  // namespace Qor::Falvenor::Bootstrapping
