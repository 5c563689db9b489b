/*
 * Plays back queued answers in place of random draws. A draw spells out its own call as text, has
 * Front check that the next answer exists and is of the right kind, then checks it against the
 * range. The queue is popped only after both checks pass, so a refused draw can be repeated with
 * the same result. The text helpers serve the error messages alone.
 */
#include "platform/services/ScriptedRandom.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Services {
namespace {

template <class Number>
std::string NumberText(Number value) {
    // The shortest form of a float or an int is far below 64 characters, so the conversion cannot
    // run out of room. No terminator is written, which is why the string ends at result.ptr.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string PointText(const Vector2& point) {
    return "(" + NumberText(point.x) + ", " + NumberText(point.y) + ")";
}

std::string AnswerText(const ScriptedRandom::Answer& answer) {
    if (const auto* f = std::get_if<float>(&answer)) return NumberText(*f);
    if (const auto* i = std::get_if<int>(&answer)) return NumberText(*i);
    return PointText(std::get<Vector2>(answer));
}

std::string KindText(const ScriptedRandom::Answer& answer) {
    if (std::holds_alternative<float>(answer)) return "the float " + AnswerText(answer);
    if (std::holds_alternative<int>(answer)) return "the int " + AnswerText(answer);
    return "the point " + AnswerText(answer);
}

}  // namespace

template <class T>
const T& ScriptedRandom::Front(const std::string& form) const {
    if (queue.empty())
        throw InvalidOperationException("ScriptedRandom has no value queued for " + form);
    // The kind must match exactly: an answer queued as the int 1 is not taken for a float draw.
    // The reference points into the queue, so callers copy the value before they pop it.
    if (const auto* value = std::get_if<T>(&queue.front())) return *value;
    throw InvalidOperationException("ScriptedRandom was asked for " + form +
                                    " but the next queued value is " + KindText(queue.front()));
}

void ScriptedRandom::RefuseFront(const std::string& form) const {
    throw InvalidOperationException("ScriptedRandom's queued value " + AnswerText(queue.front()) +
                                    " cannot come from " + form);
}

float ScriptedRandom::Value() {
    const std::string form = "Value()";
    const float value = Front<float>(form);
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(value >= 0.0f && value <= 1.0f)) RefuseFront(form);
    queue.pop_front();
    return value;
}

float ScriptedRandom::Range(float min, float max) {
    const std::string form = "Range(" + NumberText(min) + ", " + NumberText(max) + ")";
    if (!std::isfinite(min) || !std::isfinite(max))
        throw ArgumentException("Range bounds must be finite numbers");
    const float value = Front<float>(form);
    // The bounds may come in either order and both ends count: Range(5, 2) accepts 2, 3.5 and 5.
    if (!(value >= std::min(min, max) && value <= std::max(min, max))) RefuseFront(form);
    queue.pop_front();
    return value;
}

int ScriptedRandom::Range(int min, int max) {
    if (max <= min) return min;
    const std::string form = "Range(" + NumberText(min) + ", " + NumberText(max) + ")";
    const int value = Front<int>(form);
    // Here max itself is excluded: Range(0, 3) accepts 0, 1 and 2.
    if (value < min || value >= max) RefuseFront(form);
    queue.pop_front();
    return value;
}

Vector2 ScriptedRandom::InsideUnitCircle() {
    const std::string form = "InsideUnitCircle()";
    const Vector2 value = Front<Vector2>(form);
    // Widened before squaring to keep the sum precise. As floats, 0.6 and 0.8 both lie slightly
    // high and their squares add up to about 1.00000005, which the 1e-6 allowance lets through.
    const double x = value.x;
    const double y = value.y;
    const double xx = x * x;  // exact: a float's square fits in a double
    const double yy = y * y;
    // A point written as on the circle, such as (0.6, 0.8), may lie a rounding step outside it.
    if (!(xx + yy <= 1.0 + 1e-6)) RefuseFront(form);
    queue.pop_front();
    return value;
}

}  // namespace Qor::Platform::Services
