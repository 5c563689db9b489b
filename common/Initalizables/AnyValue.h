#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "common/Initalizables/Object.h"
#include "common/Initalizables/PlainValue.h"
#include "common/Initalizables/Type.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Qor {

namespace Detail {

// Holds what is not itself an Object under the root: a plain value, or a shared object of a
// class outside the framework's hierarchy.
class Box : public Object {
public:
    virtual const void* Identity() const noexcept = 0;
    virtual std::string ObjectTypeName() const = 0;
    // The boxed object as a pointer to class `to`, when `to` is the object's class as boxed or,
    // for a polymorphic class, one of its public unambiguous bases; null otherwise (and always for
    // a plain value). Found through the type information of the boxed class; throws nothing.
    virtual void* Upcast(const std::type_info& to) const noexcept = 0;
};

template <class T>
class ValueBox final : public Box {
public:
    explicit ValueBox(T value) : value(std::move(value)) {}
    const void* Identity() const noexcept override { return this; }
    std::string ObjectTypeName() const override { return Platform::TypeName<T>(); }
    void* Upcast(const std::type_info&) const noexcept override { return nullptr; }

    T value;
};

template <class T>
class ReferenceBox final : public Box {
public:
    explicit ReferenceBox(std::shared_ptr<T> object) : object(std::move(object)) {}
    const void* Identity() const noexcept override {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(object.get());
        else
            return object.get();
    }
    std::string ObjectTypeName() const override { return Platform::TypeNameOf(*object); }
    void* Upcast(const std::type_info& to) const noexcept override {
        if constexpr (std::is_polymorphic_v<T>) {
            void* converted = const_cast<std::remove_cv_t<T>*>(object.get());
            if (Platform::UpcastPointer(typeid(T), to, converted)) return converted;
        }
        return nullptr;
    }

    std::shared_ptr<T> object;
};

}  // namespace Detail

// A type-erased value, as the container binds and the reactive assets hand out untyped: a shared
// object (or none) or a boxed copy of a plain value, together with the type it was made as.
//
// Conversions (As) test the value's actual type:
//   - to std::shared_ptr<X>: no object gives null; an object whose class is X or derives from X
//     gives it; anything else (another class, a plain value) is an InvalidCastException
//     "Unable to cast object of type '<actual>' to type '<X>'.".
//   - to a plain type V: a value made as exactly V gives a copy; no object is a
//     NullReferenceException; anything else the InvalidCastException above.
// An object whose class derives from Object (directly or through any interface) is found by every
// class it implements (a dynamic_cast from its root). An object of another class is boxed: it is
// found by the type it was made as and, when that class is polymorphic, by that class's public
// unambiguous bases, read from its type information (bases that only the object's actual class
// adds are not seen), and never by a class of the framework's hierarchy. A class without virtual
// functions is found by itself only; no class needs to declare its bases.
//
// Finding a class throws nothing: TryGet and Is only answer, and As throws only the errors above.
//
// Copies share the object (or the box). Identity() is the same for every AnyValue of one object,
// whatever type it was made as.
class AnyValue {
public:
    AnyValue() = default;

    template <class T>
    static AnyValue FromReference(std::shared_ptr<T> object) {
        static_assert(std::is_class_v<T>, "references are to objects of class type");
        AnyValue any;
        any.type = Type::Of<T>();
        any.pointer = const_cast<std::remove_const_t<T>*>(object.get());
        if (!object) return any;
        if constexpr (std::is_base_of_v<Object, T>) {
            Object* root = object.get();
            any.root = std::shared_ptr<Object>(std::move(object), root);
        } else {
            Object* root = nullptr;
            if constexpr (std::is_polymorphic_v<T>) root = dynamic_cast<Object*>(object.get());
            if (root != nullptr) {
                any.root = std::shared_ptr<Object>(std::move(object), root);
            } else {
                auto box = std::make_shared<Detail::ReferenceBox<T>>(std::move(object));
                any.box = box.get();
                any.root = std::move(box);
            }
        }
        return any;
    }

    template <class T>
    requires PlainValue<T>
    static AnyValue FromValue(T value) {
        AnyValue any;
        auto box = std::make_shared<Detail::ValueBox<T>>(std::move(value));
        any.type = Type::Of<T>();
        any.pointer = &box->value;
        any.box = box.get();
        any.plain = true;
        any.root = std::move(box);
        return any;
    }

    // The value of bound type T as the framework hands it out (see ValueOf).
    template <class T>
    static AnyValue Of(ValueOf<T> value) {
        if constexpr (PlainValue<T>)
            return FromValue<T>(std::move(value));
        else
            return FromReference<T>(std::move(value));
    }

    // The type the value was made as; no type for a default AnyValue.
    Type MadeAs() const noexcept { return type; }
    // True when there is no object: a null reference, or a default AnyValue.
    bool IsEmpty() const noexcept { return root == nullptr; }
    // True for a boxed plain value.
    bool IsPlain() const noexcept { return plain; }
    // The same for every AnyValue of one object (or one box); null when empty.
    const void* Identity() const noexcept;
    // The dotted name of the value's actual class ("" when empty).
    std::string ObjectTypeName() const;

    // The object as an X, or null (see the conversion rules above).
    template <class X>
    X* TryGet() const {
        if (root == nullptr) return nullptr;
        if (type == Type::Of<X>()) return static_cast<X*>(pointer);
        if constexpr (!std::is_class_v<X>) {
            return nullptr;
        } else if (box != nullptr) {
            // What is boxed is no Object, so no class of the framework's hierarchy can find it.
            if constexpr (std::is_base_of_v<Object, X>)
                return nullptr;
            else
                return static_cast<X*>(box->Upcast(typeid(X)));
        } else {
            return dynamic_cast<X*>(root.get());
        }
    }

    // The value as a V (std::shared_ptr<X> or a plain type), by the conversion rules above.
    template <class V>
    V As() const {
        if constexpr (isSharedPointer<V>) {
            using X = BoundTypeOf<V>;
            if (root == nullptr) return nullptr;
            if (X* converted = TryGet<X>()) return std::shared_ptr<X>(root, converted);
            ThrowInvalidCast(Platform::TypeName<X>());
        } else {
            static_assert(PlainValue<V>, "a plain value type or std::shared_ptr");
            if (root == nullptr) throw Platform::NullReferenceException();
            if (type == Type::Of<V>()) return *static_cast<const V*>(pointer);
            ThrowInvalidCast(Platform::TypeName<V>());
        }
    }

    // Whether As<V>() succeeds with a value (an empty reference is not a V).
    template <class V>
    bool Is() const {
        if constexpr (isSharedPointer<V>)
            return TryGet<BoundTypeOf<V>>() != nullptr;
        else
            return root != nullptr && type == Type::Of<V>();
    }

    // The value made as exactly T, without a type test: MadeAs() must be Type::Of<T>(). The
    // container's look-up path.
    template <class T>
    ValueOf<T> Get() const {
        if constexpr (PlainValue<T>)
            return *static_cast<const T*>(pointer);
        else
            return std::shared_ptr<T>(root, static_cast<T*>(pointer));
    }

    const std::shared_ptr<Object>& Root() const noexcept { return root; }

private:
    [[noreturn]] void ThrowInvalidCast(const std::string& target) const;

    std::shared_ptr<Object> root;  // the object itself, or the box that holds it
    Detail::Box* box = nullptr;    // the box, when root is one
    void* pointer = nullptr;       // the value as its MadeAs() type
    Type type;
    bool plain = false;
};

}  // namespace Qor
