#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Platform::Services {

// A source of uniform random numbers in the four forms the game draws.
class IRandom {
public:
    virtual ~IRandom() = default;

    // A float in [0, 1], both ends possible.
    virtual float Value() = 0;
    // A float between the two bounds, both ends possible; the bounds may come in either order
    // (Range(5, 1) lies in [1, 5]) and Range(a, a) is a. Non-finite bounds are refused with
    // ArgumentException "Range bounds must be finite numbers".
    virtual float Range(float min, float max) = 0;
    // An integer in [min, max): the upper end is never drawn. When max <= min the result is
    // min and nothing is drawn.
    virtual int Range(int min, int max) = 0;
    // A point of the closed disk of radius 1 around the origin (length <= 1), uniformly spread
    // over its area.
    virtual Vector2 InsideUnitCircle() = 0;
};

}  // namespace Qor::Platform::Services
