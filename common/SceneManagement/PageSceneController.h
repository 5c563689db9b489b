#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/SceneManagement/BackKey.h"
#include "common/SceneManagement/IPageSceneController.h"
#include "common/SceneManagement/ISceneController.h"
#include "platform/engine/EngineHandle.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::SceneManagement {

class IScene;
class PopUpSceneController;
class QorSceneManager;

// Decides which page is current, keeps the history for going back (oldest first, the current
// page last, at most 20 entries, never a page twice), answers the back key and tells listeners
// when a page change has been carried out. It loads nothing: each page's flag (GetIsSceneLoaded)
// is true only for the current page, and the scene manager follows the flags.
//
// A page change makes the new page current at once (the flags change at once) and then waits to
// be carried out: until the scene manager's next loaded or unloaded event, whichever scene it
// concerns, or until the scene manager is next done with all its scene work (its busy flag falls),
// so a change that needs no scene work (A -> B -> A before the update) and a load that fails end
// too. Then OnPageLoaded(previous, new, source) is raised. A newer request or Dispose cancels a
// waiting change, which raises its OnPageLoaded at once.
//
// RequestPageSceneLoad of the current page does nothing; RequestGoBack while a change waits is
// ignored; going back targets the second-to-last history entry, or the initial page when the
// history has no earlier entry, and drops the page it leaves from the history.
//
// Back key, once a frame of the engine it is given while initialised (after the pop-up
// controller's check, which is started first): when it went down (as that engine's UI system read
// it, unless a reader is set), no pop-up is open and the current page allows it, RequestGoBack with
// the source "BackGesture".
//
// Make it with std::make_shared. Main thread only.
class PageSceneController final : public IPageSceneController,
                                  public ISceneController,
                                  public IInitializable,
                                  public Platform::Rx::IDisposable,
                                  public std::enable_shared_from_this<PageSceneController> {
public:
    struct PageSettings {
        bool CanBeClosedWithBackGesture = false;
    };
    using Pages = std::vector<std::pair<std::shared_ptr<IScene>, PageSettings>>;
    static constexpr std::size_t MaxHistory = 20;

    // ArgumentNullException "engine" for none.
    PageSceneController(std::shared_ptr<PopUpSceneController> popUpSceneController,
                        std::shared_ptr<Platform::Engine::EngineHandle> engine);
    ~PageSceneController() override;
    PageSceneController(const PageSceneController&) = delete;
    PageSceneController& operator=(const PageSceneController&) = delete;

    void SetUp(Pages pages, std::shared_ptr<QorSceneManager> sceneManager,
               std::shared_ptr<IScene> initialScene);
    void SetBackKeyReader(BackKeyReader reader) { backKeyPressed = std::move(reader); }

    Platform::Rx::Observable<PageLoaded> OnPageLoaded() override { return onPageLoaded; }
    void RequestPageSceneLoad(const std::shared_ptr<IScene>& scene,
                              std::optional<std::string> source = std::nullopt) override;
    void RequestGoBack(std::optional<std::string> source = std::nullopt) override;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> GetIsSceneLoaded(
        const std::string& sceneName) override;

    void Initialize() override;
    void Dispose() override;

    const std::vector<std::shared_ptr<IScene>>& History() const noexcept { return sceneHistory; }
    const std::shared_ptr<IScene>& CurrentScene() const noexcept { return currentScene.Value(); }
    bool IsWaitingForPageChange() const noexcept { return sceneLoadTask.has_value(); }

private:
    using Weak = std::weak_ptr<PageSceneController>;

    void OnSceneUpdated();
    void CheckBackKey();
    void PageChange(std::shared_ptr<IScene> scene, bool removePreviousSceneFromHistory,
                    std::optional<std::string> source);
    static Platform::Tasks::Task<void> AwaitPageChange(Weak self, Platform::Tasks::Task<void> done,
                                                       std::uint64_t id, PageLoaded change);

    std::shared_ptr<PopUpSceneController> popUpSceneController;
    std::vector<std::shared_ptr<IScene>> sceneHistory;
    std::map<std::string, std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>,
             std::less<>>
        isSceneLoaded;
    Platform::Rx::ReactiveProperty<std::shared_ptr<IScene>> currentScene;
    Platform::Rx::Subject<PageLoaded> onPageLoaded;
    Platform::Rx::CompositeDisposable subscriptions;
    std::map<const IScene*, PageSettings> pages;
    std::optional<Platform::Tasks::CompletionSource<>> sceneLoadTask;
    std::uint64_t sceneLoadId = 0;
    std::shared_ptr<QorSceneManager> sceneManager;
    std::shared_ptr<IScene> initialScene;
    bool isInitialized = false;
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    BackKeyReader backKeyPressed;
};

}  // namespace Qor::SceneManagement
