/*
 * Checks triangulation and shape building by area instead of by exact vertices, so the way a shape
 * is cut up may change freely. Triangulate is judged on the index count and the plain sum of
 * triangle areas. Mesh shapes are judged on an area weighted by alpha, which takes in their
 * antialiased fringe. Both sums use absolute areas, so the winding of a triangle does not matter.
 */
#include "platform/sdl/Geometry.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>
#include <vector>

namespace Qor::Platform::Sdl {
namespace {

// Sums half the absolute cross product of two edges per triangle. For 0,0, 4,0 and 4,4 that is 16
// / 2 = 8, and two such halves make the 4 by 4 square's 16. An overlap or a triangle outside the
// polygon raises the sum, a gap lowers it.
float TriangleArea(const std::vector<Vector2>& points, const std::vector<int>& indices) {
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 a = points[static_cast<std::size_t>(indices[i])];
        const Vector2 b = points[static_cast<std::size_t>(indices[i + 1])];
        const Vector2 c = points[static_cast<std::size_t>(indices[i + 2])];
        total += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return total;
}

// The area a mesh covers, each triangle weighted by its mean vertex alpha: the fringe counts
// half, so a filled shape with a one-pixel fringe weighs its own area.
float CoveredArea(const Mesh& mesh) {
    float total = 0.0f;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const SDL_Vertex& a = v[static_cast<std::size_t>(idx[i])];
        const SDL_Vertex& b = v[static_cast<std::size_t>(idx[i + 1])];
        const SDL_Vertex& c = v[static_cast<std::size_t>(idx[i + 2])];
        const float area = std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                    (b.position.y - a.position.y) * (c.position.x - a.position.x)) *
                           0.5f;
        // A fringe strip between opaque and clear edges is cut in two: one triangle has two opaque
        // corners and weighs 2/3, the other has one and weighs 1/3, so the strip counts half on
        // average.
        total += area * (a.color.a + b.color.a + c.color.a) / (3.0f * 255.0f);
    }
    return total;
}

struct PolygonCase {
    const char* name;
    std::vector<Vector2> points;
    float area;
};

void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class Triangulation : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(Triangulation, CoversThePolygonExactly) {
    const auto& c = GetParam();
    const auto indices = Triangulate(c.points);
    // A simple polygon with n corners gives n - 2 triangles: the six-cornered L needs 4, so 12
    // indices. Cases need at least two points, or the unsigned subtraction wraps.
    EXPECT_EQ(indices.size(), (c.points.size() - 2) * 3);
    EXPECT_NEAR(TriangleArea(c.points, indices), c.area, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, Triangulation,
    ::testing::Values(PolygonCase{"Square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 16},
                      PolygonCase{"SquareOtherWayRound", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 16},
                      PolygonCase{"LShape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 7},
                      PolygonCase{"Arrow", {{0, 0}, {6, 3}, {0, 6}, {2, 3}}, 12},
                      PolygonCase{
                          "StarWithReflexCorners",
                          {{5, 0}, {6, 4}, {10, 5}, {6, 6}, {5, 10}, {4, 6}, {0, 5}, {4, 4}},
                          20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triangulation, DegeneratePolygonsGiveNothing) {
    EXPECT_TRUE(Triangulate(std::vector<Vector2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(Triangulate(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}}).empty());
}

struct ShapeAreaCase {
    const char* name;
    void (*draw)(Mesh&);
    float area;
};

void PrintTo(const ShapeAreaCase& c, std::ostream* os) { *os << c.name; }

class MeshCoverage : public ::testing::TestWithParam<ShapeAreaCase> {};

TEST_P(MeshCoverage, WeighsTheShapesArea) {
    Mesh mesh;
    GetParam().draw(mesh);
    // Within half a percent: curves are chords a quarter pixel from the circle at most.
    EXPECT_NEAR(CoveredArea(mesh), GetParam().area, GetParam().area * 0.005f);
}

constexpr float Pi = std::numbers::pi_v<float>;
constexpr SDL_Color White{255, 255, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshCoverage,
    ::testing::Values(ShapeAreaCase{"Rect",
                                    [](Mesh& m) {
                                        m.FillRect({10, 10, 40, 20}, 0, White);
                                    },
                                    800},
                      ShapeAreaCase{"RoundedRect",
                                    [](Mesh& m) {
                                        // The corners lose four 10 by 10 squares and get back one
                                        // full disc of radius 10: 1600 - 400 + 100 Pi, about 1514.
                                        m.FillRect({0, 0, 40, 40}, 10, White);
                                    },
                                    1600 - (4 - Pi) * 100},
                      ShapeAreaCase{"Circle",
                                    [](Mesh& m) {
                                        m.FillCircle({50, 50}, 30, 0, 360, White);
                                    },
                                    Pi * 900},
                      ShapeAreaCase{"QuarterSector",
                                    [](Mesh& m) {
                                        // The last angle is a sweep, not an end: 90 degrees from
                                        // -90 is a quarter, where ending at 90 would make half a
                                        // disc.
                                        m.FillCircle({50, 50}, 30, -90, 90, White);
                                    },
                                    Pi * 900 / 4},
                      ShapeAreaCase{"ThreeQuarterSector",
                                    [](Mesh& m) {
                                        m.FillCircle({50, 50}, 30, 0, 270, White);
                                    },
                                    Pi * 900 * 0.75f},
                      ShapeAreaCase{"Ring",
                                    [](Mesh& m) {
                                        // The width of 6 lies inside the radius, so the hole has
                                        // radius 24 and area 576 Pi.
                                        m.Ring({50, 50}, 30, 6, 0, 360, White);
                                    },
                                    Pi*(900 - 576)},
                      ShapeAreaCase{"Line",
                                    [](Mesh& m) {
                                        // A 3-4-5 triangle: length 50 times width 4 is 200, with
                                        // no caps beyond the ends.
                                        m.Line({0, 0}, {30, 40}, 4, White);
                                    },
                                    200},
                      ShapeAreaCase{"RectOutline",
                                    [](Mesh& m) {
                                        // The 2-unit border lies inside the rectangle and takes 4
                                        // off each dimension, leaving a 36 by 26 hole: 1200 - 936
                                        // = 264.
                                        m.OutlineRect({0, 0, 40, 30}, 2, 0, White);
                                    },
                                    1200 - 36 * 26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCoverage, TransparentShapesAddNothing) {
    Mesh mesh;
    mesh.FillCircle({0, 0}, 10, 0, 360, SDL_Color{255, 0, 0, 0});
    mesh.FillRect({0, 0, 0, 10}, 0, White);
    EXPECT_TRUE(mesh.Empty());
}

}  // namespace
}  // namespace Qor::Platform::Sdl
