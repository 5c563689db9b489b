#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/SceneManagement/BackKey.h"
#include "common/SceneManagement/ISceneController.h"
#include "common/SceneManagement/LoadPopUpMode.h"
#include "platform/engine/EngineHandle.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::UI {
class Canvas;
}

namespace Qor::SceneManagement {

class IScene;

// One stack of pop-ups per layer (layers 0 and up); only the head of a stack is shown, the
// others wait under it (unloaded, and loaded again when they come back to the head). The shared
// background scene is wanted while any stacked pop-up, shown or waiting, lacks its own backdrop,
// and its canvas is kept one sorting step below the canvas of the top pop-up (the head of the
// highest non-empty layer). Like the page controller it loads nothing: it gives every pop-up and
// the background a flag, which the scene manager follows.
//
// Flags change at the post-late-update point of the frame of a request (IsEmpty at once).
//
// Background ordering: each Load, Unload and SetUp starts a run that supersedes the one before.
// It waits one frame, then for the frame's last point, then while the scene manager is busy;
// then, when the background is wanted, it waits (each update point) until the background scene
// is loaded and takes its canvas (found once and kept while it lives), then until the top
// pop-up's scene is loaded, and sets the background's sorting order to the top canvas's minus 1. A
// background scene without a canvas ends the run with NullReferenceException "Background scene does
// not have a Canvas component!", a top pop-up without one with InvalidOperationException "Top pop
// up does not have a Canvas component! PopUp <name>"; the sorting order stays as it was (both are
// written to the log).
//
// Back key, once a frame between Initialize and Dispose: from the highest layer down to 0, the
// first layer whose head may be closed with the back gesture closes it; heads that may not are
// passed over.
//
// The engine it is given is where it reads the back key, looks up the scenes and their canvases,
// and whose frames it counts; once that engine is gone nothing counts as loaded and no frame comes.
//
// Make it with std::make_shared. Main thread only.
class PopUpSceneController final : public ISceneController,
                                   public IInitializable,
                                   public Platform::Rx::IDisposable,
                                   public std::enable_shared_from_this<PopUpSceneController> {
public:
    struct PopUpSettings {
        PopUpSettings(bool canBeClosedWithBackGesture = false, std::int32_t loadPriority = 0,
                      std::int32_t layer = 0)
            : Layer(layer),
              CanBeClosedWithBackGesture(canBeClosedWithBackGesture),
              LoadPriority(loadPriority) {}

        std::int32_t Layer;
        bool CanBeClosedWithBackGesture;
        std::int32_t LoadPriority;
    };

    struct PopUpLoaded {
        std::shared_ptr<IScene> scene;
        std::optional<std::string> source;
    };

    using Settings = std::vector<std::pair<std::shared_ptr<IScene>, PopUpSettings>>;
    using Stack = std::list<std::shared_ptr<IScene>>;

    // ArgumentNullException "engine" for none.
    explicit PopUpSceneController(std::shared_ptr<Platform::Engine::EngineHandle> engine);
    ~PopUpSceneController() override;
    PopUpSceneController(const PopUpSceneController&) = delete;
    PopUpSceneController& operator=(const PopUpSceneController&) = delete;

    // ArgumentException when two pop-ups share a name.
    void SetUp(std::shared_ptr<IScene> backgroundScene, const Settings& popUps,
               std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>
                   isAnySceneLoadingOrUnloading);
    void SetBackKeyReader(BackKeyReader reader) { backKeyPressed = std::move(reader); }

    void Initialize() override;
    void Dispose() override;

    // The flag of a pop-up or of the background, made on first request with the name's wanted
    // state (false before SetUp).
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> GetIsSceneLoaded(
        const std::string& sceneName) override;

    // Immediate: to the head of its layer's stack. Delayed: before the first entry of lower
    // priority, else last (equal priorities keep their order). Another mode value is an
    // ArgumentOutOfRangeException for "mode" and changes nothing. A scene not bound as a pop-up
    // is a KeyNotFoundException "The given key '<name>' was not present in the dictionary.".
    // Loading an open pop-up again adds a second entry.
    void Load(const std::shared_ptr<IScene>& scene, LoadPopUpMode mode,
              std::optional<std::string> source = std::nullopt);
    // Removes the first entry of the scene from its stack; OnPopUpUnloaded is raised also when
    // there was none.
    void Unload(const std::shared_ptr<IScene>& scene);
    // OnPopUpUnloaded for each entry from the head down, then the stack is emptied; no background
    // ordering run.
    void UnloadAll();
    void UnloadAll(std::int32_t layer);
    bool IsEmpty() const;
    // Makes the layer's stack when it has none.
    bool IsEmpty(std::int32_t layer);

    Platform::Rx::Observable<PopUpLoaded> OnPopUpLoaded() { return onPopUpLoaded; }
    Platform::Rx::Observable<std::shared_ptr<IScene>> OnPopUpUnloaded() { return onPopUpUnoaded; }

    // The stack of a layer, head first; empty when the layer has none.
    std::vector<std::shared_ptr<IScene>> StackOf(std::int32_t layer) const;
    const std::shared_ptr<IScene>& BackgroundScene() const noexcept { return backgroundScene; }

private:
    using Weak = std::weak_ptr<PopUpSceneController>;

    const PopUpSettings& SettingsOf(const IScene& scene) const;
    Stack& StackOfLayer(std::int32_t layer);
    bool WantedState(const std::string& sceneName) const;
    std::shared_ptr<IScene> TopPopUp() const;
    void RefreshFlags();
    void StartBackgroundOrdering();
    void CheckBackKey();

    static Platform::Tasks::Task<void> UpdateIsSceneLoadedProperties(Weak self);
    static Platform::Tasks::Task<void> UpdateBackgroundSortOrderAfterDelay(
        Weak self, Platform::Tasks::CancellationToken token);

    std::shared_ptr<IScene> backgroundScene;
    Platform::UI::Canvas* backgroundPopUpCanvas = nullptr;
    std::weak_ptr<const void> backgroundCanvasGuard;
    std::optional<std::map<std::string, PopUpSettings, std::less<>>> popUps;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAnySceneLoadingOrUnloading;
    std::optional<Platform::Tasks::CancellationSource> updateBackgroundCts;
    std::map<std::int32_t, Stack> popUpStacksByLayer;
    std::map<std::string, std::shared_ptr<Platform::Rx::ReactiveProperty<bool>>, std::less<>>
        isSceneLoaded;
    Platform::Rx::Subject<PopUpLoaded> onPopUpLoaded;
    Platform::Rx::Subject<std::shared_ptr<IScene>> onPopUpUnoaded;
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    BackKeyReader backKeyPressed;
    Platform::Rx::Disposable backKeyCheck;
};

}  // namespace Qor::SceneManagement
