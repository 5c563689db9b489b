/*
 * Checks overlap queries at the exact limit where two circles meet, and the refusal of bad
 * arguments. A table of circle pairs runs at three cell sizes, each time with the collider alone
 * and again among thousands of distant ones, so that both ways of answering a query are held to
 * one result. A second table and two single tests pass unusable or borderline radii, centres and
 * cell sizes, and check the error raised and that the caller's list keeps its contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Physics2D {
namespace {

// One collider and one query circle; every value is exact in float, so "on the edge" is exact.
struct OverlapCase {
    const char* name;
    Vector2 collider;
    float colliderRadius;
    Vector2 query;
    float queryRadius;
    bool overlaps;
};

// These give the next float up or down, the smallest change a float can hold. Below(4) is 2^-22
// under 4, and Below(0) is the negative subnormal number closest to zero.
float Above(float value) { return std::nextafter(value, std::numeric_limits<float>::infinity()); }
float Below(float value) { return std::nextafter(value, -std::numeric_limits<float>::infinity()); }

class OverlapCases : public ::testing::TestWithParam<std::tuple<OverlapCase, float>> {};

// With the collider alone, any query wider than one cell is answered by checking every collider
// directly; with many colliders far away, the same query walks the grid cells. Both must agree.
TEST_P(OverlapCases, FindTheColliderExactlyWhenTheCirclesMeet) {
    const auto& [c, cellSize] = GetParam();
    for (const bool withFarColliders : {false, true}) {
        PhysicsWorld2D world(cellSize);
        std::vector<std::unique_ptr<CircleCollider>> far;
        // Puts 3000 small circles 4 units apart in a row at y = 800000, from x = -500000 to
        // -488004, out of reach of each query in the table.
        if (withFarColliders)
            for (int i = 0; i < 3000; ++i)
                far.push_back(std::make_unique<CircleCollider>(
                    world, Vector2{-500000.0f + 4.0f * static_cast<float>(i), 800000.0f}, 0.1f));
        CircleCollider collider(world, c.collider, c.colliderRadius);
        std::vector<ColliderRef> results;
        world.OverlapCircle(c.query, c.queryRadius, results);
        if (c.overlaps) {
            // Comparing the whole list also fails on a far collider or on the same collider
            // reported twice.
            EXPECT_EQ(results, std::vector<ColliderRef>{collider.Ref()})
                << c.name << (withFarColliders ? " (grid)" : " (direct)");
        } else {
            EXPECT_TRUE(results.empty()) << c.name << (withFarColliders ? " (grid)" : " (direct)");
        }
        if (withFarColliders) {
            // Only the collider under test may be examined. The count may also be 0, since a miss
            // can be settled by visiting cells that do not hold it.
            EXPECT_LE(world.LastQueryExamined(), 1u) << c.name;
        }
    }
}

// Each of the 21 rows runs at each of the 3 cell sizes, 63 tests in all. The rows with Below(4)
// need a radius sum more precise than float: 1 + Below(4) lies halfway between 5 and the float
// under it and would round to 5, turning a miss into a touch. In the rows far from the origin the
// centres differ by (3, 4), so the distance is again exactly 5.
INSTANTIATE_TEST_SUITE_P(
    Circles, OverlapCases,
    ::testing::Combine(
        ::testing::Values(
            OverlapCase{"inside", {1, 1}, 0.5f, {0, 0}, 3, true},
            OverlapCase{"same centre", {-7, 4}, 1, {-7, 4}, 1, true},
            OverlapCase{"query inside a large collider", {0, 0}, 10, {3, -2}, 0.25f, true},
            // Distance 5 (a 3-4-5 triangle) against radii summing to 5: touching counts.
            OverlapCase{"touching on the edge", {3, 4}, 4, {0, 0}, 1, true},
            OverlapCase{"touching on the edge, negative side", {-3, -4}, 1, {0, 0}, 4, true},
            OverlapCase{"touching along an axis", {0, 2.5f}, 0.5f, {0, 0}, 2, true},
            OverlapCase{"radius one step short of the edge", {3, 4}, Below(4), {0, 0}, 1, false},
            OverlapCase{"centre one step past the edge", {Above(3), 4}, 4, {0, 0}, 1, false},
            OverlapCase{"just outside along an axis", {0, Above(2.5f)}, 0.5f, {0, 0}, 2, false},
            OverlapCase{"far outside", {40, -40}, 1, {0, 0}, 1, false},
            // A zero radius is a point: on the other circle's edge it overlaps, past it not.
            OverlapCase{"zero-radius query on the edge", {0, 0}, 2, {2, 0}, 0, true},
            OverlapCase{"zero-radius query past the edge", {0, 0}, 2, {Above(2), 0}, 0, false},
            OverlapCase{"zero-radius collider inside", {0.5f, 0.5f}, 0, {0, 0}, 1, true},
            OverlapCase{"zero-radius collider on the edge", {0, -1.5f}, 0, {0, 0}, 1.5f, true},
            OverlapCase{"two points at the same place", {2, 2}, 0, {2, 2}, 0, true},
            OverlapCase{"two points apart", {2, 2}, 0, {2, Above(2)}, 0, false},
            // Touching exactly on grid lines (cells are 0.5, 2 and 7 wide in the rows below).
            OverlapCase{"touching on a cell boundary", {2, 0}, 0, {1, 0}, 1, true},
            OverlapCase{"touching on a negative cell boundary", {-3, 0}, 1, {-1, 0}, 1, true},
            OverlapCase{"touching at a corner of four cells", {14, 14}, 0, {11, 10}, 5, true},
            OverlapCase{"far from the origin", {100000, -50000}, 1, {100003, -49996}, 4, true},
            OverlapCase{"far from the origin, one step apart",
                        {100000, -50000},
                        1,
                        {100003, -49996},
                        Below(4),
                        false}),
        ::testing::Values(0.5f, 2.0f, 7.0f)));

// One bad argument, with the parameter name that the exception must carry.
struct RefusalCase {
    const char* name;
    Vector2 centre;
    float radius;
    const char* paramName;
};

class QueryRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(QueryRefusals, LeaveTheResultsAsTheyWere) {
    const auto& c = GetParam();
    PhysicsWorld2D world;
    CircleCollider collider(world, {0, 0}, 1);
    std::vector<ColliderRef> results;
    // Fills the list with one known reference first; a query that cleared the list before checking
    // its arguments would be caught by the last comparison.
    world.OverlapCircle({0, 0}, 1, results);
    ASSERT_EQ(results.size(), 1u);
    try {
        world.OverlapCircle(c.centre, c.radius, results);
        // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the list is
        // still compared afterwards.
        ADD_FAILURE() << c.name << ": no error";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), c.paramName) << c.name;
    }
    EXPECT_EQ(results, std::vector<ColliderRef>{collider.Ref()}) << c.name;
}

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// NaN needs its own rows because ordered comparisons with it are false: a check written only as
// radius < 0 would let it through. The smallest negative radius fails a check that allows a
// tolerance around zero.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, QueryRefusals,
    ::testing::Values(RefusalCase{"negative radius", {0, 0}, -1, "radius"},
                      RefusalCase{"smallest negative radius", {0, 0}, Below(0), "radius"},
                      RefusalCase{"NaN radius", {0, 0}, NaN, "radius"},
                      RefusalCase{"infinite radius", {0, 0}, Infinity, "radius"},
                      RefusalCase{"NaN centre", {NaN, 0}, 1, "centre"},
                      RefusalCase{"infinite centre", {0, -Infinity}, 1, "centre"}));

TEST(OverlapRefusals, NameTheFault) {
    PhysicsWorld2D world;
    std::vector<ColliderRef> results;
    EXPECT_THROW_MESSAGE(world.OverlapCircle({0, 0}, -0.5f, results), ArgumentOutOfRangeException,
                         "The radius must be a finite number that is not negative");
    EXPECT_THROW_MESSAGE(world.OverlapCircle({NaN, 0}, 1, results), ArgumentException,
                         "The centre must have finite coordinates");
    // Unlike a radius, a cell size of exactly 0 is refused.
    EXPECT_THROW_MESSAGE(PhysicsWorld2D{0.0f}, ArgumentOutOfRangeException,
                         "The cell size must be a finite number above 0");
    EXPECT_THROW_MESSAGE(PhysicsWorld2D{Infinity}, ArgumentOutOfRangeException,
                         "The cell size must be a finite number above 0");
    EXPECT_THROW_MESSAGE(PhysicsWorld2D{NaN}, ArgumentOutOfRangeException,
                         "The cell size must be a finite number above 0");
}

TEST(OverlapRefusals, ZeroIsAValidRadius) {
    PhysicsWorld2D world;
    std::vector<ColliderRef> results;
    EXPECT_NO_THROW(world.OverlapCircle({0, 0}, 0, results));
    // Negative zero compares equal to zero, so a check by value accepts it, while one that looked
    // at the sign bit would not.
    EXPECT_NO_THROW(world.OverlapCircle({0, 0}, -0.0f, results));
}

}  // namespace
}  // namespace Qor::Platform::Physics2D
