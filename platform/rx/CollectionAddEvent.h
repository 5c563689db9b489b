#pragma once

namespace Qor::Platform::Rx {

// An item added to a reactive collection (Add, Insert): where it now is and the item.
template <class T>
struct CollectionAddEvent {
    int index = 0;
    T value;

    friend bool operator==(const CollectionAddEvent&, const CollectionAddEvent&) = default;
};

}  // namespace Qor::Platform::Rx
