/*
 * Checks which classes of a value can be found, and that looking for them throws nothing, whether
 * the class is found or not. The tests make a value or a Type, start a ThrowCounter, run the
 * lookups and then expect a count of zero. Objects with the framework's Object root are searched
 * through their run-time class, while other polymorphic objects are searched upwards from the type
 * they were made as. A plain class is found by its exact type. The counter must be created before
 * the lookups it is meant to observe.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/AnyValue.h"
#include "common/Initalizables/Type.h"
#include "tests/support/Assertions.h"
#include "tests/support/ThrowCounter.h"

// Finding the classes of a value (AnyValue's conversions, Type::IsAssignableTo) reads type
// information; none of it throws.
namespace Qor::Tests {
namespace {

class IShape : public virtual Object {
public:
    virtual int Corners() const = 0;
};
class IColored : public virtual Object {};
class Square final : public IShape, public IColored {
public:
    int Corners() const override { return 4; }
};

// A class outside the hierarchy whose object still has the root through another base.
class IForeign {
public:
    virtual ~IForeign() = default;
};
class ForeignWithRoot final : public IForeign, public IShape {
public:
    int Corners() const override { return 3; }
};

// A class outside the framework's hierarchy with a diamond of polymorphic bases.
class OutsideRoot {
public:
    virtual ~OutsideRoot() = default;
};
// Both sides inherit the root virtually, so the diamond holds one OutsideRoot and the casts to it
// in the test are unambiguous.
class OutsideLeft : public virtual OutsideRoot {};
class OutsideRight : public virtual OutsideRoot {};
class OutsideDiamond final : public OutsideLeft, public OutsideRight {};

// A plain (not polymorphic) class with a base: found by its own type only.
struct PlainBase {
    int value = 1;
};
struct PlainDerived final : PlainBase {};

TEST(AnyValue, FindsTheBasesOfABoxedObjectWithoutThrowing) {
    const auto diamond = std::make_shared<OutsideDiamond>();
    // The value is made as OutsideLeft, and that choice decides the results below: its base
    // OutsideRoot is found, but its sibling and the more derived OutsideDiamond are not.
    const AnyValue value = AnyValue::FromReference<OutsideLeft>(diamond);
    const Testing::ThrowCounter throws;
    // Comparing with a static_cast checks the address as well as the success, since a base
    // subobject need not start where the object starts.
    EXPECT_EQ(value.TryGet<OutsideRoot>(), static_cast<OutsideRoot*>(diamond.get()));
    EXPECT_EQ(value.TryGet<OutsideLeft>(), static_cast<OutsideLeft*>(diamond.get()));
    EXPECT_EQ(value.TryGet<OutsideRight>(), nullptr);  // a sibling of the type it was made as
    EXPECT_EQ(value.TryGet<OutsideDiamond>(), nullptr);
    EXPECT_EQ(value.TryGet<IShape>(), nullptr);
    EXPECT_EQ(value.TryGet<Object>(), nullptr);
    EXPECT_TRUE(value.Is<std::shared_ptr<OutsideRoot>>());
    EXPECT_FALSE(value.Is<std::shared_ptr<Square>>());
    // A boxed int has no classes to search, so the lookup gives null and does not throw.
    EXPECT_EQ(AnyValue::FromValue(3).TryGet<Object>(), nullptr);
    EXPECT_EQ(throws.Count(), 0u);
}

TEST(AnyValue, FindsTheClassesOfAnObjectOfTheHierarchyWithoutThrowing) {
    const auto object = std::make_shared<ForeignWithRoot>();
    const AnyValue value = AnyValue::FromReference<IShape>(object);
    const Testing::ThrowCounter throws;
    // IForeign is no base of IShape, the type the value was made as. It is found because the
    // Object root gives access to the whole run-time object, unlike in the diamond above.
    EXPECT_EQ(value.TryGet<IForeign>(), static_cast<IForeign*>(object.get()));
    EXPECT_EQ(value.TryGet<Object>(), static_cast<Object*>(object.get()));
    EXPECT_EQ(value.TryGet<IColored>(), nullptr);
    EXPECT_EQ(value.TryGet<int>(), nullptr);
    EXPECT_EQ(throws.Count(), 0u);
}

TEST(AnyValue, FindsAPlainClassByItsOwnTypeOnly) {
    // These structs have no virtual functions, so the object carries no run-time information about
    // its base, and PlainBase is not found although PlainDerived inherits it.
    const AnyValue value = AnyValue::FromReference<PlainDerived>(std::make_shared<PlainDerived>());
    const Testing::ThrowCounter throws;
    EXPECT_NE(value.TryGet<PlainDerived>(), nullptr);
    EXPECT_EQ(value.TryGet<PlainBase>(), nullptr);
    EXPECT_EQ(throws.Count(), 0u);
    // TryGet reports a miss as null, whereas As throws for the same miss. The count therefore goes
    // from 0 to 1 at this conversion.
    EXPECT_THROW_MESSAGE(value.As<std::shared_ptr<PlainBase>>(), Platform::InvalidCastException,
                         "Unable to cast object of type 'Qor.Tests.(anonymous namespace)."
                         "PlainDerived' to type 'Qor.Tests.(anonymous namespace).PlainBase'.");
    EXPECT_EQ(throws.Count(), 1u) << "the failed conversion is the one error thrown";
    EXPECT_EQ(throws.ThrownTypes(), std::vector<std::string>{"Qor.Platform.InvalidCastException"});
}

struct AssignableCase {
    // Becomes part of the generated test name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    Type type;
    bool toIShape;
    bool toObject;
    bool toOutsideRoot;
};

class TypeAssignability : public ::testing::TestWithParam<AssignableCase> {};

TEST_P(TypeAssignability, FollowsPublicBasesWithoutThrowing) {
    const auto& c = GetParam();
    const Testing::ThrowCounter throws;
    // The three targets are checked under one counter, so a throw in a positive or a negative
    // answer fails the case.
    EXPECT_EQ(c.type.IsAssignableTo<IShape>(), c.toIShape);
    EXPECT_EQ(c.type.IsAssignableTo<Object>(), c.toObject);
    EXPECT_EQ(c.type.IsAssignableTo<OutsideRoot>(), c.toOutsideRoot);
    EXPECT_EQ(throws.Count(), 0u);
}

// A class is assignable to itself and to its bases but not downwards: Object reaches Object and
// not IShape. IColored shares the root with IShape but does not derive from it, so its row reads
// false, true, false. The empty Type is assignable to none of the three.
INSTANTIATE_TEST_SUITE_P(
    Types, TypeAssignability,
    ::testing::Values(AssignableCase{"Square", Type::Of<Square>(), true, true, false},
                      AssignableCase{"IShape", Type::Of<IShape>(), true, true, false},
                      AssignableCase{"IColored", Type::Of<IColored>(), false, true, false},
                      AssignableCase{"Object", Type::Of<Object>(), false, true, false},
                      AssignableCase{"OutsideDiamond", Type::Of<OutsideDiamond>(), false, false,
                                     true},
                      AssignableCase{"PlainDerived", Type::Of<PlainDerived>(), false, false, false},
                      AssignableCase{"Int", Type::Of<int>(), false, false, false},
                      AssignableCase{"None", Type(), false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Tests
