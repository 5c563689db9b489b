/*
 * Ties a flight to the engine's frames: each update steps it by the clock's delta time and passes
 * on the number of landings, while drawing only reads positions. Icon, size and colour belong to
 * the whole system, so changing them also changes particles already in the air.
 */
#include "common/FlyingIcons/Presentation/FlyingIconParticles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/ui/DrawContext.h"

namespace Qor::FlyingIcons::Presentation {

void FlyingIconParticles::OnCreate() {
    Graphic::OnCreate();
    SetRaycastTarget(false);
    // A burst at the presenter's default cap of 50 fits without growing the list.
    flight.Reserve(64);
}

void FlyingIconParticles::OnUpdate() { Advance(GetEngine().GetClock().DeltaTime()); }

void FlyingIconParticles::OnDisable() {
    // These particles are not reported as landed, so whoever counts landings has to settle the
    // rest itself.
    flight.Clear();
    Graphic::OnDisable();
}

void FlyingIconParticles::Advance(float deltaTime) {
    const int landed = flight.Step(deltaTime);
    // One call per step carries the whole count, made after the landed particles have left the
    // list.
    if (landed > 0 && onLanded) onLanded(landed);
}

void FlyingIconParticles::Draw(const Platform::UI::DrawContext& context) const {
    const float halfWidth = startWidth / 2.0f;
    const float halfHeight = startHeight / 2.0f;
    const bool axisAligned = context.IsAxisAligned();
    for (const auto& particle : flight.Particles()) {
        const Platform::Vector2 at = flight.PositionOf(particle);
        const Platform::UI::LocalRect rect{at.x - halfWidth, at.y - halfHeight, startWidth,
                                           startHeight};
        if (!axisAligned) {
            // The context takes local lengths here, so the radius stays unconverted; the draw list
            // below works on screen and needs ScreenLength.
            if (icon.IsValid())
                context.List().DrawSprite(icon.texture, icon.rect, context.ToScreen(rect),
                                          GetColor());
            else
                context.FillRect(rect, GetColor(), std::min(startWidth, startHeight) / 2.0f);
            continue;
        }
        // On whole pixels: a token keeps one look along its flight instead of a new one at
        // every fraction of a pixel it moves (the same shape drawn again, not drawn anew).
        Platform::Render::Rect screen = context.ToScreen(rect);
        screen.x = std::round(screen.x);
        screen.y = std::round(screen.y);
        if (icon.IsValid())
            context.List().DrawSprite(icon.texture, icon.rect, screen, GetColor());
        else
            context.List().FillRect(screen, GetColor(),
                                    context.ScreenLength(std::min(startWidth, startHeight) / 2.0f));
    }
}

}  // namespace Qor::FlyingIcons::Presentation
