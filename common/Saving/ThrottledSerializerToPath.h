#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Saving/ISerializerToPath.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::Saving {

// Collects the objects to write during a frame and writes each once, with the last path it was
// given, at the end of the frame (the frame loop's LastPostLateUpdate phase), through the inner
// serializer, in the order the objects were first queued. Objects are the same entry when they
// are the same shared record, or equal copied values (see SerializableObject).
//
// A failure of the inner serializer ends that pass: its error is logged (Forget), the failed
// object is dropped, and the objects queued after it are written at the end of the next frame;
// the serializer stays usable. Destroying the serializer cancels a pending pass; nothing is
// written then. Needs a running frame loop (Waits.h) once something is queued.
class ThrottledSerializerToPath final : public ISerializerToPath {
public:
    explicit ThrottledSerializerToPath(std::shared_ptr<ISerializerToPath> internalSerializer);
    ~ThrottledSerializerToPath() override;
    ThrottledSerializerToPath(const ThrottledSerializerToPath&) = delete;
    ThrottledSerializerToPath& operator=(const ThrottledSerializerToPath&) = delete;

    // Sets the object's pending path (replacing an earlier one of this frame), then
    // SerializeEndOfFrame().
    void SerializeObjectTo(const Platform::Serialization::SerializableObject& obj,
                           const std::string& path) override;

    // Starts the end-of-frame pass unless one is scheduled already; does not wait for it.
    void SerializeEndOfFrame();

    // Objects waiting for the end of the frame.
    std::size_t PendingCount() const;
    bool IsScheduledForEndOfFrame() const;

private:
    struct Entry {
        Platform::Serialization::SerializableObject obj;
        std::string path;
    };
    struct State {
        std::shared_ptr<ISerializerToPath> internalSerializer;
        std::vector<Entry> objectsToSerializeEndOfFrame;
        bool isScheduledForEndOfFrame = false;
    };

    // The end-of-frame pass. It holds the state weakly, so a serializer destroyed meanwhile is
    // never touched.
    static Platform::Tasks::Task<void> WriteAtEndOfFrame(std::weak_ptr<State> weakState,
                                                         Platform::Tasks::CancellationToken token);

    std::shared_ptr<State> state;
    Platform::Tasks::CancellationSource cancellation;
};

}  // namespace Qor::Saving
