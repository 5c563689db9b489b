// A page of 200 widgets, as a shop or battle-pass page holds them: 50 entries, each a rounded
// panel with a game button (face, gradient, shine, bevel, label, selectable animations and its
// palette), a fill bar sliding under a rounded mask, a time-span view on a chip and a badge that
// follows the button, stacked by a vertical layout group in a scroll view. Each iteration is what
// the UI kit does for the page at the end of a frame: a layout pass, placement and the recording
// of every canvas into the draw list; a second benchmark runs whole engine frames (the widgets'
// own work, the layout passes and the recording, handed to the null backend).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/UI/FillBar.h"
#include "common/UI/FollowUiRect.h"
#include "common/UI/TimeSpanView.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"
#include "platform/world/WorldServices.h"
#include "project/Presentation/ColorPalettes/GameColorPalettes.h"
#include "project/Presentation/UI/GameButton.h"
#include "project/Presentation/UI/UiBuild.h"

namespace {

using namespace Qor::Platform;
namespace PUI = Qor::Platform::UI;
namespace Falvenor = Qor::Falvenor;
using namespace Qor::Falvenor::Presentation::UiBuild;

constexpr int Entries = 50;
constexpr int WidgetsPerEntry = 4;

struct Page {
    explicit Page(std::shared_ptr<Render::IRenderBackend> backend)
        : engine(std::make_shared<Tasks::ManualRealTimeClock>()),
          services(World::WorldServices::Install(engine)),
          ui(engine, std::move(backend)) {
        ui.GetInput().SetDefaultScreenSize({720, 1280});
        const auto palettes = Falvenor::ColorPalettes::GameColorPalettes::Create();
        Engine::Scene scene = engine.CreateScene("s_ShopPage");
        Engine::Node& root = scene.CreateRoot("Shop Page");
        root.AddComponent<PUI::Canvas>();
        auto& scaler = root.AddComponent<PUI::CanvasScaler>();
        scaler.SetScaleMode(PUI::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({720, 1280});
        PUI::RectTransform& view = Stretch(root, "Scroll", 16, 16, 16, 120);
        AddImage(view, Color::FromBytes(20, 26, 44), 20);
        view.GetNode().AddComponent<PUI::RectMask>();
        auto& scroll = view.GetNode().AddComponent<PUI::ScrollRect>();
        PUI::RectTransform& content =
            Place(view.GetNode(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto& list = content.GetNode().AddComponent<PUI::VerticalLayoutGroup>();
        list.SetSpacing(10);
        list.SetPadding({12, 12, 12, 12});
        list.SetChildControlSize(true, false);
        list.SetChildForceExpand(true, false);
        content.GetNode().AddComponent<PUI::ContentSizeFitter>().SetVerticalFit(
            PUI::FitMode::PreferredSize);
        scroll.SetContent(&content);
        for (int i = 0; i < Entries; ++i) {
            PUI::RectTransform& entry = Place(content.GetNode(), Format("Offer {0}", i), {0, 1},
                                              {0, 1}, {0, 1}, {0, 0}, {660, 92});
            entry.GetNode().AddComponent<PUI::LayoutElement>().preferredHeight = 92;
            AddImage(entry, Color::FromBytes(44, 58, 98), 16);
            AddLabel(PlaceTopLeft(entry.GetNode(), "Name", {16, 10}, {300, 26}),
                     Format("Chest of the {0}th day", i + 1), 18,
                     Render::HorizontalAlignment::Left);

            // 1: a game button.
            Engine::Node& button =
                PlaceTopLeft(entry.GetNode(), "Buy", {480, 18}, {164, 58}).GetNode();
            Falvenor::Presentation::BuildGameButton(
                button, Format("{0} GEMS", (i + 1) * 10),
                i % 3 == 0 ? palettes.premium : palettes.primary, 20);
            // 2: a fill bar under a rounded mask.
            PUI::RectTransform& track =
                PlaceTopLeft(entry.GetNode(), "Progress", {16, 46}, {300, 20});
            AddImage(track, Color::FromBytes(16, 22, 40), 10);
            track.GetNode().AddComponent<PUI::Mask>();
            PUI::RectTransform& fill =
                Place(track.GetNode(), "Fill", {0, 0}, {0, 1}, {1, 0.5f}, {2, 0}, {296, -4});
            AddImage(fill, Color::FromBytes(112, 196, 255), 8);
            auto& bar = track.GetNode().AddComponent<Qor::UI::FillBar>();
            bar.fillBarTransform = Engine::WeakRef<PUI::RectTransform>(fill);
            bar.Model().Set(static_cast<float>(i % 10) / 10.0f);
            // 3: a time-span view on a chip.
            PUI::RectTransform& chip = PlaceTopLeft(entry.GetNode(), "Timer", {330, 40}, {130, 32});
            AddImage(chip, Color::FromBytes(16, 22, 40), 16);
            PUI::RectTransform& text = Stretch(chip.GetNode(), "Text");
            AddLabel(text, "", 16, Render::HorizontalAlignment::Center,
                     Color::FromBytes(255, 211, 106), Render::FontWeight::Bold);
            text.GetNode().AddComponent<Qor::UI::TimeSpanView>().SetTimespan(
                TimeSpan(0, i, 30, 15));
            // 4: a badge that follows the button.
            PUI::RectTransform& badge =
                Place(entry.GetNode(), "Badge", {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {44, 20});
            AddImage(badge, Color::FromBytes(232, 64, 76), 10);
            AddLabel(Stretch(badge.GetNode(), "Text"), "NEW", 12);
            auto& follow = badge.GetNode().AddComponent<Qor::UI::FollowUiRect>();
            follow.SetTarget(&PUI::RectTransform::Of(button));
            follow.SetDirection({1, 1});
        }
        engine.RunFrames(3);
    }

    Engine::Engine engine;
    World::WorldServices& services;
    PUI::UISystem ui;
};

void BM_LayOutAndRecordAPageOf200Widgets(benchmark::State& state) {
    Page page(nullptr);
    Render::DrawList list;
    for (auto _ : state) {
        list.Clear();
        page.ui.Record(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["widgets"] = Entries * WidgetsPerEntry;
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_LayOutAndRecordAPageOf200Widgets)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_EngineFrameOfAPageOf200Widgets(benchmark::State& state) {
    Page page(std::make_shared<Render::NullRenderBackend>());
    for (auto _ : state) page.engine.Step(1.0f / 60.0f);
    state.counters["widgets"] = Entries * WidgetsPerEntry;
}
BENCHMARK(BM_EngineFrameOfAPageOf200Widgets)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
