/*
 * Keeps the pop-up stacks and turns them into load flags and a sorting order for the shared
 * background. Load and Unload change a stack at once, then leave the flags to one detached
 * coroutine and the background canvas to another. WantedState derives each flag from the stacks
 * alone, so a repeated refresh is harmless. SetUp has to come before Load and Unload, because
 * SettingsOf throws for a scene missing from its map. Both coroutines hold only a weak reference
 * while they wait and lock it again afterwards, so a pending wait never keeps the controller
 * alive.
 */
#include "common/SceneManagement/PopUpSceneController.h"

#include <utility>

#include "common/SceneManagement/IScene.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/Canvas.h"

namespace Qor::SceneManagement {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::FramePhase;
using Platform::Tasks::Task;

namespace {
// Whether the engine has the scene loaded (polled without the look-up's not-loaded warning).
bool IsLoadedInEngine(const Platform::Engine::EngineHandle& engine, const IScene& scene) {
    const Platform::Engine::Engine* running = engine.TryGet();
    // A vanished engine counts as not loaded, so a wait polling this goes on until its token is
    // cancelled.
    return running != nullptr && running->GetScene(scene.SceneName()).IsLoaded();
}

Platform::UI::Canvas* CanvasOf(const Platform::Engine::EngineHandle& engine, const IScene& scene) {
    Platform::UI::Canvas* canvas = nullptr;
    return scene.TryGetComponentInScene(engine.TryGet(), canvas) ? canvas : nullptr;
}
}  // namespace

PopUpSceneController::PopUpSceneController(std::shared_ptr<Platform::Engine::EngineHandle> engine)
    : engine(Platform::NotNull(std::move(engine), "engine")) {}

PopUpSceneController::~PopUpSceneController() {
    // The ordering run holds no strong reference, so without this it could go on waiting for a
    // controller that no longer exists.
    if (updateBackgroundCts) updateBackgroundCts->Cancel();
}

void PopUpSceneController::SetUp(
    std::shared_ptr<IScene> background, const Settings& settings,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> busy) {
    // The new map is built aside first: a null scene or a repeated name throws here while the
    // previous set-up is still whole.
    std::map<std::string, PopUpSettings, std::less<>> byName;
    for (const auto& [scene, popUpSettings] : settings) {
        if (!scene) throw Platform::ArgumentNullException("popUps");
        if (!byName.emplace(scene->SceneName(), popUpSettings).second)
            throw Platform::ArgumentException(Platform::Format(
                "An item with the same key has already been added. Key: {0}", scene->SceneName()));
    }
    backgroundScene = std::move(background);
    popUps = std::move(byName);
    isAnySceneLoadingOrUnloading = std::move(busy);
    // Flags handed out before this call were created as false, since no names were known; they are
    // worked out again here.
    RefreshFlags();
    StartBackgroundOrdering();
}

void PopUpSceneController::Initialize() {
    // The callback captures a plain this, so the subscription is kept in a member where Dispose
    // can end it.
    backKeyCheck =
        engine->EveryFrame(FramePhase::Update).Subscribe([this](const Platform::Rx::FrameTick&) {
            CheckBackKey();
        });
}

void PopUpSceneController::Dispose() {
    backKeyCheck.Dispose();
    // The stacks are dropped without unload events and without starting a flag refresh.
    popUpStacksByLayer.clear();
    if (updateBackgroundCts) {
        // The source leaves the member before Cancel, so whatever runs in response to the
        // cancellation already finds no current run.
        Platform::Tasks::CancellationSource latest = std::move(*updateBackgroundCts);
        updateBackgroundCts.reset();
        latest.Cancel();
    }
}

std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>>
PopUpSceneController::GetIsSceneLoaded(const std::string& sceneName) {
    // The flag is created once per name and then shared. A refresh only visits flags in this map,
    // and callers see later changes through the object they already hold.
    auto found = isSceneLoaded.find(sceneName);
    if (found == isSceneLoaded.end())
        found = isSceneLoaded
                    .emplace(sceneName, std::make_shared<Platform::Rx::ReactiveProperty<bool>>(
                                            WantedState(sceneName)))
                    .first;
    return found->second;
}

// The reference points into popUps and stays valid only until the next SetUp replaces that map.
const PopUpSceneController::PopUpSettings& PopUpSceneController::SettingsOf(
    const IScene& scene) const {
    if (popUps) {
        const auto found = popUps->find(scene.SceneName());
        if (found != popUps->end()) return found->second;
    }
    throw Platform::KeyNotFoundException(Platform::Format(
        "The given key '{0}' was not present in the dictionary.", scene.SceneName()));
}

PopUpSceneController::Stack& PopUpSceneController::StackOfLayer(std::int32_t layer) {
    // A missing layer gets an empty stack here, and emptied stacks stay in the map, so readers
    // must test the stack itself and not just whether the layer exists.
    return popUpStacksByLayer[layer];
}

void PopUpSceneController::Load(const std::shared_ptr<IScene>& scene, LoadPopUpMode mode,
                                std::optional<std::string> source) {
    if (!scene) throw Platform::ArgumentNullException("scene");
    const PopUpSettings& settings = SettingsOf(*scene);
    if (mode != LoadPopUpMode::Immediate && mode != LoadPopUpMode::Delayed)
        throw Platform::ArgumentOutOfRangeException(
            "mode", Platform::Format("Specified argument was out of the range of valid values. "
                                     "Actual value was {0}.",
                                     static_cast<std::int32_t>(mode)));
    Stack& stack = StackOfLayer(settings.Layer);
    if (mode == LoadPopUpMode::Immediate) {
        stack.push_front(scene);
    } else {
        // The scan starts at the head, so a high enough priority takes over at once. With waiting
        // priorities 5, 3, 1, a new 3 passes 5 and 3 and gives 5, 3, 3, 1, while a new 7 becomes
        // the head.
        auto at = stack.begin();
        while (at != stack.end() && SettingsOf(**at).LoadPriority >= settings.LoadPriority) ++at;
        stack.insert(at, scene);
    }
    // Subscribers already see the new stack through StackOf, but the flags still have their old
    // values until the refresh runs.
    onPopUpLoaded.OnNext(PopUpLoaded{scene, std::move(source)});
    RefreshFlags();
    StartBackgroundOrdering();
}

void PopUpSceneController::Unload(const std::shared_ptr<IScene>& scene) {
    if (!scene) throw Platform::ArgumentNullException("scene");
    Stack& stack = StackOfLayer(SettingsOf(*scene).Layer);
    // Entries are compared by pointer, not by name. For a scene stacked twice, as in A, B, A, one
    // call leaves B, A.
    for (auto at = stack.begin(); at != stack.end(); ++at) {
        if (*at == scene) {
            stack.erase(at);
            break;
        }
    }
    onPopUpUnoaded.OnNext(scene);
    RefreshFlags();
    StartBackgroundOrdering();
}

void PopUpSceneController::UnloadAll(std::int32_t layer) {
    const auto found = popUpStacksByLayer.find(layer);
    if (found == popUpStacksByLayer.end() || found->second.empty()) return;
    // Subscribers may call Load or Unload during the events, which would change the list being
    // walked, so the loop runs over a copy. The real stack is still filled while they run.
    const Stack removed = found->second;
    for (const auto& scene : removed) onPopUpUnoaded.OnNext(scene);
    popUpStacksByLayer[layer].clear();
    RefreshFlags();
}

void PopUpSceneController::UnloadAll() {
    // Taking the keys first fixes the set of layers, so one that a subscriber adds meanwhile is
    // not visited.
    std::vector<std::int32_t> layers;
    for (const auto& [layer, stack] : popUpStacksByLayer) layers.push_back(layer);
    for (std::int32_t layer : layers) UnloadAll(layer);
    RefreshFlags();
}

bool PopUpSceneController::IsEmpty() const {
    for (const auto& [layer, stack] : popUpStacksByLayer)
        if (!stack.empty()) return false;
    return true;
}

bool PopUpSceneController::IsEmpty(std::int32_t layer) { return StackOfLayer(layer).empty(); }

std::vector<std::shared_ptr<IScene>> PopUpSceneController::StackOf(std::int32_t layer) const {
    const auto found = popUpStacksByLayer.find(layer);
    if (found == popUpStacksByLayer.end()) return {};
    return {found->second.begin(), found->second.end()};
}

bool PopUpSceneController::WantedState(const std::string& sceneName) const {
    if (!popUps) return false;
    // The background's name is tested before the pop-up names, so its flag depends on the entries
    // of every layer and not on a head.
    if (backgroundScene && sceneName == backgroundScene->SceneName()) {
        for (const auto& [layer, stack] : popUpStacksByLayer)
            for (const auto& scene : stack)
                if (!scene->HasOwnBackground()) return true;
        return false;
    }
    const auto settings = popUps->find(sceneName);
    if (settings == popUps->end()) return false;
    const auto stack = popUpStacksByLayer.find(settings->second.Layer);
    // With the stack A, B only A is wanted; once A is removed, B is the head and its flag turns
    // true at the next refresh.
    return stack != popUpStacksByLayer.end() && !stack->second.empty() &&
           stack->second.front()->SceneName() == sceneName;
}

std::shared_ptr<IScene> PopUpSceneController::TopPopUp() const {
    // The map is sorted by layer, so walking it backwards meets the highest layer first and can
    // stop at the first negative one. With A in layer 0, nothing in layer 1 and B in layer 2 the
    // result is B; when layer 2 empties it is A.
    for (auto at = popUpStacksByLayer.rbegin(); at != popUpStacksByLayer.rend(); ++at) {
        if (at->first < 0) break;
        if (!at->second.empty()) return at->second.front();
    }
    return nullptr;
}

void PopUpSceneController::RefreshFlags() {
    Platform::Tasks::Forget(UpdateIsSceneLoadedProperties(weak_from_this()));
}

Task<void> PopUpSceneController::UpdateIsSceneLoadedProperties(Weak self) {
    Platform::Tasks::Task<void> postLateUpdate =
        Platform::Tasks::WaitForPhase(FramePhase::PostLateUpdate);
    co_await postLateUpdate;
    auto controller = self.lock();
    if (!controller) co_return;
    // Setting a flag may run the scene manager's subscription; take the flags first.
    std::vector<std::pair<std::string, std::shared_ptr<Platform::Rx::ReactiveProperty<bool>>>>
        flags(controller->isSceneLoaded.begin(), controller->isSceneLoaded.end());
    // The state is worked out right before each Set, so a stack change made by a subscriber of an
    // earlier flag already counts for the later ones.
    for (const auto& [name, flag] : flags) flag->Set(controller->WantedState(name));
}

void PopUpSceneController::StartBackgroundOrdering() {
    // The old run is cancelled before its source is replaced, so at most one run can reach the
    // canvas with a live token.
    if (updateBackgroundCts) updateBackgroundCts->Cancel();
    updateBackgroundCts.emplace();
    Platform::Tasks::Forget(
        UpdateBackgroundSortOrderAfterDelay(weak_from_this(), updateBackgroundCts->Token()));
}

Task<void> PopUpSceneController::UpdateBackgroundSortOrderAfterDelay(Weak self,
                                                                     CancellationToken token) {
    try {
        // The flags change at post-late-update, and the test of the background flag below relies
        // on that. For a request in frame 10, this run goes on at the last point of frame 11, when
        // they have been set.
        Platform::Tasks::Task<void> nextFrame = Platform::Tasks::NextFrame(token);
        co_await nextFrame;
        Platform::Tasks::Task<void> lastPoint =
            Platform::Tasks::WaitForPhase(FramePhase::LastPostLateUpdate, token);
        co_await lastPoint;
        {
            auto controller = self.lock();
            if (!controller) co_return;
            // Only the busy property is captured by the wait; the controller is released first so
            // that it can be destroyed meanwhile.
            auto busy = controller->isAnySceneLoadingOrUnloading;
            controller.reset();
            if (busy && busy->Value()) {
                Platform::Tasks::Task<void> idle =
                    Platform::Tasks::WaitUntil([busy] { return !busy->Value(); }, token);
                co_await idle;
            }
        }
        auto controller = self.lock();
        if (!controller || token.IsCancellationRequested()) co_return;
        if (!controller->backgroundScene) co_return;
        // This flag says that the background is wanted, not that the engine has loaded it, which
        // is why a separate wait for the engine follows.
        if (!controller->GetIsSceneLoaded(controller->backgroundScene->SceneName())->Value())
            co_return;
        std::shared_ptr<IScene> background = controller->backgroundScene;
        const std::shared_ptr<Platform::Engine::EngineHandle> engine = controller->engine;
        // The canvas is a raw pointer, usable only while its guard lives. Once the background
        // scene has been unloaded and loaded again, the guard has expired and the new canvas must
        // be looked up.
        if (controller->backgroundPopUpCanvas == nullptr ||
            controller->backgroundCanvasGuard.expired()) {
            controller.reset();
            Platform::Tasks::Task<void> backgroundLoaded = Platform::Tasks::WaitUntil(
                [engine, background] { return IsLoadedInEngine(*engine, *background); }, token);
            co_await backgroundLoaded;
            controller = self.lock();
            if (!controller) co_return;
            Platform::UI::Canvas* canvas = CanvasOf(*engine, *background);
            if (canvas == nullptr)
                throw Platform::NullReferenceException(
                    "Background scene does not have a Canvas component!");
            controller->backgroundPopUpCanvas = canvas;
            controller->backgroundCanvasGuard = canvas->LifetimeGuard();
        }
        // The top is chosen only after the waits above, so it reflects the stacks as they are now
        // and not as they were at the request.
        std::shared_ptr<IScene> top = controller->TopPopUp();
        if (token.IsCancellationRequested() || !top) co_return;
        controller.reset();
        Platform::Tasks::Task<void> topLoaded = Platform::Tasks::WaitUntil(
            [engine, top] { return IsLoadedInEngine(*engine, *top); }, token);
        co_await topLoaded;
        controller = self.lock();
        if (!controller) co_return;
        Platform::UI::Canvas* topCanvas = CanvasOf(*engine, *top);
        if (topCanvas == nullptr)
            throw Platform::InvalidOperationException(
                "Top pop up does not have a Canvas component! PopUp " + top->SceneName());
        // The background may have been unloaded during the wait for the top scene, and its canvas
        // pointer must not be touched then.
        if (controller->backgroundCanvasGuard.expired()) co_return;
        // A top canvas at order 20 puts the background at 19.
        controller->backgroundPopUpCanvas->SetSortingOrder(topCanvas->SortingOrder() - 1);
    } catch (const Platform::OperationCanceledException&) {
        co_return;  // superseded or disposed
    }
}

void PopUpSceneController::CheckBackKey() {
    if (!(backKeyPressed ? backKeyPressed() : IsBackKeyPressedThisFrame(engine->TryGet()))) return;
    for (auto at = popUpStacksByLayer.rbegin(); at != popUpStacksByLayer.rend(); ++at) {
        if (at->first < 0) break;
        if (at->second.empty()) continue;
        // Unload erases the list entry, so the scene is held by a copy; a reference into the list
        // would dangle when the unload event is raised.
        const std::shared_ptr<IScene> head = at->second.front();
        if (!SettingsOf(*head).CanBeClosedWithBackGesture) continue;
        Unload(head);
        // One press closes one pop-up; going on would also close heads in lower layers.
        return;
    }
}

}  // namespace Qor::SceneManagement
