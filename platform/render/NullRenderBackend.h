#pragma once
#include <string>
#include <vector>

#include "platform/render/FixedAdvanceFontMetrics.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/RecordedFrame.h"

namespace Qor::Platform::Render {

// The backend of headless runs: draws nothing, keeps the last frame it was given so tests read
// what would have been drawn, and measures text with fixed advances. Textures are remembered by
// name and size; LoadTexture does not read the file (its size reads as 0 x 0) so headless runs
// need no image files.
class NullRenderBackend final : public IRenderBackend {
public:
    NullRenderBackend() = default;
    explicit NullRenderBackend(const FixedAdvanceFontMetrics& metrics) : metrics(metrics) {}

    const IFontMetrics& FontMetrics() const override { return metrics; }
    TextureId CreateTexture(const std::string& name, const Image& pixels) override;
    TextureId LoadTexture(const std::string& path) override;
    Vector2 TextureSize(TextureId texture) const override;
    void Render(const DrawList& list) override;

    // The name (or path) a texture was made from; an unknown id is an ArgumentException.
    const std::string& TextureName(TextureId texture) const;
    int FramesRendered() const { return framesRendered; }
    // The last frame rendered (empty before the first).
    const RecordedFrame& LastFrame() const { return lastFrame; }

private:
    struct Texture {
        std::string name;
        Vector2 size;
    };
    const Texture& Find(TextureId texture) const;

    FixedAdvanceFontMetrics metrics;
    std::vector<Texture> textures;
    RecordedFrame lastFrame;
    int framesRendered = 0;
};

}  // namespace Qor::Platform::Render
