/*
 * Checks that an injection point reports the type and key it wants, and that a value handed over
 * untyped is converted before its setter runs. A value of the wrong type raises a cast error
 * naming both types.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/DependencyInjection/InjectableData.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using DependencyInjection::IInjectable;
using DependencyInjection::InjectableData;

class IInventory : public virtual Object {};
class Inventory final : public IInventory {};

TEST(InjectableData, WantsItsTypeUnderItsKeyTheEmptyTextByDefault) {
    InjectableData<IInventory> unkeyed([](const std::shared_ptr<IInventory>&) {});
    InjectableData<int> keyed("match-inventory", [](const int&) {});
    EXPECT_EQ(unkeyed.Key(), Key(""));
    EXPECT_EQ(unkeyed.Type(), Type::Of<IInventory>());
    EXPECT_EQ(keyed.Key(), Key("match-inventory"));
    EXPECT_EQ(keyed.Type(), Type::Of<int>());
}

TEST(InjectableData, TheUntypedSetterConvertsToTheType) {
    std::shared_ptr<IInventory> received;
    InjectableData<IInventory> point([&](const std::shared_ptr<IInventory>& v) { received = v; });
    // Going through the interface reaches the setter that takes an AnyValue, as code that does not
    // know the type would.
    IInjectable<>& untyped = point;
    const auto inventory = std::make_shared<Inventory>();
    untyped.Set(AnyValue::FromReference<Inventory>(inventory));
    // The value was wrapped as Inventory, yet it arrives as the same object through an IInventory
    // pointer.
    EXPECT_EQ(received, inventory);
    EXPECT_THROW_MESSAGE(untyped.Set(AnyValue::FromValue(3)), Platform::InvalidCastException,
                         "Unable to cast object of type 'int' to type 'Qor.Tests.(anonymous "
                         "namespace).IInventory'.");
}

}  // namespace
}  // namespace Qor::Tests
