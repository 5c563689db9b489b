#pragma once
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/Task.h"

namespace Qor::Ads {

// One named rewarded-advertisement placement ("InstantIncome", "IncomeBuff", ...). Show() shows
// its advertisement and yields Success when it was watched to its reward, Failure when it was not
// ready or not completed; features grant their reward on Success.
class IRewardedAd : public virtual Object {
public:
    enum class ShowResult : std::int32_t { Success = 0, Failure = 1 };
    // What a caller hands to the success stream with its show; absent for the plain Show().
    using Parameters = std::map<std::string, std::any>;
    using ParametersPointer = std::shared_ptr<const Parameters>;

    virtual const std::string& Name() const = 0;
    virtual Platform::Tasks::Task<ShowResult> Show() = 0;
    virtual Platform::Tasks::Task<ShowResult> Show(ParametersPointer optionalParameters) = 0;
    // The parameters of each successful show (null for the plain Show()).
    virtual Platform::Rx::Observable<ParametersPointer> OnSuccess() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Qor::Ads
