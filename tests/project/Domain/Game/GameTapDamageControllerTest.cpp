/*
 * Drives the tap damage controller by hand against a small headless battle and records what comes
 * out of it. A tap enters either straight through OnTap at a world position, or through Tick,
 * which needs a camera, asks the tap reader for a screen point and converts it. From there it
 * passes the interval check, hurts the enemies in its circle, and a tap that hit something raises
 * the charge that fires the hero's support action. TapBattle wires these parts together and
 * collects the units hit and each published charge, so the tests compare whole sequences. Game
 * time moves when a test steps the engine, so each test must let the interval pass before a tap it
 * wants counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Cameras/CameraReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldCamera.h"
#include "project/Domain/Game/GameTapDamageController.h"
#include "project/Domain/Heroes/HeroConfig.h"
#include "project/Domain/Heroes/HeroController.h"
#include "project/Domain/Heroes/HeroLevelController.h"
#include "project/Domain/Heroes/PlayerHeroSource.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Platform::Vector2;
using Testing::Battle;
using Testing::Stat;
using Testing::UnitPtr;

// A hero level that only records the units its support action is performed against.
class RecordingLevel final : public Heroes::IHeroLevelController {
public:
    // Puts the level at index 1 behind an empty slot 0, which agrees with the starting level
    // number of 1 below. The same object becomes the current level config, so both ways of
    // reaching the required taps give one answer.
    explicit RecordingLevel(std::int32_t requiredTaps) {
        auto level = std::make_shared<Heroes::HeroConfig::Level>();
        level->RequiredTapsSupportAction = requiredTaps;
        config->Levels = {nullptr, level};
        levelConfig.Set(level);
    }

    const std::shared_ptr<Heroes::HeroConfig>& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& CurrentExperience() override {
        return experience;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() override { return level; }
    Platform::Rx::IReadOnlyReactiveProperty<LevelPtr>& CurrentLevelConfig() override {
        return levelConfig;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanLevelUp() override { return canLevelUp; }
    Platform::Rx::IReadOnlyReactiveProperty<ActionPtr>& SupportAction() override {
        return supportAction;
    }
    Platform::Rx::Observable<Platform::Rx::Unit> OnLevelUp() override { return onLevelUp; }
    // Accepts each call without a cooldown of its own, so a test sees exactly when the controller
    // decided to fire and at whom.
    void PerformSupportActionAgainst(UnitPtr hitUnit) override { targets.push_back(hitUnit); }

    std::vector<UnitPtr> targets;

private:
    std::shared_ptr<Heroes::HeroConfig> config = std::make_shared<Heroes::HeroConfig>();
    Platform::Rx::ReactiveProperty<BigDouble> experience;
    Platform::Rx::ReactiveProperty<std::int32_t> level{1};
    Platform::Rx::ReactiveProperty<LevelPtr> levelConfig;
    Platform::Rx::ReactiveProperty<bool> canLevelUp;
    Platform::Rx::ReactiveProperty<ActionPtr> supportAction;
    Platform::Rx::Subject<Platform::Rx::Unit> onLevelUp;
};

// The interval is in seconds of game time and the radius in world units. Interval and radius are
// both floats, so swapping them at a call still compiles.
std::shared_ptr<GameTapDamageConfig> Taps(float interval, double damage, float radius) {
    auto config = std::make_shared<GameTapDamageConfig>();
    config->MinTapInterval = interval;
    config->TapDamage = BigDouble(damage);
    config->TapRadius = radius;
    return config;
}

// A battle with headless presenters (units have colliders where they spawn and do not move: they
// have no Agility), a tap damage controller over the heroes' player hero source of a selected-hero
// holder (reading the UI of the battle's engine unless given a reader) and a counter of the damage
// events per unit.
struct TapBattle {
    // The hero is set before the controller is built, so the controller starts with a selected
    // hero whose level counts to requiredTaps. A test can replace or clear the hero later through
    // the shared property.
    explicit TapBattle(std::shared_ptr<GameTapDamageConfig> config, std::int32_t requiredTaps = 10,
                       GameTapDamageController::TapReader reader = {}) {
        level = std::make_shared<RecordingLevel>(requiredTaps);
        hero->Set(std::make_shared<Heroes::HeroController>(nullptr, level, nullptr));
        // An empty reader means that none was given. The default is built here because it needs
        // the handle of this battle's engine.
        if (!reader) reader = GameTapDamageController::UITapReader(battle.engine.Handle());
        taps = std::make_shared<GameTapDamageController>(
            battle.damage, std::make_shared<Heroes::PlayerHeroSource>(hero), camera,
            std::move(config), battle.world, battle.engine.Handle(), std::move(reader));
        // The callbacks capture this, so a TapBattle must stay where it was constructed and not be
        // copied or moved.
        damages = battle.damage->OnDamageUnit().Subscribe(
            [this](const IDamage& damage) { hit.push_back(damage.Target()); });
        // Subscribing delivers the current value at once. That is why the expected sequences begin
        // with 0 before any tap has been made.
        hits = taps->HitsSinceLastSupportAttack().Subscribe(
            [this](std::int32_t count) { counts.push_back(count); });
    }

    // With 1000 health and taps of 1 to 7 damage, an enemy survives all the taps of a test and
    // stays available as a target.
    UnitPtr Enemy(Vector2 at) {
        return battle.Spawn(Battle::Unit("goblin", {Stat("MaxHealth", 1000)}), at,
                            GameUnitSide::Enemy);
    }
    UnitPtr Player(Vector2 at) {
        UnitPtr unit = battle.Spawn(Battle::Unit("knight", {Stat("MaxHealth", 1000)}), at,
                                    GameUnitSide::Player);
        // Registers the unit as the game's player as well as placing it on the player side;
        // spawning alone does not do this.
        battle.game->player.Set(unit);
        return unit;
    }
    // Frames until the game time has grown by `seconds`, in one step.
    void Wait(float seconds) { battle.engine.Step(seconds); }

    // Declared first because the other parts are built from its services and its engine. Being
    // first also makes it the last member destroyed, after the controller and the subscriptions.
    Battle battle;
    std::shared_ptr<Platform::Rx::ReactiveProperty<Heroes::PlayerHeroSource::HeroPtr>> hero =
        std::make_shared<Platform::Rx::ReactiveProperty<Heroes::PlayerHeroSource::HeroPtr>>();
    // The camera test without a camera relies on this asset holding none until a test sets one.
    std::shared_ptr<Cameras::CameraReactiveAsset> camera =
        ReactiveAssets::LoadAsset<Cameras::CameraReactiveAsset>("GameCamera");
    std::shared_ptr<RecordingLevel> level;
    std::shared_ptr<GameTapDamageController> taps;
    std::vector<UnitPtr> hit;
    std::vector<std::int32_t> counts;
    // Declared after the vectors their callbacks write to, so both handles are destroyed before
    // those vectors.
    Platform::Rx::Disposable damages;
    Platform::Rx::Disposable hits;
};

// The two vectors run in parallel: entry i of waits comes before tap i, and entry i of counted
// tells whether that tap must take effect.
struct IntervalCase {
    const char* name;
    float interval;
    std::vector<float> waits;  // game time passing before each tap
    std::vector<bool> counted;

    friend void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }
};

class GameTapDamageInterval : public ::testing::TestWithParam<IntervalCase> {};

// The enemy stands exactly at the tapped point, so an accepted tap adds a hit and an ignored one
// adds none. Comparing the size of the hit list before and after is therefore enough to tell them
// apart.
TEST_P(GameTapDamageInterval, IgnoresTapsCloserThanTheIntervalToTheLastCountedTap) {
    const IntervalCase& c = GetParam();
    TapBattle b(Taps(c.interval, 1, 1));
    const UnitPtr enemy = b.Enemy({5, 5});
    std::vector<bool> counted;
    for (float wait : c.waits) {
        b.Wait(wait);
        const std::size_t before = b.hit.size();
        b.taps->OnTap({5, 5});
        counted.push_back(b.hit.size() > before);
    }
    EXPECT_EQ(counted, c.counted);
}

// The rule is that a tap counts when the time since the last counted tap is at least the interval.
// In the third case the taps fall at 1, 1.25, 1.375 and 1.5; the two in the middle are ignored and
// leave the last time at 1, so 1.5 is exactly 0.5 later and counts. In the last case the last time
// starts at 0, so a tap at 0.25 is too soon. The boundary cases use quarters and eighths, which a
// float holds exactly, so that equality is not blurred by rounding.
INSTANTIATE_TEST_SUITE_P(
    Times, GameTapDamageInterval,
    ::testing::Values(
        IntervalCase{
            "ThreeHundredthsIsTooSoonSixIsNot", 0.05f, {1, 0.03f, 0.03f}, {true, false, true}},
        IntervalCase{"ExactlyTheIntervalCounts",
                     0.5f,
                     {0.5f, 0.25f, 0.25f, 0.25f},
                     {true, false, true, false}},
        IntervalCase{"IgnoredTapsDoNotMoveTheLastTapTime",
                     0.5f,
                     {1, 0.25f, 0.125f, 0.125f},
                     {true, false, false, true}},
        IntervalCase{"TheFirstTapCountsFromTimeZero", 0.5f, {0.25f, 0.25f}, {false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first tap is accepted although it hits nobody, so it moves the last tap time. The second
// would hit the enemy but comes 0.03 after it, below the interval of 0.05, and is dropped. The
// charge never leaves its starting 0.
TEST(GameTapDamage, ATapOnEmptyGroundCountsForTheIntervalButNotForTheCharge) {
    TapBattle b(Taps(0.05f, 1, 1));
    b.Enemy({5, 5});
    b.Wait(1);
    b.taps->OnTap({20, 20});
    b.Wait(0.03f);
    b.taps->OnTap({5, 5});  // 0.03 after the tap on the ground
    EXPECT_TRUE(b.hit.empty());
    EXPECT_EQ(b.counts, (std::vector<std::int32_t>{0}));
}

// Around (5, 5) with radius 2, the enemies at (6, 6) and (4, 4.5) are about 1.41 and 1.12 away and
// are hit, while the one at (12, 5) is 7 away. The player's unit is only 0.5 away and is spared
// because of its side.
TEST(GameTapDamage, OneTapHurtsEveryEnemyInItsCircleButNotThePlayersUnitAndCountsOnce) {
    TapBattle b(Taps(0.05f, 7, 2));
    const UnitPtr a = b.Enemy({5, 5});
    const UnitPtr player = b.Player({5.5f, 5});
    const UnitPtr c = b.Enemy({6, 6});
    const UnitPtr d = b.Enemy({4, 4.5f});
    const UnitPtr far = b.Enemy({12, 5});
    b.Wait(1);

    b.taps->OnTap({5, 5});

    // The hits arrive in spawn order here, with the player's unit left out.
    EXPECT_EQ(b.hit, (std::vector<UnitPtr>{a, c, d}));
    // Health is kept as a 32-bit share of MaxHealth.
    EXPECT_NEAR(a->Health().CurrentHealth().Value().ToDouble(), 993, 1e-3);
    EXPECT_EQ(player->Health().CurrentHealth().Value(), BigDouble(1000));
    EXPECT_EQ(far->Health().CurrentHealth().Value(), BigDouble(1000));
    // Three units were hurt, yet the charge rose by one: it counts taps that hit, not units.
    EXPECT_EQ(b.counts, (std::vector<std::int32_t>{0, 1}));
}

// The tap point lies halfway between the two enemies, so each tap hits both and the later spawned
// one is the last unit hit. That makes the support action's target predictable.
TEST(GameTapDamage, TheRequiredHittingTapFiresTheSupportActionAtTheLastUnitHitAndResets) {
    TapBattle b(Taps(0.05f, 1, 2), 3);
    const UnitPtr a = b.Enemy({5, 5});
    const UnitPtr c = b.Enemy({6, 5});
    for (int tap = 0; tap < 4; ++tap) {
        b.Wait(0.1f);
        b.taps->OnTap({5.5f, 5});
        // Made between the second and third hitting taps, and late enough to pass the interval. It
        // shows that a miss neither adds to the charge nor clears it.
        if (tap == 1) {
            b.Wait(0.1f);
            b.taps->OnTap({30, 30});  // on the ground: no charge
        }
    }
    EXPECT_EQ(b.level->targets, (std::vector<UnitPtr>{c}));
    // The third hitting tap publishes 3 before the reset publishes 0, so an observer sees the full
    // charge. The fourth then starts a new count at 1.
    EXPECT_EQ(b.counts, (std::vector<std::int32_t>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(b.taps->HitsSinceLastSupportAttack().Value(), 1);
}

// The level asks for a single tap, yet three taps bring the count to 3: with no hero there is
// nothing to compare the charge with and nothing resets it. The hero is cleared after the
// controller was built, so the controller must look at the current hero when a tap comes.
TEST(GameTapDamage, WithoutASelectedHeroTheChargeRisesAndNothingFires) {
    TapBattle b(Taps(0.05f, 1, 1), 1);
    b.hero->Set(nullptr);
    b.Enemy({5, 5});
    for (int tap = 0; tap < 3; ++tap) {
        b.Wait(0.1f);
        b.taps->OnTap({5, 5});
    }
    EXPECT_TRUE(b.level->targets.empty());
    EXPECT_EQ(b.taps->HitsSinceLastSupportAttack().Value(), 3);
}

// The real hero level: its support action waits one second before its first use, so an early
// charge is refused (and logged) and still resets the count; a later one hits.
TEST(GameTapDamage, ASupportActionOnCooldownIsRefusedAndTheChargeResetsAllTheSame) {
    TapBattle b(Taps(0.05f, 1, 1), 1);
    // The level names its action by id, so the action's config is bound under that same id.
    b.battle.Bind(Testing::Action("burst", "Attack", 100, 5, {1.5}));
    auto config = std::make_shared<Heroes::HeroConfig>();
    config->Id = "knight";
    auto level1 = std::make_shared<Heroes::HeroConfig::Level>();
    level1->SupportAction = "burst";
    level1->RequiredTapsSupportAction = 1;
    config->Levels = {nullptr, level1};
    auto heroLevel = std::make_shared<Heroes::HeroLevelController>(
        config, b.battle.game, b.battle.actions, b.battle.damage, BigDouble::Zero, 1);
    // Replaces the hero with the recording level by one with the real level, through the property
    // the controller already watches.
    b.hero->Set(std::make_shared<Heroes::HeroController>(config, heroLevel, nullptr));
    // Stands outside the tap circle of radius 1 around (5, 5), so it plays no part in the taps
    // themselves.
    const UnitPtr player = b.Player({20, 20});
    heroLevel->Initialize();
    const UnitPtr enemy = b.Enemy({5, 5});
    // Capturing starts after the setup, so the counts below concern what the two taps logged.
    Platform::LogCapture log;

    // Half a second is long enough for the tap but too short for the action's first cooldown of
    // one second.
    b.Wait(0.5f);
    b.taps->OnTap({5, 5});
    EXPECT_EQ(b.taps->HitsSinceLastSupportAttack().Value(), 0);
    ASSERT_EQ(log.Messages(Platform::LogLevel::Exception).size(), 1u);
    EXPECT_NE(log.Messages(Platform::LogLevel::Exception)[0].find("Action is on cooldown."),
              std::string::npos);
    EXPECT_NEAR(enemy->Health().CurrentHealth().Value().ToDouble(), 999, 1e-3);  // the tap alone

    // Brings the time to 1.5 seconds, past the first cooldown. The tap fires the action, so the
    // number of logged exceptions stays at 1.
    b.Wait(1);
    b.taps->OnTap({5, 5});
    EXPECT_EQ(b.taps->HitsSinceLastSupportAttack().Value(), 0);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception).size(), 1u);
    // The tap, then the support action's hit with the player unit's Damage (0 Strength: 0).
    EXPECT_EQ(b.hit, (std::vector<UnitPtr>{enemy, enemy, enemy}));
}

// readerCalls tells whether the controller asked for a tap at all, which enemyHit alone could not:
// a frame without a tap and a frame without a camera both hit nobody.
struct CameraCase {
    const char* name;
    bool camera;
    std::optional<Vector2> tap;  // what the reader reports
    int readerCalls;
    bool enemyHit;

    friend void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }
};

class GameTapDamageTick : public ::testing::TestWithParam<CameraCase> {};

// The enemy stands where the camera shows the screen point (100, 200); the camera is a world
// camera at (10, 20) on a node of the battle scene.
TEST_P(GameTapDamageTick, ReadsTapsOnlyWhileThereIsACameraAndTapsThroughIt) {
    const CameraCase& c = GetParam();
    int calls = 0;
    // The reader counts its calls and returns the point of the case. The small radius of 0.25
    // keeps the tap elsewhere from reaching the enemy.
    TapBattle b(Taps(0.05f, 1, 0.25f), 10, [&] {
        ++calls;
        return c.tap;
    });
    Platform::Engine::Scene scene = b.battle.engine.CreateScene("s_Game");
    Platform::Engine::Node& node = scene.CreateRoot("Battle Camera");
    node.SetPosition({10, 20, -10});
    auto& camera = node.AddComponent<Platform::World::WorldCamera>();
    // The camera component exists in every case, and only the asset differs. The case without a
    // camera thus tests what the controller finds in the asset, not what is in the scene.
    if (c.camera) b.camera->SetValue(camera);
    // The position comes from the camera's own conversion, so the test holds no numbers about the
    // view. It must follow SetPosition, since moving the node afterwards would leave the enemy at
    // a stale point.
    const UnitPtr enemy = b.Enemy(camera.Orthographic().ScreenToWorld({100, 200}));
    // Without this wait the tap would come at time 0 and be refused by the interval.
    b.Wait(1);

    // Stepping the engine does not tick the controller here: the camera was set before the wait,
    // and still one call is expected in total, the one from this line.
    b.taps->Tick(1.0f / 60.0f);

    EXPECT_EQ(calls, c.readerCalls);
    EXPECT_EQ(b.hit.size(), c.enemyHit ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, GameTapDamageTick,
    ::testing::Values(CameraCase{"NoCameraReadsNothing", false, Vector2{100, 200}, 0, false},
                      CameraCase{"NoTapThisFrame", true, std::nullopt, 1, false},
                      CameraCase{"ATapOnTheEnemy", true, Vector2{100, 200}, 1, true},
                      CameraCase{"ATapElsewhere", true, Vector2{400, 700}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The asset is never cleared by the test, so the controller must notice for itself that the camera
// it was given no longer exists.
TEST(GameTapDamage, ACameraThatIsGoneReadsNothing) {
    int calls = 0;
    TapBattle b(Taps(0.05f, 1, 1), 10, [&] {
        ++calls;
        return std::optional<Vector2>(Vector2{1, 1});
    });
    {
        Platform::Engine::Scene scene = b.battle.engine.CreateScene("s_Game");
        auto& camera =
            scene.CreateRoot("Battle Camera").AddComponent<Platform::World::WorldCamera>();
        b.camera->SetValue(camera);
        b.battle.engine.Step(0.1f);
        b.taps->Tick(0.1f);
        // Shows that the reader is reached while the camera lives. Without this, the final check
        // could pass for a controller that never reads.
        EXPECT_EQ(calls, 1);
        // The unloading is asynchronous and nobody waits for its result here; the frames run after
        // this block let it finish.
        Platform::Tasks::Forget(b.battle.engine.Unload("s_Game"));
    }
    b.battle.engine.RunFrames(3, 0.1f);
    b.taps->Tick(0.1f);
    // Still the one call from before the unloading.
    EXPECT_EQ(calls, 1);
}

// The order of touches matters: the first entry is the first touch, and the reader looks at the
// phase of that one.
struct ReaderCase {
    const char* name;
    bool pointerPressed;
    std::vector<Platform::Input::TouchPhase> touches;
    bool tap;

    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
};

class GameTapDamageUIReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(GameTapDamageUIReader, ReportsAPressOrABeginningFirstTouchAtThePointer) {
    const ReaderCase& c = GetParam();
    Platform::Engine::Engine engine;
    Platform::UI::UISystem ui(engine);
    Platform::Input::InputState state;
    state.pointerPosition = {120, 340};
    state.pointerPressed = c.pointerPressed;
    // Each touch gets its index as its id and sits at the pointer's position, so a case is decided
    // by the phases, their order and the pointer press alone.
    for (std::size_t i = 0; i < c.touches.size(); ++i)
        state.touches.push_back({static_cast<std::int64_t>(i), {120, 340}, c.touches[i]});
    ui.GetInput().SetState(state);

    const std::optional<Vector2> tap = GameTapDamageController::ReadTapFromUI(engine);

    EXPECT_EQ(tap.has_value(), c.tap);
    if (tap) {
        EXPECT_EQ(*tap, (Vector2{120, 340}));
    }
}

using Phase = Platform::Input::TouchPhase;

// A tap is reported when the pointer was pressed or the first touch has just begun. A second
// finger coming down while the first rests is no tap, and a press counts even while a touch is
// moving.
INSTANTIATE_TEST_SUITE_P(
    Inputs, GameTapDamageUIReader,
    ::testing::Values(ReaderCase{"Nothing", false, {}, false},
                      ReaderCase{"PointerPressed", true, {}, true},
                      ReaderCase{"FirstTouchBegan", false, {Phase::Began}, true},
                      ReaderCase{"FirstTouchMoved", false, {Phase::Moved}, false},
                      ReaderCase{
                          "OnlyASecondTouchBegan", false, {Phase::Stationary, Phase::Began}, false},
                      ReaderCase{"PressWhileATouchMoves", true, {Phase::Moved}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing UI system gives an empty result instead of a failure, so a caller can treat it as a
// frame without a tap.
TEST(GameTapDamage, TheUIReaderReportsNothingWithoutAUISystem) {
    Platform::Engine::Engine engine;
    EXPECT_FALSE(GameTapDamageController::ReadTapFromUI(engine).has_value());
}

// The game's reader reads the UI of the engine it was given, whichever engine is current, and
// nothing once that engine is gone.
TEST(GameTapDamage, TheGamesReaderReadsItsOwnEngineWhileItLives) {
    Platform::Input::InputState pressed;
    pressed.pointerPosition = {7, 9};
    pressed.pointerPressed = true;
    // Declared outside the block so that it outlives the engine it reads from.
    GameTapDamageController::TapReader reader;
    {
        Platform::Engine::Engine engine;
        Platform::UI::UISystem ui(engine);
        ui.GetInput().SetState(pressed);
        reader = GameTapDamageController::UITapReader(engine.Handle());
        // A second engine with a UI of its own, where nothing is pressed. A reader that followed
        // this one would report no tap and fail the check below.
        Platform::Engine::Engine current;
        Platform::UI::UISystem currentUi(current);
        EXPECT_EQ(reader(), std::optional<Vector2>(Vector2{7, 9}));
    }
    // The reader was made from a handle, which does not keep the engine alive, so after the block
    // it finds nothing to read.
    EXPECT_FALSE(reader().has_value());
    // A null handle is refused when the reader is made, not at its first use.
    EXPECT_EQ(NullArgumentOf([] { GameTapDamageController::UITapReader(nullptr); }), "engine");
}

TEST(GameTapDamage, RefusesMissingArguments) {
    TapBattle b(Taps(0.05f, 1, 1));
    const auto heroes = std::make_shared<Heroes::PlayerHeroSource>(b.hero);
    const auto frames = b.battle.engine.Handle();
    const GameTapDamageController::TapReader reader = [] { return std::optional<Vector2>(); };
    // Returns a callable that copies the arguments and builds the controller when run, so
    // NullArgumentOf can catch the refusal and give the name of the argument. The auto parameters
    // let a plain nullptr stand in for each pointer. The last one has a fixed type because an
    // empty pair of braces cannot be deduced.
    const auto make = [](auto damage, auto hero, auto camera, auto config, auto world, auto source,
                         GameTapDamageController::TapReader taps) {
        return [=] { GameTapDamageController(damage, hero, camera, config, world, source, taps); };
    };
    const auto config = Taps(0.05f, 1, 1);
    const auto world = b.battle.world;
    const auto damage = b.battle.damage;
    const auto camera = b.camera;
    EXPECT_EQ(NullArgumentOf(make(nullptr, heroes, camera, config, world, frames, reader)),
              "damageService");
    EXPECT_EQ(NullArgumentOf(make(damage, nullptr, camera, config, world, frames, reader)),
              "playerHero");
    EXPECT_EQ(NullArgumentOf(make(damage, heroes, nullptr, config, world, frames, reader)),
              "gameCamera");
    EXPECT_EQ(NullArgumentOf(make(damage, heroes, camera, nullptr, world, frames, reader)),
              "config");
    EXPECT_EQ(NullArgumentOf(make(damage, heroes, camera, config, nullptr, frames, reader)),
              "world");
    EXPECT_EQ(NullArgumentOf(make(damage, heroes, camera, config, world, nullptr, reader)),
              "frames");
    EXPECT_EQ(NullArgumentOf(make(damage, heroes, camera, config, world, frames, {})), "tapReader");
    // The same call with nothing missing builds without complaint, which shows that each refusal
    // above came from its one null argument.
    EXPECT_EQ(NullArgumentOf(make(damage, heroes, camera, config, world, frames, reader)), "none");
}

}  // namespace
}  // namespace Qor::Falvenor::Game
