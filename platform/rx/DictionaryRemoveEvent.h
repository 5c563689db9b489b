#pragma once

namespace Qor::Platform::Rx {

// An entry removed from a reactive dictionary: its key and the value it had.
template <class K, class V>
struct DictionaryRemoveEvent {
    K key;
    V value;

    friend bool operator==(const DictionaryRemoveEvent&, const DictionaryRemoveEvent&) = default;
};

}  // namespace Qor::Platform::Rx
