#pragma once
#include <concepts>
#include <memory>
#include <string>

#include "common/CloudPlatform/RemoteFunctionCall.h"
#include "common/Requests/IParseableFromDictionary.h"
#include "common/Requests/IParseableToDictionary.h"
#include "common/Requests/IRequestHandler.h"

namespace Qor::CloudHelpers {

// A request handler that performs its request as a call of one named remote function (see
// RemoteFunctionCall for the attempts, the "clientVersion" entry and the log lines). The handler
// owns one request and one response object: callers fill Request() before each Run, and a
// successful Run gives the response, filled from the function's answer (Parse with an empty map
// when the answer is not a map). One run at a time.
template <class TRequest, class TResponse>
requires std::derived_from<TRequest, Requests::IParseableToDictionary> &&
    std::derived_from<TResponse, Requests::IParseableFromDictionary>
class RemoteFunctionRequestHandler final : public Requests::IRequestHandler<TRequest, TResponse> {
public:
    RemoteFunctionRequestHandler(
        std::string functionName,
        std::shared_ptr<Platform::Kits::Cloud::IRemoteFunctions> functions,
        std::string applicationVersion,
        std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter)
        : call(std::make_shared<RemoteFunctionCall>(std::move(functionName), std::move(functions),
                                                    std::move(applicationVersion),
                                                    std::move(crashReporter))) {}

    TRequest& Request() override { return *request; }
    const TResponse& Response() const { return *response; }
    const RemoteFunctionCall& Call() const { return *call; }

    Platform::Tasks::Task<TResponse> Run() override { return RunAttempts(call, request, response); }

private:
    static Platform::Tasks::Task<TResponse> RunAttempts(std::shared_ptr<RemoteFunctionCall> call,
                                                        std::shared_ptr<TRequest> request,
                                                        std::shared_ptr<TResponse> response) {
        RemoteFunctionCall::Populate populate = [request](Requests::ObjectDictionary& dictionary) {
            request->PopulateDictionary(dictionary);
        };
        RemoteFunctionCall::Parse parse = [response](const Requests::ObjectDictionary* data) {
            if (data) {
                response->Parse(*data);
            } else {
                response->Parse(Requests::ObjectDictionary{});
            }
        };
        auto run = call->Run(std::move(populate), std::move(parse));
        co_await run;
        co_return *response;
    }

    std::shared_ptr<RemoteFunctionCall> call;
    std::shared_ptr<TRequest> request = std::make_shared<TRequest>();
    std::shared_ptr<TResponse> response = std::make_shared<TResponse>();
};

}  // namespace Qor::CloudHelpers
