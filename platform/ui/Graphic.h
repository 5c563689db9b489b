#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/DrawCommand.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Material.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// Something the UI system draws for an element, and what the pointer hits.
//
// Hit-testing: a graphic that is a raycast target, active and enabled, under no canvas group
// that stops raycasts, whose rectangle (and every mask above it) holds the pointer, is hit. The
// topmost hit graphic catches the pointer and its events go to the first handler on its node or
// an ancestor (see UISystem). A graphic marked click-through lets the pointer go on to what lies
// below it, unless it or an ancestor handles pointer events itself.
class Graphic : public UIComponent {
public:
    const Color& GetColor() const noexcept { return color; }
    void SetColor(const Color& value) noexcept { color = value; }
    // The colour's alpha alone.
    void SetAlpha(float alpha) noexcept { color.a = alpha; }

    bool RaycastTarget() const noexcept { return raycastTarget; }
    void SetRaycastTarget(bool value) noexcept { raycastTarget = value; }
    bool ClickThrough() const noexcept { return clickThrough; }
    void SetClickThrough(bool value) noexcept { clickThrough = value; }

    // Whether `local` (inside the rectangle) is a hit; every point by default. Shaped graphics
    // narrow it.
    virtual bool IsRaycastLocationValid(Vector2 local) const {
        static_cast<void>(local);
        return true;
    }

    // The material set on the graphic: Material::Default() unless another was set (null resets).
    const std::shared_ptr<const Material>& GetMaterial() const noexcept { return material; }
    void SetMaterial(std::shared_ptr<const Material> value) {
        material = value ? std::move(value) : Material::Default();
    }
    // The material the graphic is drawn with: GetMaterial() unless a subclass modifies it. The
    // UI system asks once a frame before drawing the graphic.
    virtual const std::shared_ptr<const Material>& GetMaterialForRendering() const {
        return material;
    }

    // The shape with which a Mask on this graphic's node masks, in screen units: the element's
    // rectangle by default (its corners as a polygon when turned).
    virtual Render::DrawShape MaskShape(const DrawContext& context) const;

protected:
    Graphic() = default;

    // Records the graphic into `context.List()`. Called once per frame while the graphic is
    // active, enabled and under a canvas, in drawing order.
    virtual void Draw(const DrawContext& context) const = 0;

private:
    friend class UISystem;

    Color color = Color::White;
    std::shared_ptr<const Material> material = Material::Default();
    bool raycastTarget = true;
    bool clickThrough = false;
};

}  // namespace Qor::Platform::UI
