/*
 * Makes walkers and lets them stroll: each rests for a random time, walks straight to a random
 * point of its area and rests again. MakeWalker assembles the node, with name and look chosen by
 * serial and the starting place by the random source. From OnStart on, OnUpdate drives the walker
 * frame by frame, and the walking flag decides whether the rest timer or the destination counts.
 * Rest and StartWalking are the two places where that state changes, and both switch the animation
 * through Play.
 */
#include "apps/falvenor/Demo/DemoWalker.h"

#include <cmath>

#include <array>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/world/ShapeKind.h"
#include "platform/world/SkeletonAnimation.h"
#include "platform/world/SkeletonData.h"
#include "platform/world/SkeletonLook.h"
#include "platform/world/SpriteShape.h"
#include "platform/world/WorldTransform.h"

namespace Qor::Falvenor::App::Demo {

using Platform::Color;
using Platform::Vector2;
using Platform::Vector3;
using Platform::World::SkeletonAnimation;
using Platform::World::SkeletonData;
using Platform::World::SkeletonLook;
using Platform::World::SkeletonWeapon;

namespace {

constexpr std::array<std::string_view, 12> Names = {
    "Aldric", "Brenna", "Corin", "Dagny", "Elric", "Freya",
    "Gareth", "Hilde",  "Ivo",   "Jora",  "Kael",  "Liss",
};

// Tunic colours and weapons, one per serial in turn.
struct Outfit {
    Color body;
    Color limbs;
    SkeletonWeapon weapon;
};
// The lengths of this table and the skins differ on purpose of variety: serial 6 has the first
// outfit again, but the third skin.
constexpr std::array<Outfit, 6> Outfits = {{
    {Color::FromBytes(70, 110, 200), Color::FromBytes(46, 56, 88), SkeletonWeapon::Sword},
    {Color::FromBytes(196, 72, 64), Color::FromBytes(84, 44, 44), SkeletonWeapon::Bow},
    {Color::FromBytes(128, 84, 190), Color::FromBytes(58, 44, 86), SkeletonWeapon::Staff},
    {Color::FromBytes(222, 164, 52), Color::FromBytes(96, 70, 36), SkeletonWeapon::Sword},
    {Color::FromBytes(60, 160, 140), Color::FromBytes(36, 74, 70), SkeletonWeapon::Claws},
    {Color::FromBytes(214, 106, 160), Color::FromBytes(90, 50, 76), SkeletonWeapon::Bow},
}};
// Skin tones, one per serial in turn; with the six outfits every twelfth walker looks alike.
constexpr std::array<Color, 4> Skins = {
    Color::FromBytes(240, 205, 170), Color::FromBytes(198, 146, 108), Color::FromBytes(142, 98, 70),
    Color::FromBytes(250, 222, 196)};

template <class T, std::size_t N>
const T& Pick(const std::array<T, N>& items, int serial) {
    // The remainder of a negative serial is negative, so the count is added and the remainder
    // taken again: with 12 items, -1 gives -1, then 11, the last item. Any serial thus yields a
    // valid index.
    const int count = static_cast<int>(N);
    return items[static_cast<std::size_t>(((serial % count) + count) % count)];
}

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view WalkerName(int serial) { return Pick(Names, serial); }

Platform::Engine::Node& MakeWalker(Platform::Engine::Node& parent, int serial,
                                   const std::shared_ptr<Platform::Services::IRandom>& random,
                                   Platform::Physics2D::Physics2DSystem& physics, WalkArea area) {
    Platform::Engine::Node& node = parent.CreateChild(std::string(WalkerName(serial)));
    const Vector2 centre = (area.min + area.max) * 0.5f;
    // A quarter of the area's size each way keeps the start in its middle half: an area from -4 to
    // 4 gives -2 to 2.
    const Vector2 reach = (area.max - area.min) * 0.25f;
    // Inside braces x is drawn before y, which keeps the result the same for a given seed.
    node.SetLocalPosition({random->Range(centre.x - reach.x, centre.x + reach.x),
                           random->Range(centre.y - reach.y, centre.y + reach.y), 0.0f});

    const Outfit& outfit = Pick(Outfits, serial);
    SkeletonLook look;
    look.head = Pick(Skins, serial);
    look.body = outfit.body;
    look.limbs = outfit.limbs;
    look.weaponKind = outfit.weapon;
    look.height = 1.1f;

    Platform::Engine::Node& shadow = node.CreateChild("Shadow");
    auto& ellipse = shadow.AddComponent<Platform::World::SpriteShape>(
        Platform::World::ShapeKind::Ellipse, Vector2{0.72f, 0.2f}, Color{0.0f, 0.0f, 0.0f, 0.3f});
    // One layer below 0, so the shadow lies over the ground but under the figures.
    ellipse.SetSortingLayer(-1);

    node.AddComponent<SkeletonAnimation>(SkeletonData::Unit(), look);
    // The circle reaches from 0.05 to 0.95 above the node's position, most of the 1.1 high figure.
    node.AddComponent<Platform::Physics2D::CircleCollider2D>(physics, 0.45f, Vector2{0.0f, 0.5f});
    node.AddComponent<DemoWalker>(random, area);
    return node;
}

DemoWalker::DemoWalker(std::shared_ptr<Platform::Services::IRandom> random, WalkArea area,
                       float speed)
    : random(std::move(random)), area(area), speed(speed) {
    // The parameter of the same name has been moved from by now, so the check has to look at the
    // member.
    if (!this->random) throw Platform::ArgumentNullException("random");
}

// A random first rest keeps walkers made together from setting off in step.
void DemoWalker::OnStart() { Rest(random->Range(0.2f, 1.2f)); }

void DemoWalker::Rest(float seconds) {
    walking = false;
    restLeft = seconds;
    Play(SkeletonData::IdleAnimationName);
}

void DemoWalker::StartWalking() {
    destination = {random->Range(area.min.x, area.max.x), random->Range(area.min.y, area.max.y)};
    walking = true;
    Play(SkeletonData::WalkAnimationName);
}

void DemoWalker::Play(const char* animation) {
    if (auto* skeleton = GetComponent<SkeletonAnimation>()) {
        const auto* current = skeleton->AnimationState().GetCurrent(0);
        // An animation that is already playing is left alone, so it does not jump back to its
        // start. Without a skeleton the walker still moves, just unanimated.
        if (!current || current->Name() != animation)
            skeleton->AnimationState().SetAnimation(0, animation, true);
    }
}

void DemoWalker::OnUpdate() {
    const float dt = GetEngine().GetClock().DeltaTime();
    if (!walking) {
        restLeft -= dt;
        // This frame only picks the destination; the first step follows in the next one.
        if (restLeft <= 0.0f) StartWalking();
        return;
    }
    Platform::Engine::Node& node = GetNode();
    const Vector3 at = node.LocalPosition();
    const Vector2 toGo{destination.x - at.x, destination.y - at.y};
    const float distance = std::hypot(toGo.x, toGo.y);
    const float step = speed * dt;
    // Lands exactly on the destination instead of overshooting it. It also catches a distance of
    // 0, so the division below is never by zero.
    if (distance <= step) {
        node.SetLocalPosition({destination.x, destination.y, at.z});
        Rest(random->Range(0.6f, 2.2f));
        return;
    }
    // The share of the way covered in this frame: with (3, 4) to go the distance is 5, and a step
    // of 0.05 gives 0.01, a move of (0.03, 0.04).
    const float k = step / distance;
    node.SetLocalPosition({at.x + toGo.x * k, at.y + toGo.y * k, at.z});
    // On a nearly vertical path the walker keeps the side it faces, as the sign of so small an x
    // says little.
    if (std::abs(toGo.x) > 0.01f) Platform::World::SetFlipX(node, toGo.x < 0.0f);
}

}  // namespace Qor::Falvenor::App::Demo
