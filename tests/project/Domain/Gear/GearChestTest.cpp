/*
 * Checks how a gear chest is opened and how its pop-up ends. OpenChest takes a key, waits for the
 * OnChestOpen delivery, rolls a piece with scripted random numbers and shows it; its task stays
 * open until the piece is equipped or dismissed. The Chest fixture wires the controllers to a
 * recording scene loader and recording equipment that write into one log, so the order of calls
 * between them can be compared. Random values must be queued in the order in which they are drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/tasks/CompletionSource.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Gear/GearChestController.h"
#include "project/Domain/Gear/GearChestPopUpController.h"
#include "tests/project/Domain/Gear/GearFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Gear {
namespace {

using Platform::Services::ScriptedRandom;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;
using Testing::Change;
using Testing::GearWorkshop;
using GearPtr = std::shared_ptr<IGearController>;
using EquipmentPtr = std::shared_ptr<Heroes::IHeroGearEquipmentController>;

// Writes "load" and "unload" into the shared log.
class RecordingLoader final : public SceneManagement::ISceneLoader {
public:
    // Keeps a reference, so the log must outlive the loader.
    explicit RecordingLoader(std::vector<std::string>& log) : log(log) {}
    // Logs the source after a colon when one is given, so a plain "load" in a test also shows that
    // none was passed.
    void Load(std::optional<std::string> source) override {
        log.push_back(source ? "load:" + *source : "load");
    }
    void Unload() override { log.push_back("unload"); }
    // The pointer is never set, so callers get an empty one.
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }

private:
    std::vector<std::string>& log;
    std::shared_ptr<SceneManagement::IScene> scene;
};

// Writes "equip:<type id>" into the shared log and keeps the pieces.
class RecordingEquipment final : public Heroes::IHeroGearEquipmentController {
public:
    explicit RecordingEquipment(std::vector<std::string>& log) : log(log) {}
    Platform::Rx::IReadOnlyReactiveDictionary<GearSlot, GearPtr>& EquippedGear() override {
        return equipped;
    }
    void EquipGear(GearPtr gear) override {
        log.push_back("equip:" + gear->Config()->TypeId);
        // The slot of the piece is the key, so a second piece for the same slot takes the place of
        // the first.
        equipped.Set(gear->Config()->SlotConfig->Slot, gear);
    }

private:
    std::vector<std::string>& log;
    Platform::Rx::ReactiveDictionary<GearSlot, GearPtr> equipped;
};

// The chest as the install step wires it: gear types "cap" (Head) and "boots" (Shoes), the
// player's inventory with some keys, a recording pop-up scene and hero equipment.
struct Chest {
    // configs has to be filled before the chest is made, since it is passed to the constructor.
    // Without gear it stays empty, while the keys are still added.
    explicit Chest(int keys, bool withGear = true) {
        if (withGear) {
            configs.push_back(
                workshop.Bind(Testing::Gear("cap", GearSlot::Head, {Change("Wisdom", 0, 10)})));
            configs.push_back(workshop.Bind(Testing::Gear(
                "boots", GearSlot::Shoes, {Change("Agility", 4, 4), Change("MaxHealth", 10, 30)})));
        }
        inventory->Add(std::string(ItemIds::GearChestKeys), BigDouble(keys));
        selectedEquipment->Set(equipment);
        popUp = std::make_shared<GearChestPopUpController>(loader, selectedEquipment);
        chest = std::make_shared<GearChestController>(configs, popUp, workshop.factory, inventory,
                                                      random);
    }

    double Keys() const {
        return inventory->GetItemAmount(std::string(ItemIds::GearChestKeys)).Value().ToDouble();
    }

    // Declared first because the loader and the equipment refer to it; members are built in this
    // order and destroyed in reverse.
    std::vector<std::string> log;
    // Shared by the workshop and the chest, so the type and the stat rolls come from one queue.
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    GearWorkshop workshop{random};
    std::vector<std::shared_ptr<GearConfig>> configs;
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>(log);
    std::shared_ptr<RecordingEquipment> equipment = std::make_shared<RecordingEquipment>(log);
    // A property rather than a fixed pointer, so that a test can change the hero's equipment while
    // the pop-up is open.
    std::shared_ptr<Platform::Rx::ReactiveProperty<EquipmentPtr>> selectedEquipment =
        std::make_shared<Platform::Rx::ReactiveProperty<EquipmentPtr>>();
    std::shared_ptr<GearChestPopUpController> popUp;
    std::shared_ptr<GearChestController> chest;
};

TEST(GearChest, SpendsAKeyRollsAChosenTypeAndEquipsIt) {
    Chest c(2);
    c.random->Enqueue(1).Enqueue(0.5f).Enqueue(1.0f);  // "boots", then its two stat changes

    Task<void> opening = c.chest->OpenChest();

    EXPECT_FALSE(opening.IsCompleted());
    // The key is gone while the player has not decided yet.
    EXPECT_EQ(c.Keys(), 1);
    // Holds its own pointer, as CurrentGear is emptied when the pop-up closes.
    const GearPtr shown = c.popUp->CurrentGear().Value();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Config()->TypeId, "boots");
    EXPECT_EQ(shown->StatChanges().at(0)->Value(), BigDouble(2));
    EXPECT_EQ(shown->StatChanges().at(1)->Value(), BigDouble(20));
    EXPECT_EQ(c.random->Remaining(), 0u);

    c.popUp->EquipGear();

    EXPECT_TRUE(opening.IsCompletedSuccessfully());
    // The scene is unloaded before the gear is equipped.
    EXPECT_EQ(c.log, (std::vector<std::string>{"load", "unload", "equip:boots"}));
    EXPECT_EQ(c.equipment->EquippedGear().At(GearSlot::Shoes), shown);
    EXPECT_EQ(c.popUp->CurrentGear().Value(), nullptr);
}

TEST(GearChest, ADismissedPieceIsDroppedWithoutReturningToThePool) {
    Chest c(1);
    // Index 0 picks "cap", whose single stat change needs one further draw.
    c.random->Enqueue(0).Enqueue(0.0f);
    Task<void> opening = c.chest->OpenChest();
    const GearPtr shown = c.popUp->CurrentGear().Value();

    c.popUp->DismissGear();

    EXPECT_TRUE(opening.IsCompletedSuccessfully());
    EXPECT_EQ(c.log, (std::vector<std::string>{"load", "unload"}));
    EXPECT_EQ(c.equipment->EquippedGear().Count(), 0);
    EXPECT_EQ(c.popUp->CurrentGear().Value(), nullptr);
    EXPECT_EQ(shown->Config()->TypeId, "cap");
    EXPECT_EQ(c.workshop.factory->PooledCount(), 0u);
}

TEST(GearChest, ThePieceIsRolledOnlyAfterTheOpeningDeliveryHasEnded) {
    Chest c(1);
    c.random->Enqueue(0).Enqueue(1.0f);
    CompletionSource<void> animation;
    int deliveries = 0;
    auto subscription = c.chest->OnChestOpen().Subscribe([&](const Platform::Rx::Unit&) {
        ++deliveries;
        // Keeps the delivery, and with it the opening, waiting until animation is completed.
        c.chest->OnChestOpen().Block([&animation] { return animation.Task(); }, 0);
    });

    Task<void> opening = c.chest->OpenChest();

    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(c.Keys(), 0);
    // The key is paid already, but neither the type nor the stat change has been drawn.
    EXPECT_EQ(c.random->Remaining(), 2u);
    EXPECT_EQ(c.popUp->CurrentGear().Value(), nullptr);

    animation.SetResult();

    ASSERT_NE(c.popUp->CurrentGear().Value(), nullptr);
    EXPECT_EQ(c.popUp->CurrentGear().Value()->StatChanges().at(0)->Value(), BigDouble(10));
    c.popUp->DismissGear();
    EXPECT_TRUE(opening.IsCompletedSuccessfully());
}

// Chests that cannot open take no key: the check comes before the payment.
struct RefusalCase {
    const char* name;
    int keys;
    bool withGear;
    bool openingStillRuns;  // a first chest's OnChestOpen delivery is held up by a subscriber
    const char* error;      // nullptr: the task simply ends
    double keysAfter;

    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class GearChestRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GearChestRefusal, KeepsTheKey) {
    const RefusalCase& p = GetParam();
    Chest c(p.keys, p.withGear);
    CompletionSource<void> animation;
    // Has an effect only where a chest gets as far as the delivery, which is the first chest of
    // the third case.
    auto subscription = c.chest->OnChestOpen().Subscribe([&](const Platform::Rx::Unit&) {
        c.chest->OnChestOpen().Block([&animation] { return animation.Task(); }, 0);
    });
    Task<void> first;
    // Uses one of the two keys, so the refused second chest must leave the count at 1.
    if (p.openingStillRuns) first = c.chest->OpenChest();
    const std::size_t drawsBefore = c.random->Remaining();

    Task<void> refused = c.chest->OpenChest();

    // The refusal has to be there as soon as the call returns; nothing is awaited here.
    ASSERT_TRUE(refused.IsCompleted());
    if (p.error == nullptr) {
        EXPECT_TRUE(refused.IsCompletedSuccessfully());
    } else {
        EXPECT_THROW_MESSAGE(refused.Get(), Platform::InvalidOperationException, p.error);
    }
    EXPECT_EQ(c.Keys(), p.keysAfter);
    EXPECT_EQ(c.random->Remaining(), drawsBefore);
    EXPECT_EQ(c.popUp->CurrentGear().Value(), nullptr);
    EXPECT_TRUE(c.log.empty());
}

// A missing key is an ordinary outcome and ends the task without an error, while the other two
// cases fault it. The last one starts with 2 keys, of which the first chest took 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GearChestRefusal,
    ::testing::Values(RefusalCase{"NoKey", 0, true, false, nullptr, 0},
                      RefusalCase{"NoGearConfigured", 1, false, false,
                                  "There is no gear to put into a chest.", 1},
                      RefusalCase{"PreviousChestStillOpening", 2, true, true,
                                  "Cannot execute Invoke while it is already executing", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GearChest, RejectsAnEmptyGearConfiguration) {
    Chest c(1);
    // The message counts from zero: the null second entry is reported as 1.
    EXPECT_THROW_MESSAGE(GearChestController({c.configs[0], nullptr}, c.popUp, c.workshop.factory,
                                             c.inventory, c.random),
                         Platform::ArgumentException, "Gear configuration 1 is empty.");
}

TEST(GearChestPopUp, CompletesOnlyOnceAndOnlyWhenOpen) {
    // The pop-up tests need no key, because they call the pop-up directly.
    Chest c(0);
    c.random->Enqueue(0.0f);
    c.popUp->EquipGear();  // no pop-up was ever opened
    c.popUp->DismissGear();
    EXPECT_TRUE(c.log.empty());

    const GearPtr gear = c.workshop.factory->Create("cap", BigDouble::One);
    Task<bool> shown = c.popUp->OpenPopUp(gear);
    // The first answer decides: the task yields false for a dismissed piece and the later
    // EquipGear changes nothing.
    c.popUp->DismissGear();
    c.popUp->EquipGear();  // the pop-up is already completed

    EXPECT_FALSE(shown.Result());
    EXPECT_EQ(c.log, (std::vector<std::string>{"load", "unload"}));
    EXPECT_EQ(c.equipment->EquippedGear().Count(), 0);
}

TEST(GearChestPopUp, ANewPopUpReplacesTheOpenOneWhoseTaskEndsCanceled) {
    Chest c(0);
    c.random->Enqueue(0.0f).Enqueue(1.0f);
    const GearPtr first = c.workshop.factory->Create("cap", BigDouble::One);
    const GearPtr second = c.workshop.factory->Create("cap", BigDouble::One);

    Task<bool> replaced = c.popUp->OpenPopUp(first);
    // The second pop-up takes over without an unload in between, so there are two loads but one
    // unload at the end.
    Task<bool> latest = c.popUp->OpenPopUp(second);

    EXPECT_TRUE(replaced.IsCanceled());
    EXPECT_EQ(c.popUp->CurrentGear().Value(), second);
    EXPECT_EQ(c.log, (std::vector<std::string>{"load", "load"}));

    c.popUp->EquipGear();

    EXPECT_TRUE(latest.Result());
    EXPECT_EQ(c.log, (std::vector<std::string>{"load", "load", "unload", "equip:cap"}));
    EXPECT_EQ(c.equipment->EquippedGear().At(GearSlot::Head), second);
}

TEST(GearChestPopUp, EquipsWithTheEquipmentSelectedWhenThePopUpCompletes) {
    Chest c(0);
    c.random->Enqueue(0.0f);
    // A separate log shows which of the two equipments received the piece.
    std::vector<std::string> otherLog;
    auto other = std::make_shared<RecordingEquipment>(otherLog);
    Task<bool> shown = c.popUp->OpenPopUp(c.workshop.factory->Create("cap", BigDouble::One));

    // The selection is read at completion, so a change while the pop-up is open counts.
    c.selectedEquipment->Set(other);
    c.popUp->EquipGear();

    EXPECT_TRUE(shown.Result());
    EXPECT_EQ(otherLog, (std::vector<std::string>{"equip:cap"}));
    EXPECT_EQ(c.equipment->EquippedGear().Count(), 0);
}

TEST(GearChestPopUp, EquippingWithoutAHeroFailsAndClosesThePopUp) {
    Chest c(0);
    c.random->Enqueue(0.0f);
    Task<bool> shown = c.popUp->OpenPopUp(c.workshop.factory->Create("cap", BigDouble::One));
    c.selectedEquipment->Set(nullptr);

    // Does not throw here: the error is stored in the task and comes out of Get.
    c.popUp->EquipGear();

    EXPECT_THROW_MESSAGE(shown.Get(), Platform::InvalidOperationException,
                         "There is no hero to equip the gear.");
    EXPECT_EQ(c.popUp->CurrentGear().Value(), nullptr);
    // The scene is unloaded even though the equipping failed.
    EXPECT_EQ(c.log, (std::vector<std::string>{"load", "unload"}));
}

TEST(GearChestPopUp, ANullPieceIsRefused) {
    Chest c(0);
    // The refusal arrives through the task as well, and before the scene is loaded.
    Task<bool> shown = c.popUp->OpenPopUp(nullptr);
    EXPECT_THROW_MESSAGE(shown.Get(), Platform::ArgumentNullException, "Value cannot be null.");
    EXPECT_TRUE(c.log.empty());
}

}  // namespace
}  // namespace Qor::Falvenor::Gear
