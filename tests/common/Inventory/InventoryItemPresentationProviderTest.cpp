/*
 * Checks how a presentation provider turns a type id and an amount into label text, an image
 * sprite or graphic colours, and how it refuses type ids and amount types it does not know. The
 * fixture holds an engine, a scene and a node with a label and a text view; tests hand the view to
 * the provider and read the outcome back from the label. Tables cover integer and float
 * formatting, and a typed suite runs the same observable scenarios for three amount types. An
 * observable form keeps writing to its view until the returned handle is disposed or the view is
 * destroyed.
 */
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfigReactiveAsset.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProviderReactiveAsset.h"
#include "common/UI/MipMappedSpriteConfig.h"
#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Assertions.h"

namespace Qor::Items {
namespace {

using Builder = InventoryItemPresentationConfig::Builder;
using Platform::Color;
using Platform::Rx::Disposable;
using Platform::UI::Sprite;

// The texture number is all that differs between two of these sprites, so comparing sprites tells
// which variant was picked. The 64 x 64 size is shared and plays no part in the expected choice.
Sprite SpriteOf(std::uint32_t texture) { return Sprite{{texture}, {}, {64.0f, 64.0f}}; }

// The defaults show the amount and let negative ones through. Calls build separate objects with
// the same type id, which the test for repeated ids relies on.
std::shared_ptr<InventoryItemPresentationConfig> GemConfig(bool displayAmount = true,
                                                           bool doNotPresentNegative = false) {
    // The sprite list pairs textures 1, 2 and 3 with the sizes 0, 64 and 128. A request takes the
    // variant with the largest size that does not exceed it: 100 gives texture 2, exactly 128
    // gives texture 3, and a size below 0 fits none.
    return Builder()
        .SetTypeId("gem")
        .SetSingular("Gem")
        .SetPlural("Gems")
        .SetTextSpriteTag("<sprite=gem>")
        .SetDisplayAmount(displayAmount)
        .SetDoNotPresentNegativeAmount(doNotPresentNegative)
        .SetPrimaryPresentationColor(Color::Red)
        .SetSecondaryPresentationColor(Color::Blue)
        .SetSprite(std::make_shared<UI::MipMappedSpriteConfig>(
            std::vector<UI::MipMappedSpriteConfig::MipMappedSprite>{
                {SpriteOf(1), 0.0f}, {SpriteOf(2), 64.0f}, {SpriteOf(3), 128.0f}}))
        .Build();
}

// The label is where results are read, the view is where the provider writes. Both pointers refer
// to components on a node of the fixture's scene and are not owned here.
class PresentationTest : public ::testing::Test {
protected:
    // No SetLabel call is made, so the view depends on sharing its node with the label. Views
    // created on nodes of their own have to be given the label explicitly.
    PresentationTest() {
        Platform::Engine::Node& node = scene.CreateRoot("Amount");
        label = &node.AddComponent<Platform::UI::Label>();
        view = &node.AddComponent<UI::TextView>();
    }

    // Gives each image its own node so that sizes can differ within one test. The size delta set
    // here decides which sprite variant the provider picks.
    Platform::UI::Image& NewImage(float width, float height) {
        Platform::Engine::Node& node = scene.CreateRoot("Icon");
        auto& image = node.AddComponent<Platform::UI::Image>();
        image.GetRectTransform().SetSizeDelta({width, height});
        return image;
    }

    // Has to be declared before the scene: members are initialised in declaration order, and the
    // scene is created from the engine. Destruction runs the other way, so the scene goes first.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::UI::Label* label = nullptr;
    UI::TextView* view = nullptr;
};

// ---- Text of one amount ----------------------------------------------------------------------

struct IntegerCase {
    // Becomes part of the generated test name, so it must be unique within the table and hold just
    // letters, digits and underscores.
    const char* name;
    const char* format;
    std::int32_t amount;
    bool displayAmount;
    bool doNotPresentNegative;
    const char* text;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from Test, so parameter access comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class IntegerAmountText : public PresentationTest,
                          public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerAmountText, AbbreviatesInTheMonospaceTag) {
    const IntegerCase& c = GetParam();
    // The two flags belong to the configuration and not to the call, hence a new provider per
    // case.
    InventoryItemPresentationProvider provider(
        {GemConfig(c.displayAmount, c.doNotPresentNegative)});
    // The static type of the amount selects the overload. An int32 is abbreviated and wrapped in
    // the mspace tag, while a BigDouble gives bare text.
    provider.Present("gem", c.format, *view, c.amount);
    EXPECT_EQ(label->Text(), c.text);
}

// The singular needs an amount of exactly 1, so 0, 2 and -5 read as Gems. A negative amount shown
// as zero turns -5 into 0. A hidden amount removes the number together with its tag but still
// picks the name: with 1, "{amount}{name} {sprite}" becomes "Gem <sprite=gem>".
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerAmountText,
    ::testing::Values(
        IntegerCase{"One", "{amount} {name}", 1, true, false, "<mspace=0.56em>1</mspace> Gem"},
        IntegerCase{"Two", "{amount} {name}", 2, true, false, "<mspace=0.56em>2</mspace> Gems"},
        IntegerCase{"Zero", "{amount} {name}", 0, true, false, "<mspace=0.56em>0</mspace> Gems"},
        IntegerCase{"Thousands", "{amount}", 12345, true, false, "<mspace=0.56em>12.3k</mspace>"},
        IntegerCase{"NegativeAsZeroStillPlural", "{amount} {name}", -5, true, true,
                    "<mspace=0.56em>0</mspace> Gems"},
        IntegerCase{"NegativeShown", "{amount} {name}", -5, true, false,
                    "<mspace=0.56em>-5</mspace> Gems"},
        IntegerCase{"AmountHidden", "{amount}{name} {sprite}", 1, false, false, "Gem <sprite=gem>"},
        IntegerCase{"NoPlaceholders", "Free!", 3, true, false, "Free!"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FloatCase {
    const char* name;
    float amount;
    bool doNotPresentNegative;
    const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* out) { *out << c.name; }

class FloatAmountText : public PresentationTest, public ::testing::WithParamInterface<FloatCase> {};

// The number is taken from the floored amount, but the name from the amount as passed. That is why
// 1.5 prints 1 and still reads Gems.
TEST_P(FloatAmountText, FloorsAndAbbreviates) {
    const FloatCase& c = GetParam();
    InventoryItemPresentationProvider provider({GemConfig(true, c.doNotPresentNegative)});
    provider.Present("gem", "{amount} {name}", *view, c.amount);
    EXPECT_EQ(label->Text(), c.text);
}

// Flooring goes towards negative infinity, so -2.5 shows as -3 and not -2, unless negatives are
// presented as zero. 10000.9 floors to 10000 and then shortens to 10k.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatAmountText,
    ::testing::Values(
        FloatCase{"OneIsSingular", 1.0f, false, "<mspace=0.56em>1</mspace> Gem"},
        FloatCase{"FlooredToOneIsPlural", 1.5f, false, "<mspace=0.56em>1</mspace> Gems"},
        FloatCase{"TenThousandAndABit", 10000.9f, false, "<mspace=0.56em>10k</mspace> Gems"},
        FloatCase{"NegativeAsZero", -2.5f, true, "<mspace=0.56em>0</mspace> Gems"},
        FloatCase{"NegativeFloored", -2.5f, false, "<mspace=0.56em>-3</mspace> Gems"}),
    [](const auto& info) { return std::string(info.param.name); });

// BigDouble text has no mspace tag and is not floored. The expected text for 1.0000001 is built
// with ToString, so this test fixes the plural name and leaves the number format to BigDouble.
TEST_F(PresentationTest, BigDoubleReadsAsItsDisplayText) {
    InventoryItemPresentationProvider provider({GemConfig()});
    provider.Present("gem", "{amount} {name}", *view, BigDouble(1));
    EXPECT_EQ(label->Text(), "1 Gem");
    provider.Present("gem", "{amount} {name}", *view, BigDouble(1.0000001));
    EXPECT_EQ(label->Text(), BigDouble(1.0000001).ToString() + " Gems");
}

TEST_F(PresentationTest, AnItemReadsAsOneOfItWhateverItHolds) {
    InventoryItemPresentationProvider provider({GemConfig()});
    // The 50 held by the item is ignored: this form presents an integer 1, hence the tag and the
    // singular. To show a held amount, pass it through one of the forms that take an amount.
    provider.Present(InventoryItem("stash", "gem", 50), "{amount} {name}", *view);
    EXPECT_EQ(label->Text(), "<mspace=0.56em>1</mspace> Gem");
}

TEST_F(PresentationTest, TypedFormTakesTheThreeAmountTypesOnly) {
    InventoryItemPresentationProvider provider({GemConfig()});
    provider.Present<float>("gem", "{amount}", *view, 2.0f);
    EXPECT_EQ(label->Text(), "<mspace=0.56em>2</mspace>");
    provider.Present<BigDouble>("gem", "{amount}", *view, BigDouble(3));
    EXPECT_EQ(label->Text(), "3");
    // A double is refused at run time, not at compile time: the call has to compile for the
    // exception to be seen.
    EXPECT_THROW_MESSAGE(provider.Present<double>("gem", "{amount}", *view, 4.0),
                         Platform::NotImplementedException,
                         "Type double is not supported for inventory item presentation.");
    // The observable form refuses the type at the call itself. The cast to void discards the
    // returned handle on purpose.
    EXPECT_THROW_MESSAGE(static_cast<void>(provider.Present("gem", "{amount}", *view,
                                                            Platform::Rx::Observable<double>())),
                         Platform::NotImplementedException,
                         "Type double is not supported for inventory item presentation.");
    // Still the text of the last accepted call, so neither refused call wrote to the view before
    // throwing.
    EXPECT_EQ(label->Text(), "3");
}

TEST_F(PresentationTest, ObservableFormsFollowTheAmountUntilDisposed) {
    InventoryItemPresentationProvider provider({GemConfig()});
    Platform::Rx::ReactiveProperty<BigDouble> big(BigDouble(2));
    Platform::Rx::ReactiveProperty<std::int32_t> small(1);

    // Subscribing delivers the current amount at once, so the label reads "2 Gems" before any Set.
    Disposable followBig =
        provider.Present("gem", "{amount} {name}", *view, Platform::Rx::Observable<BigDouble>(big));
    EXPECT_EQ(label->Text(), "2 Gems");
    big.Set(BigDouble(1));
    EXPECT_EQ(label->Text(), "1 Gem");
    // Ends the first follow before the second one starts writing into the same view. The 7 set
    // afterwards must leave "1 Gem" in place.
    followBig.Dispose();
    big.Set(BigDouble(7));
    EXPECT_EQ(label->Text(), "1 Gem");

    Disposable followSmall =
        provider.Present("gem", "{amount}", *view, Platform::Rx::Observable<std::int32_t>(small));
    EXPECT_EQ(label->Text(), "<mspace=0.56em>1</mspace>");
    small.Set(20000);
    EXPECT_EQ(label->Text(), "<mspace=0.56em>20k</mspace>");
}

TEST_F(PresentationTest, ObservableFormSkipsAViewDestroyedMeanwhile) {
    InventoryItemPresentationProvider provider({GemConfig()});
    // A view on a node of its own, drawing into the fixture's label, which outlives it.
    auto& shortLived = scene.CreateRoot("Short-lived").AddComponent<UI::TextView>();
    // The new node carries no label, so the view is pointed at one that survives it. A write after
    // the view's destruction would then show up as changed text.
    shortLived.SetLabel(*label);
    Platform::Rx::ReactiveProperty<BigDouble> amount(BigDouble(2));
    Disposable follow = provider.Present("gem", "{amount}", shortLived,
                                         Platform::Rx::Observable<BigDouble>(amount));
    EXPECT_EQ(label->Text(), "2");

    // The frame run after Destroy lets the engine finish with the node before the amount changes.
    // The subscription is left undisposed, so the 5 does reach it and has to be dropped because
    // the view is gone.
    shortLived.GetNode().Destroy();
    engine.RunFrames(1);
    amount.Set(BigDouble(5));

    EXPECT_EQ(label->Text(), "2");
}

// Every amount type through the typed observable form, with the text of 2 and of 5 it shows.
template <class T>
struct FollowedAmount;
// The primary template is declared without a body, so adding an amount type to the suite without a
// specialisation like this one fails to compile.
template <>
struct FollowedAmount<std::int32_t> {
    static std::int32_t Of(int amount) { return amount; }
    static constexpr const char* two = "<mspace=0.56em>2</mspace>";
    static constexpr const char* five = "<mspace=0.56em>5</mspace>";
};
template <>
struct FollowedAmount<float> {
    static float Of(int amount) { return static_cast<float>(amount); }
    static constexpr const char* two = "<mspace=0.56em>2</mspace>";
    static constexpr const char* five = "<mspace=0.56em>5</mspace>";
};
// Differs from the int32 and float texts in having no mspace tag, as BigDouble is shown by its own
// display text.
template <>
struct FollowedAmount<BigDouble> {
    static BigDouble Of(int amount) { return BigDouble(amount); }
    static constexpr const char* two = "2";
    static constexpr const char* five = "5";
};

// The base members are reached through this-> in the tests because the fixture depends on T; plain
// names would not be looked up in it.
template <class T>
class TypedObservableForm : public PresentationTest {};

using AmountTypes = ::testing::Types<std::int32_t, float, BigDouble>;
TYPED_TEST_SUITE(TypedObservableForm, AmountTypes);

TYPED_TEST(TypedObservableForm, FollowsTheAmountUntilDisposed) {
    using Amount = FollowedAmount<TypeParam>;
    InventoryItemPresentationProvider provider({GemConfig()});
    Platform::Rx::ReactiveProperty<TypeParam> amount(Amount::Of(2));
    Disposable follow = provider.template Present<TypeParam>(
        "gem", "{amount}", *this->view, Platform::Rx::Observable<TypeParam>(amount));
    EXPECT_EQ(this->label->Text(), Amount::two);
    amount.Set(Amount::Of(5));
    EXPECT_EQ(this->label->Text(), Amount::five);
    follow.Dispose();
    // Goes back to 2 and not to a repeated 5, so that a delivery after disposal would visibly
    // change the label.
    amount.Set(Amount::Of(2));
    EXPECT_EQ(this->label->Text(), Amount::five);
}

// The same scenario as the untyped one, run through the explicitly typed form. As this->scene is a
// dependent expression, AddComponent needs the template keyword to be parsed as a template call.
TYPED_TEST(TypedObservableForm, SkipsAViewDestroyedMeanwhile) {
    using Amount = FollowedAmount<TypeParam>;
    InventoryItemPresentationProvider provider({GemConfig()});
    // A view on a node of its own, drawing into the fixture's label, which outlives it.
    auto& shortLived = this->scene.CreateRoot("Short-lived").template AddComponent<UI::TextView>();
    shortLived.SetLabel(*this->label);
    Platform::Rx::ReactiveProperty<TypeParam> amount(Amount::Of(2));
    Disposable follow = provider.template Present<TypeParam>(
        "gem", "{amount}", shortLived, Platform::Rx::Observable<TypeParam>(amount));
    EXPECT_EQ(this->label->Text(), Amount::two);

    shortLived.GetNode().Destroy();
    this->engine.RunFrames(1);
    amount.Set(Amount::Of(5));

    EXPECT_EQ(this->label->Text(), Amount::two);
}

// ---- Images, colours and sprites -------------------------------------------------------------

TEST_F(PresentationTest, ImageTakesTheVariantForItsLargerSide) {
    // The dust configuration has no sprite set, which gives the case of a known type without an
    // icon.
    InventoryItemPresentationProvider provider({GemConfig(), Builder().SetTypeId("dust").Build()});
    // The larger side counts: 100 x 20 asks for 100 and gets texture 2, 10 x 300 asks for 300 and
    // gets texture 3, and 0 x 0 asks for 0 and gets texture 1.
    auto& wide = NewImage(100.0f, 20.0f);
    auto& tall = NewImage(10.0f, 300.0f);
    auto& tiny = NewImage(0.0f, 0.0f);
    auto& plain = NewImage(100.0f, 100.0f);
    // Given a sprite beforehand, since an image that starts out without one could not show that
    // presenting cleared it.
    plain.SetSprite(SpriteOf(9));

    provider.Present("gem", wide);
    provider.Present(InventoryItem("x", "gem", 1), tall);
    provider.Present("gem", tiny);
    provider.Present("dust", plain);  // a type without icon clears the image

    EXPECT_EQ(wide.GetSprite(), SpriteOf(2));
    EXPECT_EQ(tall.GetSprite(), SpriteOf(3));
    EXPECT_EQ(tiny.GetSprite(), SpriteOf(1));
    EXPECT_FALSE(plain.GetSprite().IsValid());
}

TEST_F(PresentationTest, GetSpriteGivesTheVariantThatFitsOrNone) {
    InventoryItemPresentationProvider provider({GemConfig(), Builder().SetTypeId("dust").Build()});
    EXPECT_EQ(provider.GetSprite("gem", 100), SpriteOf(2));
    EXPECT_EQ(provider.GetSprite(InventoryItem("x", "gem", 1), 128), SpriteOf(3));
    // A size below the smallest variant gives an invalid sprite, not an exception and not the
    // smallest variant. A type without an icon gives the same result.
    EXPECT_FALSE(provider.GetSprite("gem", -1).IsValid());
    EXPECT_FALSE(provider.GetSprite("dust", 100).IsValid());
}

TEST_F(PresentationTest, ColoursTheGivenListsAndLooksUpNothingForNone) {
    InventoryItemPresentationProvider provider({GemConfig()});
    auto& a = NewImage(1, 1);
    auto& b = NewImage(1, 1);
    auto& c = NewImage(1, 1);
    // The null entry stands between two real ones to show that it is skipped and that the graphics
    // after it are still coloured.
    const IInventoryItemPresentationProvider::Graphics primary{&a, nullptr, &b};
    const IInventoryItemPresentationProvider::Graphics secondary{&c};

    Disposable handle = provider.Present("gem", &primary, &secondary);

    EXPECT_EQ(a.GetColor(), Color::Red);
    EXPECT_EQ(b.GetColor(), Color::Red);
    EXPECT_EQ(c.GetColor(), Color::Blue);
    // The colours are set during the call, so nothing stays subscribed and the handle holds
    // nothing to release.
    EXPECT_FALSE(handle.IsHeld());
    Disposable none = provider.Present("unknown", nullptr, nullptr);  // no look-up, no error
    EXPECT_FALSE(none.IsHeld());
    // An empty list is not the same as a null one: passing any list makes the provider look the
    // type up, so an unknown id throws even with nothing to colour.
    const IInventoryItemPresentationProvider::Graphics empty;
    EXPECT_THROW_MESSAGE(static_cast<void>(provider.Present("unknown", nullptr, &empty)),
                         Platform::KeyNotFoundException,
                         "The given key 'unknown' was not present in the dictionary.");
}

// ---- Configurations
// ------------------------------------------------------------------------------

TEST_F(PresentationTest, ATypeWithoutConfigurationShowsNothing) {
    InventoryItemPresentationProvider provider({GemConfig()});
    view->Set("before");
    EXPECT_THROW_MESSAGE(provider.Present("coin", "{amount}", *view, 5),
                         Platform::KeyNotFoundException,
                         "The given key 'coin' was not present in the dictionary.");
    // The look-up fails before the view is touched, so the earlier text stays.
    EXPECT_EQ(label->Text(), "before");
    // Compares addresses: both forms hand out the same stored configuration, not copies of it.
    EXPECT_EQ(&provider.GetConfig(InventoryItem("x", "gem", 1)), &provider.GetConfig("gem"));
}

TEST(InventoryItemPresentationProviderTest, RefusesRepeatedAndMissingTypeIds) {
    // The two configurations are distinct objects, so repetition is judged by type id and not by
    // pointer.
    EXPECT_THROW_MESSAGE(InventoryItemPresentationProvider({GemConfig(), GemConfig()}),
                         Platform::ArgumentException,
                         "An item with the same key has already been added. Key: gem");
    // A configuration without a type id and a null configuration end in the same exception and
    // message, so the message does not tell them apart.
    EXPECT_THROW_MESSAGE(InventoryItemPresentationProvider({Builder().Build()}),
                         Platform::ArgumentNullException, "Value cannot be null.");
    EXPECT_THROW_MESSAGE(InventoryItemPresentationProvider({nullptr}),
                         Platform::ArgumentNullException, "Value cannot be null.");
}

TEST(InventoryItemPresentationProviderTest, HolderAssetHandsOutTheBoundProvider) {
    auto asset = ReactiveAssets::LoadAsset<InventoryItemPresentationProviderReactiveAsset>("p");
    // The vector type is spelled out because make_shared cannot deduce a braced list for the
    // constructor's parameter.
    auto provider = std::make_shared<InventoryItemPresentationProvider>(
        std::vector<std::shared_ptr<InventoryItemPresentationConfig>>{GemConfig()});
    asset->SetValue(provider);
    EXPECT_EQ(asset->Value()->GetConfig("gem").Plural(), "Gems");
}

TEST(InventoryItemPresentationProviderTest, ConfigAssetHoldsItsConfigurationAfterEachReset) {
    const auto gem = GemConfig();
    auto asset =
        ReactiveAssets::LoadAsset<InventoryItemPresentationConfigReactiveAsset>("gem", gem);
    EXPECT_TRUE(asset->HasDefaultValue());
    EXPECT_EQ(asset->Value(), gem);
    // Moves the value away from the default first, so that the reset has something to restore. The
    // comparison is by pointer: the very same configuration comes back.
    asset->SetValue(nullptr);
    asset->ResetValue();
    EXPECT_EQ(asset->Value(), gem);
}

}  // namespace
}  // namespace Qor::Items
