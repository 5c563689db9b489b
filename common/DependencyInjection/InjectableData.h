#pragma once
#include <functional>
#include <utility>

#include "common/DependencyInjection/IInjectable.h"

namespace Qor::DependencyInjection {

// The injection point of bound type T under a key: its setter receives the bound value.
//
// Lifetime: the setter is whatever the owner gave; an owner that hands out a setter bound to
// itself keeps the point only as long as it lives.
template <class T>
class InjectableData final : public IInjectable<T> {
public:
    using Setter = std::function<void(const ValueOf<T>&)>;

    explicit InjectableData(Setter set) : setter(std::move(set)) {}
    InjectableData(Qor::Key key, Setter set) : key(std::move(key)), setter(std::move(set)) {}

    const Qor::Key& Key() const override { return key; }
    Qor::Type Type() const override { return Qor::Type::Of<T>(); }
    void Set(const ValueOf<T>& value) override {
        if (setter) setter(value);
    }
    void Set(const AnyValue& value) override { Set(value.template As<ValueOf<T>>()); }

private:
    Qor::Key key;
    Setter setter;
};

}  // namespace Qor::DependencyInjection
