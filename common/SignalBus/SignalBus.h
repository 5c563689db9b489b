#pragma once
#include <memory>

#include "common/SignalBus/ISignalBus.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Signals {

// The signal bus: one subject per signal type, made when the type is first fired or observed and
// kept until Dispose.
//
// Dispose disposes every subject, in the order they were made, and forgets them: their observers
// receive nothing more, and no completion. A later Fire or AsObservable makes a new subject, so
// observers from before Dispose stay cut off while new observers receive later signals. Dispose is
// idempotent; the bus can be used again afterwards.
class SignalBus final : public ISignalBus, public Platform::Rx::IDisposable {
public:
    void Dispose() override;

    // How many signal types have a subject.
    std::size_t SubjectCount() const noexcept { return subjects.Count(); }

protected:
    const std::shared_ptr<Detail::SignalChannel>& ChannelFor(Type type,
                                                             ChannelFactory make) override;

private:
    Platform::OrderedMap<Type, std::shared_ptr<Detail::SignalChannel>> subjects;
};

}  // namespace Qor::Signals
