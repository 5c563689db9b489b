#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Culture.h"

namespace Qor::Platform {

// Customisation point: a type T becomes a format argument by specialising Formatter<T> with
//   static void Append(std::string& out, const T& value, std::string_view format, const Culture&);
// where `format` is the text after ":" in "{0:format}" ("" when absent). Alternatively T may
// have a member `std::string ToString(std::string_view format, const Culture&) const`.
template <class T, class = void>
struct Formatter;

// A borrowed, type-erased reference to one format argument. Valid only during the call it is
// passed to.
class FormatArg {
public:
    using AppendFn = void (*)(std::string& out, const void* value, std::string_view format,
                              const Culture& culture);
    FormatArg(const void* value, AppendFn append) : value(value), append(append) {}
    void AppendTo(std::string& out, std::string_view format, const Culture& culture) const {
        append(out, value, format, culture);
    }

private:
    const void* value;
    AppendFn append;
};

template <class T>
FormatArg MakeFormatArg(const T& value);

// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" for braces, as in
// "Key {0} already bound to type {1}", "{0:N0}", "{0,5}", "{0,-5:F2}". Numbers follow the
// culture; texts are copied as they are. An index with no argument, a malformed item or an
// unknown number pattern is a FormatException, never a crash or a partial text.
std::string FormatWith(const Culture& culture, std::string_view pattern,
                       std::span<const FormatArg> args);

template <class... Args>
std::string Format(const Culture& culture, std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {MakeFormatArg(args)..., FormatArg(nullptr, nullptr)};
    return FormatWith(culture, pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Under Culture::Current().
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return Format(Culture::Current(), pattern, args...);
}

// Number patterns, standard ("N0", "F2", "P0", "E2", "G", "G5", "R", "D3", "X"; case of the
// letter as documented by each) and custom ("0.#", "0.##", "#,##0.00", "0%", "0.0E+00",
// sections with ";"). An empty format is "G". Unknown standard letters are a FormatException.
// A float is formatted from its own 32-bit value (7 significant digits where the rules say
// "precision of the type"), a double from its 15/17.
std::string ToString(double value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
std::string ToString(float value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
std::string ToString(std::int64_t value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
std::string ToString(std::uint64_t value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
inline std::string ToString(int value, std::string_view format = {},
                            const Culture& culture = Culture::Current()) {
    return ToString(static_cast<std::int64_t>(value), format, culture);
}

// Invariant parsing (culture-independent): surrounding white space, a leading sign, digits with
// "," groups, "." decimal point, "E"/"e" exponent, and "Infinity", "-Infinity", "NaN" for
// doubles; white space, sign and digits for integers. False (value untouched) when the whole
// text is not one number or an integer does not fit.
bool TryParseDouble(std::string_view text, double& value);
bool TryParseInt64(std::string_view text, std::int64_t& value);
bool TryParseInt32(std::string_view text, std::int32_t& value);

// ---- implementation details -------------------------------------------------------------

namespace Detail {
void AppendText(std::string& out, std::string_view text, std::string_view format);
template <class T>
concept HasToString = requires(const T& t, std::string_view f, const Culture& c) {
    { t.ToString(f, c) } -> std::convertible_to<std::string>;
};
}  // namespace Detail

template <class T>
struct Formatter<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                                     !std::is_same_v<T, char>>> {
    static void Append(std::string& out, const T& value, std::string_view format,
                       const Culture& culture) {
        if constexpr (std::is_floating_point_v<T>) {
            if constexpr (std::is_same_v<T, float>)
                out += ToString(value, format, culture);
            else
                out += ToString(static_cast<double>(value), format, culture);
        } else if constexpr (std::is_signed_v<T>) {
            out += ToString(static_cast<std::int64_t>(value), format, culture);
        } else {
            out += ToString(static_cast<std::uint64_t>(value), format, culture);
        }
    }
};

template <>
struct Formatter<bool> {
    static void Append(std::string& out, const bool& value, std::string_view, const Culture&) {
        out += value ? "True" : "False";
    }
};

template <>
struct Formatter<char> {
    static void Append(std::string& out, const char& value, std::string_view, const Culture&) {
        out += value;
    }
};

template <class T>
struct Formatter<T, std::enable_if_t<std::is_convertible_v<const T&, std::string_view>>> {
    static void Append(std::string& out, const T& value, std::string_view format, const Culture&) {
        Detail::AppendText(out, std::string_view(value), format);
    }
};

template <class T>
struct Formatter<T, std::enable_if_t<Detail::HasToString<T>>> {
    static void Append(std::string& out, const T& value, std::string_view format,
                       const Culture& culture) {
        out += value.ToString(format, culture);
    }
};

template <class T>
FormatArg MakeFormatArg(const T& value) {
    if constexpr (std::is_array_v<T>) {  // a string literal: the array is its first character
        return FormatArg(&value[0], [](std::string& out, const void* v, std::string_view format,
                                       const Culture&) {
            Detail::AppendText(out, std::string_view(static_cast<const char*>(v)), format);
        });
    } else {
        using F = Formatter<T>;
        return FormatArg(&value, [](std::string& out, const void* v, std::string_view format,
                                    const Culture& culture) {
            F::Append(out, *static_cast<const T*>(v), format, culture);
        });
    }
}

}  // namespace Qor::Platform
