#pragma once
#include "common/Initalizables/AnyValue.h"
#include "common/Initalizables/Key.h"
#include "common/Initalizables/Object.h"
#include "common/Initalizables/PlainValue.h"
#include "common/Initalizables/Type.h"

namespace Qor::DependencyInjection {

template <class T = void>
class IInjectable;

// One injection point: the binding it wants (a type and a key) and how to store what it is given.
template <>
class IInjectable<void> : public virtual Object {
public:
    // The key of the wanted binding; the empty text when none was given.
    virtual const Qor::Key& Key() const = 0;
    // The type under which the wanted object is bound.
    virtual Qor::Type Type() const = 0;
    // Stores `value`; an InvalidCastException when it is not of the point's type (see AnyValue).
    virtual void Set(const AnyValue& value) = 0;
};

// An injection point of bound type T, which also takes the value typed.
template <class T>
class IInjectable : public IInjectable<void> {
public:
    using IInjectable<void>::Set;
    virtual void Set(const ValueOf<T>& value) = 0;
};

}  // namespace Qor::DependencyInjection
