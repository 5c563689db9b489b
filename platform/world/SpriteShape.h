#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/world/FillMode.h"
#include "platform/world/ShapeKind.h"
#include "platform/world/ShapePainter.h"
#include "platform/world/WorldRenderer.h"

namespace Qor::Platform::World {

// A sprite drawn as a shape: the world's stand-in for a picture, centred on its node (plus
// Offset) in the node's own space, in world units.
//
// Kinds (ShapeKind): a circle of diameter Size().x; a box of Size() with corners rounded by
// CornerRadius (clamped to half the shorter side); a capsule (a box whose shorter ends are half
// circles); an ellipse filling Size(); a polygon of Points() (local points, either way round;
// fewer than three draw nothing); or a glyph: Text() set Size().y high (icon glyphs and short
// labels).
//
// Transform: the node's world transform applies in full (position, rotation, scale); a negative
// x scale mirrors the shape left to right (the horizontal flip). Glyphs are placed and sized by
// it but keep their reading direction.
//
// Colour: GetColor() is the shape's colour. The fill (FillColor, FillPhase) works by GetFillMode():
// Tint blends the colour towards the fill colour (see WorldRenderer); Bar paints the part of
// the shape from its left edge to FillPhase x its width in the fill colour, over the shape in
// its colour (clipped by that part's screen rectangle, so exact while the shape is not rotated).
class SpriteShape final : public WorldRenderer {
public:
    explicit SpriteShape(ShapeKind kind = ShapeKind::Circle, Vector2 size = {1.0f, 1.0f},
                         const Color& color = Color::White);

    ShapeKind Kind() const noexcept { return kind; }
    void SetKind(ShapeKind value) noexcept { kind = value; }
    Vector2 Size() const noexcept { return size; }
    void SetSize(Vector2 value) noexcept { size = value; }
    Vector2 Offset() const noexcept { return offset; }
    void SetOffset(Vector2 value) noexcept { offset = value; }
    float CornerRadius() const noexcept { return cornerRadius; }
    void SetCornerRadius(float value) noexcept { cornerRadius = value; }
    const std::vector<Vector2>& Points() const noexcept { return points; }
    void SetPoints(std::vector<Vector2> value) { points = std::move(value); }
    const std::string& Text() const noexcept { return text; }
    void SetText(std::string value) { text = std::move(value); }

    const Color& GetColor() const noexcept { return color; }
    void SetColor(const Color& value) noexcept { color = value; }
    FillMode GetFillMode() const noexcept { return fillMode; }
    void SetFillMode(FillMode value) noexcept { fillMode = value; }

    void Draw(const WorldDrawContext& context, const Affine2D& localToScreen) override;
    std::optional<LocalBounds> Bounds() const override;

private:
    void DrawShape(ShapePainter& painter, const Color& shapeColor) const;

    ShapeKind kind;
    Vector2 size;
    Vector2 offset{};
    float cornerRadius = 0.0f;
    std::vector<Vector2> points;
    std::string text;
    Color color;
    FillMode fillMode = FillMode::Tint;
};

}  // namespace Qor::Platform::World
