#pragma once
#include <string>

#include "platform/core/Vector2.h"
#include "platform/render/DrawList.h"
#include "platform/render/IFontMetrics.h"
#include "platform/render/Image.h"
#include "platform/render/TextureId.h"

namespace Qor::Platform::Render {

// What the engine draws through: the null backend in headless runs and tests, the SDL renderer
// on the desktop. Main thread only.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    // The metrics of the font the backend sets text in; valid as long as the backend.
    virtual const IFontMetrics& FontMetrics() const = 0;

    // A texture made from pixels, named for messages. Textures live as long as the backend.
    virtual TextureId CreateTexture(const std::string& name, const Image& pixels) = 0;
    // A texture read from a PNG file. A file that is missing or cannot be decoded is a
    // FileNotFoundException or an IOException naming the file.
    virtual TextureId LoadTexture(const std::string& path) = 0;
    // The size in texels; an id the backend did not give is an ArgumentException "texture".
    virtual Vector2 TextureSize(TextureId texture) const = 0;

    // Draws one frame's list, which must be balanced (every Push popped): an unbalanced list is
    // an InvalidOperationException and draws nothing.
    virtual void Render(const DrawList& list) = 0;
};

}  // namespace Qor::Platform::Render
