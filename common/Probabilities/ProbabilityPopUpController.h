#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Probabilities/IProbabilityPopUpController.h"
#include "common/SceneManagement/ISceneLoader.h"

namespace Qor::Probabilities {

// The odds pop-up's model over the loader of its scene. It owns every entry it made, in its list
// or in its pool of entries given back by Clear (last in, first out).
//
// - Add takes the entry on top of the pool (or a new one), sets it and appends it.
// - Clear pushes every entry onto the pool in list order (the last ends on top) and empties the
//   list; the title stays.
// - LoadPopUp replaces each weight, in list order, by its fraction of the sum of all weights (in
//   32-bit floats, in place: a second LoadPopUp divides again by about 1, and entries added after
//   one keep raw weights; a sum of 0 gives weights that are not finite), then asks the loader to
//   load the scene without a source. Nothing is awaited.
// - UnloadPopUp asks the loader to unload the scene, then does what Clear does.
class ProbabilityPopUpController final : public IProbabilityPopUpController {
public:
    explicit ProbabilityPopUpController(std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader);

    const std::optional<std::string>& Title() const override { return title; }
    const std::vector<std::shared_ptr<Entry>>& Entries() const override { return entries; }
    void SetTitle(std::string value) override { title = std::move(value); }
    void Add(std::string name, float weight, Platform::Color color) override;
    void Clear() override;
    void LoadPopUp() override;
    void UnloadPopUp() override;

private:
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    std::optional<std::string> title;
    std::vector<std::shared_ptr<Entry>> entries;
    std::vector<std::shared_ptr<Entry>> entryPool;
};

}  // namespace Qor::Probabilities
