/*
 * Follows gear from a hero's equipment to the stats of the hero's unit. Equipping stores a piece
 * under its slot and, while the player unit is of the hero's type, adds the piece's stat changes
 * to that unit; a change of player takes them off the old unit and puts them on a matching new
 * one. Each test builds its own Armory, whose player units have Strength 1 of their own, so
 * expected totals start from that 1. Pool counts show how many pieces were disposed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/ScriptedRandom.h"
#include "project/Domain/Gear/GearChestController.h"
#include "project/Domain/Gear/GearChestPopUpController.h"
#include "project/Domain/Gear/GearControllerFactory.h"
#include "project/Domain/Heroes/HeroGearEquipmentController.h"
#include "tests/project/Domain/Gear/GearFixture.h"
#include "tests/project/Domain/Heroes/HeroFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Heroes {
namespace {

using Gear::GearSlot;
using Gear::Testing::Fixed;
using Gear::Testing::Mode;
using Testing::Hero;
using Testing::HeroBattle;
using Testing::UnitPtr;
using GearPtr = std::shared_ptr<Gear::IGearController>;

// Gear types whose values are fixed (no spread below the maximum), on the battle's container.
struct Armory {
    // Create finds gear types by id among those bound on the container, so a type must be added
    // before Roll asks for it. helm and crown share the Head slot but differ in Strength, so a
    // total tells which one is worn.
    Armory() {
        b.battle.container->Bind<Gear::GearControllerFactory>(factory);
        Add(Gear::Testing::Gear("helm", GearSlot::Head, {Fixed("Strength", 5)}));
        Add(Gear::Testing::Gear("crown", GearSlot::Head,
                                {Fixed("Strength", 7), Fixed("Vitality", 2)}));
        Add(Gear::Testing::Gear("boots", GearSlot::Shoes, {Fixed("Strength", 100)}));
    }

    void Add(std::shared_ptr<Gear::GearConfig> config) {
        b.battle.container->Bind<Gear::GearConfig>(config, config->TypeId);
    }
    GearPtr Roll(const std::string& typeId) { return factory->Create(typeId, BigDouble::One); }

    // The hero id has to match the type id passed to Player for a unit to get the gear.
    // Hero(heroId, {0}) describes a level with Strength +10, but no level controller is built
    // here, so that bonus stays out of the totals.
    std::shared_ptr<HeroGearEquipmentController> Equipment(const std::string& heroId) {
        auto equipment =
            std::make_shared<HeroGearEquipmentController>(Hero(heroId, {0}), b.battle.game);
        equipment->Initialize();
        return equipment;
    }

    static double Vitality(const UnitPtr& unit) {
        return unit->Stats().Vitality()->Value().ToDouble();
    }

    HeroBattle b;
    std::shared_ptr<Gear::GearControllerFactory> factory =
        std::make_shared<Gear::GearControllerFactory>();
};

TEST(HeroGear, EquippingIntoAnOccupiedSlotDisposesTheOldPiece) {
    Armory a;
    const auto equipment = a.Equipment("knight");
    const UnitPtr unit = a.b.Player("knight");
    const GearPtr helm = a.Roll("helm");
    const GearPtr crown = a.Roll("crown");

    equipment->EquipGear(helm);
    ASSERT_EQ(HeroBattle::Strength(unit), 6);
    // The helm's 5 must come off when the crown's 7 goes on: 1 + 7 = 8, where a leftover helm
    // would make 13.
    equipment->EquipGear(crown);

    EXPECT_EQ(helm->Config(), nullptr);
    EXPECT_EQ(a.factory->PooledCount(), 1u);
    EXPECT_EQ(equipment->EquippedGear().Count(), 1);
    EXPECT_EQ(equipment->EquippedGear().At(GearSlot::Head), crown);
    EXPECT_EQ(HeroBattle::Strength(unit), 8);
    EXPECT_EQ(Armory::Vitality(unit), 2);
}

TEST(HeroGear, PiecesOfDifferentSlotsAddUpAndTheSamePieceTwiceChangesNothing) {
    Armory a;
    const auto equipment = a.Equipment("knight");
    const UnitPtr unit = a.b.Player("knight");
    const GearPtr helm = a.Roll("helm");
    equipment->EquipGear(helm);
    equipment->EquipGear(a.Roll("boots"));
    // Replacing disposes the piece in the slot, so if the same piece were treated as a
    // replacement, the helm would be disposed while still worn. Strength stays 1 + 5 + 100 = 106.
    equipment->EquipGear(helm);

    EXPECT_EQ(HeroBattle::Strength(unit), 106);
    EXPECT_EQ(helm->Config()->TypeId, "helm");
    EXPECT_EQ(a.factory->PooledCount(), 0u);
    EXPECT_EQ(equipment->EquippedGear().Keys()[0], GearSlot::Head);
    EXPECT_EQ(equipment->EquippedGear().Keys()[1], GearSlot::Shoes);
}

TEST(HeroGear, GearOfAnotherHeroWaitsForThatHerosUnit) {
    Armory a;
    const auto knight = a.Equipment("knight");
    const UnitPtr mageUnit = a.b.Player("mage");

    knight->EquipGear(a.Roll("helm"));

    EXPECT_EQ(knight->EquippedGear().Count(), 1);
    EXPECT_EQ(HeroBattle::Strength(mageUnit), 1);

    // Making a knight the player is enough to apply the gear, 1 + 5 = 6, because the equipment
    // kept the helm while the mage was playing.
    const UnitPtr knightUnit = a.b.Player("knight");
    EXPECT_EQ(HeroBattle::Strength(knightUnit), 6);
}

TEST(HeroGear, ANewPlayerUnitReceivesTheEquippedGearAgain) {
    Armory a;
    const auto equipment = a.Equipment("knight");
    const UnitPtr first = a.b.Player("knight");
    equipment->EquipGear(a.Roll("crown"));
    equipment->EquipGear(a.Roll("boots"));

    // With no player the modifiers come off the old unit, but the pieces stay equipped, ready to
    // give the next knight 1 + 7 + 100 = 108.
    a.b.battle.game->player.Set(nullptr);
    EXPECT_EQ(HeroBattle::Strength(first), 1);
    EXPECT_EQ(Armory::Vitality(first), 0);

    const UnitPtr second = a.b.Player("knight");
    EXPECT_EQ(HeroBattle::Strength(second), 108);
    EXPECT_EQ(Armory::Vitality(second), 2);

    const UnitPtr third = a.b.Player("knight");  // replaced without a run in between
    EXPECT_EQ(HeroBattle::Strength(second), 1);
    EXPECT_EQ(HeroBattle::Strength(third), 108);
}

TEST(HeroGear, DisposeReturnsEveryPieceAndTakesTheModifiersOff) {
    Armory a;
    const auto equipment = a.Equipment("knight");
    const UnitPtr unit = a.b.Player("knight");
    equipment->EquipGear(a.Roll("helm"));
    equipment->EquipGear(a.Roll("boots"));

    equipment->Dispose();

    EXPECT_EQ(equipment->EquippedGear().Count(), 0);
    EXPECT_EQ(a.factory->PooledCount(), 2u);
    EXPECT_EQ(HeroBattle::Strength(unit), 1);
    a.b.Player("knight");
    EXPECT_EQ(HeroBattle::Strength(unit), 1);
}

// The charm adds a plain +3 beside the change under test, which gives 1 + 6 + 3 = 10 for Add, (1 +
// 3) x (1 + 1) = 8 for AddToMultiplier, (1 + 3) x 3 = 12 for Multiply and (1 + 3) + 2 = 6 for
// AddPostMultiply.
struct ModeCase {
    const char* name;
    Mode mode;
    double value;
    double strength;  // from the unit's own 1

    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class HeroGearModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(HeroGearModes, EachStatChangeAppliesItsMode) {
    const ModeCase& c = GetParam();
    Armory a;
    // The change under test is listed before the +3, yet Multiply gives 12 and not 1 x 3 + 3 = 6:
    // the mode sets the order of the calculation, not the position in the list.
    a.Add(
        Gear::Testing::Gear("charm", GearSlot::Accessory,
                            {Fixed("Strength", c.value, c.mode), Fixed("Strength", 3, Mode::Add)}));
    const auto equipment = a.Equipment("knight");
    const UnitPtr unit = a.b.Player("knight");
    equipment->EquipGear(a.Roll("charm"));
    EXPECT_EQ(HeroBattle::Strength(unit), c.strength);
}

INSTANTIATE_TEST_SUITE_P(Modes, HeroGearModes,
                         ::testing::Values(ModeCase{"Add", Mode::Add, 6, 10},
                                           ModeCase{"AddToMultiplier", Mode::AddToMultiplier, 1, 8},
                                           ModeCase{"Multiply", Mode::Multiply, 3, 12},
                                           ModeCase{"AddPostMultiply", Mode::AddPostMultiply, 2,
                                                    6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeroGear, RefusesPiecesItCannotPlace) {
    Armory a;
    const auto equipment = a.Equipment("knight");
    const GearPtr disposed = a.Roll("helm");
    disposed->Dispose();
    auto slotless = Gear::Testing::Gear("ring", GearSlot::Accessory, {});
    slotless->SlotConfig = nullptr;
    a.Add(slotless);

    EXPECT_THROW_MESSAGE(equipment->EquipGear(nullptr), Platform::ArgumentNullException,
                         "Value cannot be null.");
    // This check has to come before the ring is rolled: the disposed helm sits in the pool, so
    // that Roll takes the same object and gives it a configuration again.
    EXPECT_THROW_MESSAGE(equipment->EquipGear(disposed), Platform::ArgumentException,
                         "The gear piece has no configuration.");
    EXPECT_THROW_MESSAGE(equipment->EquipGear(a.Roll("ring")), Platform::ArgumentException,
                         "Gear type 'ring' has no slot.");
    EXPECT_EQ(equipment->EquippedGear().Count(), 0);
}

TEST(HeroGear, AnUnknownStatFailsInTheUnitsStats) {
    Armory a;
    a.Add(Gear::Testing::Gear("amulet", GearSlot::Accessory, {Fixed("Luck", 1)}));
    const auto equipment = a.Equipment("knight");
    // The look-up goes through the unit's stats, so a knight must be the player. Binding the
    // amulet accepts the id Luck; the error comes only on equipping.
    a.b.Player("knight");
    EXPECT_THROW_MESSAGE(equipment->EquipGear(a.Roll("amulet")), Platform::KeyNotFoundException,
                         "Stat with id 'Luck' not found.");
}

// The road from a key to a stronger unit: the chest rolls a piece, the pop-up equips it on the
// selected hero, the hero's unit carries it.
TEST(HeroGear, AChestPieceEquippedFromThePopUpStrengthensTheHerosUnit) {
    Armory a;
    const auto equipment = a.Equipment("knight");
    const UnitPtr unit = a.b.Player("knight");
    auto selected = std::make_shared<
        Platform::Rx::ReactiveProperty<std::shared_ptr<IHeroGearEquipmentController>>>(equipment);
    // Replaces real scene loading: the flag tells whether the pop-up is showing. Scene returns a
    // reference, so it needs a member to refer to, here left null.
    struct Loader final : SceneManagement::ISceneLoader {
        void Load(std::optional<std::string>) override { loaded = true; }
        void Unload() override { loaded = false; }
        const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
        bool loaded = false;
        std::shared_ptr<SceneManagement::IScene> scene;
    };
    auto loader = std::make_shared<Loader>();
    auto popUp = std::make_shared<Gear::GearChestPopUpController>(loader, selected);
    auto inventory = std::make_shared<Items::Inventory>();
    inventory->Add("gear-chest-keys", BigDouble(1));
    // With 2 as the first scripted value the chest yields the entry at index 2, boots, hence 1 +
    // 100 = 101 at the end; a helm would give 6.
    auto random = std::make_shared<Platform::Services::ScriptedRandom>(
        Platform::Services::ScriptedRandom{2, 0.5f});
    auto boots = a.b.battle.container->Get<Gear::GearConfig>("boots");
    auto helm = a.b.battle.container->Get<Gear::GearConfig>("helm");
    auto chest = std::make_shared<Gear::GearChestController>(
        std::vector<std::shared_ptr<Gear::GearConfig>>{helm, helm, boots}, popUp, a.factory,
        inventory, random);

    // The order of the two calls matters, since the pop-up gets its piece from the opened chest.
    // The pop-up is loaded by the time OpenChest returns, and equipping from it unloads the scene
    // and completes the task.
    auto opening = chest->OpenChest();
    EXPECT_TRUE(loader->loaded);
    popUp->EquipGear();

    EXPECT_TRUE(opening.IsCompletedSuccessfully());
    EXPECT_FALSE(loader->loaded);
    EXPECT_EQ(HeroBattle::Strength(unit), 101);
    EXPECT_EQ(inventory->GetItemAmount("gear-chest-keys").Value(), BigDouble::Zero);
}

}  // namespace
}  // namespace Qor::Falvenor::Heroes
