/*
 * Routes a mode picked at run time to the matching virtual modifier operation: the amount's static
 * type selects the Apply overload, and one shared switch selects the pipeline.
 */
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"

#include "platform/core/Exceptions.h"

namespace Qor::ProcessingPipelines {

// V stays the exact amount type, so overload resolution picks the arithmetic: Multiply with 2
// reaches the int32 overload (priority 0), with 2.0f the float one (priority 1000).
template <class V>
Platform::Rx::Disposable IProcessingPipelineStat<void>::ApplyByMode(Mode mode, V value) {
    switch (mode) {
        case Mode::Add:
            return Add(std::move(value));
        case Mode::AddToMultiplier:
            return AddToMultiplier(std::move(value));
        case Mode::Multiply:
            return Multiply(std::move(value));
        case Mode::AddPostMultiply:
            return AddPostMultiply(std::move(value));
    }
    // Reached only by a value cast into Mode from outside 0 to 3; a cast 7 ends the message with
    // "7.".
    throw Platform::ArgumentOutOfRangeException(
        "mode", "Specified argument was out of the range of valid values. Actual value was " +
                    std::to_string(static_cast<std::int32_t>(mode)) + ".");
}

Platform::Rx::Disposable IProcessingPipelineStat<void>::Apply(Mode mode, float value) {
    return ApplyByMode(mode, value);
}
// The mode is checked before the property, so a bad mode with a null property reports the mode.
Platform::Rx::Disposable IProcessingPipelineStat<void>::Apply(Mode mode, PropertyOf<float> value) {
    return ApplyByMode(mode, std::move(value));
}
Platform::Rx::Disposable IProcessingPipelineStat<void>::Apply(Mode mode, std::int32_t value) {
    return ApplyByMode(mode, value);
}
Platform::Rx::Disposable IProcessingPipelineStat<void>::Apply(Mode mode,
                                                              PropertyOf<std::int32_t> value) {
    return ApplyByMode(mode, std::move(value));
}
Platform::Rx::Disposable IProcessingPipelineStat<void>::Apply(Mode mode, BigDouble value) {
    return ApplyByMode(mode, value);
}
// The mode is read once, here; later property values change the amount, not the pipeline.
Platform::Rx::Disposable IProcessingPipelineStat<void>::Apply(Mode mode,
                                                              PropertyOf<BigDouble> value) {
    return ApplyByMode(mode, std::move(value));
}

}  // namespace Qor::ProcessingPipelines
