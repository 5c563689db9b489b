/*
 * Tests the collection and dictionary assets, whose contents are live and observable only after
 * the asset has been enabled. EnableAsset creates an asset with its live container ready; calling
 * OnEnable() again replaces that container, which discards earlier changes and cuts off earlier
 * subscribers. A collection is refilled from its initial items, whereas a dictionary starts empty.
 * The two stream tests write the events of several streams into one log, so they fix the order of
 * events across streams as well as their contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/ReactiveAssets/Collections/ReactiveCollectionAsset.h"
#include "common/ReactiveAssets/Collections/ReactiveDictionaryAsset.h"
#include "platform/rx/CompositeDisposable.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

using Platform::Rx::CollectionAddEvent;
using Platform::Rx::CollectionMoveEvent;
using Platform::Rx::CollectionRemoveEvent;
using Platform::Rx::CollectionReplaceEvent;
using Platform::Rx::CompositeDisposable;
using Platform::Rx::DictionaryAddEvent;
using Platform::Rx::DictionaryRemoveEvent;
using Platform::Rx::DictionaryReplaceEvent;
using ReactiveAssets::EnableAsset;
using ReactiveAssets::ReactiveCollectionAsset;
using ReactiveAssets::ReactiveDictionaryAsset;
using ReactiveAssets::ReadOnlyReactiveCollectionAsset;

using Names = ReactiveCollectionAsset<std::string>;
using Amounts = ReactiveDictionaryAsset<std::string, int>;

TEST(ReactiveCollectionAsset, StartsWithACopyOfItsInitialItemsInOrder) {
    auto asset = EnableAsset<Names>(std::vector<std::string>{"a", "b", "c"});
    EXPECT_EQ(asset->Count(), 3);
    EXPECT_EQ(asset->Items(), (std::vector<std::string>{"a", "b", "c"}));
    asset->Add("d");
    // Add touched the live list and not the initial items, so enabling again rebuilds a, b, c and
    // the "d" is lost.
    EXPECT_EQ(asset->InitialItems(), (std::vector<std::string>{"a", "b", "c"}));
    asset->OnEnable();
    EXPECT_EQ(asset->Items(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ReactiveCollectionAsset, WithoutInitialItemsStartsEmptyAndIsWritable) {
    auto asset = EnableAsset<Names>();
    EXPECT_EQ(asset->Count(), 0);
    EXPECT_FALSE(asset->IsReadOnly());
}

// An asset built directly has its initial items but no live collection. IsEnabled() can still be
// asked, while reading, changing and observing throw.
TEST(ReactiveCollectionAsset, EveryOperationNeedsALiveCollection) {
    Names asset({"a"});
    EXPECT_FALSE(asset.IsEnabled());
    EXPECT_THROW((void)asset.Count(), Platform::NullReferenceException);
    EXPECT_THROW(asset.Add("b"), Platform::NullReferenceException);
    EXPECT_THROW((void)asset.ObserveAdd(), Platform::NullReferenceException);
}

// Every change goes to the live collection and is told on the matching stream, in this order.
TEST(ReactiveCollectionAsset, TellsEveryChangeOnItsStreams) {
    auto asset = EnableAsset<Names>(std::vector<std::string>{"a", "b"});
    std::vector<std::string> log;
    CompositeDisposable handles;
    handles.Add(asset->ObserveAdd().Subscribe([&](const CollectionAddEvent<std::string>& e) {
        log.push_back("add " + std::to_string(e.index) + " " + e.value);
    }));
    handles.Add(asset->ObserveRemove().Subscribe([&](const CollectionRemoveEvent<std::string>& e) {
        log.push_back("remove " + std::to_string(e.index) + " " + e.value);
    }));
    handles.Add(asset->ObserveMove().Subscribe([&](const CollectionMoveEvent<std::string>& e) {
        log.push_back("move " + std::to_string(e.oldIndex) + ">" + std::to_string(e.newIndex) +
                      " " + e.value);
    }));
    handles.Add(
        asset->ObserveReplace().Subscribe([&](const CollectionReplaceEvent<std::string>& e) {
            log.push_back("replace " + std::to_string(e.index) + " " + e.oldValue + ">" +
                          e.newValue);
        }));
    // A reset event carries no data, so the handler takes no argument.
    handles.Add(asset->ObserveReset().Subscribe([&] { log.push_back("reset"); }));
    // Passing true asks for the current count at once, which puts "count 2" at the head of the log
    // before any change is made.
    handles.Add(asset->ObserveCountChanged(true).Subscribe(
        [&](int count) { log.push_back("count " + std::to_string(count)); }));

    // The list goes from a b to a b c, then z a b c after the insert, a b c z after the move and a
    // B c z after the replacement. Removing "B" leaves a c z, removing index 0 leaves c z, and
    // Clear empties it.
    asset->Add("c");
    asset->Insert(0, "z");
    // The new index is the item's final position, so moving from 0 to 3 puts "z" last in a list of
    // four. Neither a move nor a replacement changes the size, so no count follows them.
    asset->Move(0, 3);
    asset->SetAt(1, "B");
    EXPECT_TRUE(asset->Remove("B"));
    // A failed removal returns false and raises no event.
    EXPECT_FALSE(asset->Remove("missing"));
    asset->RemoveAt(0);
    asset->Clear();
    // The event for a change comes before the new count. Clear gives one "reset" and no "remove"
    // for the two items still in the list.
    EXPECT_EQ(log, (std::vector<std::string>{"count 2", "add 2 c", "count 3", "add 0 z", "count 4",
                                             "move 0>3 z", "replace 1 b>B", "remove 1 B", "count 3",
                                             "remove 0 a", "count 2", "reset", "count 0"}));
}

TEST(ReactiveCollectionAsset, ReadsByIndexAndCopiesIntoAnArray) {
    auto asset = EnableAsset<Names>(std::vector<std::string>{"a", "b", "c"});
    EXPECT_EQ(asset->At(1), "b");
    EXPECT_EQ((*asset)[2], "c");
    EXPECT_EQ(asset->IndexOf("c"), 2);
    // An absent item is reported as -1, not by an exception.
    EXPECT_EQ(asset->IndexOf("x"), -1);
    EXPECT_TRUE(asset->Contains("a"));
    std::vector<std::string> array(5, "-");
    // Fills indexes 1 to 3 and leaves the elements before and after them as they were.
    asset->CopyTo(array, 1);
    EXPECT_EQ(array, (std::vector<std::string>{"-", "a", "b", "c", "-"}));
    // Starting at 3, an array of five has room for two items, but three are needed.
    EXPECT_THROW_MESSAGE(asset->CopyTo(array, 3), Platform::ArgumentException,
                         "Destination array was not long enough. Check the destination index, "
                         "length, and the array's lower bounds.");
    // A negative index is a different exception from a lack of room, so callers can tell the two
    // apart.
    EXPECT_THROW_MESSAGE(asset->CopyTo(array, -1), Platform::ArgumentOutOfRangeException,
                         "Non-negative number required.");
    std::vector<std::string> seen;
    // Iterates through the read-only base type, which shows that reading does not need the
    // writable interface.
    const ReadOnlyReactiveCollectionAsset<std::string>& view = *asset;
    for (const auto& item : view) seen.push_back(item);
    EXPECT_EQ(seen, asset->Items());
}

TEST(ReactiveCollectionAsset, SubscribersFromBeforeAReEnablingHearNothingMore) {
    auto asset = EnableAsset<Names>(std::vector<std::string>{"a"});
    int adds = 0;
    int counts = 0;
    auto addHandle = asset->ObserveAdd().Subscribe([&](const auto&) { ++adds; });
    auto countHandle = asset->ObserveCountChanged().Subscribe([&](int) { ++counts; });
    // Replaces the live collection. The two handles stay tied to the old one, so neither the Add
    // nor the Clear that follow are heard.
    asset->OnEnable();
    asset->Add("b");
    asset->Clear();
    EXPECT_EQ(adds, 0);
    EXPECT_EQ(counts, 0);
    addHandle.Dispose();  // the old collection is gone: disposing is safe
    countHandle.Dispose();
}

TEST(ReactiveDictionaryAsset, IsEmptyAfterEveryLoad) {
    auto asset = EnableAsset<Amounts>();
    EXPECT_EQ(asset->Count(), 0);
    EXPECT_FALSE(asset->IsReadOnly());
    asset->Add("gold", 5);
    // There are no initial entries to restore, so enabling again loses "gold" and leaves the
    // dictionary empty.
    asset->OnEnable();
    EXPECT_EQ(asset->Count(), 0);
    EXPECT_FALSE(asset->ContainsKey("gold"));
}

TEST(ReactiveDictionaryAsset, TellsEveryChangeOnItsStreams) {
    auto asset = EnableAsset<Amounts>();
    std::vector<std::string> log;
    CompositeDisposable handles;
    handles.Add(asset->ObserveAdd().Subscribe([&](const DictionaryAddEvent<std::string, int>& e) {
        log.push_back("add " + e.key + "=" + std::to_string(e.value));
    }));
    handles.Add(
        asset->ObserveRemove().Subscribe([&](const DictionaryRemoveEvent<std::string, int>& e) {
            log.push_back("remove " + e.key + "=" + std::to_string(e.value));
        }));
    handles.Add(
        asset->ObserveReplace().Subscribe([&](const DictionaryReplaceEvent<std::string, int>& e) {
            log.push_back("replace " + e.key + " " + std::to_string(e.oldValue) + ">" +
                          std::to_string(e.newValue));
        }));
    handles.Add(asset->ObserveReset().Subscribe([&] { log.push_back("reset"); }));
    // The current count is sent on subscribing, so the log opens with "count 0".
    handles.Add(asset->ObserveCountChanged(true).Subscribe(
        [&](int count) { log.push_back("count " + std::to_string(count)); }));

    asset->Add("gold", 1);
    asset->Add(std::pair<std::string, int>{"gems", 2});
    // The key exists, so this is a replacement from 1 to 3 and the count stays at 2. The next line
    // uses an absent key, for which Set acts as an add and raises the count to 3.
    asset->Set("gold", 3);
    asset->Set("keys", 4);
    // Removing by pair needs both parts to match, and "gold" holds 3 by now. Nothing is removed
    // and no event is raised.
    EXPECT_FALSE(asset->Remove(std::pair<std::string, int>{"gold", 1}));  // another value
    EXPECT_TRUE(asset->Remove(std::pair<std::string, int>{"gold", 3}));
    // Removing by key ignores the value. The second attempt finds nothing and leaves no trace in
    // the log.
    EXPECT_TRUE(asset->Remove("gems"));
    EXPECT_FALSE(asset->Remove("gems"));
    // One entry, "keys", is still present. It is covered by "reset" and gets no "remove" event.
    asset->Clear();
    EXPECT_EQ(
        log, (std::vector<std::string>{"count 0", "add gold=1", "count 1", "add gems=2", "count 2",
                                       "replace gold 1>3", "add keys=4", "count 3", "remove gold=3",
                                       "count 2", "remove gems=2", "count 1", "reset", "count 0"}));
}

TEST(ReactiveDictionaryAsset, ReadsByKeyAndAsPairs) {
    auto asset = EnableAsset<Amounts>();
    asset->Add("gold", 1);
    asset->Add("gems", 2);
    EXPECT_EQ(asset->At("gems"), 2);
    int value = -1;
    EXPECT_TRUE(asset->TryGetValue("gold", value));
    EXPECT_EQ(value, 1);
    // A failed lookup leaves the output variable alone: it still holds the 1 from the lookup
    // before, so the return value has to be checked.
    EXPECT_FALSE(asset->TryGetValue("keys", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(asset->Contains({"gold", 1}));
    EXPECT_FALSE(asset->Contains({"gold", 2}));
    // Keys and values come out in the order they were added here, and the two lists match position
    // by position.
    EXPECT_EQ(asset->KeyList(), (std::vector<std::string>{"gold", "gems"}));
    EXPECT_EQ(asset->ValueList(), (std::vector<int>{1, 2}));
    std::vector<std::pair<std::string, int>> array(3);
    // Two pairs starting at index 1 exactly fill an array of three.
    asset->CopyTo(array, 1);
    EXPECT_EQ(array[1], (std::pair<std::string, int>{"gold", 1}));
    EXPECT_EQ(array[2], (std::pair<std::string, int>{"gems", 2}));
    // Unlike Set, Add refuses a key that is present, and the old value 1 stays in place.
    EXPECT_THROW(asset->Add("gold", 9), Platform::ArgumentException);
    EXPECT_EQ(asset->At("gold"), 1);
}

TEST(ReactiveDictionaryAsset, SubscribersFromBeforeAReEnablingHearNothingMore) {
    auto asset = EnableAsset<Amounts>();
    int adds = 0;
    auto handle = asset->ObserveAdd().Subscribe([&](const auto&) { ++adds; });
    // Makes a new live dictionary; the handle above belongs to the previous one, so adding "gold"
    // does not raise the counter.
    asset->OnEnable();
    asset->Add("gold", 1);
    EXPECT_EQ(adds, 0);
}

}  // namespace Qor::Tests
