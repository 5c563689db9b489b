/*
 * Keeps the saved record of won slots equal to what the draws hold. Data flows one way, from each
 * draw into the record: a change in the number of won slots rewrites that draw's whole list and
 * requests a save. A draw must therefore already hold its saved slots when Initialize runs,
 * because the stored list is overwritten at once.
 */
#include "common/LiveOpsEvents/LuckyDraw/Saving/LuckyDrawSaveDataController.h"

#include <string>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::LuckyDraw {

namespace {

// Lets the null check run before the base class receives the record.
std::shared_ptr<LuckyDrawSaveData> CheckedSaveData(std::shared_ptr<LuckyDrawSaveData> saveData) {
    return Platform::NotNull(std::move(saveData), "saveData");
}

}  // namespace

LuckyDrawSaveDataController::LuckyDrawSaveDataController(
    std::shared_ptr<LuckyDrawSaveData> saveData,
    std::vector<std::shared_ptr<ILuckyDrawController>> luckyDraws)
    : SaveDataController(CheckedSaveData(std::move(saveData))), luckyDraws(std::move(luckyDraws)) {
    for (const auto& draw : this->luckyDraws)
        if (!draw) throw Platform::ArgumentNullException("luckyDraws");
}

// Ends the callbacks, which use raw pointers to this and to the draws, while the draws are still
// held.
LuckyDrawSaveDataController::~LuckyDrawSaveDataController() { subscriptions.Clear(); }

void LuckyDrawSaveDataController::Initialize() {
    // Makes a repeated call replace the subscriptions instead of doubling them.
    subscriptions.Clear();
    auto& lists = SaveData()->ClaimedSlotsSinceLastEventStartById;
    for (const auto& draw : luckyDraws) {
        const std::string id = draw->Config().Id;
        if (!lists.Find(id)) lists.Add(id, {});
        ILuckyDrawController* const mirrored = draw.get();
        subscriptions.Add(draw->ClaimedSlots().ObserveCountChanged(true).Subscribe(
            [this, id, mirrored](const int&) {
                auto& stored = SaveData()->ClaimedSlotsSinceLastEventStartById;
                if (!stored.Find(id)) stored.Add(id, {});
                // Copies the full list instead of appending, so a restart that clears the draw
                // also empties the stored list.
                stored.Find(id)->assign(mirrored->ClaimedSlots().Items().begin(),
                                        mirrored->ClaimedSlots().Items().end());
                Save();
            }));
    }
    SetIsInitialized(true);
}

void LuckyDrawSaveDataController::Dispose() {
    subscriptions.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::LuckyDraw
