#pragma once
#include <functional>
#include <memory>
#include <string>

#include "common/Requests/RequestDictionary.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/tasks/Task.h"

namespace Qor::CloudHelpers {

// The type-independent core of RemoteFunctionRequestHandler: one named remote function, the
// request map it reuses, and the retries.
//
// Run makes up to three attempts, at once, one after the other. Each attempt takes the callable
// reference of the function, empties the request map (so no entry of an earlier request reaches
// this one), lets `populate` write the request into it, sets "clientVersion" to the
// application's version (over any entry of that name), calls the function and hands `parse` the
// result's data as a map, or null when the data is not a map. Any failure of those steps fails
// the attempt: the first two are logged as errors "Remote function call <name> failed:
// <message>. Retrying... (1/2)" and "(2/2)"; the third is logged as "Remote function call <name>
// failed after 2 attempts: <message>", reported to the crash reporter as an error with that
// message and the failure inside, and fails the run with the failure itself.
//
// One run at a time: overlapping runs share the map. The object must outlive its runs.
class RemoteFunctionCall {
public:
    using Populate = std::function<void(Requests::ObjectDictionary&)>;
    using Parse = std::function<void(const Requests::ObjectDictionary*)>;

    RemoteFunctionCall(
        std::string functionName,
        std::shared_ptr<Platform::Kits::Cloud::IRemoteFunctions> functions,
        std::string applicationVersion,
        std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter);

    Platform::Tasks::Task<void> Run(Populate populate, Parse parse);

    const std::string& FunctionName() const noexcept { return functionName; }
    const Requests::ObjectDictionary& RequestDictionary() const noexcept {
        return requestDictionary;
    }

private:
    std::string functionName;
    std::shared_ptr<Platform::Kits::Cloud::IRemoteFunctions> functions;
    std::string applicationVersion;
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter;
    Requests::ObjectDictionary requestDictionary;
};

}  // namespace Qor::CloudHelpers
