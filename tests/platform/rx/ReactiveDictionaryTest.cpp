/*
 * Turns the entries of a dictionary and the events of its streams into text and compares both with
 * what is expected. The table runs each operation on b=2 a=1, whose insertion order differs from
 * key order, so entries sorted by key would fail. DictionaryWatch is built once the entries are in
 * and collects the streams in one log, which makes the order between them part of the check. The
 * later tests cover refused adds, lookups, destruction by a handler, disposal and use through the
 * interfaces.
 */
#include "platform/rx/ReactiveDictionary.h"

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
using Dictionary = ReactiveDictionary<std::string, int>;

// Writes an event as its name, the key and the values, so that "replace b 2 5" means key b went
// from 2 to 5. Reset and count events have no key.
class DictionaryWatch {
public:
    // Each handler keeps a pointer to this watch, which therefore must not move while the
    // subscriptions last.
    explicit DictionaryWatch(Dictionary& dictionary) {
        handles.push_back(dictionary.ObserveAdd().Subscribe(
            [this](const DictionaryAddEvent<std::string, int>& e) {
                log.Write("add " + e.key + " " + std::to_string(e.value));
            }));
        handles.push_back(dictionary.ObserveRemove().Subscribe(
            [this](const DictionaryRemoveEvent<std::string, int>& e) {
                log.Write("remove " + e.key + " " + std::to_string(e.value));
            }));
        handles.push_back(dictionary.ObserveReplace().Subscribe(
            [this](const DictionaryReplaceEvent<std::string, int>& e) {
                log.Write("replace " + e.key + " " + std::to_string(e.oldValue) + " " +
                          std::to_string(e.newValue));
            }));
        handles.push_back(dictionary.ObserveReset().Subscribe([this] { log.Write("reset"); }));
        handles.push_back(dictionary.ObserveCountChanged().Subscribe(
            [this](const int& count) { log.Write("count " + std::to_string(count)); }));
    }

    EventLog log;

private:
    // Members are destroyed in reverse order, so the handles go first and log outlives them.
    std::vector<Disposable> handles;
};

// Follows the iteration order of the dictionary and ends each entry with a space. The expected
// texts therefore end with one too, as in "b=2 a=1 ", and an empty dictionary gives empty text.
std::string Entries(const Dictionary& dictionary) {
    std::string text;
    for (const auto& [key, value] : dictionary) text += key + "=" + std::to_string(value) + " ";
    return text;
}

struct OperationCase {
    const char* name;
    std::function<void(Dictionary&)> operation;
    const char* entries;  // after the operation, from b=2 a=1
    const char* events;
};

// Lets GoogleTest show a failing case by its name rather than by its bytes.
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

class DictionaryOperation : public ::testing::TestWithParam<OperationCase> {};

TEST_P(DictionaryOperation, ChangesThenTellsItsEvents) {
    Dictionary dictionary;
    dictionary.Add("b", 2);
    dictionary.Add("a", 1);
    // Built after both adds, so the log holds only what the operation itself causes.
    DictionaryWatch watch(dictionary);
    GetParam().operation(dictionary);
    EXPECT_EQ(Entries(dictionary), GetParam().entries);
    EXPECT_EQ(watch.log.Text(), GetParam().events);
}

// Set has two outcomes. A new key goes to the end and tells add and count, just like Add; a
// present key keeps its place and tells only a replace, even for an equal value. A count follows
// only when the number of entries changed, so removing a missing key tells nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, DictionaryOperation,
    ::testing::Values(OperationCase{"AddGoesToTheEnd", [](auto& d) { d.Add("c", 3); },
                                    "b=2 a=1 c=3 ", "add c 3 count 3"},
                      OperationCase{"SetNewKey", [](auto& d) { d.Set("c", 3); }, "b=2 a=1 c=3 ",
                                    "add c 3 count 3"},
                      OperationCase{"SetPresentKeyKeepsItsPlace", [](auto& d) { d.Set("b", 5); },
                                    "b=5 a=1 ", "replace b 2 5"},
                      OperationCase{"SetEqualValue", [](auto& d) { d.Set("a", 1); }, "b=2 a=1 ",
                                    "replace a 1 1"},
                      OperationCase{"RemovePresent", [](auto& d) { EXPECT_TRUE(d.Remove("b")); },
                                    "a=1 ", "remove b 2 count 1"},
                      OperationCase{"RemoveMissing", [](auto& d) { EXPECT_FALSE(d.Remove("x")); },
                                    "b=2 a=1 ", ""},
                      OperationCase{"RemovedKeyAddedAgainGoesToTheEnd",
                                    [](auto& d) {
                                        d.Remove("b");
                                        // The key does not get its old place back: b was first,
                                        // and after being removed and added again it stands behind
                                        // a.
                                        d.Add("b", 4);
                                    },
                                    "a=1 b=4 ", "remove b 2 count 1 add b 4 count 2"},
                      OperationCase{"Clear", [](auto& d) { d.Clear(); }, "", "reset count 0"},
                      OperationCase{"ClearEmpty",
                                    [](auto& d) {
                                        d.Clear();
                                        // Nothing is left to remove, so this tells reset again,
                                        // but the count stays at 0 and is not repeated.
                                        d.Clear();
                                    },
                                    "", "reset count 0 reset"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike Set, Add never overwrites: the second call throws, the value stays 1 and no stream tells
// anything.
TEST(ReactiveDictionary, AddOfAPresentKeyIsRefusedAndChangesNothing) {
    Dictionary dictionary;
    dictionary.Add("a", 1);
    DictionaryWatch watch(dictionary);
    EXPECT_THROW_MESSAGE(dictionary.Add("a", 2), ArgumentException,
                         "An item with the same key has already been added. Key: a");
    EXPECT_EQ(Entries(dictionary), "a=1 ");
    EXPECT_EQ(watch.log.Text(), "");
}

TEST(ReactiveDictionary, ReadsItsEntries) {
    Dictionary dictionary;
    dictionary.Add("a", 1);
    // Starts at 0 so that the 1 read below must come from the lookup.
    int value = 0;
    EXPECT_TRUE(dictionary.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
    // A failed lookup leaves the output argument alone, so value still holds 1 from the lookup
    // before.
    EXPECT_FALSE(dictionary.TryGetValue("x", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(dictionary.ContainsKey("a"));
    EXPECT_EQ(dictionary["a"], 1);
    // At throws for a missing key where TryGetValue returns false; the cast only drops the result.
    EXPECT_THROW_MESSAGE((void)dictionary.At("x"), KeyNotFoundException,
                         "The given key 'x' was not present in the dictionary.");
    EXPECT_EQ(dictionary.Count(), 1);
}

TEST(ReactiveDictionary, KeysAndValuesFollowInsertionOrder) {
    Dictionary dictionary;
    dictionary.Add("z", 26);
    dictionary.Add("a", 1);
    // Replaces the value without moving the key, so z stays first and the values read 0, 1 in step
    // with the keys z, a.
    dictionary.Set("z", 0);
    // Begin and end come from two separate calls, so the iterators of both have to belong to one
    // sequence.
    std::vector<std::string> keys(dictionary.Keys().begin(), dictionary.Keys().end());
    std::vector<int> values(dictionary.Values().begin(), dictionary.Values().end());
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(values, (std::vector<int>{0, 1}));
}

TEST(ReactiveDictionary, CountStreamCanStartWithTheCurrentCount) {
    Dictionary dictionary;
    dictionary.Add("a", 1);
    EventLog log;
    // The entry is already in, so the stream starts with 1; the removal then brings 0.
    Disposable a = dictionary.ObserveCountChanged(true).Subscribe(
        [&](const int& count) { log.Write(std::to_string(count)); });
    dictionary.Remove("a");
    EXPECT_EQ(log.Text(), "1 0");
}

TEST(ReactiveDictionary, DestroyedByAHandlerStopsTelling) {
    auto dictionary = std::make_unique<Dictionary>();
    EventLog log;
    Disposable a =
        dictionary->ObserveRemove().Subscribe([&](const DictionaryRemoveEvent<std::string, int>&) {
            log.Write("remove");
            // Remove is still running when its dictionary is destroyed here. It has to stop after
            // this handler, so the count of 0 is never told.
            dictionary.reset();
        });
    Disposable b =
        dictionary->ObserveCountChanged().Subscribe([&](const int&) { log.Write("count"); });
    // Logs the only "count" of this test, which shows that the count stream works before the
    // removal cuts it off.
    dictionary->Add("a", 1);
    dictionary->Remove("a");
    EXPECT_EQ(log.Text(), "count remove");
}

TEST(ReactiveDictionary, DisposeCompletesEveryStream) {
    Dictionary dictionary;
    EventLog log;
    Disposable a =
        dictionary.ObserveReplace().Subscribe(Observer<DictionaryReplaceEvent<std::string, int>>(
            nullptr, nullptr, [&] { log.Write("replace."); }));
    Disposable b = dictionary.ObserveCountChanged().Subscribe(Observer<int>(
        [&](const int&) { log.Write("count"); }, nullptr, [&] { log.Write("count."); }));
    // The replace stream completes before the count stream, each marked by a dot in the log.
    dictionary.Dispose();
    // Still stores the entry, so Count is 1 afterwards, but the completed count stream says
    // nothing about it.
    dictionary.Add("a", 1);
    EXPECT_EQ(log.Text(), "replace. count.");
    EXPECT_EQ(dictionary.Count(), 1);
}

TEST(ReactiveDictionary, IsUsableThroughItsInterfaces) {
    Dictionary dictionary;
    IReactiveDictionary<std::string, int>& writable = dictionary;
    IReadOnlyReactiveDictionary<std::string, int>& readable = dictionary;
    std::string added;
    Disposable a = readable.ObserveAdd().Subscribe(
        [&](const DictionaryAddEvent<std::string, int>& e) { added = e.key; });
    // The key is new, so this Set reaches the add stream, and the handler subscribed through the
    // read-only interface receives it.
    writable.Set("k", 3);
    EXPECT_EQ(added, "k");
    EXPECT_EQ(readable.At("k"), 3);
}

}  // namespace
}  // namespace Qor::Platform::Rx
