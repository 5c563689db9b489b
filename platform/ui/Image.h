#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Sprite.h"

namespace Qor::Platform::UI {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A rectangle drawn in a colour, or a sprite tinted by it.
//
// Fill: with a fill method, only FillAmount (clamped to 0..1; NaN counts as 0) of the image is
// drawn: a part of its width or height from the origin edge (the sprite is cut, not squeezed),
// or a sector swept from the centre, clockwise unless FillClockwise is false. A radial fill of a
// sprite is drawn as a polygon in the colour alone (the draw list has no textured polygons).
// PreserveAspect fits a sprite inside the rectangle with the sprite's proportions, placed by the
// pivot. The layout size it asks for is the sprite's size in texels (none without a sprite).
class Image : public Graphic, public ILayoutElement {
public:
    const Sprite& GetSprite() const noexcept { return sprite; }
    void SetSprite(const Sprite& value) noexcept { sprite = value; }
    FillMethod GetFillMethod() const noexcept { return fillMethod; }
    void SetFillMethod(FillMethod value) noexcept { fillMethod = value; }
    float FillAmount() const noexcept { return fillAmount; }
    void SetFillAmount(float value) noexcept { fillAmount = value; }
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360:
    // the direction from the centre where the sweep begins, 0 bottom, 1 right, 2 top, 3 left.
    // Other values count as 0.
    int FillOrigin() const noexcept { return fillOrigin; }
    void SetFillOrigin(int value) noexcept { fillOrigin = value; }
    bool FillClockwise() const noexcept { return fillClockwise; }
    void SetFillClockwise(bool value) noexcept { fillClockwise = value; }
    bool PreserveAspect() const noexcept { return preserveAspect; }
    void SetPreserveAspect(bool value) noexcept { preserveAspect = value; }
    // Rounds the corners of a plain (sprite-less, unfilled, unrotated) rectangle.
    float CornerRadius() const noexcept { return cornerRadius; }
    void SetCornerRadius(float value) noexcept { cornerRadius = value; }

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // The part of `rect` the image covers before filling (PreserveAspect applied).
    LocalRect DrawnRect(const LocalRect& rect) const;

    // The drawn rectangle with the image's rounded corners (a sprite masks by its rectangle).
    Render::DrawShape MaskShape(const DrawContext& context) const override;

protected:
    void Draw(const DrawContext& context) const override;

private:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0.0f;
};

}  // namespace Qor::Platform::UI
