// What an observer is made of: its handlers, the ones left out, and what making and telling one
// allocates.
#include "platform/rx/Observer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Rx {
namespace {

using Qor::Testing::AllocationCount;
using Testing::EventLog;

// Made once and shared by the tests; each rethrow of it carries the same message.
const std::exception_ptr broken = std::make_exception_ptr(InvalidOperationException("broken"));

// How an observer made one way answers a value, an error and completion ("-" for nothing told,
// "rethrown" for an error that reached the reporter).
struct HandlerCase {
    const char* name;
    // Takes the log so that the handlers it makes can write into it; the forms without handlers
    // ignore it.
    std::function<Observer<int>(EventLog&)> make;
    // The log after one value, one error and one completion, in that order.
    const char* expected;
};

void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

class ObserverHandlers : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(ObserverHandlers, AnswerAsGivenAndLeftOut) {
    EventLog log;
    // Told directly, with no subject in between, so the completion is delivered even though an
    // error came first and all three handlers can be seen in one run.
    const Observer<int> observer = GetParam().make(log);
    observer.OnNext(1);
    try {
        // Returns normally if the observer has an error handler; otherwise the error is thrown
        // back at this call and caught below.
        observer.OnError(broken);
    } catch (const InvalidOperationException& error) {
        log.Write(std::string("rethrown:") + error.what());
    }
    observer.OnCompleted();
    EXPECT_EQ(log.Text(), GetParam().expected);
}

// A handler can be left out by not passing it, by passing nullptr or by passing an empty
// std::function, and the result is the same: values and completion are ignored, errors are
// rethrown. Calling an empty std::function would throw std::bad_function_call, so emptiness has to
// be noticed when the observer is made or told.
INSTANTIATE_TEST_SUITE_P(
    Forms, ObserverHandlers,
    ::testing::Values(
        HandlerCase{"Default", [](EventLog&) { return Observer<int>(); }, "rethrown:broken"},
        HandlerCase{"ValuesOnly",
                    [](EventLog& log) {
                        return Observer<int>(
                            [&log](const int& v) { log.Write(std::to_string(v)); });
                    },
                    "1 rethrown:broken"},
        HandlerCase{"ValueByCopy",
                    [](EventLog& log) {
                        return Observer<int>([&log](int v) { log.Write(std::to_string(v)); });
                    },
                    "1 rethrown:broken"},
        HandlerCase{"EmptyFunction",
                    [](EventLog&) { return Observer<int>(std::function<void(const int&)>()); },
                    "rethrown:broken"},
        HandlerCase{"AllThree",
                    [](EventLog& log) {
                        return Observer<int>([&log](const int& v) { log.Write(std::to_string(v)); },
                                             [&log](const std::exception_ptr& e) {
                                                 log.Write("error:" + MessageOf(e));
                                             },
                                             [&log] { log.Write("done"); });
                    },
                    "1 error:broken done"},
        HandlerCase{"NullErrorHandler",
                    [](EventLog& log) {
                        return Observer<int>(nullptr, nullptr, [&log] { log.Write("done"); });
                    },
                    "rethrown:broken done"},
        HandlerCase{"EmptyFunctionHandlers",
                    [](EventLog& log) {
                        return Observer<int>([&log](const int& v) { log.Write(std::to_string(v)); },
                                             std::function<void(const std::exception_ptr&)>(),
                                             std::function<void()>());
                    },
                    "1 rethrown:broken"},
        HandlerCase{"MovedFrom",
                    [](EventLog& log) {
                        Observer<int> first([&log](const int& v) { log.Write(std::to_string(v)); });
                        Observer<int> second = std::move(first);
                        // Writes the leading "0" of the expected text, which proves that the
                        // handler went along with the move.
                        second.OnNext(0);
                        return first;  // NOLINT(bugprone-use-after-move): holds nothing now
                    },
                    "0 rethrown:broken"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Observer, MutableHandlerKeepsItsStateFromValueToValue) {
    Subject<int> subject;
    std::vector<int> sums;
    // The running sum lives in the handler's own capture. The sums 1, 1+2=3 and 3+3=6 come out
    // only if the same stored handler is called each time; a fresh copy per value would give 1, 2,
    // 3.
    Disposable a = subject.Subscribe([&sums, sum = 0](const int& value) mutable {
        sum += value;
        sums.push_back(sum);
    });
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(sums, (std::vector<int>{1, 3, 6}));
}

TEST(Observer, DefaultObserverSubscribedIgnoresValuesAndRethrowsTheError) {
    Subject<int> subject;
    Disposable a = subject.Subscribe(Observer<int>());
    subject.OnNext(1);
    // With no error handler in the observer, the error comes out of the subject's OnError to the
    // code that called it.
    EXPECT_THROW_MESSAGE(subject.OnError(broken), InvalidOperationException, "broken");
}

// ---- allocation -----------------------------------------------------------------------------

// Room for one more subscriber without growing, so that only the observer's own allocation is
// counted.
template <class Source>
void MakeRoom(Source& source, std::vector<Disposable>& kept) {
    // One subscriber stays; the second joins and leaves at once, so the list has already held two
    // and has a free place for the one to be measured.
    kept.push_back(source.Subscribe([](const int&) {}));
    Disposable spare = source.Subscribe([](const int&) {});
    spare.Dispose();
}

TEST(ObserverAllocation, SubscribingAllocatesOneNodeWhateverTheHandlersCapture) {
    Subject<int> subject;
    std::vector<Disposable> kept;
    MakeRoom(subject, kept);
    // Each of the three handlers copies these 64 bytes, so separate storage per handler would show
    // up as more than one allocation.
    std::array<std::int64_t, 8> captured{};  // more than a std::function keeps in place
    std::int64_t sum = 0;
    // Read after the room is made and before the observer is built, so the count covers building
    // it, subscribing it and making its handle.
    const std::size_t before = AllocationCount();
    Disposable a = subject.Subscribe(
        Observer<int>([captured, &sum](const int& value) { sum += value + captured[0]; },
                      [captured, &sum](const std::exception_ptr&) { sum += captured[1]; },
                      [captured, &sum] { sum += captured[2]; }));
    EXPECT_EQ(AllocationCount() - before, 1u);
}

TEST(ObserverAllocation, DeliveringAllocatesNothing) {
    Subject<int> subject;
    ReactiveProperty<int> property(0);
    std::int64_t sum = 0;
    std::vector<Disposable> kept;
    for (int i = 0; i < 4; ++i) {
        kept.push_back(subject.Subscribe([&sum](const int& value) { sum += value; }));
        kept.push_back(property.Subscribe([&sum](const int& value) { sum += value; }));
    }
    // Read after the subscriptions, whose allocations are not part of what is measured.
    const std::size_t before = AllocationCount();
    // Starts at 1 because the property already holds 0, so each Set brings a new value.
    for (int value = 1; value <= 100; ++value) {
        subject.OnNext(value);
        property.Set(value);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Eight subscribers, four on each source, each add 1 to 100, which is 5050. The 0 the property
    // gives at subscription adds nothing.
    EXPECT_EQ(sum, 8 * 5050);
}

}  // namespace
}  // namespace Qor::Platform::Rx
