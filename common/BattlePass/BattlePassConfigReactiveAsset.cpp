/*
 * Fills the stored battle pass configuration from the table record that matches the asset's id.
 * Cells are first converted into local values, with settings the table does not hold carried over
 * from the current tracks; the configuration is written only after the last conversion.
 */
#include "common/BattlePass/BattlePassConfigReactiveAsset.h"

#include <array>
#include <string>
#include <utility>

#include "common/CSVParsing/Table.h"
#include "platform/core/Format.h"

namespace Qor::BattlePass {

namespace {

// Probes the typed column names for one track number, for example "RewardsTrack1.Rewards.Int" for
// track 1. One match is enough, and the caller stops counting tracks at the first false.
bool HasTrack(const Parsing::TableItem& item, int track) {
    static constexpr std::array<const char*, 4> typed{
        "RewardsTrack{0}.Rewards.Int", "RewardsTrack{0}.Rewards.Float",
        "RewardsTrack{0}.Rewards.BigNumber", "RewardsTrack{0}.Rewards.String"};
    for (const char* pattern : typed)
        if (item.ContainsKey(Platform::Format(pattern, track))) return true;
    return false;
}

}  // namespace

void BattlePassConfigReactiveAsset::Import(const Parsing::Table& table) {
    using Items::SerializableInventoryItemCollection;
    const Parsing::TableItem& item = table.GetTableItems("Id").At(Id());
    const std::shared_ptr<BattlePassConfig>& current = DefaultValue();

    // The table starts at level 1, so level 0 is put in by hand: cells 100 and 250 become 0, 100,
    // 250.
    std::vector<std::int32_t> required{0};
    for (std::int32_t value : item.GetCollection<std::int32_t>("RequiredProgress"))
        required.push_back(value);

    std::vector<BattlePassConfig::BattlePassTrackConfig> tracks;
    for (int n = 0; HasTrack(item, n); ++n) {
        BattlePassConfig::BattlePassTrackConfig track;
        // Tracks are matched by position, so a track whose number changes in the table takes the
        // unlock flag and product of the track that held that number before.
        if (current && static_cast<std::size_t>(n) < current->Tracks.size()) {
            track.IsUnlockedByDefault = current->Tracks[n].IsUnlockedByDefault;
            track.Purchase = current->Tracks[n].Purchase;
        }
        // The empty reward of level 0 keeps the reward indexes in step with the requirements.
        track.RewardsPerLevel.emplace_back();
        for (auto& rewards : item.GetCollection<SerializableInventoryItemCollection>(
                 Platform::Format("RewardsTrack{0}.Rewards", n)))
            track.RewardsPerLevel.push_back(std::move(rewards));
        tracks.push_back(std::move(track));
    }

    auto repeatable = item.Get<SerializableInventoryItemCollection>("RepeatableRewards");
    const auto repeatableProgress = item.Get<std::int32_t>("RepeatableRewards.RequiredProgress");

    // Everything converted: only now does the configuration change.
    std::shared_ptr<BattlePassConfig> config = current;
    if (!config) {
        config = std::make_shared<BattlePassConfig>();
        config->Id = Id();
    }
    // An existing configuration is changed in place, so holders of the same pointer see the new
    // values too.
    config->RequiredProgressPerLevel = std::move(required);
    config->Tracks = std::move(tracks);
    config->RepeatableRewards = std::move(repeatable);
    config->RepeatableRewardsRequiredProgress = repeatableProgress;
    SetDefaultValue(std::move(config));
}

}  // namespace Qor::BattlePass
