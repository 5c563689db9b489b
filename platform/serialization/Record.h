#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"
#include "platform/serialization/Codec.h"
#include "platform/serialization/ObjectLayout.h"

// Records: types whose members are written as one version-tolerant object.
//
// A record declares its members once, in declaration order, and that list drives writing,
// reading, member lengths, skipping of unknown members and defaults for missing ones, and the
// tree form that JSON is written from (TreeCodec.h, walking the same list):
//
//     struct ShopSaveData {
//         OrderedMap<std::string, std::int32_t> BoughtCountByOfferId;
//
//         void OnDeserialized();                       // optional after-read step
//         static constexpr auto SerializedMembers() {
//             return Serialization::Members(QOR_MEMBER(ShopSaveData, BoughtCountByOfferId));
//         }
//     };
//
// The binary form of a record is: one byte, the member count n (0 to 249; 0xFF stands for no
// record and nothing follows); n variable-length integers, the byte length of each member's
// encoding; then the member encodings in order. Reading is tolerant of other versions: members
// beyond those the type declares are skipped by their lengths, members the stored record lacks
// and members stored with length 0 keep the values the record's default constructor gave them.
// Each member is decoded within its stated length; bytes it leaves unread are skipped, and a
// member that needs more than its length is a defect. After a record is read, its
// `OnDeserialized()` runs when it has one.
//
// To keep a slot of an older layout that is no longer used, declare `EmptySlot("name")` in its
// place: it is always written with length 0 and skipped when read.
//
// A type whose fields are written back to back with no header at all (a fixed pair inside a
// list) declares `SerializedFields()` instead, with the same member kinds.

namespace Qor::Platform::Serialization {

// A member held in a field.
//
// Every member kind offers the same operations, which each form of a record goes through:
// Write and Read (the binary layout), Get (the value, for other forms to write) and Update
// (runs `update(V&)` on the member's value, for other forms to read into).
template <class R, class V>
struct Member {
    using Record = R;
    using Value = V;
    std::string_view name;
    V R::*field;

    void Write(BinaryWriter& writer, const R& record) const {
        Codec<V>::Write(writer, record.*field);
    }
    void Read(BinaryReader& reader, R& record) const { Codec<V>::Read(reader, record.*field); }
    const V& Get(const R& record) const { return record.*field; }
    template <class F>
    void Update(R& record, F&& update) const {
        std::forward<F>(update)(record.*field);
    }
};

// A member reached through a getter (`const R& -> V`) and a setter (`(R&, V&&)`). Reading starts
// from the getter's value, so a member the stored record lacks keeps it.
template <class R, class V, class Getter, class Setter>
struct Accessor {
    using Record = R;
    using Value = V;
    std::string_view name;
    Getter get;
    Setter set;

    void Write(BinaryWriter& writer, const R& record) const {
        Codec<V>::Write(writer, get(record));
    }
    void Read(BinaryReader& reader, R& record) const {
        V value = get(record);
        Codec<V>::Read(reader, value);
        set(record, std::move(value));
    }
    V Get(const R& record) const { return get(record); }
    template <class F>
    void Update(R& record, F&& update) const {
        V value = get(record);
        std::forward<F>(update)(value);
        set(record, std::move(value));
    }
};

// A slot that holds nothing: written with length 0, skipped when read, absent from the tree form.
struct EmptySlot {
    using Value = void;
    std::string_view name;
    constexpr explicit EmptySlot(std::string_view name) : name(name) {}
};

template <class V, class R, class Get, class Set>
constexpr Accessor<R, V, Get, Set> MakeAccessor(std::string_view name, Get get, Set set) {
    return {name, get, set};
}

template <class... M>
constexpr std::tuple<M...> Members(M... members) {
    static_assert(sizeof...(M) <= 249, "a record has at most 249 members");
    return std::tuple<M...>{members...};
}

template <class T>
concept Record = requires {
    T::SerializedMembers();
};

template <class T>
concept PackedFields = requires {
    T::SerializedFields();
};

template <class T>
concept HasOnDeserialized = requires(T& value) {
    value.OnDeserialized();
};

namespace Detail {

template <class M>
constexpr bool IsEmptySlot = std::is_same_v<std::remove_cvref_t<M>, EmptySlot>;

template <class Tuple, class F>
constexpr void ForEachIndexed(const Tuple& tuple, F&& f) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(std::get<I>(tuple), std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

template <class M>
constexpr std::size_t MemberMinSize() {
    if constexpr (IsEmptySlot<M>)
        return 0;
    else
        return Codec<typename M::Value>::MinSize;
}

template <class R>
void WriteRecord(BinaryWriter& writer, const R& record) {
    static constexpr auto members = R::SerializedMembers();
    ObjectWriter object(writer);
    ForEachIndexed(members, [&](const auto& member, auto) {
        if constexpr (IsEmptySlot<decltype(member)>)
            object.EmptyMember();
        else
            object.Member([&](BinaryWriter& out) { member.Write(out, record); });
    });
    object.Finish();
}

// Reads the members of a present record into `record`, which holds the starting values.
template <class R>
void ReadRecordMembers(BinaryReader& reader, R& record) {
    static constexpr auto members = R::SerializedMembers();
    ObjectReader object(reader);
    ForEachIndexed(members, [&](const auto& member, auto index) {
        if (index >= object.Count()) return;
        BinaryReader section = object.Next();
        if constexpr (!IsEmptySlot<decltype(member)>) {
            if (!section.AtEnd()) member.Read(section, record);
        }
    });
    object.SkipRest();
    if constexpr (HasOnDeserialized<R>) record.OnDeserialized();
}

}  // namespace Detail

// A record held by value is always present: reading the absent object 0xFF into it is a defect.
template <Record R>
struct Codec<R> {
    static constexpr std::size_t MinSize = 1;
    static void Write(BinaryWriter& writer, const R& record) {
        Detail::WriteRecord(writer, record);
    }
    static void Read(BinaryReader& reader, R& record) {
        const std::size_t start = reader.Offset();
        if (ObjectReader::ReadAbsent(reader))
            reader.FailAt(start, "Absent object where " + TypeName<R>() + " is required");
        Detail::ReadRecordMembers(reader, record);
    }
};

// A shared record that may be absent (0xFF). A present record is read into a new
// default-constructed object, which is then shared.
template <Record R>
struct Codec<std::shared_ptr<R>> {
    static constexpr std::size_t MinSize = 1;
    static void Write(BinaryWriter& writer, const std::shared_ptr<R>& record) {
        if (record)
            Detail::WriteRecord(writer, *record);
        else
            writer.WriteByte(ObjectReader::NoObject);
    }
    static void Read(BinaryReader& reader, std::shared_ptr<R>& record) {
        if (ObjectReader::ReadAbsent(reader)) {
            record.reset();
            return;
        }
        auto result = std::make_shared<R>();
        Detail::ReadRecordMembers(reader, *result);
        record = std::move(result);
    }
};

// A record held by value that may be absent (0xFF). A present stored record is read
// starting from the values the optional already holds, or from a default-constructed record.
template <Record R>
struct Codec<std::optional<R>> {
    static constexpr std::size_t MinSize = 1;
    static void Write(BinaryWriter& writer, const std::optional<R>& record) {
        if (record)
            Detail::WriteRecord(writer, *record);
        else
            writer.WriteByte(ObjectReader::NoObject);
    }
    static void Read(BinaryReader& reader, std::optional<R>& record) {
        if (ObjectReader::ReadAbsent(reader)) {
            record.reset();
            return;
        }
        R result = record ? *record : R{};
        Detail::ReadRecordMembers(reader, result);
        record = std::move(result);
    }
};

// Fields written back to back with no header, in declaration order.
template <PackedFields P>
struct Codec<P> {
    static constexpr auto fields = P::SerializedFields();
    static constexpr std::size_t MinSize = [] {
        std::size_t total = 0;
        Detail::ForEachIndexed(fields, [&](const auto& field, auto) {
            total += Detail::MemberMinSize<std::remove_cvref_t<decltype(field)>>();
        });
        return total;
    }();
    static void Write(BinaryWriter& writer, const P& value) {
        Detail::ForEachIndexed(fields,
                               [&](const auto& field, auto) { field.Write(writer, value); });
    }
    static void Read(BinaryReader& reader, P& value) {
        Detail::ForEachIndexed(fields, [&](const auto& field, auto) { field.Read(reader, value); });
    }
};

// Gives every absent (null) record value of a map a new default-constructed record, so that code
// reading a loaded map never meets a null entry. For after-read steps of records holding maps of
// shared records.
template <class Map>
void ReplaceAbsentRecords(Map& map) {
    for (auto& [key, value] : map) {
        if (!value) value = std::make_shared<typename Map::mapped_type::element_type>();
    }
}

}  // namespace Qor::Platform::Serialization

// A member declared by its field: the name is the field's own, so the two cannot disagree.
#define QOR_MEMBER(RecordType, field)                                                 \
    ::Qor::Platform::Serialization::Member<RecordType, decltype(RecordType::field)> { \
#field, &RecordType::field                                                    \
    }
