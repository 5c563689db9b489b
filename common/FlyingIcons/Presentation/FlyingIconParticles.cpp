#include "common/FlyingIcons/Presentation/FlyingIconParticles.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/ui/DrawContext.h"

namespace Qor::FlyingIcons::Presentation {

void FlyingIconParticles::OnCreate() {
    Graphic::OnCreate();
    SetRaycastTarget(false);
    flight.Reserve(64);
}

void FlyingIconParticles::OnUpdate() { Advance(GetEngine().GetClock().DeltaTime()); }

void FlyingIconParticles::OnDisable() {
    flight.Clear();
    Graphic::OnDisable();
}

void FlyingIconParticles::Advance(float deltaTime) {
    const int landed = flight.Step(deltaTime);
    if (landed > 0 && onLanded) onLanded(landed);
}

void FlyingIconParticles::Draw(const Platform::UI::DrawContext& context) const {
    const float halfWidth = startWidth / 2.0f;
    const float halfHeight = startHeight / 2.0f;
    for (const auto& particle : flight.Particles()) {
        const Platform::Vector2 at = flight.PositionOf(particle);
        const Platform::UI::LocalRect rect{at.x - halfWidth, at.y - halfHeight, startWidth,
                                           startHeight};
        if (icon.IsValid())
            context.List().DrawSprite(icon.texture, icon.rect, context.ToScreen(rect), GetColor());
        else
            context.FillRect(rect, GetColor(), std::min(startWidth, startHeight) / 2.0f);
    }
}

}  // namespace Qor::FlyingIcons::Presentation
