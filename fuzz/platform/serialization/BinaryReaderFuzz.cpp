// Feeds arbitrary bytes to the binary object reader through a record that uses every kind of
// member: a defect must be a SerializationException, never a crash, an over-read or an
// allocation out of proportion to the input. Whatever reads must write and read back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "fuzz/support/MallocLimit.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/serialization/Record.h"

namespace {

namespace S = Qor::Platform::Serialization;

struct Pair {
    std::int32_t First = 0;
    std::int32_t Second = 0;
    static constexpr auto SerializedFields() {
        return S::Members(QOR_MEMBER(Pair, First), QOR_MEMBER(Pair, Second));
    }
};

struct Leaf {
    double Mantissa = 0;
    std::int64_t Exponent = 0;
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Leaf, Mantissa), QOR_MEMBER(Leaf, Exponent));
    }
};

struct Branch {
    bool Flag = false;
    std::optional<std::string> Name;
    std::vector<std::int32_t> Numbers;
    std::vector<Pair> Pairs;
    std::map<std::string, std::shared_ptr<Leaf>> Leaves;
    std::map<std::string, std::vector<std::int32_t>> Lists;
    std::set<std::string> Tags;
    std::optional<Leaf> Packed;
    static constexpr auto SerializedMembers() {
        return S::Members(
            S::EmptySlot("Unused"), QOR_MEMBER(Branch, Flag), QOR_MEMBER(Branch, Name),
            QOR_MEMBER(Branch, Numbers), QOR_MEMBER(Branch, Pairs), QOR_MEMBER(Branch, Leaves),
            QOR_MEMBER(Branch, Lists), QOR_MEMBER(Branch, Tags), QOR_MEMBER(Branch, Packed));
    }
};

struct Root {
    std::map<std::string, std::shared_ptr<Branch>> Branches;
    std::shared_ptr<Branch> Main;
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Root, Branches), QOR_MEMBER(Root, Main));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    std::shared_ptr<Root> root;
    try {
        root = S::Deserialize<std::shared_ptr<Root>>(input);
    } catch (const Qor::Platform::SerializationException&) {
        return 0;
    }
    // What was read is written in the canonical form, which must read back to itself.
    const auto bytes = S::Serialize(root);
    const auto again = S::Serialize(S::Deserialize<std::shared_ptr<Root>>(bytes));
    if (again != bytes) std::abort();
    return 0;
}
