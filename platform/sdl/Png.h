#pragma once
#include <string>

#include "platform/render/Image.h"

namespace Qor::Platform::Sdl {

// PNG files through SDL_image (IMG_Init need not have been called).
// LoadPng: a missing file is a FileNotFoundException, one that cannot be decoded an IOException
// naming it. SavePng writes the image with its alpha; a failed write is an IOException naming
// the file.
Render::Image LoadPng(const std::string& path);
void SavePng(const Render::Image& image, const std::string& path);

}  // namespace Qor::Platform::Sdl
