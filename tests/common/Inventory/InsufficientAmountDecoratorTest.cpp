/*
 * Checks an inventory wrapper that passes operations on to the inventory it decorates and shows a
 * "not enough" text when a removal of one item fails. The fixture wires a real Inventory to a
 * recording overlay and a provider of item names, so a test can act through the wrapper and look
 * at the stock and the texts separately. A failed removal must leave the stock as it was. Streams
 * and properties are those of the inner inventory, so changes are seen alike from both sides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemCollectionInsufficientAmountDecorator.h"
#include "platform/core/Exceptions.h"
#include "tests/common/Inventory/InventoryTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Items {
namespace {

using Platform::Rx::Disposable;
using Testing::ConfigOnlyPresentationProvider;
using Testing::NamedConfig;
using Testing::RecordingOverlayTextController;

// The stock starts at 3 gems and 10 coins, and the expected amounts below build on these numbers.
// Keys have a configured name but no stock. The decorator is built from the other three members,
// so it must stay declared after them.
struct Fixture {
    Fixture()
        : inner(std::make_shared<Inventory>(std::vector<IReadOnlyInventory::ItemPointer>{
              std::make_shared<const InventoryItem>("gem", 3),
              std::make_shared<const InventoryItem>("coin", 10)})),
          overlay(std::make_shared<RecordingOverlayTextController>()),
          provider(std::make_shared<ConfigOnlyPresentationProvider>(
              std::vector{NamedConfig("gem", "Gem", "Gems"), NamedConfig("coin", "Coin", "Coins"),
                          NamedConfig("key", "Key", "Keys")})),
          decorator(inner, overlay, provider, "Not enough {0}") {}

    std::shared_ptr<Inventory> inner;
    std::shared_ptr<RecordingOverlayTextController> overlay;
    std::shared_ptr<ConfigOnlyPresentationProvider> provider;
    InventoryItemCollectionInsufficientAmountDecorator decorator;
};

// The result of GetItem is dereferenced at once, so this is for ids the inventory can hand out. An
// item removed down to 0 is still one of them.
double AmountOf(const IReadOnlyInventory& inventory, const char* id) {
    return inventory.GetItem(id)->Amount().ToDouble();
}

struct ShortfallCase {
    const char* name;
    std::vector<InventoryItem> removal;  // one entry: the single removal; more: a list
    // Picks the overload to call. A list of one still goes through the list overload, which must
    // then show the text like a single removal.
    bool asList;
    bool result;
    double gemAfter;
    double coinAfter;
    std::vector<std::string> texts;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShortfallCase. It makes a failing case print its name instead of its raw bytes.
void PrintTo(const ShortfallCase& c, std::ostream* out) { *out << c.name; }

class InsufficientAmountDecorator : public ::testing::TestWithParam<ShortfallCase> {};

TEST_P(InsufficientAmountDecorator, NamesTheItemOnAFailedSingleRemovalOnly) {
    const ShortfallCase& c = GetParam();
    Fixture f;

    const bool result = c.asList ? f.decorator.TryRemove(c.removal, "shop")
                                 : f.decorator.TryRemove(c.removal.front(), "shop");

    EXPECT_EQ(result, c.result);
    // Both stacks are checked in each case, so a list that fails on its second item must not have
    // taken the first.
    EXPECT_EQ(AmountOf(*f.inner, "gem"), c.gemAfter);
    EXPECT_EQ(AmountOf(*f.inner, "coin"), c.coinAfter);
    EXPECT_EQ(f.overlay->Texts(), c.texts);
}

// In TypeIdNamesTheItem the stack "gem" is short (5 of 3) although 10 coins are held: the unique
// id decides the stock and the type id decides the name shown. In ListNamingOneIdTwiceShort each
// entry of 2 would fit alone, but together they ask for 4 of 3, so nothing is taken. Failed lists
// with more than one entry show no text.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsufficientAmountDecorator,
    ::testing::Values(
        ShortfallCase{"SingleShort", {{"gem", 5}}, false, false, 3, 10, {"Not enough Gems"}},
        ShortfallCase{"SingleAffordable", {{"gem", 2}}, false, true, 1, 10, {}},
        ShortfallCase{"IdNeverStored", {{"key", 1}}, false, false, 3, 10, {"Not enough Keys"}},
        ShortfallCase{
            "TypeIdNamesTheItem", {{"gem", "coin", 5}}, false, false, 3, 10, {"Not enough Coins"}},
        ShortfallCase{"ListOfOneShort", {{"coin", 11}}, true, false, 3, 10, {"Not enough Coins"}},
        ShortfallCase{"ListOfTwoShort", {{"gem", 2}, {"coin", 11}}, true, false, 3, 10, {}},
        ShortfallCase{
            "ListNamingOneIdTwiceShort", {{"gem", 2}, {"gem", 2}}, true, false, 3, 10, {}},
        ShortfallCase{"ListAffordable", {{"gem", 2}, {"coin", 4}}, true, true, 1, 6, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InsufficientAmountDecoratorTest, ShowsTheTextOncePerAttemptInTheDefaultColour) {
    Fixture f;
    // Asking for 4 of 3 gems fails without changing the stock, so the second attempt fails the
    // same way and must send a signal of its own.
    EXPECT_FALSE(f.decorator.TryRemove("gem", 4, ""));
    EXPECT_FALSE(f.decorator.TryRemove("gem", 4, ""));
    ASSERT_EQ(f.overlay->signals.size(), 2u);
    EXPECT_EQ(f.overlay->signals[0], (OverlayText::IOverlayTextController::OverlayTextSignal{
                                         "Not enough Gems", Platform::Color::White}));
}

TEST(InsufficientAmountDecoratorTest, ShortfallOfATypeWithoutConfigurationIsTheLookUpError) {
    Fixture f;
    // The provider has no entry for "dust". The first removal takes the stock from 1 to 0, and the
    // second falls short, which is when the name is looked up and the error surfaces.
    f.inner->Add("dust", 1, "");
    EXPECT_TRUE(f.decorator.TryRemove("dust", 1, ""));  // a success never asks the provider
    EXPECT_EQ(f.provider->lookUps, 0);
    EXPECT_THROW_MESSAGE(f.decorator.TryRemove("dust", 1, ""), Platform::KeyNotFoundException,
                         "The given key 'dust' was not present in the dictionary.");
    EXPECT_EQ(AmountOf(*f.inner, "dust"), 0);
    // The look-up fails before a signal is sent, so the overlay stays empty.
    EXPECT_TRUE(f.overlay->signals.empty());
}

TEST(InsufficientAmountDecoratorTest, HandsOutTheDecoratedInventorysStreamsAndProperties) {
    Fixture f;
    // Addresses are compared, not values: the decorator must hand out the very same property
    // object, so that subscribers on either side share it.
    EXPECT_EQ(&f.decorator.GetItemAmount("gem"), &f.inner->GetItemAmount("gem"));
    EXPECT_EQ(&f.decorator.ContainsAsReactiveProperty("gem"),
              &f.inner->ContainsAsReactiveProperty("gem"));

    std::vector<std::string> events;
    // Adds are watched on the inner inventory and removals on the decorator, while both changes
    // below go through the decorator. The events must therefore cross in both directions and keep
    // their source text.
    Disposable onAdd = f.inner->ObserveAdd().Subscribe([&](const InventoryItemEvent& e) {
        events.push_back("add " + e.item->UniqueId() + " " + e.faucetOrSink);
    });
    Disposable onRemove = f.decorator.ObserveRemove().Subscribe([&](const InventoryItemEvent& e) {
        events.push_back("remove " + e.item->UniqueId() + " " + e.faucetOrSink);
    });
    std::vector<bool> affordable;
    Disposable watch = f.decorator.CanAffordAsObservable("gem", 5).Subscribe(
        [&](bool v) { affordable.push_back(v); });

    f.decorator.Add("gem", 2, "loot");
    // The gems go from 3 to 5 to 0, so affording 5 reads false on subscribing, true after the add
    // and false after the removal.
    EXPECT_TRUE(f.decorator.TryRemove("gem", 5, "shop"));

    EXPECT_EQ(events, (std::vector<std::string>{"add gem loot", "remove gem shop"}));
    EXPECT_EQ(affordable, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(f.decorator.GetItemAmount("gem").Value().ToDouble(), 0);
    // The emptied gem stack still counts as an item beside the coins. Clear is what takes the
    // entries away.
    EXPECT_EQ(f.decorator.Items().size(), 2u);
    f.decorator.Clear();
    EXPECT_TRUE(f.inner->Items().empty());
}

TEST(InsufficientAmountDecoratorTest, RefusesMissingCollaborators) {
    auto inner = std::make_shared<Inventory>();
    auto overlay = std::make_shared<RecordingOverlayTextController>();
    auto provider = std::make_shared<ConfigOnlyPresentationProvider>(
        std::vector<std::shared_ptr<InventoryItemPresentationConfig>>{});
    // One argument is null in each call while the other two are valid, so every throw can be
    // traced to that argument.
    EXPECT_THROW_MESSAGE(
        InventoryItemCollectionInsufficientAmountDecorator(nullptr, overlay, provider, "{0}"),
        Platform::ArgumentNullException, "Value cannot be null.");
    EXPECT_THROW_MESSAGE(
        InventoryItemCollectionInsufficientAmountDecorator(inner, nullptr, provider, "{0}"),
        Platform::ArgumentNullException, "Value cannot be null.");
    EXPECT_THROW_MESSAGE(
        InventoryItemCollectionInsufficientAmountDecorator(inner, overlay, nullptr, "{0}"),
        Platform::ArgumentNullException, "Value cannot be null.");
}

}  // namespace
}  // namespace Qor::Items
