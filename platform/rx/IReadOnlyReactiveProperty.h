#pragma once
#include <cstdint>
#include <string>

#include "platform/rx/IObservable.h"

namespace Qor::Platform::Rx {

// An observable value that its holder reads and watches but does not set. Subscribing tells the
// observer the current value at once (when there is one, see HasValue), then every change.
template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    // The current value; valid until the property changes or is destroyed.
    virtual const T& Value() const = 0;
    // Whether there is a value to give; false only for a derived property that has not yet
    // received one from its source.
    virtual bool HasValue() const = 0;

protected:
    IReadOnlyReactiveProperty() = default;
};

// The common value types are compiled once (CommonInstantiations.cpp).
extern template class IReadOnlyReactiveProperty<bool>;
extern template class IReadOnlyReactiveProperty<std::int32_t>;
extern template class IReadOnlyReactiveProperty<float>;
extern template class IReadOnlyReactiveProperty<std::string>;

}  // namespace Qor::Platform::Rx
