/*
 * Tests the slot type ReactiveAssetReference, which either holds a value of its own or follows a
 * bound asset. An unbound slot starts from its stored default and can be set; a bound one reads
 * and forwards the asset's value and refuses to be set. The later tests cover slots typed for a
 * base class of the asset's value, injection, which replaces a binding, and validation, which
 * removes a binding of the wrong type. Errors that are logged and not thrown are read back through
 * LogCapture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReference.h"
#include "platform/core/Log.h"
#include "platform/rx/Subject.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

using Platform::LogCapture;
using Platform::LogLevel;
using ReactiveAssets::LoadAsset;
using ReactiveAssets::ReactiveAsset;
using ReactiveAssets::ReactiveAssetReference;

// Purse implements IPurse but not IOther, which gives the validation test one slot type that fits
// the same asset and one that does not.
class IPurse : public virtual Object {};
class Purse final : public IPurse {};
class IOther : public virtual Object {};

// Declares the derived class Purse as its value type, while the slots bound to it ask for an
// interface.
class PurseHolder final : public ReactiveAsset<std::shared_ptr<Purse>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

TEST(ReactiveAssetReference, AnUnboundSlotStartsFromItsStoredDefault) {
    ReactiveAssetReference<int> slot(nullptr, 5);
    // This first read creates the slot's own value from the default 5, which is why the later
    // SetDefaultValue(8) has no effect.
    EXPECT_EQ(slot.Value(), 5);
    EXPECT_TRUE(slot.HasValue());
    std::vector<int> seen;
    auto subscription = slot.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{5}));
    slot.SetDefaultValue(8);  // the local value exists now: a new default changes nothing
    EXPECT_EQ(slot.Value(), 5);
}

TEST(ReactiveAssetReference, SettingAnUnboundSlotNotifiesOnlyForANewValue) {
    ReactiveAssetReference<int> slot(nullptr, 5);
    std::vector<int> seen;
    auto subscription = slot.Subscribe([&](const int& v) { seen.push_back(v); });
    // Equal to the current value, so nobody is told. The single 5 in the list comes from
    // subscribing.
    slot.Set(5);
    slot.Set(6);
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
}

TEST(ReactiveAssetReference, AnUnboundSlotHasAValueEvenWhenEmpty) {
    ReactiveAssetReference<std::shared_ptr<IPurse>> slot;
    // HasValue() says that there is a value to read, not that it is non-null: the slot answers
    // true while Value() is a null pointer.
    EXPECT_TRUE(slot.HasValue());
    EXPECT_EQ(slot.Value(), nullptr);
}

TEST(ReactiveAssetReference, ABoundSlotFollowsItsAsset) {
    auto asset = LoadAsset<ReactiveAssets::IntReactiveAsset>("score", 1);
    // The default 99 plays no part while the slot is bound; the subscriber starts with the asset's
    // 1.
    ReactiveAssetReference<int> slot(asset, 99);
    std::vector<int> seen;
    auto subscription = slot.Subscribe([&](const int& v) { seen.push_back(v); });
    asset->SetValue(2);
    EXPECT_EQ(slot.Value(), 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ReactiveAssetReference, ABoundSlotRefusesToBeSet) {
    auto asset = LoadAsset<ReactiveAssets::IntReactiveAsset>("score", 1);
    ReactiveAssetReference<int> slot(asset);
    // Must exist before the call whose messages it is to collect. The refusal shows up as a logged
    // error, not an exception, and both the asset and the slot stay at 1.
    LogCapture log;
    slot.Set(3);
    EXPECT_EQ(asset->Value(), 1);
    EXPECT_EQ(slot.Value(), 1);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "Cannot set value of ReactiveAssetReference that is bound to asset " +
                  slot.Describe() + " \"score\" (Qor.ReactiveAssets.IntReactiveAsset)"}));
}

TEST(ReactiveAssetReference, SetFromAStreamSetsEveryValueItDelivers) {
    ReactiveAssetReference<int> slot;
    Platform::Rx::Subject<int> source;
    auto link = slot.Set(Platform::Rx::Observable<int>(source));
    source.OnNext(4);
    EXPECT_EQ(slot.Value(), 4);
    // Ends the link but not the source, which can still send: the 5 that follows no longer reaches
    // the slot.
    link.Dispose();
    source.OnNext(5);
    EXPECT_EQ(slot.Value(), 4);
}

TEST(ReactiveAssetReference, AnObjectSlotReadsAnAssetOfADerivedClass) {
    auto asset = LoadAsset<PurseHolder>("");
    const auto purse = std::make_shared<Purse>();
    asset->SetValue(purse);
    // Each read goes from the asset's Purse pointer to an IPurse pointer to the same object, so
    // addresses can be compared. A null is forwarded as well.
    ReactiveAssetReference<std::shared_ptr<IPurse>> slot(asset);
    EXPECT_EQ(slot.Value().get(), purse.get());
    std::vector<IPurse*> seen;
    auto subscription =
        slot.Subscribe([&](const std::shared_ptr<IPurse>& w) { seen.push_back(w.get()); });
    asset->SetValue(nullptr);
    EXPECT_EQ(seen, (std::vector<IPurse*>{purse.get(), nullptr}));
}

TEST(ReactiveAssetReference, EnablingInjectionUnbindsTheSlotAndYieldsOnePoint) {
    auto asset = LoadAsset<ReactiveAssets::IntReactiveAsset>("score", 1);
    ReactiveAssetReference<int> slot(asset, 7);
    // With injection off the key is ignored and the binding stays.
    slot.SetDependencyInjectionParameters(false, "ignored");
    EXPECT_TRUE(slot.IsBound());
    EXPECT_TRUE(slot.GetInjectables().empty());
    slot.SetDependencyInjectionParameters(true, "match");
    EXPECT_FALSE(slot.IsBound());
    // Once unbound, the slot falls back to its own default 7 and does not keep the asset's last
    // value 1.
    EXPECT_EQ(slot.Value(), 7);
    const auto points = slot.GetInjectables();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->Key(), Key("match"));
    EXPECT_EQ(points[0]->Type(), Type::Of<int>());
    points[0]->Set(AnyValue::FromValue(12));
    EXPECT_EQ(slot.Value(), 12);
    // The type has to match: a string is rejected even when its text is a number, and no parsing
    // is tried.
    EXPECT_THROW(points[0]->Set(AnyValue::FromValue(std::string("12"))),
                 Platform::InvalidCastException);
}

TEST(ReactiveAssetReference, ValidationKeepsAFittingAssetAndUnbindsAnotherType) {
    auto asset = LoadAsset<PurseHolder>("");
    ReactiveAssetReference<std::shared_ptr<IPurse>> fitting(asset);
    ReactiveAssetReference<std::shared_ptr<IOther>> unrelated(asset);
    LogCapture log;
    // The asset still holds null here, so the check goes by the value type the asset declares and
    // not by an object in it. Purse fits IPurse, so this call logs nothing.
    fitting.ValidateAssetBinding();
    unrelated.ValidateAssetBinding();
    EXPECT_TRUE(fitting.IsBound());
    EXPECT_FALSE(unrelated.IsBound());
    // One message in total, from the unrelated slot. It names the slot, the asset with its class,
    // the type found and the type expected.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"ReactiveAssetReference " + unrelated.Describe() +
                                        " is bound to asset \"\" (Qor.Tests.PurseHolder) of type "
                                        "Qor.Tests.Purse but is expected to be of type "
                                        "Qor.Tests.IOther"}));
    EXPECT_FALSE(fitting.TryAutoAssign());
}

}  // namespace Qor::Tests
