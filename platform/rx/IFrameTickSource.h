#pragma once
#include "platform/rx/FrameTick.h"
#include "platform/rx/Observable.h"

namespace Qor::Platform::Rx {

// Where per-frame streams come from: the frame loop implements this (one source per point of
// the frame it serves), and time-based operators (Interval, Sample over seconds) count the ticks
// it delivers. The library itself has no clock and no frame loop.
class IFrameTickSource {
public:
    virtual ~IFrameTickSource() = default;

    // A stream that delivers once per frame, while the frame loop runs, in subscription order.
    virtual Observable<FrameTick> EveryFrame() = 0;

protected:
    IFrameTickSource() = default;
};

}  // namespace Qor::Platform::Rx
