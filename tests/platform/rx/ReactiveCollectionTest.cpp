/*
 * Compares two texts in most tests: the items a collection ends up with, and the events its
 * streams told on the way. Two tables run operations on a fresh "abc", one with operations that
 * succeed and one with indexes that are refused. A CollectionWatch subscribes before the operation
 * and writes all streams into one log, so the order between streams is checked along with the
 * events. The tests after the tables cover what needs its own setup: changes or destruction from
 * inside a handler, disposal, streams kept after the collection, and use through the interfaces.
 */
#include "platform/rx/ReactiveCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Rx {
namespace {

using Testing::EventLog;

// Writes every event of every stream of a collection, as "add 3 d", "count 4" and so on.
class CollectionWatch {
public:
    // The handlers capture this and write to its log, so a watch has to stay at the address where
    // it was built for as long as it is subscribed.
    explicit CollectionWatch(ReactiveCollection<std::string>& collection) {
        handles.push_back(
            collection.ObserveAdd().Subscribe([this](const CollectionAddEvent<std::string>& e) {
                log.Write("add " + std::to_string(e.index) + " " + e.value);
            }));
        handles.push_back(collection.ObserveRemove().Subscribe(
            [this](const CollectionRemoveEvent<std::string>& e) {
                log.Write("remove " + std::to_string(e.index) + " " + e.value);
            }));
        handles.push_back(
            collection.ObserveMove().Subscribe([this](const CollectionMoveEvent<std::string>& e) {
                log.Write("move " + std::to_string(e.oldIndex) + " " + std::to_string(e.newIndex) +
                          " " + e.value);
            }));
        handles.push_back(collection.ObserveReplace().Subscribe(
            [this](const CollectionReplaceEvent<std::string>& e) {
                log.Write("replace " + std::to_string(e.index) + " " + e.oldValue + " " +
                          e.newValue);
            }));
        handles.push_back(collection.ObserveReset().Subscribe([this] { log.Write("reset"); }));
        handles.push_back(collection.ObserveCountChanged().Subscribe(
            [this](const int& count) { log.Write("count " + std::to_string(count)); }));
    }

    EventLog log;

private:
    // Declared after log and so destroyed before it: the handles go while the log their handlers
    // write to still exists.
    std::vector<Disposable> handles;
};

// Puts no separator between items, so the tests use one-letter items; "ab", "c" and "a", "bc"
// would give the same text.
std::string Joined(const ReactiveCollection<std::string>& collection) {
    std::string text;
    for (const std::string& item : collection) text += item;
    return text;
}

// One row of the table. An operation that returns a result checks it inside its own lambda, as the
// test body only looks at items and events.
struct OperationCase {
    const char* name;
    std::function<void(ReactiveCollection<std::string>&)> operation;
    const char* items;   // after the operation, from "abc"
    const char* events;  // what the streams told, in order
};

// GoogleTest finds this overload by argument type and prints the name when a case fails, instead
// of the raw bytes of the struct.
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

class CollectionOperation : public ::testing::TestWithParam<OperationCase> {};

TEST_P(CollectionOperation, ChangesThenTellsItsEvents) {
    ReactiveCollection<std::string> collection{"a", "b", "c"};
    // Subscribed after the collection is filled, so the three starting items leave no trace in the
    // log.
    CollectionWatch watch(collection);
    GetParam().operation(collection);
    EXPECT_EQ(Joined(collection), GetParam().items);
    EXPECT_EQ(watch.log.Text(), GetParam().events);
}

// A count follows only where the number of items changed: Move and Set tell one event and no
// count, and a failed Remove tells nothing. Moving to the same place or setting an equal value is
// still told. The new index of a move counts after the item is taken out: Move(0, 2) on "abc"
// leaves "bc", then puts "a" at 2, giving "bca". Insert also accepts the count itself, here 3, and
// then acts like Add.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, CollectionOperation,
    ::testing::Values(
        OperationCase{"Add", [](auto& c) { c.Add("d"); }, "abcd", "add 3 d count 4"},
        OperationCase{"InsertAtStart", [](auto& c) { c.Insert(0, "d"); }, "dabc",
                      "add 0 d count 4"},
        OperationCase{"InsertAtEnd", [](auto& c) { c.Insert(3, "d"); }, "abcd", "add 3 d count 4"},
        OperationCase{"RemoveAt", [](auto& c) { c.RemoveAt(1); }, "ac", "remove 1 b count 2"},
        OperationCase{"RemoveFound", [](auto& c) { EXPECT_TRUE(c.Remove("c")); }, "ab",
                      "remove 2 c count 2"},
        OperationCase{"RemoveMissing", [](auto& c) { EXPECT_FALSE(c.Remove("x")); }, "abc", ""},
        OperationCase{"MoveForward", [](auto& c) { c.Move(0, 2); }, "bca", "move 0 2 a"},
        OperationCase{"MoveBack", [](auto& c) { c.Move(2, 0); }, "cab", "move 2 0 c"},
        OperationCase{"MoveInPlace", [](auto& c) { c.Move(1, 1); }, "abc", "move 1 1 b"},
        OperationCase{"Replace", [](auto& c) { c.Set(1, "x"); }, "axc", "replace 1 b x"},
        OperationCase{"ReplaceWithEqual", [](auto& c) { c.Set(1, "b"); }, "abc", "replace 1 b b"},
        OperationCase{"Clear", [](auto& c) { c.Clear(); }, "", "reset count 0"},
        OperationCase{"ClearEmpty",
                      [](auto& c) {
                          c.Clear();
                          // The count is already 0 here, so this call tells a second reset but no
                          // second count.
                          c.Clear();
                      },
                      "", "reset count 0 reset"}),
    [](const auto& info) { return std::string(info.param.name); });

// One refused call, with the parameter name and the message its exception has to carry.
struct BadIndexCase {
    const char* name;
    std::function<void(ReactiveCollection<std::string>&)> operation;
    const char* parameter;
    const char* message;
};

void PrintTo(const BadIndexCase& c, std::ostream* out) { *out << c.name; }

class CollectionBadIndex : public ::testing::TestWithParam<BadIndexCase> {};

// The items and the log are checked after both runs of the operation, so neither run may leave a
// change or tell an event.
TEST_P(CollectionBadIndex, IsRefusedAndChangesNothing) {
    ReactiveCollection<std::string> collection{"a", "b", "c"};
    CollectionWatch watch(collection);
    EXPECT_THROW_MESSAGE(GetParam().operation(collection), ArgumentOutOfRangeException,
                         GetParam().message);
    // Run a second time to catch the exception itself, as its parameter name is compared
    // separately from the type and message above.
    try {
        GetParam().operation(collection);
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), GetParam().parameter);
    }
    EXPECT_EQ(Joined(collection), "abc");
    EXPECT_EQ(watch.log.Text(), "");
}

// Shared by the operations that need an existing item, where 0 to 2 are valid for three items.
// Insert has its own text because it also allows 3.
constexpr const char* outOfRange =
    "Index was out of range. Must be non-negative and less than the size of the collection.";

// The indexes sit right at the edges: -1 below the first item, 3 just past the last, and 4 for
// Insert, which would accept 3.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, CollectionBadIndex,
    ::testing::Values(
        BadIndexCase{"AtNegative", [](auto& c) { (void)c.At(-1); }, "index", outOfRange},
        BadIndexCase{"AtCount", [](auto& c) { (void)c[3]; }, "index", outOfRange},
        BadIndexCase{"RemoveAtCount", [](auto& c) { c.RemoveAt(3); }, "index", outOfRange},
        BadIndexCase{"SetNegative", [](auto& c) { c.Set(-1, "x"); }, "index", outOfRange},
        BadIndexCase{"InsertPastEnd", [](auto& c) { c.Insert(4, "x"); }, "index",
                     "Index must be within the bounds of the List."},
        BadIndexCase{"MoveFromOutside", [](auto& c) { c.Move(3, 0); }, "oldIndex", outOfRange},
        // Checked before the item is taken out, so nothing is lost.
        BadIndexCase{"MoveToOutside", [](auto& c) { c.Move(0, 3); }, "newIndex", outOfRange}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReactiveCollection, ReadsItsItems) {
    // The value 4 is there twice so that IndexOf has a choice; it gives the first place, 0.
    ReactiveCollection<int> collection(std::vector<int>{4, 5, 4});
    EXPECT_EQ(collection.Count(), 3);
    EXPECT_EQ(collection.At(1), 5);
    EXPECT_EQ(collection.IndexOf(4), 0);
    EXPECT_EQ(collection.IndexOf(9), -1);
    EXPECT_TRUE(collection.Contains(5));
    EXPECT_EQ(collection.Items(), (std::vector<int>{4, 5, 4}));
}

// Passing true makes the stream hand over the count of 2 before any change, while false waits for
// the next one. The Add then reaches both in the order they subscribed, giving A2 A3 B3.
TEST(ReactiveCollection, CountStreamCanStartWithTheCurrentCount) {
    ReactiveCollection<int> collection{1, 2};
    EventLog log;
    Disposable a = collection.ObserveCountChanged(true).Subscribe(
        [&](const int& count) { log.Write("A" + std::to_string(count)); });
    Disposable b = collection.ObserveCountChanged(false).Subscribe(
        [&](const int& count) { log.Write("B" + std::to_string(count)); });
    collection.Add(3);
    EXPECT_EQ(log.Text(), "A2 A3 B3");
}

TEST(ReactiveCollection, HandlerSeesTheChangeAlreadyMade) {
    ReactiveCollection<int> collection;
    // No collection has a count of -1, so this value would show that the handler never ran, while
    // 0 would show that it ran before the item was in.
    int countSeen = -1;
    Disposable a = collection.ObserveAdd().Subscribe(
        [&](const CollectionAddEvent<int>&) { countSeen = collection.Count(); });
    collection.Add(7);
    EXPECT_EQ(countSeen, 1);
}

// The inner Add runs to its end inside the add event of the outer one, so its own count comes
// first. The outer Add then tells the count as it stands by then, 2 and not 1, which is why count2
// appears twice.
TEST(ReactiveCollection, ChangeMadeFromAHandlerIsToldInFullFirst) {
    ReactiveCollection<int> collection;
    EventLog log;
    Disposable a = collection.ObserveAdd().Subscribe([&](const CollectionAddEvent<int>& e) {
        log.Write("add" + std::to_string(e.value));
        // The condition ends the recursion: the event for 2 adds nothing more.
        if (e.value == 1) collection.Add(2);
    });
    Disposable b = collection.ObserveCountChanged().Subscribe(
        [&](const int& count) { log.Write("count" + std::to_string(count)); });
    collection.Add(1);
    EXPECT_EQ(log.Text(), "add1 add2 count2 count2");
}

TEST(ReactiveCollection, DestroyedByAHandlerStopsTelling) {
    auto collection = std::make_unique<ReactiveCollection<int>>();
    EventLog log;
    Disposable a = collection->ObserveAdd().Subscribe([&](const CollectionAddEvent<int>&) {
        log.Write("add");
        // Destroys the collection while its Add is still running further up the stack. After the
        // handler returns, Add may not touch the object again, so the count stream stays silent.
        collection.reset();
    });
    Disposable b =
        collection->ObserveCountChanged().Subscribe([&](const int&) { log.Write("count"); });
    collection->Add(1);
    EXPECT_EQ(log.Text(), "add");
}

TEST(ReactiveCollection, DestroyedByAResetHandlerTellsNoCount) {
    // Starts with two items so that Clear does change the count. On an empty collection no count
    // would be due, and its absence would prove nothing.
    auto collection = std::make_unique<ReactiveCollection<int>>(std::vector<int>{1, 2});
    EventLog log;
    Disposable a = collection->ObserveReset().Subscribe([&](const Unit&) {
        log.Write("reset");
        collection.reset();
    });
    Disposable b =
        collection->ObserveCountChanged().Subscribe([&](const int&) { log.Write("count"); });
    collection->Clear();
    EXPECT_EQ(log.Text(), "reset");
}

TEST(ReactiveCollection, DestroyedWhileDisposingCompletesNoLaterStream) {
    auto collection = std::make_unique<ReactiveCollection<int>>();
    EventLog log;
    // The third argument of Observer runs on completion, logged here with a dot. This stream
    // completes before the reset and count streams, so destroying the collection at this point has
    // to keep both of them from completing.
    Disposable a = collection->ObserveRemove().Subscribe(
        Observer<CollectionRemoveEvent<int>>(nullptr, nullptr, [&] {
            log.Write("remove.");
            collection.reset();
        }));
    Disposable b = collection->ObserveReset().Subscribe(
        Observer<Unit>(nullptr, nullptr, [&] { log.Write("reset."); }));
    Disposable c = collection->ObserveCountChanged().Subscribe(
        Observer<int>(nullptr, nullptr, [&] { log.Write("count."); }));
    collection->Dispose();
    EXPECT_EQ(log.Text(), "remove.");
}

TEST(ReactiveCollection, StreamsOutlivingTheCollectionDoNothing) {
    // Both are declared outside the block so that the stream and the subscription live longer than
    // the collection they came from.
    Observable<CollectionAddEvent<int>> adds;
    Disposable a;
    {
        ReactiveCollection<int> collection;
        adds = collection.ObserveAdd();
        a = adds.Subscribe([](const CollectionAddEvent<int>&) {});
    }
    // Ending a subscription whose collection is gone has to be harmless, and subscribing to the
    // kept stream then gives a handle that holds nothing.
    a.Dispose();
    Disposable b = adds.Subscribe([](const CollectionAddEvent<int>&) {});
    EXPECT_FALSE(b.IsHeld());
}

TEST(ReactiveCollection, DisposeCompletesEveryStream) {
    ReactiveCollection<int> collection;
    EventLog log;
    std::vector<Disposable> handles;
    handles.push_back(collection.ObserveAdd().Subscribe(
        Observer<CollectionAddEvent<int>>(nullptr, nullptr, [&] { log.Write("add."); })));
    handles.push_back(collection.ObserveReset().Subscribe(
        Observer<Unit>(nullptr, nullptr, [&] { log.Write("reset."); })));
    handles.push_back(collection.ObserveCountChanged().Subscribe(Observer<int>(
        [&](const int&) { log.Write("count"); }, nullptr, [&] { log.Write("count."); })));
    collection.Dispose();
    // Disposing ends the streams but not the collection: the item goes in and Count becomes 1, yet
    // no "count" is logged.
    collection.Add(1);
    // A subscriber that comes after disposal is completed at once and gets no starting count, even
    // though true asks for one.
    Disposable late = collection.ObserveCountChanged(true).Subscribe(Observer<int>(
        [&](const int&) { log.Write("late"); }, nullptr, [&] { log.Write("late."); }));
    EXPECT_EQ(log.Text(), "add. reset. count. late.");
    EXPECT_EQ(collection.Count(), 1);
}

// Both references name one object, so a write through one is seen through the other. The 3 is
// removed again, which leaves 4 at index 0.
TEST(ReactiveCollection, IsUsableThroughItsInterfaces) {
    ReactiveCollection<int> collection;
    IReactiveCollection<int>& writable = collection;
    IReadOnlyReactiveCollection<int>& readable = collection;
    int added = 0;
    Disposable a =
        readable.ObserveAdd().Subscribe([&](const CollectionAddEvent<int>& e) { added = e.value; });
    writable.Add(3);
    EXPECT_TRUE(writable.Remove(3));
    writable.Add(4);
    EXPECT_EQ(added, 4);
    EXPECT_EQ(readable[0], 4);
}

}  // namespace
}  // namespace Qor::Platform::Rx
