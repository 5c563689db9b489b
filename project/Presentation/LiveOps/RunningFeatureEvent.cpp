/*
 * Keeps the matching events of a collection in a list, tells the owner through one callback when
 * their state may have changed, and answers on request which one runs.
 */
#include "project/Presentation/LiveOps/RunningFeatureEvent.h"

#include <string>
#include <utility>

namespace Qor::Falvenor::Presentation {

using Active = std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController>;

void RunningFeatureEvent::Follow(LiveOpsEvents::ILiveOpsEventCollectionController* events,
                                 Matches matching, std::function<void()> onChanged) {
    // Stopping comes before the null check, so a null collection also ends the earlier following,
    // without calling the new callback.
    Stop();
    if (events == nullptr) return;
    matches = std::move(matching);
    changed = std::move(onChanged);
    auto& all = events->EventActiveControllers();
    for (const auto& [id, event] : all) Watch(event);
    subscriptions.Add(all.ObserveAdd().Subscribe(
        [this](const Platform::Rx::DictionaryAddEvent<std::string, Active>& added) {
            Watch(added.value);
            Notify();
        }));
    // Raised only after the existing entries are watched, so their first values stay silent and
    // the owner gets a single call.
    ready = true;
    Notify();
}

void RunningFeatureEvent::Stop() {
    // Lowered first, so nothing delivered during the clean-up reaches the owner.
    ready = false;
    subscriptions.Clear();
    followed.clear();
    matches = nullptr;
    changed = nullptr;
}

Active RunningFeatureEvent::First() const {
    for (const Active& event : followed)
        if (event->IsActive().Value()) return event;
    return nullptr;
}

void RunningFeatureEvent::Watch(const Active& event) {
    if (!event || !event->EventController() || !matches || !matches(*event->EventController()))
        return;
    followed.push_back(event);
    // The property gives its value at once: only the later changes are news.
    subscriptions.Add(event->IsActive().Subscribe([this](const bool&) { Notify(); }));
}

void RunningFeatureEvent::Notify() const {
    if (ready && changed) changed();
}

}  // namespace Qor::Falvenor::Presentation
