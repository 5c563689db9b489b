#pragma once

namespace Qor::Platform::Rx {

// An entry added to a reactive dictionary.
template <class K, class V>
struct DictionaryAddEvent {
    K key;
    V value;

    friend bool operator==(const DictionaryAddEvent&, const DictionaryAddEvent&) = default;
};

}  // namespace Qor::Platform::Rx
