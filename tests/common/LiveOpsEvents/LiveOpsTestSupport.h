/*
 * Supplies a live-ops feature that records its calls instead of acting on them, and a short way to
 * write Unix times. Calls reach the journal through `Write`, which adds the feature's name and the
 * probe's answer when there are any.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::LiveOpsEvents::Tests {

// A feature that writes each call into a shared journal, with what `probe` answers at the call
// ("enable active=false").
class JournalFeature final : public ILiveOpsEventController, public Platform::Rx::IDisposable {
public:
    // The parameter `name` has been moved from when the title is built, so the title reads the
    // member through `this->name`.
    explicit JournalFeature(std::vector<std::string>& journal, std::string name = {})
        : journal(journal), name(std::move(name)), title("title of " + this->name) {}

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
        return notification;
    }
    bool ShowInDefaultEventsUI() const override { return true; }
    const std::string& Title() const override { return title; }
    const Platform::UI::Sprite& Icon() const override { return icon; }
    void OnEventEnable() override { Write("enable"); }
    void OnEventRestarted() override { Write("restart"); }
    void OnEventDisable() override { Write("disable"); }
    void OpenEvent() override { Write("open"); }
    void Dispose() override { Write("dispose"); }

    // May stay empty, in which case lines carry no suffix. It runs inside the handler, so it sees
    // the state at the time of the call.
    std::function<std::string()> probe;
    Platform::Rx::ReactiveProperty<bool> notification{false};

private:
    void Write(const std::string& call) {
        std::string line = name.empty() ? call : name + " " + call;
        if (probe) line += " " + probe();
        journal.push_back(std::move(line));
    }

    // A reference, so the vector must outlive the feature; several features can share one to
    // record their relative order.
    std::vector<std::string>& journal;
    std::string name;
    std::string title;  // after `name`, which it is made from
    Platform::UI::Sprite icon;
};

inline Platform::DateTimeOffset Unix(std::int64_t seconds) {
    return Platform::DateTimeOffset::FromUnixTimeSeconds(seconds);
}

}  // namespace Qor::LiveOpsEvents::Tests
