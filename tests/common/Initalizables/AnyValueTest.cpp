/*
 * Checks how a value held in AnyValue is found again as other C++ types, how Type names and
 * relates classes, and how Key compares, hashes and converts. Small local class families supply
 * the objects: some share the framework's virtual Object root, others have no such root. The
 * AnyValue tests wrap an object or a plain value, then ask for it through As or Is or compare its
 * Identity. Failed conversions are compared with their full message, which spells the namespace
 * and class names with dots, so renaming a local class also changes the expected text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Initalizables/AnyValue.h"
#include "common/Initalizables/Key.h"
#include "common/Initalizables/Type.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

using Platform::InvalidCastException;
using Platform::NullReferenceException;

// The root is inherited virtually here and in IColored, so a Square holds one Object although it
// has two interfaces, and its conversion to Object is unambiguous.
class IShape : public virtual Object {
public:
    virtual int Corners() const = 0;
};
class IColored : public virtual Object {
public:
    virtual std::string ColorName() const = 0;
};
class Square final : public IShape, public IColored {
public:
    int Corners() const override { return 4; }
    std::string ColorName() const override { return "red"; }
};

// A class outside the framework's hierarchy, with a polymorphic base of its own.
class OutsideBase {
public:
    virtual ~OutsideBase() = default;
};
class Outside final : public OutsideBase {};

// A class outside the hierarchy whose object still has the root through another base.
class IForeign {
public:
    virtual ~IForeign() = default;
};
class ForeignWithRoot final : public IForeign, public IShape {
public:
    int Corners() const override { return 3; }
};

struct Config {
    std::string name;
};

enum class Slot { Head = 1, Hands = 2 };

TEST(AnyValue, FindsAnObjectByEveryInterfaceItImplements) {
    const auto square = std::make_shared<Square>();
    // The object is a Square, but the value is made from its IShape side. The requests below must
    // therefore cross to IColored, which is a sibling of IShape and not a base of it.
    const AnyValue value = AnyValue::FromReference<IShape>(square);
    EXPECT_EQ(value.MadeAs(), Type::Of<IShape>());
    EXPECT_EQ(value.As<std::shared_ptr<IColored>>()->ColorName(), "red");
    EXPECT_EQ(value.As<std::shared_ptr<Square>>().get(), square.get());
    EXPECT_TRUE(value.Is<std::shared_ptr<IColored>>());
}

TEST(AnyValue, OneObjectMadeAsTwoTypesHasOneIdentity) {
    const auto square = std::make_shared<Square>();
    const AnyValue asShape = AnyValue::FromReference<IShape>(square);
    const AnyValue asColored = AnyValue::FromReference<IColored>(square);
    // The IShape and IColored parts of one Square are separate base subobjects, so comparing the
    // wrapped pointers would not do. Identity has to lead both back to the same object.
    EXPECT_EQ(asShape.Identity(), asColored.Identity());
    // The first square is still alive here, so the temporary one cannot reuse its address and the
    // two identities must differ.
    EXPECT_NE(asShape.Identity(),
              AnyValue::FromReference<IShape>(std::make_shared<Square>()).Identity());
}

TEST(AnyValue, AnObjectOfAnotherHierarchyIsFoundThroughItsRoot) {
    const auto object = std::make_shared<ForeignWithRoot>();
    // IForeign itself has no Object base. IShape is reached through the run-time object, and the
    // identity must match that of a value made from the IShape side.
    const AnyValue value = AnyValue::FromReference<IForeign>(object);
    EXPECT_EQ(value.As<std::shared_ptr<IShape>>()->Corners(), 3);
    EXPECT_EQ(value.Identity(), AnyValue::FromReference<IShape>(object).Identity());
}

TEST(AnyValue, ABoxedObjectIsFoundByItsClassAndItsBases) {
    const auto outside = std::make_shared<Outside>();
    const AnyValue value = AnyValue::FromReference<Outside>(outside);
    EXPECT_EQ(value.As<std::shared_ptr<Outside>>().get(), outside.get());
    EXPECT_EQ(value.As<std::shared_ptr<OutsideBase>>().get(), outside.get());
    EXPECT_FALSE(value.Is<std::shared_ptr<IShape>>());
    // Without an Object root, the identity is the address of the object that was wrapped.
    EXPECT_EQ(value.Identity(), outside.get());
}

TEST(AnyValue, AnEmptyReferenceGivesNullAsAnObjectAndFailsAsAPlainValue) {
    const AnyValue value = AnyValue::FromReference<IShape>(nullptr);
    EXPECT_TRUE(value.IsEmpty());
    // An empty reference converts to a null pointer even for an interface other than the one it
    // was made as. A bool cannot stand for null, so the next conversion throws.
    EXPECT_EQ(value.As<std::shared_ptr<IColored>>(), nullptr);
    EXPECT_THROW_MESSAGE(value.As<bool>(), NullReferenceException,
                         "Object reference not set to an instance of an object.");
}

TEST(AnyValue, ConversionsToAnotherTypeAreInvalidCasts) {
    const AnyValue square = AnyValue::FromReference<IShape>(std::make_shared<Square>());
    // The message names the object's own class, Square, and not IShape, which the value was made
    // as. The target is named without its shared_ptr.
    EXPECT_THROW_MESSAGE(square.As<std::shared_ptr<Config>>(), InvalidCastException,
                         "Unable to cast object of type 'Qor.Tests.Square' to type "
                         "'Qor.Tests.Config'.");
    EXPECT_THROW_MESSAGE(square.As<int>(), InvalidCastException,
                         "Unable to cast object of type 'Qor.Tests.Square' to type 'int'.");
    const AnyValue number = AnyValue::FromValue(5);
    // A boxed number is not converted between arithmetic types: the int 5 is refused as a float
    // and does not become 5.0f.
    EXPECT_THROW_MESSAGE(number.As<float>(), InvalidCastException,
                         "Unable to cast object of type 'int' to type 'float'.");
    EXPECT_THROW_MESSAGE(number.As<std::shared_ptr<IShape>>(), InvalidCastException,
                         "Unable to cast object of type 'int' to type 'Qor.Tests.IShape'.");
}

TEST(AnyValue, PlainValuesAreBoxedCopies) {
    std::string text = "gold";
    const AnyValue value = AnyValue::FromValue(text);
    // Changing the source after boxing shows that the value holds its own copy, so "gold" must
    // come back.
    text = "changed";
    EXPECT_TRUE(value.IsPlain());
    EXPECT_EQ(value.As<std::string>(), "gold");
    EXPECT_EQ(AnyValue::FromValue(Slot::Hands).As<Slot>(), Slot::Hands);
    // Each call boxes into storage of its own. Both temporaries live until the end of the
    // expression, so two equal numbers still have different identities.
    EXPECT_NE(AnyValue::FromValue(1).Identity(), AnyValue::FromValue(1).Identity());
}

TEST(Type, NamesAndDerivation) {
    EXPECT_EQ(Type::Of<Square>().FullName(), "Qor.Tests.Square");
    EXPECT_EQ(Type::Of<Square>().Name(), "Square");
    EXPECT_EQ(Type::Of<const Square>(), Type::Of<Square>());
    EXPECT_TRUE(Type::Of<Square>().IsAssignableTo<IShape>());
    EXPECT_TRUE(Type::Of<Square>().IsAssignableTo<Object>());
    EXPECT_FALSE(Type::Of<IShape>().IsAssignableTo<Square>());
    EXPECT_FALSE(Type::Of<int>().IsAssignableTo<float>());
    EXPECT_TRUE(Type().IsNone());
    // The cut is made at the last dot outside the angle brackets. Cutting at the very last dot
    // would leave "C>".
    EXPECT_EQ(ShortTypeName("Qor.A<Qor.B.C>"), "A<Qor.B.C>");
}

struct KeyCase {
    Key a;
    Key b;
    bool equal;
};

class KeyEquality : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyEquality, ComparesByTypeAndValue) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    // Hashes are compared for equal keys only, because unequal keys may share a hash.
    if (c.equal) {
        EXPECT_EQ(c.a.Hash(), c.b.Hash());
    }
}

// The type counts as much as the value: the int 1 differs from the text "1", from a 64-bit 1 and
// from Slot::Head, whose underlying number is also 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEquality,
    ::testing::Values(KeyCase{Key(), Key(""), true},
                      KeyCase{Key("match-inventory"), Key(std::string("match-inventory")), true},
                      KeyCase{Key("a"), Key("b"), false}, KeyCase{Key(1), Key(1), true},
                      KeyCase{Key(1), Key("1"), false},
                      KeyCase{Key(1), Key(std::int64_t{1}), false},
                      KeyCase{Key(Slot::Head), Key(Slot::Head), true},
                      KeyCase{Key(Slot::Head), Key(1), false}));

TEST(Key, WritesItsValueAndConvertsToItsOwnTypeOnly) {
    EXPECT_EQ(Key("SDKUserId").ToString(), "SDKUserId");
    EXPECT_EQ(Key(42).ToString(), "42");
    // An enum key is written as its underlying number, so Hands gives "2" and not its name.
    EXPECT_EQ(Key(Slot::Hands).ToString(), "2");
    EXPECT_EQ(Key(7).As<int>(), 7);
    EXPECT_EQ(Key("x").As<std::string>(), "x");
    // The source name is taken from Type because the full name of std::string depends on the
    // standard library in use.
    EXPECT_THROW_MESSAGE(Key("x").As<int>(), InvalidCastException,
                         "Unable to cast object of type '" + Type::Of<std::string>().FullName() +
                             "' to type 'int'.");
}

}  // namespace Qor::Tests
