/*
 * Gives the daily-reward tests a repeatable world: a settable clock, a fixed local time zone, an
 * engine to step frames, an inventory and a pop-up the test plays by hand. Make passes the
 * fixture's clock, inventory and pop-up to each controller it builds, so a test moves time with
 * SetNow and reads the effects from those same shared objects. The task returned by Show stays
 * pending until the test calls ClosePopUp or Cancel. SetUp switches the zone of the whole process,
 * so TearDown has to put the old one back.
 */
#pragma once
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DailyLoginRewards/DailyLoginRewardsConfig.h"
#include "common/DailyLoginRewards/DailyLoginRewardsController.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::DailyLoginRewards::Tests {

using Platform::DateTimeOffset;

inline DateTimeOffset At(const char* text) { return DateTimeOffset::Parse(text); }

// A rewards pop-up that stays open until the test closes it, and keeps what each Show asked for.
class ScriptedRewardsPopUp final : public Items::IRewardsPopUpController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::string>& Title() override { return title; }
    const std::vector<ItemPointer>& Rewards() const override { return rewards; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPopUpOpen() override { return open; }
    Platform::Tasks::Task<void> Show(std::vector<ItemPointer> shown, std::string text) override {
        rewards = std::move(shown);
        title.Set(text);
        open.Set(true);
        ++showCount;
        // Every Show needs a new source, because one that has been completed cannot become pending
        // again.
        completion.emplace();
        return completion->Task();
    }
    void ClosePopUp() override {
        open.Set(false);
        if (completion) completion->TrySetResult();
    }
    // Ends the pending task as cancelled instead of finished, so the code awaiting Show sees a
    // cancellation rather than a normal close.
    void Cancel() {
        open.Set(false);
        if (completion) completion->TrySetCanceled();
    }

    // "id:amount,..." of the last Show.
    std::string ShownText() const {
        std::string text;
        for (const auto& item : rewards) {
            if (!text.empty()) text += ",";
            text += item->UniqueId() + ":" + item->Amount().ToString();
        }
        return text;
    }

    int showCount = 0;

private:
    Platform::Rx::ReactiveProperty<std::string> title;
    Platform::Rx::ReactiveProperty<bool> open{false};
    std::vector<ItemPointer> rewards;
    // Empty until the first Show, which is why ClosePopUp and Cancel test it before use.
    std::optional<Platform::Tasks::CompletionSource<>> completion;
};

// Seven rewards "gold:1" ... "gold:7" (reward i gives i + 1 gold and, on the last day, a key).
inline std::shared_ptr<DailyLoginRewardsConfig> SevenDayConfig() {
    auto config = std::make_shared<DailyLoginRewardsConfig>();
    // Days count from 1 but indexes from 0: day 7 lands at index 6, so an index of 7 means one
    // past the last reward.
    for (int day = 1; day <= 7; ++day) {
        std::string text = "gold:" + std::to_string(day);
        if (day == 7) text += ",gear-chest-keys:1";
        config->Rewards.push_back(Items::SerializableInventoryItemCollection::Parse(text));
    }
    return config;
}

// Runs in the Europe/Berlin zone (UTC+1 in January), restoring the process's zone afterwards;
// holds an engine for the frame loop, a fake clock, an inventory and the scripted pop-up.
class DailyLoginRewardsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        // The separate flag tells a variable that was set but empty from one that was not set.
        if (const char* old = std::getenv("TZ")) previous = old;
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        // A July noon in Berlin is UTC+2, hence 120 minutes. A failed ASSERT here skips the test
        // body, but TearDown still runs and restores the zone.
        ASSERT_EQ(At("2024-07-01T12:00:00Z").ToLocalTime().OffsetMinutes(), 120)
            << "the time zone data for Europe/Berlin is missing (the tzdata package)";
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    void SetNow(const char* text) { clock->SetFakeNow(At(text)); }

    // The controller comes back uninitialised; the caller runs Initialize. Controllers made in one
    // test share the inventory, so gold from an earlier one still counts in Gold.
    std::shared_ptr<DailyLoginRewardsController> Make(
        std::int32_t index, DateTimeOffset lastClaim,
        std::shared_ptr<DailyLoginRewardsConfig> config = SevenDayConfig()) {
        return std::make_shared<DailyLoginRewardsController>(config, clock, inventory, lastClaim,
                                                             index, popUp);
    }

    std::string Gold() { return inventory->GetItemAmount("gold").Value().ToString(); }

    Platform::Engine::Engine engine;
    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<ScriptedRewardsPopUp> popUp = std::make_shared<ScriptedRewardsPopUp>();

private:
    std::string previous;
    bool hadZone = false;
};

}  // namespace Qor::DailyLoginRewards::Tests
