#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Codec.h"
#include "platform/serialization/Record.h"
#include "platform/serialization/TreeReader.h"
#include "platform/serialization/TreeWriter.h"

// The tree form of a value: the shape in which JSON (JsonCodec.h) and any other text format
// holds it. It is walked from the same member lists as the binary layout (Record.h), so a record
// has one list of members for both.
//
//   record, packed fields    an object of the members in declaration order, keyed by their names
//                            (empty slots left out); reading ignores unknown names, and members
//                            missing from the object keep their starting values
//   shared, optional record  null when absent
//   list, set                an array of the elements; null reads as empty
//   map with text keys       an object keyed by them, in the map's order; null reads as empty
//   any other map            an array of [key, value] arrays; null reads as empty
//   bool, integer, enum      a boolean, an integer (an enumeration its underlying integer)
//   float, double            a number; the format spells NaN and the infinities
//   text                     a text; an absent text is null
//   date-time with offset    a date-time; the format spells it
//
// Reading follows the binary rules otherwise: a record's after-read step runs once it is read,
// and a key or element that occurs twice is a defect (TreeReader::FailDuplicateKey / ...Element).
//
// A type with its own Codec<T> (a held BigDouble) gives its own TreeCodec<T> beside it:
//   static void Write(TreeWriter&, const T&);
//   static void Read(TreeReader&, T&);           // reads into a value that starts at its current
//                                                // contents

namespace Qor::Platform::Serialization {

template <class T, class Enable = void>
struct TreeCodec;

template <class T>
concept TreeEncodable = requires(TreeWriter& writer, const T& value) {
    TreeCodec<T>::Write(writer, value);
};

template <>
struct TreeCodec<bool> {
    static void Write(TreeWriter& writer, bool value) { writer.WriteBool(value); }
    static void Read(TreeReader& reader, bool& value) { value = reader.ReadBool(); }
};

template <class T>
struct TreeCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                     !std::is_same_v<T, char>>> {
    static void Write(TreeWriter& writer, T value) {
        if constexpr (std::is_signed_v<T>)
            writer.WriteInteger(value);
        else
            writer.WriteUnsigned(value);
    }
    static void Read(TreeReader& reader, T& value) {
        if constexpr (std::is_signed_v<T>)
            value = static_cast<T>(
                reader.ReadInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            value = static_cast<T>(reader.ReadUnsigned(std::numeric_limits<T>::max()));
    }
};

template <class T>
struct TreeCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "only binary32 and binary64 are encoded");
    static void Write(TreeWriter& writer, T value) {
        writer.WriteDouble(static_cast<double>(value));
    }
    static void Read(TreeReader& reader, T& value) {
        if constexpr (sizeof(T) == 4)
            value = reader.ReadFloat();
        else
            value = reader.ReadDouble();
    }
};

template <class T>
struct TreeCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(TreeWriter& writer, T value) {
        TreeCodec<Underlying>::Write(writer, static_cast<Underlying>(value));
    }
    static void Read(TreeReader& reader, T& value) {
        Underlying raw{};
        TreeCodec<Underlying>::Read(reader, raw);
        value = static_cast<T>(raw);
    }
};

template <>
struct TreeCodec<std::string> {
    static void Write(TreeWriter& writer, const std::string& value) { writer.WriteText(value); }
    static void Read(TreeReader& reader, std::string& value) { value = reader.ReadText(); }
};

template <>
struct TreeCodec<std::optional<std::string>> {
    static void Write(TreeWriter& writer, const std::optional<std::string>& value) {
        if (value)
            writer.WriteText(*value);
        else
            writer.WriteNull();
    }
    static void Read(TreeReader& reader, std::optional<std::string>& value) {
        value = reader.ReadOptionalText();
    }
};

template <>
struct TreeCodec<DateTimeOffset> {
    static void Write(TreeWriter& writer, const DateTimeOffset& value) {
        writer.WriteDateTime(value);
    }
    static void Read(TreeReader& reader, DateTimeOffset& value) { value = reader.ReadDateTime(); }
};

template <class T, class Allocator>
struct TreeCodec<std::vector<T, Allocator>> {
    static void Write(TreeWriter& writer, const std::vector<T, Allocator>& list) {
        writer.BeginArray();
        for (const auto& element : list) TreeCodec<T>::Write(writer, element);
        writer.EndArray();
    }
    static void Read(TreeReader& reader, std::vector<T, Allocator>& list) {
        std::vector<T, Allocator> result;
        if (!reader.IsNull()) {
            const std::size_t count = reader.BeginArray(TreeReader::ArrayShape::List);
            result.reserve(count);  // the tree holds that many nodes already
            for (std::size_t i = 0; i < count; ++i) {
                T element{};
                reader.EnterElement(i);
                TreeCodec<T>::Read(reader, element);
                reader.Leave();
                result.push_back(std::move(element));
            }
        }
        list = std::move(result);
    }
};

template <Detail::MapLike Map>
struct TreeCodec<Map> {
    using Key = std::remove_cv_t<typename Map::key_type>;
    using Value = typename Map::mapped_type;
    static constexpr bool TextKeys = std::is_same_v<Key, std::string>;

    static void Write(TreeWriter& writer, const Map& map) {
        if constexpr (TextKeys) {
            writer.BeginObject();
            for (const auto& [key, value] : map) {
                writer.WriteKey(key);
                TreeCodec<Value>::Write(writer, value);
            }
            writer.EndObject();
        } else {
            writer.BeginArray();
            for (const auto& [key, value] : map) {
                writer.BeginArray();
                TreeCodec<Key>::Write(writer, key);
                TreeCodec<Value>::Write(writer, value);
                writer.EndArray();
            }
            writer.EndArray();
        }
    }
    static void Read(TreeReader& reader, Map& map) {
        Map result{};
        if (!reader.IsNull()) {
            if constexpr (TextKeys) {
                const std::size_t count = reader.BeginObject();
                for (std::size_t i = 0; i < count; ++i) {
                    Key key = reader.EnterMemberAt(i);
                    Value value{};
                    TreeCodec<Value>::Read(reader, value);
                    reader.Leave();
                    if (!Detail::AddEntry(result, std::move(key), std::move(value)))
                        reader.FailDuplicateKey();
                }
            } else {
                const std::size_t count = reader.BeginArray(TreeReader::ArrayShape::Pairs);
                for (std::size_t i = 0; i < count; ++i) {
                    reader.EnterElement(i);
                    reader.BeginArray(TreeReader::ArrayShape::Pair);
                    Key key{};
                    reader.EnterElement(0);
                    TreeCodec<Key>::Read(reader, key);
                    reader.Leave();
                    Value value{};
                    reader.EnterElement(1);
                    TreeCodec<Value>::Read(reader, value);
                    reader.Leave();
                    reader.Leave();
                    if (!Detail::AddEntry(result, std::move(key), std::move(value)))
                        reader.FailDuplicateKey();
                }
            }
        }
        map = std::move(result);
    }
};

template <Detail::SetLike Set>
struct TreeCodec<Set> {
    using Element = std::remove_cv_t<typename Set::value_type>;
    static void Write(TreeWriter& writer, const Set& set) {
        writer.BeginArray();
        for (const auto& element : set) TreeCodec<Element>::Write(writer, element);
        writer.EndArray();
    }
    static void Read(TreeReader& reader, Set& set) {
        Set result{};
        if (!reader.IsNull()) {
            const std::size_t count = reader.BeginArray(TreeReader::ArrayShape::List);
            for (std::size_t i = 0; i < count; ++i) {
                Element element{};
                reader.EnterElement(i);
                TreeCodec<Element>::Read(reader, element);
                reader.Leave();
                if (!Detail::AddElement(result, std::move(element))) reader.FailDuplicateElement();
            }
        }
        set = std::move(result);
    }
};

namespace Detail {

// Writes the members of a record or packed type as one object, in declaration order.
template <class T, class Members>
void WriteTreeMembers(TreeWriter& writer, const T& value, const Members& members) {
    writer.BeginObject();
    ForEachIndexed(members, [&](const auto& member, auto) {
        if constexpr (!IsEmptySlot<decltype(member)>) {
            using V = typename std::remove_cvref_t<decltype(member)>::Value;
            writer.WriteKey(member.name);
            TreeCodec<V>::Write(writer, member.Get(value));
        }
    });
    writer.EndObject();
}

// Reads the members the current object holds into `value`, which holds the starting values.
template <class T, class Members>
void ReadTreeMembers(TreeReader& reader, T& value, const Members& members) {
    reader.BeginObject();
    ForEachIndexed(members, [&](const auto& member, auto) {
        if constexpr (!IsEmptySlot<decltype(member)>) {
            using V = typename std::remove_cvref_t<decltype(member)>::Value;
            if (reader.EnterMember(member.name)) {
                member.Update(value, [&](V& held) { TreeCodec<V>::Read(reader, held); });
                reader.Leave();
            }
        }
    });
}

template <class R>
void WriteTreeRecord(TreeWriter& writer, const R& record) {
    static constexpr auto members = R::SerializedMembers();
    WriteTreeMembers(writer, record, members);
}

template <class R>
void ReadTreeRecord(TreeReader& reader, R& record) {
    static constexpr auto members = R::SerializedMembers();
    ReadTreeMembers(reader, record, members);
    if constexpr (HasOnDeserialized<R>) record.OnDeserialized();
}

}  // namespace Detail

// A record held by value: an object, never null.
template <Record R>
struct TreeCodec<R> {
    static void Write(TreeWriter& writer, const R& record) {
        Detail::WriteTreeRecord(writer, record);
    }
    static void Read(TreeReader& reader, R& record) { Detail::ReadTreeRecord(reader, record); }
};

// A shared record: null when absent; a present one is read into a new default-constructed
// object, which is then shared.
template <Record R>
struct TreeCodec<std::shared_ptr<R>> {
    static void Write(TreeWriter& writer, const std::shared_ptr<R>& record) {
        if (record)
            Detail::WriteTreeRecord(writer, *record);
        else
            writer.WriteNull();
    }
    static void Read(TreeReader& reader, std::shared_ptr<R>& record) {
        if (reader.IsNull()) {
            record.reset();
            return;
        }
        auto result = std::make_shared<R>();
        Detail::ReadTreeRecord(reader, *result);
        record = std::move(result);
    }
};

// An optional record: null when absent; a present one is read starting from the values the
// optional already holds, or from a default-constructed record.
template <Record R>
struct TreeCodec<std::optional<R>> {
    static void Write(TreeWriter& writer, const std::optional<R>& record) {
        if (record)
            Detail::WriteTreeRecord(writer, *record);
        else
            writer.WriteNull();
    }
    static void Read(TreeReader& reader, std::optional<R>& record) {
        if (reader.IsNull()) {
            record.reset();
            return;
        }
        R result = record ? *record : R{};
        Detail::ReadTreeRecord(reader, result);
        record = std::move(result);
    }
};

// Packed fields: an object of the fields, like a record's members (no after-read step).
template <PackedFields P>
struct TreeCodec<P> {
    static constexpr auto fields = P::SerializedFields();
    static void Write(TreeWriter& writer, const P& value) {
        Detail::WriteTreeMembers(writer, value, fields);
    }
    static void Read(TreeReader& reader, P& value) {
        Detail::ReadTreeMembers(reader, value, fields);
    }
};

}  // namespace Qor::Platform::Serialization
