#pragma once
#include <cstdint>
#include <string>

#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Platform::Rx {

// An observable value that its holder may also set. Setting a value equal to the current one
// (DefaultEqual) notifies nobody; a different value is stored, then delivered to every
// subscriber before Set returns.
template <class T>
class IReactiveProperty : public IReadOnlyReactiveProperty<T> {
public:
    virtual void Set(T value) = 0;

protected:
    IReactiveProperty() = default;
};

// The common value types are compiled once (CommonInstantiations.cpp).
extern template class IReactiveProperty<bool>;
extern template class IReactiveProperty<std::int32_t>;
extern template class IReactiveProperty<float>;
extern template class IReactiveProperty<std::string>;

}  // namespace Qor::Platform::Rx
