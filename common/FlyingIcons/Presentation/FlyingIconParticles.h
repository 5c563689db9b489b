#pragma once
#include <functional>

#include "common/FlyingIcons/Presentation/FlyingIconFlight.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Qor::FlyingIcons::Presentation {

// The user-interface particle system of a flying-icons counter: it flies icon particles (see
// FlyingIconFlight) to its node, draws each as its icon at the start size, and reports every
// landing to the landing callback, once per landed particle, in the frame it lands. It steps at
// each update by the frame's scaled time; Duration is the emission window a show spreads its
// particles over. Without a valid icon the particles draw as round tokens of the colour.
class FlyingIconParticles final : public Platform::UI::Graphic {
public:
    FlyingIconFlight& Flight() noexcept { return flight; }
    const FlyingIconFlight& Flight() const noexcept { return flight; }

    float Duration() const noexcept { return duration; }
    void SetDuration(float seconds) noexcept { duration = seconds; }
    float StartWidth() const noexcept { return startWidth; }
    float StartHeight() const noexcept { return startHeight; }
    void SetStartSize(float width, float height) noexcept {
        startWidth = width;
        startHeight = height;
    }
    const Platform::UI::Sprite& Icon() const noexcept { return icon; }
    void SetIcon(const Platform::UI::Sprite& value) noexcept { icon = value; }
    // The emission point, in the node's local space.
    Platform::Vector2 ShapePosition() const noexcept { return shapePosition; }
    void SetShapePosition(Platform::Vector2 value) noexcept { shapePosition = value; }

    void Emit(int count) { flight.Emit(count, shapePosition); }
    int LiveCount() const noexcept { return flight.LiveCount(); }
    void SetOnLanded(std::function<void(int)> callback) { onLanded = std::move(callback); }
    // One step of the flight (what each update does); landings are reported.
    void Advance(float deltaTime);

    void Draw(const Platform::UI::DrawContext& context) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    FlyingIconFlight flight;
    Platform::UI::Sprite icon{};
    Platform::Vector2 shapePosition{};
    float duration = 1.0f;
    float startWidth = 48.0f;
    float startHeight = 48.0f;
    std::function<void(int)> onLanded;
};

}  // namespace Qor::FlyingIcons::Presentation
