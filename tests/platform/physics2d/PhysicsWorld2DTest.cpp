/*
 * Checks the physics world directly: the content and order of overlap results, moves across the
 * grid, references, owners, registration and lifetimes, and finally random worlds against a plain
 * model. Most tests place colliders, query the world and compare the returned references, whose
 * order is that of registration and not of position. Disabling or destroying a collider ends its
 * reference for good, and enabling it again gives a new one at the end of the order. Moves and
 * radius changes keep both the reference and the place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/CircleOverlap.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Physics2D {
namespace {

// Two separate owner types, so that a typed lookup can be seen to succeed for one and to give null
// for the other.
struct Unit : IColliderOwner {
    explicit Unit(int id) : id(id) {}
    int id;
};
struct Prop : IColliderOwner {};

// Starts from a new list on each call, so the clearing of a list that is used again has to be
// tested by calling the world directly.
std::vector<ColliderRef> Query(PhysicsWorld2D& world, Vector2 centre, float radius) {
    std::vector<ColliderRef> results;
    world.OverlapCircle(centre, radius, results);
    return results;
}

using Refs = std::vector<ColliderRef>;

TEST(OverlapOrder, IsRegistrationOrderWhateverThePositions) {
    PhysicsWorld2D world;
    // Registered right to left and top to bottom, across several cells.
    CircleCollider a(world, {9, 9}, 0.5f);
    CircleCollider b(world, {0, 0}, 0.5f);
    CircleCollider c(world, {-9, -3}, 0.5f);
    CircleCollider d(world, {4, -8}, 0.5f);
    EXPECT_EQ(Query(world, {0, 0}, 20), (Refs{a.Ref(), b.Ref(), c.Ref(), d.Ref()}));
    // The first collider is 12.73 units from the origin, beyond 10 + 0.5, and drops out. The third
    // at 9.49 and the fourth at 8.94 still meet the query circle.
    EXPECT_EQ(Query(world, {0, 0}, 10), (Refs{b.Ref(), c.Ref(), d.Ref()}));
}

TEST(OverlapOrder, PutsACollidersNewRegistrationLast) {
    PhysicsWorld2D world;
    CircleCollider a(world, {0, 0}, 1);
    CircleCollider b(world, {1, 0}, 1);
    CircleCollider c(world, {2, 0}, 1);
    // Kept so that the reference from the first registration can be tried after the second one.
    const ColliderRef first = a.Ref();
    a.SetEnabled(false);
    EXPECT_TRUE(a.Ref().IsEmpty());
    EXPECT_EQ(Query(world, {1, 0}, 3), (Refs{b.Ref(), c.Ref()}));
    a.SetEnabled(true);
    EXPECT_NE(a.Ref(), first);
    EXPECT_EQ(world.Find(first), nullptr);
    EXPECT_EQ(world.Find(a.Ref()), &a);
    EXPECT_EQ(Query(world, {1, 0}, 3), (Refs{b.Ref(), c.Ref(), a.Ref()}));
}

TEST(OverlapOrder, DoesNotChangeWhenCollidersMove) {
    PhysicsWorld2D world;
    CircleCollider a(world, {-30, 0}, 1);
    CircleCollider b(world, {0, 0}, 1);
    CircleCollider c(world, {30, 0}, 1);
    a.SetCentre({5, 5});  // into other cells, next to b
    c.SetCentre({-5, -5});
    b.SetRadius(3);
    // Before the moves the outer two were 30 units away, out of reach. They now lie 7.07 from the
    // origin, within 8 + 1, and still hold the places they got at registration.
    EXPECT_EQ(Query(world, {0, 0}, 8), (Refs{a.Ref(), b.Ref(), c.Ref()}));
}

TEST(OverlapResults, AreClearedBeforeTheyAreFilled) {
    PhysicsWorld2D world;
    CircleCollider a(world, {0, 0}, 1);
    CircleCollider b(world, {10, 0}, 1);
    // The list starts with wrong entries, more of them than the query finds, so any leftover shows
    // in the comparison.
    Refs results{b.Ref(), b.Ref()};
    world.OverlapCircle({0, 0}, 1, results);
    EXPECT_EQ(results, Refs{a.Ref()});
    // A query that finds nothing must clear the list as well.
    world.OverlapCircle({50, 50}, 1, results);
    EXPECT_TRUE(results.empty());
}

TEST(MovedColliders, AreFoundWhereTheyAreNow) {
    PhysicsWorld2D world(2.0f);
    CircleCollider a(world, {0.5f, 0.5f}, 0.25f);
    // Read once and compared after each move, which shows that a change of cell does not register
    // the collider anew.
    const ColliderRef ref = a.Ref();
    a.SetCentre({1.5f, 1.5f});  // within the same cell
    EXPECT_EQ(Query(world, {1.5f, 1.5f}, 0.1f), Refs{ref});
    // The old spot is 1.41 away and the radii add up to 0.35, so a hit here would mean that the
    // old position was still in use.
    EXPECT_TRUE(Query(world, {0.5f, 0.5f}, 0.1f).empty());
    a.SetCentre({2.5f, -3.5f});  // into a neighbouring column and down two rows
    EXPECT_EQ(Query(world, {2.5f, -3.5f}, 0.1f), Refs{ref});
    EXPECT_TRUE(Query(world, {1.5f, 1.5f}, 0.1f).empty());
    a.SetCentre({-400, 900});  // a jump far away
    // A point 0.2 below the centre, inside the radius of 0.25.
    EXPECT_EQ(Query(world, {-400, 899.8f}, 0), Refs{ref});
    EXPECT_TRUE(Query(world, {2.5f, -3.5f}, 1).empty());
    EXPECT_EQ(a.Ref(), ref);  // moving keeps the registration
}

TEST(MovedColliders, FollowTheirRadiusOntoAndOffTheGrid) {
    PhysicsWorld2D world(1.0f);
    CircleCollider big(world, {0, 0}, 0.25f);
    big.SetRadius(50);  // too large for the grid now
    EXPECT_EQ(Query(world, {49, 0}, 0.5f), Refs{big.Ref()});
    EXPECT_EQ(Query(world, {0, -30}, 0), Refs{big.Ref()});
    big.SetCentre({100, 0});
    // The collider is now 104.4 units from this point, well beyond its radius of 50; a large
    // collider must follow its moves too.
    EXPECT_TRUE(Query(world, {0, -30}, 0).empty());
    EXPECT_EQ(Query(world, {60, 0}, 0), Refs{big.Ref()});
    big.SetRadius(0.25f);  // back on the grid
    // The point is 40 units from the centre. It was covered by the large circle, so an entry left
    // over from that size would show here.
    EXPECT_TRUE(Query(world, {60, 0}, 1).empty());
    // The centres are 0.5 apart and the radii add up to 0.25 + 0.25, so the circles just touch.
    EXPECT_EQ(Query(world, {100.5f, 0}, 0.25f), Refs{big.Ref()});
}

TEST(ManyFarColliders, AreNotLookedAt) {
    PhysicsWorld2D world(2.0f);
    std::vector<std::unique_ptr<CircleCollider>> far;
    // A square of 100 by 100 centres, one unit apart, from 50 to 149 on both axes.
    for (int i = 0; i < 10000; ++i)
        far.push_back(std::make_unique<CircleCollider>(
            world,
            Vector2{50.0f + static_cast<float>(i % 100), 50.0f + static_cast<float>(i / 100)},
            0.5f));
    CircleCollider near1(world, {0, 0}, 0.5f);
    CircleCollider near2(world, {1.5f, 0.5f}, 0.5f);
    EXPECT_EQ(Query(world, {0.5f, 0}, 1.5f), (Refs{near1.Ref(), near2.Ref()}));
    // The count is exact: both near colliders were examined and none of the 10000 others.
    EXPECT_EQ(world.LastQueryExamined(), 2u);
    // A query among them looks only at its neighbourhood: the collider at its centre and the
    // four touching it one unit away are found, among the 16 centred in the cells it visits.
    EXPECT_EQ(Query(world, {100, 100}, 0.5f).size(), 5u);
    // A cell 2 units wide holds 2 by 2 of these centres, so 16 is the content of four cells.
    EXPECT_LE(world.LastQueryExamined(), 16u);
}

TEST(WalkingResults, SurvivesCollidersLeavingOnTheWay) {
    PhysicsWorld2D world;
    std::vector<std::unique_ptr<CircleCollider>> colliders;
    for (int i = 0; i < 6; ++i)
        colliders.push_back(
            std::make_unique<CircleCollider>(world, Vector2{static_cast<float>(i), 0}, 1.0f));
    // Nothing updates this list afterwards. Result i belongs to colliders[i], because the six were
    // registered in that order and all are in reach.
    const Refs results = Query(world, {2.5f, 0}, 10);
    ASSERT_EQ(results.size(), 6u);
    std::vector<int> reached;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Each reference is looked up at the moment it is needed. Pointers collected before the
        // loop would dangle once a collider is destroyed, whereas a reference to one that has left
        // gives null.
        const CircleCollider* collider = world.Find(results[i]);
        if (collider == nullptr) continue;
        reached.push_back(static_cast<int>(i));
        if (i == 0) colliders[1]->SetEnabled(false);  // the next result leaves
        if (i == 2) colliders[3].reset();             // the next result is destroyed
        if (i == 4) {
            // A newcomer and a new query during the walk do not disturb it.
            colliders.push_back(std::make_unique<CircleCollider>(world, Vector2{2, 0}, 1.0f));
            // Six colliders, less one disabled and one destroyed, plus the newcomer.
            EXPECT_EQ(Query(world, {2.5f, 0}, 10).size(), 5u);
        }
    }
    // Results 1 and 3 were gone when their turn came, and the newcomer does not appear, as the
    // list was made before it.
    EXPECT_EQ(reached, (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(world.RegisteredCount(), 5u);
}

TEST(ExpiredReferences, NeverResolveToALaterCollider) {
    PhysicsWorld2D world;
    auto first = std::make_unique<CircleCollider>(world, Vector2{0, 0}, 1.0f);
    const ColliderRef stale = first->Ref();
    first.reset();
    CircleCollider second(world, {0, 0}, 1);  // takes the freed storage
    EXPECT_EQ(world.Find(stale), nullptr);
    // Both colliders have the same centre and radius, so only the reference can tell them apart.
    EXPECT_NE(second.Ref(), stale);
    EXPECT_EQ(Query(world, {0, 0}, 1), Refs{second.Ref()});
    // A default reference stands for no collider and must be accepted by the lookup.
    EXPECT_EQ(world.Find(ColliderRef{}), nullptr);
}

TEST(Owners, MapResultsBackToTheirObjects) {
    PhysicsWorld2D world;
    // The colliders take plain pointers to these owners. Declared first, the owners are destroyed
    // after the colliders that point to them.
    Unit knight(7);
    Prop rock;
    CircleCollider unitCollider(world, {0, 0}, 1, &knight);
    CircleCollider rockCollider(world, {1, 0}, 1, &rock);
    CircleCollider bare(world, {2, 0}, 1);
    const Refs results = Query(world, {1, 0}, 2);
    ASSERT_EQ(results.size(), 3u);
    // An ASSERT, so that the test stops here and does not read the id through a null pointer.
    ASSERT_NE(world.OwnerAs<Unit>(results[0]), nullptr);
    EXPECT_EQ(world.OwnerAs<Unit>(results[0])->id, 7);
    EXPECT_EQ(world.OwnerAs<Unit>(results[1]), nullptr);  // a Prop is not a Unit
    EXPECT_EQ(world.OwnerOf(results[1]), &rock);
    EXPECT_EQ(world.OwnerOf(results[2]), nullptr);
    unitCollider.SetEnabled(false);
    // The world finds an owner through the registration, so disabling the collider cuts this path
    // while the collider keeps its own pointer.
    EXPECT_EQ(world.OwnerOf(results[0]), nullptr);
    EXPECT_EQ(unitCollider.OwnerAs<Unit>(), &knight);  // the collider itself still knows it
}

TEST(Colliders, RegisterExactlyWhileEnabled) {
    PhysicsWorld2D world;
    CircleCollider dormant(world, {0, 0}, 1, nullptr, false);
    EXPECT_FALSE(dormant.IsRegistered());
    EXPECT_TRUE(dormant.Ref().IsEmpty());
    EXPECT_TRUE(Query(world, {0, 0}, 1).empty());
    dormant.SetCentre({3, 0});  // moves while disabled apply when it registers
    dormant.SetEnabled(true);
    dormant.SetEnabled(true);  // already enabled: nothing changes
    // A second registration from the repeated call would make this 2.
    EXPECT_EQ(world.RegisteredCount(), 1u);
    EXPECT_EQ(Query(world, {3, 0}, 0), Refs{dormant.Ref()});
    EXPECT_TRUE(Query(world, {0, 0}, 0.5f).empty());
}

TEST(Colliders, RefuseBadValuesAndKeepTheirOwn) {
    PhysicsWorld2D world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The extra parentheses keep the commas of the braced list inside one macro argument; the
    // preprocessor does not group by braces.
    EXPECT_THROW_MESSAGE((CircleCollider{world, {0, 0}, -1}), ArgumentOutOfRangeException,
                         "The radius must be a finite number that is not negative");
    EXPECT_THROW_MESSAGE((CircleCollider{world, {nan, 0}, 1}), ArgumentException,
                         "The centre must have finite coordinates");
    // A constructor that throws must not leave a registration behind, as no collider would exist
    // to remove it.
    EXPECT_EQ(world.RegisteredCount(), 0u);
    CircleCollider a(world, {2, 2}, 1);
    EXPECT_THROW_MESSAGE(a.SetCentre(Vector2{0, std::numeric_limits<float>::infinity()}),
                         ArgumentException, "The centre must have finite coordinates");
    EXPECT_THROW_MESSAGE(a.SetRadius(nan), ArgumentOutOfRangeException,
                         "The radius must be a finite number that is not negative");
    EXPECT_EQ(a.Centre(), (Vector2{2, 2}));
    EXPECT_EQ(a.Radius(), 1.0f);
    // The point lies exactly on the edge of the circle with centre (2, 2) and radius 1, so the
    // world must still hold the values from before the refused calls.
    EXPECT_EQ(Query(world, {2, 3}, 0), Refs{a.Ref()});
}

TEST(Colliders, OutliveTheirWorldDetached) {
    auto world = std::make_unique<PhysicsWorld2D>();
    CircleCollider a(*world, {0, 0}, 1);
    // Not registered when the world goes, yet it must also learn that the world is gone, or
    // enabling it below would reach into a destroyed object.
    CircleCollider b(*world, {0, 0}, 1, nullptr, false);
    world.reset();
    EXPECT_EQ(a.World(), nullptr);
    EXPECT_FALSE(a.IsRegistered());
    EXPECT_TRUE(a.Ref().IsEmpty());
    a.SetCentre({4, 4});
    // Enabled and registered are separate states: without a world the collider takes the first and
    // cannot have the second.
    b.SetEnabled(true);
    EXPECT_TRUE(b.IsEnabled());
    EXPECT_FALSE(b.IsRegistered());
    EXPECT_EQ(a.Centre(), (Vector2{4, 4}));
}

TEST(GridCells, AreReleasedWhenLeftEmpty) {
    PhysicsWorld2D world(1.0f);
    CircleCollider walker(world, {0.5f, 0.5f}, 0.25f);
    CircleCollider other(world, {-10.5f, 0.5f}, 0.25f);
    // Cells are 1 unit wide, so each step puts the walker in a new cell and leaves the last one
    // empty.
    for (int step = 0; step < 2000; ++step)
        walker.SetCentre({0.5f + static_cast<float>(step), 0.5f});
    // Two occupied cells would be enough, and keeping each one visited would take about 2000. The
    // bound leaves room for empty cells that are released late.
    EXPECT_LE(world.CellCount(), 80u);
    EXPECT_EQ(Query(world, {1999.5f, 0.5f}, 0), Refs{walker.Ref()});
    // This collider did not move, so its cell has to survive the releases.
    EXPECT_EQ(Query(world, {-10.5f, 0.5f}, 0), Refs{other.Ref()});
}

// Random worlds against a plain model: registered colliders in registration order, each tested
// with CirclesOverlap. Covers the grid, colliders too large for it, queries answered by a direct
// scan, moves, radius changes, disabling and destroying.
TEST(RandomWorlds, AgreeWithCheckingEveryCollider) {
    // The fixed seed lets the same build repeat a failing run.
    std::mt19937 random(20240611);
    const auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (const float cellSize : {0.75f, 2.0f, 5.0f}) {
        PhysicsWorld2D world(cellSize);
        struct Entry {
            std::unique_ptr<CircleCollider> collider;
            // The model's copy of the registration order: a number that rises with each
            // registration, and by which the expected results are sorted.
            std::uint64_t order;
        };
        std::vector<Entry> entries;
        std::uint64_t nextOrder = 0;
        // About one radius in twenty is 5 to 40, the others at most 1.5, so small and very large
        // colliders are mixed in each world.
        const auto radius = [&] {
            return uniform(0, 1) < 0.05f ? uniform(5, 40) : uniform(0, 1.5f);
        };
        for (int i = 0; i < 300; ++i)
            entries.push_back({std::make_unique<CircleCollider>(
                                   world, Vector2{uniform(-40, 40), uniform(-40, 40)}, radius()),
                               nextOrder++});
        // Used again in each round, so entries left from an earlier query would fail the
        // comparison.
        Refs results;
        for (int round = 0; round < 400; ++round) {
            for (int change = 0; change < 10; ++change) {
                // The chosen collider may be disabled. A move or a new radius then counts from the
                // time it is enabled again.
                Entry& entry = entries[random() % entries.size()];
                switch (random() % 5) {
                    case 0:
                        entry.collider->SetCentre({uniform(-40, 40), uniform(-40, 40)});
                        break;
                    case 1: {
                        const Vector2 at = entry.collider->Centre();
                        entry.collider->SetCentre({at.x + uniform(-1, 1), at.y + uniform(-1, 1)});
                        break;
                    }
                    case 2:
                        entry.collider->SetRadius(radius());
                        break;
                    case 3:
                        entry.collider->SetEnabled(!entry.collider->IsEnabled());
                        // Only enabling takes a new number. Moves and radius changes leave the
                        // number alone, as they keep the place in the order.
                        if (entry.collider->IsEnabled()) entry.order = nextOrder++;
                        break;
                    default:
                        // The new collider is built and registered before the assignment destroys
                        // the old one, so both are in the world for a moment. The entry is enabled
                        // afterwards, even if it was disabled before.
                        entry.collider = std::make_unique<CircleCollider>(
                            world, Vector2{uniform(-40, 40), uniform(-40, 40)}, radius());
                        entry.order = nextOrder++;
                        break;
                }
            }
            const Vector2 centre{uniform(-45, 45), uniform(-45, 45)};
            // One round in ten asks with a radius of 20 to 80, wide enough to take in much of the
            // area; the others stay within 4.
            const float queryRadius = round % 10 == 0 ? uniform(20, 80) : uniform(0, 4);
            // Pointers into the entries stay valid, because the vector does not grow after the
            // first 300 are added.
            std::vector<const Entry*> expected;
            for (const Entry& entry : entries)
                if (entry.collider->IsEnabled() &&
                    CirclesOverlap(entry.collider->Centre(), entry.collider->Radius(), centre,
                                   queryRadius))
                    expected.push_back(&entry);
            // Entries stand in slot order, which stops matching registration order once colliders
            // are enabled again or replaced. No two numbers are equal, so the sorted order is
            // definite.
            std::sort(expected.begin(), expected.end(),
                      [](const Entry* a, const Entry* b) { return a->order < b->order; });
            Refs expectedRefs;
            for (const Entry* entry : expected) expectedRefs.push_back(entry->collider->Ref());
            world.OverlapCircle(centre, queryRadius, results);
            // Compares content and order together and ends the test at the first mismatch, naming
            // the cell size and round that led to it.
            ASSERT_EQ(results, expectedRefs) << "cell size " << cellSize << ", round " << round;
        }
    }
}

}  // namespace
}  // namespace Qor::Platform::Physics2D
