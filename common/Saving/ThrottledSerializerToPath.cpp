/*
 * Queues objects with their paths and hands them to an inner serializer later, in one detached
 * pass. The first queued object starts the pass; further calls only add or replace entries until
 * the pass takes the queue. Queue, flag and inner serializer sit in a shared State that the
 * serializer owns and a waiting pass reaches weakly, so the serializer can go away first. A failed
 * write puts the unwritten entries back and starts another pass.
 */
#include "common/Saving/ThrottledSerializerToPath.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Saving {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::FramePhase;
using Platform::Tasks::Task;

Task<void> ThrottledSerializerToPath::WriteAtEndOfFrame(std::weak_ptr<State> weakState,
                                                        CancellationToken token) {
    try {
        co_await Platform::Tasks::WaitForPhase(FramePhase::LastPostLateUpdate, token);
    } catch (...) {
        // Canceled, or no frame loop to wait on: nothing is written, and the next call starts a
        // new pass.
        if (const auto state = weakState.lock()) {
            state->objectsToSerializeEndOfFrame.clear();
            state->isScheduledForEndOfFrame = false;
        }
        throw;
    }
    // This lock owns the state until the pass ends, so the inner serializer and the queue outlive
    // a serializer that is destroyed during a write.
    const auto state = weakState.lock();
    if (!state || token.IsCancellationRequested()) co_return;

    // The pass writes what was queued before it began; objects queued while it writes go to the
    // next pass.
    std::vector<Entry> entries;
    entries.swap(state->objectsToSerializeEndOfFrame);
    // Cleared before the writes, so that an object queued from inside a write schedules a pass of
    // its own.
    state->isScheduledForEndOfFrame = false;

    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            state->internalSerializer->SerializeObjectTo(entries[i].obj, entries[i].path);
        } catch (...) {
            // Keep the objects after the failed one for the next frame, ahead of newer ones.
            std::vector<Entry> rest(
                std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                std::make_move_iterator(entries.end()));
            // Entries queued during the writes are merged behind the kept ones, one entry per
            // object. With A, B, C taken, B failing, and C (new path) and D queued meanwhile, rest
            // starts as C, takes C's new path and becomes C, D.
            for (auto& newer : state->objectsToSerializeEndOfFrame) {
                bool replaced = false;
                for (auto& kept : rest) {
                    if (kept.obj.SameObject(newer.obj)) {
                        kept.path = std::move(newer.path);
                        replaced = true;
                        break;
                    }
                }
                if (!replaced) rest.push_back(std::move(newer));
            }
            state->objectsToSerializeEndOfFrame = std::move(rest);
            // An object queued during the writes has already scheduled a pass, which will find the
            // merged queue; a second pass is started only when none is waiting.
            if (!state->objectsToSerializeEndOfFrame.empty() && !state->isScheduledForEndOfFrame) {
                state->isScheduledForEndOfFrame = true;
                Platform::Tasks::Forget(WriteAtEndOfFrame(weakState, token));
            }
            throw;
        }
    }
}

ThrottledSerializerToPath::ThrottledSerializerToPath(
    std::shared_ptr<ISerializerToPath> internalSerializer)
    : state(std::make_shared<State>()) {
    if (!internalSerializer) throw Platform::ArgumentNullException("internalSerializer");
    state->internalSerializer = std::move(internalSerializer);
}

ThrottledSerializerToPath::~ThrottledSerializerToPath() {
    // Released before the cancel: a pass that resumes because of it then fails to lock the state
    // and only ends.
    state.reset();
    try {
        cancellation.Cancel();
    } catch (...) {
        // A pending pass ends canceled; nothing else listens to this source.
    }
}

void ThrottledSerializerToPath::SerializeObjectTo(
    const Platform::Serialization::SerializableObject& obj, const std::string& path) {
    auto& pending = state->objectsToSerializeEndOfFrame;
    bool found = false;
    // A repeated object keeps its place in the queue and changes only its path.
    for (auto& entry : pending) {
        if (entry.obj.SameObject(obj)) {
            entry.path = path;
            found = true;
            break;
        }
    }
    if (!found) pending.push_back(Entry{obj, path});
    SerializeEndOfFrame();
}

void ThrottledSerializerToPath::SerializeEndOfFrame() {
    if (state->isScheduledForEndOfFrame) return;
    // Set before the pass starts, because a wait that fails at once clears the flag again; set
    // afterwards, it would stay true with no pass pending and block later ones.
    state->isScheduledForEndOfFrame = true;
    Platform::Tasks::Forget(WriteAtEndOfFrame(state, cancellation.Token()));
}

std::size_t ThrottledSerializerToPath::PendingCount() const {
    return state->objectsToSerializeEndOfFrame.size();
}

bool ThrottledSerializerToPath::IsScheduledForEndOfFrame() const {
    return state->isScheduledForEndOfFrame;
}

}  // namespace Qor::Saving
