#pragma once
#include "common/Initalizables/Object.h"
#include "common/Requests/RequestDictionary.h"

namespace Qor::Requests {

// Request data that write their fields into a key/value map.
class IParseableToDictionary : public virtual Object {
public:
    virtual void PopulateDictionary(ObjectDictionary& dictionary) const = 0;
};

}  // namespace Qor::Requests
