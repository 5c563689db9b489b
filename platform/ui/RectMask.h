#pragma once
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// Clips its node and everything below it to its rectangle on the screen (the bounding box when
// rotated), in drawing and in hit-testing alike: what lies outside is neither drawn nor hit.
// Masks nest by intersection, also across nested canvases.
class RectMask final : public UIComponent {};

}  // namespace Qor::Platform::UI
