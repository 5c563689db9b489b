/*
 * Places work in a sequence by plain number or enumeration, and can pick the sub-step from what
 * the step already holds. The helpers turn each index into an int and forward to the two virtual
 * inserts of the sequence; the Group and Chain forms first ask Count where the step ends.
 */
#pragma once
#include <algorithm>
#include <type_traits>

#include "common/ActionSequences/IActionSequence.h"

namespace Qor::ActionSequences {

// An index of a step or sub-step: a whole number, or an enumeration by its numeric value.
template <class I>
concept SequenceIndex = std::is_integral_v<I> || std::is_enum_v<I>;

template <SequenceIndex I>
constexpr int IndexOf(I index) {
    if constexpr (std::is_enum_v<I>)
        return static_cast<int>(static_cast<std::underlying_type_t<I>>(index));
    else
        return static_cast<int>(index);
}

// Sub-step 0 of step `index`.
template <SequenceIndex I>
IActionSequence& Insert(IActionSequence& sequence, I index, IActionSequence::TaskFunction task) {
    return sequence.Insert(IndexOf(index), 0, std::move(task));
}
template <SequenceIndex I, SequenceIndex J>
IActionSequence& Insert(IActionSequence& sequence, I index, J subIndex,
                        IActionSequence::TaskFunction task) {
    return sequence.Insert(IndexOf(index), IndexOf(subIndex), std::move(task));
}
template <SequenceIndex I>
IActionSequence& InsertCallback(IActionSequence& sequence, I index,
                                IActionSequence::Callback action) {
    return sequence.InsertCallback(IndexOf(index), 0, std::move(action));
}
template <SequenceIndex I, SequenceIndex J>
IActionSequence& InsertCallback(IActionSequence& sequence, I index, J subIndex,
                                IActionSequence::Callback action) {
    return sequence.InsertCallback(IndexOf(index), IndexOf(subIndex), std::move(action));
}

// Alongside the step's last sub-step (sub-step Count - 1, or 0 for an empty step).
template <SequenceIndex I>
IActionSequence& Group(IActionSequence& sequence, I index, IActionSequence::TaskFunction task) {
    const int step = IndexOf(index);
    // A Count of 3 gives sub-step 2; a Count of 0 would give -1, which max lifts to 0.
    return sequence.Insert(step, std::max(0, sequence.Count(step) - 1), std::move(task));
}
// Callbacks run before the tasks of their sub-step, so this one precedes even tasks grouped there
// earlier.
template <SequenceIndex I>
IActionSequence& GroupCallback(IActionSequence& sequence, I index,
                               IActionSequence::Callback action) {
    const int step = IndexOf(index);
    return sequence.InsertCallback(step, std::max(0, sequence.Count(step) - 1), std::move(action));
}

// After the step's sub-steps so far (a new sub-step Count).
template <SequenceIndex I>
IActionSequence& Chain(IActionSequence& sequence, I index, IActionSequence::TaskFunction task) {
    const int step = IndexOf(index);
    // A Count of 3 gives sub-step 3, which starts once sub-steps 0 to 2 have ended; an empty step
    // gives 0.
    return sequence.Insert(step, sequence.Count(step), std::move(task));
}
// Work grouped afterwards joins the sub-step this call opens, and so starts after the callback.
template <SequenceIndex I>
IActionSequence& ChainCallback(IActionSequence& sequence, I index,
                               IActionSequence::Callback action) {
    const int step = IndexOf(index);
    return sequence.InsertCallback(step, sequence.Count(step), std::move(action));
}

}  // namespace Qor::ActionSequences
