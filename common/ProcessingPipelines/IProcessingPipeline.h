#pragma once
#include <cstdint>
#include <functional>

#include "common/ProcessingPipelines/IReadOnlyProcessingPipeline.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace Qor::ProcessingPipelines {

// IProcessingPipeline<> (T = void) holds the priorities every pipeline user shares; the typed
// IProcessingPipeline<T> is the write side of a pipeline over T and carries them too.
template <class T = void>
class IProcessingPipeline;

template <>
class IProcessingPipeline<void> {
public:
    static constexpr std::int32_t DefaultPriority = 0;
    static constexpr std::int32_t PreAdditiveMultiplyPriority = 100;
    static constexpr std::int32_t AdditivePriority = 200;
    static constexpr std::int32_t PostAdditiveMultiplyPriority = 300;
};

// Adding a processor returns the handle that takes it out again. The change is queued and the
// pipeline's OnUpdated is raised at once; the processor takes part from the next processing on.
// Processors run in ascending priority; among processors of one priority the first added runs
// first and the second next (beyond two the order is not fixed). Every signal of
// `updateObservable` raises OnUpdated, until the handle is disposed; a constant processor passes
// a stream that never signals (Platform::Rx::Never<Unit>()).
//
// Handles: disposing acts once (later disposals do nothing) and raises OnUpdated; destroying an
// undisposed handle disposes it, so the caller keeps it for as long as the processor should run.
// A handle may outlive its pipeline; disposing it then does nothing.
template <class T>
class IProcessingPipeline : public IReadOnlyProcessingPipeline<T>,
                            public IProcessingPipeline<void> {
public:
    using typename IReadOnlyProcessingPipeline<T>::ProcessDelegate;
    // A processor given as a function from the value to its replacement.
    using ProcessFunction = std::function<T(T)>;

    // An empty `processor` is refused with ArgumentNullException "processor".
    virtual Platform::Rx::Disposable AddProcessor(
        ProcessDelegate processor, Platform::Rx::Observable<Platform::Rx::Unit> updateObservable,
        std::int32_t priority) = 0;

    // Wraps `processor` into a new processor that replaces the value with the function's result,
    // then adds it as AddProcessor does; every call makes a new processor. Named apart from
    // AddProcessor because a lambda converts to both function types and the call would be
    // ambiguous.
    virtual Platform::Rx::Disposable AddFunctionProcessor(
        ProcessFunction processor, Platform::Rx::Observable<Platform::Rx::Unit> updateObservable,
        std::int32_t priority) = 0;

protected:
    IProcessingPipeline() = default;
};

}  // namespace Qor::ProcessingPipelines
