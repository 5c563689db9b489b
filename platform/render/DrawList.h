#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/DrawCommand.h"
#include "platform/render/DrawTransform.h"
#include "platform/render/Rect.h"
#include "platform/render/TextStyle.h"
#include "platform/render/TextureId.h"

namespace Qor::Platform::Render {

// The commands of one frame, recorded by the UI kit and the world and read by a render backend.
//
// State: each command is recorded under the current layer, clip, group alpha and transform,
// which it keeps whatever happens to the state afterwards, so layers may be recorded in any
// order and interleaved. Clips nest: a pushed clip is intersected with the current one (a clip
// outside it leaves nothing visible). Group alphas nest by multiplication; each is clamped to
// 0..1 (NaN counts as 0). Transforms nest: a pushed transform applies inside the current one.
// Every Push must be matched by a Pop; a Pop with nothing pushed is an
// InvalidOperationException, and the stacks must be empty again when the frame is read (see
// `Balanced`). `Clear` empties commands and state and keeps the storage for the next frame.
//
// Masks (a stencil): PushMask marks the area of a shape; while it is pushed, commands are drawn
// only inside it (MaskTest::Inside, the default) or only outside it (MaskTest::Outside, as
// SetMaskTest says), in drawing and not in any other sense (bounds and clips are unchanged).
// Masks nest: the area is where every pushed mask covers. A mask's shape is a FilledRect,
// FilledCircle, FilledPolygon or Triangles, recorded under the current transform; other shapes
// are an ArgumentException "Only filled rectangles, circles, polygons and triangles can mask."
// (parameter "shape"). The mask test is plain state like the layer, kept by each command.
//
// Gradients: while PushGradient's gradient is in force, the colour of every command recorded is
// multiplied by the gradient's colour at each point it covers (a later push replaces an earlier
// one until popped). The gradient's points are recorded under the current transform.
//
// Order: `DrawOrder` lists the commands by layer, lowest first, and in recording order within a
// layer.
class DrawList {
public:
    void Clear();

    // Commands recorded from now on go to `layer` (0 at the start of a frame).
    void SetLayer(int layer) { currentLayer = layer; }
    int Layer() const { return currentLayer; }

    void PushClip(const Rect& rect);
    void PopClip();
    void PushAlpha(float alpha);
    void PopAlpha();
    void PushTransform(const DrawTransform& transform);
    void PopTransform();
    void PushMask(const DrawShape& shape);
    void PopMask();
    void PushGradient(const LinearGradient& gradient);
    void PopGradient();

    // The side of the mask that commands recorded from now on are drawn on (Inside at the start
    // of a frame).
    void SetMaskTest(MaskTest test) { currentMaskTest = test; }
    MaskTest CurrentMaskTest() const { return currentMaskTest; }
    bool HasMask() const { return !maskStack.empty(); }

    float GroupAlpha() const { return alphaStack.empty() ? 1.0f : alphaStack.back(); }
    DrawTransform Transform() const {
        return transformStack.empty() ? DrawTransform{} : transformStack.back();
    }
    // The current clip in output units, or none (`HasClip` false).
    bool HasClip() const { return !clipStack.empty(); }
    Rect CurrentClip() const;
    // True when every Push has been popped.
    bool Balanced() const {
        return clipStack.empty() && alphaStack.empty() && transformStack.empty() &&
               maskStack.empty() && gradientStack.empty();
    }

    void FillRect(const Rect& rect, const Color& color, float cornerRadius = 0.0f);
    void OutlineRect(const Rect& rect, const Color& color, float thickness,
                     float cornerRadius = 0.0f);
    void FillCircle(Vector2 center, float radius, const Color& color, float startDegrees = 0.0f,
                    float sweepDegrees = 360.0f);
    void DrawRing(Vector2 center, float radius, float thickness, const Color& color,
                  float startDegrees = 0.0f, float sweepDegrees = 360.0f);
    void DrawLine(Vector2 from, Vector2 to, const Color& color, float thickness = 1.0f);
    void FillPolygon(std::span<const Vector2> points, const Color& color);
    void FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices,
                       const Color& color);
    void DrawSprite(TextureId texture, const Rect& source, const Rect& destination,
                    const Color& tint, bool flipX = false, bool flipY = false);
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style,
                  const Color& color);

    // Every command in recording order.
    const std::vector<DrawCommand>& Commands() const { return commands; }
    // The clip rectangles that commands refer to by index, in output units.
    const std::vector<Rect>& Clips() const { return clips; }
    // The clip of a command, or nullptr when it has none.
    const Rect* ClipOf(const DrawCommand& command) const {
        return command.clip < 0 ? nullptr : &clips[static_cast<std::size_t>(command.clip)];
    }
    // The masks and gradients that commands refer to by index, in output units.
    const std::vector<DrawMask>& Masks() const { return masks; }
    const std::vector<LinearGradient>& Gradients() const { return gradients; }
    // The mask or gradient of a command, or nullptr when it has none.
    const DrawMask* MaskOf(const DrawCommand& command) const {
        return command.mask < 0 ? nullptr : &masks[static_cast<std::size_t>(command.mask)];
    }
    const LinearGradient* GradientOf(const DrawCommand& command) const {
        return command.gradient < 0 ? nullptr
                                    : &gradients[static_cast<std::size_t>(command.gradient)];
    }
    // Indices into Commands() in the order a backend draws them.
    std::vector<std::size_t> DrawOrder() const;
    // The same into `order` (its storage reused).
    void DrawOrder(std::vector<std::size_t>& order) const;

private:
    void Record(const Color& color, DrawShape shape);

    std::vector<DrawCommand> commands;
    std::vector<Rect> clips;
    std::vector<int> clipStack;  // indices into clips
    std::vector<float> alphaStack;
    std::vector<DrawTransform> transformStack;
    std::vector<DrawMask> masks;
    std::vector<int> maskStack;  // indices into masks
    std::vector<LinearGradient> gradients;
    std::vector<int> gradientStack;  // indices into gradients
    // Storage of the commands cleared, for the next frame's polygons, meshes and texts.
    std::vector<std::vector<Vector2>> spareVectors;
    std::vector<std::vector<int>> spareIndices;
    std::vector<std::string> spareTexts;
    // The layers DrawOrder counts, kept for its next call (a list is used on one thread).
    mutable std::vector<std::pair<int, std::size_t>> layerSlots;
    int currentLayer = 0;
    MaskTest currentMaskTest = MaskTest::Inside;
};

}  // namespace Qor::Platform::Render
