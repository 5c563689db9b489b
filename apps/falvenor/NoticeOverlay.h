#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Forward.h"

namespace Qor::Platform::UI {
class Label;
}

namespace Qor::Falvenor::App {

// A line of text over everything else, across the bottom of the screen on a dark red band: the
// window's way of saying that something keeps going wrong (see TroubleNotice). The text comes
// from `text`, read at every frame's update; the band shows while it gives a text and hides while
// it gives "". It lives in the engine's persistent scene, in a canvas of its own above every
// other (SortingOrder), and takes no input.
class NoticeOverlay final : public Platform::Engine::Component {
public:
    static constexpr int SortingOrder = 32000;

    // Builds the overlay, hidden until its first update.
    static NoticeOverlay& Create(Platform::Engine::Engine& engine,
                                 std::function<std::string()> text);

    // The text on the screen: "" while the band is hidden.
    const std::string& Shown() const noexcept { return shown; }

protected:
    void OnUpdate() override;

private:
    std::function<std::string()> text;
    Platform::Engine::Node* band = nullptr;
    Platform::UI::Label* label = nullptr;
    std::string shown;
};

}  // namespace Qor::Falvenor::App
