/*
 * Pins down what subscribers of a reactive property hear, and when: the stored value at
 * subscription, then values that differ from it, then the end. The first half drives a writable
 * property through Set, forced notification, reentrant calls, throwing subscribers and Dispose.
 * The second half feeds derived read-only properties from a Subject or another property. Many
 * tests let subscribers write into an EventLog and compare the whole line, so a missing, repeated
 * or reordered delivery shows up in one check.
 */
#include "platform/rx/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Rx {
namespace {

using Testing::EventLog;

// Counts the deliveries of a property after each of a series of values is set.
template <class T>
std::vector<int> DeliveriesAfterEachSet(T initial, std::initializer_list<T> values) {
    // Subscribing delivers initial, so calls is already 1 before the loop. With initial 0 and
    // values 0, 1, 1, 2 the running totals are 1, 2, 2, 3.
    ReactiveProperty<T> property(initial);
    int calls = 0;
    Disposable a = property.Subscribe([&](const T&) { ++calls; });
    std::vector<int> counts;
    for (const T& value : values) {
        property.Set(value);
        counts.push_back(calls);
    }
    return counts;
}

struct EqualityCase {
    const char* name;
    // Hides the value type T behind one signature, so int, string, float and pointer cases fit in
    // a single parameter list.
    std::function<std::vector<int>()> run;
    std::vector<int> expected;  // deliveries so far after each Set; 1 is the value at subscription
};

void PrintTo(const EqualityCase& c, std::ostream* out) { *out << c.name; }

class PropertyEquality : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(PropertyEquality, OnlyADifferentValueNotifies) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

// Two objects with the same content, 7, at different addresses: comparing the pointees would treat
// them as equal, comparing the pointers does not.
const auto sharedObject = std::make_shared<int>(7);
const auto equalButOtherObject = std::make_shared<int>(7);
// NaN is not equal to itself under ==, so a plain comparison would notify again for the second NaN
// and give 3 where the case expects 2.
const float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    ValueTypes, PropertyEquality,
    ::testing::Values(
        EqualityCase{"Int",
                     [] {
                         return DeliveriesAfterEachSet<int>(0, {0, 1, 1, 2});
                     },
                     {1, 2, 2, 3}},
        EqualityCase{"Text",
                     [] {
                         return DeliveriesAfterEachSet<std::string>("a", {"a", "b", "b"});
                     },
                     {1, 2, 2}},
        // Two NaNs are the same value; 0 and -0 are equal.
        EqualityCase{"FloatNaN",
                     [] {
                         // 0 to NaN notifies, NaN to NaN does not, NaN to -0 does, and -0 to 0
                         // does not: 2, 2, 3, 3.
                         return DeliveriesAfterEachSet<float>(0.0f, {nan, nan, -0.0f, 0.0f});
                     },
                     {2, 2, 3, 3}},
        EqualityCase{
            "FloatMinusZero", [] { return DeliveriesAfterEachSet<float>(0.0f, {-0.0f}); }, {1}},
        // Objects compare by identity.
        EqualityCase{"ObjectIdentity",
                     [] {
                         return DeliveriesAfterEachSet<std::shared_ptr<int>>(
                             nullptr,
                             {sharedObject, sharedObject, equalButOtherObject, nullptr, nullptr});
                     },
                     {2, 2, 3, 4, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReactiveProperty, NewSubscriberGetsTheCurrentValueAtOnce) {
    ReactiveProperty<std::string> property("first");
    EventLog log;
    Disposable a = property.Subscribe([&](const std::string& value) { log.Write("A:" + value); });
    EXPECT_EQ(log.Text(), "A:first");
    property.Set("second");
    Disposable b = property.Subscribe([&](const std::string& value) { log.Write("B:" + value); });
    EXPECT_EQ(log.Text(), "A:first A:second B:second");
}

TEST(ReactiveProperty, ValueIsStoredBeforeSubscribersAreTold) {
    ReactiveProperty<int> property(1);
    int seenInside = 0;
    // Reads the property instead of the argument, so the check fails if notification comes before
    // the store.
    Disposable a = property.Subscribe([&](const int&) { seenInside = property.Value(); });
    property.Set(5);
    EXPECT_EQ(seenInside, 5);
}

TEST(ReactiveProperty, ForcedNotifyDeliversAnEqualValue) {
    ReactiveProperty<int> property(3);
    EventLog log;
    Disposable a = property.Subscribe([&](const int& value) { log.Write(std::to_string(value)); });
    property.SetValueAndForceNotify(3);
    property.SetValueAndForceNotify(4);
    EXPECT_EQ(log.Text(), "3 3 4");
}

TEST(ReactiveProperty, ErrorOfASubscriberLeavesTheValueSet) {
    ReactiveProperty<int> property(0);
    Disposable a = property.Subscribe([](const int& value) {
        if (value == 2) throw InvalidOperationException("refused");
    });
    EXPECT_THROW_MESSAGE(property.Set(2), InvalidOperationException, "refused");
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactiveProperty, ErrorWhileGivingTheCurrentValueLeavesNoSubscription) {
    ReactiveProperty<int> property(1);
    // The current value is delivered inside Subscribe, so the error leaves through Subscribe and
    // the caller gets no handle. A registration left behind could then not be disposed by anyone.
    EXPECT_THROW_MESSAGE((void)property.Subscribe([](const int&) -> void {
        throw InvalidOperationException("not now");
    }),
                         InvalidOperationException, "not now");
    EXPECT_EQ(property.ObserverCount(), 0u);
    property.Set(2);  // the failed subscriber is not called again
}

TEST(ReactiveProperty, SetFromInsideTheFirstValueReachesTheNewSubscriber) {
    ReactiveProperty<int> property(1);
    EventLog log;
    Disposable other =
        property.Subscribe([&](const int& value) { log.Write("O" + std::to_string(value)); });
    Disposable a = property.Subscribe([&](const int& value) {
        log.Write("A" + std::to_string(value));
        // Runs while Subscribe is still on the stack. A has to be registered before its first
        // delivery, or the nested Set would tell O alone and A would stay at 1.
        if (value == 1) property.Set(2);
    });
    EXPECT_EQ(log.Text(), "O1 A1 O2 A2");
}

TEST(ReactiveProperty, ReentrantSetLeavesEverySubscriberWithTheFinalValue) {
    // A clamps the value; B must end up seeing the clamped value, not the refused one.
    ReactiveProperty<int> property(0);
    EventLog seenByB;
    Disposable a = property.Subscribe([&](const int& value) {
        // Set(15) reaches A first, whose nested Set(10) tells both subscribers 10. When control
        // returns to the outer delivery of 15, B has to be skipped, or it would end on a stale
        // value. A must subscribe before B for this order to arise.
        if (value > 10) property.Set(10);
    });
    Disposable b =
        property.Subscribe([&](const int& value) { seenByB.Write(std::to_string(value)); });
    property.Set(15);
    EXPECT_EQ(property.Value(), 10);
    EXPECT_EQ(seenByB.Text(), "0 10");  // told once, the final value; never the refused 15
}

TEST(ReactiveProperty, DisposeCompletesSubscribersAndLaterOnesAtOnce) {
    ReactiveProperty<int> property(1);
    EventLog log;
    Disposable a = property.Subscribe(
        Observer<int>([&](const int& value) { log.Write(std::to_string(value)); }, nullptr,
                      [&] { log.Write("done"); }));
    property.Dispose();
    property.Dispose();
    // After Dispose a new value is still stored but delivered to nobody, which is why the log has
    // no 2.
    property.Set(2);
    // A subscriber that comes after Dispose gets the end without the current value, unlike one
    // that joins a derived property whose source completed, which gets both.
    Disposable b = property.Subscribe(
        Observer<int>([&](const int& value) { log.Write("B" + std::to_string(value)); }, nullptr,
                      [&] { log.Write("B done"); }));
    EXPECT_EQ(log.Text(), "1 done B done");
    EXPECT_EQ(property.Value(), 2);
    EXPECT_TRUE(property.IsDisposed());
}

TEST(ReactiveProperty, IsUsableThroughItsInterfaces) {
    ReactiveProperty<int> property(1);
    IReactiveProperty<int>& writable = property;
    IReadOnlyReactiveProperty<int>& readable = property;
    int seen = 0;
    Disposable a = readable.Subscribe([&](const int& value) { seen = value; });
    writable.Set(9);
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(readable.Value(), 9);
    EXPECT_TRUE(readable.HasValue());
}

// ---- derived properties -----------------------------------------------------------------

TEST(ReadOnlyReactiveProperty, WithoutInitialValueHasNoneUntilTheSourceDelivers) {
    Subject<int> source;
    ReadOnlyReactiveProperty<int> property(source);
    EventLog log;
    Disposable a = property.Subscribe([&](const int& value) { log.Write(std::to_string(value)); });
    EXPECT_FALSE(property.HasValue());
    EXPECT_EQ(log.Text(), "");
    source.OnNext(0);  // a default-looking value is still a first value
    EXPECT_TRUE(property.HasValue());
    EXPECT_EQ(log.Text(), "0");
}

TEST(ReadOnlyReactiveProperty, GivesItsCurrentValueToEachNewSubscriber) {
    Subject<int> source;
    ReadOnlyReactiveProperty<int> property(source, 5);
    // Arrives before anyone subscribes; the property holds its own subscription to the source and
    // so has 6 ready for A and B.
    source.OnNext(6);
    EventLog log;
    Disposable a =
        property.Subscribe([&](const int& value) { log.Write("A" + std::to_string(value)); });
    Disposable b =
        property.Subscribe([&](const int& value) { log.Write("B" + std::to_string(value)); });
    EXPECT_EQ(log.Text(), "A6 B6");
}

TEST(ReadOnlyReactiveProperty, DropsValuesEqualToTheCurrentOne) {
    Subject<int> source;
    ReadOnlyReactiveProperty<int> property(source, 5);
    EventLog log;
    Disposable a = property.Subscribe([&](const int& value) { log.Write(std::to_string(value)); });
    source.OnNext(5);
    source.OnNext(7);
    source.OnNext(7);
    EXPECT_EQ(log.Text(), "5 7");
}

TEST(ReadOnlyReactiveProperty, TakesAPropertySourcesValueDuringConstruction) {
    ReactiveProperty<int> source(3);
    // The source property delivers 3 as soon as it is subscribed to, and Select turns it into 6,
    // so the derived property has a value before the factory returns.
    auto doubled = ToReadOnlyReactiveProperty(Select(source, [](int value) { return value * 2; }));
    EXPECT_TRUE(doubled->HasValue());
    EXPECT_EQ(doubled->Value(), 6);
    source.Set(4);
    EXPECT_EQ(doubled->Value(), 8);
}

TEST(ReadOnlyReactiveProperty, EndOfTheSourceEndsTheSubscribersAndKeepsTheValue) {
    Subject<int> source;
    auto property = ToReadOnlyReactiveProperty(source, 1);
    EventLog log;
    Disposable a = property->Subscribe(
        Observer<int>([&](const int& value) { log.Write("A" + std::to_string(value)); }, nullptr,
                      [&] { log.Write("A."); }));
    source.OnNext(2);
    // Ends A, yet the last value 2 stays readable for B, who gets it followed at once by the end.
    source.OnCompleted();
    Disposable b = property->Subscribe(
        Observer<int>([&](const int& value) { log.Write("B" + std::to_string(value)); }, nullptr,
                      [&] { log.Write("B."); }));
    EXPECT_EQ(log.Text(), "A1 A2 A. B2 B.");
}

TEST(ReadOnlyReactiveProperty, DisposeAndDestructionEndTheSourceSubscription) {
    Subject<int> source;
    {
        ReadOnlyReactiveProperty<int> property(source, 0);
        // The subscription to the source is made at construction, not with the first subscriber.
        EXPECT_EQ(source.ObserverCount(), 1u);
    }
    EXPECT_EQ(source.ObserverCount(), 0u);
    ReadOnlyReactiveProperty<int> property(source, 0);
    // Dispose detaches without destroying, so the 3 sent below does not replace the kept 0.
    property.Dispose();
    EXPECT_EQ(source.ObserverCount(), 0u);
    source.OnNext(3);
    EXPECT_EQ(property.Value(), 0);
}

TEST(ReadOnlyReactiveProperty, SharedFormKeepsAnOwnedSourceAlive) {
    auto source = std::make_shared<ReactiveProperty<int>>(1);
    // Passing the shared_ptr makes the derived property an owner, which keeps the source alive
    // after the reset() below.
    auto derived = ToReadOnlyReactiveProperty(source);
    std::weak_ptr<ReactiveProperty<int>> weak = source;
    source.reset();
    ASSERT_FALSE(weak.expired());
    weak.lock()->Set(2);
    EXPECT_EQ(derived->Value(), 2);
}

}  // namespace
}  // namespace Qor::Platform::Rx
