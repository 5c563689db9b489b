#pragma once
#include <string>

#include "common/OverlayText/IOverlayTextController.h"
#include "platform/core/Color.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"

namespace Qor::OverlayText {

// The one message stream of the game's overlay texts. Add delivers the message synchronously, in
// subscription order, to the subscribers of that moment and keeps nothing: a later subscriber
// never sees it. Main thread only.
class OverlayTextController final : public IOverlayTextController {
public:
    OverlayTextController() = default;
    ~OverlayTextController() override;

    Platform::Rx::Observable<OverlayTextSignal> Text() override { return textSubject; }
    // The message in white (1, 1, 1, 1).
    void Add(std::string text) override;
    void Add(std::string text, Platform::Color textColor) override;

private:
    Platform::Rx::Subject<OverlayTextSignal> textSubject;
};

}  // namespace Qor::OverlayText
