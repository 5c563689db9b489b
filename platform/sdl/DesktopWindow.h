#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputState.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/Image.h"
#include "platform/sdl/DeveloperOverlay.h"
#include "platform/sdl/SdlDrawListRenderer.h"
#include "platform/sdl/TtfFonts.h"

namespace Qor::Platform::Sdl {

enum class RendererKind {
    Automatic,  // hardware when SDL has it, else software
    Software,   // SDL's software renderer: the same pixels on every machine (screenshots, tests)
};

struct WindowOptions {
    std::string title = "Falvenor";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool visible = true;  // false: a hidden window, for screenshots and tests
    RendererKind renderer = RendererKind::Automatic;
    bool vsync = true;
    Color clearColor = Color::FromBytes(24, 26, 34);
    std::string regularFont = TtfFonts::DefaultRegular;
    std::string boldFont = TtfFonts::DefaultBold;
};

// The desktop window: SDL video, a window with its renderer, the fonts, the draw-list renderer
// and the developer overlay (F1), and the window's events turned into per-frame input.
// Draw-list units are window units (the window's size in `Input().screenSize`); on a screen with
// more pixels than window units the output is scaled up and text is set at the finer size.
//
// A frame: PumpEvents (once, before the engine reads input), then Render (clears, draws the list
// and the overlay, presents) or RenderToImage (the same without the overlay, returning the
// pixels). Construction failures (no video, no window, a missing font) are
// InvalidOperationExceptions with SDL's reason, or the font's FileNotFoundException/IOException.
// One window at a time; main thread only.
class DesktopWindow final : public Render::IRenderBackend {
public:
    explicit DesktopWindow(WindowOptions options = {});
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Takes every pending window event into the input state; the previous frame's presses,
    // releases and typed text are cleared first. F1 toggles the overlay (and is still reported);
    // events the visible overlay takes do not reach the game.
    const Input::InputState& PumpEvents();
    const Input::InputState& Input() const { return input.State(); }

    const Render::IFontMetrics& FontMetrics() const override { return *fonts; }
    Render::TextureId CreateTexture(const std::string& name, const Render::Image& pixels) override;
    Render::TextureId LoadTexture(const std::string& path) override;
    Vector2 TextureSize(Render::TextureId texture) const override;
    void Render(const Render::DrawList& list) override;

    // Draws `list` as Render does (the overlay only when asked for) and returns the frame's
    // pixels (output pixels, opaque) before presenting it.
    Render::Image RenderToImage(const Render::DrawList& list, bool withOverlay = false);

    void SetClearColor(const Color& color) { clearColor = color; }
    // The overlay; it is told each frame's duration, measured from one presented frame to the
    // next.
    DeveloperOverlay& Overlay() { return *overlay; }

    bool IsSoftwareRenderer() const { return software; }
    // Output pixels per window unit.
    float PixelScale() const;
    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }

private:
    void DrawFrame(const Render::DrawList& list);
    void Present();
    void HandleEvent(const SDL_Event& event);
    Vector2 WindowSize() const;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    Color clearColor;
    std::unique_ptr<TtfFonts> fonts;
    std::unique_ptr<SdlDrawListRenderer> drawer;
    std::unique_ptr<DeveloperOverlay> overlay;
    Input::InputCollector input;
    Uint64 lastPresent = 0;
};

}  // namespace Qor::Platform::Sdl
