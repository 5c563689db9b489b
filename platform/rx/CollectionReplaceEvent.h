#pragma once

namespace Qor::Platform::Rx {

// An item of a reactive collection replaced in its place: the index, the item before and the
// item now there.
template <class T>
struct CollectionReplaceEvent {
    int index = 0;
    T oldValue;
    T newValue;

    friend bool operator==(const CollectionReplaceEvent&, const CollectionReplaceEvent&) = default;
};

}  // namespace Qor::Platform::Rx
