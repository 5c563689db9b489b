#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/render/DrawList.h"

namespace {

using namespace Qor::Platform;
using namespace Qor::Platform::Render;

// One frame of a busy screen: 500 UI elements, each a rounded panel with a label (a third of
// them amounts in the monospace tag, some with a colour tag), grouped in scroll-list-like clips
// and faded groups, across two canvases. The list is reused frame to frame, as the UI kit does.
void BM_BuildDrawListOf500UiElements(benchmark::State& state) {
    const std::array<std::string, 4> labels{"Gold", "<mspace=0.56em>12.3k</mspace>",
                                            "Level <color=#FFD700>12</color>", "Upgrade"};
    DrawList list;
    TextStyle style;
    style.fontSize = 22;
    style.horizontal = HorizontalAlignment::Center;
    style.vertical = VerticalAlignment::Middle;
    for (auto _ : state) {
        list.Clear();
        list.PushTransform({2.0f, {}});
        for (int element = 0; element < 500; ++element) {
            if (element % 50 == 0) {
                list.SetLayer(element < 250 ? 0 : 10);
                list.PushClip({0, static_cast<float>(element), 540, 400});
                list.PushAlpha(0.9f);
            }
            const float y = static_cast<float>(element % 50) * 18.0f;
            const Rect box{20, y, 200, 16};
            list.FillRect(box, Color::FromBytes(40, 44, 60), 6.0f);
            list.DrawText(labels[static_cast<std::size_t>(element) % labels.size()], box, style,
                          Color::White);
            if (element % 50 == 49) {
                list.PopAlpha();
                list.PopClip();
            }
        }
        list.PopTransform();
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_BuildDrawListOf500UiElements);

}  // namespace
