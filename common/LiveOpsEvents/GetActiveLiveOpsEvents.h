#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Requests/IParseableFromDictionary.h"
#include "common/Requests/IParseableToDictionary.h"
#include "common/Requests/RequestDictionary.h"

namespace Qor::LiveOpsEvents {

// The records of the remote function that names the server's running events.
class GetActiveLiveOpsEvents {
public:
    // Adds nothing: the call carries only what the request handler itself adds.
    class RequestData final : public Requests::IParseableToDictionary {
    public:
        void PopulateDictionary(Requests::ObjectDictionary& dictionary) const override;
    };

    struct ActiveEvent {
        std::string Id;
        std::string TypeId;
    };

    struct ResponseEntry {
        GetActiveLiveOpsEvents::ActiveEvent ActiveEvent;
        // The event's configuration as the server sent it; null when it sent no map.
        std::shared_ptr<Requests::ObjectDictionary> Config;
        float SecondsLeft = 0;
    };

    // Parse reads {"activeEvents": [{"activeEvent": {"id", "type"}, "config": {...},
    // "secondsLeft": n}, ...]}. It first clears the entries of an earlier parse, then appends one
    // entry per element in list order: "id" and "type" as the values' text forms, "secondsLeft"
    // as a number (a number sent as text is read under the invariant rules, whatever the
    // culture). A missing key is a KeyNotFoundException, a non-list under "activeEvents", a
    // non-map element or "activeEvent" an InvalidCastException, a "secondsLeft" that is no
    // number a FormatException; the entries read before the failure stay.
    class ResponseData final : public Requests::IParseableFromDictionary {
    public:
        using IParseableFromDictionary::Parse;
        void Parse(const Requests::ObjectDictionary& dictionary) override;

        const std::vector<ResponseEntry>& ActiveEvents() const noexcept { return activeEvents; }

    private:
        std::vector<ResponseEntry> activeEvents;
    };
};

}  // namespace Qor::LiveOpsEvents
