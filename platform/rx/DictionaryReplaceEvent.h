#pragma once

namespace Qor::Platform::Rx {

// The value of a reactive dictionary's key replaced: the key, the value before and the value now.
template <class K, class V>
struct DictionaryReplaceEvent {
    K key;
    V oldValue;
    V newValue;

    friend bool operator==(const DictionaryReplaceEvent&, const DictionaryReplaceEvent&) = default;
};

}  // namespace Qor::Platform::Rx
