/*
 * Runs a private Dear ImGui context on top of an SDL renderer. While visible, it is fed events
 * between frames, and Draw then builds one complete ImGui frame: the timing window first, then a
 * window per added panel. Frame times are recorded even while hidden, so the read-out has data as
 * soon as it is shown. Work on ImGui starts by making this context current, because ImGui and its
 * backends act on a global one.
 */
#include "platform/sdl/DeveloperOverlay.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::Platform::Sdl {

DeveloperOverlay::DeveloperOverlay(SDL_Window* window, SDL_Renderer* renderer)
    : renderer(renderer) {
    if (!window) throw ArgumentNullException("window");
    if (!renderer) throw ArgumentNullException("renderer");
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    // The backends attach to the current context, so this one must be current while they start. An
    // earlier context is put back afterwards, leaving its user undisturbed.
    ImGui::SetCurrentContext(context);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
    if (previous) ImGui::SetCurrentContext(previous);
}

DeveloperOverlay::~DeveloperOverlay() {
    // The backends keep their data in the context, so they shut down while it is current and still
    // exists.
    MakeCurrent();
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
}

void DeveloperOverlay::MakeCurrent() const { ImGui::SetCurrentContext(context); }

void DeveloperOverlay::AddPanel(std::string title, std::function<void()> draw) {
    panels.push_back({std::move(title), std::move(draw)});
}

bool DeveloperOverlay::ProcessEvent(const SDL_Event& event) {
    if (!visible) return false;
    MakeCurrent();
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui works out its capture flags when a frame begins, so the answer reflects the windows as
    // last drawn. Event types outside the cases below are fed to ImGui but never claimed.
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DeveloperOverlay::RecordFrameTime(float seconds) {
    // A ring of 120 entries: with frameCount at 125 the time goes to slot 5, over the oldest one.
    frameTimes[frameCount % frameTimes.size()] = seconds;
    ++frameCount;
}

void DeveloperOverlay::Draw() {
    if (!visible) return;
    MakeCurrent();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    if (ImGui::Begin("Developer", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        const std::size_t count = std::min(frameCount, frameTimes.size());
        float total = 0.0f;
        float worst = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            total += frameTimes[i];
            worst = std::max(worst, frameTimes[i]);
        }
        const float average = count ? total / static_cast<float>(count) : 0.0f;
        ImGui::Text("Frame %.2f ms (%.0f fps)", average * 1000.0f,
                    average > 0.0f ? 1.0f / average : 0.0f);
        ImGui::Text("Worst of last %zu: %.2f ms", count, worst * 1000.0f);
        if (count > 0) {
            // Once the ring is full, the next slot to be written holds the oldest time, so the
            // plot starts there and runs from old to new. Until then the oldest is in slot 0. The
            // scale ends at 0.05 s, or 50 ms.
            const int offset = static_cast<int>(frameCount % frameTimes.size());
            ImGui::PlotLines("##frames", frameTimes.data(), static_cast<int>(count),
                             count == frameTimes.size() ? offset : 0, nullptr, 0.0f, 0.05f,
                             ImVec2(220, 40));
        }
        ImGui::TextDisabled("F1 hides this overlay");
    }
    // Position and size are those of the window being built, so they must be read before End.
    float y = ImGui::GetWindowPos().y + ImGui::GetWindowSize().y + 8.0f;
    ImGui::End();
    for (const Panel& panel : panels) {
        // First shown below the frame-time window, each a little lower than the last.
        ImGui::SetNextWindowPos(ImVec2(8, y), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(280, 200), ImGuiCond_FirstUseEver);
        y += 28.0f;
        if (ImGui::Begin(panel.title.c_str())) {
            try {
                panel.draw();
            } catch (...) {
                // A failing tool must not leave ImGui with a window open or stop the game.
                Log::Exception(std::current_exception(), panel.title);
            }
        }
        // ImGui needs End after each Begin, even when Begin returned false for a collapsed window.
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Qor::Platform::Sdl
