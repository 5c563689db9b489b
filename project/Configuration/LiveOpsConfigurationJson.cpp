/*
 * Converts the lucky wheels, the lucky draws, the battle pass and its quests between their records
 * and JSON, with one writing and one reading function for each. Both directions share the name
 * tables and the item's shape, so a changed field or name has to change on both sides or written
 * files stop loading. Writers build ordered JSON straight from the records; readers walk a
 * ConfigurationValue, check values as they take them and report a bad one at its place in the
 * file.
 */
#include "project/Configuration/LiveOpsConfigurationJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "project/Domain/Quests/GameQuestCondition.h"

namespace Qor::Falvenor::Configuration {

namespace {

using Json = nlohmann::ordered_json;
using LiveOpsEvents::LuckyWheel::LuckyWheelConfig;
using LiveOpsEvents::LuckyWheel::LuckyWheelConfigList;
using LuckyDraw::LuckyDrawConfig;
using LuckyDraw::LuckyDrawConfigCollection;
using LuckyDraw::LuckyDrawItemConfig;

// In the order of LuckyDrawItemConfig::Rarity, because the enumeration's number is the index: the
// writer looks the name up by it and the reader casts the found index back, so "Epic" at index 1
// becomes the enumerator with value 1. Reordering the table would change the rarities read from
// existing files.
constexpr std::array<std::string_view, 3> RarityNames{"Rare", "Epic", "Legendary"};
// In the order of BattlePassQuestConfig::ResetMode and Quests::GameQuestEvent.
constexpr std::array<std::string_view, 3> QuestResetNames{"BattlePass", "Daily", "Weekly"};
// A value beyond the last name makes at() throw std::out_of_range while writing, so a new event
// needs its name added here and the array's size raised.
constexpr std::array<std::string_view, 4> QuestEventNames{"EnemyDefeated", "StageCleared",
                                                          "ChestOpened", "LevelGained"};

// A number when the double holds the value as BigDouble reads it back, else BigDouble's text.
Json Big(const BigDouble& value) {
    // A value is written as a number only if it passes both tests: the double is finite, since
    // JSON cannot hold infinity, and it converts back to an equal BigDouble. So 2500 stays a
    // number, while 1.5e400 falls through to the text.
    const double number = value.ToDouble();
    if (std::isfinite(number) && BigDouble(number) == value) return number;
    // dump() prints the mantissa with enough digits to read back exactly, where a fixed number of
    // decimals could lose some; mantissa 1.5 and exponent 400 give "1.5e400".
    return Json(value.Mantissa()).dump() + "e" + std::to_string(value.Exponent());
}

// A float as the shortest decimal that reads back as the same float.
Json Single(float value) {
    // Widening directly would show the float's rounding: 0.1f becomes 0.10000000149011612 as a
    // double. Here to_chars gives "0.1", and the double parsed from that is written as 0.1. The
    // buffer is long enough for any float's shortest form.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    // to_chars writes no terminating zero, so the text is copied into a string of its exact length
    // before strtod reads it.
    return std::strtod(std::string(text.data(), end).c_str(), nullptr);
}

Json Item(const Items::SerializableInventoryItem& item) {
    return {{"UniqueId", item.UniqueId()}, {"Amount", Big(item.Amount())}};
}

Json ItemList(const Items::SerializableInventoryItemCollection& items) {
    // Starting from Json::array() keeps an empty collection as [], where a default Json value
    // would be written as null.
    Json list = Json::array();
    for (const auto& item : items) list.push_back(Item(item));
    return list;
}

// Zero is a valid amount and only a negative one is refused, with the failure placed on the Amount
// field and not on the whole item.
Items::SerializableInventoryItem ReadItem(const ConfigurationValue& value) {
    value.ExpectObject({"UniqueId", "Amount"});
    const BigDouble amount = value.Field("Amount").Big();
    if (amount < BigDouble(0)) value.Field("Amount").Fail("expected a number of at least 0");
    return {value.Field("UniqueId").Id(), amount};
}

// Keeps the file's order, which matters for a draw's cost, and makes no demand on the length; a
// caller that needs at least one item checks that first, as ReadLuckyDraws does.
Items::SerializableInventoryItemCollection ReadItemList(const ConfigurationValue& value) {
    std::vector<Items::SerializableInventoryItem> items;
    value.ForEach(
        [&items](const ConfigurationValue& item, std::size_t) { items.push_back(ReadItem(item)); });
    return Items::SerializableInventoryItemCollection(std::move(items));
}

float Weight(const ConfigurationValue& value) {
    const float weight = value.Float();
    if (weight < 0.0f) value.Fail("expected a weight of at least 0");
    return weight;
}

// Claims the id in the caller's set while reading it, so of two entries with the same id the
// second is reported. The set must live through the whole walk over one file and start empty for
// the next.
std::string UniqueId(const ConfigurationValue& value, std::set<std::string, std::less<>>& ids) {
    std::string id = value.Id();
    if (!ids.insert(id).second) value.Fail("the id '" + id + "' is used twice");
    return id;
}

}  // namespace

Json LuckyWheelsJson(const LuckyWheelConfigList& list) {
    Json wheels = Json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Wheels are held by pointer, so an entry can be null and has to be caught before the
        // dereference below; the message gives its index, as in "luckyWheels[2]: missing" for the
        // third wheel.
        if (!list[i])
            throw Platform::ArgumentException("luckyWheels[" + std::to_string(i) + "]: missing");
        const LuckyWheelConfig& wheel = *list[i];
        Json rewards = Json::array();
        for (const auto& segment : wheel.Rewards)
            rewards.push_back({{"RewardItems", ItemList(segment.RewardItems)},
                               {"Weight", Single(segment.Weight)},
                               {"IsHighlighted", segment.IsHighlighted}});
        wheels.push_back({{"Id", wheel.Id},
                          {"CostPerSpin", Item(wheel.CostPerSpin)},
                          {"AdSpinAmount", wheel.AdSpinAmount},
                          {"FreeSpinAmount", wheel.FreeSpinAmount},
                          {"Rewards", rewards}});
    }
    return wheels;
}

Json LuckyDrawsJson(const LuckyDrawConfigCollection& collection) {
    Json configs = Json::array();
    for (const LuckyDrawConfig& draw : collection) {
        Json costs = Json::array();
        for (const auto& cost : draw.CostPerSpin) costs.push_back(ItemList(cost));
        Json slots = Json::array();
        for (const auto& slot : draw.Items)
            slots.push_back({{"Rewards", ItemList(slot.Rewards)},
                             {"Weight", Single(slot.Weight)},
                             {"ItemRarity", std::string(RarityNames.at(
                                                static_cast<std::size_t>(slot.ItemRarity)))}});
        configs.push_back({{"Id", draw.Id},
                           {"Title", draw.Title},
                           {"MainRewardItemId", draw.MainRewardItemId},
                           {"CostPerSpin", costs},
                           {"Items", slots}});
    }
    return {{"configs", configs}};
}

// Writes the configuration as it stands, without calling Validate; that check is made in
// ReadBattlePass. A track without a purchase gets an empty ProductId, which the reader turns back
// into a track without one.
Json BattlePassJson(const BattlePass::BattlePassConfig& config) {
    Json tracks = Json::array();
    for (const auto& track : config.Tracks) {
        Json levels = Json::array();
        for (const auto& rewards : track.RewardsPerLevel) levels.push_back(ItemList(rewards));
        tracks.push_back({{"IsUnlockedByDefault", track.IsUnlockedByDefault},
                          {"ProductId", track.Purchase ? track.Purchase->Id() : std::string()},
                          {"RewardsPerLevel", levels}});
    }
    return {{"Id", config.Id},
            {"Title", config.Title},
            {"RequiredProgressPerLevel", config.RequiredProgressPerLevel},
            {"Tracks", tracks},
            {"RepeatableRewards", ItemList(config.RepeatableRewards)},
            {"RepeatableRewardsRequiredProgress", config.RepeatableRewardsRequiredProgress}};
}

std::shared_ptr<LuckyWheelConfigList> ReadLuckyWheels(const ConfigurationValue& root) {
    auto list = std::make_shared<LuckyWheelConfigList>();
    std::set<std::string, std::less<>> ids;
    root.ForEach([&](const ConfigurationValue& entry, std::size_t) {
        entry.ExpectObject({"Id", "CostPerSpin", "AdSpinAmount", "FreeSpinAmount", "Rewards"});
        auto wheel = std::make_shared<LuckyWheelConfig>();
        wheel->Id = UniqueId(entry.Field("Id"), ids);
        wheel->CostPerSpin = ReadItem(entry.Field("CostPerSpin"));
        wheel->AdSpinAmount = entry.Field("AdSpinAmount").Integer(0);
        wheel->FreeSpinAmount = entry.Field("FreeSpinAmount").Integer(0);
        entry.Field("Rewards").ForEach([&wheel](const ConfigurationValue& segment, std::size_t) {
            segment.ExpectObject({"RewardItems", "Weight", "IsHighlighted"});
            // The values are positional, so they must stay in the order the segment takes them.
            // Braces also evaluate from left to right, so a bad RewardItems is met before a bad
            // Weight.
            wheel->Rewards.push_back({ReadItemList(segment.Field("RewardItems")),
                                      Weight(segment.Field("Weight")),
                                      segment.Field("IsHighlighted").Boolean()});
        });
        list->push_back(std::move(wheel));
    });
    return list;
}

std::shared_ptr<LuckyDrawConfigCollection> ReadLuckyDraws(const ConfigurationValue& root) {
    root.ExpectObject({"configs"});
    auto collection = std::make_shared<LuckyDrawConfigCollection>();
    std::set<std::string, std::less<>> ids;
    root.Field("configs").ForEach([&](const ConfigurationValue& entry, std::size_t) {
        entry.ExpectObject({"Id", "Title", "MainRewardItemId", "CostPerSpin", "Items"});
        LuckyDrawConfig draw;
        draw.Id = UniqueId(entry.Field("Id"), ids);
        draw.Title = entry.Field("Title").Text();
        draw.MainRewardItemId = entry.Field("MainRewardItemId").Text();
        const ConfigurationValue costs = entry.Field("CostPerSpin");
        // The two emptiness checks catch different shapes: [] fails here on the whole field, while
        // [[]] passes and then fails on its first entry inside the loop.
        if (costs.ArraySize() == 0) costs.Fail("expected at least one cost per spin");
        costs.ForEach([&draw](const ConfigurationValue& cost, std::size_t) {
            if (cost.ArraySize() == 0) cost.Fail("expected at least one item");
            draw.CostPerSpin.push_back(ReadItemList(cost));
        });
        entry.Field("Items").ForEach([&draw](const ConfigurationValue& slot, std::size_t) {
            slot.ExpectObject({"Rewards", "Weight", "ItemRarity"});
            LuckyDrawItemConfig item;
            item.Rewards = ReadItemList(slot.Field("Rewards"));
            item.Weight = Weight(slot.Field("Weight"));
            item.ItemRarity = static_cast<LuckyDrawItemConfig::Rarity>(
                slot.Field("ItemRarity").EnumIndex(RarityNames));
            draw.Items.push_back(std::move(item));
        });
        collection->Configs.push_back(std::move(draw));
    });
    return collection;
}

Json BattlePassQuestsJson(
    const std::vector<std::shared_ptr<const BattlePass::BattlePassQuestConfig>>& quests) {
    Json list = Json::array();
    for (const auto& quest : quests) {
        // The file can only express an event, an amount and a description, so a condition of
        // another type cannot be written. The cast also yields null for a quest without a
        // condition, which ends in the same exception.
        const auto condition =
            std::dynamic_pointer_cast<const Quests::GameQuestConditionConfig>(quest->Condition);
        if (!condition)
            throw Platform::InvalidOperationException("Quest " + quest->Id +
                                                      " does not count a game event");
        list.push_back({{"Id", quest->Id},
                        {"GroupId", quest->GroupId},
                        {"Reset", QuestResetNames.at(static_cast<std::size_t>(quest->Reset))},
                        {"ShowOrder", quest->ShowOrder},
                        {"RewardedBattlePassProgress", quest->RewardedBattlePassProgress},
                        {"Event", QuestEventNames.at(static_cast<std::size_t>(condition->Event()))},
                        {"RequiredAmount", Big(condition->RequiredAmount())},
                        {"Description", condition->Description()}});
    }
    return {{"Quests", list}};
}

std::vector<std::shared_ptr<BattlePass::BattlePassQuestConfig>> ReadBattlePassQuests(
    const ConfigurationValue& root) {
    root.ExpectObject({"Quests"});
    std::vector<std::shared_ptr<BattlePass::BattlePassQuestConfig>> quests;
    // Not the transparent set that UniqueId takes, so that helper cannot be called with it and the
    // duplicate check is made inline below.
    std::set<std::string> ids;
    root.Field("Quests").ForEach([&](const ConfigurationValue& entry, std::size_t) {
        entry.ExpectObject({"Id", "GroupId", "Reset", "ShowOrder", "RewardedBattlePassProgress",
                            "Event", "RequiredAmount", "Description"});
        auto quest = std::make_shared<BattlePass::BattlePassQuestConfig>();
        const ConfigurationValue id = entry.Field("Id");
        quest->Id = id.Id();
        if (!ids.insert(quest->Id).second) id.Fail("the id '" + quest->Id + "' is used twice");
        quest->GroupId = entry.Field("GroupId").Text();
        quest->Reset = static_cast<BattlePass::BattlePassQuestConfig::ResetMode>(
            entry.Field("Reset").EnumIndex(QuestResetNames));
        quest->ShowOrder = entry.Field("ShowOrder").Integer();
        quest->RewardedBattlePassProgress = entry.Field("RewardedBattlePassProgress").Integer(0);
        const auto event =
            static_cast<Quests::GameQuestEvent>(entry.Field("Event").EnumIndex(QuestEventNames));
        const ConfigurationValue required = entry.Field("RequiredAmount");
        const BigDouble amount = required.Big();
        // The negated comparison refuses whatever does not compare above 0: 0 and -5 fail, 1
        // passes. An item's amount may be 0, a quest's requirement may not.
        if (!(amount > BigDouble(0))) required.Fail("expected an amount above 0");
        quest->Condition = std::make_shared<const Quests::GameQuestConditionConfig>(
            entry.Field("Description").Text(), event, amount);
        quests.push_back(std::move(quest));
    });
    return quests;
}

std::shared_ptr<BattlePass::BattlePassConfig> ReadBattlePass(const ConfigurationValue& root) {
    root.ExpectObject({"Id", "Title", "RequiredProgressPerLevel", "Tracks", "RepeatableRewards",
                       "RepeatableRewardsRequiredProgress"});
    auto config = std::make_shared<BattlePass::BattlePassConfig>();
    config->Id = root.Field("Id").Id();
    config->Title = root.Field("Title").Text();
    root.Field("RequiredProgressPerLevel")
        .ForEach([&config](const ConfigurationValue& value, std::size_t) {
            config->RequiredProgressPerLevel.push_back(value.Integer());
        });
    root.Field("Tracks").ForEach([&config](const ConfigurationValue& entry, std::size_t) {
        entry.ExpectObject({"IsUnlockedByDefault", "ProductId", "RewardsPerLevel"});
        BattlePass::BattlePassConfig::BattlePassTrackConfig track;
        track.IsUnlockedByDefault = entry.Field("IsUnlockedByDefault").Boolean();
        const std::string product = entry.Field("ProductId").Text();
        if (!product.empty())
            track.Purchase =
                std::make_shared<InAppPurchases::ConsumableInAppPurchaseReactiveAsset>(product);
        entry.Field("RewardsPerLevel")
            .ForEach([&track](const ConfigurationValue& level, std::size_t) {
                track.RewardsPerLevel.push_back(ReadItemList(level));
            });
        config->Tracks.push_back(std::move(track));
    });
    config->RepeatableRewards = ReadItemList(root.Field("RepeatableRewards"));
    config->RepeatableRewardsRequiredProgress =
        root.Field("RepeatableRewardsRequiredProgress").Integer(0);
    // Validate looks at the finished configuration, so it runs after the fields are set. It is
    // given no place in the file, so its message is passed on through the root; failures of single
    // fields arise outside this try and keep their own place.
    try {
        config->Validate();
    } catch (const Platform::Exception& error) {
        root.Fail(error.what());
    }
    return config;
}

}  // namespace Qor::Falvenor::Configuration
