/*
 * Calls a named remote function, rebuilding the request for each attempt and passing the answer to
 * a callback. Run loops until an attempt succeeds or the last one fails; the request map is a
 * member, refilled each time, so it still shows the latest request after a run.
 */
#include "common/CloudPlatform/RemoteFunctionCall.h"

#include "common/CloudPlatform/CloudValueConversion.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::CloudHelpers {

RemoteFunctionCall::RemoteFunctionCall(
    std::string functionName, std::shared_ptr<Platform::Kits::Cloud::IRemoteFunctions> functions,
    std::string applicationVersion,
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter)
    : functionName(std::move(functionName)),
      functions(std::move(functions)),
      applicationVersion(std::move(applicationVersion)),
      crashReporter(std::move(crashReporter)) {
    // The parameters share the members' names and have been moved from, so the checks must go
    // through this.
    if (!this->functions) throw Platform::ArgumentNullException("functions");
    if (!this->crashReporter) throw Platform::ArgumentNullException("crashReporter");
}

Platform::Tasks::Task<void> RemoteFunctionCall::Run(Populate populate, Parse parse) {
    constexpr int retries = 2;
    // The loop has no end condition: it leaves by co_return on success or by the rethrow when
    // attempt is 2.
    for (int attempt = 0;; ++attempt) {
        std::exception_ptr failure;
        try {
            auto callable = Platform::Kits::Cloud::GetHttpsCallable(functions, functionName);
            requestDictionary.Clear();
            populate(requestDictionary);
            // Set after populate, so a request cannot replace the version with its own.
            requestDictionary.Set(Key("clientVersion"), AnyValue::FromValue(applicationVersion));
            auto call = callable.CallAsync(
                Platform::Kits::Cloud::CloudValue(ToCloudFields(requestDictionary)));
            auto data = co_await call;
            if (data.IsMap()) {
                auto map = ToObjectDictionary(data.AsMap());
                // The map is local to this attempt, so parse must not keep the pointer. An
                // exception from parse also counts as a failed attempt, and the remote function is
                // then called again although it had answered.
                parse(&map);
            } else {
                parse(nullptr);
            }
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        auto message = Platform::MessageOf(failure);
        if (attempt < retries) {
            Platform::Log::Error(
                Platform::Format("Remote function call {0} failed: {1}. Retrying... ({2}/{3})",
                                 functionName, message, attempt + 1, retries));
            continue;
        }
        auto final = Platform::Format("Remote function call {0} failed after {1} attempts: {2}",
                                      functionName, retries, message);
        Platform::Log::Error(final);
        // The report wraps the failure in an exception that names the function, while the caller
        // gets the original with its type intact.
        crashReporter->RecordException(
            std::make_exception_ptr(Platform::Exception(final, failure)));
        std::rethrow_exception(failure);
    }
}

}  // namespace Qor::CloudHelpers
