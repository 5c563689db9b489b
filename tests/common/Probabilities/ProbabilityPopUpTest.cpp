/*
 * Drives the odds controller of a pop-up against a real engine, with a scene loader that writes
 * down what it was asked to do. The fixture puts the controller into a reactive asset and
 * registers a scene built from that asset, so LoadPopUp goes through the loader into an additive
 * scene load and ends in label texts. Some tests stop at the controller and check weights, entry
 * reuse and loader requests, while the scene tests run engine frames first and then read the
 * labels. One test also draws from a weighted pool with scripted numbers, to tie the shown
 * fractions to real draw ranges.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Probabilities/ProbabilityPopUpController.h"
#include "common/Probabilities/ProbabilityPopUpPresenter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/WeightedPools/WeightedItemPool.h"
#include "platform/engine/Engine.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/ui/Label.h"

namespace Qor::Probabilities {
namespace {

using Platform::Color;

// Loads and unloads its scene in the engine, and records the requests.
class EngineSceneLoader final : public SceneManagement::ISceneLoader {
public:
    EngineSceneLoader(Platform::Engine::Engine& engine, std::string name)
        : engine(engine), name(std::move(name)) {}
    // The source, if given, is appended after a space, so a bare "load" in requests proves that
    // the controller passed none.
    void Load(std::optional<std::string> source) override {
        requests.push_back(source ? "load " + *source : "load");
        // This starts the load; it goes on while the engine runs frames, with its task held in a
        // member meanwhile.
        loading = engine.LoadAdditive(name);
    }
    void Unload() override { requests.push_back("unload"); }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }

    std::vector<std::string> requests;

private:
    Platform::Engine::Engine& engine;
    std::string name;
    std::shared_ptr<SceneManagement::IScene> scene;
    Platform::Tasks::Task<void> loading;
};

struct PopUpTest : ::testing::Test {
    PopUpTest() {
        // The scene builder gets the holder and not the controller, so the holder is filled before
        // the scene can be built.
        holder->SetValue(odds);
        engine.RegisterScene("s_ProbabilityPopUp", [this](Platform::Engine::Scene scene) {
            BuildProbabilityPopUpScene(scene, "s_ProbabilityPopUp", holder);
        });
    }

    // Members are built in declaration order: loader keeps a reference to engine and odds is given
    // loader, so engine has to stay first. It is then also destroyed last.
    Platform::Engine::Engine engine;
    std::shared_ptr<EngineSceneLoader> loader =
        std::make_shared<EngineSceneLoader>(engine, "s_ProbabilityPopUp");
    std::shared_ptr<ProbabilityPopUpController> odds =
        std::make_shared<ProbabilityPopUpController>(loader);
    std::shared_ptr<ProbabilityPopUpControllerReactiveAsset> holder =
        ReactiveAssets::LoadAsset<ProbabilityPopUpControllerReactiveAsset>();
};

TEST_F(PopUpTest, TurnsTheWeightsIntoFractionsAndLoadsWithoutASource) {
    odds->Add("common", 1.0f, Color::White);
    odds->Add("rare", 1.0f, Color::White);
    odds->Add("epic", 2.0f, Color::White);
    // The weights sum to 4, giving 1/4, 1/4 and 2/4. These are exact in binary, so the floats can
    // be compared with plain equality.
    odds->LoadPopUp();
    std::vector<float> weights;
    for (const auto& entry : odds->Entries()) weights.push_back(entry->Weight());
    EXPECT_EQ(weights, (std::vector<float>{0.25f, 0.25f, 0.5f}));
    EXPECT_EQ(loader->requests, std::vector<std::string>{"load"});
}

TEST_F(PopUpTest, GivesItsEntriesBackOnUnloadAndReusesTheLastFirst) {
    odds->SetTitle("Chest odds");
    odds->Add("a", 1.0f, Color::White);
    odds->Add("b", 3.0f, Color::Black);
    // Remembers the entry of "b", to recognise it when it is handed out again after the unload.
    const auto last = odds->Entries().back();
    odds->UnloadPopUp();
    EXPECT_TRUE(odds->Entries().empty());
    EXPECT_EQ(odds->Title(), std::optional<std::string>("Chest odds"));
    EXPECT_EQ(loader->requests, std::vector<std::string>{"unload"});
    odds->Add("c", 5.0f, Color::White);
    // The entry given out first is that of "b", the last one returned, now carrying the name and
    // weight of "c". The weight is the raw 5 because no load has divided it.
    EXPECT_EQ(odds->Entries().front(), last);
    EXPECT_EQ(last->Name(), "c");
    EXPECT_EQ(last->Weight(), 5.0f);
}

TEST_F(PopUpTest, ASecondLoadDividesAgainAndLaterEntriesKeepRawWeights) {
    odds->Add("a", 3.0f, Color::White);
    odds->Add("b", 1.0f, Color::White);
    odds->LoadPopUp();
    // Added after the division by 3 + 1 = 4, so "c" keeps its raw 4 and "a" stays at 3/4; adding
    // does not recompute the fractions.
    odds->Add("c", 4.0f, Color::White);
    EXPECT_EQ(odds->Entries()[2]->Weight(), 4.0f);
    EXPECT_EQ(odds->Entries()[0]->Weight(), 0.75f);
}

TEST_F(PopUpTest, ShowsTheOddsInThePopUpScene) {
    odds->SetTitle("Gear chest");
    odds->Add("Common", 1.0f, Color::FromBytes(200, 200, 200));
    odds->Add("Rare", 1.0f, Color::FromBytes(60, 120, 240));
    odds->Add("Epic", 2.0f, Color::FromBytes(170, 70, 220));
    odds->LoadPopUp();
    // The load needs running frames to finish, and the labels are read one frame after that.
    engine.RunUntil([&] { return engine.GetScene("s_ProbabilityPopUp").IsLoaded(); });
    engine.RunFrames(1);

    std::vector<std::string> texts;
    // The labels come in tree order: the title, then a name and a percentage for each entry.
    for (auto* label : engine.GetScene("s_ProbabilityPopUp")
                           .RootNodes()
                           .front()
                           ->GetComponentsInChildren<Platform::UI::Label>())
        texts.push_back(label->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Gear chest", "Common", "25%", "Rare", "25%", "Epic",
                                               "50%"}));
}

// A chest's weighted pool, drawn with the scripted random source, and its odds in the pop-up:
// the fractions shown are the chances of the draws.
TEST_F(PopUpTest, ShowsTheOddsOfAWeightedPool) {
    using Item = WeightedPools::WeightedItem<std::string>;
    auto random = std::make_shared<Platform::Services::ScriptedRandom>();
    WeightedPools::WeightedItemPool<std::string> pool(random);
    pool.Add(Item("Common", 1.0f));
    pool.Add(Item("Rare", 1.0f));
    pool.Add(Item("Epic", 2.0f));
    std::vector<std::string> drawn;
    // The weights lay out ranges up to 1, 2 and 4, and a number on a border belongs to the lower
    // item: 1.0 draws Common, 2.0 Rare, 2.01 Epic. The ends 0 and 4 are valid draws too.
    for (const float r : {0.0f, 1.0f, 1.5f, 2.0f, 2.01f, 4.0f}) {
        random->Enqueue(r);
        drawn.push_back(pool.Draw());
    }
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"Common", "Common", "Rare", "Rare", "Epic", "Epic"}));

    odds->SetTitle("Gear chest");
    // The raw weights are passed on in pool order; LoadPopUp does the division, so range widths of
    // 1, 1 and 2 out of 4 become the shown fractions.
    for (const Item& item : pool.GetItems()) odds->Add(item.Item(), item.Weight(), Color::White);
    odds->LoadPopUp();
    engine.RunUntil([&] { return engine.GetScene("s_ProbabilityPopUp").IsLoaded(); });
    engine.RunFrames(1);
    std::vector<float> weights;
    for (const auto& entry : odds->Entries()) weights.push_back(entry->Weight());
    EXPECT_EQ(weights, (std::vector<float>{0.25f, 0.25f, 0.5f}));
    std::vector<std::string> texts;
    for (auto* label : engine.GetScene("s_ProbabilityPopUp")
                           .RootNodes()
                           .front()
                           ->GetComponentsInChildren<Platform::UI::Label>())
        texts.push_back(label->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Gear chest", "Common", "25%", "Rare", "25%", "Epic",
                                               "50%"}));
}

TEST(ProbabilityPopUpPresenter, WritesPercentagesWithAtMostOneDecimal) {
    EXPECT_EQ(ProbabilityPopUpPresenter::PercentText(0.25f), "25%");
    EXPECT_EQ(ProbabilityPopUpPresenter::PercentText(0.125f), "12.5%");
    // 33.33... is cut to one decimal, while whole percentages such as 25 are written without ".0".
    EXPECT_EQ(ProbabilityPopUpPresenter::PercentText(1.0f / 3.0f), "33.3%");
    EXPECT_EQ(ProbabilityPopUpPresenter::PercentText(1.0f), "100%");
}

}  // namespace
}  // namespace Qor::Probabilities
