#pragma once

namespace Qor::Platform::Rx {

// An item moved within a reactive collection: where it was, where it now is, and the item.
template <class T>
struct CollectionMoveEvent {
    int oldIndex = 0;
    int newIndex = 0;
    T value;

    friend bool operator==(const CollectionMoveEvent&, const CollectionMoveEvent&) = default;
};

}  // namespace Qor::Platform::Rx
