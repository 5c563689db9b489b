/*
 * Builds a tree of 500 counted UI elements on two canvases, steps the engine once, and then times
 * the recording of that tree into a single draw list that is cleared and reused. The running count
 * decides how much is built: the scroll list stops at a budget, and plain rows in the pop-up make
 * up the rest, so the total comes to 500 even if the earlier parts change a little. Nothing in the
 * tree is altered between iterations, so the figure is that of a screen at rest.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace Qor::Platform;
using namespace Qor::Platform::UI;

// Creates a child node and gives its rectangle a size. The result is a reference to a part of the
// node tree, which callers configure further but do not own. Names may repeat among siblings, as
// the 20 counters show.
RectTransform& Element(Engine::Node& parent, const std::string& name, Vector2 size) {
    RectTransform& rect = RectTransform::Of(parent.CreateChild(name));
    rect.SetSizeDelta(size);
    return rect;
}

// A busy screen of 500 UI elements: a top bar of 20 counters (panel, icon, amount label) and a
// scroll list of 110 entries (panel, icon, label, button with its label) laid out by a vertical
// group under a mask, over a page canvas and a pop-up canvas with a faded group. Each iteration
// is one end-of-frame pass of the UI system: layout, placement and recording of every canvas.
void BM_BuildDrawListOf500UiElements(benchmark::State& state) {
    Engine::Engine engine(std::make_shared<Tasks::ManualRealTimeClock>());
    Engine::Scene scene = engine.CreateScene("Bench");
    UISystem ui(engine);
    // Fixed before any canvas exists, so that every run lays out for the same portrait screen.
    ui.GetInput().SetDefaultScreenSize({1080, 1920});
    int elements = 0;

    Engine::Node& page = scene.CreateRoot("Page");
    page.AddComponent<Canvas>();
    page.AddComponent<CanvasScaler>();
    ++elements;
    RectTransform& bar = Element(page, "TopBar", {0, 120});
    bar.SetAnchors({0, 1}, {1, 1});
    bar.GetNode().AddComponent<Image>().SetColor(Color::FromBytes(30, 30, 40));
    bar.GetNode().AddComponent<HorizontalLayoutGroup>().SetSpacing(4);
    ++elements;
    for (int i = 0; i < 20; ++i) {
        RectTransform& counter = Element(bar.GetNode(), "Counter", {24, 40});
        counter.GetNode().AddComponent<Image>().SetCornerRadius(6);
        Element(counter.GetNode(), "Icon", {16, 16}).GetNode().AddComponent<Image>();
        Label& amount =
            Element(counter.GetNode(), "Amount", {20, 16}).GetNode().AddComponent<Label>();
        amount.SetText("<mspace=0.56em>12.3k</mspace>");
        amount.SetFontSize(14);
        // Counts the panel, its icon and its amount; with the page and the bar, the total after
        // this loop is 62.
        elements += 3;
    }

    RectTransform& view = Element(page, "Scroll", {0, 0});
    view.StretchToParent(10, 10, 10, 140);
    view.GetNode().AddComponent<Image>();
    view.GetNode().AddComponent<RectMask>();
    ScrollRect& scroll = view.GetNode().AddComponent<ScrollRect>();
    RectTransform& content = Element(view.GetNode(), "Content", {0, 0});
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    auto& list = content.GetNode().AddComponent<VerticalLayoutGroup>();
    list.SetSpacing(6);
    // The group sets the width, which is why entries are created with a width of 0, while each
    // keeps its own height of 60.
    list.SetChildControlSize(true, false);
    list.SetChildForceExpand(true, false);
    content.GetNode().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    scroll.SetContent(&content);
    elements += 2;
    // The budget ends this loop before the 110 does. It starts at 64 elements and each entry adds
    // 5, so after 81 entries the count is 469 and another would pass 470. Stacked with gaps of 6,
    // those entries need 81 * 60 + 80 * 6 = 5,340 units of height.
    for (int i = 0; i < 110 && elements + 5 <= 470; ++i) {
        RectTransform& entry = Element(content.GetNode(), "Entry", {0, 60});
        entry.GetNode().AddComponent<Image>().SetColor(Color::FromBytes(40, 44, 60));
        Element(entry.GetNode(), "Icon", {40, 40}).GetNode().AddComponent<Image>();
        Label& title = Element(entry.GetNode(), "Title", {200, 24}).GetNode().AddComponent<Label>();
        title.SetText("Level <color=#FFD700>" + std::to_string(i) + "</color>");
        RectTransform& button = Element(entry.GetNode(), "Claim", {90, 36});
        button.GetNode().AddComponent<Image>();
        button.GetNode().AddComponent<Button>();
        Element(button.GetNode(), "Text", {90, 36})
            .GetNode()
            .AddComponent<Label>()
            .SetText("Claim");
        elements += 5;
    }

    Engine::Node& popUp = scene.CreateRoot("PopUp");
    popUp.AddComponent<Canvas>().SetSortingOrder(10);
    popUp.AddComponent<CanvasGroup>().SetAlpha(0.9f);
    ++elements;
    // The pop-up canvas brought the count to 470, so this adds 30 rows. A larger entry budget
    // above means fewer rows here.
    while (elements < 500) {
        Element(popUp, "Row", {400, 30}).GetNode().AddComponent<Label>().SetText("Reward");
        ++elements;
    }

    // Gives the new components a first frame outside the measurement.
    engine.Step(1.0f / 60.0f);
    Render::DrawList drawList;
    for (auto _ : state) {
        drawList.Clear();
        ui.Record(drawList);
        benchmark::DoNotOptimize(drawList.Commands().data());
    }
    state.counters["elements"] = elements;
    // The list is cleared at the start of an iteration, not at its end, so it still holds the last
    // recording here.
    state.counters["commands"] = static_cast<double>(drawList.Commands().size());
    state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_BuildDrawListOf500UiElements)->Unit(benchmark::kMicrosecond);

}  // namespace
