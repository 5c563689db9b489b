/*
 * Turns shapes into coloured triangles with soft edges, for drawing as SDL geometry. Shape methods
 * first lay out a path of points, with curves cut into short chords, and pass it to FillPolygon or
 * Stroke. Those append vertices and indices, adding a band about a pixel wide that fades to
 * transparent, which does the antialiasing. ApplyGradient can then recolour vertices already made,
 * using their alpha as coverage. The rectangle, circle and ring methods reuse one scratch path, so
 * each call overwrites the last one's points.
 */
#include "platform/sdl/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Qor::Platform::Sdl {

namespace {

constexpr float Fringe = 1.0f;  // width of the antialiasing ramp, in pixels

// The shoelace sum, positive for points running clockwise on a screen whose y points down. The box
// (0,0), (2,0), (2,1), (0,1) sums to 4 and gives 2. Doubles limit the rounding error when large
// coordinates nearly cancel.
float SignedArea(std::span<const Vector2> points) {
    double twice = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(twice * 0.5);
}

// Positive when the path o, a, b turns clockwise on screen, the same sign convention as
// SignedArea.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The outward normal of the edge a -> b for a polygon of positive signed area (clockwise on
// screen).
Vector2 EdgeNormal(Vector2 a, Vector2 b) {
    // For a top edge from (0,0) to (2,0) the direction is (1,0) and the normal (0,-1): up on
    // screen, away from the shape.
    const Vector2 d = (b - a).Normalized();
    return {d.y, -d.x};
}

// The offset of a corner whose two edges have normals n0 and n1, so that both edges move by
// one unit: the mitre, limited where the corner is very sharp.
Vector2 Miter(Vector2 n0, Vector2 n1) {
    Vector2 average = (n0 + n1) * 0.5f;
    const float lengthSquared = average.LengthSquared();
    if (lengthSquared < 1e-6f) return n0;  // a full turn back: move along one edge's normal
    // Normals (0,-1) and (1,0) average to (0.5,-0.5) with squared length 0.5, so the result is
    // (1,-1), one unit out from both edges. The floor of 0.25 keeps the offset from growing beyond
    // 2 units at sharp corners.
    return average * (1.0f / std::max(lengthSquared, 0.25f));
}

SDL_Color Transparent(SDL_Color color) { return {color.r, color.g, color.b, 0}; }

// Picks the largest step whose chord strays at most a quarter pixel from the arc, from radius * (1
// - cos(step / 2)) = 0.25. A full circle of radius 50 gets a step of about 0.2 radians and 32
// segments. The count is kept between 3 and 1024.
int ArcSegments(float radius, float sweep) {
    const float maxError = 0.25f;
    const float ratio = std::clamp(1.0f - maxError / std::max(radius, maxError), -1.0f, 1.0f);
    const float step = 2.0f * std::acos(ratio);
    const float segments = std::ceil(std::abs(sweep) / std::max(step, 1e-3f));
    return static_cast<int>(std::clamp(segments, 3.0f, 1024.0f));
}

constexpr float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

// Appends segments + 1 points, both ends included, so a full turn repeats its first point at the
// end. Angles grow clockwise on screen, and the end may lie before the start.
void AppendArc(std::vector<Vector2>& out, Vector2 center, float radius, float startRadians,
               float endRadians) {
    const int segments = ArcSegments(radius, endRadians - startRadians);
    // Chords cut inside the circle; moving the points out a little makes the polygon cover the
    // same area as the circle, so edges sit on the true curve on average.
    const float step = std::abs(endRadians - startRadians) / static_cast<float>(segments);
    // A slice of the circle has area r * r * step / 2, its triangle R * R * sin(step) / 2; setting
    // them equal gives this factor. A step of 0.2 gives about 1.0033. Having at least three
    // segments keeps sin(step) positive for sweeps up to a full turn, and the test avoids dividing
    // zero by zero.
    const float outward = step > 1e-4f ? std::sqrt(step / std::sin(step)) : 1.0f;
    const float r = radius * outward;
    for (int i = 0; i <= segments; ++i) {
        const float angle =
            startRadians + (endRadians - startRadians) * static_cast<float>(i) / segments;
        // The two ends stay on the circle, where an arc meets the straight edges of a box.
        const float at = (i == 0 || i == segments) ? radius : r;
        out.push_back({center.x + at * std::cos(angle), center.y + at * std::sin(angle)});
    }
}

// Returns index triples into `points`. Fewer than three points, or an area of almost nothing, give
// an empty result.
std::vector<int> Triangulate(std::span<const Vector2> points) {
    std::vector<int> result;
    const int n = static_cast<int>(points.size());
    if (n < 3) return result;
    const float area = SignedArea(points);
    if (!(std::abs(area) > 1e-6f)) return result;
    std::vector<int> remaining(static_cast<std::size_t>(n));
    // Holds the corners not cut off yet, in clockwise order. Four points given the other way round
    // start as 3, 2, 1, 0, so the tests below need only one sign.
    for (int i = 0; i < n; ++i) remaining[static_cast<std::size_t>(i)] = area > 0 ? i : n - 1 - i;
    auto at = [&](int k) { return points[static_cast<std::size_t>(k)]; };

    // Ear clipping on the polygon made clockwise on screen (positive area): a corner is an ear
    // when it turns the same way as the polygon and no other remaining point lies inside it.
    std::size_t guard = 0;
    std::size_t i = 0;
    // The guard counts attempts since the last ear was cut. An outline that crosses itself may
    // have no ear left, and without this limit the loop would never end.
    while (remaining.size() > 3 && guard < remaining.size() * remaining.size() + 16) {
        ++guard;
        const std::size_t m = remaining.size();
        const int prev = remaining[(i + m - 1) % m];
        const int cur = remaining[i % m];
        const int next = remaining[(i + 1) % m];
        bool ear = Cross(at(prev), at(cur), at(next)) > 0.0f;
        for (std::size_t k = 0; ear && k < m; ++k) {
            const int p = remaining[k];
            if (p == prev || p == cur || p == next) continue;
            // A point exactly on the candidate's border counts as inside and blocks the ear.
            if (Cross(at(prev), at(cur), at(p)) >= 0.0f &&
                Cross(at(cur), at(next), at(p)) >= 0.0f && Cross(at(next), at(prev), at(p)) >= 0.0f)
                ear = false;
        }
        if (ear) {
            result.insert(result.end(), {prev, cur, next});
            // After the erase, i already refers to the following corner, so it moves only when the
            // last entry was removed.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            if (i >= remaining.size()) i = 0;
        } else {
            i = (i + 1) % m;
        }
    }
    if (remaining.size() == 3)
        result.insert(result.end(), {remaining[0], remaining[1], remaining[2]});
    return result;
}

int Mesh::AddVertex(Vector2 position, SDL_Color color) {
    vertices.push_back(SDL_Vertex{{position.x, position.y}, color, {0.0f, 0.0f}});
    return static_cast<int>(vertices.size()) - 1;
}

void Mesh::AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

// Recolours the vertices from `first` on, so the caller notes the vertex count before adding the
// shape. The gradient is sampled at vertices only; between them the renderer interpolates.
void Mesh::ApplyGradient(std::size_t first, Uint8 madeAlpha, const Color& color, float groupAlpha,
                         const Render::LinearGradient& gradient) {
    const auto byte = [](float channel) -> Uint8 {
        if (!(channel > 0.0f)) return 0;
        if (channel >= 1.0f) return 255;
        return static_cast<Uint8>(std::lround(channel * 255.0f));
    };
    for (std::size_t i = first; i < vertices.size(); ++i) {
        SDL_Vertex& vertex = vertices[i];
        // Each vertex's share of the shape's original alpha is its coverage. With madeAlpha 200, a
        // solid vertex (200) keeps 1, a fringe vertex (0) stays transparent, and a thin stroke
        // stored at 100 keeps 0.5.
        const float share =
            madeAlpha == 0 ? 0.0f
                           : static_cast<float>(vertex.color.a) / static_cast<float>(madeAlpha);
        const Color shade = gradient.At({vertex.position.x, vertex.position.y});
        vertex.color = {byte(color.r * shade.r), byte(color.g * shade.g), byte(color.b * shade.b),
                        byte(color.a * shade.a * groupAlpha * share)};
    }
}

// The fringe straddles the true edge: half a pixel inside the colour is full, half a pixel outside
// it is transparent. With `starFromFirst` the inside is a fan from the first point, which is right
// only if that point sees the whole outline, as in convex shapes and pies; otherwise the slower
// Triangulate is used.
void Mesh::FillPolygon(std::span<const Vector2> input, SDL_Color color, bool starFromFirst) {
    const std::size_t n = input.size();
    if (n < 3 || color.a == 0) return;
    const float area = SignedArea(input);
    if (!(std::abs(area) > 1e-6f)) return;
    // Work clockwise on screen so edge normals point outwards.
    std::vector<Vector2> points(input.begin(), input.end());
    // A fan must keep its first point in place, so only the others are reversed: centre, a, b, c
    // becomes centre, c, b, a.
    if (area < 0) std::reverse(points.begin() + (starFromFirst ? 1 : 0), points.end());
    std::vector<Vector2> normals(n);
    for (std::size_t i = 0; i < n; ++i) normals[i] = EdgeNormal(points[i], points[(i + 1) % n]);

    const int base = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 offset = Miter(normals[(i + n - 1) % n], normals[i]) * (Fringe * 0.5f);
        AddVertex(points[i] - offset, color);               // inner: base + 2i
        AddVertex(points[i] + offset, Transparent(color));  // outer: base + 2i + 1
    }
    auto inner = [&](std::size_t i) { return base + 2 * static_cast<int>(i % n); };
    auto outer = [&](std::size_t i) { return base + 2 * static_cast<int>(i % n) + 1; };

    if (starFromFirst) {
        for (std::size_t i = 1; i + 1 < n; ++i) AddTriangle(inner(0), inner(i), inner(i + 1));
    } else {
        for (int index : Triangulate(points))
            indices.push_back(inner(static_cast<std::size_t>(index)));
    }
    // Each edge gets a quad of two triangles from the inner to the outer outline; the wrap in
    // `inner` and `outer` joins the last edge to the first corner.
    for (std::size_t i = 0; i < n; ++i) {
        AddTriangle(inner(i), inner(i + 1), outer(i + 1));
        AddTriangle(inner(i), outer(i + 1), outer(i));
    }
}

// Lays four vertices across the line at each point: transparent, solid, solid, transparent. Open
// lines end square at their end points, without caps or a fringe there.
void Mesh::Stroke(std::span<const Vector2> points, bool closed, float thickness, SDL_Color color) {
    const std::size_t n = points.size();
    if (n < 2 || color.a == 0 || !(thickness > 0.0f)) return;
    // A line thinner than a pixel is drawn one pixel wide and fainter instead: thickness 0.5 with
    // alpha 200 becomes 1 with alpha 100.
    if (thickness < Fringe) {
        color.a = static_cast<Uint8>(std::lround(color.a * thickness / Fringe));
        thickness = Fringe;
        if (color.a == 0) return;
    }
    const std::size_t segments = closed ? n : n - 1;
    std::vector<Vector2> normals(segments);
    for (std::size_t i = 0; i < segments; ++i)
        normals[i] = EdgeNormal(points[i], points[(i + 1) % n]);

    // Half the width of the solid part. Thickness 3 gives 1, with the fade running from 1 to 2, so
    // half strength falls at 1.5, the line's real edge.
    const float core = (thickness - Fringe) * 0.5f;
    const int base = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 direction;
        if (closed) {
            direction = Miter(normals[(i + segments - 1) % segments], normals[i % segments]);
        } else if (i == 0) {
            direction = normals[0];
        } else if (i == n - 1) {
            direction = normals[segments - 1];
        } else {
            direction = Miter(normals[i - 1], normals[i]);
        }
        AddVertex(points[i] + direction * (core + Fringe), Transparent(color));
        AddVertex(points[i] + direction * core, color);
        AddVertex(points[i] - direction * core, color);
        AddVertex(points[i] - direction * (core + Fringe), Transparent(color));
    }
    // Three strips join the four vertices of one point to those of the next. The modulo takes
    // effect only for a closed path, whose last segment leads back to point 0.
    for (std::size_t i = 0; i < segments; ++i) {
        const int a = base + 4 * static_cast<int>(i);
        const int b = base + 4 * static_cast<int>((i + 1) % n);
        for (int k = 0; k < 3; ++k) {
            AddTriangle(a + k, a + k + 1, b + k + 1);
            AddTriangle(a + k, b + k + 1, b + k);
        }
    }
}

namespace {

// Lists the outline clockwise on screen from the top left corner. The radius is limited to half
// the shorter side, so 30 on a 100 by 40 box becomes 20; below half a pixel the corners are plain
// points.
void RoundedRectPath(std::vector<Vector2>& out, const Render::Rect& rect, float radius) {
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const float pi = std::numbers::pi_v<float>;
    if (radius < 0.5f) {
        out.insert(out.end(), {{rect.x, rect.y},
                               {rect.Right(), rect.y},
                               {rect.Right(), rect.Bottom()},
                               {rect.x, rect.Bottom()}});
        return;
    }
    AppendArc(out, {rect.x + radius, rect.y + radius}, radius, pi, 1.5f * pi);
    AppendArc(out, {rect.Right() - radius, rect.y + radius}, radius, 1.5f * pi, 2.0f * pi);
    AppendArc(out, {rect.Right() - radius, rect.Bottom() - radius}, radius, 0.0f, 0.5f * pi);
    AppendArc(out, {rect.x + radius, rect.Bottom() - radius}, radius, 0.5f * pi, pi);
}

}  // namespace

void Mesh::FillRect(const Render::Rect& rect, float cornerRadius, SDL_Color color) {
    if (rect.IsEmpty()) return;
    RoundedRectPath(path, rect, cornerRadius);
    FillPolygon(path, color, true);
}

void Mesh::OutlineRect(const Render::Rect& rect, float thickness, float cornerRadius,
                       SDL_Color color) {
    if (rect.IsEmpty() || !(thickness > 0.0f)) return;
    // Half the shorter side is the most that fits, since there the outline's opposite sides meet.
    thickness = std::min(thickness, std::min(rect.width, rect.height) * 0.5f);
    const float half = thickness * 0.5f;
    // Stroke spreads to both sides of its path, so the path is inset by half the thickness to stay
    // within `rect`. For width 100 and thickness 4 it is 96 wide, and a corner radius of 10
    // becomes 8.
    const Render::Rect centreLine{rect.x + half, rect.y + half, rect.width - thickness,
                                  rect.height - thickness};
    RoundedRectPath(path, centreLine, std::max(0.0f, cornerRadius - half));
    if (centreLine.IsEmpty()) {
        FillRect(rect, cornerRadius, color);
        return;
    }
    Stroke(path, true, thickness, color);
}

void Mesh::FillCircle(Vector2 center, float radius, float startDegrees, float sweepDegrees,
                      SDL_Color color) {
    if (!(radius > 0.0f) || sweepDegrees == 0.0f) return;
    path.clear();
    if (std::abs(sweepDegrees) >= 360.0f) {
        AppendArc(path, center, radius, 0.0f, 2.0f * std::numbers::pi_v<float>);
        // FillPolygon closes the outline itself, so the repeated point would add an edge of no
        // length, which has no normal.
        path.pop_back();  // the last point repeats the first
        FillPolygon(path, color, true);
        return;
    }
    // The centre goes first because the fan starts from the first point. A negative sweep lists
    // the arc backwards, which FillPolygon turns round.
    path.push_back(center);
    AppendArc(path, center, radius, Radians(startDegrees), Radians(startDegrees + sweepDegrees));
    FillPolygon(path, color, true);
}

// `radius` is the outer edge: radius 20 with thickness 4 strokes a circle of radius 18, covering
// 16 to 20. A thickness beyond the radius is cut to it, which closes the hole.
void Mesh::Ring(Vector2 center, float radius, float thickness, float startDegrees,
                float sweepDegrees, SDL_Color color) {
    if (!(radius > 0.0f) || !(thickness > 0.0f) || sweepDegrees == 0.0f) return;
    thickness = std::min(thickness, radius);
    const float middle = radius - thickness * 0.5f;
    path.clear();
    if (std::abs(sweepDegrees) >= 360.0f) {
        AppendArc(path, center, middle, 0.0f, 2.0f * std::numbers::pi_v<float>);
        path.pop_back();
        Stroke(path, true, thickness, color);
        return;
    }
    AppendArc(path, center, middle, Radians(startDegrees), Radians(startDegrees + sweepDegrees));
    Stroke(path, false, thickness, color);
}

void Mesh::Line(Vector2 from, Vector2 to, float thickness, SDL_Color color) {
    // Equal ends give no direction to derive a normal from, so nothing is drawn.
    if (from == to) return;
    const Vector2 points[] = {from, to};
    Stroke(points, false, thickness, color);
}

}  // namespace Qor::Platform::Sdl
