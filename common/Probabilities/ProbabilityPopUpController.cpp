/*
 * Moves entry objects between the list and the pool, so that refilling the pop-up reuses them, and
 * normalises their weights just before the scene is loaded.
 */
#include "common/Probabilities/ProbabilityPopUpController.h"

#include "platform/core/Exceptions.h"

namespace Qor::Probabilities {

ProbabilityPopUpController::ProbabilityPopUpController(
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader)
    : sceneLoader(Platform::NotNull(std::move(sceneLoader), "sceneLoader")) {}

void ProbabilityPopUpController::Add(std::string name, float weight, Platform::Color color) {
    std::shared_ptr<Entry> entry;
    if (entryPool.empty()) {
        entry = std::make_shared<Entry>();
    } else {
        entry = std::move(entryPool.back());
        entryPool.pop_back();
    }
    entry->Set(std::move(name), weight, color);
    entries.push_back(std::move(entry));
}

void ProbabilityPopUpController::Clear() {
    for (auto& entry : entries) entryPool.push_back(std::move(entry));
    // The moves above left only null pointers in the list.
    entries.clear();
}

void ProbabilityPopUpController::LoadPopUp() {
    float sum = 0.0f;
    for (const auto& entry : entries) sum += entry->Weight();
    // The sum is taken in full before any weight is overwritten; weights 1, 1 and 2 become 0.25,
    // 0.25 and 0.5.
    for (const auto& entry : entries)
        entry->Set(entry->Name(), entry->Weight() / sum, entry->Color());
    sceneLoader->Load(std::nullopt);
}

void ProbabilityPopUpController::UnloadPopUp() {
    sceneLoader->Unload();
    Clear();
}

}  // namespace Qor::Probabilities
