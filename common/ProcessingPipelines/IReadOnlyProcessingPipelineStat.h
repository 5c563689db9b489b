#pragma once
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace Qor::ProcessingPipelines {

// The change signal that pipelines and stats share. A signal means that the output for a given
// input may have changed; it carries no value and nothing is replayed: an observer sees only the
// signals raised after it subscribed. Signals are raised synchronously, inside the call that
// caused them (an add, a removal, a modifier's own update).
//
// Lifetime: the stream refers to its pipeline without keeping it alive; once the pipeline is
// gone, subscribing through a stream taken earlier does nothing.
class IReadOnlyProcessingPipelineStat {
public:
    virtual ~IReadOnlyProcessingPipelineStat() = default;

    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnUpdated() = 0;

protected:
    IReadOnlyProcessingPipelineStat() = default;
    IReadOnlyProcessingPipelineStat(const IReadOnlyProcessingPipelineStat&) = default;
    IReadOnlyProcessingPipelineStat& operator=(const IReadOnlyProcessingPipelineStat&) = default;
};

}  // namespace Qor::ProcessingPipelines
