#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Qor::Platform::Kits::Ads {

// What the kit tells about the advertisement it served.
struct AdInfo {
    std::string AdUnitId;
    // The network that served it.
    std::string NetworkName;
    // The placement name the show was tagged with (empty for loads).
    std::string Placement;
    // What the show earned, in US dollars.
    double Revenue = 0;
};

enum class ErrorCode : std::int32_t {
    Unspecified = -1,
    NoFill = 204,
    NoNetwork = -1009,
    AdLoadFailed = -5001,
    AdNotReady = -24,
    FullscreenAdAlreadyShowing = -23,
    DisplayFailed = -4205,
};

// "NoFill", "AdNotReady", ...; "Unspecified" for a code the kit does not name.
std::string_view ErrorCodeName(ErrorCode code) noexcept;

struct ErrorInfo {
    ErrorCode Code = ErrorCode::Unspecified;
    std::string Message;
    // For load failures: the kit's description of why each network gave nothing.
    std::string AdLoadFailureInfo;
};

struct Reward {
    std::string Label;
    std::int32_t Amount = 0;
};

// One callback of the kit: handlers are added and removed by the id Add gives. Raise calls the
// handlers present when it starts, in the order they were added. Add, Remove and Raise may be
// called from any thread; a handler runs on the thread that raises.
template <class... Args>
class KitEvent {
public:
    using Handler = std::function<void(const Args&...)>;
    using HandlerId = std::uint64_t;

    HandlerId Add(Handler handler) {
        std::lock_guard lock(mutex);
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    // False when no handler has that id (already removed).
    bool Remove(HandlerId id) {
        std::lock_guard lock(mutex);
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (it->first != id) continue;
            handlers.erase(it);
            return true;
        }
        return false;
    }
    void Raise(const Args&... args) const {
        std::vector<std::pair<HandlerId, Handler>> present;
        {
            std::lock_guard lock(mutex);
            present = handlers;
        }
        for (const auto& [id, handler] : present) handler(args...);
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex);
        return handlers.size();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::pair<HandlerId, Handler>> handlers;
    HandlerId lastId = 0;
};

// The advertisement mediation kit: it loads and shows the rewarded advertisements of several
// networks, one ad unit at a time, and reports what happened through its callbacks. Calls return
// at once; every outcome comes later as a callback, on a thread the kit chooses, and the
// callbacks of one show may come in either order (a reward just before or just after the
// advertisement is hidden). Initialisation is reported once through Initialized.
class AdMediationKit {
public:
    virtual ~AdMediationKit() = default;
    AdMediationKit(const AdMediationKit&) = delete;
    AdMediationKit& operator=(const AdMediationKit&) = delete;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    KitEvent<> Initialized;
    // Rewarded-advertisement callbacks, each with the ad-unit id first.
    KitEvent<std::string, AdInfo> RewardedAdLoaded;
    KitEvent<std::string, ErrorInfo> RewardedAdLoadFailed;
    KitEvent<std::string, AdInfo> RewardedAdDisplayed;
    KitEvent<std::string, AdInfo> RewardedAdClicked;
    KitEvent<std::string, AdInfo> RewardedAdRevenuePaid;
    KitEvent<std::string, AdInfo> RewardedAdHidden;
    KitEvent<std::string, ErrorInfo, AdInfo> RewardedAdFailedToDisplay;
    KitEvent<std::string, Reward, AdInfo> RewardedAdReceivedReward;

protected:
    AdMediationKit() = default;
};

}  // namespace Qor::Platform::Kits::Ads
