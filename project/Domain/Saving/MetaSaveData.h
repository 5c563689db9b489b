#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Record.h"
#include "project/Domain/Saving/UnvalidatedPurchaseSaveData.h"

namespace Qor::Falvenor::Saving {

// The saved game's record about the player: user ids, first and last session, saves and play
// time, store spending and watched advertisements. Thirteen members, in this order.
//
// Every record holds a user id: the after-read step, which the constructor also runs, gives an
// absent or empty SDKUserId a new random GUID text (36 characters, lower-case, 8-4-4-4-12).
struct MetaSaveData {
    std::optional<std::string> CloudUserId;
    std::optional<std::string> SDKUserId;
    std::optional<std::string> OtherPlatformUserId;
    Platform::DateTimeOffset FirstSessionTimestamp;
    Platform::DateTimeOffset LastSessionTimestamp;
    std::optional<std::string> FirstSessionAppVersion;
    Platform::DateTimeOffset LastSaveTimestamp;
    std::optional<std::string> LastSaveAppVersion;
    std::int32_t SessionCount = 0;
    double TotalPlaytimeSeconds = 0;
    double UnvalidatedIAPSpend = 0;
    std::vector<std::shared_ptr<UnvalidatedPurchaseSaveData>> UnvalidatedPurchases;
    std::int32_t TotalAdsWatchedCount = 0;

    MetaSaveData() { OnDeserialized(); }

    // Gives an absent or empty SDKUserId a new GUID text and every absent purchase entry a new
    // record (in memory the purchase list itself is never absent).
    void OnDeserialized();

    // A new random (version 4) GUID as 36 lower-case characters.
    static std::string NewGuidText();

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(MetaSaveData, CloudUserId), QOR_MEMBER(MetaSaveData, SDKUserId),
            QOR_MEMBER(MetaSaveData, OtherPlatformUserId),
            QOR_MEMBER(MetaSaveData, FirstSessionTimestamp),
            QOR_MEMBER(MetaSaveData, LastSessionTimestamp),
            QOR_MEMBER(MetaSaveData, FirstSessionAppVersion),
            QOR_MEMBER(MetaSaveData, LastSaveTimestamp),
            QOR_MEMBER(MetaSaveData, LastSaveAppVersion), QOR_MEMBER(MetaSaveData, SessionCount),
            QOR_MEMBER(MetaSaveData, TotalPlaytimeSeconds),
            QOR_MEMBER(MetaSaveData, UnvalidatedIAPSpend),
            QOR_MEMBER(MetaSaveData, UnvalidatedPurchases),
            QOR_MEMBER(MetaSaveData, TotalAdsWatchedCount));
    }
};

}  // namespace Qor::Falvenor::Saving
