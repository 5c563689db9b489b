/*
 * Builds a complete set of pages, pop-ups and a background, and wires the page controller, the
 * pop-up controller and the scene manager together over a fake loader. Each scene takes its wanted
 * flag from the controller that decides about it, and the manager gets all scenes in one list. A
 * test calls Initialize, asks the controllers for changes, lets frames run with Settle or
 * PressBack, and then reads the result through Wanted, History, Stack or the event texts.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/SceneManagement/PageSceneController.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "common/SceneManagement/QorSceneManager.h"
#include "tests/common/SceneManagement/SceneTestSupport.h"

namespace Qor::SceneManagement::Testing {

// Pages "A" (the initial page, not closable with the back key) and "B" .. "V" (closable), pop-ups
// "X", "Y" (layer 0, closable), "Z" (layer 0, not closable, priority 5), "W" (layer 1, not
// closable), "Neg" (layer -1, closable) and "Own" (layer 0, its own backdrop), and the background
// "BG", over the scene manager with the fake loader.
class ControllersTest : public SceneEngineTest {
protected:
    ControllersTest() {
        for (char name = 'A'; name <= 'V'; ++name) {
            const std::string text(1, name);
            auto scene = MakeScene(text, pagesController->GetIsSceneLoaded(text));
            // Closable with the back key for each letter but 'A', the initial page.
            pages.emplace_back(scene, PageSceneController::PageSettings{name != 'A'});
            all.push_back(scene);
        }
        // The settings are closable, priority and layer, in that order: {false, 5, 0} for "Z" is
        // not closable, priority 5, layer 0.
        AddPopUp("X", {true, 0, 0});
        AddPopUp("Y", {true, 0, 0});
        AddPopUp("Z", {false, 5, 0});
        AddPopUp("W", {false, 0, 1});
        AddPopUp("Neg", {true, 0, -1});
        AddPopUp("Own", {true, 0, 0}, true);
        background = std::make_shared<Scene>("BG", popUpController->GetIsSceneLoaded("BG"), true);
        all.push_back(background);
        // The list has to be full before the manager is built, and the manager has to exist before
        // the controllers are set up, since both SetUp calls use it.
        manager = std::make_shared<QorSceneManager>(all, loader, queue);
        pagesController->SetUp(pages, manager, pages.front().first);
        popUpController->SetUp(background, popUps, manager->IsAnySceneLoadingOrUnloading());
        // Both readers look at the same member when they are called, so PressBack reaches the two
        // controllers alike.
        popUpController->SetBackKeyReader([this] { return backPressed; });
        pagesController->SetBackKeyReader([this] { return backPressed; });
        pageEvents = pagesController->OnPageLoaded().Subscribe([this](const PageLoaded& change) {
            // A change from A to B without a source reads "A>B:none". Without a previous page, the
            // part before ">" is "-".
            events.push_back((change.previous ? change.previous->SceneName() : "-") + ">" +
                             change.scene->SceneName() + ":" + change.source.value_or("none"));
        });
    }

    void Initialize() {
        popUpController->Initialize();
        pagesController->Initialize();
        manager->Initialize();
    }
    std::shared_ptr<IScene> Page(char name) {
        // The letter gives the index, so 'C' is page 2. Letters outside 'A' to 'V' have no page.
        return pages[static_cast<std::size_t>(name - 'A')].first;
    }
    // Searches pop-ups only and returns null for an unknown name, which includes "BG".
    std::shared_ptr<IScene> PopUp(const std::string& name) {
        for (const auto& [scene, settings] : popUps)
            if (scene->SceneName() == name) return scene;
        return nullptr;
    }
    // An unknown name also gives false, so a misspelt one looks like a scene that is not wanted.
    bool Wanted(const std::string& name) {
        for (const auto& scene : all)
            if (scene->SceneName() == name) return scene->ShouldBeLoaded()->Value();
        return false;
    }
    std::vector<std::string> History() const {
        std::vector<std::string> names;
        for (const auto& scene : pagesController->History()) names.push_back(scene->SceneName());
        return names;
    }
    std::vector<std::string> Stack(int layer) const {
        std::vector<std::string> names;
        for (const auto& scene : popUpController->StackOf(layer))
            names.push_back(scene->SceneName());
        return names;
    }
    // Runs frames until no page change waits and the manager is idle.
    void Settle() {
        // Runs before the wait, because a request made just now may not yet show in the conditions
        // below, and the wait could then end at once.
        Step();
        engine.RunUntil(
            [this] {
                return !pagesController->IsWaitingForPageChange() &&
                       !manager->IsAnySceneLoadingOrUnloading()->Value() &&
                       !manager->IsUpdatingScenesThisFrame();
            },
            Dt, 200);
    }
    void PressBack() {
        // Holds the key for a single Step, so that it does not count as pressed in later ones.
        backPressed = true;
        Step();
        backPressed = false;
    }

    std::shared_ptr<FakeSceneLoadingController> loader =
        std::make_shared<FakeSceneLoadingController>(log);
    std::shared_ptr<PopUpSceneController> popUpController =
        std::make_shared<PopUpSceneController>(engine.Handle());
    // Takes the pop-up controller in its constructor and so must be declared after it.
    std::shared_ptr<PageSceneController> pagesController =
        std::make_shared<PageSceneController>(popUpController, engine.Handle());
    PageSceneController::Pages pages;
    PopUpSceneController::Settings popUps;
    std::shared_ptr<Scene> background;
    QorSceneManager::Scenes all;
    std::shared_ptr<QorSceneManager> manager;
    bool backPressed = false;
    Log events;
    // Last of the members above that it depends on, so the subscription ends before events is
    // destroyed.
    Platform::Rx::Disposable pageEvents;

private:
    // Enters the pop-up in both lists: popUps with its settings for the controller, and all for
    // the manager.
    void AddPopUp(const std::string& name, PopUpSceneController::PopUpSettings settings,
                  bool ownBackground = false) {
        auto scene = std::make_shared<Scene>(name, popUpController->GetIsSceneLoaded(name), false,
                                             nullptr, nullptr, ownBackground);
        popUps.emplace_back(scene, settings);
        all.push_back(scene);
    }
};

}  // namespace Qor::SceneManagement::Testing
