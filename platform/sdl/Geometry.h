#pragma once
#include <SDL.h>

#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/Rect.h"

namespace Qor::Platform::Sdl {

// Triangles for SDL_RenderGeometry, in output pixels. Every filled shape gets a one-pixel
// antialiasing fringe along its edges (full colour half a pixel inside the edge, transparent
// half a pixel outside), so curves and slanted edges look smooth with any SDL renderer, the
// software one included; strokes fade the same way on both sides.
class Mesh {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    const std::vector<SDL_Vertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }

    // A simple polygon (edges do not cross), either way round. `starFromFirst` promises that
    // every point is visible from the first one (a convex polygon, a circle sector with its
    // centre first), which allows a fan; otherwise the polygon is cut into ears.
    void FillPolygon(std::span<const Vector2> points, SDL_Color color, bool starFromFirst);
    // A polyline `thickness` wide centred on the points (thinner than one pixel: one pixel at a
    // proportionally lower alpha); `closed` joins the last point to the first.
    void Stroke(std::span<const Vector2> points, bool closed, float thickness, SDL_Color color);

    void FillRect(const Render::Rect& rect, float cornerRadius, SDL_Color color);
    void OutlineRect(const Render::Rect& rect, float thickness, float cornerRadius,
                     SDL_Color color);
    void FillCircle(Vector2 center, float radius, float startDegrees, float sweepDegrees,
                    SDL_Color color);
    void Ring(Vector2 center, float radius, float thickness, float startDegrees, float sweepDegrees,
              SDL_Color color);
    void Line(Vector2 from, Vector2 to, float thickness, SDL_Color color);

    std::size_t VertexCount() const { return vertices.size(); }
    // Recolours the vertices from `first` on, all made in one colour whose alpha was
    // `madeAlpha` (the fringes' transparent vertices keep their share of it): each takes `color`
    // times `gradient` (in output pixels) at its place, its alpha times `groupAlpha`.
    void ApplyGradient(std::size_t first, Uint8 madeAlpha, const Color& color, float groupAlpha,
                       const Render::LinearGradient& gradient);

private:
    int AddVertex(Vector2 position, SDL_Color color);
    void AddTriangle(int a, int b, int c);

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vector2> path;  // scratch
};

// The points of an arc from `startRadians` to `endRadians` (both included; angles grow
// clockwise on screen), dense enough that no chord strays more than a quarter pixel from the
// circle. The ends lie on the circle; the points between lie a little outside it, so the
// polygon covers the circle's own area. Appended to `out`.
void AppendArc(std::vector<Vector2>& out, Vector2 center, float radius, float startRadians,
               float endRadians);

// Triangle indices (into `points`) that fill a simple polygon given either way round; empty for
// fewer than three points or a polygon with no area.
std::vector<int> Triangulate(std::span<const Vector2> points);

}  // namespace Qor::Platform::Sdl
