#pragma once
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/BinaryReader.h"
#include "platform/serialization/BinaryWriter.h"

namespace Qor::Platform::Serialization {

// How one type is written and read in the binary object layout. A specialisation provides:
//   static constexpr std::size_t MinSize;                    // fewest bytes any encoding takes
//   static void Write(BinaryWriter&, const T&);
//   static void Read(BinaryReader&, T&);                     // reads into a value that starts at
//                                                            // its current contents
// Records (types declaring SerializedMembers(), see Record.h) get theirs generically; so do
// integers, floating point, bool, enumerations, texts, lists, maps and sets. The tree form that
// JSON is written from is the separate TreeCodec<T> (TreeCodec.h), walking the same members.
template <class T, class Enable = void>
struct Codec;

template <class T>
concept Encodable = requires {
    Codec<T>::MinSize;
};

template <>
struct Codec<bool> {
    static constexpr std::size_t MinSize = 1;
    static void Write(BinaryWriter& writer, bool value) { writer.WriteBool(value); }
    static void Read(BinaryReader& reader, bool& value) { value = reader.ReadBool(); }
};

// Fixed-width integers: their own width, little-endian two's complement.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                 !std::is_same_v<T, char>>> {
    static constexpr std::size_t MinSize = sizeof(T);
    static void Write(BinaryWriter& writer, T value) {
        using U = std::make_unsigned_t<T>;
        const auto bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            writer.WriteByte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    static void Read(BinaryReader& reader, T& value) {
        using U = std::make_unsigned_t<T>;
        const auto raw = reader.ReadBytes(sizeof(T));
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(raw[i]) << (8 * i)));
        value = static_cast<T>(bits);
    }
};

// IEEE 754 binary32 and binary64, NaN and the infinities included.
template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "only binary32 and binary64 are encoded");
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    static constexpr std::size_t MinSize = sizeof(T);
    static void Write(BinaryWriter& writer, T value) {
        Codec<Bits>::Write(writer, std::bit_cast<Bits>(value));
    }
    static void Read(BinaryReader& reader, T& value) {
        Bits bits = 0;
        Codec<Bits>::Read(reader, bits);
        value = std::bit_cast<T>(bits);
    }
};

// An enumeration: its underlying integer (4 bytes for the usual 32-bit enumerations). Any value
// of the underlying type is accepted, as a later version may add enumerators.
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static constexpr std::size_t MinSize = sizeof(Underlying);
    static void Write(BinaryWriter& writer, T value) {
        Codec<Underlying>::Write(writer, static_cast<Underlying>(value));
    }
    static void Read(BinaryReader& reader, T& value) {
        Underlying raw{};
        Codec<Underlying>::Read(reader, raw);
        value = static_cast<T>(raw);
    }
};

// A text that is always present (map keys, set elements, required names). Reading no text
// (header -1) into it is a defect.
template <>
struct Codec<std::string> {
    static constexpr std::size_t MinSize = 4;
    static void Write(BinaryWriter& writer, const std::string& value) { writer.WriteText(value); }
    static void Read(BinaryReader& reader, std::string& value) { value = reader.ReadText(); }
};

// A text that may be absent: no text is the header -1.
template <>
struct Codec<std::optional<std::string>> {
    static constexpr std::size_t MinSize = 4;
    static void Write(BinaryWriter& writer, const std::optional<std::string>& value) {
        writer.WriteOptionalText(value);
    }
    static void Read(BinaryReader& reader, std::optional<std::string>& value) {
        value = reader.ReadOptionalText();
    }
};

// A date-time with offset: 16 bytes. The UTC instant as ticks of 100 ns since 0001-01-01 (8
// bytes; the top two bits, a kind, are 0), the offset from UTC in minutes (2 bytes), then 6
// padding bytes written as 0 and not read. The zero date-time is sixteen 0 bytes. Ticks beyond
// 9999-12-31, a kind, an offset beyond 14 hours or a clock time out of range are defects.
template <>
struct Codec<DateTimeOffset> {
    static constexpr std::size_t MinSize = 16;
    static void Write(BinaryWriter& writer, const DateTimeOffset& value) {
        writer.WriteInt64(value.UtcTicks());
        writer.WriteInt16(static_cast<std::int16_t>(value.OffsetMinutes()));
        writer.WriteZeros(6);
    }
    static void Read(BinaryReader& reader, DateTimeOffset& value) {
        const std::size_t start = reader.Offset();
        const std::uint64_t ticks = reader.ReadUInt64();
        const std::int16_t offset = reader.ReadInt16();
        reader.Skip(6);
        if (ticks > static_cast<std::uint64_t>(DateTimeOffset::MaxTicks))
            reader.FailAt(start, "Date-time ticks " + std::to_string(ticks) + " out of range");
        if (offset < -DateTimeOffset::MaxOffsetMinutes || offset > DateTimeOffset::MaxOffsetMinutes)
            reader.FailAt(
                start, "Date-time offset of " + std::to_string(offset) + " minutes out of range");
        const auto utcTicks = static_cast<std::int64_t>(ticks);
        const std::int64_t clockTicks = utcTicks + offset * TimeSpan::TicksPerMinute;
        if (clockTicks < DateTimeOffset::MinTicks || clockTicks > DateTimeOffset::MaxTicks)
            reader.FailAt(start, "Date-time clock time out of range");
        value = DateTimeOffset::FromUtcTicks(utcTicks, TimeSpan(offset * TimeSpan::TicksPerMinute));
    }
};

// A list: the count, then each element. In memory a list is never absent: a stored absent list
// (count -1) reads as an empty one, and an empty list is written with count 0.
template <class T, class Allocator>
struct Codec<std::vector<T, Allocator>> {
    static constexpr std::size_t MinSize = 4;
    static void Write(BinaryWriter& writer, const std::vector<T, Allocator>& list) {
        writer.WriteCount(list.size());
        for (const auto& element : list) Codec<T>::Write(writer, element);
    }
    static void Read(BinaryReader& reader, std::vector<T, Allocator>& list) {
        std::vector<T, Allocator> result;
        if (const auto count = reader.ReadCount(Codec<T>::MinSize)) {
            result.reserve(*count);  // bounded by the bytes left, see ReadCount
            for (std::size_t i = 0; i < *count; ++i) {
                T element{};
                Codec<T>::Read(reader, element);
                result.push_back(std::move(element));
            }
        }
        list = std::move(result);
    }
};

namespace Detail {

// Adds an entry to a map or an element to a set; false when the key is already there. Works with
// the standard containers and with containers offering TryAdd / Add.
template <class Map, class Key, class Value>
bool AddEntry(Map& map, Key&& key, Value&& value) {
    if constexpr (requires {
                      { map.TryAdd(std::move(key), std::move(value)) } -> std::same_as<bool>;
                  })
        return map.TryAdd(std::forward<Key>(key), std::forward<Value>(value));
    else
        return map.emplace(std::forward<Key>(key), std::forward<Value>(value)).second;
}

template <class Set, class Key>
bool AddElement(Set& set, Key&& key) {
    if constexpr (requires {
                      { set.Add(std::move(key)) } -> std::same_as<bool>;
                  })
        return set.Add(std::forward<Key>(key));
    else
        return set.insert(std::forward<Key>(key)).second;
}

// The number of entries of a standard container (size) or of ours (Count).
template <class Container>
concept Sized = requires(const Container& container) {
    { container.size() } -> std::convertible_to<std::size_t>;
}
|| requires(const Container& container) {
    { container.Count() } -> std::convertible_to<std::size_t>;
};

template <class Container>
std::size_t SizeOf(const Container& container) {
    if constexpr (requires { container.Count(); })
        return container.Count();
    else
        return container.size();
}

template <class Map>
concept MapLike = Sized<Map> && requires(const Map& map) {
    typename Map::key_type;
    typename Map::mapped_type;
    map.begin();
    map.end();
};

template <class Set>
concept SetLike = !MapLike<Set> && Sized<Set> && requires(const Set& set) {
    typename Set::key_type;
    typename Set::value_type;
    set.begin();
    set.end();
}
&&std::same_as<typename Set::key_type, typename Set::value_type>;

}  // namespace Detail

// A map: the count, then key and value of each entry in the map's enumeration order. Entries are
// added in file order and a key that occurs twice is a defect. In memory a map is never absent:
// a stored absent map reads as an empty one.
template <Detail::MapLike Map>
struct Codec<Map> {
    using Key = std::remove_cv_t<typename Map::key_type>;
    using Value = typename Map::mapped_type;
    static constexpr std::size_t MinSize = 4;
    static constexpr bool TextKeys = std::is_same_v<Key, std::string>;

    static void Write(BinaryWriter& writer, const Map& map) {
        writer.WriteCount(Detail::SizeOf(map));
        for (const auto& [key, value] : map) {
            Codec<Key>::Write(writer, key);
            Codec<Value>::Write(writer, value);
        }
    }
    static void Read(BinaryReader& reader, Map& map) {
        Map result{};
        if (const auto count = reader.ReadCount(Codec<Key>::MinSize + Codec<Value>::MinSize)) {
            for (std::size_t i = 0; i < *count; ++i) {
                const std::size_t entryOffset = reader.Offset();
                Key key{};
                Codec<Key>::Read(reader, key);
                Value value{};
                Codec<Value>::Read(reader, value);
                if (!Detail::AddEntry(result, std::move(key), std::move(value)))
                    reader.FailAt(entryOffset, "Duplicate key in map");
            }
        }
        map = std::move(result);
    }
};

// A set: the count, then each element in the set's enumeration order. An element that occurs
// twice is a defect; an absent set reads as an empty one.
template <Detail::SetLike Set>
struct Codec<Set> {
    using Element = std::remove_cv_t<typename Set::value_type>;
    static constexpr std::size_t MinSize = 4;
    static void Write(BinaryWriter& writer, const Set& set) {
        writer.WriteCount(Detail::SizeOf(set));
        for (const auto& element : set) Codec<Element>::Write(writer, element);
    }
    static void Read(BinaryReader& reader, Set& set) {
        Set result{};
        if (const auto count = reader.ReadCount(Codec<Element>::MinSize)) {
            for (std::size_t i = 0; i < *count; ++i) {
                const std::size_t elementOffset = reader.Offset();
                Element element{};
                Codec<Element>::Read(reader, element);
                if (!Detail::AddElement(result, std::move(element)))
                    reader.FailAt(elementOffset, "Duplicate element in set");
            }
        }
        set = std::move(result);
    }
};

}  // namespace Qor::Platform::Serialization
