#pragma once
#include <memory>

#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/physics2d/Physics2DSystem.h"
#include "platform/services/IRandom.h"

namespace Qor::Falvenor::App::Demo {

// The area walkers stay in, in world units.
struct WalkArea {
    Platform::Vector2 min{-5.5f, -3.5f};
    Platform::Vector2 max{5.5f, 3.5f};
};

// Strolls its node around an area: it stands ("idle") for a while, picks a random point of the
// area, walks there ("walking") facing the way it goes, and stands again. The animations are
// those of the SkeletonAnimation on the same node (none: it only moves). Time is the engine's
// scaled time, so a paused game stops it. The random source is shared with whoever made it.
class DemoWalker final : public Platform::Engine::Component {
public:
    static constexpr float DefaultSpeed = 1.4f;  // world units per second

    DemoWalker(std::shared_ptr<Platform::Services::IRandom> random, WalkArea area,
               float speed = DefaultSpeed);

    bool IsWalking() const noexcept { return walking; }
    Platform::Vector2 Destination() const noexcept { return destination; }
    // Stops where it stands and rests for `seconds` (a cheer, a tap).
    void Rest(float seconds);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartWalking();
    void Play(const char* animation);

    std::shared_ptr<Platform::Services::IRandom> random;
    WalkArea area;
    float speed;
    bool walking = false;
    float restLeft = 0.0f;
    Platform::Vector2 destination{};
};

// The name of the `serial`-th walker (and roster entry), from a fixed list that repeats.
std::string_view WalkerName(int serial);

// A walker under `parent`, named after WalkerName(serial), at a random point of the middle of
// `area` (half its width and height, so new walkers gather round the campfire first): a
// procedural skeleton whose colours and weapon follow the serial, a shadow below it, a circle
// collider for taps (registered with `physics`) and a DemoWalker that drives it.
Platform::Engine::Node& MakeWalker(Platform::Engine::Node& parent, int serial,
                                   const std::shared_ptr<Platform::Services::IRandom>& random,
                                   Platform::Physics2D::Physics2DSystem& physics,
                                   WalkArea area = {});

}  // namespace Qor::Falvenor::App::Demo
