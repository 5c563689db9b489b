/*
 * Looks channels up by signal type in a map that keeps creation order, appending a missing one.
 */
#include "common/SignalBus/SignalBus.h"

#include <utility>

namespace Qor::Signals {

const std::shared_ptr<Detail::SignalChannel>& SignalBus::ChannelFor(Type type,
                                                                    ChannelFactory make) {
    if (auto* channel = subjects.Find(type)) return *channel;
    subjects.Add(type, make());
    return subjects.ValueAt(subjects.Count() - 1);
}

void SignalBus::Dispose() {
    // Emptied first, so a call back into the bus during the loop cannot alter the map being
    // walked.
    auto disposed = std::move(subjects);
    subjects = {};
    for (std::size_t i = 0; i < disposed.Count(); ++i) disposed.ValueAt(i)->Dispose();
}

}  // namespace Qor::Signals
