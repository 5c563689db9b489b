#pragma once

namespace Qor::Platform::World {

// The outline a SpriteShape draws (see SpriteShape for what each uses of its size).
enum class ShapeKind {
    Circle,      // a disc of diameter size.x
    RoundedBox,  // a box of size with rounded corners (cornerRadius)
    Capsule,     // a box of size whose shorter ends are half circles
    Ellipse,     // an ellipse filling size
    Polygon,     // the shape's points
    Glyph,       // the shape's text (an icon glyph), size.y high
};

}  // namespace Qor::Platform::World
