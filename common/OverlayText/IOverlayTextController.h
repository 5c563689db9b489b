#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/core/Color.h"
#include "platform/rx/Observable.h"

namespace Qor::OverlayText {

// Short messages shown over everything for a moment ("Not enough gems"). Producers add texts;
// the overlay presenter subscribes to Text and shows each message. Nothing is replayed: a message
// reaches only the subscribers of the moment it is added, so one added while no presenter
// listens is lost. Main thread only.
class IOverlayTextController : public virtual Object {
public:
    // One message and the colour of its whole text.
    struct OverlayTextSignal {
        std::string text;
        Platform::Color textColor;

        friend bool operator==(const OverlayTextSignal&, const OverlayTextSignal&) = default;
    };

    // The messages, as they are added.
    virtual Platform::Rx::Observable<OverlayTextSignal> Text() = 0;
    // Adds the message in the default colour, white.
    virtual void Add(std::string text) = 0;
    virtual void Add(std::string text, Platform::Color textColor) = 0;

protected:
    IOverlayTextController() = default;
};

}  // namespace Qor::OverlayText
