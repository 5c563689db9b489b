/*
 * Checks a bus that hands a fired value to the observers of one static type, before Fire returns
 * and in the order they subscribed. The bus keeps a subject for each signal type used, made even
 * by a Fire that nobody observes. Dispose drops the subjects without completing them, and the bus
 * can then be subscribed to and fired again. The last test only asks a reactive asset for its
 * value type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SignalBus/SignalBus.h"
#include "common/SignalBus/SignalBusReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using Signals::SignalBus;

struct LevelStarted {
    int level = 0;
};
struct Signal {
    virtual ~Signal() = default;
    std::string name;
};
struct TutorialStep : Signal {};

TEST(SignalBus, AFiredSignalReachesTheObserversOfItsTypeInSubscriptionOrder) {
    SignalBus bus;
    std::vector<std::string> seen;
    auto first = bus.AsObservable<LevelStarted>().Subscribe(
        [&](const LevelStarted& s) { seen.push_back("first " + std::to_string(s.level)); });
    auto second = bus.AsObservable<LevelStarted>().Subscribe(
        [&](const LevelStarted& s) { seen.push_back("second " + std::to_string(s.level)); });
    auto other = bus.AsObservable<int>().Subscribe([&](const int&) { seen.push_back("int"); });
    bus.Fire(LevelStarted{3});
    EXPECT_EQ(seen, (std::vector<std::string>{"first 3", "second 3"}));
}

TEST(SignalBus, SignalsAreKeyedByTheTypeNamedAtTheCall) {
    SignalBus bus;
    int asBase = 0;
    int asDerived = 0;
    auto base = bus.AsObservable<Signal>().Subscribe([&](const Signal&) { ++asBase; });
    auto derived =
        bus.AsObservable<TutorialStep>().Subscribe([&](const TutorialStep&) { ++asDerived; });
    TutorialStep step;
    // The template argument is the key, not the object's dynamic type: step is a TutorialStep, yet
    // only the Signal observer counts it. The later call deduces TutorialStep, so the base
    // observer is passed over and asBase stays 1.
    bus.Fire<Signal>(step);
    EXPECT_EQ(asBase, 1);
    EXPECT_EQ(asDerived, 0);
    bus.Fire(step);
    EXPECT_EQ(asDerived, 1);
    EXPECT_EQ(asBase, 1);
}

TEST(SignalBus, AnUnobservedSignalMakesItsSubjectAndIsDropped) {
    SignalBus bus;
    bus.Fire(LevelStarted{1});
    EXPECT_EQ(bus.SubjectCount(), 1u);
    int seen = 0;
    auto late = bus.AsObservable<LevelStarted>().Subscribe([&](const LevelStarted&) { ++seen; });
    EXPECT_EQ(seen, 0);  // nothing is replayed
}

TEST(SignalBus, AnObserversErrorReachesTheCallerAndSkipsTheRest) {
    SignalBus bus;
    int reached = 0;
    auto failing = bus.AsObservable<int>().Subscribe(
        [](const int&) { throw Platform::InvalidOperationException("observer failed"); });
    auto after = bus.AsObservable<int>().Subscribe([&](const int&) { ++reached; });
    // The exception leaves Fire in the middle of the delivery, so the observer subscribed second
    // is not reached. The order of the two subscriptions matters here.
    EXPECT_THROW_MESSAGE(bus.Fire(1), Platform::InvalidOperationException, "observer failed");
    EXPECT_EQ(reached, 0);
}

TEST(SignalBus, DisposeCutsOffEveryObserverAndTheBusWorksAfterwards) {
    SignalBus bus;
    std::vector<std::string> seen;
    bool completed = false;
    // The completion handler is there to show that Dispose does not run it.
    auto before = bus.AsObservable<int>().Subscribe(Platform::Rx::Observer<int>(
        [&](const int& v) { seen.push_back("before " + std::to_string(v)); }, nullptr,
        [&] { completed = true; }));
    bus.Dispose();
    bus.Dispose();
    EXPECT_FALSE(completed);
    EXPECT_EQ(bus.SubjectCount(), 0u);
    // Subscribing after Dispose gets a new subject, so the 2 fired next arrives as "after 2"
    // alone.
    auto after = bus.AsObservable<int>().Subscribe(
        [&](const int& v) { seen.push_back("after " + std::to_string(v)); });
    bus.Fire(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"after 2"}));
}

TEST(SignalBus, AnObserverMayDisposeTheBusWhileASignalIsDelivered) {
    auto bus = std::make_shared<SignalBus>();
    std::vector<int> seen;
    auto first = bus->AsObservable<int>().Subscribe([&](const int& v) {
        seen.push_back(v);
        bus->Dispose();
    });
    auto second = bus->AsObservable<int>().Subscribe([&](const int& v) { seen.push_back(v * 10); });
    // The first observer disposes the bus during this call, so the second, which would add 10, is
    // skipped in the same delivery. Fire(2) then finds neither of them; a surviving first observer
    // would have added 2.
    bus->Fire(1);
    bus->Fire(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(SignalBusReactiveAsset, HoldsTheBoundBus) {
    Signals::SignalBusReactiveAsset asset;
    // The reported type is the interface ISignalBus, not the concrete SignalBus.
    EXPECT_EQ(asset.GetValueType(), Type::Of<Signals::ISignalBus>());
}

}  // namespace
}  // namespace Qor::Tests
