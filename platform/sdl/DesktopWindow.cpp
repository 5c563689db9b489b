/*
 * Owns an SDL window and renderer and runs the frame around them. Events are polled into an input
 * collector, with the overlay getting the first chance to take each one; the collector's state is
 * what callers read. Drawing goes the other way: a draw list is checked, drawn over the clear
 * colour, optionally covered by the overlay, and presented. Presenting also times the frame and
 * hands the duration to the overlay. Fonts, drawer and overlay use the window, the renderer or
 * each other, so they are built after what they use and released before it.
 */
#include "platform/sdl/DesktopWindow.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform::Sdl {

namespace {

// Several SDL codes can share one key: the back key counts as Escape and the keypad's Enter as
// Enter. Codes outside the table give nullopt, and the caller then drops the key event; typed
// characters still arrive through SDL_TEXTINPUT.
std::optional<Input::Key> KeyOf(SDL_Keycode code) {
    using Input::Key;
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F3:
            return Key::F3;
        case SDLK_F4:
            return Key::F4;
        case SDLK_F5:
            return Key::F5;
        case SDLK_F6:
            return Key::F6;
        case SDLK_F7:
            return Key::F7;
        case SDLK_F8:
            return Key::F8;
        case SDLK_F9:
            return Key::F9;
        case SDLK_F10:
            return Key::F10;
        case SDLK_F11:
            return Key::F11;
        case SDLK_F12:
            return Key::F12;
        default:
            return std::nullopt;
    }
}

// Reads SDL's error text when called, so call it directly after the failing SDL function, before
// another SDL call can replace that text.
[[noreturn]] void Fail(std::string_view what) {
    throw InvalidOperationException(Format("{0}: {1}", what, SDL_GetError()));
}

}  // namespace

// A constructor that throws never gets its destructor run, so each failure here must undo the
// steps that had succeeded by then.
DesktopWindow::DesktopWindow(WindowOptions options) : clearColor(options.clearColor) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("Could not start SDL video");
    if (TTF_Init() != 0) {
        // Only the video and event subsystems are running at this point, so this failure is undone
        // by hand, ahead of the try block that covers the rest.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationException(Format("Could not start SDL_ttf: {0}", TTF_GetError()));
    }
    IMG_Init(IMG_INIT_PNG);
    try {
        // With high DPI allowed, the renderer's output may have more pixels than the window has
        // units; PixelScale gives the ratio between them.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!window) Fail("Could not open the window");
        if (options.renderer == RendererKind::Automatic) {
            renderer = SDL_CreateRenderer(
                window, -1,
                SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        }
        // Reached with a null renderer in two cases: software was asked for, or the accelerated
        // one could not be created.
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) Fail("Could not create a renderer");
        SDL_RendererInfo info;
        // Asks the renderer itself instead of trusting the option, since Automatic may have ended
        // up with software. The answer picks the drawer's shape mode below.
        software =
            SDL_GetRendererInfo(renderer, &info) == 0 &&
            (std::strcmp(info.name, "software") == 0 || (info.flags & SDL_RENDERER_SOFTWARE));
        // SDL renderers start without blending for untextured drawing; this setting makes the
        // alpha of such draws count.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

        fonts = std::make_unique<TtfFonts>(options.regularFont, options.boldFont);
        drawer = std::make_unique<SdlDrawListRenderer>(
            renderer, *fonts, software ? ShapeMode::Masks : ShapeMode::Geometry);
        overlay = std::make_unique<DeveloperOverlay>(window, renderer);
        // Gives the input state a screen size from the start, since no resize event need have
        // arrived before the first read.
        input.Resized(WindowSize());
        input.BeginFrame();
    } catch (...) {
        // These members would otherwise be destroyed only after this handler, when the renderer
        // and SDL_ttf are already gone. Resetting them first keeps the order: users of the
        // renderer, then the renderer, the window and the libraries.
        overlay.reset();
        drawer.reset();
        fonts.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        IMG_Quit();
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
}

// Same order as the constructor's clean-up. Leaving the three resets to the implicit member
// destruction would run them after SDL has shut down.
DesktopWindow::~DesktopWindow() {
    overlay.reset();
    drawer.reset();
    fonts.reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2 DesktopWindow::WindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// A window 540 units wide with an output of 1080 pixels gives 2. Only the widths are compared; a
// width of zero on either side gives 1, which avoids a division by zero and a scale of zero.
float DesktopWindow::PixelScale() const {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const Vector2 size = WindowSize();
    if (!(size.x > 0.0f) || outputWidth <= 0) return 1.0f;
    return static_cast<float>(outputWidth) / size.x;
}

// BeginFrame has to come before polling, since it clears the one-frame input. A second call within
// the same frame would therefore drop the presses that the first one collected.
const Input::InputState& DesktopWindow::PumpEvents() {
    input.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    return input.State();
}

void DesktopWindow::HandleEvent(const SDL_Event& event) {
    // Handled ahead of the overlay, so F1 can close it even while it has the keyboard. Repeats are
    // ignored, or holding the key would flick the overlay on and off.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat)
        overlay->Toggle();
    if (overlay->ProcessEvent(event)) return;

    const Vector2 size = WindowSize();
    switch (event.type) {
        case SDL_QUIT:
            input.QuitRequested();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // SDL can send both events for one resize. Handling both is harmless, as each
                // passes on the size the window has now, not the one stored in the event.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    input.Resized(size);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.FocusChanged(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.FocusChanged(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    // Closing the last window makes SDL send SDL_QUIT as well, so one click on the
                    // close button may request quitting twice.
                    input.QuitRequested();
                    break;
                default:
                    break;
            }
            break;
        // Mouse events that SDL makes up from touches are skipped: the fingers come as touches.
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.PointerMoved(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                input.PointerDown(
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                input.PointerUp(
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // In flipped ("natural") scrolling SDL reports the amounts with the opposite sign.
            // Multiplying by -1 undoes that: a flipped preciseY of 0.5 becomes -0.5.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scrolled({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, while mouse positions are in
            // window units. Scaling by the size makes them agree: x = 0.5 in a window 540 wide
            // becomes 270.
            input.TouchBegan(static_cast<std::int64_t>(event.tfinger.fingerId),
                             {event.tfinger.x * size.x, event.tfinger.y * size.y});
            break;
        case SDL_FINGERMOTION:
            input.TouchMoved(static_cast<std::int64_t>(event.tfinger.fingerId),
                             {event.tfinger.x * size.x, event.tfinger.y * size.y});
            break;
        case SDL_FINGERUP:
            input.TouchEnded(static_cast<std::int64_t>(event.tfinger.fingerId),
                             {event.tfinger.x * size.x, event.tfinger.y * size.y});
            break;
        case SDL_KEYDOWN:
            // Repeats are passed on with a flag, not dropped, so the collector can tell a held key
            // from a new press.
            if (auto key = KeyOf(event.key.keysym.sym)) input.KeyDown(*key, event.key.repeat != 0);
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(event.key.keysym.sym)) input.KeyUp(*key);
            break;
        case SDL_TEXTINPUT:
            input.TextEntered(event.text.text);
            break;
        default:
            break;
    }
}

Render::TextureId DesktopWindow::CreateTexture(const std::string& name,
                                               const Render::Image& pixels) {
    return drawer->CreateTexture(name, pixels);
}

Render::TextureId DesktopWindow::LoadTexture(const std::string& path) {
    return drawer->LoadTexture(path);
}

Vector2 DesktopWindow::TextureSize(Render::TextureId texture) const {
    return drawer->TextureSize(texture);
}

// Draws without presenting, so callers can still add the overlay or read the pixels. An unbalanced
// list is refused before anything is drawn.
void DesktopWindow::DrawFrame(const Render::DrawList& list) {
    if (!list.Balanced())
        throw InvalidOperationException(
            "The draw list has a clip, alpha or transform pushed and not popped.");
    // Channels are clamped before the conversion because a float outside the byte range must not
    // be cast to Uint8. A channel of 0.5 gives 127.5 and rounds to 128. The colour's own alpha is
    // ignored.
    const SDL_Color clear{
        static_cast<Uint8>(std::lround(std::clamp(clearColor.r, 0.0f, 1.0f) * 255)),
        static_cast<Uint8>(std::lround(std::clamp(clearColor.g, 0.0f, 1.0f) * 255)),
        static_cast<Uint8>(std::lround(std::clamp(clearColor.b, 0.0f, 1.0f) * 255)), 255};
    drawer->Draw(list, PixelScale(), clear);
}

void DesktopWindow::Render(const Render::DrawList& list) {
    DrawFrame(list);
    overlay->Draw();
    Present();
}

// A frame lasts from one present to the next, so waiting for vsync is included. The first present
// only sets the starting point, with zero meaning that there is none yet.
void DesktopWindow::Present() {
    SDL_RenderPresent(renderer);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent != 0)
        overlay->RecordFrameTime(
            static_cast<float>(static_cast<double>(now - lastPresent) /
                               static_cast<double>(SDL_GetPerformanceFrequency())));
    lastPresent = now;
}

Render::Image DesktopWindow::RenderToImage(const Render::DrawList& list, bool withOverlay) {
    DrawFrame(list);
    if (withOverlay) overlay->Draw();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    Render::Image image(width, height);
    // This must precede Present, since the back buffer's content is undefined afterwards. RGBA32
    // means the bytes r, g, b, a in memory on any machine, and the pitch of width * 4 says that
    // the rows are packed without padding.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Bytes().data(),
                             width * 4) != 0)
        Fail("Could not read the frame's pixels");
    // Alpha is the fourth byte of each pixel, at offsets 3, 7, 11 and so on. Blending can leave
    // other values there, which would make a saved image see-through.
    for (std::size_t i = 3; i < image.Bytes().size(); i += 4) image.Bytes()[i] = 255;
    Present();
    return image;
}

}  // namespace Qor::Platform::Sdl
