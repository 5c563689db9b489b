#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/Ads/AdMediationKit.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Kits::Ads {

// How one show of the local network ends, in the order its callbacks come.
enum class LocalShowOutcome : std::uint8_t {
    // Watched to the end: the reward, then (in the same frame) hidden.
    RewardThenHidden,
    // Watched to the end, but hidden comes first and the reward just after it, in the same frame.
    HiddenThenReward,
    // Closed before the end: hidden, no reward.
    HiddenOnly,
    // Could not be displayed: display failed, and hidden on the frame after.
    DisplayFailed,
};

// Shows the advertisement on screen (the window's stand-in). Show is called on the main thread
// when a show starts; the display calls `closed` once, on the main thread, with true when the
// player watched it to the end and false when it was closed early.
class IAdDisplay {
public:
    virtual ~IAdDisplay() = default;
    virtual void Show(const std::string& adUnitId, const std::string& placement, double seconds,
                      std::function<void(bool watchedToEnd)> closed) = 0;
};

struct LocalAdNetworkSettings {
    std::string NetworkName = "LocalAdNetwork";
    // How long a load takes and how long an advertisement plays, in unscaled seconds.
    double LoadSeconds = 1.0;
    double ShowSeconds = 5.0;
    // What each displayed advertisement earns, in US dollars.
    double RevenuePerShow = 0.01;
};

// The mediation kit on one machine. Every callback comes on a later frame, on the main thread
// (the frame loop that was current when the network was made): initialisation is reported on the
// frame after Initialize; a load ends after LoadSeconds (loaded, or load failed with NoFill); a
// show of a loaded unit reports displayed and revenue paid on the next frame and ends after
// ShowSeconds as its outcome says; a show of a unit that is not loaded fails to display
// (AdNotReady) on the next frame. A shown advertisement is used up: the unit must load again.
//
// Outcomes: the scripted ones first (ScriptLoads, ScriptShows), in order, per ad unit; then a
// show asks the display when there is one (watched to the end: RewardThenHidden, closed early:
// HiddenOnly), else it is RewardThenHidden; a load succeeds. A load asked for while the unit is
// loading or loaded does nothing.
//
// Make it with std::make_shared (its waits hold it weakly). Main thread only.
class LocalAdNetwork final : public AdMediationKit,
                             public std::enable_shared_from_this<LocalAdNetwork> {
public:
    explicit LocalAdNetwork(LocalAdNetworkSettings settings = {},
                            std::shared_ptr<IAdDisplay> display = nullptr);
    ~LocalAdNetwork() override;

    void SetUserId(const std::string& userId) override { this->userId = userId; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    // The next loads of `adUnitId` succeed (true) or fail (false), in order.
    void ScriptLoads(const std::string& adUnitId, std::vector<bool> succeeds);
    // The next shows of `adUnitId` end so, in order.
    void ScriptShows(const std::string& adUnitId, std::vector<LocalShowOutcome> outcomes);
    void SetDisplay(std::shared_ptr<IAdDisplay> value) { display = std::move(value); }

    const std::string& UserId() const noexcept { return userId; }
    const LocalAdNetworkSettings& Settings() const noexcept { return settings; }
    int InitializeRequests() const noexcept { return initializeRequests; }
    int LoadRequests(const std::string& adUnitId) const;
    int ShowRequests(const std::string& adUnitId) const;

private:
    enum class UnitState : std::uint8_t { Idle, Loading, Loaded };
    struct Unit {
        UnitState state = UnitState::Idle;
        std::deque<bool> loads;
        std::deque<LocalShowOutcome> shows;
        int loadRequests = 0;
        int showRequests = 0;
    };

    static Tasks::Task<void> RunInitialize(std::weak_ptr<LocalAdNetwork> weak,
                                           Tasks::CancellationToken token);
    static Tasks::Task<void> RunLoad(std::weak_ptr<LocalAdNetwork> weak, std::string adUnitId,
                                     bool succeeds, Tasks::CancellationToken token);
    static Tasks::Task<void> RunShow(std::weak_ptr<LocalAdNetwork> weak, std::string adUnitId,
                                     std::string placement, bool ready,
                                     Tasks::CancellationToken token);
    static Tasks::Task<void> EndShow(std::weak_ptr<LocalAdNetwork> weak, AdInfo info,
                                     LocalShowOutcome outcome, Tasks::CancellationToken token);
    AdInfo Info(const std::string& adUnitId, const std::string& placement, double revenue) const;

    LocalAdNetworkSettings settings;
    std::shared_ptr<IAdDisplay> display;
    std::string userId;
    bool initialized = false;
    int initializeRequests = 0;
    std::map<std::string, Unit, std::less<>> units;
    Tasks::CancellationSource lifetime;
};

}  // namespace Qor::Platform::Kits::Ads
