#pragma once
#include <memory>
#include <string>
#include <utility>

#include "common/SceneManagement/IScene.h"

namespace Qor::SceneManagement {

// The one implementation of IScene: an immutable record made by the scene bootstrapper's binding
// functions. The flag and the transitions are shared with whoever made them.
class Scene final : public IScene {
public:
    Scene(std::string sceneName, Flag shouldBeLoaded, bool neverFullyUnload = false,
          std::shared_ptr<IScreenTransition> showTransition = nullptr,
          std::shared_ptr<IScreenTransition> hideTransition = nullptr, bool hasOwnBackground = true)
        : sceneName(std::move(sceneName)),
          shouldBeLoaded(std::move(shouldBeLoaded)),
          neverFullyUnload(neverFullyUnload),
          showTransition(std::move(showTransition)),
          hideTransition(std::move(hideTransition)),
          hasOwnBackground(hasOwnBackground) {}

    const std::string& SceneName() const override { return sceneName; }
    const Flag& ShouldBeLoaded() const override { return shouldBeLoaded; }
    const std::shared_ptr<IScreenTransition>& HideTransition() const override {
        return hideTransition;
    }
    const std::shared_ptr<IScreenTransition>& ShowTransition() const override {
        return showTransition;
    }
    bool NeverFullyUnload() const override { return neverFullyUnload; }
    bool HasOwnBackground() const override { return hasOwnBackground; }

    // The scene's name, as messages show it.
    std::string ToString() const { return sceneName; }

private:
    std::string sceneName;
    Flag shouldBeLoaded;
    bool neverFullyUnload;
    std::shared_ptr<IScreenTransition> showTransition;
    std::shared_ptr<IScreenTransition> hideTransition;
    bool hasOwnBackground;
};

}  // namespace Qor::SceneManagement
