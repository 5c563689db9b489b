/*
 * Checks UpcastPointer, which turns an untyped object pointer into a pointer to a base class when
 * both classes are known only by their std::type_info. Each row gives the two types, an address
 * and the expected answer; for rows that convert, a static_cast supplies the correct address. The
 * call changes the pointer in place and returns true, or returns false and leaves it as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "platform/core/TypeName.h"

namespace Qor::Platform {
namespace {

// A diamond over a virtual root, a base reached twice without virtual inheritance (ambiguous), a
// private base and a plain (non-polymorphic) hierarchy.
struct Root {
    virtual ~Root() = default;
    int root = 1;
};
// Left and Right both inherit Root virtually, so a Diamond holds a single Root and the conversion
// to it is unambiguous although two paths lead there.
struct Left : virtual Root {
    int left = 2;
};
struct Right : virtual Root {
    int right = 3;
};
// Left and Right cannot both start at the address of the Diamond, so converting to bases tests the
// adjustment of the pointer as well as the answer.
struct Diamond final : Left, Right {
    int diamond = 4;
};
struct Base {
    virtual ~Base() = default;
};
struct First : Base {};
struct Second : Base {};
struct Twice final : First, Second {};  // two Base subobjects: Base is ambiguous
// Left is a base here but not an accessible one, so the conversion must be refused.
struct Hidden final : private Left {};
struct PlainBase {
    int plain = 5;
};
// Without virtual functions the object carries no type information, so the answer has to come from
// the types passed in.
struct PlainDerived final : PlainBase {};
struct Unrelated {
    virtual ~Unrelated() = default;
};

// These objects are static because the table stores their addresses when the tests are registered
// and uses them when they run.
Diamond diamond;
PlainDerived plainDerived;
Hidden hidden;
Twice twice;

struct UpcastCase {
    const char* name;
    const std::type_info* from;
    const std::type_info* to;
    // A void pointer carries no type, so in rows that convert it must already point to the from
    // part of the object. That is why the row starting at Left casts to Left first.
    void* object;
    bool converts;
    const void* expected;  // the converted pointer, when it converts
};

class Upcast : public ::testing::TestWithParam<UpcastCase> {};

TEST_P(Upcast, ConvertsToPublicUnambiguousBasesOnly) {
    const auto& c = GetParam();
    // UpcastPointer overwrites its argument, and the original pointer is still needed for the
    // comparison below.
    void* object = c.object;
    const bool converted = UpcastPointer(*c.from, *c.to, object);
    EXPECT_EQ(converted, c.converts);
    EXPECT_EQ(object, c.converts ? c.expected : c.object);  // unchanged when refused
}

// The Left pointers in the downward and sideways rows really lie in a Diamond, where a
// dynamic_cast would succeed. Refusing them shows that the given types decide, not the actual
// object. The names become parts of test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Classes, Upcast,
    ::testing::Values(
        UpcastCase{"ToItself", &typeid(Diamond), &typeid(Diamond), &diamond, true, &diamond},
        UpcastCase{"ToADirectBase", &typeid(Diamond), &typeid(Right), &diamond, true,
                   static_cast<Right*>(&diamond)},
        UpcastCase{"ToAVirtualRootThroughTwoPaths", &typeid(Diamond), &typeid(Root), &diamond, true,
                   static_cast<Root*>(&diamond)},
        UpcastCase{"FromABaseToItsVirtualRoot", &typeid(Left), &typeid(Root),
                   static_cast<Left*>(&diamond), true, static_cast<Root*>(&diamond)},
        UpcastCase{"ToAPlainBase", &typeid(PlainDerived), &typeid(PlainBase), &plainDerived, true,
                   static_cast<PlainBase*>(&plainDerived)},
        UpcastCase{"NotDownToADerivedClass", &typeid(Left), &typeid(Diamond),
                   static_cast<Left*>(&diamond), false, nullptr},
        UpcastCase{"NotAcrossToASibling", &typeid(Left), &typeid(Right),
                   static_cast<Left*>(&diamond), false, nullptr},
        UpcastCase{"NotToAnUnrelatedClass", &typeid(Diamond), &typeid(Unrelated), &diamond, false,
                   nullptr},
        UpcastCase{"NotToAPrivateBase", &typeid(Hidden), &typeid(Left), &hidden, false, nullptr},
        UpcastCase{"NotToAnAmbiguousBase", &typeid(Twice), &typeid(Base), &twice, false, nullptr},
        UpcastCase{"NotToATypeThatIsNoClass", &typeid(Diamond), &typeid(int), &diamond, false,
                   nullptr},
        UpcastCase{"NotFromATypeThatIsNoClass", &typeid(int), &typeid(Root), &diamond, false,
                   nullptr},
        // Without an object the types alone answer.
        UpcastCase{"NullToAVirtualRoot", &typeid(Diamond), &typeid(Root), nullptr, true, nullptr},
        UpcastCase{"NullNotToAnAmbiguousBase", &typeid(Twice), &typeid(Base), nullptr, false,
                   nullptr},
        UpcastCase{"NullNotDown", &typeid(Root), &typeid(Left), nullptr, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform
