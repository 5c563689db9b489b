/*
 * Turns a list of points into a band of triangles and draws it. Setters only mark the cached mesh
 * as stale; GetMesh rebuilds it through BuildMesh when it is next asked for, and Draw maps the
 * result to screen space on each call. Because both are const, the cache and the scratch list are
 * mutable.
 */
#include "common/UI/UiLineGraphic.h"

#include <cmath>
#include <numbers>

#include "platform/ui/RectTransform.h"

namespace Qor::UI {

namespace {

Platform::Vector2 Turned(Platform::Vector2 v, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

}  // namespace

void UiLineGraphic::SetPoints(std::vector<Platform::Vector2> value) {
    points = std::move(value);
    dirty = true;
}

// Reuses the mesh's storage, so its former contents are lost even when there are too few points to
// draw.
void UiLineGraphic::BuildMesh(const std::vector<Platform::Vector2>& points, float thickness,
                              Platform::Vector2 shift, const Platform::Color& color, Mesh& mesh) {
    mesh.vertices.clear();
    mesh.indices.clear();
    if (points.size() < 2) return;
    const float half = thickness * 0.5f;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const Platform::Vector2 start = points[k] + shift;
        const Platform::Vector2 end = points[k + 1] + shift;
        const float dx = end.x - start.x;
        const float dy = end.y - start.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // The two angles differ by half a turn, so a + 90 and b - 90 point the same way and the
        // quad does not twist. With thickness 10, (0, 0) to (20, 0) gives corners (0, -5), (0, 5),
        // (20, -5), (20, 5).
        const double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        const double b = std::atan2(-dy, -dx) * 180.0 / std::numbers::pi;
        const float v = length / 10.0f;
        mesh.vertices.push_back({start + Turned({-half, 0.0f}, a + 90.0), color, {0.0f, 0.0f}});
        mesh.vertices.push_back({start + Turned({half, 0.0f}, a + 90.0), color, {1.0f, 0.0f}});
        mesh.vertices.push_back({end + Turned({-half, 0.0f}, b - 90.0), color, {0.0f, v}});
        mesh.vertices.push_back({end + Turned({half, 0.0f}, b - 90.0), color, {1.0f, v}});
        mesh.vertices.push_back({end, color, {1.0f, v}});
        // Repeated points still add five vertices, with a quad of no area, which keeps this base
        // valid.
        const int base = static_cast<int>(5 * k);
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 3, base + 3, base + 2, base});
        // Here base - 1 is the previous end point, and base - 3 and base - 2 are its two corners.
        if (k > 0)
            mesh.indices.insert(mesh.indices.end(),
                                {base, base - 1, base - 3, base + 1, base - 1, base - 2});
    }
}

const UiLineGraphic::Mesh& UiLineGraphic::GetMesh() const {
    const Platform::Vector2 size = GetRectTransform().SizeDelta();
    const Platform::Vector2 shift =
        center ? Platform::Vector2{-size.x * 0.5f, -size.y * 0.5f} : Platform::Vector2{};
    // Colour and size change without passing through this class's setters, so they are compared
    // with the values last built.
    if (dirty || builtColor != GetColor() || builtShift != shift) {
        BuildMesh(points, thickness, shift, GetColor(), mesh);
        builtColor = GetColor();
        builtShift = shift;
        dirty = false;
    }
    return mesh;
}

void UiLineGraphic::Draw(const Platform::UI::DrawContext& context) const {
    const Mesh& built = GetMesh();
    if (built.indices.empty()) return;
    screen.clear();
    for (const Vertex& vertex : built.vertices) screen.push_back(context.ToScreen(vertex.position));
    context.List().FillTriangles(screen, built.indices, GetColor());
}

}  // namespace Qor::UI
