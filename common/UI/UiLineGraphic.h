#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Graphic.h"

namespace Qor::UI {

// A polyline drawn as a triangle mesh in the graphic's colour, in the element's local space.
//
// The mesh (BuildMesh): nothing for fewer than 2 points. Segment k joins point k and k + 1; with
// Center every position is moved by minus half the element's size delta. Each segment adds five
// vertices: with a = atan2(dy, dx) and b = atan2(-dy, -dx) in degrees and t the thickness,
//   0: start + (-t/2, 0) turned by a + 90,  uv (0, 0)
//   1: start + (t/2, 0) turned by a + 90,   uv (1, 0)
//   2: end + (-t/2, 0) turned by b - 90,    uv (0, L/10)
//   3: end + (t/2, 0) turned by b - 90,     uv (1, L/10)
//   4: end,                                 uv (1, L/10)      (L the segment's length)
// and with base 5k the triangles (5k, 5k+1, 5k+3) and (5k+3, 5k+2, 5k); from the second segment
// on also (5k, 5k-1, 5k-3) and (5k+1, 5k-1, 5k-2), which close the joint with the previous
// segment's end point. So three points give 10 vertices and 6 triangles.
class UiLineGraphic final : public Platform::UI::Graphic {
public:
    struct Vertex {
        Platform::Vector2 position;
        Platform::Color color;
        Platform::Vector2 uv;
    };
    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<int> indices;  // three per triangle
    };

    UiLineGraphic() { SetRaycastTarget(false); }

    const std::vector<Platform::Vector2>& Points() const noexcept { return points; }
    // Stores the points and marks the mesh for rebuilding.
    void SetPoints(std::vector<Platform::Vector2> value);
    float Thickness() const noexcept { return thickness; }
    void SetThickness(float value) noexcept {
        thickness = value;
        dirty = true;
    }
    bool Center() const noexcept { return center; }
    void SetCenter(bool value) noexcept {
        center = value;
        dirty = true;
    }

    // The mesh for the current points, thickness, colour and size (rebuilt when any changed).
    const Mesh& GetMesh() const;
    static void BuildMesh(const std::vector<Platform::Vector2>& points, float thickness,
                          Platform::Vector2 shift, const Platform::Color& color, Mesh& mesh);

protected:
    void Draw(const Platform::UI::DrawContext& context) const override;

private:
    std::vector<Platform::Vector2> points;
    float thickness = 10.0f;
    bool center = true;
    mutable bool dirty = true;
    mutable Mesh mesh;
    mutable Platform::Color builtColor;
    mutable Platform::Vector2 builtShift;
    mutable std::vector<Platform::Vector2> screen;  // scratch
};

}  // namespace Qor::UI
