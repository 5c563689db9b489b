/*
 * Instantiates the tweener once for each value type the header declares extern.
 */
#include "platform/tweens/Tweener.h"

namespace Qor::Platform::Tweens {

template class Tweener<float>;
template class Tweener<Vector2>;
template class Tweener<Vector3>;
template class Tweener<Color>;

}  // namespace Qor::Platform::Tweens
