#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/render/TextStyle.h"
#include "platform/render/TextureId.h"

namespace Qor::Platform::Render {

// The shapes one draw command can hold. Coordinates are output units of the draw list (after
// the transform that was current when the command was recorded); x grows to the right and y
// downwards. Angles are in degrees: 0 points to +x and angles grow clockwise on screen.

// A filled rectangle; a corner radius above zero rounds the four corners (clamped by the
// backend to half the shorter side).
struct FilledRect {
    Rect rect;
    float cornerRadius = 0.0f;
};

// The outline of a rectangle, `thickness` wide, drawn inside the rectangle's edges.
struct OutlinedRect {
    Rect rect;
    float thickness = 1.0f;
    float cornerRadius = 0.0f;
};

// A filled disc, or the sector of it from `startDegrees` through `sweepDegrees` (a sweep of 360
// or more is the whole disc; a negative sweep runs anticlockwise).
struct FilledCircle {
    Vector2 center;
    float radius = 0.0f;
    float startDegrees = 0.0f;
    float sweepDegrees = 360.0f;
};

// A ring between `radius` (outer edge) and `radius - thickness`, whole or an arc of it.
struct Ring {
    Vector2 center;
    float radius = 0.0f;
    float thickness = 1.0f;
    float startDegrees = 0.0f;
    float sweepDegrees = 360.0f;
};

// A straight segment `thickness` wide with square, unextended ends.
struct Line {
    Vector2 from;
    Vector2 to;
    float thickness = 1.0f;
};

// A filled simple polygon (convex or not, edges must not cross), its points in order either way
// round. Fewer than three points draw nothing.
struct FilledPolygon {
    std::vector<Vector2> points;
};

// A texture's `source` rectangle (in texels; an empty source is the whole texture) stretched over
// `destination`, multiplied by the command's colour (the tint), optionally mirrored.
struct Sprite {
    TextureId texture;
    Rect source;
    Rect destination;
    bool flipX = false;
    bool flipY = false;
};

// A label: rich text (see RichText.h for its tags) set inside `box` with `style`. The command's
// colour is the default colour of the text; the tags change it for parts of it.
struct TextRun {
    std::string text;
    Rect box;
    TextStyle style;
};

// A triangle mesh filled in the command's colour: every three indices name the corners of one
// triangle (either way round). The triangles together cover their union once: where two
// overlap, the colour is not laid on twice. Indices outside `vertices` and a trailing one or two
// indices draw nothing. The edges of the union are antialiased like every other shape's.
struct Triangles {
    std::vector<Vector2> vertices;
    std::vector<int> indices;
};

using DrawShape = std::variant<FilledRect, OutlinedRect, FilledCircle, Ring, Line, FilledPolygon,
                               Sprite, TextRun, Triangles>;

// Which side of its mask a command is drawn on (see DrawList::PushMask): inside the area that
// every mask in force covers, or only where that area is not (a cut-out). A command recorded
// with no mask in force is drawn everywhere, whatever its test.
enum class MaskTest : std::uint8_t { Inside, Outside };

// A mask in output units: the shapes pushed, outermost first; its area is where all of them
// cover (their intersection). Each shape is a FilledRect, FilledCircle, FilledPolygon or
// Triangles.
struct DrawMask {
    std::vector<DrawShape> shapes;
};

// A two-colour linear gradient in output units: the colour at a point p is `from` before
// `start`, `to` past `end`, and the linear mix between them along the line from start to end
// (the point projected on it). A gradient whose start and end coincide is `from` everywhere.
// The command's colour is multiplied by it channel by channel, alpha included.
struct LinearGradient {
    Vector2 start;
    Vector2 end;
    Color from = Color::White;
    Color to = Color::White;

    friend constexpr bool operator==(const LinearGradient&, const LinearGradient&) = default;

    // Where p lies between start (0) and end (1), clamped to 0..1.
    float Position(Vector2 p) const {
        const Vector2 axis = end - start;
        const float lengthSquared = axis.x * axis.x + axis.y * axis.y;
        if (!(lengthSquared > 0.0f)) return 0.0f;
        const float t = ((p.x - start.x) * axis.x + (p.y - start.y) * axis.y) / lengthSquared;
        return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    Color At(Vector2 p) const { return Color::Lerp(from, to, Position(p)); }
};

// One recorded command with the state it was recorded under: its layer (lower layers are drawn
// first; within a layer, commands are drawn in the order they were recorded), the index of its
// clip rectangle in the draw list's clip table (-1 for none), the group alpha in force (0..1,
// multiplied into the colour's alpha when drawn), its own colour, the index of its mask in the
// draw list's mask table (-1 for none) with the side of it the command is drawn on, and the index
// of the gradient in the gradient table that multiplies its colour (-1 for none).
struct DrawCommand {
    int layer = 0;
    int clip = -1;
    float groupAlpha = 1.0f;
    Color color;
    DrawShape shape;
    int mask = -1;
    MaskTest maskTest = MaskTest::Inside;
    int gradient = -1;

    // The colour as it reaches the screen: `color` with its alpha times the group alpha.
    Color EffectiveColor() const { return color.WithAlpha(color.a * groupAlpha); }

    template <class Shape>
    const Shape* As() const {
        return std::get_if<Shape>(&shape);
    }
};

// The rectangle that holds everything the shape could cover (for a text run, its box; text that
// overflows its box is not counted).
Rect Bounds(const DrawShape& shape);

}  // namespace Qor::Platform::Render
