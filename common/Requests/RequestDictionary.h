#pragma once
#include <string>

#include "common/Initalizables/AnyValue.h"
#include "common/Initalizables/Key.h"
#include "platform/core/OrderedMap.h"

namespace Qor::Requests {

// The key/value map that request data write themselves into and responses are read from: keys
// are any key objects (texts by convention), values are any values. Entries keep their order.
using ObjectDictionary = Platform::OrderedMap<Key, AnyValue>;

// The same map keyed by texts, as replies arrive.
using TextDictionary = Platform::OrderedMap<std::string, AnyValue>;

}  // namespace Qor::Requests
