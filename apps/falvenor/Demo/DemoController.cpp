/*
 * Runs the demo scene: it keeps the number of walkers the slider asks for, lets the camera follow
 * one of them and answers button clicks and taps. OnCreate makes the walkers before it connects
 * the slider and button and snaps the camera, since SetWalkerCount chooses whom to follow. Each
 * update refits the canvas, handles a tap and rewrites the status line; the late update then aims
 * the camera and places the marker. Scene parts and walkers are held by references that may turn
 * null, so they are looked up again at each use.
 */
#include "apps/falvenor/Demo/DemoController.h"

#include <algorithm>
#include <cmath>

#include "apps/falvenor/Demo/DemoScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/ColliderRef.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::App::Demo {

using Platform::Format;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Engine::Node;
using Platform::World::WorldServices;

namespace {

// A short rising blip.
std::shared_ptr<const Platform::Audio::AudioClip> ClickClip() {
    // The pitch climbs by half, from 660 to 990 Hz; attack and release take 0.064 s of the 0.09 s.
    Platform::Audio::ToneSettings tone;
    tone.waveform = Platform::Audio::Waveform::Triangle;
    tone.frequency = 660.0f;
    tone.endFrequency = 990.0f;
    tone.lengthSeconds = 0.09f;
    tone.amplitude = 0.35f;
    tone.envelope.attack = 0.004f;
    tone.envelope.release = 0.06f;
    return Platform::Audio::AudioClip::Generate("Click", tone);
}

// Where sparks and the marker sit over a walker's feet, in world units.
constexpr float ChestHeight = 0.75f;
constexpr float MarkerHeight = 1.45f;
// The camera aims at the middle of the figure rather than its feet.
constexpr float AimHeight = 0.6f;

}  // namespace

DemoController::DemoController(DemoParts parts, std::shared_ptr<Platform::Services::IRandom> random,
                               int walkers, std::function<void(int)> walkersChanged)
    : parts(std::move(parts)),
      random(std::move(random)),
      initialWalkers(walkers),
      walkersChanged(std::move(walkersChanged)) {
    // The parameter of the same name has been moved from and is null by now, so the check has to
    // look at the member.
    if (!this->random) throw Platform::ArgumentNullException("random");
}

// Skips walkers that are gone but leaves their entries in the list; SetWalkerCount removes those.
std::vector<Node*> DemoController::Walkers() const {
    std::vector<Node*> alive;
    for (const auto& walker : walkers)
        if (Node* node = walker.Get()) alive.push_back(node);
    return alive;
}

void DemoController::OnCreate() {
    auto& audio = WorldServices::Of(GetEngine()).Audio();
    clickSound = audio.CreateSource();
    clickSound->SetClip(ClickClip());
    clickSound->SetOutputGroup(audio.Mixer().FindGroup("SFX"));

    SetWalkerCount(initialWalkers);
    if (auto* slider = parts.slider.Get()) {
        // Shows the clamped count, which may differ from the number asked for, without raising a
        // change event.
        slider->SetValueWithoutNotify(static_cast<float>(WalkerCount()));
        subscriptions.push_back(slider->OnValueChanged().Subscribe([this](float value) {
            const int before = WalkerCount();
            SetWalkerCount(static_cast<int>(std::lround(value)));
            // The slider moves in fractions, so the callback hears only of real changes: going
            // from 4.6 to 5.2 rounds to 5 both times and reports nothing.
            if (WalkerCount() != before && walkersChanged) walkersChanged(WalkerCount());
        }));
    }
    if (auto* button = parts.button.Get())
        subscriptions.push_back(button->OnClick().Subscribe([this] { OnClicked(); }));
    // The canvas comes first because aiming the camera uses the scaler's factor. Snapping comes
    // last, so the first frame already shows the followed walker in place.
    FitCanvas();
    if (auto* camera = parts.camera.Get()) {
        KeepFollowedInView();
        camera->SnapToTarget();
    }
    WriteStatus();
}

// The slider and button handlers capture this controller, so their subscriptions must not outlast
// it.
void DemoController::OnDestroy() { subscriptions.clear(); }

void DemoController::SetWalkerCount(int count) {
    count = std::clamp(count, MinWalkers, MaxWalkers);
    // Dead entries go first so that they don't count towards the total. Walkers are then removed
    // from the back, newest first: going from 5 to 3 drops the last two.
    std::erase_if(walkers, [](const auto& walker) { return !walker.IsAlive(); });
    while (WalkerCount() > count) {
        Node* last = walkers.back().Get();
        walkers.pop_back();
        if (last) last->Destroy();
    }
    while (WalkerCount() < count) AddWalker();

    // Membership of the list decides, not whether the reference still resolves, so a walker just
    // removed is given up at once for the first one left.
    Node* current = followed.Get();
    const bool stillThere =
        current && std::any_of(walkers.begin(), walkers.end(),
                               [current](const auto& walker) { return walker.Get() == current; });
    if (!stillThere && !walkers.empty()) Follow(*walkers.front().Get());
    if (auto* label = parts.walkersLabel.Get())
        label->SetText(Format("Walkers <color=#FFD24A>{0}</color>", WalkerCount()));
}

void DemoController::AddWalker() {
    Node* root = parts.walkersRoot.Get();
    if (!root) return;
    auto& world = WorldServices::Of(GetEngine());
    // The serial isn't lowered when walkers are removed, so going from 5 to 3 and back to 5 hands
    // out two new numbers.
    walkers.emplace_back(MakeWalker(*root, walkerSerial++, random, world.PhysicsSystem()));
}

void DemoController::Follow(Node& walker) {
    followed = Platform::Engine::WeakRef<Node>(walker);
    if (auto* camera = parts.camera.Get()) camera->SetFollowTarget(&walker);
}

void DemoController::OnClicked() {
    ++clickCount;
    if (auto* label = parts.clicks.Get())
        label->SetText(
            Format("Clicks <color=#FFD24A><mspace=0.62em>{0}</mspace></color>", clickCount));
    if (Node* walker = followed.Get()) {
        Burst(*walker, 36);
        if (auto* strolling = walker->GetComponent<DemoWalker>()) strolling->Rest(0.8f);
    }
    if (clickSound) clickSound->Play();
    if (auto* button = parts.button.Get()) {
        Node& node = button->GetNode();
        auto& tweens = WorldServices::Of(GetEngine()).Tweens();
        tweens.KillTweensOf(node.LifetimeGuard(), true);  // back to rest before a new punch
        // The node's lifetime guard is the tween's target because both lambdas hold the node by
        // reference, and it is also what KillTweensOf finds the tween by on the next click.
        tweens
            .Punch<Vector3>([&node] { return node.LocalScale(); },
                            [&node](Vector3 scale) { node.SetLocalScale(scale); },
                            Vector3{0.08f, 0.08f, 0.0f}, 0.3f, 6)
            .SetTarget(node.LifetimeGuard());
    }
}

void DemoController::Burst(Node& over, int count) {
    auto* sparks = parts.sparks.Get();
    if (!sparks) return;
    const Vector3 feet = over.Position();
    sparks->GetNode().SetPosition({feet.x, feet.y + ChestHeight, 0.0f});
    sparks->Emit(count);
}

void DemoController::OnUpdate() {
    const float frameTime = GetEngine().GetClock().UnscaledDeltaTime();
    // Moves a tenth of the way to the newest frame time, which steadies the fps figure: from 0.016
    // s, a frame of 0.026 s gives 0.017 s. Unscaled time keeps it independent of the game's time
    // scale.
    if (frameTime > 0.0f) smoothedFrameTime += (frameTime - smoothedFrameTime) * 0.1f;
    FitCanvas();
    TapWorld();
    WriteStatus();
}

void DemoController::FitCanvas() {
    auto* scaler = parts.scaler.Get();
    auto* ui = Platform::UI::UISystem::For(GetEngine());
    if (!scaler || !ui) return;
    const Vector2 screen = ui->GetInput().ScreenSize();
    const Vector2 reference = scaler->ReferenceResolution();
    if (!(screen.y > 0.0f) || !(reference.y > 0.0f)) return;
    // A screen wider than the reference matches by height, a narrower one by width, so the
    // reference area fits in both. With a 9:16 reference, a 1600x900 screen (1.78 against 0.56)
    // matches by height.
    const bool wider = screen.x / screen.y > reference.x / reference.y;
    scaler->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
}

// A press on the world (not on the UI) over a walker makes the camera follow that walker.
void DemoController::TapWorld() {
    auto* ui = Platform::UI::UISystem::For(GetEngine());
    auto* camera = parts.camera.Get();
    if (!ui || !camera) return;
    const auto& input = ui->GetInput();
    if (!input.PointerPressedThisFrame() || input.IsPointerOverUI()) return;

    auto& physics = WorldServices::Of(GetEngine()).Physics();
    const Vector2 point = camera->ScreenToWorld(input.PointerPosition());
    std::vector<Platform::Physics2D::ColliderRef> hits;
    // The radius of 0.2 world units lets a press just beside a walker still count.
    physics.OverlapCircle(point, 0.2f, hits);
    // Of the walkers under the pointer, the one whose body is nearest to it.
    DemoWalker* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Platform::Physics2D::ColliderRef hit : hits) {
        auto* collider = Platform::Physics2D::CircleCollider2D::FindComponent<
            Platform::Physics2D::CircleCollider2D>(physics, hit);
        DemoWalker* walker = collider ? collider->GetComponent<DemoWalker>() : nullptr;
        if (!walker) continue;
        const Vector2 centre = collider->Collider().Centre();
        const float distance = std::hypot(centre.x - point.x, centre.y - point.y);
        // The strict comparison keeps the first hit on a tie; with bodies 0.3 and 0.1 away, the
        // second wins.
        if (!nearest || distance < nearestDistance) {
            nearest = walker;
            nearestDistance = distance;
        }
    }
    if (!nearest) return;
    Follow(nearest->GetNode());
    nearest->Rest(1.0f);
    Burst(nearest->GetNode(), 18);
    if (clickSound) clickSound->Play();
}

void DemoController::OnLateUpdate() {
    markerTime += GetEngine().GetClock().DeltaTime();
    KeepFollowedInView();
    Node* marker = parts.marker.Get();
    if (!marker) return;
    Node* walker = followed.Get();
    marker->SetActive(walker != nullptr);
    if (!walker) return;
    const Vector3 feet = walker->Position();
    // Swings the marker between 1.37 and 1.53 units above the feet, about once every 1.57 s of
    // game time.
    const float bob = 0.08f * std::sin(markerTime * 4.0f);
    marker->SetPosition({feet.x, feet.y + MarkerHeight + bob, 0.0f});
}

// Aims the camera so the followed walker stands in the middle of the screen's free band
// between the header and the footer, whatever the window's size.
void DemoController::KeepFollowedInView() {
    auto* camera = parts.camera.Get();
    auto* ui = Platform::UI::UISystem::For(GetEngine());
    if (!camera || !ui) return;
    const Vector2 screen = ui->GetInput().ScreenSize();
    float unitsToPixels = 1.0f;
    if (auto* scaler = parts.scaler.Get()) unitsToPixels = scaler->FactorFor(screen);
    // Half the difference of the bars is how far the free band's middle lies above the screen's.
    // With a footer of 300, a header of 200 and a factor of 0.5 that is 25 pixels; at 50 pixels
    // per unit the offset becomes 0.6 - 0.5 = 0.1, so the camera aims lower and the walker appears
    // higher.
    const float shiftPixels = (parts.footerHeight - parts.headerHeight) * 0.5f * unitsToPixels;
    const float pixelsPerUnit = camera->Orthographic().PixelsPerUnit();
    if (!(pixelsPerUnit > 0.0f)) return;
    auto settings = camera->Rig().Settings();
    settings.offset = {0.0f, AimHeight - shiftPixels / pixelsPerUnit};
    // Runs every frame, so the rig is given new settings only when the offset has changed.
    if (settings.offset != camera->Rig().Settings().offset) camera->Rig().SetSettings(settings);
}

void DemoController::WriteStatus() {
    auto* status = parts.status.Get();
    if (!status) return;
    // Shows 0 while no frame time has been measured, which also avoids dividing by zero.
    const int fps =
        smoothedFrameTime > 0.0f ? static_cast<int>(std::lround(1.0f / smoothedFrameTime)) : 0;
    const Node* walker = followed.Get();
    status->SetText(Format(
        "<mspace=0.62em>{0}</mspace> fps   frame <mspace=0.62em>{1}</mspace>   following "
        "<color=#FFD24A>{2}</color>",
        fps, GetEngine().GetClock().FrameCount(), walker ? walker->Name() : std::string("nobody")));
}

}  // namespace Qor::Falvenor::App::Demo
