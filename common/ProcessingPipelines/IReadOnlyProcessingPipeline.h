#pragma once
#include <functional>

#include "common/ProcessingPipelines/IReadOnlyProcessingPipelineStat.h"

namespace Qor::ProcessingPipelines {

// The read side of a pipeline: turns an input into an output. Stats are read-only pipelines too
// (their output is the stat's value for a base value).
//
// Processing takes in the adds and removals queued since the last run before it computes, so it
// changes the pipeline's state, but it raises no signal. It must not be entered again for the
// same pipeline while it runs (InvalidOperationException); processing another pipeline from
// inside a processor is fine.
template <class T>
class IReadOnlyProcessingPipeline : public virtual IReadOnlyProcessingPipelineStat {
public:
    using ProcessedType = T;
    // A processor: changes the value in place.
    using ProcessDelegate = std::function<void(T&)>;

    // Runs the pipeline over `input` in place.
    virtual void Process(T& input) = 0;

    // Runs the pipeline over a copy of `input` and returns it. Named apart from Process because
    // C++ cannot overload on passing by reference versus by value.
    T ProcessValue(T input) {
        Process(input);
        return input;
    }

protected:
    IReadOnlyProcessingPipeline() = default;
};

}  // namespace Qor::ProcessingPipelines
