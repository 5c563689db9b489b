/*
 * Remembers textures and copies each rendered list into a frame that can be queried afterwards.
 * Textures are appended and not removed, so an id keeps its meaning for the backend's whole life.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform::Render {

TextureId NullRenderBackend::CreateTexture(const std::string& name, const Image& pixels) {
    textures.push_back(
        {name, {static_cast<float>(pixels.Width()), static_cast<float>(pixels.Height())}});
    // The id is the one-based position in the list: the first texture gets 1, and 0 is left to
    // mean no known texture.
    return TextureId{static_cast<std::uint32_t>(textures.size())};
}

TextureId NullRenderBackend::LoadTexture(const std::string& path) {
    textures.push_back({path, {}});
    return TextureId{static_cast<std::uint32_t>(textures.size())};
}

const NullRenderBackend::Texture& NullRenderBackend::Find(TextureId texture) const {
    if (texture.value == 0 || texture.value > textures.size())
        throw ArgumentException(Format("Unknown texture id {0}.", texture.value), "texture");
    return textures[texture.value - 1];
}

Vector2 NullRenderBackend::TextureSize(TextureId texture) const { return Find(texture).size; }

const std::string& NullRenderBackend::TextureName(TextureId texture) const {
    return Find(texture).name;
}

void NullRenderBackend::Render(const DrawList& list) {
    // Checked before anything changes, so a rejected list leaves the last frame and the frame
    // count as they were.
    if (!list.Balanced())
        throw InvalidOperationException(
            "The draw list has a clip, alpha or transform pushed and not popped.");
    lastFrame = RecordedFrame(list);
    ++framesRendered;
}

}  // namespace Qor::Platform::Render
