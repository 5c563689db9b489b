/*
 * Pins down how an inventory stores, merges, removes and reports stacks keyed by unique id. The
 * tables describe contents as plain Stack values; InventoryOf turns them into items, a test
 * performs one operation, and StacksOf and a Recorder turn the contents and events back into
 * comparable values. Later tests cover what is derived from the stacks: amount properties, holding
 * flags and affordability streams. They also fix the order in which stack, flag and event
 * subscribers see a change, and what happens when a handler changes the inventory during delivery.
 */
#include "common/Inventory/Inventory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemCollectionExtensions.h"
#include "common/Inventory/InventoryReactiveAsset.h"
#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Disposable.h"
#include "tests/support/Assertions.h"

namespace Qor::Items {
namespace {

using Platform::Rx::Disposable;

// Used as an amount to remove. It compares unequal to everything, itself included, so it could not
// serve as an expected amount.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A stack as the tables write it.
struct Stack {
    std::string id;
    std::string type;
    double amount;

    // Exact comparison of doubles works because the tables keep to values that a double represents
    // exactly, such as 0.5 and 8.
    friend bool operator==(const Stack& a, const Stack& b) {
        return a.id == b.id && a.type == b.type && a.amount == b.amount;
    }
};

// A failing comparison prints a stack as, for example, a/gem:5.
void PrintTo(const Stack& stack, std::ostream* out) {
    *out << stack.id << '/' << stack.type << ':' << stack.amount;
}

// One delivered event as the tables write it.
struct Event {
    Stack item;
    std::string text;

    friend bool operator==(const Event& a, const Event& b) {
        return a.item == b.item && a.text == b.text;
    }
};

void PrintTo(const Event& event, std::ostream* out) {
    PrintTo(event.item, out);
    *out << " \"" << event.text << '"';
}

// Takes a snapshot by value, so what a test has recorded stays as it was when the inventory later
// replaces the item.
Stack StackOf(const IInventoryItem& item) {
    return {item.UniqueId(), item.TypeId(), item.Amount().ToDouble()};
}

std::shared_ptr<const IInventoryItem> ItemFrom(const Stack& stack) {
    return std::make_shared<const InventoryItem>(stack.id, stack.type, stack.amount);
}

// Two stacks with one id are passed on as they are, so the constructor's refusal of repeated ids
// comes out of this helper.
std::shared_ptr<Inventory> InventoryOf(const std::vector<Stack>& stacks) {
    std::vector<IReadOnlyInventory::ItemPointer> items;
    for (const Stack& stack : stacks) items.push_back(ItemFrom(stack));
    return std::make_shared<Inventory>(std::move(items));
}

// Keeps the enumeration order, so comparing the result also checks the place of each stack.
std::vector<Stack> StacksOf(const IReadOnlyInventory& inventory) {
    std::vector<Stack> stacks;
    for (const auto& item : inventory.Items()) stacks.push_back(StackOf(*item));
    return stacks;
}

// Records the add and remove events of an inventory.
struct Recorder {
    // The handlers capture this, so a recorder must stay where it was built: a copy or a moved one
    // would still fill the vectors of the original. Events are turned into values on delivery.
    explicit Recorder(IInventory& inventory)
        : onAdd(inventory.ObserveAdd().Subscribe([this](const InventoryItemEvent& change) {
              added.push_back({StackOf(*change.item), change.faucetOrSink});
          })),
          onRemove(inventory.ObserveRemove().Subscribe([this](const InventoryItemEvent& change) {
              removed.push_back({StackOf(*change.item), change.faucetOrSink});
          })) {}

    // The vectors are declared before the subscriptions so that they exist by the time a handler
    // can write to them.
    std::vector<Event> added;
    std::vector<Event> removed;
    Disposable onAdd;
    Disposable onRemove;
};

// ---- Add ----------------------------------------------------------------------------------------

struct AddCase {
    const char* name;
    std::vector<Stack> before;
    Stack added;
    const char* faucet;
    std::vector<Stack> after;
    // What Contains is expected to say, which differs from being stored: it takes at least a whole
    // one, so a stack of 0.5 is listed but not contained.
    bool contained;
};

void PrintTo(const AddCase& c, std::ostream* out) { *out << c.name; }

class InventoryAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(InventoryAdd, StoresTheStackAndDeliversTheItemAsPassedIn) {
    const AddCase& c = GetParam();
    auto inventory = InventoryOf(c.before);
    Recorder events(*inventory);
    const auto item = ItemFrom(c.added);

    inventory->Add(item, c.faucet);

    EXPECT_EQ(StacksOf(*inventory), c.after);
    EXPECT_EQ(inventory->Contains(c.added.id), c.contained);
    // The event carries the item as passed in, not the resulting stack: adding 3 coin to 5 gem
    // under id a reports a/coin:3 while the stack becomes a/a:8.
    EXPECT_EQ(events.added, (std::vector<Event>{{c.added, c.faucet}}));
    EXPECT_TRUE(events.removed.empty());
}

// A new id keeps the type of its item, but a merge builds a stack whose type is the unique id, so
// both gem and coin give way to a. A negative amount lowers the stack through the add path, and an
// add of zero still delivers its event. Merging keeps the stack's place, and a new id goes to the
// end.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryAdd,
    ::testing::Values(
        AddCase{"NewIdKeepsItsTypeId", {}, {"a", "gem", 5}, "shop", {{"a", "gem", 5}}, true},
        AddCase{"HeldIdTakesItsUniqueIdAsType",
                {{"a", "gem", 5}},
                {"a", "coin", 3},
                "loot",
                {{"a", "a", 8}},
                true},
        AddCase{"NegativeLowers", {{"a", "a", 5}}, {"a", "a", -2}, "", {{"a", "a", 3}}, true},
        AddCase{
            "ZeroIsAnAddLikeAnyOther", {{"a", "a", 5}}, {"a", "a", 0}, "x", {{"a", "a", 5}}, true},
        AddCase{"HalfIsNotContained", {}, {"a", "a", 0.5}, "", {{"a", "a", 0.5}}, false},
        AddCase{"NewIdComesLast",
                {{"b", "b", 1}, {"a", "a", 1}},
                {"c", "c", 2},
                "",
                {{"b", "b", 1}, {"a", "a", 1}, {"c", "c", 2}},
                true},
        AddCase{"HeldIdKeepsItsPlace",
                {{"b", "b", 1}, {"a", "a", 1}},
                {"b", "b", 2},
                "",
                {{"b", "b", 3}, {"a", "a", 1}},
                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InventoryAddTest, StoresTheVeryItemOfANewIdAndANewStackLater) {
    Inventory inventory;
    const auto first = ItemFrom({"a", "gem", 5});
    inventory.Add(first, "");
    // Compares pointers: the first add under an id stores the passed object itself, with no copy
    // made.
    EXPECT_EQ(inventory.GetItem("a"), first);

    // Merging makes a new item for 5 + 1 and swaps it in, so a pointer obtained earlier keeps
    // showing the old amount.
    inventory.Add(ItemFrom({"a", "gem", 1}), "");
    EXPECT_NE(inventory.GetItem("a"), first);
    EXPECT_EQ(first->Amount().ToDouble(), 5);  // the passed item is never changed
}

TEST(InventoryAddTest, ListAndIdFormsAddEachEntryInOrder) {
    Inventory inventory;
    Recorder events(inventory);
    // Parsing keeps the repeated a as two entries and uses the id as the type of each.
    const SerializableInventoryItemCollection list =
        SerializableInventoryItemCollection::Parse("a:1,b:2,a:3");

    // Entries are not totalled before they are added: a is reported as 1 and later as 3, while its
    // stack ends up at 4.
    inventory.Add(list, "start");
    inventory.Add("c", 4, "bonus");

    EXPECT_EQ(StacksOf(inventory),
              (std::vector<Stack>{{"a", "a", 4}, {"b", "b", 2}, {"c", "c", 4}}));
    EXPECT_EQ(events.added, (std::vector<Event>{{{"a", "a", 1}, "start"},
                                                {{"b", "b", 2}, "start"},
                                                {{"a", "a", 3}, "start"},
                                                {{"c", "c", 4}, "bonus"}}));
    // A configuration item is stored as a copy of its own class.
    EXPECT_NE(inventory.GetItem<SerializableInventoryItem>("b"), nullptr);
}

TEST(InventoryAddTest, NullItemIsRefused) {
    Inventory inventory;
    // The typed null pointer selects the form that takes an item.
    EXPECT_THROW_MESSAGE(inventory.Add(IReadOnlyInventory::ItemPointer(), "x"),
                         Platform::ArgumentNullException, "Value cannot be null.");
    // The null is refused before anything is stored.
    EXPECT_TRUE(inventory.Items().empty());
}

// ---- TryRemove of one item ----------------------------------------------------------------------

struct RemoveCase {
    const char* name;
    std::vector<Stack> before;
    const char* id;
    double amount;
    bool result;
    std::vector<Stack> after;
    // The event of a removal holds the stack that remains, not the amount taken: removing 3 from 8
    // reports 5. This is the opposite of an add, whose event holds the amount added.
    std::vector<Event> removed;
};

void PrintTo(const RemoveCase& c, std::ostream* out) { *out << c.name; }

class InventoryTryRemove : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(InventoryTryRemove, TakesTheAmountOrChangesNothing) {
    const RemoveCase& c = GetParam();
    auto inventory = InventoryOf(c.before);
    Recorder events(*inventory);

    EXPECT_EQ(inventory->TryRemove(c.id, c.amount, "sink"), c.result);

    EXPECT_EQ(StacksOf(*inventory), c.after);
    EXPECT_EQ(events.removed, c.removed);
    EXPECT_TRUE(events.added.empty());
}

// An id that is not stored fails even for an amount of 0, while a stored stack taken down to 0
// stays listed. Removing -2 raises 8 to 10 and is still reported as a removal. NaN must fail: a
// check written as "fail if amount exceeds held" would be false for it and let it through. As with
// a merge, the remainder takes the unique id as its type.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryTryRemove,
    ::testing::Values(
        RemoveCase{"AllLeavesAStackOfZero",
                   {{"a", "a", 8}},
                   "a",
                   8,
                   true,
                   {{"a", "a", 0}},
                   {{{"a", "a", 0}, "sink"}}},
        RemoveCase{"MoreThanHeldFails", {{"a", "a", 8}}, "a", 9, false, {{"a", "a", 8}}, {}},
        RemoveCase{"IdNotStoredFailsEvenForZero", {}, "a", 0, false, {}, {}},
        RemoveCase{"NegativeRaises",
                   {{"a", "a", 8}},
                   "a",
                   -2,
                   true,
                   {{"a", "a", 10}},
                   {{{"a", "a", 10}, "sink"}}},
        RemoveCase{"HalfOfHalf",
                   {{"a", "a", 0.5}},
                   "a",
                   0.5,
                   true,
                   {{"a", "a", 0}},
                   {{{"a", "a", 0}, "sink"}}},
        RemoveCase{"RemainderTakesTheUniqueIdAsType",
                   {{"a", "gem", 8}},
                   "a",
                   3,
                   true,
                   {{"a", "a", 5}},
                   {{{"a", "a", 5}, "sink"}}},
        RemoveCase{"NotANumberFails", {{"a", "a", 8}}, "a", NaN, false, {{"a", "a", 8}}, {}},
        RemoveCase{"OtherIdsUntouched",
                   {{"b", "b", 1}, {"a", "a", 2}},
                   "a",
                   1,
                   true,
                   {{"b", "b", 1}, {"a", "a", 1}},
                   {{{"a", "a", 1}, "sink"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InventoryTryRemoveTest, AStackOfZeroStaysEnumeratedButIsNotContained) {
    auto inventory = InventoryOf({{"a", "a", 8}});
    // An assertion that stops the test, since the checks below describe the state after a
    // successful removal.
    ASSERT_TRUE(inventory->TryRemove("a", 8));
    EXPECT_FALSE(inventory->Contains("a"));
    EXPECT_EQ(StackOf(*inventory->GetItem("a")), (Stack{"a", "a", 0}));
    // Asking for 0 succeeds because the emptied stack is still stored. For an id that was not
    // stored, the same question gives false.
    EXPECT_TRUE(inventory->CanAfford("a", 0));
}

TEST(InventoryTryRemoveTest, RemovingTheStoredStackItselfIsSafe) {
    auto inventory = InventoryOf({{"a", "a", 8}});
    const auto stored = inventory->GetItem("a");
    // The argument refers to the very item that the removal replaces, so the id and amount to take
    // are read from an object the inventory is about to let go.
    const IInventoryItem& same = *stored;
    const auto keep = stored;  // the test's own reference; the inventory drops its one
    EXPECT_TRUE(inventory->TryRemove(same, ""));
    EXPECT_EQ(StackOf(*inventory->GetItem("a")), (Stack{"a", "a", 0}));
}

// ---- CanAfford
// ------------------------------------------------------------------------------------

struct AffordCase {
    const char* name;
    std::vector<Stack> held;
    std::vector<InventoryItem> cost;
    bool affordable;
};

void PrintTo(const AffordCase& c, std::ostream* out) { *out << c.name; }

class InventoryCanAfford : public ::testing::TestWithParam<AffordCase> {};

TEST_P(InventoryCanAfford, TotalsTheListPerId) {
    const AffordCase& c = GetParam();
    auto inventory = InventoryOf(c.held);
    // The list form adds up the entries of one id before comparing the total with the stack.
    EXPECT_EQ(inventory->CanAfford(c.cost), c.affordable);
    // A cost of one entry is also put to the single-item form, so the two forms cannot drift
    // apart.
    if (c.cost.size() == 1) {
        EXPECT_EQ(inventory->CanAfford(c.cost.front()), c.affordable);
    }
}

// With 3 held, two entries of 2 fail because together they ask for 4, though each would fit alone.
// Entries of 5 and -2 ask for 3 and pass. An empty list is affordable even to an empty inventory,
// but 0 of an id that is not stored is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryCanAfford,
    ::testing::Values(
        AffordCase{"ZeroOfAnIdNeverStored", {}, {{"a", 0}}, false},
        AffordCase{"ExactAmount", {{"a", "a", 3}}, {{"a", 3}}, true},
        AffordCase{"HalfAffordsHalf", {{"a", "a", 0.5}}, {{"a", 0.5}}, true},
        AffordCase{"OneMoreThanHeld", {{"a", "a", 3}}, {{"a", 4}}, false},
        AffordCase{"OneIdTwiceOverTheStack", {{"a", "a", 3}}, {{"a", 2}, {"a", 2}}, false},
        AffordCase{"OneIdTwiceWithinTheStack", {{"a", "a", 4}}, {{"a", 2}, {"a", 2}}, true},
        AffordCase{"NegativeEntryOffsetsTheTotal", {{"a", "a", 3}}, {{"a", 5}, {"a", -2}}, true},
        AffordCase{"SecondIdShort", {{"a", "a", 3}, {"b", "b", 1}}, {{"a", 2}, {"b", 2}}, false},
        AffordCase{"EveryIdCovered", {{"a", "a", 3}, {"b", "b", 2}}, {{"b", 2}, {"a", 2}}, true},
        AffordCase{"EmptyList", {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InventoryCanAffordTest, AskingForTheAmountStoresAZeroStack) {
    Inventory inventory;
    EXPECT_FALSE(inventory.CanAfford("a", 0));
    // Asking for the amount property of an unknown id is not a plain read: it stores a zero stack.
    // That turns the answer for 0 from false to true and makes the id show up in the enumeration.
    const auto& amount = inventory.GetItemAmount("a");
    EXPECT_EQ(amount.Value().ToDouble(), 0);
    EXPECT_TRUE(inventory.CanAfford("a", 0));
    EXPECT_EQ(StacksOf(inventory), (std::vector<Stack>{{"a", "a", 0}}));
}

// ---- TryRemove of a list
// --------------------------------------------------------------------------

struct RemoveListCase {
    const char* name;
    std::vector<Stack> before;
    std::vector<InventoryItem> cost;
    bool result;
    std::vector<Stack> after;
    std::vector<Event> removed;
};

void PrintTo(const RemoveListCase& c, std::ostream* out) { *out << c.name; }

class InventoryTryRemoveList : public ::testing::TestWithParam<RemoveListCase> {};

// A list that is too large in total must leave no trace, neither a lowered stack nor an event,
// even if some of its entries could be paid.
TEST_P(InventoryTryRemoveList, RemovesAllOrNothing) {
    const RemoveListCase& c = GetParam();
    auto inventory = InventoryOf(c.before);
    Recorder events(*inventory);

    EXPECT_EQ(inventory->TryRemove(c.cost, "shop"), c.result);

    EXPECT_EQ(StacksOf(*inventory), c.after);
    EXPECT_EQ(events.removed, c.removed);
}

// Entries are taken one by one once the total fits: 2 and 2 out of 4 give two events, with 2 and
// then 0 remaining. When b is short, a stays at 3 although it could pay its own part.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryTryRemoveList,
    ::testing::Values(
        RemoveListCase{"OneIdTwiceOverTheStackRemovesNothing",
                       {{"a", "a", 3}},
                       {{"a", 2}, {"a", 2}},
                       false,
                       {{"a", "a", 3}},
                       {}},
        RemoveListCase{"OneIdTwiceWithinTheStackRemovesBoth",
                       {{"a", "a", 4}},
                       {{"a", 2}, {"a", 2}},
                       true,
                       {{"a", "a", 0}},
                       {{{"a", "a", 2}, "shop"}, {{"a", "a", 0}, "shop"}}},
        RemoveListCase{"OneIdShortRemovesNoOther",
                       {{"a", "a", 3}, {"b", "b", 1}},
                       {{"a", 2}, {"b", 2}},
                       false,
                       {{"a", "a", 3}, {"b", "b", 1}},
                       {}},
        RemoveListCase{"EveryIdCovered",
                       {{"a", "a", 3}, {"b", "b", 2}},
                       {{"a", 2}, {"b", 2}},
                       true,
                       {{"a", "a", 1}, {"b", "b", 0}},
                       {{{"a", "a", 1}, "shop"}, {{"b", "b", 0}, "shop"}}},
        RemoveListCase{"SingleEntryShort", {{"a", "a", 3}}, {{"a", 5}}, false, {{"a", "a", 3}}, {}},
        RemoveListCase{"EmptyList", {{"a", "a", 3}}, {}, true, {{"a", "a", 3}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InventoryTryRemoveListTest, ReportsARemovalThatAHandlerMadeFail) {
    auto inventory = InventoryOf({{"a", "a", 4}, {"b", "b", 1}});
    // The first removal's handler spends the b that the second one needs.
    Disposable spender = inventory->ObserveRemove().Subscribe([&](const InventoryItemEvent& e) {
        // The check for a also keeps the handler from acting on the event of its own removal of b.
        if (e.item->UniqueId() == "a") inventory->TryRemove("b", 1, "elsewhere");
    });
    // The totals fit at the start, but b has dropped to 0 when its entry comes up. The result is
    // false, yet the 2 already taken from a are not given back, so after a handler interferes
    // false does not mean that nothing changed.
    EXPECT_FALSE(inventory->TryRemove(std::vector<InventoryItem>{{"a", 2}, {"b", 1}}, "shop"));
    EXPECT_EQ(StacksOf(*inventory), (std::vector<Stack>{{"a", "a", 2}, {"b", "b", 0}}));
}

// ---- Amount streams
// -------------------------------------------------------------------------------

std::vector<double> Values(const std::vector<BigDouble>& amounts) {
    // Converts to double so that the streams can be compared with plain number lists.
    std::vector<double> values;
    for (const BigDouble& amount : amounts) values.push_back(amount.ToDouble());
    return values;
}

TEST(InventoryAmountTest, DeliversTheCurrentAmountThenEveryChangedOne) {
    auto inventory = InventoryOf({{"a", "a", 5}, {"b", "b", 1}});
    std::vector<BigDouble> seen;
    Disposable watch =
        inventory->GetItemAmount("a").Subscribe([&](const BigDouble& v) { seen.push_back(v); });

    inventory->Add("a", 3, "");
    inventory->Add("b", 3, "");        // another id
    inventory->Add("a", 0, "");        // the same amount: nothing new
    inventory->TryRemove("a", 9, "");  // failed: no event
    inventory->TryRemove("a", 8, "");

    // 5 comes on subscribing, 8 after adding 3, and 0 after removing 8. The add of zero does
    // deliver an event on the add stream, but the property passes on changed amounts alone.
    EXPECT_EQ(Values(seen), (std::vector<double>{5, 8, 0}));
    // Compares addresses: an id has one amount property, shared by all who ask for it.
    EXPECT_EQ(&inventory->GetItemAmount("a"), &inventory->GetItemAmount("a"));
}

TEST(InventoryAmountTest, IsOneSubscriberOfTheStreamsInSubscriptionOrder) {
    auto inventory = InventoryOf({{"a", "a", 5}});
    std::vector<double> readByEarlier;
    std::vector<double> readByLater;
    // This handler looks the property up on delivery, by which time it exists and has subscribed
    // behind this handler.
    Disposable earlier = inventory->ObserveAdd().Subscribe([&](const InventoryItemEvent&) {
        readByEarlier.push_back(inventory->GetItemAmount("a").Value().ToDouble());
    });
    // The amount property subscribes to the streams now, after `earlier`.
    auto& amount = inventory->GetItemAmount("a");
    // Subscribed after the property, so the property has taken in the new amount by the time this
    // handler runs.
    Disposable later = inventory->ObserveAdd().Subscribe(
        [&](const InventoryItemEvent&) { readByLater.push_back(amount.Value().ToDouble()); });

    inventory->Add("a", 1, "");

    // The order of subscription decides what a handler reads from the property. One that
    // subscribed earlier gets the amount from before the change, so it should not rely on the
    // property for the new one.
    EXPECT_EQ(readByEarlier, (std::vector<double>{5}));  // not updated yet
    EXPECT_EQ(readByLater, (std::vector<double>{6}));
    EXPECT_EQ(inventory->GetItem("a")->Amount().ToDouble(), 6);
}

TEST(InventoryAmountTest, TypedFormIsTheSamePropertyForBigDoubleOnly) {
    Inventory inventory;
    EXPECT_EQ(inventory.GetItemAmount<BigDouble>("a"), &inventory.GetItemAmount("a"));
    // An unsupported number type gives a null pointer, not an exception, so callers of the typed
    // form have to check it.
    EXPECT_EQ(inventory.GetItemAmount<int>("a"), nullptr);
}

TEST(InventoryAmountTest, CanAffordAsObservableOfAnIdNeverStoredDeliversFalseThenTrue) {
    Inventory inventory;
    std::vector<bool> seen;
    Disposable watch =
        inventory.CanAffordAsObservable("a", 0).Subscribe([&](bool v) { seen.push_back(v); });
    // The first answer is given while the id is not stored. Following its amount then stores a
    // zero stack, and 0 out of 0 is affordable, so true follows without any add.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(InventoryAmountTest, CanAffordAsObservableDropsRepeatedValues) {
    auto inventory = InventoryOf({{"a", "a", 3}});
    std::vector<bool> seen;
    Disposable watch =
        inventory->CanAffordAsObservable("a", 5).Subscribe([&](bool v) { seen.push_back(v); });
    inventory->Add("a", 1, "");  // 4: still short
    inventory->Add("a", 1, "");  // 5
    inventory->Add("a", 1, "");  // 6: still affordable
    inventory->TryRemove("a", 2, "");

    // Amounts 3 and 4 are both short of 5 and give one false, 5 and 6 give one true, and the drop
    // to 4 gives false again.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(InventoryAmountTest, CanAffordAsObservableOfAListTotalsPerId) {
    auto inventory = InventoryOf({{"a", "a", 3}, {"b", "b", 1}});
    std::vector<bool> seen;
    // The two entries for a add up to 4, so together with one b this is one more a than the
    // inventory holds.
    const std::vector<InventoryItem> cost{{"a", 2}, {"b", 1}, {"a", 2}};
    Disposable watch =
        inventory->CanAffordAsObservable(cost).Subscribe([&](bool v) { seen.push_back(v); });
    // Unlike the form for a single id, this one lets the repeated false through.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));  // at the call, then all ids known

    // Brings a to the needed 4 while b still covers its 1, which makes the whole list affordable.
    inventory->Add("a", 1, "");
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
    // One short id is enough to turn the answer back: b falls to 0 while a still has 4.
    inventory->TryRemove("b", 1, "");
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));
}

TEST(InventoryAmountTest, CanAffordAsObservableOfAnEmptyListIsTrueOnce) {
    Inventory inventory;
    std::vector<bool> seen;
    bool completed = false;
    // With no ids to follow, no later change could alter the answer, so the stream delivers true
    // and then completes.
    Disposable watch =
        inventory.CanAffordAsObservable(std::vector<InventoryItem>{})
            .Subscribe(Platform::Rx::Observer<bool>([&](const bool& v) { seen.push_back(v); },
                                                    nullptr, [&] { completed = true; }));
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_TRUE(completed);
}

// ---- Holding flags and event order ------------------------------------------------------------

TEST(InventoryHoldingTest, FlagFollowsAddsAndRemovalsOfItsId) {
    auto inventory = InventoryOf({{"a", "a", 0.5}});
    std::vector<bool> seen;
    Disposable watch =
        inventory->ContainsAsReactiveProperty("a").Subscribe([&](bool v) { seen.push_back(v); });

    inventory->Add("a", 0.5, "");        // 1
    inventory->Add("a", 1, "");          // 2: still held, nothing new
    inventory->TryRemove("a", 1.5, "");  // 0.5
    inventory->Add("b", 3, "");          // another id

    // The amounts 0.5, 1, 2 and 0.5 read as not held, held, held and not held. The flag passes on
    // changes of that answer, so the step from 1 to 2 stays silent.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(&inventory->ContainsAsReactiveProperty("a"),
              &inventory->ContainsAsReactiveProperty("a"));
}

TEST(InventoryHoldingTest, StackThenFlagThenEvent) {
    Inventory inventory;
    auto& flag = inventory.ContainsAsReactiveProperty("a");
    std::vector<std::string> order;
    Disposable onFlag = flag.Subscribe([&](bool held) {
        // Subscribing delivers the current false at once; the condition keeps that out of the
        // recorded order.
        if (held) order.push_back("flag sees " + inventory.GetItem("a")->Amount().ToString());
    });
    Disposable onAdd = inventory.ObserveAdd().Subscribe([&](const InventoryItemEvent&) {
        order.push_back(std::string("event sees flag ") + (flag.Value() ? "true" : "false"));
    });

    inventory.Add("a", 2, "");

    // The new stack is in place when the flag changes, and the flag has changed when the event
    // goes out. A handler of the event can therefore read both and find them in agreement.
    EXPECT_EQ(order, (std::vector<std::string>{"flag sees 2", "event sees flag true"}));
}

TEST(InventoryHoldingTest, HandlerThatChangesTheInventoryReentersIt) {
    Inventory inventory;
    Recorder events(inventory);
    Disposable refund = inventory.ObserveRemove().Subscribe([&](const InventoryItemEvent& e) {
        // Adding from inside a removal's handler does not set this handler off again, as it
        // listens to removals. The text check limits the refund to the shop.
        if (e.faucetOrSink == "shop") inventory.Add("a", 1, "refund");
    });
    inventory.Add("a", 5, "");

    EXPECT_TRUE(inventory.TryRemove("a", 3, "shop"));

    // 5 - 3 + 1: the refund is applied in full before TryRemove returns, so its caller already
    // sees 3 and not 2.
    EXPECT_EQ(StacksOf(inventory), (std::vector<Stack>{{"a", "a", 3}}));
    EXPECT_EQ(events.added, (std::vector<Event>{{{"a", "a", 5}, ""}, {{"a", "a", 1}, "refund"}}));
}

TEST(InventoryHoldingTest, AnyItemChangedOncePerAddAndRemoval) {
    auto inventory = InventoryOf({{"a", "a", 2}});
    int changes = 0;
    Disposable watch = inventory->OnAnyItemChanged().Subscribe([&] { ++changes; });
    inventory->Add("a", 1, "");
    inventory->TryRemove("a", 1, "");
    inventory->TryRemove("a", 5, "");  // failed
    inventory->Clear();                // no event
    // Two of the four calls count. A failed removal changes nothing, and Clear changes the stacks
    // without telling anyone.
    EXPECT_EQ(changes, 2);
}

TEST(InventoryHoldingTest, ClearEmptiesTheStacksAndLeavesFlagsAndAmounts) {
    auto inventory = InventoryOf({{"a", "a", 4}});
    auto& flag = inventory->ContainsAsReactiveProperty("a");
    auto& amount = inventory->GetItemAmount("a");

    // Clear raises no event, so whatever is kept up to date by events goes on showing the state
    // from before it.
    inventory->Clear();

    EXPECT_TRUE(inventory->Items().empty());
    EXPECT_FALSE(inventory->Contains("a"));
    // Looking up an id that is not stored gives a zero stack with the id as its type, not a null
    // pointer.
    EXPECT_EQ(StackOf(*inventory->GetItem("a")), (Stack{"a", "a", 0}));
    // The flag and the amount property still report the 4 that is gone. Code that clears an
    // inventory cannot count on their subscribers noticing.
    EXPECT_TRUE(flag.Value());
    EXPECT_EQ(amount.Value().ToDouble(), 4);

    const auto item = ItemFrom({"a", "gem", 0.5});
    inventory->Add(item, "");
    EXPECT_EQ(inventory->GetItem("a"), item);  // a new stack after Clear is the item itself
    // The next add brings both back in line with the stack. The amount becomes 0.5 and not 4.5, so
    // it is taken from the stack and not added to the old value, and 0.5 is too little to count as
    // held.
    EXPECT_FALSE(flag.Value());
    EXPECT_EQ(amount.Value().ToDouble(), 0.5);
}

// ---- Construction and look-ups ---------------------------------------------------------------

TEST(InventoryConstructionTest, TwoItemsOfOneIdAreRefused) {
    // Repeated ids are refused on construction and not merged, although Add does merge them.
    EXPECT_THROW_MESSAGE(InventoryOf({{"a", "a", 1}, {"a", "a", 2}}), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: a");
    EXPECT_THROW_MESSAGE(Inventory({nullptr}), Platform::ArgumentNullException,
                         "Value cannot be null.");
}

TEST(InventoryConstructionTest, StoresEachItemUnchanged) {
    const auto gem = ItemFrom({"a", "gem", 2});
    Inventory inventory({gem, ItemFrom({"b", "b", 0})});
    EXPECT_EQ(inventory.GetItem("a"), gem);
    // Construction keeps the type gem and also stores the zero stack of b; nothing is rewritten as
    // it would be when adding to a held id.
    EXPECT_EQ(StacksOf(inventory), (std::vector<Stack>{{"a", "gem", 2}, {"b", "b", 0}}));
}

TEST(InventoryConstructionTest, TypedGetItemNamesBothClassesWhenTheStackIsAnother) {
    Inventory inventory({ItemFrom({"a", "a", 2})});
    // Asking for the wrong class throws and does not return null. The message names the stored
    // class first and the requested one second.
    EXPECT_THROW_MESSAGE(inventory.GetItem<SerializableInventoryItem>("a"),
                         Platform::InvalidCastException,
                         "Unable to cast object of type 'Qor.Items.InventoryItem' to type "
                         "'Qor.Items.SerializableInventoryItem'.");
    EXPECT_EQ(inventory.GetItem<InventoryItem>("a")->Amount().ToDouble(), 2);
}

TEST(InventoryItemCollectionExtensionsTest, TotalsTheAmountsOfOneId) {
    const std::vector<InventoryItem> items{{"a", 2}, {"b", 1}, {"a", 3}};
    EXPECT_EQ(InventoryItemCollectionExtensions::GetTotalAmount(items, "a").ToDouble(), 5);
    EXPECT_EQ(InventoryItemCollectionExtensions::GetTotalAmount(items, "c").ToDouble(), 0);
    // A null list counts as an empty one and totals 0, as does an id that does not occur.
    const std::vector<InventoryItem>* absent = nullptr;
    EXPECT_EQ(InventoryItemCollectionExtensions::GetTotalAmount(absent, "a").ToDouble(), 0);
}

TEST(InventoryReactiveAssetTest, HandsTheBoundInventoryToSceneComponents) {
    auto asset = ReactiveAssets::LoadAsset<InventoryReactiveAsset>("PlayerInventory");
    std::vector<std::shared_ptr<IInventory>> seen;
    // Subscribing before an inventory is bound delivers a null pointer first, so a subscriber has
    // to cope with null and wait for the next value.
    Disposable watch = asset->Subscribe(
        [&](const std::shared_ptr<IInventory>& inventory) { seen.push_back(inventory); });
    const auto inventory = std::make_shared<Inventory>();
    asset->SetValue(inventory);
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<IInventory>>{nullptr, inventory}));
}

}  // namespace
}  // namespace Qor::Items
