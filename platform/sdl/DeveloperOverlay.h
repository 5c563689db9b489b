#pragma once
#include <SDL.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

struct ImGuiContext;

namespace Qor::Platform::Sdl {

// The Dear ImGui developer tools over the game: hidden until toggled (F1 on the desktop
// window), it shows the frame time and the panels that tools add (debug menus, inspectors).
// A panel's function runs between ImGui::Begin and ImGui::End of its own window while the
// overlay is shown, and may call any ImGui widget. The overlay owns its ImGui context and makes
// it current while it works; no ini file is written. Main thread only.
class DeveloperOverlay {
public:
    DeveloperOverlay(SDL_Window* window, SDL_Renderer* renderer);
    ~DeveloperOverlay();
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    bool Visible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    void Toggle() { visible = !visible; }

    // Adds a panel shown in its own window under `title`; panels appear in the order added.
    void AddPanel(std::string title, std::function<void()> draw);

    // Gives an event to ImGui while the overlay is shown; true when ImGui takes it (the pointer
    // is over an overlay window, or a text field has the keyboard), so the game should not.
    bool ProcessEvent(const SDL_Event& event);

    // Records one frame's duration for the frame-time read-out.
    void RecordFrameTime(float seconds);
    // Builds and draws the overlay onto the renderer (nothing while hidden).
    void Draw();

private:
    struct Panel {
        std::string title;
        std::function<void()> draw;
    };
    void MakeCurrent() const;

    SDL_Renderer* renderer;
    ImGuiContext* context = nullptr;
    bool visible = false;
    std::vector<Panel> panels;
    std::array<float, 120> frameTimes{};
    std::size_t frameCount = 0;
};

}  // namespace Qor::Platform::Sdl
