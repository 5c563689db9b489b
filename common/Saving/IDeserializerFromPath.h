#pragma once
#include <string>
#include <utility>

#include "common/Initalizables/Object.h"
#include "platform/serialization/DeserializationTarget.h"

namespace Qor::Saving {

// Reads one object of a given type from a file path.
//
// DeserializeFrom<T>: a missing file is FileNotFoundException; content that is not an encoding of
// a T is SerializationException (the two are distinct, so a caller can tell "nothing saved yet"
// from "saved but unreadable"); any other file-system error passes unchanged. For
// T = std::shared_ptr<Record>, a file holding the absent-object form gives a null pointer.
//
// TryDeserializeFrom<T> is the same read for a caller to whom a missing file is an answer (no
// saved game yet): false, with `value` untouched, when there is no file; the other errors alike.
class IDeserializerFromPath : public virtual Object {
public:
    virtual ~IDeserializerFromPath() = default;

    template <class T>
    T DeserializeFrom(const std::string& path) {
        T value{};
        DeserializeObjectFrom(path, Platform::Serialization::DeserializationTarget(value));
        return value;
    }

    template <class T>
    bool TryDeserializeFrom(const std::string& path, T& value) {
        T read{};
        if (!TryDeserializeObjectFrom(path, Platform::Serialization::DeserializationTarget(read)))
            return false;
        value = std::move(read);
        return true;
    }

    // TryDeserializeObjectFrom, with FileNotFoundException "Could not find file '<path>'." when
    // there is no file.
    void DeserializeObjectFrom(const std::string& path,
                               const Platform::Serialization::DeserializationTarget& target);

    // Reads the object into `target`; false, with `target` untouched, when there is no file.
    virtual bool TryDeserializeObjectFrom(
        const std::string& path, const Platform::Serialization::DeserializationTarget& target) = 0;
};

}  // namespace Qor::Saving
