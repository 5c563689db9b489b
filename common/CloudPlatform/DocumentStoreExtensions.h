#pragma once
#include <cstdint>
#include <functional>

#include "platform/kits/Cloud/DocumentStore.h"
#include "platform/tasks/Task.h"

namespace Qor::CloudHelpers {

// What features share when they read one cloud document.
class DocumentStoreExtensions {
public:
    using OfflineHandler = std::function<void()>;
    using HandlerId = std::uint64_t;

    // Reads the document's snapshot (the kit's default source), trying up to three times, at
    // once, one after the other. The first two failures are logged as errors "Cloud document
    // retrieval failed: <message>. Retrying... (1/2)" and "(2/2)"; the third is not logged: it
    // fails the awaitable. When that third failure is exactly the store's own error with the
    // offline message, OnDocumentStoreOffline is raised first. A snapshot of a missing document
    // is a success.
    static Platform::Tasks::Task<Platform::Kits::Cloud::DocumentSnapshot> GetSnapshotAsyncExtended(
        Platform::Kits::Cloud::DocumentReference documentReference);

    // The offline event. Handlers are added and removed from any thread; each add or remove
    // replaces the handler list as a whole, and a raise calls the list as it was when the raise
    // began, in the order the handlers were added.
    static HandlerId AddOnDocumentStoreOffline(OfflineHandler handler);
    static void RemoveOnDocumentStoreOffline(HandlerId id);

private:
    static Platform::Tasks::Task<Platform::Kits::Cloud::DocumentSnapshot>
    GetSnapshotAsyncExtendedInternal(Platform::Kits::Cloud::DocumentReference documentReference,
                                     int retryCount);
    static void RaiseOnDocumentStoreOffline();
};

}  // namespace Qor::CloudHelpers
