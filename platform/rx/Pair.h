#pragma once

namespace Qor::Platform::Rx {

// Two consecutive values of a stream (Pairwise): the one before and the one just delivered.
template <class T>
struct Pair {
    T previous;
    T current;

    friend bool operator==(const Pair&, const Pair&) = default;
};

}  // namespace Qor::Platform::Rx
