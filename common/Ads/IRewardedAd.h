#pragma once
#include <cstdint>

#include "platform/tasks/Task.h"

namespace Qor::Ads {

// One named rewarded-advertisement placement. Show() shows its advertisement and yields Success
// when it was watched to its reward, Failure when it was not ready or not completed.
class IRewardedAd {
public:
    enum class ShowResult : std::int32_t { Success = 0, Failure = 1 };

    virtual ~IRewardedAd() = default;
    virtual Platform::Tasks::Task<ShowResult> Show() = 0;
};

}  // namespace Qor::Ads
