#include "platform/sdl/ShapeRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace Qor::Platform::Sdl {

namespace {

using Render::Rect;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// The signed distance to a rectangle with rounded corners (negative inside), its numbers worked
// out once for all the pixels of a mask.
class RoundedBox {
public:
    // The radius taken to 0..half the shorter side as std::clamp would, written out so that a
    // box without area (whose mask is empty) is no misuse of it.
    RoundedBox(const Rect& rect, float cornerRadius)
        : radius(Clamped(cornerRadius, std::min(rect.width, rect.height) * 0.5f)),
          centre(rect.Center()),
          halfX(rect.width * 0.5f - radius),
          halfY(rect.height * 0.5f - radius) {}
    float Distance(Vector2 p) const {
        const float qx = std::abs(p.x - centre.x) - halfX;
        const float qy = std::abs(p.y - centre.y) - halfY;
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
               radius;
    }

private:
    static float Clamped(float value, float most) {
        return value < 0.0f ? 0.0f : most < value ? most : value;
    }

    float radius;
    Vector2 centre;
    float halfX;
    float halfY;
};

// The signed distance to the wedge of directions from `startDegrees` through `sweepDegrees`
// around `c` (negative inside); a sweep of 360 or more is everything.
class Wedge {
public:
    Wedge(Vector2 c, float startDegrees, float sweepDegrees) : c(c) {
        if (sweepDegrees < 0) {
            startDegrees += sweepDegrees;
            sweepDegrees = -sweepDegrees;
        }
        full = sweepDegrees >= 360.0f;
        wide = sweepDegrees > 180.0f;
        const float a0 = startDegrees * std::numbers::pi_v<float> / 180.0f;
        const float a1 = (startDegrees + sweepDegrees) * std::numbers::pi_v<float> / 180.0f;
        n0 = {-std::sin(a0), std::cos(a0)};
        n1 = {-std::sin(a1), std::cos(a1)};
    }
    float Distance(Vector2 p) const {
        if (full) return -1e9f;
        const Vector2 d = p - c;
        const float h0 = -Vector2::Dot(d, n0);
        const float h1 = Vector2::Dot(d, n1);
        return wide ? std::min(h0, h1) : std::max(h0, h1);
    }

private:
    Vector2 c;
    Vector2 n0;
    Vector2 n1;
    bool full = false;
    bool wide = false;
};

// The square of the distance from `p` to the segment from `a` to `b`. Callers take the least of
// several and the root of that once: the root is monotonic and correctly rounded, so that is the
// least of the distances to the last bit.
float SegmentDistanceSquared(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float lengthSquared = ab.LengthSquared();
    float t = lengthSquared > 0 ? Vector2::Dot(p - a, ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).LengthSquared();
}

template <class Distance>
CoverageMask Raster(Rect bounds, float alphaScale, Distance distance) {
    CoverageMask mask;
    if (!(bounds.width > 0.0f) || !(bounds.height > 0.0f)) return mask;
    // One pixel of margin for the ramp outside the edge; sizes are bounded so a wild shape
    // cannot ask for an enormous buffer.
    constexpr float Limit = 8192.0f;
    const float left = std::clamp(std::floor(bounds.x - 1.0f), -Limit, Limit);
    const float top = std::clamp(std::floor(bounds.y - 1.0f), -Limit, Limit);
    const float right = std::clamp(std::ceil(bounds.Right() + 1.0f), -Limit, Limit);
    const float bottom = std::clamp(std::ceil(bounds.Bottom() + 1.0f), -Limit, Limit);
    if (!(right > left) || !(bottom > top)) return mask;
    mask.x = static_cast<int>(left);
    mask.y = static_cast<int>(top);
    mask.width = static_cast<int>(right - left);
    mask.height = static_cast<int>(bottom - top);
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height),
                      0);
    for (int row = 0; row < mask.height; ++row) {
        for (int column = 0; column < mask.width; ++column) {
            const Vector2 p{static_cast<float>(mask.x + column) + 0.5f,
                            static_cast<float>(mask.y + row) + 0.5f};
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f) * alphaScale;
            mask.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width) +
                       static_cast<std::size_t>(column)] =
                coverage > 0.0f ? static_cast<std::uint8_t>(static_cast<int>(
                                      static_cast<double>(coverage * 255.0f) + 0.5))
                                : std::uint8_t{0};  // lround's result, inline
        }
    }
    return mask;
}

struct RasterOf {
    CoverageMask operator()(const Render::FilledRect& s) const {
        const RoundedBox box(s.rect, s.cornerRadius);
        return Raster(s.rect, 1.0f, [&](Vector2 p) { return box.Distance(p); });
    }
    CoverageMask operator()(const Render::OutlinedRect& s) const {
        const float t = std::min(s.thickness, std::min(s.rect.width, s.rect.height) * 0.5f);
        const Rect inner{s.rect.x + t, s.rect.y + t, s.rect.width - 2 * t, s.rect.height - 2 * t};
        const RoundedBox outerBox(s.rect, s.cornerRadius);
        const RoundedBox innerBox(inner, std::max(0.0f, s.cornerRadius - t));
        return Raster(s.rect, 1.0f, [&](Vector2 p) {
            const float outer = outerBox.Distance(p);
            if (inner.IsEmpty()) return outer;
            return std::max(outer, -innerBox.Distance(p));
        });
    }
    CoverageMask operator()(const Render::FilledCircle& s) const {
        const Wedge wedge(s.center, s.startDegrees, s.sweepDegrees);
        return Raster(Render::Bounds(s), 1.0f, [&](Vector2 p) {
            return std::max((p - s.center).Length() - s.radius, wedge.Distance(p));
        });
    }
    CoverageMask operator()(const Render::Ring& s) const {
        const float t = std::min(s.thickness, s.radius);
        const float middle = s.radius - t * 0.5f;
        const Wedge wedge(s.center, s.startDegrees, s.sweepDegrees);
        return Raster(Render::Bounds(s), 1.0f, [&](Vector2 p) {
            return std::max(std::abs((p - s.center).Length() - middle) - t * 0.5f,
                            wedge.Distance(p));
        });
    }
    CoverageMask operator()(const Render::Line& s) const {
        const float thickness = std::max(s.thickness, 1.0f);
        const float alphaScale = std::clamp(s.thickness, 0.0f, 1.0f);
        const Vector2 along = (s.to - s.from).Normalized();
        const float length = (s.to - s.from).Length();
        const Vector2 across{-along.y, along.x};
        Render::Line bounded = s;
        bounded.thickness = thickness;
        return Raster(Render::Bounds(bounded), alphaScale, [&](Vector2 p) {
            const Vector2 d = p - s.from;
            const float u = Vector2::Dot(d, along);
            const float v = Vector2::Dot(d, across);
            return std::max(std::abs(v) - thickness * 0.5f, std::max(-u, u - length));
        });
    }
    CoverageMask operator()(const Render::FilledPolygon& s) const {
        const auto& points = s.points;
        if (points.size() < 3) return {};
        // Each edge's box grown by Near: a pixel centre outside it is farther than Near from the
        // edge, and a distance past half a pixel gives the same coverage (none or full) as any
        // other, so such edges are left out of the nearest one without changing a byte.
        constexpr float Near = 0.75f;
        std::vector<Rect> reach(points.size());
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[i];
            const Vector2 b = points[j];
            const float left = std::min(a.x, b.x) - Near;
            const float top = std::min(a.y, b.y) - Near;
            reach[i] = {left, top, std::max(a.x, b.x) + Near - left,
                        std::max(a.y, b.y) + Near - top};
        }
        return Raster(Render::Bounds(s), 1.0f, [&](Vector2 p) {
            float nearestSquared = std::numeric_limits<float>::infinity();
            bool inside = false;
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vector2 a = points[i];
                const Vector2 b = points[j];
                const Rect& box = reach[i];
                // Written so that NaN corners keep the edge in.
                if (!(p.x < box.x || p.y < box.y || p.x > box.x + box.width ||
                      p.y > box.y + box.height))
                    nearestSquared = std::min(nearestSquared, SegmentDistanceSquared(p, a, b));
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            const float nearest = std::min(std::sqrt(nearestSquared), 1e9f);
            return inside ? -nearest : nearest;
        });
    }
    CoverageMask operator()(const Render::Sprite&) const { return {}; }
    CoverageMask operator()(const Render::TextRun&) const { return {}; }
    CoverageMask operator()(const Render::Triangles& s) const {
        // The union's coverage, from 4 x 4 samples a pixel: a sample is covered when any
        // triangle holds it, so overlaps are covered once and the two triangles either side of
        // a shared edge add up to a whole pixel (no seam along the edge).
        const Rect bounds = Render::Bounds(s);
        CoverageMask mask = Raster(bounds, 1.0f, [](Vector2) { return 1e9f; });
        if (mask.alpha.empty()) return mask;
        std::vector<std::uint16_t> samples(mask.alpha.size(), 0);
        constexpr std::uint16_t AllSamples = 0xFFFF;
        const std::size_t whole = s.indices.size() / 3 * 3;
        for (std::size_t i = 0; i < whole; i += 3) {
            const int ia = s.indices[i];
            const int ib = s.indices[i + 1];
            const int ic = s.indices[i + 2];
            const auto count = static_cast<int>(s.vertices.size());
            if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
            const Vector2 a = s.vertices[static_cast<std::size_t>(ia)];
            const Vector2 b = s.vertices[static_cast<std::size_t>(ib)];
            const Vector2 c = s.vertices[static_cast<std::size_t>(ic)];
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // A triangle without area covers nothing of its own.
            if (!std::isfinite(area) || area == 0.0f) continue;
            const float sign = area < 0.0f ? -1.0f : 1.0f;
            const auto inside = [&](Vector2 p) {
                const auto edge = [sign, p](Vector2 from, Vector2 to) {
                    return sign *
                           ((to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x));
                };
                return edge(a, b) >= 0.0f && edge(b, c) >= 0.0f && edge(c, a) >= 0.0f;
            };
            const int left =
                std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))) - mask.x);
            const int right = std::min(
                mask.width, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) - mask.x);
            const int top =
                std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))) - mask.y);
            const int bottom = std::min(
                mask.height, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) - mask.y);
            for (int row = top; row < bottom; ++row) {
                for (int column = left; column < right; ++column) {
                    std::uint16_t& at = samples[static_cast<std::size_t>(row) *
                                                    static_cast<std::size_t>(mask.width) +
                                                static_cast<std::size_t>(column)];
                    if (at == AllSamples) continue;
                    const float x = static_cast<float>(mask.x + column);
                    const float y = static_cast<float>(mask.y + row);
                    // A pixel well inside or well outside needs no samples.
                    const Vector2 centre{x + 0.5f, y + 0.5f};
                    const float nearest = std::sqrt(std::min(
                        {SegmentDistanceSquared(centre, a, b), SegmentDistanceSquared(centre, b, c),
                         SegmentDistanceSquared(centre, c, a)}));
                    if (nearest > 0.75f) {
                        if (inside(centre)) at = AllSamples;
                        continue;
                    }
                    std::uint16_t bits = 0;
                    for (int sample = 0; sample < 16; ++sample) {
                        const Vector2 p{x + (static_cast<float>(sample % 4) + 0.5f) * 0.25f,
                                        y + (static_cast<float>(sample / 4) + 0.5f) * 0.25f};
                        if (inside(p)) bits = static_cast<std::uint16_t>(bits | (1u << sample));
                    }
                    at = static_cast<std::uint16_t>(at | bits);
                }
            }
        }
        for (std::size_t i = 0; i < samples.size(); ++i)
            mask.alpha[i] = static_cast<std::uint8_t>(
                (std::popcount(static_cast<unsigned>(samples[i])) * 255 + 8) / 16);
        return mask;
    }
};

}  // namespace

CoverageMask RasterizeShape(const Render::DrawShape& shape) {
    return std::visit(RasterOf{}, shape);
}

MaskRows RowsOf(const CoverageMask& mask) {
    MaskRows rows;
    RowsOf(mask, rows);
    return rows;
}

void RowsOf(const CoverageMask& mask, MaskRows& rows) {
    rows.clear();
    for (int row = 0; row < mask.height; ++row) {
        const std::uint8_t* alpha = mask.alpha.data() + static_cast<std::size_t>(row) *
                                                            static_cast<std::size_t>(mask.width);
        int begin = 0;
        while (begin < mask.width && alpha[begin] == 0) ++begin;
        if (begin == mask.width) continue;
        int end = mask.width;
        while (alpha[end - 1] == 0) --end;
        MaskRow found{row, begin, begin, begin, end};
        for (int column = begin; column < end;) {
            if (alpha[column] != 255) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < end && alpha[column] == 255) ++column;
            if (column - start > found.fullEnd - found.fullBegin) {
                found.fullBegin = start;
                found.fullEnd = column;
            }
        }
        rows.push_back(found);
    }
}

}  // namespace Qor::Platform::Sdl
