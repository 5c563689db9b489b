#pragma once
#include "platform/ui/RectTransform.h"

namespace Qor::Platform::UI {

// The sizes the layout elements of a node ask for along an axis (see ILayoutElement).
float MinSize(const RectTransform& rect, Axis axis);
float PreferredSize(const RectTransform& rect, Axis axis);
float FlexibleSize(const RectTransform& rect, Axis axis);

}  // namespace Qor::Platform::UI
