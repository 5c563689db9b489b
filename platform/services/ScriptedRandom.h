#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <variant>

#include "platform/services/IRandom.h"

namespace Qor::Platform::Services {

// The IRandom of tests: each draw returns the next queued answer, in the order queued.
//
// Value() and Range(float, float) take a queued float, Range(int, int) a queued int,
// InsideUnitCircle() a queued Vector2. A draw fails with InvalidOperationException, and leaves
// the queue as it was, when
//   nothing is queued:
//       "ScriptedRandom has no value queued for Range(0, 10)";
//   the next answer is of another kind:
//       "ScriptedRandom was asked for Value() but the next queued value is the int 3";
//   the answer is one the real draw could never give (a script of impossible draws tests
//   nothing; a point may lie outside the circle by float rounding, as (0.6, 0.8) does):
//       "ScriptedRandom's queued value 10 cannot come from Range(0, 10)".
// Numbers in messages are in their shortest exact form ("0.5", "-2", "(0.6, 0.8)").
// Range(int, int) with max <= min returns min without taking anything, as IRandom says.
class ScriptedRandom final : public IRandom {
public:
    using Answer = std::variant<float, int, Vector2>;

    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<Answer> answers) : queue(answers) {}

    ScriptedRandom& Enqueue(Answer answer) {
        queue.push_back(answer);
        return *this;
    }
    std::size_t Remaining() const { return queue.size(); }

    float Value() override;
    float Range(float min, float max) override;
    int Range(int min, int max) override;
    Vector2 InsideUnitCircle() override;

private:
    // The front answer when it is a T; otherwise the error for a draw of `form`.
    template <class T>
    const T& Front(const std::string& form) const;
    [[noreturn]] void RefuseFront(const std::string& form) const;

    std::deque<Answer> queue;
};

}  // namespace Qor::Platform::Services
