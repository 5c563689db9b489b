/*
 * Loads an image file into tightly packed RGBA bytes and writes such bytes back as PNG, with an
 * SDL surface as the step between. Surfaces sit in a handle that frees them when an exception
 * leaves the function.
 */
#include "platform/sdl/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform::Sdl {

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

Render::Image LoadPng(const std::string& path) {
    if (!std::filesystem::exists(path))
        throw FileNotFoundException(path, Format("Could not find the image '{0}'.", path));
    SurfaceHandle loaded(IMG_Load(path.c_str()));
    if (!loaded)
        throw IOException(Format("Could not read the image '{0}': {1}", path, IMG_GetError()));
    // RGBA32 names the byte order in memory, red first, whatever the machine's endianness.
    SurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
        throw IOException(Format("Could not read the image '{0}': {1}", path, SDL_GetError()));
    Render::Image image(rgba->w, rgba->h);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one by one because a surface's pitch may be wider than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Bytes().data() + static_cast<std::size_t>(y) * rgba->w * 4u,
                    source + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                    static_cast<std::size_t>(rgba->w) * 4u);
    return image;
}

void SavePng(const Render::Image& image, const std::string& path) {
    // This surface borrows the image's bytes instead of copying them, so the image must outlive
    // it.
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.Bytes().data()), image.Width(), image.Height(), 32,
        image.Width() * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0)
        throw IOException(Format("Could not write the image '{0}': {1}", path, IMG_GetError()));
}

}  // namespace Qor::Platform::Sdl
