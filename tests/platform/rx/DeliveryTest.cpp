// The delivery rules every observable of the library shares, checked for each kind of
// observable: plain subjects, properties, derived properties and collection streams seen
// through an operator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Rx {
namespace {

using Testing::EventLog;

// One observable under test: subscribe to it, push a value through it, destroy it.
class Emitter {
public:
    virtual ~Emitter() = default;
    // A property gives the observer its current value inside this call, a subject or stream gives
    // nothing, so a test has to tell that first value from an emitted one.
    virtual Disposable Subscribe(Observer<int> observer) = 0;
    virtual void Emit(int value) = 0;
    // Ends the observable and leaves the emitter object in place, so a handler can call it through
    // the fixture in the middle of a delivery. For the kinds that emit through the pointer reset
    // here, Emit must not follow it.
    virtual void Destroy() = 0;
};

class SubjectEmitter final : public Emitter {
public:
    Disposable Subscribe(Observer<int> observer) override {
        return subject->Subscribe(std::move(observer));
    }
    void Emit(int value) override { subject->OnNext(value); }
    void Destroy() override { subject.reset(); }

private:
    std::unique_ptr<Subject<int>> subject = std::make_unique<Subject<int>>();
};

class PropertyEmitter final : public Emitter {
public:
    Disposable Subscribe(Observer<int> observer) override {
        return property->Subscribe(std::move(observer));
    }
    void Emit(int value) override { property->Set(value); }
    void Destroy() override { property.reset(); }

private:
    // Starts at 0, a value that no test emits, so each first Emit is a real change.
    std::unique_ptr<ReactiveProperty<int>> property = std::make_unique<ReactiveProperty<int>>(0);
};

// Values enter through a separate subject, and the derived property passes them on to its own
// observers.
class DerivedPropertyEmitter final : public Emitter {
public:
    Disposable Subscribe(Observer<int> observer) override {
        return property->Subscribe(std::move(observer));
    }
    void Emit(int value) override { source.OnNext(value); }
    // Resets just the derived property. The source stays alive, and when a handler calls this the
    // source is still in the middle of its own OnNext.
    void Destroy() override { property.reset(); }

private:
    // Declared before the property, which is constructed from it and, as members are destroyed in
    // reverse order, is also gone before it.
    Subject<int> source;
    std::unique_ptr<ReadOnlyReactiveProperty<int>> property =
        std::make_unique<ReadOnlyReactiveProperty<int>>(source, 0);
};

class CollectionStreamEmitter final : public Emitter {
public:
    // Builds a new Select over the add stream for each subscription, so the observer sits behind
    // an operator and the rules are checked through that extra layer.
    Disposable Subscribe(Observer<int> observer) override {
        return Select(collection->ObserveAdd(),
                      [](const CollectionAddEvent<int>& added) { return added.value; })
            .Subscribe(std::move(observer));
    }
    void Emit(int value) override { collection->Add(value); }
    void Destroy() override { collection.reset(); }

private:
    std::unique_ptr<ReactiveCollection<int>> collection =
        std::make_unique<ReactiveCollection<int>>();
};

struct EmitterKind {
    const char* name;
    // Called once per test, when the fixture is constructed, so no test sees an observable used by
    // another.
    std::function<std::unique_ptr<Emitter>()> make;
    // A handler of A emits 2 while 1 is delivered to A, B.
    const char* reentrantLog;
    // The same, after A's handler first subscribed D.
    const char* reentrantWithNewSubscriberLog;
};

// GoogleTest finds this by argument-dependent lookup and names the kind in its messages; without
// it the parameter would be printed as raw bytes.
void PrintTo(const EmitterKind& kind, std::ostream* out) { *out << kind.name; }

class Delivery : public ::testing::TestWithParam<EmitterKind> {
protected:
    // Subscribes an observer that writes its name and each value; `also` runs after that. A
    // property's current value, given during Subscribe, is not written.
    Disposable Watch(const std::string& name, std::function<void(int)> also = {}) {
        // One flag serves all observers of the fixture. Without it a property would put "A0" in
        // the log at the first Watch, and the expected texts could not be the same for every kind.
        // It also covers a Watch called from inside a handler, where the new subscriber's current
        // value is dropped the same way.
        subscribing = true;
        Disposable handle = emitter->Subscribe([this, name, also](const int& value) {
            if (subscribing) return;
            // Written before the extra action, so a nested emit, an exception or a destruction in
            // that action comes after this entry: a handler of A that emits 2 leaves "A1 A2", not
            // "A2 A1".
            log.Write(name + std::to_string(value));
            if (also) also(value);
        });
        subscribing = false;
        return handle;
    }

    std::unique_ptr<Emitter> emitter = GetParam().make();
    EventLog log;
    bool subscribing = false;
};

TEST_P(Delivery, TellsSubscribersInSubscriptionOrder) {
    Disposable a = Watch("A");
    Disposable b = Watch("B");
    Disposable c = Watch("C");
    emitter->Emit(1);
    emitter->Emit(2);
    EXPECT_EQ(log.Text(), "A1 B1 C1 A2 B2 C2");
}

TEST_P(Delivery, SubscriberAddedDuringDeliveryMissesThatValue) {
    // Declared before a, whose handler assigns to it through a reference, so it outlives that
    // handler.
    Disposable d;
    Disposable a = Watch("A", [&](int value) {
        if (value == 1) d = Watch("D");
    });
    Disposable b = Watch("B");
    // A subscribes D while 1 is on its way: B is still told 1, D is not. The next value reaches D
    // last, as it joined last.
    emitter->Emit(1);
    emitter->Emit(2);
    EXPECT_EQ(log.Text(), "A1 B1 A2 B2 D2");
}

TEST_P(Delivery, SubscriberDisposedDuringDeliveryIsSkipped) {
    // Empty until C subscribes below. That keeps C third in the list, behind the handler of A that
    // ends it before its turn comes.
    Disposable c;
    Disposable a = Watch("A", [&](int) { c.Dispose(); });
    Disposable b = Watch("B");
    c = Watch("C");
    emitter->Emit(1);
    emitter->Emit(2);
    EXPECT_EQ(log.Text(), "A1 B1 A2 B2");
}

TEST_P(Delivery, ObserverMayDisposeItsOwnSubscriptionAndGoOn) {
    Disposable a;
    // Kept on the heap and owned by the handler, so reading it after the disposal would touch
    // freed memory if disposing released the handler at once.
    auto name = std::make_shared<std::string>("A");
    // Set by hand because Watch writes its entry before the extra action, while this handler has
    // to dispose first and write afterwards.
    subscribing = true;
    a = emitter->Subscribe([&, name](const int& value) {
        if (subscribing) return;
        a.Dispose();
        log.Write(*name + std::to_string(value));  // its captures are still alive here
    });
    subscribing = false;
    Disposable b = Watch("B");
    emitter->Emit(1);
    emitter->Emit(2);
    EXPECT_EQ(log.Text(), "A1 B1 B2");
}

TEST_P(Delivery, ReentrantEmitIsDeliveredBeforeTheOuterOneGoesOn) {
    Disposable a = Watch("A", [&](int value) {
        // The condition stops the recursion: the nested emit calls this handler again with 2.
        if (value == 1) emitter->Emit(2);
    });
    Disposable b = Watch("B");
    emitter->Emit(1);
    // The nested 2 is told to A and B in full inside A's handling of 1. Whether B then still gets
    // 1 depends on the kind, so the expected text comes from the parameter.
    EXPECT_EQ(log.Text(), GetParam().reentrantLog);
}

TEST_P(Delivery, ReentrantEmitReachesSubscribersAddedBeforeIt) {
    Disposable d;
    Disposable a = Watch("A", [&](int value) {
        if (value != 1) return;
        // D joins after the delivery of 1 began but before that of 2, so the log has D2 and no D1.
        d = Watch("D");
        emitter->Emit(2);
    });
    Disposable b = Watch("B");
    emitter->Emit(1);
    EXPECT_EQ(log.Text(), GetParam().reentrantWithNewSubscriberLog);
}

TEST_P(Delivery, ObserverErrorReachesTheCallerAndSkipsLaterObservers) {
    Disposable a = Watch("A");
    Disposable b = Watch("B", [](int value) {
        if (value == 1) throw InvalidOperationException("boom");
    });
    Disposable c = Watch("C");
    // B writes its entry and then throws, so the log ends at B1 and C misses this value.
    EXPECT_THROW_MESSAGE(emitter->Emit(1), InvalidOperationException, "boom");
    EXPECT_EQ(log.Text(), "A1 B1");
    emitter->Emit(2);  // still usable, every subscriber still there
    EXPECT_EQ(log.Text(), "A1 B1 A2 B2 C2");
}

TEST_P(Delivery, ObservableDestroyedByItsHandlerEndsTheDelivery) {
    // The observable is destroyed while its own delivery is still on the call stack; the loop has
    // to notice this before it turns to B.
    Disposable a = Watch("A", [&](int) { emitter->Destroy(); });
    Disposable b = Watch("B");
    emitter->Emit(1);
    EXPECT_EQ(log.Text(), "A1");
    a.Dispose();  // the handles outlive it: disposing does nothing
    b.Dispose();
}

TEST_P(Delivery, ObservableDestroyedDuringANestedDeliveryEndsBoth) {
    Disposable a = Watch("A", [&](int value) {
        if (value == 1) emitter->Emit(2);
    });
    Disposable b = Watch("B", [&](int value) {
        // Runs two deliveries deep. C is not told 2, and back in the outer delivery neither B nor
        // C is told 1.
        if (value == 2) emitter->Destroy();
    });
    Disposable c = Watch("C");
    emitter->Emit(1);
    EXPECT_EQ(log.Text(), "A1 A2 B2");
}

TEST_P(Delivery, HandleMayOutliveTheObservable) {
    Disposable a = Watch("A");
    emitter->Destroy();
    a.Dispose();
    a.Dispose();
    // There is no log to compare here; the test passes when both calls return.
    SUCCEED();
}

TEST_P(Delivery, DisposeIsIdempotent) {
    Disposable a = Watch("A");
    Disposable b = Watch("B");
    a.Dispose();
    a.Dispose();
    // C subscribes after A's place became free. If the old handle could still reach that place,
    // the third Dispose would end C and "C1" would be missing.
    Disposable c = Watch("C");
    a.Dispose();
    emitter->Emit(1);
    EXPECT_EQ(log.Text(), "B1 C1");
}

// The inner scope ends before B subscribes, so it is the destructor that ends A, with no call to
// Dispose.
TEST_P(Delivery, DestroyingAHandleEndsItsSubscription) {
    { Disposable a = Watch("A"); }
    Disposable b = Watch("B");
    emitter->Emit(1);
    EXPECT_EQ(log.Text(), "B1");
}

// An object held by an observer that, when it is destroyed, disposes handles of the same
// observable: the observable's destruction releases observers, which then reach back into it.
struct DisposesOnDestruction {
    // Not owned: the vector has to outlive the object and must not change while the destructor
    // walks through it.
    std::vector<Disposable>* handles;
    ~DisposesOnDestruction() {
        for (Disposable& handle : *handles) handle.Dispose();
    }
};

TEST_P(Delivery, SubscriptionsDisposedWhileTheObservableIsDestroyed) {
    std::vector<Disposable> handles;
    // The temporary copied into the shared object is destroyed on this line and runs the
    // destructor too. The vector is still empty then, so nothing is disposed; with handles already
    // in it, they would end here.
    auto guard = std::make_shared<DisposesOnDestruction>(DisposesOnDestruction{&handles});
    handles.push_back(emitter->Subscribe([guard](const int&) {}));
    handles.push_back(Watch("B"));
    guard.reset();  // only the observer holds it now
    // Releasing the first observer destroys the guard, which disposes that observer's own handle
    // and B's while the observable is being torn down.
    emitter->Destroy();
    EXPECT_EQ(log.Text(), "");
}

TEST_P(Delivery, SubscriptionsDisposedWhenAnObserverIsReleasedAfterItsDelivery) {
    std::vector<Disposable> handles;
    auto guard = std::make_shared<DisposesOnDestruction>(DisposesOnDestruction{&handles});
    Disposable own;
    subscribing = true;
    // If the handler were released as soon as it disposed itself, the guard would end B before B's
    // turn and the log would stay empty.
    own = emitter->Subscribe([&, guard](const int&) {
        if (!subscribing) own.Dispose();  // released once the delivery is over
    });
    subscribing = false;
    handles.push_back(Watch("B"));
    guard.reset();
    emitter->Emit(1);  // B is told 1; then the released observer's guard disposes B
    emitter->Emit(2);
    EXPECT_EQ(log.Text(), "B1");
}

// A list of one subscriber is told through a shorter path than longer lists: the same rules,
// checked again with a lone subscriber.
TEST_P(Delivery, LoneSubscriberAddingAnotherDuringDeliveryIsToldOnlyLaterValues) {
    Disposable b;
    Disposable a = Watch("A", [&](int value) {
        if (value == 1) b = Watch("B");
    });
    emitter->Emit(1);
    emitter->Emit(2);
    // The list grows from one to two while 1 is delivered, yet B is first told 2.
    EXPECT_EQ(log.Text(), "A1 A2 B2");
}

TEST_P(Delivery, LoneSubscriberMayDisposeItselfAndEmitAgain) {
    Disposable a;
    a = Watch("A", [&](int value) {
        if (value != 1) return;
        a.Dispose();
        emitter->Emit(2);  // the list's only slot is dead now: nobody is told
    });
    emitter->Emit(1);
    // Joins after the only subscriber has gone, which shows that the list can still take new ones.
    Disposable b = Watch("B");
    emitter->Emit(3);
    EXPECT_EQ(log.Text(), "A1 B3");
}

TEST_P(Delivery, LoneSubscriberReentrantEmitIsDelivered) {
    Disposable a = Watch("A", [&](int value) {
        if (value == 1) emitter->Emit(2);
    });
    emitter->Emit(1);
    // Nobody is left to be told 1 after the nested emit, so the text is the same for every kind,
    // unlike with two subscribers.
    EXPECT_EQ(log.Text(), "A1 A2");
}

TEST_P(Delivery, LoneSubscriberReentrantEmitReachesOneAddedBeforeIt) {
    Disposable b;
    Disposable a = Watch("A", [&](int value) {
        if (value != 1) return;
        b = Watch("B");
        // Starts a delivery over two subscribers from inside one that began with a single
        // subscriber; the outer one must not go on to tell B 1.
        emitter->Emit(2);
    });
    emitter->Emit(1);
    EXPECT_EQ(log.Text(), "A1 A2 B2");
}

TEST_P(Delivery, LoneSubscriberMayDestroyTheObservable) {
    Disposable a = Watch("A", [&](int) { emitter->Destroy(); });
    emitter->Emit(1);
    EXPECT_EQ(log.Text(), "A1");
    a.Dispose();
}

TEST_P(Delivery, LoneSubscriberErrorReachesTheCallerAndTheListStaysUsable) {
    Disposable a = Watch("A", [](int value) {
        if (value == 1) throw InvalidOperationException("boom");
    });
    EXPECT_THROW_MESSAGE(emitter->Emit(1), InvalidOperationException, "boom");
    emitter->Emit(2);
    // Subscribes after the error to show that the list can still grow, not just deliver to the
    // subscriber it had.
    Disposable b = Watch("B");
    emitter->Emit(3);
    EXPECT_EQ(log.Text(), "A1 A2 A3 B3");
}

// Runs each test above once per kind. The last argument turns the kind's name into part of the
// test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, Delivery,
    ::testing::Values(
        EmitterKind{"Subject", [] { return std::make_unique<SubjectEmitter>(); }, "A1 A2 B2 B1",
                    "A1 A2 B2 D2 B1"},
        EmitterKind{"CollectionStream", [] { return std::make_unique<CollectionStreamEmitter>(); },
                    "A1 A2 B2 B1", "A1 A2 B2 D2 B1"},
        // A property's newer value supersedes the older delivery: B is not told 1 after 2.
        EmitterKind{"ReactiveProperty", [] { return std::make_unique<PropertyEmitter>(); },
                    "A1 A2 B2", "A1 A2 B2 D2"},
        EmitterKind{"ReadOnlyReactiveProperty",
                    [] { return std::make_unique<DerivedPropertyEmitter>(); }, "A1 A2 B2",
                    "A1 A2 B2 D2"}),
    [](const ::testing::TestParamInfo<EmitterKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::Rx
