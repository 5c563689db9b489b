#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/Initalizables/Type.h"
#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/OrderedMap.h"

namespace Qor {

namespace Detail {

class KeyBox {
public:
    virtual ~KeyBox() = default;
    virtual Type KeyType() const noexcept = 0;
    virtual bool Equals(const KeyBox& other) const = 0;
    virtual std::size_t Hash() const = 0;
    virtual std::string ToString() const = 0;
    virtual const void* Pointer() const noexcept = 0;
};

template <class T>
class KeyBoxOf final : public KeyBox {
public:
    explicit KeyBoxOf(T value) : value(std::move(value)) {}
    Type KeyType() const noexcept override { return Type::Of<T>(); }
    bool Equals(const KeyBox& other) const override {
        return other.KeyType() == KeyType() &&
               static_cast<bool>(value == *static_cast<const T*>(other.Pointer()));
    }
    std::size_t Hash() const override { return std::hash<T>{}(value); }
    std::string ToString() const override {
        if constexpr (std::is_enum_v<T>)
            return Platform::Format("{0}", static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (Platform::Detail::FormattableKey<T>)
            return Platform::Format("{0}", value);
        else
            return Platform::TypeName<T>();
    }
    const void* Pointer() const noexcept override { return &value; }

private:
    T value;
};

}  // namespace Detail

// A value that a key of another type than text can be: copyable, equality-comparable and hashable.
template <class T>
concept KeyValue =
    !std::is_convertible_v<const T&, std::string_view> && std::copy_constructible<T> &&
    std::equality_comparable<T> && requires(const T& value) {
    { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

// The key of a binding: any value compared by equality. Keys are texts by convention and the
// empty text "" is the default key; a key of another type (an integer, an enumeration, ...) is
// equal only to a key of the same type and value, never to a text (the key 1 is not "1").
//
// Text keys are held inline, so making one from a short literal does not allocate.
class Key {
public:
    Key() = default;
    Key(std::string text) : text(std::move(text)) {}   // NOLINT: a text is a key
    Key(std::string_view text) : text(text) {}         // NOLINT
    Key(const char* text) : text(text ? text : "") {}  // NOLINT

    // A number or an enumeration is a key as it is.
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
        Key(T value)  // NOLINT(google-explicit-constructor): numbers are keys
        : box(std::make_shared<const Detail::KeyBoxOf<T>>(value)) {}

    // A key of any other value type.
    template <class T>
    requires(!std::is_same_v<T, Key> && KeyValue<T>) static Key Of(const T& value) {
        Key key;
        key.box = std::make_shared<const Detail::KeyBoxOf<T>>(value);
        return key;
    }

    bool IsText() const noexcept { return box == nullptr; }
    // The text of a text key; "" for a key of another type.
    const std::string& Text() const noexcept { return text; }
    // std::string for a text key.
    Type KeyType() const noexcept { return box ? box->KeyType() : Type::Of<std::string>(); }

    // The key as a K: the text for K = std::string, the value for a key made from a K; anything
    // else is an InvalidCastException "Unable to cast object of type '<key type>' to type '<K>'.".
    template <class K>
    K As() const {
        if constexpr (std::is_same_v<K, std::string>) {
            if (IsText()) return text;
        } else {
            if (box && box->KeyType() == Type::Of<K>())
                return *static_cast<const K*>(box->Pointer());
        }
        throw Platform::UnableToCast(KeyType().FullName(), Platform::TypeName<K>());
    }

    // The text of a text key; the value written by Format for numbers (enumerations by their
    // number); the type's name for other keys.
    std::string ToString() const { return box ? box->ToString() : text; }
    std::string ToString(std::string_view, const Platform::Culture&) const { return ToString(); }

    std::size_t Hash() const { return box ? box->Hash() : std::hash<std::string_view>{}(text); }

    friend bool operator==(const Key& a, const Key& b) {
        if (a.box == nullptr || b.box == nullptr) return a.box == b.box && a.text == b.text;
        return a.box == b.box || a.box->Equals(*b.box);
    }

private:
    std::string text;
    std::shared_ptr<const Detail::KeyBox> box;
};

}  // namespace Qor

template <>
struct std::hash<Qor::Key> {
    std::size_t operator()(const Qor::Key& key) const { return key.Hash(); }
};
