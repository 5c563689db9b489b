#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/IPageSceneController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/LoadPopUpMode.h"
#include "common/SceneManagement/PageSceneControllerReactiveAsset.h"
#include "common/SceneManagement/PopUpSceneControllerReactiveAsset.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"

namespace Qor::SceneManagement {

// The buttons with which scene content opens and closes scenes. Each takes the engine button on
// its node unless one is set. The three presenters subscribe to the button's clicks through the
// click guard whenever their model loader changes (and only while it is set), so clicks are
// dropped while their scene takes no input.
class SceneButtonBase
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<ISceneLoader>> {
public:
    Platform::UI::Button* GetButton();
    void SetButton(Platform::UI::Button& value) { button = value; }
    // The editor's reset: the button on the same node.
    void ResetButtonInEditor();

protected:
    void OnModelChanged(const std::shared_ptr<ISceneLoader>& model) final;
    virtual void OnClicked(ISceneLoader& loader) = 0;

private:
    Platform::Engine::WeakRef<Platform::UI::Button> button;
};

// Load of the model loader, without a source.
class LoadSceneButton final : public SceneButtonBase {
protected:
    void OnClicked(ISceneLoader& loader) override { loader.Load(); }
};

// Unload of the model loader.
class UnloadSceneButton final : public SceneButtonBase {
protected:
    void OnClicked(ISceneLoader& loader) override { loader.Unload(); }
};

// Opens the model loader's scene through the pop-up controller directly, in the button's own mode
// (so one pop-up can be opened at once from one button and queued from another).
class LoadPopUpButton final : public SceneButtonBase {
public:
    void SetPopUpSceneController(std::shared_ptr<PopUpSceneControllerReactiveAsset> asset) {
        popUpSceneController = std::move(asset);
    }
    void SetLoadPopUpMode(LoadPopUpMode mode) noexcept { loadPopUpMode = mode; }

protected:
    void OnClicked(ISceneLoader& loader) override;

private:
    std::shared_ptr<PopUpSceneControllerReactiveAsset> popUpSceneController;
    LoadPopUpMode loadPopUpMode = LoadPopUpMode::Immediate;
};

// Goes back one page on every click while enabled; not guarded, so it works during an unload.
class PageBackButton final : public Platform::Engine::Component {
public:
    void SetSceneController(std::shared_ptr<PageSceneControllerReactiveAsset> asset) {
        sceneController = std::move(asset);
    }
    Platform::UI::Button* GetButton();
    void SetButton(Platform::UI::Button& value) { button = value; }

protected:
    void OnEnable() override;
    void OnDisable() override { subscription.Dispose(); }

private:
    std::shared_ptr<PageSceneControllerReactiveAsset> sceneController;
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::SceneManagement
