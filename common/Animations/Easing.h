#pragma once

namespace Qor::Animations::Easing {

float EaseOutQuad(float t);  // 1 - (1 - t)^2
float EaseInQuad(float t);   // t^2
float EaseInExpo(float t);   // 0 at 0, else 2^(10t - 10)
float EaseInOutSine(float t);
float EaseOutBounce(float t);
float EaseInOutBounce(float t);

}  // namespace Qor::Animations::Easing
