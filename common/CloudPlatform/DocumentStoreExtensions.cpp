/*
 * Reads a cloud document with retries and tells listeners when the last try fails because the
 * store is offline. The retry is a recursion that carries its count, and the handlers live in one
 * process-wide list guarded by a mutex. That list is never edited in place: writers swap in a
 * changed copy, so a raise can walk its own copy without the lock.
 */
#include "common/CloudPlatform/DocumentStoreExtensions.h"

#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/CloudErrors.h"

namespace Qor::CloudHelpers {

using Platform::Kits::Cloud::DocumentReference;
using Platform::Kits::Cloud::DocumentSnapshot;
using Platform::Kits::Cloud::DocumentStoreException;
using Platform::Tasks::Task;

namespace {

using HandlerList = std::vector<
    std::pair<DocumentStoreExtensions::HandlerId, DocumentStoreExtensions::OfflineHandler>>;

struct OfflineEvent {
    std::mutex mutex;
    std::shared_ptr<const HandlerList> handlers = std::make_shared<HandlerList>();
    DocumentStoreExtensions::HandlerId nextId = 1;
};

// Built on first use, which the language makes thread-safe, so handlers can be added during static
// initialization.
OfflineEvent& Event() {
    static OfflineEvent event;
    return event;
}

// Whether the failure is the store's own error (not a type derived from it or wrapping it) with
// the offline message.
bool IsOffline(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DocumentStoreException& error) {
        // The catch also takes derived types, so typeid narrows the match to the exact class.
        return typeid(error) == typeid(DocumentStoreException) &&
               error.Message() == DocumentStoreException::OfflineMessage;
    } catch (...) {
        return false;
    }
}

}  // namespace

Task<DocumentSnapshot> DocumentStoreExtensions::GetSnapshotAsyncExtended(
    DocumentReference documentReference) {
    return GetSnapshotAsyncExtendedInternal(std::move(documentReference), 0);
}

Task<DocumentSnapshot> DocumentStoreExtensions::GetSnapshotAsyncExtendedInternal(
    DocumentReference documentReference, int retryCount) {
    // C++ forbids co_await inside a catch block, so the failure is kept here and the retry runs
    // after it.
    std::exception_ptr failure;
    try {
        auto fetch = documentReference.GetSnapshotAsync();
        co_return co_await fetch;
    } catch (...) {
        failure = std::current_exception();
    }
    // Counts 0 and 1 log "(1/2)" and "(2/2)" and try again; count 2 falls through to the final
    // failure.
    if (retryCount < 2) {
        Platform::Log::Error(
            Platform::Format("Cloud document retrieval failed: {0}. Retrying... ({1}/{2})",
                             Platform::MessageOf(failure), retryCount + 1, 2));
        auto retry = GetSnapshotAsyncExtendedInternal(std::move(documentReference), retryCount + 1);
        // This await stands outside the try, so the last failure passes up through the outer calls
        // without being logged again or raising the event twice.
        co_return co_await retry;
    }
    if (IsOffline(failure)) RaiseOnDocumentStoreOffline();
    std::rethrow_exception(failure);
}

DocumentStoreExtensions::HandlerId DocumentStoreExtensions::AddOnDocumentStoreOffline(
    OfflineHandler handler) {
    if (!handler) throw Platform::ArgumentNullException("handler");
    auto& event = Event();
    std::lock_guard lock(event.mutex);
    auto next = std::make_shared<HandlerList>(*event.handlers);
    auto id = event.nextId++;
    next->emplace_back(id, std::move(handler));
    event.handlers = std::move(next);
    return id;
}

void DocumentStoreExtensions::RemoveOnDocumentStoreOffline(HandlerId id) {
    auto& event = Event();
    std::lock_guard lock(event.mutex);
    auto next = std::make_shared<HandlerList>(*event.handlers);
    // An unknown id removes nothing.
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    event.handlers = std::move(next);
}

void DocumentStoreExtensions::RaiseOnDocumentStoreOffline() {
    std::shared_ptr<const HandlerList> handlers;
    {
        auto& event = Event();
        std::lock_guard lock(event.mutex);
        handlers = event.handlers;
    }
    // Handlers run with the mutex released, so they may add or remove handlers themselves. One
    // removed after the list was taken is still called this time.
    for (const auto& entry : *handlers) entry.second();
}

}  // namespace Qor::CloudHelpers
