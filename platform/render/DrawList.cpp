/*
 * Turns drawing calls into self-contained commands and later works out the order in which a
 * backend draws them. Each Push combines its argument with the state already in force where that
 * state nests, and puts the result on a stack, so reading the current state means looking at the
 * top alone. Shape methods convert their geometry to output units and hand it to Record, which
 * stamps it with the stack tops. Clips, masks and gradients sit in tables that only grow until
 * Clear, while their stacks hold indices, so the indices in recorded commands outlive every Pop.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Render {

namespace {

template <class Storage>
void Keep(std::vector<Storage>& spares, Storage& storage) {
    // A buffer without capacity would save no allocation later, so it is not pooled.
    if (storage.capacity() == 0) return;
    // Emptying leaves the capacity in place, which is what the pool is for; Reuse relies on
    // getting storage with no old elements in it.
    storage.clear();
    spares.push_back(std::move(storage));
}

template <class Storage>
Storage Reuse(std::vector<Storage>& spares) {
    if (spares.empty()) return {};
    Storage storage = std::move(spares.back());
    spares.pop_back();
    return storage;
}

float ClampAlpha(float alpha) {
    if (!(alpha > 0.0f)) return 0.0f;  // NaN too
    return alpha < 1.0f ? alpha : 1.0f;
}

}  // namespace

void DrawList::Clear() {
    // The points, indices and texts of this frame's commands are kept for the next frame's, so
    // that a frame like the one before records without allocating.
    for (DrawCommand& command : commands) {
        // This has to happen before commands.clear(), which destroys the shapes together with
        // their buffers.
        if (auto* polygon = std::get_if<FilledPolygon>(&command.shape)) {
            Keep(spareVectors, polygon->points);
        } else if (auto* mesh = std::get_if<Triangles>(&command.shape)) {
            Keep(spareVectors, mesh->vertices);
            Keep(spareIndices, mesh->indices);
        } else if (auto* text = std::get_if<TextRun>(&command.shape)) {
            Keep(spareTexts, text->text);
        }
    }
    commands.clear();
    clips.clear();
    // The stacks are emptied too, so a Push left unmatched in one frame does not reach into the
    // next.
    clipStack.clear();
    alphaStack.clear();
    transformStack.clear();
    // Polygons and meshes held by masks are not collected for reuse; their buffers are released
    // here.
    masks.clear();
    maskStack.clear();
    gradients.clear();
    gradientStack.clear();
    currentLayer = 0;
    currentMaskTest = MaskTest::Inside;
}

Rect DrawList::CurrentClip() const {
    // With no clip in force this returns a default Rect, so callers have to ask HasClip to tell
    // the cases apart; PushClip tests the stack for that reason before it intersects.
    return clipStack.empty() ? Rect{} : clips[static_cast<std::size_t>(clipStack.back())];
}

void DrawList::PushClip(const Rect& rect) {
    Rect clip = Transform().Apply(rect);
    // Both rectangles are in output units by now. The result already includes every outer clip, so
    // a command needs just one clip index.
    if (!clipStack.empty()) clip = Rect::Intersect(clip, CurrentClip());
    if (clip.IsEmpty()) clip.width = clip.height = 0.0f;  // NaN sizes become a plain empty clip
    // The index is taken before the push_back, when size() is still the slot the new clip will
    // get.
    clipStack.push_back(static_cast<int>(clips.size()));
    clips.push_back(clip);
}

void DrawList::PopClip() {
    if (clipStack.empty())
        throw InvalidOperationException("PopClip called without a matching PushClip.");
    // Only the index goes; the rectangle stays in `clips` because recorded commands may refer to
    // it.
    clipStack.pop_back();
}

// The running product is stored, so PopAlpha brings back the outer value without dividing. Pushing
// 0.5 and then 0.5 gives 0.25; pushing 2 on top of 0.5 clamps the factor to 1 and leaves 0.5.
void DrawList::PushAlpha(float alpha) { alphaStack.push_back(GroupAlpha() * ClampAlpha(alpha)); }

void DrawList::PopAlpha() {
    if (alphaStack.empty())
        throw InvalidOperationException("PopAlpha called without a matching PushAlpha.");
    alphaStack.pop_back();
}

void DrawList::PushTransform(const DrawTransform& transform) {
    // The new transform comes first and the current one second, so a point passes through the
    // inner transform before the outer. Swapping them would change the nesting.
    transformStack.push_back(DrawTransform::Then(transform, Transform()));
}

void DrawList::PopTransform() {
    if (transformStack.empty())
        throw InvalidOperationException("PopTransform called without a matching PushTransform.");
    transformStack.pop_back();
}

namespace {

// Places a mask's shape in output units. It holds the transform by reference, so the transform
// must live as long as the visit does. The overloads take their shape by value to get a copy they
// can alter.
struct TransformShape {
    const DrawTransform& t;
    DrawShape operator()(FilledRect s) const {
        return FilledRect{t.Apply(s.rect), t.ApplyLength(s.cornerRadius)};
    }
    DrawShape operator()(FilledCircle s) const {
        s.center = t.Apply(s.center);
        s.radius = t.ApplyLength(s.radius);
        return s;
    }
    DrawShape operator()(FilledPolygon s) const {
        for (Vector2& p : s.points) p = t.Apply(p);
        return s;
    }
    DrawShape operator()(Triangles s) const {
        for (Vector2& p : s.vertices) p = t.Apply(p);
        return s;
    }
    // Catches every alternative without an overload of its own, so a shape added to DrawShape is
    // refused as a mask until it gets one.
    template <class Other>
    DrawShape operator()(const Other&) const {
        throw ArgumentException("Only filled rectangles, circles, polygons and triangles can mask.",
                                "shape");
    }
};

}  // namespace

void DrawList::PushMask(const DrawShape& shape) {
    // This runs before anything is stored, so a refused shape leaves the masks and their stack as
    // they were.
    DrawShape placed = std::visit(TransformShape{Transform()}, shape);
    DrawMask mask;
    // Copies the whole outer mask, which makes each table entry complete in itself: three nested
    // pushes store entries of one, two and three shapes.
    if (!maskStack.empty()) mask = masks[static_cast<std::size_t>(maskStack.back())];
    mask.shapes.push_back(std::move(placed));
    maskStack.push_back(static_cast<int>(masks.size()));
    masks.push_back(std::move(mask));
}

void DrawList::PopMask() {
    if (maskStack.empty())
        throw InvalidOperationException("PopMask called without a matching PushMask.");
    maskStack.pop_back();
}

void DrawList::PushGradient(const LinearGradient& gradient) {
    const DrawTransform t = Transform();
    LinearGradient placed = gradient;
    placed.start = t.Apply(gradient.start);
    placed.end = t.Apply(gradient.end);
    gradientStack.push_back(static_cast<int>(gradients.size()));
    gradients.push_back(placed);
}

void DrawList::PopGradient() {
    if (gradientStack.empty())
        throw InvalidOperationException("PopGradient called without a matching PushGradient.");
    gradientStack.pop_back();
}

void DrawList::Record(const Color& color, DrawShape shape) {
    // The braces fill the fields in DrawCommand's declaration order: layer, clip, group alpha,
    // colour, shape. The group alpha is kept apart from the colour and multiplied in by
    // EffectiveColor.
    DrawCommand command{currentLayer, clipStack.empty() ? -1 : clipStack.back(), GroupAlpha(),
                        color, std::move(shape)};
    command.mask = maskStack.empty() ? -1 : maskStack.back();
    command.maskTest = currentMaskTest;
    command.gradient = gradientStack.empty() ? -1 : gradientStack.back();
    commands.push_back(std::move(command));
}

// Like the shape methods after it, converts positions with Apply and lengths with ApplyLength
// before recording, so later transform changes cannot affect the command.
void DrawList::FillRect(const Rect& rect, const Color& color, float cornerRadius) {
    const DrawTransform t = Transform();
    Record(color, FilledRect{t.Apply(rect), t.ApplyLength(cornerRadius)});
}

void DrawList::OutlineRect(const Rect& rect, const Color& color, float thickness,
                           float cornerRadius) {
    const DrawTransform t = Transform();
    Record(color,
           OutlinedRect{t.Apply(rect), t.ApplyLength(thickness), t.ApplyLength(cornerRadius)});
}

void DrawList::FillCircle(Vector2 center, float radius, const Color& color, float startDegrees,
                          float sweepDegrees) {
    const DrawTransform t = Transform();
    Record(color, FilledCircle{t.Apply(center), t.ApplyLength(radius), startDegrees, sweepDegrees});
}

void DrawList::DrawRing(Vector2 center, float radius, float thickness, const Color& color,
                        float startDegrees, float sweepDegrees) {
    const DrawTransform t = Transform();
    Record(color, Ring{t.Apply(center), t.ApplyLength(radius), t.ApplyLength(thickness),
                       startDegrees, sweepDegrees});
}

void DrawList::DrawLine(Vector2 from, Vector2 to, const Color& color, float thickness) {
    const DrawTransform t = Transform();
    Record(color, Line{t.Apply(from), t.Apply(to), t.ApplyLength(thickness)});
}

void DrawList::FillPolygon(std::span<const Vector2> points, const Color& color) {
    const DrawTransform t = Transform();
    // The pooled vector arrives empty but may have capacity, so the reserve allocates only when
    // this polygon needs more.
    FilledPolygon polygon{Reuse(spareVectors)};
    polygon.points.reserve(points.size());
    for (const Vector2& point : points) polygon.points.push_back(t.Apply(point));
    Record(color, std::move(polygon));
}

void DrawList::FillTriangles(std::span<const Vector2> vertices, std::span<const int> indices,
                             const Color& color) {
    const DrawTransform t = Transform();
    Triangles mesh{Reuse(spareVectors), Reuse(spareIndices)};
    mesh.vertices.reserve(vertices.size());
    for (const Vector2& point : vertices) mesh.vertices.push_back(t.Apply(point));
    // Indices are positions in `vertices`, whose order is kept, so they need no conversion. They
    // are not range-checked here; Bounds skips triangles that have an invalid one.
    mesh.indices.assign(indices.begin(), indices.end());
    Record(color, std::move(mesh));
}

void DrawList::DrawSprite(TextureId texture, const Rect& source, const Rect& destination,
                          const Color& tint, bool flipX, bool flipY) {
    // Only the destination is transformed; the source stays in texels.
    Record(tint, Sprite{texture, source, Transform().Apply(destination), flipX, flipY});
}

void DrawList::DrawText(std::string_view text, const Rect& box, const TextStyle& style,
                        const Color& color) {
    const DrawTransform t = Transform();
    TextStyle scaled = style;
    // The font size is the one style field that is scaled; the others are copied as given.
    scaled.fontSize = t.ApplyLength(style.fontSize);
    std::string kept = Reuse(spareTexts);
    // The characters are copied, so the caller's text need not outlive this call.
    kept.assign(text);
    Record(color, TextRun{std::move(kept), t.Apply(box), scaled});
}

std::vector<std::size_t> DrawList::DrawOrder() const {
    std::vector<std::size_t> order;
    DrawOrder(order);
    return order;
}

// For commands on layers 0, 0, 5, 0 the counts are 3 for layer 0 and 1 for layer 5, the starting
// places become 0 and 3, and the order is 0, 1, 3, 2.
void DrawList::DrawOrder(std::vector<std::size_t>& order) const {
    // A counting sort over the few layers a frame uses: stable, linear, and without a buffer once
    // the list of layers has room for them.
    std::vector<std::pair<int, std::size_t>>& slots = layerSlots;  // layer, count then next place
    slots.clear();
    const auto slotOf = [&slots](int layer) {
        return std::lower_bound(slots.begin(), slots.end(), layer,
                                [](const auto& slot, int value) { return slot.first < value; });
    };
    for (std::size_t i = 0; i < commands.size();) {
        const int layer = commands[i].layer;
        // Neighbouring commands on one layer are counted as a run, so the layer is looked up once
        // per run.
        std::size_t run = 1;
        while (i + run < commands.size() && commands[i + run].layer == layer) ++run;
        auto slot = slotOf(layer);
        // Inserting at the position found keeps the slots sorted by layer, which both the binary
        // search and the lowest-first order depend on.
        if (slot == slots.end() || slot->first != layer) slot = slots.insert(slot, {layer, 0});
        slot->second += run;
        i += run;
    }
    std::size_t next = 0;
    // Each count is swapped for the sum of the counts before it: 3 and 1 become 0 and 3, and
    // `next` ends at 4.
    for (auto& slot : slots) next += std::exchange(slot.second, next);
    order.resize(commands.size());
    for (std::size_t i = 0; i < commands.size();) {
        const int layer = commands[i].layer;
        // A reference, so the place keeps advancing when the layer turns up again in a later run.
        // The first pass made a slot for every layer, so the lookup finds one.
        std::size_t& place = slotOf(layer)->second;
        for (; i < commands.size() && commands[i].layer == layer; ++i) order[place++] = i;
    }
}

namespace {

Rect PointsBounds(const std::vector<Vector2>& points) {
    if (points.empty()) return {};
    // Starting from the first point rather than from zero keeps the origin out of the box.
    float left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const Vector2& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return Rect::FromEdges(left, top, right, bottom);
}

struct BoundsOf {
    Rect operator()(const FilledRect& s) const { return s.rect; }
    Rect operator()(const OutlinedRect& s) const { return s.rect; }
    // A sector gets the box of its whole disc, which may be larger than needed but never too
    // small.
    Rect operator()(const FilledCircle& s) const {
        return {s.center.x - s.radius, s.center.y - s.radius, 2 * s.radius, 2 * s.radius};
    }
    Rect operator()(const Ring& s) const {
        return {s.center.x - s.radius, s.center.y - s.radius, 2 * s.radius, 2 * s.radius};
    }
    Rect operator()(const Line& s) const {
        // Half the thickness is added on every side whatever the direction. A line from (0, 0) to
        // (10, 0) of thickness 2 gets the box from (-1, -1) to (11, 1), although its ends are not
        // extended.
        const float half = s.thickness * 0.5f;
        return Rect::FromEdges(std::min(s.from.x, s.to.x) - half, std::min(s.from.y, s.to.y) - half,
                               std::max(s.from.x, s.to.x) + half,
                               std::max(s.from.y, s.to.y) + half);
    }
    Rect operator()(const FilledPolygon& s) const { return PointsBounds(s.points); }
    Rect operator()(const Sprite& s) const { return s.destination; }
    Rect operator()(const TextRun& s) const { return s.box; }
    Rect operator()(const Triangles& s) const {
        // Only the vertices that some whole triangle uses.
        bool any = false;
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
        // Integer division drops an incomplete last triangle: 8 indices give 6.
        const std::size_t whole = s.indices.size() / 3 * 3;
        for (std::size_t i = 0; i < whole; i += 3) {
            bool valid = true;
            for (std::size_t k = 0; k < 3; ++k)
                valid = valid && s.indices[i + k] >= 0 &&
                        static_cast<std::size_t>(s.indices[i + k]) < s.vertices.size();
            // One bad index leaves out the whole triangle, including its valid corners.
            if (!valid) continue;
            for (std::size_t k = 0; k < 3; ++k) {
                const Vector2 p = s.vertices[static_cast<std::size_t>(s.indices[i + k])];
                // The first usable corner sets all four edges, so the initial zeros do not count
                // as a point.
                if (!any) {
                    left = right = p.x;
                    top = bottom = p.y;
                    any = true;
                }
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
        }
        return any ? Rect::FromEdges(left, top, right, bottom) : Rect{};
    }
};

}  // namespace

// BoundsOf has no catch-all overload, so a shape added to DrawShape does not compile here until
// its bounds are defined.
Rect Bounds(const DrawShape& shape) { return std::visit(BoundsOf{}, shape); }

}  // namespace Qor::Platform::Render
