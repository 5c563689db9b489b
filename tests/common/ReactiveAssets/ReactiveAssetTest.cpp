/*
 * Tests ReactiveAsset, an observable value that starts from a stored default and tells its
 * subscribers about changes. LoadAsset returns an asset whose value is ready for use, while one
 * built directly has none until ResetValue() runs. A reset installs a new value and leaves earlier
 * subscribers behind on the old one. The same asset is also used through AsProperty(), which
 * shares its value, and through the untyped ReadOnlyReactiveAsset<>, where types are checked at
 * run time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ReactiveAssets/BasicTypes/BoolReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/ColorReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/FloatReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/IntReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/ObjectHashSetReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/StringReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/Vector2ReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/Vector3ReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

using Platform::InvalidCastException;
using Platform::InvalidOperationException;
using Platform::NullReferenceException;
using ReactiveAssets::LoadAsset;
using ReactiveAssets::ReactiveAsset;
using ReactiveAssets::ReadOnlyReactiveAsset;

// Wallet implements IWallet and not IUnrelated, so casts can be tried that succeed and that fail
// on the same object.
class IWallet : public virtual Object {};
class Wallet final : public IWallet {};
class IUnrelated : public virtual Object {};

class WalletReactiveAsset final : public ReactiveAsset<std::shared_ptr<IWallet>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

struct LevelConfig {
    int stages = 0;
};

class LevelConfigAsset final : public ReactiveAsset<std::shared_ptr<LevelConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
    // Gives the tests the stored default itself, so that they can tell it apart from the live
    // value.
    const std::shared_ptr<LevelConfig>& Stored() const { return DefaultValue(); }
};

TEST(ReactiveAsset, HasNoValueBeforeItsFirstReset) {
    // Built directly and not through LoadAsset, so no reset has run. The default 7 is stored but
    // cannot be read through Value() yet.
    ReactiveAssets::IntReactiveAsset asset("coins", 7);
    EXPECT_FALSE(asset.HasValue());
    EXPECT_THROW(asset.Value(), NullReferenceException);
    asset.ResetValue();
    EXPECT_TRUE(asset.HasValue());
    EXPECT_EQ(asset.Value(), 7);
}

TEST(ReactiveAsset, AResetGivesTheEmptyValueOrTheStoredDefaultItself) {
    auto plain = LoadAsset<ReactiveAssets::StringReactiveAsset>("name");
    EXPECT_EQ(plain->Value(), "");
    EXPECT_FALSE(plain->HasDefaultValue());
    const auto config = std::make_shared<LevelConfig>();
    auto configured = LoadAsset<LevelConfigAsset>("levels", config);
    EXPECT_TRUE(configured->HasDefaultValue());
    // Compares addresses: the value is the stored object and not a copy. A change made through
    // Value() would therefore alter the default too and survive the next reset.
    EXPECT_EQ(configured->Value().get(), config.get());
    configured->SetValue(std::make_shared<LevelConfig>());
    configured->ResetValue();
    EXPECT_EQ(configured->Value().get(), config.get());
}

TEST(ReactiveAsset, ANewSubscriberIsToldTheCurrentValueOnceEvenWhenEmpty) {
    auto asset = LoadAsset<WalletReactiveAsset>("");
    std::vector<std::shared_ptr<IWallet>> seen;
    auto subscription =
        asset->Subscribe([&](const std::shared_ptr<IWallet>& w) { seen.push_back(w); });
    ASSERT_EQ(seen.size(), 1u);
    // A null value is delivered like any other, so an observer must be ready for null on its very
    // first call.
    EXPECT_EQ(seen[0], nullptr);
}

// Changes are judged by which object is held, not by its contents. Subscribing makes calls 1, the
// first SetValue makes it 2, the two repeats add nothing, and a different Wallet makes it 3.
TEST(ReactiveAsset, SettingTheSameObjectAgainNotifiesNobody) {
    auto asset = LoadAsset<WalletReactiveAsset>("");
    const auto wallet = std::make_shared<Wallet>();
    int calls = 0;
    auto subscription = asset->Subscribe([&](const std::shared_ptr<IWallet>&) { ++calls; });
    asset->SetValue(wallet);
    asset->SetValue(wallet);
    asset->AsProperty().Set(wallet);
    EXPECT_EQ(calls, 2);  // the current value at once, then one change
    asset->SetValue(std::make_shared<Wallet>());
    EXPECT_EQ(calls, 3);
}

TEST(ReactiveAsset, SubscribersFromBeforeAResetAreToldNothingMore) {
    auto asset = LoadAsset<ReactiveAssets::IntReactiveAsset>("score", 3);
    std::vector<int> before;
    std::vector<int> after;
    auto old = asset->Subscribe([&](const int& v) { before.push_back(v); });
    asset->SetValue(4);
    // Swaps the value for a new one at the default 3. The old subscriber is not told even of this
    // change, so its list stops at 4.
    asset->ResetValue();
    asset->SetValue(9);
    auto fresh = asset->Subscribe([&](const int& v) { after.push_back(v); });
    EXPECT_EQ(before, (std::vector<int>{3, 4}));
    // The new subscriber gets the value current at that moment, 9, and nothing of the 3 set by the
    // reset.
    EXPECT_EQ(after, (std::vector<int>{9}));
    old.Dispose();  // a handle of the dropped value is safe to dispose
}

TEST(ReactiveAsset, AsPropertySharesTheValueAndTheSubscribers) {
    auto asset = LoadAsset<ReactiveAssets::FloatReactiveAsset>("speed");
    // A reference to the asset's own property, not a snapshot: a write on either side is seen on
    // the other and reaches the same subscribers. It gives 0 on subscribing, then 1.5 from the
    // asset and 2.5 from the property.
    Platform::Rx::IReactiveProperty<float>& property = asset->AsProperty();
    std::vector<float> seen;
    auto subscription = property.Subscribe([&](const float& v) { seen.push_back(v); });
    asset->Set(1.5f);
    property.Set(2.5f);
    EXPECT_EQ(asset->Value(), 2.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.5f, 2.5f}));
}

TEST(ReactiveAsset, TypedGetValueTestsTheValuesType) {
    auto asset = LoadAsset<WalletReactiveAsset>("");
    const ReadOnlyReactiveAsset<>& untyped = *asset;
    // A null value can be read as an object pointer and simply gives null; no type test fails.
    EXPECT_EQ(untyped.GetValue<std::shared_ptr<IWallet>>(), nullptr);
    const auto wallet = std::make_shared<Wallet>();
    asset->SetValue(wallet);
    EXPECT_EQ(untyped.GetValue<std::shared_ptr<IWallet>>().get(), wallet.get());
    // The asset declares IWallet, yet reading it as Wallet works because the test looks at the
    // object actually held.
    EXPECT_EQ(untyped.GetValue<std::shared_ptr<Wallet>>().get(), wallet.get());
    EXPECT_THROW_MESSAGE(untyped.GetValue<std::shared_ptr<IUnrelated>>(), InvalidCastException,
                         "Unable to cast object of type 'Qor.Tests.Wallet' to type "
                         "'Qor.Tests.IUnrelated'.");
    asset->SetValue(nullptr);
    // A null cannot become a plain value such as bool, and it fails with a different exception
    // than a value of the wrong type does.
    EXPECT_THROW(untyped.GetValue<bool>(), NullReferenceException);
    auto flag = LoadAsset<ReactiveAssets::BoolReactiveAsset>("flag", true);
    const ReadOnlyReactiveAsset<>& flagView = *flag;
    EXPECT_TRUE(flagView.GetValue<bool>());
    // No conversion between value types: a stored bool is not readable as int.
    EXPECT_THROW(flagView.GetValue<int>(), InvalidCastException);
    EXPECT_TRUE(flagView.GetValue().As<bool>());
}

TEST(ReactiveAsset, TypedSubscribeAcceptsObserversOfTheValuesBaseClassesOnly) {
    class WalletHolder final : public ReactiveAsset<std::shared_ptr<Wallet>> {
    public:
        using ReactiveAsset::ReactiveAsset;
    };
    auto asset = LoadAsset<WalletHolder>("");
    // Through the untyped view the compiler no longer knows the value type, so whether an observer
    // fits is decided when Subscribe is called.
    ReadOnlyReactiveAsset<>& untyped = *asset;
    std::vector<IWallet*> seen;
    // Accepted while the asset still holds null, so the decision rests on the declared type
    // Wallet, whose base is IWallet. That null is also the first value delivered.
    auto subscription = untyped.Subscribe(Platform::Rx::Observer<std::shared_ptr<IWallet>>(
        [&](const std::shared_ptr<IWallet>& w) { seen.push_back(w.get()); }));
    const auto wallet = std::make_shared<Wallet>();
    asset->SetValue(wallet);
    EXPECT_EQ(seen, (std::vector<IWallet*>{nullptr, wallet.get()}));
    EXPECT_THROW_MESSAGE(
        (void)untyped.Subscribe(Platform::Rx::Observer<std::shared_ptr<IUnrelated>>()),
        InvalidCastException,
        "An observer of 'Qor.Tests.IUnrelated' cannot take the values of type 'Qor.Tests.Wallet'.");
    EXPECT_THROW((void)untyped.Subscribe(Platform::Rx::Observer<int>()), InvalidCastException);
}

TEST(ReactiveAsset, TheValueTypeIsTheBoundType) {
    // The answer is the class pointed to, IWallet, and not the shared pointer type. The assets in
    // this test have never been reset, so the type can be asked for without a value.
    EXPECT_EQ(WalletReactiveAsset().GetValueType(), Type::Of<IWallet>());
    EXPECT_EQ(ReactiveAssets::Vector2ReactiveAsset().GetValueType(), Type::Of<Platform::Vector2>());
    EXPECT_EQ(ReactiveAssets::Vector3ReactiveAsset().GetValueType(), Type::Of<Platform::Vector3>());
    EXPECT_EQ(ReactiveAssets::ColorReactiveAsset().GetValueType(), Type::Of<Platform::Color>());
    EXPECT_EQ(ReactiveAssets::ObjectHashSetReactiveAsset().GetValueType(),
              Type::Of<ReactiveAssets::ObjectHashSet>());
}

TEST(ReactiveAsset, SettingAStoredFieldFailsInTheRunningGame) {
    auto asset = LoadAsset<LevelConfigAsset>("levels", std::make_shared<LevelConfig>());
    const char* message = "ReflectionSet is only available in editor mode";
    EXPECT_THROW_MESSAGE(asset->SetDefaultPropertyValue("stages", 3), InvalidOperationException,
                         message);
    // LevelConfig has no field "x", yet the message is the same as for "stages": the refusal does
    // not depend on the field existing. The overload taking an AnyValue behaves alike.
    EXPECT_THROW_MESSAGE(asset->SetDefaultPropertyValue(Type::Of<LevelConfig>(), "x", 3),
                         InvalidOperationException, message);
    EXPECT_THROW_MESSAGE(
        asset->SetDefaultPropertyValue(Type::Of<LevelConfig>(), AnyValue(), "anything", 3),
        InvalidOperationException, message);
    // Reads the stored object directly to show that the refused calls left it unchanged.
    EXPECT_EQ(asset->Stored()->stages, 0);
}

}  // namespace Qor::Tests
