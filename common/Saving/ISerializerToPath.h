#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/serialization/SerializableObject.h"

namespace Qor::Saving {

// Writes one object to a file path, replacing the file.
//
// SerializeTo takes an object of any encodable type: a shared record is written as that record
// (a null one is NullReferenceException: there is nothing to write), any other value is copied.
// Encoding and file-system errors reach the caller.
class ISerializerToPath : public virtual Object {
public:
    virtual ~ISerializerToPath() = default;

    template <class T>
    void SerializeTo(const T& obj, const std::string& path) {
        SerializeObjectTo(Platform::Serialization::SerializableObject::From(obj), path);
    }

    virtual void SerializeObjectTo(const Platform::Serialization::SerializableObject& obj,
                                   const std::string& path) = 0;
};

}  // namespace Qor::Saving
