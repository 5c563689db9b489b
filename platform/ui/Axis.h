/*
 * Names the two layout directions, so one routine can serve both.
 */
#pragma once

namespace Qor::Platform::UI {

enum class Axis { Horizontal = 0, Vertical = 1 };

}  // namespace Qor::Platform::UI
