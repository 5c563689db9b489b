/*
 * Exercises energy from three sides: the system that regenerates and spends it, the inventory
 * decorator that presents it as an item, and the controller that copies it into a save record. The
 * tests set a fake clock and step the engine, because an initialised system checks for refills and
 * for the end of infinite energy in the frame loop. The last refill time is the state that ties it
 * together: it fixes when the next energy comes, and DateTimeOffset::MinValue there has a special
 * meaning.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Energy/EnergyInventoryDecorator.h"
#include "common/Energy/EnergySystem.h"
#include "common/Energy/Saving/EnergySaveData.h"
#include "common/Energy/Saving/EnergySaveDataController.h"
#include "common/Inventory/Inventory.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/support/Assertions.h"

namespace Qor::Energy {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;

const DateTimeOffset Start = DateTimeOffset::Parse("2024-05-01T10:00:00Z");

// One energy a minute up to 5, so the expected values can be worked out by hand.
EnergyConfig FiveEveryMinute() {
    return EnergyConfig{.NewPlayerStartingEnergy = 3,
                        .MaxEnergy = 5,
                        .EnergyRechargeTimeSeconds = 60,
                        .StartLevelEnergyCost = 1};
}

class EnergyTest : public ::testing::Test {
protected:
    // Set in the constructor rather than in SetUp, so member initialisers of a derived fixture
    // that call Make already find the clock at Start.
    EnergyTest() { time->SetFakeNow(Start); }

    std::shared_ptr<EnergySystem> Make(std::int32_t energy, DateTimeOffset lastRefill,
                                       DateTimeOffset infiniteEnd = DateTimeOffset::MinValue) {
        return std::make_shared<EnergySystem>(FiveEveryMinute(), time, energy, lastRefill,
                                              infiniteEnd);
    }
    void Frame() { engine.Step(1.0f / 60.0f); }
    // The clock moves first and the frame follows, so the frame's check sees the new time. The
    // frame's own 1/60 second does not move the fake clock.
    void Advance(double seconds) {
        time->SetFakeNow(time->GetNowUTC() + TimeSpan::FromSeconds(seconds));
        Frame();
    }

    Platform::Engine::Engine engine;
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
};

TEST_F(EnergyTest, ANewPlayerStartsWithTheStartingEnergyAndAPeriodStartingNow) {
    // A last refill at MinValue marks a new player: the energy of 0 passed in gives way to the
    // starting 3, and the first period begins now.
    auto system = Make(0, DateTimeOffset::MinValue);
    EXPECT_EQ(system->Energy().Value(), 3);
    EXPECT_EQ(system->LastEnergyRefillTime().Value(), Start);
    EXPECT_EQ(system->InfiniteEnergyEndTime().Value(), DateTimeOffset::MinValue);
    EXPECT_FALSE(system->HasInfiniteEnergy().Value());
    EXPECT_EQ(system->RefillDuration(), TimeSpan::FromSeconds(60));
}

TEST_F(EnergyTest, SavedValuesAreTakenAsTheyAre) {
    // With a real refill time an energy of 0 is kept as saved. Ten seconds of the 60 have passed,
    // which leaves 50.
    auto system = Make(0, Start - TimeSpan::FromSeconds(10));
    EXPECT_EQ(system->Energy().Value(), 0);
    EXPECT_EQ(system->GetTimeToNextRefill(), TimeSpan::FromSeconds(50));
}

TEST_F(EnergyTest, CatchesUpOnWholePeriodsAndCarriesThePartOne) {
    // 150 seconds are two whole periods and 30 seconds: energy goes from 2 to 4 and the refill
    // time moves on by 120 seconds, not up to now, so the part period is not lost.
    auto system = Make(2, Start - TimeSpan::FromSeconds(150));
    system->Initialize();
    Frame();
    EXPECT_EQ(system->Energy().Value(), 4);
    EXPECT_EQ(system->LastEnergyRefillTime().Value(), Start - TimeSpan::FromSeconds(30));
    EXPECT_EQ(system->GetTimeToNextRefill(), TimeSpan::FromSeconds(30));
    // 30 carried seconds and 29 more make 59, one short of a period.
    Advance(29);
    EXPECT_EQ(system->Energy().Value(), 4);
    Advance(1);
    EXPECT_EQ(system->Energy().Value(), 5);
    Advance(600);
    EXPECT_EQ(system->Energy().Value(), 5);
}

TEST_F(EnergyTest, CatchUpNeverPassesTheMaximum) {
    // Five hours are 300 periods, but the result stops at 5.
    auto system = Make(1, Start - TimeSpan::FromHours(5));
    system->Initialize();
    Frame();
    EXPECT_EQ(system->Energy().Value(), 5);
}

TEST_F(EnergyTest, SpendingFromTheMaximumStartsThePeriodNow) {
    auto full = Make(5, Start - TimeSpan::FromHours(1));
    // The old refill time is an hour back. Had it been kept, the next check would give the spent
    // energy back at once.
    full->Remove(1);
    EXPECT_EQ(full->Energy().Value(), 4);
    EXPECT_EQ(full->LastEnergyRefillTime().Value(), Start);

    const DateTimeOffset earlier = Start - TimeSpan::FromSeconds(20);
    auto partial = Make(4, earlier);
    // Below the maximum a period is already running, so spending leaves its start alone and the 20
    // seconds still count.
    partial->Remove(1);
    EXPECT_EQ(partial->LastEnergyRefillTime().Value(), earlier);
}

TEST_F(EnergyTest, AddHasNoCapAndRegenerationWaitsUntilBelowTheMaximum) {
    auto system = Make(3, Start);
    system->Initialize();
    system->Add(10);
    EXPECT_EQ(system->Energy().Value(), 13);
    Advance(600);
    EXPECT_EQ(system->Energy().Value(), 13);
    // 13 - 9 = 4 crosses from above the maximum to below it, which starts a new period just as
    // spending from exactly 5 does.
    system->Remove(9);
    EXPECT_EQ(system->Energy().Value(), 4);
    EXPECT_EQ(system->LastEnergyRefillTime().Value(), time->GetNowUTC());
    Advance(60);
    EXPECT_EQ(system->Energy().Value(), 5);
}

TEST_F(EnergyTest, NegativeAmountsAndShortfallsAreArgumentErrors) {
    auto system = Make(2, Start);
    EXPECT_THROW_MESSAGE(system->Add(-1), Platform::ArgumentException,
                         "Energy amount must be positive");
    EXPECT_THROW_MESSAGE(system->Remove(-1), Platform::ArgumentException,
                         "Energy amount must be positive");
    // A refused removal takes nothing, not even the 2 that are there.
    EXPECT_THROW_MESSAGE(system->Remove(3), Platform::ArgumentException,
                         "Not enough energy to remove");
    EXPECT_EQ(system->Energy().Value(), 2);
    // Zero is accepted both ways and changes nothing; only amounts below zero are refused.
    system->Add(0);
    system->Remove(0);
    EXPECT_EQ(system->Energy().Value(), 2);
}

TEST_F(EnergyTest, InfiniteEnergyExtendsAndEndsOnTheClock) {
    auto system = Make(2, Start);
    system->Initialize();
    system->AddInfiniteEnergy(60);
    Advance(30);
    // The first grant ends at 60 seconds. Added at second 30, the next one extends that end rather
    // than counting from now: 60 + 60 = 120.
    system->AddInfiniteEnergy(60);
    EXPECT_EQ(system->InfiniteEnergyEndTime().Value(), Start + TimeSpan::FromSeconds(120));
    EXPECT_TRUE(system->HasInfiniteEnergy().Value());
    // While infinite energy lasts, a cost far above the balance is accepted and the balance stays
    // at 2.
    system->Remove(100);
    EXPECT_EQ(system->Energy().Value(), 2);
    EXPECT_EQ(system->GetTimeUntilInfiniteEnergyEnds(), TimeSpan::FromSeconds(90));
    // This reaches second 119. At second 120 the state is already off, so the end time itself is
    // not included.
    Advance(89);
    EXPECT_TRUE(system->HasInfiniteEnergy().Value());
    Advance(1);
    EXPECT_FALSE(system->HasInfiniteEnergy().Value());
    // Ten is more than regeneration can ever reach, so this fails however many periods have passed
    // since Start.
    EXPECT_THROW_MESSAGE(system->Remove(10), Platform::ArgumentException,
                         "Not enough energy to remove");
    // After the end a new grant counts from now.
    Advance(100);
    system->AddInfiniteEnergy(10);
    EXPECT_EQ(system->InfiniteEnergyEndTime().Value(),
              time->GetNowUTC() + TimeSpan::FromSeconds(10));
}

TEST_F(EnergyTest, InitializeResumesSavedInfiniteEnergy) {
    auto system = Make(1, Start, Start + TimeSpan::FromSeconds(5));
    // The saved end lies in the future, but the flag stays off until Initialize looks at it.
    EXPECT_FALSE(system->HasInfiniteEnergy().Value());
    system->Initialize();
    EXPECT_TRUE(system->HasInfiniteEnergy().Value());
    Advance(5);
    EXPECT_FALSE(system->HasInfiniteEnergy().Value());
}

TEST_F(EnergyTest, ResetEmptiesAndTheNextCheckRefillsToTheMaximum) {
    auto system = Make(2, Start);
    system->Initialize();
    system->Reset();
    EXPECT_EQ(system->LastEnergyRefillTime().Value(), DateTimeOffset::MinValue);
    // With the refill time at MinValue the elapsed time is enormous, so the check fills up to 5,
    // not to a new player's 3.
    Frame();
    EXPECT_EQ(system->Energy().Value(), 5);
}

TEST_F(EnergyTest, DisposeStopsRegeneration) {
    auto system = Make(2, Start);
    system->Initialize();
    system->Dispose();
    // Ten minutes would have filled an active system to 5.
    Advance(600);
    EXPECT_EQ(system->Energy().Value(), 2);
}

class EnergyDecoratorTest : public EnergyTest {
protected:
    std::shared_ptr<Items::Inventory> inner = std::make_shared<Items::Inventory>();
    std::shared_ptr<EnergySystem> system = Make(2, Start);
    // Declared last because its initialiser uses inner and system, and members are built in
    // declaration order. Items with the id "energy" go to the system; what follows the prefix in
    // the other ids is a number of seconds.
    EnergyInventoryDecorator inventory{inner, system, "energy", "infinite-energy-"};
};

TEST_F(EnergyDecoratorTest, AddsWholeEnergyAndPublishesIt) {
    std::vector<std::string> faucets;
    auto subscription = inventory.ObserveAdd().Subscribe(
        [&](const Items::InventoryItemEvent& e) { faucets.push_back(e.faucetOrSink); });
    // The fraction is dropped: 2.7 adds 2, giving 4.
    inventory.Add("energy", BigDouble(2.7), "quest");
    inventory.Add("gold", BigDouble(5), "shop");
    EXPECT_EQ(system->Energy().Value(), 4);
    EXPECT_EQ(inventory.GetItemAmount("energy").Value(), BigDouble(4));
    EXPECT_EQ(inventory.GetItem("energy")->Amount(), BigDouble(4));
    EXPECT_EQ(inner->GetItemAmount("gold").Value(), BigDouble(5));
    EXPECT_EQ(faucets, (std::vector<std::string>{"quest", "shop"}));
    // Energy can be looked up by its id but is not listed among the items; only the gold in the
    // inner inventory is.
    ASSERT_EQ(inventory.Items().size(), 1u);
    EXPECT_EQ(inventory.Items()[0]->UniqueId(), "gold");
}

TEST_F(EnergyDecoratorTest, AnInfiniteEnergyItemGrantsTheSecondsInItsId) {
    system->Initialize();
    inventory.Add("infinite-energy-3600", BigDouble(1));
    EXPECT_TRUE(system->HasInfiniteEnergy().Value());
    EXPECT_EQ(system->InfiniteEnergyEndTime().Value(), Start + TimeSpan::FromSeconds(3600));
    EXPECT_TRUE(inventory.CanAfford("energy", BigDouble(1000)));
    EXPECT_TRUE(inventory.TryRemove("energy", BigDouble(1000)));
    EXPECT_EQ(system->Energy().Value(), 2);
    // The grant turns into time on the system at once, so no item is left behind in the inner
    // inventory.
    EXPECT_TRUE(inner->Items().empty());
    Advance(3600);
    EXPECT_FALSE(system->HasInfiniteEnergy().Value());
    // The text after the prefix has to be a number.
    EXPECT_THROW(inventory.Add("infinite-energy-soon", BigDouble(1)), Platform::FormatException);
}

TEST_F(EnergyDecoratorTest, RemovesOnlyWhatCanBeAffordedAndTracksContains) {
    std::vector<std::string> sinks;
    auto subscription = inventory.ObserveRemove().Subscribe(
        [&](const Items::InventoryItemEvent& e) { sinks.push_back(e.faucetOrSink); });
    // This reference follows later changes, so the same property turns false once the energy is
    // gone.
    auto& contains = inventory.ContainsAsReactiveProperty("energy");
    EXPECT_TRUE(contains.Value());
    EXPECT_FALSE(inventory.TryRemove("energy", BigDouble(3), "level"));
    EXPECT_EQ(system->Energy().Value(), 2);
    EXPECT_TRUE(inventory.TryRemove("energy", BigDouble(2), "level"));
    EXPECT_EQ(system->Energy().Value(), 0);
    EXPECT_FALSE(contains.Value());
    EXPECT_FALSE(inventory.Contains("energy"));
    // The refused removal of 3 published nothing; only the one that succeeded did.
    EXPECT_EQ(sinks, (std::vector<std::string>{"level"}));
}

TEST_F(EnergyDecoratorTest, ClearResetsEnergyAndTheInnerInventory) {
    inventory.Add("gold", BigDouble(5));
    inventory.Clear();
    // Energy stays at 0 here because the system was never initialised and no frame runs.
    EXPECT_EQ(system->Energy().Value(), 0);
    EXPECT_EQ(system->LastEnergyRefillTime().Value(), DateTimeOffset::MinValue);
    EXPECT_FALSE(inner->Contains("gold"));
}

TEST(EnergySaveDataLayout, IsThreeMembersOfFourSixteenAndSixteenBytes) {
    EnergySaveData record;
    record.Energy = 7;
    const auto bytes = Platform::Serialization::Serialize(record);
    // One count byte and three length bytes make the first 4, then the members: 4 + 4 + 16 + 16 =
    // 40.
    ASSERT_EQ(bytes.size(), 4u + 4 + 16 + 16);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 4);
    EXPECT_EQ(bytes[2], 16);
    EXPECT_EQ(bytes[3], 16);
    // The first data byte holds the 7, as the lowest byte of the number comes first.
    EXPECT_EQ(bytes[4], 7);
}

TEST_F(EnergyTest, TheSaveControllerCopiesEveryChangeIntoTheRecord) {
    auto system = Make(2, Start);
    auto record = std::make_shared<EnergySaveData>();
    EnergySaveDataController controller(record, system);
    int signals = 0;
    auto subscription = controller.OnSaveDataChangedAsObservable().Subscribe(
        [&](const Platform::Rx::Unit&) { ++signals; });
    // Copies the current state into the record and signals once, before anything has changed.
    controller.Initialize();
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(record->Energy, 2);
    EXPECT_EQ(record->LastEnergyRefillTime, Start);
    system->Add(1);
    system->AddInfiniteEnergy(60);
    EXPECT_EQ(record->Energy, 3);
    EXPECT_EQ(record->InfiniteEnergyEndTime, Start + TimeSpan::FromSeconds(60));
    // One signal from initialising, one from Add and one from AddInfiniteEnergy.
    EXPECT_EQ(signals, 3);
    controller.Dispose();
    // The system moves on to 4, but the disposed controller no longer passes it to the record.
    system->Add(1);
    EXPECT_EQ(record->Energy, 3);
}

}  // namespace
}  // namespace Qor::Energy
