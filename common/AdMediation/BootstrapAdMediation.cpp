/*
 * Start-up here has two halves: RunInternal makes the calls that can fail at once, and the
 * coroutine AwaitInitialized waits for the kit's report. A completion source joins them, settled
 * by the kit's handler or by the token's cancellation, whichever comes first. The handler is
 * removed when set-up fails and when the wait ends, well or not.
 */
#include "common/AdMediation/BootstrapAdMediation.h"

#include <exception>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/kits/Ads/AdMediationKit.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::AdMediationAdapters {

namespace {

// The arguments are taken by value so the coroutine's frame owns them while it is suspended.
Platform::Tasks::Task<void> AwaitInitialized(
    std::shared_ptr<Platform::Kits::Ads::AdMediationKit> kit,
    std::shared_ptr<std::uint64_t> handler, Platform::Tasks::Task<void> initialized,
    Platform::Tasks::CompletionSource<void> completion, Platform::Tasks::CancellationToken token) {
    // A canceled run ends canceled instead of waiting for a report it would ignore.
    const Platform::Tasks::CancellationRegistration onCancel =
        token.Register([completion]() mutable { completion.TrySetCanceled(); });
    // A canceled wait throws here too, so the handler must come off on this path before the
    // exception goes on.
    try {
        co_await initialized;
    } catch (...) {
        kit->Initialized.Remove(*handler);
        throw;
    }
    kit->Initialized.Remove(*handler);
}

}  // namespace

// Not a coroutine: set-up errors are thrown wrapped from the call itself, and only the wait lives
// in the returned task.
Platform::Tasks::Task<void> BootstrapAdMediation::RunInternal(
    Platform::Tasks::CancellationToken token) {
    Platform::Tasks::CompletionSource<void> completion;
    std::shared_ptr<Platform::Kits::Ads::AdMediationKit> kit;
    const auto handler = std::make_shared<std::uint64_t>(0);
    try {
        kit = Get<Platform::Kits::Ads::AdMediationKit>();
        kit->SetUserId(Get<std::string>(userIdKey));
        // The report is ignored once the run was canceled. The kit reports on the main thread.
        *handler = kit->Initialized.Add([completion, token]() mutable {
            if (!token.IsCancellationRequested()) completion.TrySetResult();
        });
        kit->Initialize();
    } catch (...) {
        // The kit is still null when the container lookup itself threw.
        if (kit) kit->Initialized.Remove(*handler);
        const std::exception_ptr error = std::current_exception();
        throw Platform::Exception(
            "Could not initialize ad mediation provider: " + Platform::MessageOf(error) + " \n " +
                Platform::Describe(error),
            error);
    }
    return AwaitInitialized(std::move(kit), handler, completion.Task(), completion, token);
}

}  // namespace Qor::AdMediationAdapters
