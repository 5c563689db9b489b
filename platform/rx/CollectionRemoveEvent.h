#pragma once

namespace Qor::Platform::Rx {

// An item removed from a reactive collection (RemoveAt, Remove): where it was and the item.
template <class T>
struct CollectionRemoveEvent {
    int index = 0;
    T value;

    friend bool operator==(const CollectionRemoveEvent&, const CollectionRemoveEvent&) = default;
};

}  // namespace Qor::Platform::Rx
