#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/serialization/DeserializationTarget.h"

namespace Qor::Saving {

// Reads one object of a given type from a file path.
//
// DeserializeFrom<T>: a missing file is FileNotFoundException; content that is not an encoding of
// a T is SerializationException (the two are distinct, so a caller can tell "nothing saved yet"
// from "saved but unreadable"); any other file-system error passes unchanged. For
// T = std::shared_ptr<Record>, a file holding the absent-object form gives a null pointer.
class IDeserializerFromPath : public virtual Object {
public:
    virtual ~IDeserializerFromPath() = default;

    template <class T>
    T DeserializeFrom(const std::string& path) {
        T value{};
        DeserializeObjectFrom(path, Platform::Serialization::DeserializationTarget(value));
        return value;
    }

    virtual void DeserializeObjectFrom(
        const std::string& path, const Platform::Serialization::DeserializationTarget& target) = 0;
};

}  // namespace Qor::Saving
